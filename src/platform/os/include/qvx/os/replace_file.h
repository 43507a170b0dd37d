#pragma once
// Writing a file so that it is either wholly replaced or left as it was.
//
// The new content goes into a hidden file beside the target (".<name>.<random>" in the same folder),
// which is flushed to disk and renamed over the target on commit(). Until then the target is untouched;
// a replacement that is never committed removes its file. A target that is a symbolic link is followed:
// the file it names is replaced, or made where it does not exist yet, and the link stays. A link into a folder
// that does not exist, or links that name each other, throw std::system_error; so does a target that is there
// but is no regular file (a folder, a named pipe, a socket, a device), which is left as it is.

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <system_error>

namespace qvx::os {

/// The error of a target that is there but is no regular file: its message is "no regular file", and it compares
/// equal to std::errc::invalid_argument.
std::error_code no_regular_file_error();

/// The error of a replacement made only while its target stays as it was, whose target another program changed,
/// replaced or made meanwhile: its message says so, and it compares equal to
/// std::errc::resource_unavailable_try_again.
std::error_code target_changed_error();

struct ReplaceOptions {
    /// Permission bits of the new file, less the process's umask.
    mode_t mode = 0666;
    /// When the target exists, give the new file the target's permission bits instead (umask not applied) and its
    /// access list, or no access list of its folder's where the target has none; and its owner and group where the
    /// process may give them (root the owner, any user a group they are in).
    bool keep_target_mode = false;
    /// Where false, a target that is a link is not followed: the new file takes the link's own place, and the file
    /// it names stays as it was, whatever link another program puts under the name meanwhile. Either way the links
    /// of the folders on the way are followed, one at a time, but never another user's link in a folder that every
    /// user may write (sticky or not) that is not the folder owner's: such a target is refused (EACCES).
    bool follow_links = true;
    /// Where true, the target is replaced only while its name still holds the file it held as the replacement was
    /// made, unchanged, or still none: commit() throws `target_changed_error()` where another program wrote, replaced
    /// or made it meanwhile, and leaves what that program wrote. A file made meanwhile is never replaced; a change made
    /// in the instant before the rename is not seen where the file system cannot rename without replacing.
    bool only_if_unchanged = false;
};

class FileReplacement {
  public:
    /// Creates the file beside `target`. Throws std::system_error when it cannot be created, when `target` holds a
    /// NUL (the system would take the name before it), when `target` is there but is no regular file, or when
    /// another program moves or replaces its folder meanwhile (an error that says so in words and compares equal
    /// to std::errc::resource_unavailable_try_again).
    explicit FileReplacement(const std::filesystem::path& target, const ReplaceOptions& options = {});
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    /// Removes the new file unless it was committed.
    ~FileReplacement();

    /// The stream the new content is written to (binary).
    std::ostream& stream() { return stream_; }

    /// Finishes the new file (flushed to disk) and renames it over the target. When any step fails, the
    /// stream has failed, or the target has become no regular file since the replacement was made, removes
    /// the new file, leaves the target as it was and throws std::system_error.
    /// Call at most once.
    void commit();

    /// The file that commit() replaces (symbolic links resolved, also those of its folder, which stays the one
    /// found here whatever another program puts under its name later).
    const std::filesystem::path& target() const { return target_; }

    /// Where the target's mode is kept: the regular file its name held as the replacement was made, reached through
    /// this process's open files, so that its mode, access list and text stay that file's whatever another program
    /// puts under the name later. Empty where the name held no regular file, or the mode is not kept.
    std::filesystem::path earlier() const;

    /// The new file's descriptor, to give it the target's owner or attributes before commit().
    int descriptor() const { return descriptor_; }

  private:
    /// What tells a file from one put in its place, or written, since.
    struct Identity {
        dev_t device;
        ino_t inode;
        off_t size;
        time_t modified_seconds;
        long modified_nanoseconds;
        bool operator==(const Identity&) const = default;
    };
    /// The identity of what `name` names in the folder open as `folder`, not through a link; none where nothing.
    static std::optional<Identity> identity_in(int folder, const std::filesystem::path& name);

    /// Sends what the stream writes to the new file's descriptor, and keeps the reason of the first write that
    /// failed, which a file stream forgets.
    class Buffer : public std::streambuf {
      public:
        explicit Buffer(const int& descriptor);
        /// The error number of the first failed write; 0 while every write went out.
        int failure() const { return failure_; }

      protected:
        int_type overflow(int_type character) override;
        std::streamsize xsputn(const char* bytes, std::streamsize count) override;
        int sync() override;

      private:
        bool send(const char* bytes, std::size_t count);

        const int& descriptor_;
        std::array<char, 64 * 1024> pending_{};
        int failure_ = 0;
    };

    void copy_target_mode();
    /// Renames the new file over the target, where `only_if_unchanged` asks it only while the target is as it was.
    void rename_over_target();
    /// Gives the new file the access list of `earlier`, the target, where it has one.
    void copy_access_list(const std::filesystem::path& earlier);
    void discard() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    /// The target's folder, where the new file is made and renamed.
    int folder_ = -1;
    /// The regular file the target's name held, opened only to be looked at; -1 where none.
    int earlier_ = -1;
    int descriptor_ = -1;
    Buffer buffer_{descriptor_};
    std::ostream stream_{&buffer_};
    bool keep_target_mode_ = false;
    bool follow_links_ = true;
    bool only_if_unchanged_ = false;
    /// What the target's name held as the replacement was made, where only a target as it was is replaced.
    std::optional<Identity> expected_;
    bool finished_ = false;
};

/// Takes from the new file open as `file` the access list that it took from its folder's as it was made, where the
/// file `earlier` that it replaces has none: the folder's list would let the users it names in, and set the access of
/// the file's group and of the others apart from the mode it is given. True where it took one; false where `earlier`
/// has a list, cannot be looked at, or the new file has none.
bool drop_folders_access_list(int file, const std::filesystem::path& earlier);

/// Replaces the file's whole content with `bytes` as FileReplacement does.
void replace_file_contents(const std::filesystem::path& target, std::string_view bytes,
                           const ReplaceOptions& options = {});

}  // namespace qvx::os
