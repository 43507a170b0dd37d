#pragma once
// Checking a shared library before the system loader maps it.

#include <filesystem>
#include <optional>
#include <string>

namespace qvx::os {

/// What is wrong with the library at `path` that the system loader would only meet by running into it:
/// "it is no regular file" for a folder, pipe or device (a link is followed), "it is cut short" for a 64-bit ELF
/// file whose program headers map, or whose section headers or sections take, bytes it does not hold, and "it is
/// damaged" where such an offset and its size wrap past 2^64. Nothing where none of these holds; other files
/// (no ELF, 32-bit, another byte order, a missing one) are left to the loader, which refuses them with its own text.
/// The libraries it needs that the loader would take from the folders the library or LD_LIBRARY_PATH names (its own
/// folder, mostly) and that are not loaded yet are looked at for what the loader maps of them (their sections, which
/// nobody reads, may be cut), and their fault is its own: "it needs libx.so, which is cut short".
/// The loader maps the segments of a library cut short and then fails on their pages past the file's end with
/// SIGBUS, which would end the program; a pipe would hold it waiting for a writer.
std::optional<std::string> library_layout_fault(const std::filesystem::path& path);

/// library_layout_fault() of the library that the system loader would take for the bare `name` (no "/") that the
/// library `caller` asks it for, where the caller's own search folders or LD_LIBRARY_PATH hold one (a copy cut short
/// there would end the program as well). Nothing where the library is loaded already, or where only the system's own
/// folders may hold it: those are the loader's to search, and it refuses what it does not find with its own text.
std::optional<std::string> bare_name_library_fault(const std::string& name, const std::filesystem::path& caller);

/// What is wrong with the library that `dlopen(name)` would load when the library or program holding `asking` (the
/// address of a variable of its own) calls it: library_layout_fault() of `name` where it holds a "/", else
/// bare_name_library_fault() on behalf of that library.
std::optional<std::string> dlopen_fault(const std::string& name, const void* asking);

}  // namespace qvx::os
