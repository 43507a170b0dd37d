#pragma once
// The names of variables that users define for the suite's result database.

#include <string>

namespace qvx::qdb::variable {

/// The name in upper case, without a leading "#": "#abc" gives "ABC".
std::string clean_name(const std::string& name);

/// Whether the cleaned name is one or more letters followed by at most 15 letters, digits or "_".
bool is_valid(const std::string& name);

}  // namespace qvx::qdb::variable
