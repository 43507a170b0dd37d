#include "name_walk.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace qvx::os::detail {
namespace {

// The links a name may lead through before the system refuses it as a loop.
constexpr int max_followed_links = 40;
// The longest text a link holds.
constexpr std::size_t max_link_text = 4096;

// Whether the link `link` describes, in the folder `folder` describes, is one that the system would follow only for
// its owner or the folder's, in a folder where any user may put one. Without the sticky bit any user may put one
// there as well, so those folders count too.
bool is_another_users_link_in_shared_folder(const struct stat& link, const struct stat& folder) {
    const bool everyone_writes = (folder.st_mode & S_IWOTH) != 0;
    return everyone_writes && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

// The names of `path` in order, a name ending in "/" with an empty last one.
std::deque<std::string> names_of(const std::filesystem::path& path) {
    std::deque<std::string> names;
    for (const std::filesystem::path& name : path.relative_path())
        names.push_back(name.string());
    return names;
}

// The text of the link open (not followed) as `link`; nothing where it cannot be read.
std::optional<std::string> link_text(int link) {
    std::string text(max_link_text, '\0');
    const ssize_t length = ::readlinkat(link, "", text.data(), text.size());
    if (length < 0 || static_cast<std::size_t>(length) >= text.size())
        return std::nullopt;
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int open_to_find(int folder, const char* name) {
    return ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the folder open as `folder` is one of the process file system's. Its links (a process's open files, its
// working folder, its root) lead to the open folder itself, which the text they show may no longer name: a removed
// folder's reads "… (deleted)", and another program may make a folder of that name.
bool is_process_folder(int folder) {
    struct statfs system {};
    return ::fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

bool is_same_file(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

NameWalk::NameWalk(const std::filesystem::path& path, LastLink last) {
    walk(path, last);
    if (failure_ != 0 || another_users_link_)
        enter(-1);
}

NameWalk::~NameWalk() {
    enter(-1);
}

void NameWalk::enter(int descriptor) {
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = descriptor;
}

void NameWalk::walk(const std::filesystem::path& path, LastLink last) {
    std::deque<std::string> names = names_of(path);
    enter(::open(path.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    int followed = 0;
    while (folder_ >= 0 && !names.empty()) {
        std::string name = std::move(names.front());
        names.pop_front();
        const bool is_last = names.empty();
        if (is_last && (name.empty() || name == "." || name == "..")) {
            end_at(std::move(name));
            return;
        }
        if (name.empty() || name == ".")
            continue;
        // Opened as the link or entry it is, so that its owner and its text are read from the same entry.
        const int entry = open_to_find(folder_, name.c_str());
        struct stat status {};
        if (entry < 0 || ::fstat(entry, &status) != 0) {
            failure_ = entry < 0 ? errno : EIO;
            if (entry >= 0)
                ::close(entry);
            if (is_last && failure_ == ENOENT) {
                failure_ = 0;  // a file still to be made
                end_at(std::move(name));
            }
            return;
        }
        if (S_ISLNK(status.st_mode) && !is_last && is_process_folder(folder_)) {
            // Only the system can follow these to the folder they stand for. No user but the process's own may put
            // links there.
            ::close(entry);
            const int followed_folder = ::openat(folder_, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (followed_folder < 0) {
                failure_ = errno;
                return;
            }
            enter(followed_folder);
            continue;
        }
        if (S_ISLNK(status.st_mode) && is_last && last == LastLink::follow && is_process_folder(folder_)) {
            // The file a process holds open, which its link shows by a name it had: the name is followed as any
            // other text, and must still lead to that very file.
            held_.emplace();
            if (::fstatat(folder_, name.c_str(), &*held_, 0) != 0) {
                failure_ = errno;
                held_.reset();
                ::close(entry);
                return;
            }
        }
        if (S_ISLNK(status.st_mode) && (!is_last || last == LastLink::follow)) {
            struct stat folder_status {};
            if (::fstat(folder_, &folder_status) == 0 &&
                is_another_users_link_in_shared_folder(status, folder_status)) {
                ::close(entry);
                another_users_link_ = true;
                return;
            }
            const std::optional<std::string> text = link_text(entry);
            ::close(entry);
            if (!text || ++followed > max_followed_links) {
                failure_ = text ? ELOOP : EIO;
                return;
            }
            const std::filesystem::path target(*text);
            const std::deque<std::string> leads_to = names_of(target);
            names.insert(names.begin(), leads_to.begin(), leads_to.end());
            if (target.is_absolute())
                enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            continue;
        }
        if (is_last) {
            ::close(entry);
            end_at(std::move(name));
            return;
        }
        if (!S_ISDIR(status.st_mode)) {
            ::close(entry);
            failure_ = ENOTDIR;
            return;
        }
        enter(entry);
    }
    if (folder_ < 0 && failure_ == 0)
        failure_ = errno != 0 ? errno : EIO;
}

void NameWalk::end_at(std::string name) {
    struct stat found {};
    if (held_ && (::fstatat(folder_, name.empty() ? "." : name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0 ||
                  !is_same_file(found, *held_))) {
        failure_ = ENOENT;  // the open file no longer bears the name shown for it: removed, or moved since
        return;
    }
    name_ = std::move(name);
}

std::filesystem::path folder_name(int descriptor) {
    std::error_code unknown;
    std::filesystem::path name = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), unknown);
    if (unknown || !name.is_absolute())
        return {};
    return name;
}

}  // namespace qvx::os::detail
