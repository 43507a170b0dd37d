#include "qvx/os/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "errors.h"
#include "name_walk.h"
#include "qvx/os/access_list.h"
#include "qvx/os/paths.h"

namespace qvx::os {
namespace {

// Leaves room for the dot and the random part within the 255 bytes of a file name.
constexpr std::size_t longest_name_part = 200;
constexpr int creation_attempts = 100;

std::string random_suffix() {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string suffix(8, ' ');
    for (char& letter : suffix)
        letter = letters[pick(generator)];
    return suffix;
}

std::filesystem::path temporary_name(const std::filesystem::path& target) {
    const std::string name = target.filename().string().substr(0, longest_name_part);
    return target.parent_path() / ("." + name + "." + random_suffix());
}

// The system has no error numbers of their own for a file of the wrong kind, nor for a folder that another
// program put in place of the one opened; these read as what they are, and compare equal to the conditions that
// callers test for: std::errc::invalid_argument and std::errc::resource_unavailable_try_again.
enum class ReplacementError { no_regular_file = 1, folder_changed, target_changed };

class ReplacementCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "qvx.os.file_kind"; }
    std::string message(int code) const override {
        switch (static_cast<ReplacementError>(code)) {
            case ReplacementError::folder_changed:
                return "its folder was moved or replaced by another program meanwhile";
            case ReplacementError::target_changed:
                return "another program wrote it meanwhile";
            default:
                return "no regular file";
        }
    }
    std::error_condition default_error_condition(int code) const noexcept override {
        return std::make_error_condition(code == static_cast<int>(ReplacementError::no_regular_file)
                                             ? std::errc::invalid_argument
                                             : std::errc::resource_unavailable_try_again);
    }
};

/// `target`, where it can name a file at all.
const std::filesystem::path& named_file(const std::filesystem::path& target) {
    refuse_name_holding_nul("Could not replace", target);
    return target;
}

std::error_code replacement_error(ReplacementError error) {
    static const ReplacementCategory category;
    return {static_cast<int>(error), category};
}

