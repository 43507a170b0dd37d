#pragma once
// Finding the libraries that the system loader would load from the folders a library names, before it loads any.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qvx::os::detail {

/// One library that another one needs, by the name it is needed by and the file the loader would take for it.
struct NeededLibrary {
    std::string name;
    std::filesystem::path file;
};

/// The libraries that the 64-bit ELF library `library` needs and that the system loader would take from the folders
/// the library itself or the environment names: the library's RPATH (where it has no RUNPATH), LD_LIBRARY_PATH (as
/// the process started with it) and its RUNPATH, in that order, "$ORIGIN" standing for the folder of the name the
/// library goes by (in LD_LIBRARY_PATH for the program's folder), "$PLATFORM" and "$LIB" for what the loader puts
/// there, each folder searched after its loader_subfolders(). A name with a "/" is the file it names. Left out are libraries the process has loaded already, which the
/// loader takes as they are, and names found in none of those folders, which the loader looks for in the system's own.
/// Empty for a file that is no 64-bit ELF library or whose dynamic section lies outside it.
std::vector<NeededLibrary> local_dependencies(const std::filesystem::path& library);

/// The file that the system loader would take for the library `name` that the library `caller` asks for, looked for
/// as local_dependencies() looks for the libraries `caller` needs. Nothing where `name` is loaded already or found in
/// none of those folders.
std::optional<std::filesystem::path> loader_choice(const std::string& name, const std::filesystem::path& caller);

}  // namespace qvx::os::detail
