#include "script_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "qvx/model/cad/create_pixmap.h"
#include "qvx/os/read_file.h"

namespace qvx::model::cad {
namespace {

// File times step by a clock tick of the kernel, and by two seconds on some file systems: a file read within
// this time of its last change may change again without its times showing it.
constexpr std::chrono::seconds coarse_file_times{2};
// More than the scripts of a few code folders; a thread that meets more starts its list afresh.
constexpr std::size_t largest_kept_scripts = 256;

struct KeptScript {
    std::shared_ptr<const ScriptFile> script;
    bool settled = false;  ///< read long enough after its last change for its version to tell the next one
};

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The version of a regular file; nothing for anything else.
std::optional<FileVersion> version_of(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileVersion{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                       static_cast<std::int64_t>(status.st_size), nanoseconds(status.st_mtim),
                       nanoseconds(status.st_ctim)};
}

bool long_after_last_change(const FileVersion& version) {
    const auto now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::int64_t last_change = std::max(version.modified_ns, version.changed_ns);
    return now - last_change >= std::chrono::nanoseconds(coarse_file_times).count();
}

}  // namespace

std::shared_ptr<const ScriptFile> read_script(const std::filesystem::path& file) {
    thread_local std::unordered_map<std::string, KeptScript> kept;
    const auto version = version_of(file);
    if (!version) {
        kept.erase(file.native());
        return nullptr;
    }
    if (const auto found = kept.find(file.native());
        found != kept.end() && found->second.settled && found->second.script->version == *version) {
        return found->second.script;
    }
    // Read without waiting: a pipe may take the name after its version was taken.
    auto text = qvx::os::read_file_contents(file, largest_script_bytes);
    if (!text) {
        kept.erase(file.native());
        return nullptr;
    }
    if (kept.size() >= largest_kept_scripts) {
        kept.clear();
    }
    auto script = std::make_shared<const ScriptFile>(ScriptFile{*version, std::move(*text)});
    // A text read while another file took the name is not taken for that version's next time.
    kept[file.native()] = {script, long_after_last_change(*version) && version_of(file) == version};
    return script;
}

std::optional<std::string> shape_script_unreadable(const std::filesystem::path& script) {
    struct stat status {};
    if (::stat(script.c_str(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? std::nullopt : std::optional<std::string>(std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return "not a regular file";
    }
    if (::access(script.c_str(), R_OK) != 0) {
        return std::strerror(errno);
    }
    if (static_cast<std::uintmax_t>(status.st_size) > largest_script_bytes) {
        return "larger than the " + std::to_string(largest_script_bytes) + " bytes it may take";
    }
    return std::nullopt;
}

}  // namespace qvx::model::cad
