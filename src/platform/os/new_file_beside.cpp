#include "qvx/os/new_file_beside.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace qvx::os {
namespace {

// Names tried before the folder is taken to refuse new files: each is taken only where another has it.
constexpr int name_attempts = 100;

}  // namespace

NewFileBeside::NewFileBeside(const std::filesystem::path& target) {
    std::random_device random;
    int reason = EEXIST;
    for (int attempt = 0; attempt < name_attempts && reason == EEXIST; ++attempt) {
        char suffix[9];
        std::snprintf(suffix, sizeof suffix, "%08x", random());
        const std::string path = (target.parent_path() / ("." + target.filename().string() + "." + suffix)).string();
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
