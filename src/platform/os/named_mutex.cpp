/*
 * Gives each mutex name a lock file in the private "mutex" folder, which FileLock then locks,
 * whether the caller waits or only tries.
 */
#include "qvx/os/named_mutex.h"

#include "name_encoding.h"
#include "private_folders.h"

namespace qvx::os {

std::filesystem::path NamedMutex::lock_file(std::string_view name) {
    // Encoding comes first, so an empty name throws before any folder is made.
    const std::string file_name = detail::encode_name(name);
    const std::filesystem::path folder = detail::private_root() / "mutex";
    detail::make_private_folders(folder);
    return folder / file_name;
}

std::optional<NamedMutex> NamedMutex::try_acquire(std::string_view name) {
    auto lock = FileLock::try_acquire(lock_file(name));
    if (!lock)
        return std::nullopt;
    return NamedMutex(std::move(*lock));
}

NamedMutex NamedMutex::acquire(std::string_view name) {
    return NamedMutex(FileLock::acquire(lock_file(name)));
}

}  // namespace qvx::os
