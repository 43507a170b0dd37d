#include "library_dependencies.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "elf_dynamic_names.h"
#include "loader_subfolders.h"
#include "startup_environment.h"
#include "qvx/os/paths.h"

namespace qvx::os::detail {
namespace {

// "lib/x86_64-linux-gnu" and the like: the system folder the C library was loaded from, below "/" and "/usr". The
// loader was built to read "$LIB" as this folder.
std::optional<std::string> system_library_folder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&::getpid), &info) == 0 || info.dli_fname == nullptr)
        return std::nullopt;
    std::string folder = std::filesystem::path(info.dli_fname).lexically_normal().parent_path().string();
    if (!folder.starts_with('/'))
        return std::nullopt;
    folder.erase(0, 1);
    if (folder.starts_with("usr/"))
        folder.erase(0, 4);
    return folder;
}

// What the loader puts for its variable `name` in a search folder: "$ORIGIN" is `origin`, "$PLATFORM" the machine's
// kind as the loader takes it, "$LIB" the system's folder for libraries of this kind.
std::optional<std::string> variable_value(std::string_view name, const std::filesystem::path& origin) {
    if (name == "ORIGIN")
        return origin.string();
    if (name == "PLATFORM")
        return loader_platform();
    if (name == "LIB") {
        static const std::optional<std::string> folder = system_library_folder();
        return folder;
    }
    return std::nullopt;
}

// `folder` with the loader's variables replaced, as the loader reads them: "$NAME" only where a "/" or the end
// follows, "${NAME}" anywhere; a "$" that starts none of them stays as it is. Nothing where a variable has no value,
// as the loader then drops the folder.
std::optional<std::string> with_variables_replaced(std::string_view folder, const std::filesystem::path& origin) {
    std::string replaced;
    for (std::size_t at = 0; at < folder.size(); ++at) {
        if (folder[at] != '$') {
            replaced += folder[at];
            continue;
        }
        const std::string_view rest = folder.substr(at + 1);
        std::string_view name;
        std::size_t length = 0;
        for (const std::string_view known : {"ORIGIN", "PLATFORM", "LIB"}) {
            const bool braced = rest.size() > known.size() + 1 && rest.front() == '{' &&
                                rest.substr(1, known.size()) == known && rest[known.size() + 1] == '}';
            const bool bare = rest.starts_with(known) && (rest.size() == known.size() || rest[known.size()] == '/');
            if (braced || bare) {
                name = known;
                length = known.size() + (braced ? 2 : 0);
                break;
            }
        }
        if (name.empty()) {
            replaced += '$';
            continue;
        }
        const auto value = variable_value(name, origin);
        if (!value)
            return std::nullopt;
        replaced += *value;
        at += length;
    }
    return replaced;
}

// What separates the folders of a search list: the loader splits LD_LIBRARY_PATH at ";" as well, but takes a ";" in
// a library's own list as part of a folder's name.
constexpr std::string_view library_path_separators = ":;";
constexpr std::string_view own_list_separators = ":";

// The folders of a search list ("a:b"), its variables replaced. An empty entry is the working folder.
void add_folders(std::vector<std::filesystem::path>& folders, const std::string& list, std::string_view separators,
                 const std::filesystem::path& origin) {
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find_first_of(separators, start), list.size());
        if (const auto folder = with_variables_replaced(std::string_view(list).substr(start, end - start), origin))
            folders.emplace_back(folder->empty() ? "." : *folder);
        start = end + 1;
    }
}

// The SONAME that the dynamic section of a loaded object names, read where the object is mapped; empty where it
// names none.
std::string_view loaded_soname(const dl_phdr_info& object) {
    for (int at = 0; at < object.dlpi_phnum; ++at) {
        const Elf64_Phdr& segment = object.dlpi_phdr[at];
        if (segment.p_type != PT_DYNAMIC)
            continue;
        std::optional<std::uint64_t> soname;
        std::uint64_t strings = 0;
        const auto* entry = reinterpret_cast<const Elf64_Dyn*>(object.dlpi_addr + segment.p_vaddr);
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_SONAME)
                soname = entry->d_un.d_val;
            else if (entry->d_tag == DT_STRTAB)
                strings = entry->d_un.d_ptr;
        }
        if (!soname || strings == 0)
            return {};
        // The loader moves the table's address by the object's own as it loads it, but not that of the kernel's
        // virtual library, which it finds mapped.
        if (strings < object.dlpi_addr)
            strings += object.dlpi_addr;
        return reinterpret_cast<const char*>(strings + *soname);
    }
    return {};
}

