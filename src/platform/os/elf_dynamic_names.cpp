#include "elf_dynamic_names.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace qvx::os::detail {
namespace {

// Bounds on what is read of a file that may be damaged: a dynamic section and a string table are far smaller.
constexpr std::uint64_t most_dynamic_entries = 1 << 16;
constexpr std::uint64_t largest_string_table = 1 << 24;

// The file offset of the address `address` in the segments that `segments` load.
std::optional<std::uint64_t> file_offset_of(const std::vector<Elf64_Phdr>& segments, std::uint64_t address) {
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz)
            return segment.p_offset + (address - segment.p_vaddr);
    }
    return std::nullopt;
}

// The program headers that `header` tells of, where the file holds them all.
std::optional<std::vector<Elf64_Phdr>> program_headers(ElfFile& file, const Elf64_Ehdr& header) {
    std::vector<Elf64_Phdr> segments;
    for (std::uint64_t at = 0; at < header.e_phnum; ++at) {
        const auto segment = file.read<Elf64_Phdr>(header.e_phoff + at * sizeof(Elf64_Phdr));
        if (!segment)
            return std::nullopt;
        segments.push_back(*segment);
    }
    return segments;
}

// Where the dynamic string table stands in the file and how long it is, as the dynamic entries tell.
struct StringTable {
    std::optional<std::uint64_t> offset;
    std::uint64_t size = 0;
};

// Takes the dynamic entries of `segment` into `names` and `strings`, up to the first DT_NULL or the end of what the
// file holds.
void read_dynamic_entries(ElfFile& file, const std::vector<Elf64_Phdr>& segments, const Elf64_Phdr& segment,
                          DynamicNames& names, StringTable& strings) {
    const std::uint64_t entries = std::min(segment.p_filesz / sizeof(Elf64_Dyn), most_dynamic_entries);
    for (std::uint64_t at = 0; at < entries; ++at) {
        const auto entry = file.read<Elf64_Dyn>(segment.p_offset + at * sizeof(Elf64_Dyn));
        if (!entry || entry->d_tag == DT_NULL)
            return;
        switch (entry->d_tag) {
            case DT_NEEDED:
                names.needed.push_back(entry->d_un.d_val);
                break;
            case DT_RPATH:
                names.rpath = entry->d_un.d_val;
                break;
            case DT_RUNPATH:
                names.runpath = entry->d_un.d_val;
                break;
            case DT_STRTAB:
                strings.offset = file_offset_of(segments, entry->d_un.d_ptr);
                break;
            case DT_STRSZ:
                strings.size = entry->d_un.d_val;
                break;
            default:
                break;
        }
    }
}

}  // namespace

ElfFile::ElfFile(const std::filesystem::path& path) : file_(path, std::ios::binary) {
    std::error_code error;
    size_ = std::filesystem::file_size(path, error);
    if (error)
        size_ = 0;
}

std::optional<std::string> ElfFile::read_text(std::uint64_t offset, std::uint64_t length) {
    if (length > largest_string_table)
        return std::nullopt;
    std::string text(length, '\0');
    if (!read_bytes(offset, length, text.data()))
        return std::nullopt;
    return text;
}

bool ElfFile::read_bytes(std::uint64_t offset, std::uint64_t length, char* into) {
    if (offset > size_ || size_ - offset < length)
        return false;
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(file_.read(into, static_cast<std::streamsize>(length)));
}

bool is_elf64_library_header(const Elf64_Ehdr& header) {
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
           header.e_ident[EI_DATA] == ELFDATA2LSB && header.e_phentsize == sizeof(Elf64_Phdr);
}

std::string DynamicNames::at(std::uint64_t offset) const {
    if (offset >= strings.size())
        return {};
    const std::size_t end = strings.find('\0', offset);
    return strings.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
}

std::optional<DynamicNames> dynamic_names(const std::filesystem::path& library) {
    ElfFile file(library);
    const auto header = file.read<Elf64_Ehdr>(0);
    if (!header || !is_elf64_library_header(*header))
        return std::nullopt;
    const auto segments = program_headers(file, *header);
    if (!segments)
        return std::nullopt;
    DynamicNames names;
    StringTable table;
    for (const Elf64_Phdr& segment : *segments) {
        if (segment.p_type == PT_DYNAMIC)
            read_dynamic_entries(file, *segments, segment, names, table);
    }
    if (!table.offset)
        return std::nullopt;
    auto strings = file.read_text(*table.offset, table.size);
    if (!strings)
        return std::nullopt;
    names.strings = std::move(*strings);
    return names;
}

}  // namespace qvx::os::detail
