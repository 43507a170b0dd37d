#pragma once
// Where the converter reads and writes.

#include <filesystem>
#include <string>

namespace qdb_to_model {

/// `path` when it is absolute, else taken from the current directory.
std::filesystem::path absolute_from_current(const std::filesystem::path& path);

/// The project file: the output path when one is given (relative to the current directory), else the
/// QDB's path, with the extension ".quorvex_db" in both cases. Throws std::runtime_error, naming the one
/// at fault, where the path it starts from ends in a folder separator, "." or "..", which names a folder.
std::filesystem::path project_path(const std::filesystem::path& qdb, const std::string& output);

/// Throws std::runtime_error when `project` is the file at `qdb` under any name: the same path, another
/// spelling of it, or a link to it. The copy would empty the QDB it reads and write its tables into it. Throws as
/// well where the QDB lies where SQLite keeps the project's journal, write-ahead log or its index (the name, links
/// followed, with "-journal", "-wal" or "-shm"): SQLite would delete the QDB or write over it.
void refuse_project_in_qdb(const std::filesystem::path& qdb, const std::filesystem::path& project);

}  // namespace qdb_to_model
