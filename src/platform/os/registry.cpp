#include "qvx/os/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "errors.h"
#include "name_encoding.h"
#include "private_folders.h"
#include "qvx/os/replace_file.h"

namespace qvx::os::registry {
namespace {

constexpr mode_t value_mode = 0600;

// A key as a relative folder: "\" reads as "/", empty steps are dropped, "." and ".." are refused.
std::filesystem::path key_folder(std::string_view key) {
    std::string text(key);
    std::replace(text.begin(), text.end(), '\\', '/');
    std::filesystem::path folder;
    for (const auto& step : std::filesystem::path(text)) {
        if (step.empty() || step == "/")
            continue;
        if (step == "." || step == "..")
            throw std::invalid_argument("A registry key must not hold . or ..: " + text);
        folder /= step;
    }
    return folder;
}

// A link that leads round to itself, as a value or as a key's folder, leads to nothing.
bool absent(int error) {
    return error == ENOENT || error == ENOTDIR || error == EISDIR || error == ELOOP;
}

// Opening a socket fails so: it is no regular file, so no value.
bool no_regular_file(int error) {
    return error == ENXIO;
}

// Only a regular file holds a value; names() lists no other entry either.
bool is_regular(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// What remove() meets under a value's name, following links as read() does.
enum class Entry {
    value,    // a regular file
    key,      // a folder
    nothing,  // no entry, or one that read() and names() pass by: a link to nothing or round to itself, a socket,
              // a named pipe
};

Entry entry_at(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (absent(errno))
            return Entry::nothing;
        detail::throw_system_error(errno, "Could not delete the registry value", path);
    }
    if (S_ISREG(status.st_mode))
        return Entry::value;
    return S_ISDIR(status.st_mode) ? Entry::key : Entry::nothing;
}

}  // namespace

std::filesystem::path root() {
    return detail::private_root();
}

std::filesystem::path value_path(std::string_view key, std::string_view name) {
    return root() / key_folder(key) / detail::encode_name(name);
}

std::string read(std::string_view key, std::string_view name) {
    const std::filesystem::path path = value_path(key, name);
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        if (absent(errno) || no_regular_file(errno))
            return {};
        detail::throw_system_error(errno, "Could not read the registry value", path);
    }
    if (!is_regular(descriptor)) {
        close(descriptor);
        return {};
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            const int error = errno;
            close(descriptor);
            if (absent(error))
                return {};
            detail::throw_system_error(error, "Could not read the registry value", path);
        }
    }
    close(descriptor);
    return text;
}

void write(std::string_view key, std::string_view name, std::string_view text) {
    const std::filesystem::path path = value_path(key, name);
    detail::make_private_folders(path.parent_path());
    replace_file_contents(path, text, ReplaceOptions{.mode = value_mode});
}

bool remove(std::string_view key, std::string_view name) {
    const std::filesystem::path path = value_path(key, name);
    switch (entry_at(path)) {
        case Entry::nothing:
            // An entry that is no value is left where it is: another program may serve on it.
            return false;
        case Entry::key:
            // A folder in the value's place, or a link to one, is a key, which is not deleted as a value.
            detail::throw_system_error(EISDIR, "Could not delete the registry value", path);
        case Entry::value:
            break;
    }
    if (unlink(path.c_str()) == 0)
        return true;
    // A folder put in the value's place meanwhile is a key all the same.
    if (errno != EISDIR && absent(errno))
        return false;
    detail::throw_system_error(errno, "Could not delete the registry value", path);
}

std::vector<std::string> names(std::string_view key) {
    const std::filesystem::path folder = root() / key_folder(key);
    std::vector<std::string> found;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        if (absent(error.value()))
            return found;
        throw std::system_error(error, "Could not list the registry key " + folder.string());
    }
    for (const auto& entry : entries) {
        if (!entry.is_regular_file(error))
            continue;
        if (auto name = detail::decode_name(entry.path().filename().string()))
            found.push_back(std::move(*name));
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace qvx::os::registry
