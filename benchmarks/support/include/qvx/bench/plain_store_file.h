#pragma once

// A project file opened by plain SQLite as the model server opens the files of its stores: the reference side
// of a store benchmark then asks of SQLite what the store asks of it, and the ratio is the store's own cost.

#include <string>

struct sqlite3;

namespace qvx::bench {

class PlainStoreFile {
  public:
    /// Opens `file` for connections used by one thread at a time, without SQLite's locks and memory figures (set
    /// for the whole process where SQLite has not started yet, as the server does), reading through a memory map
    /// and with foreign keys enforced. `handle()` is null when the file cannot be opened; a setting that SQLite
    /// refuses ends the program through fail().
    explicit PlainStoreFile(const std::string& file);
    ~PlainStoreFile();
    PlainStoreFile(const PlainStoreFile&) = delete;
    PlainStoreFile& operator=(const PlainStoreFile&) = delete;

    sqlite3* handle() const { return database_; }

  private:
    sqlite3* database_ = nullptr;
};

}  // namespace qvx::bench
