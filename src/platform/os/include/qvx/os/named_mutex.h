#pragma once
// A mutex between processes of the same user, known by name: a FileLock on a file in the private folder
// (private_folder()/"mutex"/<name>). The name may hold any bytes but must not be empty; "%", "/", NUL
// and a leading "." are percent-encoded in the file name. Ends with the object or its process.

#include <filesystem>
#include <optional>
#include <string_view>

#include "qvx/os/file_lock.h"

namespace qvx::os {

class NamedMutex {
  public:
    /// The mutex, or nothing when another holder has it. Throws std::system_error when its file cannot be
    /// created, std::invalid_argument for an empty name.
    static std::optional<NamedMutex> try_acquire(std::string_view name);

    /// Waits until the mutex is free and takes it.
    static NamedMutex acquire(std::string_view name);

    /// The lock file of the mutex `name`. Creates its folder.
    static std::filesystem::path lock_file(std::string_view name);

    const std::filesystem::path& path() const { return lock_.path(); }

  private:
    explicit NamedMutex(FileLock lock) : lock_(std::move(lock)) {}

    FileLock lock_;
};

}  // namespace qvx::os
