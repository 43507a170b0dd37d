#pragma once
// Reading an extended attribute of a file whole.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace qvx::os {

/// The most the system keeps in one attribute, and in the list of a file's attribute names.
constexpr std::size_t largest_attribute = 65536;

/// The whole value of an attribute, or of the list of a file's attribute names, that `read` reads as getxattr() and
/// listxattr() do: given no buffer, it answers the value's size; given one, the size read, or -1 with errno set. A
/// value that another program makes longer between the two readings is read again. Nothing where it cannot be read,
/// or is longer than largest_attribute.
std::optional<std::vector<char>> whole_attribute(const std::function<ssize_t(void*, std::size_t)>& read);

}  // namespace qvx::os
