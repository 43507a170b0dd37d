#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace qvx::q::testkit {

/// Runs `sql` on the file at `path` through a connection of its own, as another program that changes or damages
/// a QDB file does: SQLite's error text, empty when every statement ran.
std::string run_sql(const std::filesystem::path& path, const std::string& sql);

/// Holds the file at `path` locked, as another program in the middle of writing it does, until it goes: reads
/// of the file wait their time and then fail.
class HeldLock {
  public:
    explicit HeldLock(const std::filesystem::path& path);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    /// SQLite's error text when the lock could not be taken, else empty.
    const std::string& failure() const { return failure_; }

  private:
    sqlite3* connection_ = nullptr;
    std::string failure_;
};

}  // namespace qvx::q::testkit
