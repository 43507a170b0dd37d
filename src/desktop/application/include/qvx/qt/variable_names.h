#pragma once
// The names of variables that users define for the suite's result database.

#include <string>

class QWidget;

namespace qvx::qdb::variable {

/// The name in upper case, without a leading "#": "#abc" gives "ABC".
std::string clean_name(const std::string& name);

/// Whether the cleaned name is one or more letters followed by at most 15 letters, digits or "_".
bool is_valid(const std::string& name);

/// Tells the user that the name is not allowed, over `parent`; nothing without a parent or for a valid name.
void show_dialog_for_invalid_variable(const std::string& name, QWidget* parent);

}  // namespace qvx::qdb::variable
