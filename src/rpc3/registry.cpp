#include "qvx/rpc3/registry.h"

#include <fcntl.h>
#include <qvx/os/file_lock.h>
#include <qvx/os/paths.h>
#include <qvx/os/registry.h>
#include <qvx/os/replace_in_folder.h>
#include <qvx/os/shared_folder_file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

namespace qvx::rpc3 {

struct RegistryEntry::Lock {
    qvx::os::FileLock file;
};

std::filesystem::path registry_lock_path(std::string_view identifier) {
    const auto value = qvx::os::registry::value_path(registry_key, identifier);
    // A leading "." keeps the lock apart from the values, whose file names never start with one.
    return value.parent_path() / ("." + value.filename().string() + ".lock");
}

std::string registry_read_string(std::string_view identifier) {
    // The lock is looked at before the text: a service writes its text before it takes the lock, so a
    // text read after a held lock was seen is that holder's or a later one's, never an ended service's.
    try {
        if (!qvx::os::FileLock::is_held(registry_lock_path(identifier)))
            return {};
        return qvx::os::registry::read(registry_key, identifier);
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

// The longest instance token read from a lock file: what this program writes is far shorter.
constexpr std::size_t longest_token = 64;

}  // namespace

std::string registry_read_instance_token(std::string_view identifier) {
    try {
        const std::filesystem::path lock_path = registry_lock_path(identifier);
        if (!qvx::os::FileLock::is_held(lock_path))
            return {};
        // Without O_NONBLOCK, a named pipe in the lock's place would wait for a writer.
        const int descriptor = ::open(lock_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0)
            return {};
        struct stat status {};
        std::string token(longest_token, '\0');
        const ssize_t count = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)
                                  ? ::pread(descriptor, token.data(), token.size(), 0)
                                  : -1;
        ::close(descriptor);
        token.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        return token;
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

// The token this process writes beside every service it announces, drawn once from the system's random source.
const std::string& this_process_instance_token() {
    static const std::string token = [] {
        std::random_device source;
        std::string text;
        for (int word = 0; word < 4; ++word) {
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(source()));
            text += hex;
        }
        return text;
    }();
    return token;
}

// Writes this process's token into the lock file at `path`, which nobody holds: readers take it as absent until the
// lock is taken. A lock file that takes no writing (one this user may only read, a named pipe) is left without one,
// and its service is then reached as before by any client.
void write_instance_token(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0600);
    if (descriptor < 0)
        return;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const std::string& token = this_process_instance_token();
        if (::pwrite(descriptor, token.data(), token.size(), 0) != static_cast<ssize_t>(token.size())) {
            // A part of a token would refuse every client; where even emptying fails, the next server writes anew.
            [[maybe_unused]] const int emptied = ::ftruncate(descriptor, 0);
        }
    }
    ::close(descriptor);
}

// Held by a service while it announces itself; never deleted, as FileLock requires.
const std::string registering_lock_name = ".registering.lock";

// The lock of a running service. A lock file that a service stopping at this moment has just deleted
// is no lock at all, so then the lock is taken again on the file made anew.
std::optional<qvx::os::FileLock> take_lock(const std::filesystem::path& path) {
    for (;;) {
        auto lock = qvx::os::FileLock::try_acquire(path);
        if (!lock || std::filesystem::exists(path))
            return lock;
    }
}

// Makes the folders of `folder` below the registry's root that are missing, private like the root.
void make_private_folders(const std::filesystem::path& folder) {
    const std::filesystem::path root = qvx::os::registry::root();
    std::filesystem::path step = root;
    for (const auto& name : folder.lexically_relative(root)) {
        step /= name;
        if (std::filesystem::create_directory(step)) {
            std::filesystem::permissions(step, std::filesystem::perms::owner_all);
        }
    }
}

// Throws, naming the folder, where the key's folder is there but takes no file of this user's, or where the lock's
// name is longer than the system takes: either keeps a service from announcing itself as surely as a missing folder.
void refuse_unusable_key_folder(const std::filesystem::path& lock_path) {
    const std::filesystem::path folder = lock_path.parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw std::filesystem::filesystem_error("cannot make a file in the registry folder", folder,
                                                std::error_code(errno, std::generic_category()));
    }
    if (::access(lock_path.c_str(), F_OK) != 0 && errno == ENAMETOOLONG) {
        throw std::filesystem::filesystem_error("cannot make a file in the registry folder", folder,
                                                std::error_code(ENAMETOOLONG, std::generic_category()));
    }
}