// Only a regular file is ever replaced: a rename over a named pipe, socket or device would put a file in
// its place for good (as root, /dev/null through a link), and one over a folder fails anyway. A link that is not
// followed is itself replaced, whatever it names.
void refuse_what_is_no_regular_file(int folder, const std::filesystem::path& target, bool follow_links) {
    struct stat status {};
    if (fstatat(folder, target.filename().c_str(), &status, follow_links ? 0 : AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISREG(status.st_mode) || (!follow_links && S_ISLNK(status.st_mode)))
        return;
    if (S_ISDIR(status.st_mode))
        detail::throw_system_error(EISDIR, "Could not replace", target);
    throw std::system_error(no_regular_file_error(), "Could not replace " + target.string());
}

/// The folder of the file `target` names, its links followed where `follow_links` says so (the last one) and as the
/// system follows them, never another user's link in a shared folder, which could name any file of this user's. It is
/// opened so that the new file is made and renamed in it whatever another program puts under its name, or the names on
/// the way to it, meanwhile; one that may not be read is only found. `target` becomes the file's name in that folder,
/// from the root.
int open_folder(std::filesystem::path& target, bool follow_links) {
    const detail::NameWalk walk(target, follow_links ? detail::LastLink::follow : detail::LastLink::keep);
    if (walk.met_another_users_link())
        detail::throw_system_error(EACCES, "Could not replace, through another user's link in a shared folder,",
                                   target);
    if (walk.failure() != 0)
        detail::throw_system_error(walk.failure(), "Could not create a file beside", target);
    // A link may lead to a name only a folder can have, such as "file/": there is no file to replace there.
    if (walk.name().empty())
        detail::throw_system_error(ENOTDIR, "Could not replace", target);
    const std::filesystem::path folder = detail::folder_name(walk.folder());
    if (folder.empty())
        detail::throw_system_error(ENAMETOOLONG, "Could not create a file beside", target);
    int descriptor = openat(walk.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 && errno == EACCES)
        descriptor = fcntl(walk.folder(), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0)
        detail::throw_system_error(errno, "Could not create a file beside", target);
    target = folder / walk.name();
    return descriptor;
}

/// The regular file named `name` in the folder open as `folder`, opened only to be looked at and not through a link;
/// -1 where there is none. Its mode, access list and text are those of the file the name held, whatever another
/// program puts under the name later.
int open_earlier(int folder, const std::filesystem::path& name) {
    const int descriptor = openat(folder, name.filename().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (descriptor >= 0 && (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

/// The name of the file `name` in the folder open as `folder`, that folder's links resolved: the file that a
/// rename in that folder replaces. Throws where the folder's name no longer leads to it.
std::filesystem::path name_in(int folder, const std::filesystem::path& name) {
    std::error_code failed;
    const std::filesystem::path spelled = name.parent_path().empty() ? "." : name.parent_path();
    const std::filesystem::path resolved = std::filesystem::canonical(spelled, failed);
    struct stat opened {};
    struct stat found {};
    if (failed || fstat(folder, &opened) != 0 || stat(resolved.c_str(), &found) != 0 || opened.st_dev != found.st_dev ||
        opened.st_ino != found.st_ino)
        throw std::system_error(replacement_error(ReplacementError::folder_changed),
                                "Could not create a file beside " + name.string());
    return resolved / name.filename();
}

}  // namespace

std::error_code no_regular_file_error() {
    return replacement_error(ReplacementError::no_regular_file);
}

std::error_code target_changed_error() {
    return replacement_error(ReplacementError::target_changed);
}

FileReplacement::Buffer::Buffer(const int& descriptor) : descriptor_(descriptor) {
    setp(pending_.data(), pending_.data() + pending_.size());
}

bool FileReplacement::Buffer::send(const char* bytes, std::size_t count) {
    while (count > 0 && failure_ == 0) {
        const ssize_t written = ::write(descriptor_, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing and names no reason is an output error.
            failure_ = written < 0 ? errno : EIO;
            break;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return failure_ == 0;
}

int FileReplacement::Buffer::sync() {
    const auto count = static_cast<std::size_t>(pptr() - pbase());
    setp(pending_.data(), pending_.data() + pending_.size());
    return send(pending_.data(), count) ? 0 : -1;
}

FileReplacement::Buffer::int_type FileReplacement::Buffer::overflow(int_type character) {
    if (sync() != 0)
        return traits_type::eof();
    if (traits_type::eq_int_type(character, traits_type::eof()))
        return traits_type::not_eof(character);
    *pptr() = traits_type::to_char_type(character);
    pbump(1);
    return character;
}

std::streamsize FileReplacement::Buffer::xsputn(const char* bytes, std::streamsize count) {
    if (count <= epptr() - pptr()) {
        traits_type::copy(pptr(), bytes, static_cast<std::size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    if (sync() != 0 || !send(bytes, static_cast<std::size_t>(count)))
        return 0;
    return count;
}

FileReplacement::FileReplacement(const std::filesystem::path& target, const ReplaceOptions& options)
    : target_(named_file(target)),
      keep_target_mode_(options.keep_target_mode),
      follow_links_(options.follow_links),
      only_if_unchanged_(options.only_if_unchanged) {
    folder_ = open_folder(target_, follow_links_);
    try {
        target_ = name_in(folder_, target_);
        refuse_what_is_no_regular_file(folder_, target_, follow_links_);
        if (keep_target_mode_)
            earlier_ = open_earlier(folder_, target_);
        if (only_if_unchanged_)
            expected_ = identity_in(folder_, target_);
        for (int attempt = 0; attempt < creation_attempts && descriptor_ < 0; ++attempt) {
            temporary_ = temporary_name(target_);
            descriptor_ =
                openat(folder_, temporary_.filename().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.mode);
            if (descriptor_ < 0 && errno != EEXIST)
                detail::throw_system_error(errno, "Could not create a file beside", target_);
        }
        if (descriptor_ < 0)
            detail::throw_system_error(EEXIST, "Could not create a file beside", target_);
    } catch (...) {
        if (earlier_ >= 0)
            close(earlier_);
        close(folder_);
        throw;
    }
}

FileReplacement::~FileReplacement() {
    if (!finished_)
        discard();
    if (earlier_ >= 0)
        close(earlier_);
    close(folder_);
}

std::filesystem::path FileReplacement::earlier() const {
    return earlier_ < 0 ? std::filesystem::path() : std::filesystem::path("/proc/self/fd/" + std::to_string(earlier_));
}

void FileReplacement::commit() {
    if (finished_)
        throw std::logic_error("The replacement of " + target_.string() + " is already finished.");
    try {
        stream_.flush();
        if (stream_.fail())
            detail::throw_system_error(buffer_.failure() != 0 ? buffer_.failure() : EIO, "Could not write", temporary_);
        if (keep_target_mode_)
            copy_target_mode();
        if (fsync(descriptor_) != 0)
            detail::throw_system_error(errno, "Could not write", temporary_);
        const int descriptor = std::exchange(descriptor_, -1);
        if (close(descriptor) != 0)
            detail::throw_system_error(errno, "Could not write", temporary_);
        // Checked again here: a pipe or socket may have been put under the name while the file was written.
        refuse_what_is_no_regular_file(folder_, target_, follow_links_);
        rename_over_target();
    } catch (...) {
        discard();
        throw;
    }
    finished_ = true;
    fsync(folder_);
}

void FileReplacement::rename_over_target() {
    const std::string from = temporary_.filename().string();
    const std::string to = target_.filename().string();
    const auto changed = [&] {
        throw std::system_error(target_changed_error(), "Could not replace " + target_.string());
    };
    if (only_if_unchanged_ && !expected_) {
        if (renameat2(folder_, from.c_str(), folder_, to.c_str(), RENAME_NOREPLACE) == 0)
            return;
        if (errno == EEXIST)
            changed();
        // A file system that cannot rename without replacing is asked just before the rename instead.
        if (errno != EINVAL && errno != ENOSYS)
            detail::throw_system_error(errno, "Could not replace", target_);
    }
    if (only_if_unchanged_ && identity_in(folder_, target_) != expected_)
        changed();
    if (renameat(folder_, from.c_str(), folder_, to.c_str()) != 0)
        detail::throw_system_error(errno, "Could not replace", target_);
}

std::optional<FileReplacement::Identity> FileReplacement::identity_in(int folder, const std::filesystem::path& name) {
    struct stat status {};
    if (fstatat(folder, name.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

void FileReplacement::copy_target_mode() {
    // Where the name held no file as the replacement was made, one made there since; never what a link put under
    // the name leads to.
    if (earlier_ < 0)
        earlier_ = open_earlier(folder_, target_);
    if (earlier_ < 0)
        return;
    struct stat status {};
    if (fstat(earlier_, &status) != 0)
        detail::throw_system_error(errno, "Could not examine", target_);
    const std::filesystem::path earlier = this->earlier();
    drop_folders_access_list(descriptor_, earlier);
    // Only root may give the file to another user; any user may give it a group they are in. Where that is refused
    // the file stays the replacer's, as it was made. Before the mode, whose set-id bits a change of owner clears.
    const uid_t owner = geteuid() == 0 ? status.st_uid : uid_t(-1);
    [[maybe_unused]] const int kept = fchown(descriptor_, owner, status.st_gid);
    if (fchmod(descriptor_, status.st_mode & 07777) != 0) {
        detail::throw_system_error(errno, "Could not set the mode of", temporary_);
    }
    copy_access_list(earlier);
    // A replacer who may not give the file back to its owner, or keep it in its group, owns it now with the earlier
    // owner's access: the list hands each user's access back to them.
    struct stat written {};
    if (fstat(descriptor_, &written) == 0 && (written.st_uid != status.st_uid || written.st_gid != status.st_gid))
        hand_over_access_list(("/proc/self/fd/" + std::to_string(descriptor_)).c_str(), status, written.st_gid);
}

void FileReplacement::copy_access_list(const std::filesystem::path& earlier) {
    constexpr const char* access_list = "system.posix_acl_access";
    const ssize_t size = getxattr(earlier.c_str(), access_list, nullptr, 0);
    if (size <= 0)
        return;
    std::string list(std::size_t(size), '\0');
    const ssize_t read = getxattr(earlier.c_str(), access_list, list.data(), list.size());
    if (read <= 0)
        return;
    // Without it the users the list names would lose their access, and the file's group would get that of its mask:
    // the target stays as it was.
    if (fsetxattr(descriptor_, access_list, list.data(), std::size_t(read), 0) != 0)
        detail::throw_system_error(errno, "Could not keep the access list of", target_);
}

bool drop_folders_access_list(int file, const std::filesystem::path& earlier) {
    constexpr const char* access_list = "system.posix_acl_access";
    if (getxattr(earlier.c_str(), access_list, nullptr, 0) >= 0 || errno != ENODATA)
        return false;
    return fremovexattr(file, access_list) == 0;
}

void FileReplacement::discard() noexcept {
    if (descriptor_ >= 0)
        close(std::exchange(descriptor_, -1));
    unlinkat(folder_, temporary_.filename().c_str(), 0);
    finished_ = true;
}

void replace_file_contents(const std::filesystem::path& target, std::string_view bytes, const ReplaceOptions& options) {
    FileReplacement replacement(target, options);
    replacement.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    replacement.commit();
}

}  // namespace qvx::os
