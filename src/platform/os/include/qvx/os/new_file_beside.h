#pragma once
// A new file made beside the name it is to have, which takes that name only where nothing has it.

#include <filesystem>
#include <string>

namespace qvx::os {

/// Whether the folder of `file` takes a name `ending_bytes` longer than that of `file`: the room a database needs for
/// the files it keeps beside itself ("-journal", "-wal"), without which it takes no write.
bool leaves_room_beside(const std::filesystem::path& file, std::size_t ending_bytes);

/// A new empty file of its own hidden name (".<name>.<8 hex digits>", the name cut short where the whole would leave
/// no room in the folder for the ending of a database's journal) beside `target`, of mode 0666 less the umask, as the
/// file is shared once it has its name; removed when the object ends unless it was moved into the target's
/// place. For a file that must be whole before anyone finds it under its name.
class NewFileBeside {
  public:
    /// Throws std::system_error where no file can be made in the target's folder.
    explicit NewFileBeside(const std::filesystem::path& target);
    ~NewFileBeside();
    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;

    const std::string& path() const { return path_; }

    /// Gives the file the name `target` unless something has that name (a file, a link, one that another program
    /// put there meanwhile); whether it did. On a file system that cannot rename without replacing, the file takes
    /// a second name by a hard link, and loses the first.
    bool move_to(const std::filesystem::path& target);

  private:
    std::string path_;
    bool moved_ = false;
};

}  // namespace qvx::os