// Whether the process holds a library that the loader would take for `name` without looking for a file: one loaded
// by that very path, or whose SONAME it is. A library of the same file name loaded by its path is not among them: the
// loader looks for the bare name in its folders all the same (see is_loaded_file()). The loader itself is not asked:
// for a name it holds none of, it would search its folders and open what it meets there, and a pipe under the name
// would hold it waiting for a writer.
bool is_loaded(const std::string& name) {
    const auto holds = [](dl_phdr_info* object, std::size_t, void* wanted) {
        const std::string& asked = *static_cast<const std::string*>(wanted);
        const bool by_path =
            asked.find('/') != std::string::npos && object->dlpi_name != nullptr && asked == object->dlpi_name;
        return by_path || loaded_soname(*object) == asked ? 1 : 0;
    };
    return ::dl_iterate_phdr(holds, const_cast<std::string*>(&name)) != 0;
}

// Whether `file` is a library the process holds, under whatever name: the loader, having found it in its search,
// takes the one it holds.
bool is_loaded_file(const std::filesystem::path& file) {
    struct stat found {};
    if (::stat(file.c_str(), &found) != 0)
        return false;
    const auto same = [](dl_phdr_info* object, std::size_t, void* wanted) {
        const auto& sought = *static_cast<const struct stat*>(wanted);
        struct stat held {};
        return object->dlpi_name != nullptr && object->dlpi_name[0] != '\0' && ::stat(object->dlpi_name, &held) == 0 &&
                       held.st_dev == sought.st_dev && held.st_ino == sought.st_ino
                   ? 1
                   : 0;
    };
    return ::dl_iterate_phdr(same, &found) != 0;
}

// Whether the loader, meeting `file` in its search, would take it rather than look on: it passes over folders and
// files of another kind than its own, and takes anything else, a pipe among them.
bool loader_takes(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return false;
    if (!std::filesystem::is_regular_file(status))
        return true;
    const auto header = ElfFile(file).read<Elf64_Ehdr>(0);
    return header && is_elf64_library_header(*header);
}

// The folders in which the loader looks for the libraries that `library` needs or asks for, in its order.
// Without `names` (a library that could not be read) only LD_LIBRARY_PATH is searched.
std::vector<std::filesystem::path> search_folders(const std::filesystem::path& library, const DynamicNames* names) {
    // "$ORIGIN" is the folder of the name the library goes by, as the loader takes it: a link is not followed.
    std::error_code error;
    const std::filesystem::path origin = std::filesystem::absolute(library, error).parent_path();
    std::vector<std::filesystem::path> folders;
    if (names && names->rpath && !names->runpath)
        add_folders(folders, names->at(*names->rpath), own_list_separators, origin);
    // There "$ORIGIN" is the program's folder, whichever library asks.
    if (const auto environment = startup_variable("LD_LIBRARY_PATH"); environment && !environment->empty())
        add_folders(folders, *environment, library_path_separators, qvx::os::executable_path().parent_path());
    if (names && names->runpath)
        add_folders(folders, names->at(*names->runpath), own_list_separators, origin);
    return folders;
}

// The first file named `name` that the loader would take in `folders`, each searched after its subfolders.
std::optional<std::filesystem::path> first_taken(const std::vector<std::filesystem::path>& folders,
                                                 const std::string& name) {
    for (const std::filesystem::path& folder : folders) {
        for (const std::string& subfolder : loader_subfolders()) {
            const std::filesystem::path file = subfolder.empty() ? folder / name : folder / subfolder / name;
            if (loader_takes(file))
                return file;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> choice_in(const std::vector<std::filesystem::path>& folders,
                                               const std::string& name) {
    if (name.empty() || is_loaded(name))
        return std::nullopt;
    std::optional<std::filesystem::path> file;
    if (name.find('/') != std::string::npos) {
        file = std::filesystem::path(name);
    } else {
        file = first_taken(folders, name);
    }
    if (file && is_loaded_file(*file))
        return std::nullopt;
    return file;
}

}  // namespace

std::vector<NeededLibrary> local_dependencies(const std::filesystem::path& library) {
    const auto names = dynamic_names(library);
    if (!names)
        return {};
    const std::vector<std::filesystem::path> folders = search_folders(library, &*names);
    std::vector<NeededLibrary> found;
    for (const std::uint64_t offset : names->needed) {
        const std::string name = names->at(offset);
        if (const auto file = choice_in(folders, name))
            found.push_back({name, *file});
    }
    return found;
}

std::optional<std::filesystem::path> loader_choice(const std::string& name, const std::filesystem::path& caller) {
    const auto names = dynamic_names(caller);
    return choice_in(search_folders(caller, names ? &*names : nullptr), name);
}

}  // namespace qvx::os::detail
