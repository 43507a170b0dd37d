/*
 * Finds the folders and files a program needs to know: the user's home, settings and temporary
 * folders, its own executable, a loaded module, and the file behind a link. Environment variables
 * count only where they hold a path from the root, and each lookup then falls back to the next
 * source. The module search hands a ModuleSearch through the C callback of dl_iterate_phdr, which
 * fills in the path found. The last functions guard names before they reach the system or SQLite.
 */
#include "qvx/os/paths.h"

#include <link.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "private_folders.h"

namespace qvx::os {
namespace {

// Links are followed at most this deep, as the system itself allows.
constexpr int deepest_links = 40;

struct ModuleSearch {
    std::filesystem::path wanted;
    bool whole_path = false;
    std::filesystem::path found;
};

// A wanted name with a slash must match the whole path, compared as text after "." and ".." are
// folded, so links are not resolved. Without one, only the last part counts: "libm.so.6" matches
// "/usr/lib/libm.so.6".
bool names_module(const ModuleSearch& search, const std::filesystem::path& loaded) {
    if (search.whole_path)
        return loaded.lexically_normal() == search.wanted.lexically_normal();
    return loaded.filename() == search.wanted;
}

int visit_module(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<ModuleSearch*>(data);
    // The program itself is listed with an empty name; module_path looks for it apart.
    if (info->dlpi_name == nullptr || *info->dlpi_name == '\0')
        return 0;
    const std::filesystem::path loaded(info->dlpi_name);
    if (!names_module(search, loaded))
        return 0;
    search.found = loaded;
    // A value other than 0 ends dl_iterate_phdr, so the first match in load order wins.
    return 1;
}

// The program file a process link names. The system marks the name of a file removed or replaced since the process
// started; the mark is left off unless a file of that very name exists.
std::filesystem::path program_of(const std::filesystem::path& process_link) {
    constexpr std::string_view replaced_mark = " (deleted)";
    std::error_code error;
    // Where the link cannot be read, the result is an empty path, which module_path checks for.
    std::string program = std::filesystem::read_symlink(process_link, error).string();
    if (program.ends_with(replaced_mark) && !std::filesystem::exists(program, error)) {
        program.resize(program.size() - replaced_mark.size());
    }
    return program;
}

// "/", "//", "/.." or a link to the root: what an empty folder joined with a slash gives, never a temporary folder.
bool names_root_folder(const char* folder) {
    std::error_code error;
    // Compares the files themselves rather than their spelling; an error counts as not the root.
    return std::filesystem::equivalent(folder, "/", error);
}

}  // namespace

std::filesystem::path home_folder() {
    // A relative HOME would put the user's files wherever the program happens to run.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return home;
    // The strings of the entry lie in this buffer, so pw_dir is valid only while it lives;
    // returning a path copies it. An entry too large for it makes the call fail and leads to the
    // throw below.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        *found->pw_dir != '\0') {
        return found->pw_dir;
    }
    throw std::runtime_error("Could not determine the home folder: HOME names none from the root.");
}

std::filesystem::path settings_folder() {
    if (const char* settings = std::getenv("XDG_CONFIG_HOME"); settings != nullptr) {
        const std::filesystem::path folder(settings);
        // An empty or relative value is passed over, and the folder under home is used.
        if (folder.is_absolute())
            return folder;
    }
    return home_folder() / ".config";
}

// Gives an empty path for a variable that is unset, relative, not an existing folder, or the root,
// so callers need only test for empty.
std::filesystem::path temporary_folder_in(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value != '/')
        return {};
    std::error_code error;
    if (!std::filesystem::is_directory(value, error) || names_root_folder(value))
        return {};
    return value;
}

std::filesystem::path named_temporary_folder() {
    // The order is the precedence: TMPDIR is looked at only where TEMP gives no usable folder.
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        if (std::filesystem::path folder = temporary_folder_in(variable); !folder.empty())
            return folder;
    }
    return {};
}

std::filesystem::path temporary_folder() {
    std::filesystem::path folder = named_temporary_folder();
    return folder.empty() ? std::filesystem::path("/tmp") : folder;
}

std::filesystem::path executable_path() {
    return program_of("/proc/self/exe");
}

std::filesystem::path executable_path(pid_t process) {
    return program_of("/proc/" + std::to_string(process) + "/exe");
}

std::filesystem::path module_path(std::string_view module_file_name) {
    if (module_file_name.empty())
        return {};
    ModuleSearch search{
        std::filesystem::path(module_file_name), module_file_name.find('/') != std::string_view::npos, {}};
    if (const auto program = executable_path(); !program.empty() && names_module(search, program))
        return program;
    // Leaves search.found empty where no loaded module matches, and that empty path is the answer.
    dl_iterate_phdr(visit_module, &search);
    return search.found;
}

std::filesystem::path private_folder() {
    return detail::private_root();
}

std::filesystem::path linked_file(const std::filesystem::path& path) {
    std::filesystem::path named = path;
    std::error_code error;
    int links = 0;
    // A name that does not exist or cannot be examined is no link, so the loop simply ends there.
    // Forty links are followed; a forty-first throws.
    for (; std::filesystem::is_symlink(std::filesystem::symlink_status(named, error)); ++links) {
        if (links == deepest_links) {
            throw std::system_error(std::make_error_code(std::errc::too_many_symbolic_link_levels), path.string());
        }
        const std::filesystem::path text = std::filesystem::read_symlink(named);
        // A relative text counts from the link's own folder: "/a/b" holding "c/d" leads to
        // "/a/c/d".
        named = text.is_absolute() ? text : named.parent_path() / text;
    }
    // A path that was no link comes back exactly as given. Otherwise links among the folders are
    // resolved too, and the file at the end need not exist yet.
    return links == 0 ? path : std::filesystem::weakly_canonical(named);
}

// System calls take names as C strings and would stop at the NUL, reaching a different, shorter
// name. The message shows just the part before it.
void refuse_name_holding_nul(const std::string& what, const std::filesystem::path& path) {
    const std::string& name = path.native();
    const std::size_t nul = name.find('\0');
    if (nul == std::string::npos) {
        return;
    }
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            what + " " + name.substr(0, nul) + ": the name holds a NUL character");
}

std::string sqlite_file_name(const std::string& file_name) {
    // SQLite can read "file:" as the start of a URI and ":memory:" as a database without a file.
    // With "./" in front, "file:a" becomes "./file:a", an ordinary file in the working folder.
    if (file_name.starts_with("file:") || file_name == ":memory:") {
        return "./" + file_name;
    }
    return file_name;
}

}  // namespace qvx::os
