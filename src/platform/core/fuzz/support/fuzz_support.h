#pragma once
// What the fuzz targets share around their readers: a folder of the process's own for the files a target writes,
// removed with everything in it when the process ends, and the input written as a file.

#include <stdlib.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace qvx::fuzz {

/// A fresh folder below the temporary folder, made at the first call and removed at exit.
inline const std::filesystem::path& process_folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-fuzz.XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: no temporary folder");
            std::abort();
        }
        const std::filesystem::path made = pattern;
        static const std::filesystem::path removed = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return made;
    }();
    return folder;
}

/// Sends what the libraries print for the user to nowhere: outside a desktop application their messages go to
/// the standard output, and a target shows only what it finds (libFuzzer writes to the standard error).
inline void silence_console_messages() {
    if (!std::freopen("/dev/null", "w", stdout)) {
        std::perror("fuzz: no /dev/null");
    }
}

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Writes `bytes` to `path` whole, replacing what it held, and answers the path.
inline const std::filesystem::path& write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace qvx::fuzz
