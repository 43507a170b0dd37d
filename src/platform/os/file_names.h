#pragma once
// File names cut to the length a folder takes.

#include <cstddef>
#include <string>

namespace qvx::os::detail {

/// The most bytes of a file name that the file systems of this system take.
constexpr std::size_t max_file_name_bytes = 255;

/// `name` cut to at most `bytes` bytes, never within a UTF-8 character.
std::string cut_between_characters(std::string name, std::size_t bytes);

}  // namespace qvx::os::detail
