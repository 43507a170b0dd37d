#pragma once
// Following a name to the file it leads to, one name at a time as the system does, each folder on the way opened
// from the one before it. No other program can turn a folder already passed into a link meanwhile, and no length of
// the working folder or of what the links spell out stops the walk short.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qvx::os::detail {

/// Whether the name's last link is followed as well, or taken as the entry it is.
enum class LastLink { follow, keep };

/// Where a walked name leads: the folder that holds the last name, and that name.
class NameWalk {
  public:
    /// Walks `path` from the root, or from the working folder where it is relative.
    NameWalk(const std::filesystem::path& path, LastLink last);
    NameWalk(const NameWalk&) = delete;
    NameWalk& operator=(const NameWalk&) = delete;
    ~NameWalk();

    /// Whether the walk met another user's link in a folder that every user may write (sticky, as /tmp, or not)
    /// that is not the folder owner's either: such a link could name any file of this user's, and the walk stops at
    /// it. The system itself refuses to follow these links in sticky folders where it is so set.
    bool met_another_users_link() const { return another_users_link_; }
    /// The error number where a folder on the way is not there, is no folder or may not be entered, or the links
    /// lead too deep, and ENOENT where the name ends in a process's own link to an open file (`/proc/self/fd/N`,
    /// `/dev/stdout`) whose file no longer bears the name the link shows; 0 where the walk reached the last name.
    int failure() const { return failure_; }
    /// The folder holding the last name, open only to be found (`O_PATH`); -1 where the walk stopped before it.
    int folder() const { return folder_; }
    /// The last name: no link where the last link is followed; "." or ".." where the name ends so, and empty
    /// where it ends in "/". It may or may not exist.
    const std::string& name() const { return name_; }
    /// The file that a process's own link at the end of the name stands for (`/proc/self/fd/N`), as the system opens
    /// it through that link; nothing where the name ends otherwise, or the walk stopped before its end.
    const std::optional<struct stat>& held_by_process_link() const { return held_; }

  private:
    void walk(const std::filesystem::path& path, LastLink last);
    /// Makes `descriptor` the folder walked from, closing the one before.
    void enter(int descriptor);
    /// Ends the walk at `name` in the folder walked to; a failure where a process's own link at the end of the name
    /// stood for another file than the name now leads to, or for one that has no name.
    void end_at(std::string name);

    int folder_ = -1;
    std::string name_;
    int failure_ = 0;
    bool another_users_link_ = false;
    /// What a process's own link at the end of the name stands for, where it was one.
    std::optional<struct stat> held_;
};

/// The name of the folder open as `descriptor` from the root, its links resolved; empty where the system cannot give
/// it (the folder was removed, or its name is too long).
std::filesystem::path folder_name(int descriptor);

}  // namespace qvx::os::detail
