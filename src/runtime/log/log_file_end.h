#pragma once
// The end of a log file that other runs of the program may be writing too.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>

namespace qvx::log::detail {

/// Looks at the last byte of one log file, through a descriptor of its own, to tell whether the file ends within a
/// line: a record that a full file system took only in part, or whose run was killed in the middle of its write.
class LogFileEnd {
  public:
    LogFileEnd() = default;
    LogFileEnd(const LogFileEnd&) = delete;
    LogFileEnd& operator=(const LogFileEnd&) = delete;
    ~LogFileEnd();

    /// Looks at `file` from now on, following a link. Where no readable regular file stands there, nothing is looked
    /// at and the file is taken to end a line.
    void look_at(const std::filesystem::path& file);

    /// Whether the file ends within a line and stays so. Another run's long record still being written shows the
    /// same for a moment, and grows: then the file is looked at again, for a few milliseconds, until it ends a line or
    /// stays the same. A file that ends a line costs one read, where only this run has written since the last look.
    /// A file that still ends where it was last found standing within a line is not looked at again: a full file
    /// system takes none of the records after a cut one, and each would wait.
    bool stays_within_a_line();

    /// Tells that `bytes` bytes, which end a line, were just put at the file's end, so that the next look may expect
    /// the file to end there.
    void wrote(std::size_t bytes);

    /// Holds the file's record lock while it lives: the look at the file's end and the record's write are then
    /// taken together, and no other run writes in between. The file opened by `look_at` meanwhile is locked in
    /// place of the one before. A pipe, device or file that cannot be opened for writing here is written
    /// without the lock.
    class Turn {
      public:
        explicit Turn(LogFileEnd& end);
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn();

      private:
        LogFileEnd& end_;
    };

  private:
    /// Takes the lock on the file looked at, waiting a bounded time for another run's turn to end.
    void lock();
    void unlock();
    struct End {
        off_t size;
        bool within_a_line;
    };

    /// The file's size and whether it ends within a line; nullopt where it cannot be read.
    std::optional<End> end();
    /// The same where the file is as long as expected, with a single read; nullopt where it is not, or cannot be read.
    std::optional<End> end_where_expected() const;

    /// Where a file stood within a line: which file, and its size.
    struct Cut {
        dev_t device;
        ino_t inode;
        off_t size;
        bool operator==(const Cut&) const = default;
    };

    int descriptor_ = -1;
    bool writable_ = false;  // whether the descriptor may take the record lock
    bool in_turn_ = false;   // while a Turn lives
    bool patient_ = true;    // false after a wait for the lock ran out, until the lock is free again
    dev_t device_ = 0;       // the file looked at
    ino_t inode_ = 0;
    std::optional<off_t> expected_size_;  // where the file ended at the last look, with what was written since
    std::optional<Cut> standing_cut_;     // the last cut found standing, kept while the file is opened again
};

}  // namespace qvx::log::detail
