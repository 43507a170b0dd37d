/*
 * Reads regular files, whole or only their first bytes, and answers nullopt for other kinds of
 * file, for files over the size limit and for failures. The kind and size are checked on the open
 * descriptor, so the file examined is the one read even if its name changes hands in between.
 */
#include "qvx/os/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace qvx::os {
namespace {

constexpr std::size_t read_block = 64 * 1024;

// Closes its descriptor once, on every way out; a negative one from a failed open is held but not
// closed. Copies would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

// Whether the file open as `descriptor` is a regular one of at most `largest` bytes.
bool is_regular(int descriptor, std::uintmax_t largest) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
           static_cast<std::uintmax_t>(status.st_size) <= largest;
}

}  // namespace

std::optional<std::string> read_file_start(const std::filesystem::path& file, std::size_t count) {
    struct stat status {};
    // Looking at the name first avoids opening a device or pipe at all; the check is repeated
    // below on what was really opened.
    if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // Without O_NONBLOCK, a named pipe put at the name since would wait for a writer.
    const Descriptor descriptor(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (descriptor.get() < 0 || !is_regular(descriptor.get(), std::numeric_limits<std::uintmax_t>::max()))
        return std::nullopt;
    std::string bytes(count, '\0');
    std::size_t read_so_far = 0;
    // All or nothing: a 10-byte file asked for 16 gives 10 bytes, then 0 at offset 10, and so
    // nullopt. A count of 0 gives an empty string.
    while (read_so_far < count) {
        const ssize_t got =
            pread(descriptor.get(), bytes.data() + read_so_far, count - read_so_far, static_cast<off_t>(read_so_far));
        if (got == 0 || (got < 0 && errno != EINTR))
            return std::nullopt;
        if (got > 0)
            read_so_far += static_cast<std::size_t>(got);
    }
    return bytes;
}

std::optional<std::string> read_file_contents(const std::filesystem::path& file) {
    return read_file_contents(file, std::numeric_limits<std::uintmax_t>::max());
}

std::optional<std::string> read_file_contents(const std::filesystem::path& file, std::uintmax_t largest) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const Descriptor descriptor(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (descriptor.get() < 0)
        return std::nullopt;
    return read_open_file_contents(descriptor.get(), largest);
}

// Reads from the descriptor's current position and leaves closing it to the caller.
std::optional<std::string> read_open_file_contents(int descriptor, std::uintmax_t largest) {
    if (!is_regular(descriptor, largest))
        return std::nullopt;
    std::string bytes;
    char block[read_block];
    for (;;) {
        const ssize_t count = read(descriptor, block, sizeof block);
        if (count == 0)
            return bytes;
        // The file may have grown since its size was checked. The subtraction cannot wrap, as
        // `bytes` never exceeds `largest`: with 90 of 100 bytes held, a read of 20 is refused.
        if (count > 0 && static_cast<std::uintmax_t>(count) > largest - bytes.size())
            return std::nullopt;
        if (count > 0)
            bytes.append(block, static_cast<std::size_t>(count));
        else if (errno != EINTR)
            return std::nullopt;
    }
}

}  // namespace qvx::os
