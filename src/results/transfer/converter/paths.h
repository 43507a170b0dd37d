#pragma once
// Where the converter reads and writes.

#include <filesystem>
#include <string>

namespace qdb_to_model {

/// `path` when it is absolute, else taken from the current directory.
std::filesystem::path absolute_from_current(const std::filesystem::path& path);

/// The project file: the output path when one is given (relative to the current directory), else the
/// QDB's path, with the extension ".quorvex_db" in both cases.
std::filesystem::path project_path(const std::filesystem::path& qdb, const std::string& output);

}  // namespace qdb_to_model
