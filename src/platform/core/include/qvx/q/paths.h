#pragma once
// The one form of a file name under which programs compare files that are named in different ways.

#include <string>
#include <string_view>

namespace qvx::q {

/// The absolute, lexically normal form of `path` without the extension of its last component: "\" reads as
/// "/", a relative path is taken from `base` (the current folder when `base` is empty). So "a.klt" and
/// "./A/../a.rpq" given from one folder both name ".../a". Case is kept.
std::string normalize_path(std::string_view path, std::string_view base = {});

}  // namespace qvx::q
