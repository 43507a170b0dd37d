#pragma once
// Files of one test: a folder of its own, and the sqlite3 program for reading back (or writing behind a
// service's back) the project files that the services wrote.

#include <filesystem>
#include <string>

namespace qvx::testing {

/// A new, empty folder for one test's files, below the test's temporary folder.
std::filesystem::path fresh_folder(const std::string& name);

/// What `sqlite3 -batch <file> <sql>` prints on standard output; throws when it fails.
std::string sqlite3_output(const std::filesystem::path& file, const std::string& sql);

}  // namespace qvx::testing