// Where `entry` is a link, the error that making the file through it, or replacing the file at its end, meets: links
// that name each other, a folder at their end that is not there or takes no file of this user's, or another user's
// file there in a sticky folder such as /tmp. 0 where it is no link, as for a free name, or where the file can be made
// at its end.
int error_through_link(const std::filesystem::path& entry) {
    std::error_code unreadable;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(entry, unreadable)))
        return 0;
    std::filesystem::path end;
    try {
        end = qvx::os::linked_file(entry);
    } catch (const std::system_error& failure) {
        return failure.code().value();
    }
    const std::filesystem::path folder = end.parent_path().empty() ? "." : end.parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return errno;
    if (!qvx::os::may_replace_in_folder(end))
        return EPERM;
    return 0;
}

// Throws, naming it, where an entry that a service opens or replaces to announce itself is there but of no use to it:
// a folder in place of a value or a lock, another kind of file in place of a value, a lock file of another user's
// that this user may not read (left by the same programs run as another user with this user's folders), a link
// through which neither can be made, or another user's link in a shared folder on the way to a value.
void refuse_unusable_entry(const std::filesystem::path& entry, bool is_lock) {
    std::error_code unreachable;
    const std::filesystem::file_status status = std::filesystem::status(entry, unreachable);
    int error = 0;
    if (!is_lock && qvx::os::leads_through_another_users_link(entry))
        error = EACCES;  // a value is replaced only where no such link, which could name any file, is on its way
    else if (unreachable || status.type() == std::filesystem::file_type::not_found)
        error = error_through_link(entry);
    else if (status.type() == std::filesystem::file_type::directory)
        error = EISDIR;
    else if (!is_lock && status.type() != std::filesystem::file_type::regular)
        error = EINVAL;  // a value is replaced whole, which only a regular file may be; any file takes a lock
    else if (!is_lock)
        error = error_through_link(entry);  // in the folder the links lead to
    else if (::access(entry.c_str(), R_OK) != 0)
        error = errno;
    if (error != 0) {
        throw std::filesystem::filesystem_error("cannot use the registry entry", entry,
                                                std::error_code(error, std::generic_category()));
    }
}

}  // namespace

void make_registry_folders(std::string_view identifier) {
    const std::filesystem::path lock_path = registry_lock_path(identifier);
    make_private_folders(lock_path.parent_path());
    refuse_unusable_key_folder(lock_path);
    refuse_unusable_entry(lock_path, true);
    refuse_unusable_entry(lock_path.parent_path() / registering_lock_name, true);
    refuse_unusable_entry(qvx::os::registry::value_path(registry_key, identifier), false);
}

RegistryEntry::RegistryEntry(std::string identifier, std::string text)
    : identifier_(std::move(identifier)), text_(std::move(text)) {
    // The key's folder must exist before a lock file can be made in it.
    make_registry_folders(identifier_);
    const auto lock_path = registry_lock_path(identifier_);
    const auto in_use = [this] {
        return std::runtime_error("The service identifier \"" + identifier_ + "\" is in use by a running service.");
    };
    // Services that start at the same moment announce themselves one after another, so that one that finds
    // the identifier taken has written nothing over the value of the one that took it.
    const auto registering = qvx::os::FileLock::acquire(lock_path.parent_path() / registering_lock_name);
    if (qvx::os::FileLock::is_held(lock_path))
        throw in_use();
    write_instance_token(lock_path);
    // The text goes in before the lock is taken: until then readers take it as absent. Taking the lock first
    // would let them meet a dead service's text, and its port, under the new lock.
    qvx::os::registry::write(registry_key, identifier_, text_);
    std::optional<qvx::os::FileLock> lock;
    try {
        lock = take_lock(lock_path);
    } catch (...) {
        remove_own_value();
        throw;
    }
    if (!lock) {
        remove_own_value();
        throw in_use();
    }
    lock_ = std::make_unique<Lock>(Lock{std::move(*lock)});
}

void RegistryEntry::remove_own_value() noexcept {
    try {
        if (qvx::os::registry::read(registry_key, identifier_) == text_) {
            qvx::os::registry::remove(registry_key, identifier_);
        }
    } catch (const std::exception&) {
        // The value stays; without its lock, readers take it as absent all the same.
    }
}

RegistryEntry::~RegistryEntry() {
    remove_own_value();
    // Deleted while still held, so that no reader meets a lock file without its holder.
    std::error_code ignored;
    std::filesystem::remove(lock_->file.path(), ignored);
}

}  // namespace qvx::rpc3
