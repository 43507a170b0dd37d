#pragma once

// A folder of one benchmark run's own for the files it writes, so that runs side by side never share a file.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qvx::bench {

/// A fresh folder below the temporary folder, or below `parent`, removed with everything in it when this goes.
class ScratchFolder {
  public:
    /// The folder's name is `name` and a random tail. If it cannot be made, `made()` is false.
    explicit ScratchFolder(std::string_view name) {
        std::error_code error;
        const auto temporary = std::filesystem::temp_directory_path(error);
        if (!error) {
            make(temporary, name);
        }
    }
    ScratchFolder(std::string_view name, const std::filesystem::path& parent) { make(parent, name); }
    ~ScratchFolder() {
        if (made()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    void make(const std::filesystem::path& parent, std::string_view name) {
        std::string pattern = (parent / name).string() + ".XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }

    std::filesystem::path path_;
};

}  // namespace qvx::bench
