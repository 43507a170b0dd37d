#pragma once
// What the fuzz targets share around their readers: a folder of the process's own for the files a target writes,
// removed with everything in it when the process ends (or by the next target, when it crashed), and the input
// written as a file.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace qvx::fuzz {

/// The folders of the targets' processes are this and the process number.
inline constexpr std::string_view folder_prefix = "qvx-fuzz-";

/// Removes the folders that ended processes left: a process that crashes, or is ended, never reaches its exit.
inline void remove_folders_of_ended_processes(const std::filesystem::path& temporary) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(temporary, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(folder_prefix)) {
            const long process = std::strtol(name.c_str() + folder_prefix.size(), nullptr, 10);
            if (process > 0 && ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH) {
                std::filesystem::remove_all(entry.path(), ignored);
            }
        }
    }
}

/// A folder of this process below the temporary folder, made at the first call and removed at exit.
inline const std::filesystem::path& process_folder() {
    static const std::filesystem::path folder = [] {
        const auto temporary = std::filesystem::temp_directory_path();
        remove_folders_of_ended_processes(temporary);
        const auto made = temporary / (std::string(folder_prefix) + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
        if (!std::filesystem::create_directory(made, ignored)) {
            std::perror("fuzz: no temporary folder");
            std::abort();
        }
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
