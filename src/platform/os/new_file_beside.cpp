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

namespace qvx::os {
namespace {

// Names tried before the folder is taken to refuse new files: each is taken only where another has it.
constexpr int name_attempts = 100;

// The ending of the hidden name: a dot and 8 hex digits.
constexpr std::size_t ending_size = 9;

// The most bytes a name in `folder` may have.
std::size_t longest_name(const std::filesystem::path& folder) {
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

// Room a database's name leaves for the ending of the journal that SQLite keeps beside it.
constexpr std::size_t journal_ending_size = 8;  // "-journal"

// `name` with a dot before it, cut short where the hidden name with its ending would leave no room for a journal's
// ending in the folder, so that the tables of a database can be made in the file under its hidden name wherever they
// could be under `name`; the cut keeps the last character whole.
std::string hidden_stem(const std::string& name, std::size_t longest) {
    const std::size_t reserved = 1 + ending_size + journal_ending_size;
    const std::size_t room = longest > reserved ? longest - reserved : 0;
    std::size_t kept = std::min(name.size(), room);
    while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    return "." + name.substr(0, kept);
}

}  // namespace

NewFileBeside::NewFileBeside(const std::filesystem::path& target) {
    std::random_device random;
    const std::string stem = hidden_stem(target.filename().string(), longest_name(target.parent_path()));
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
