#pragma once
// The one spelling of an entity guid under which the FEA store and its clients look entities up.

#include <string>

namespace quorvex::model {

/// `guid` without the marker "guid:128:" in front and without trailing blanks (' ' only; other white
/// space stays); the characters between are kept as they are, letter case included. Stored guids depend
/// on this rule, so it never changes. An empty guid, or one that is only the marker and blanks, gives "".
std::string normalize_guid(const std::string& guid);

}  // namespace quorvex::model
