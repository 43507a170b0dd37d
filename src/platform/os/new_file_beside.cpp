#include "qvx/os/new_file_beside.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <system_error>

#include "file_names.h"

namespace qvx::os {
namespace {

// Names tried before the folder is taken to refuse new files: each is taken only where another has it.
constexpr int name_attempts = 100;

// The ending of the hidden name: a dot and 8 hex digits.
constexpr std::size_t ending_size = 9;

// Room a database's name leaves for the ending of the journal that SQLite keeps beside it.
constexpr std::size_t journal_ending_size = 8;  // "-journal"

// The longest path the system takes, without its closing zero byte.
constexpr std::size_t max_path_bytes = PATH_MAX - 1;

// The name of `target` with a dot before it, cut short where the hidden name with its ending would leave no room for
// a journal's ending in the folder, or make the whole path longer than the system takes, so that the tables of a
// database can be made in the file under its hidden name wherever they could be under the name, and a name whose path
// is near the longest still has a file beside it.
std::string hidden_stem(const std::filesystem::path& target) {
    constexpr std::size_t taken = 1 + ending_size + journal_ending_size;
    const std::string name = target.filename().string();
    const std::size_t folder = target.native().size() - name.size();
    const std::size_t path_room = folder + taken < max_path_bytes ? max_path_bytes - folder - taken : 0;
    return "." + detail::cut_between_characters(name, std::min(detail::max_file_name_bytes - taken, path_room));
}

}  // namespace

bool leaves_room_beside(const std::filesystem::path& file, std::size_t ending_bytes) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = longest > 0 ? static_cast<std::size_t>(longest) : detail::max_file_name_bytes;
    return file.filename().native().size() + ending_bytes <= room;
}

NewFileBeside::NewFileBeside(const std::filesystem::path& target) {
    std::random_device random;
    const std::string stem = hidden_stem(target);
    int reason = EEXIST;
    for (int attempt = 0; attempt < name_attempts && reason == EEXIST; ++attempt) {
        char suffix[9];
        std::snprintf(suffix, sizeof suffix, "%08x", random());
        const std::string path = (target.parent_path() / (stem + "." + suffix)).string();
        const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (made >= 0) {
            ::close(made);
            path_ = path;
            return;
        }
        reason = errno;
    }
    throw std::system_error(reason, std::generic_category(), "No file can be made beside " + target.string());
}

NewFileBeside::~NewFileBeside() {
    if (!moved_) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
}

bool NewFileBeside::move_to(const std::filesystem::path& target) {
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        moved_ = true;
    } else if (errno != EEXIST && ::link(path_.c_str(), target.c_str()) == 0) {
        ::unlink(path_.c_str());
        moved_ = true;
    }
    return moved_;
}

}  // namespace qvx::os
