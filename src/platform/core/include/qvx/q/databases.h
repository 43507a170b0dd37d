#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <variant>

#include "qvx/q/database.h"

namespace qvx::q {

/// The databases a process has open, by index.
///
/// Index 0 is the work database, in memory, always open. A file opened gets the lowest free index from 1.
/// One index is current; the calls without an index of their own act on it. It starts as 0 and goes back to
/// 0 when the current database is closed.
class Databases {
  public:
    static constexpr int slot_count = 16;
    static constexpr int work_index = 0;

    Databases();

    /// Opens the file under the lowest free index and answers that index, or why it failed. The same file
    /// cannot be open under two indexes. Opening does not change the current index.
    std::variant<int, OpenError> open(const std::filesystem::path& path, Access access);

    /// Commits and closes the database under `index`. The work database cannot be closed: false, as for an
    /// index that is not open.
    bool close(int index);

    /// The database under `index`, or null when none is open there.
    Database* find(int index) const;
    Database& work() const { return *slots_[work_index]; }

    int current() const { return current_; }
    Database& current_database() const { return *slots_[current_]; }
    /// Makes `index` current; false, and nothing changes, when no database is open under it.
    bool use(int index);

    /// Closes every file and empties the work database: the state of a process that has just started.
    void reset();

    /// Calls `listener` with the index of every database closed from now on, once it is closed (`reset` closes
    /// them all); answers the number that `stop_telling_closes` takes. A listener must not open or close
    /// databases itself.
    int tell_closes(std::function<void(int index)> listener);
    void stop_telling_closes(int number);

    /// Whether the database system is blocked for writing back copies: never, unless a test says so.
    bool blocked() const { return blocked_; }
    void set_blocked(bool blocked) { blocked_ = blocked; }

  private:
    std::array<std::unique_ptr<Database>, slot_count> slots_;
    int current_ = work_index;
    bool blocked_ = false;
    std::map<int, std::function<void(int)>> close_listeners_;
    int next_listener_ = 1;

    void tell_closed(int index) const;
};

/// The process's own table, used by the exported functions.
Databases& databases();

}  // namespace qvx::q
