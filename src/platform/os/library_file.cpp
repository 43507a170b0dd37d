#include "qvx/os/library_file.h"

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "elf_dynamic_names.h"
#include "library_dependencies.h"

namespace qvx::os {
namespace {

// The bytes a file must hold: the end of the farthest part it names, or that it names a part wrapping past 2^64.
class FileReach {
  public:
    void add(std::uint64_t offset, std::uint64_t length) {
        if (offset > std::numeric_limits<std::uint64_t>::max() - length)
            wraps_ = true;
        else
            end_ = std::max(end_, offset + length);
    }
    bool wraps() const { return wraps_; }
    std::uint64_t end() const { return end_; }

  private:
    std::uint64_t end_ = 0;
    bool wraps_ = false;
};

using Extent = std::optional<std::pair<std::uint64_t, std::uint64_t>>;

// Adds the file bytes of the `count` entries of the table at `offset` that `bytes_of` tells. Where the table is
// not in the file, the stream fails.
template <typename Entry, typename BytesOf>
void add_table_entries(std::ifstream& file, std::uint64_t offset, int count, FileReach& reach, BytesOf bytes_of) {
    file.seekg(static_cast<std::streamoff>(offset));
    for (int at = 0; at < count && file && !reach.wraps(); ++at) {
        Entry entry{};
        if (file.read(reinterpret_cast<char*>(&entry), sizeof entry)) {
            if (const auto bytes = bytes_of(entry))
                reach.add(bytes->first, bytes->second);
        }
    }
}

// What of a library is looked at: the segments the loader maps, or also the sections, which the callers read of the
// library they load (its symbol table, say) but nobody reads of a library it needs.
enum class Reach { mapped, with_sections };

// The fault of the file itself, its dependencies not looked at.
std::optional<std::string> own_layout_fault(const std::filesystem::path& path, Reach looked_at) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return std::nullopt;
    if (!std::filesystem::is_regular_file(status))
        return "it is no regular file";
    std::ifstream file(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header) || !detail::is_elf64_library_header(header))
        return std::nullopt;
    FileReach reach;
    reach.add(header.e_phoff, std::uint64_t{header.e_phnum} * header.e_phentsize);
    add_table_entries<Elf64_Phdr>(file, header.e_phoff, header.e_phnum, reach, [](const Elf64_Phdr& segment) {
        return segment.p_type == PT_LOAD ? Extent({segment.p_offset, segment.p_filesz}) : std::nullopt;
    });
    if (looked_at == Reach::with_sections)
        reach.add(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize);
    if (looked_at == Reach::with_sections && header.e_shentsize == sizeof(Elf64_Shdr)) {
        add_table_entries<Elf64_Shdr>(file, header.e_shoff, header.e_shnum, reach, [](const Elf64_Shdr& section) {
            return section.sh_type == SHT_NOBITS ? std::nullopt : Extent({section.sh_offset, section.sh_size});
        });
    }
    if (reach.wraps())
        return "it is damaged";
    const std::uint64_t size = std::filesystem::file_size(path, error);
    if (error || !file || reach.end() > size)
        return "it is cut short";
    return std::nullopt;
}

// A chain of libraries longer than this is left to the loader.
constexpr int deepest_dependency = 16;

// The fault of `path` or of a library it needs from the folders it names, the libraries looked at before skipped.
std::optional<std::string> layout_fault_with_dependencies(const std::filesystem::path& path, int depth,
                                                          std::set<std::filesystem::path>& looked_at) {
    if (auto fault = own_layout_fault(path, depth == 0 ? Reach::with_sections : Reach::mapped))
        return fault;
    std::error_code error;
    if (depth >= deepest_dependency || !looked_at.insert(std::filesystem::weakly_canonical(path, error)).second)
        return std::nullopt;
    for (const detail::NeededLibrary& needed : detail::local_dependencies(path)) {
        if (const auto fault = layout_fault_with_dependencies(needed.file, depth + 1, looked_at)) {
            // "it is cut short" of the library needed becomes "it needs libx.so, which is cut short".
            return "it needs " + needed.name + ", which " + fault->substr(std::string_view("it ").size());
        }
    }
    return std::nullopt;
}

// The file of the loaded library or program that holds `address`; empty where none does.
std::filesystem::path library_holding(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return info.dli_fname;
}

}  // namespace

std::optional<std::string> library_layout_fault(const std::filesystem::path& path) {
    std::set<std::filesystem::path> looked_at;
    return layout_fault_with_dependencies(path, 0, looked_at);
}

std::optional<std::string> bare_name_library_fault(const std::string& name, const std::filesystem::path& caller) {
    const auto file = detail::loader_choice(name, caller);
    return file ? library_layout_fault(*file) : std::nullopt;
}

std::optional<std::string> dlopen_fault(const std::string& name, const void* asking) {
    if (name.find('/') != std::string::npos)
        return library_layout_fault(name);
    return bare_name_library_fault(name, library_holding(asking));
}

}  // namespace qvx::os
