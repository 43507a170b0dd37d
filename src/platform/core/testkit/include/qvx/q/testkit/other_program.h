#pragma once

#include <filesystem>
#include <string>

namespace qvx::q::testkit {

/// Runs `sql` on the file at `path` through a connection of its own, as another program that changes or damages
/// a QDB file does: SQLite's error text, empty when every statement ran.
std::string run_sql(const std::filesystem::path& path, const std::string& sql);

}  // namespace qvx::q::testkit
