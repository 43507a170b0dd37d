#pragma once
// Reading what a 64-bit ELF library file names in its dynamic section, where the file may be damaged.

#include <elf.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace qvx::os::detail {

/// A file read at offsets, each read only where the file holds all its bytes.
class ElfFile {
  public:
    explicit ElfFile(const std::filesystem::path& path);

    /// The bytes at `offset` as a `T`, where the file holds them.
    template <typename T>
    std::optional<T> read(std::uint64_t offset) {
        T value{};
        if (!read_bytes(offset, sizeof value, reinterpret_cast<char*>(&value)))
            return std::nullopt;
        return value;
    }

    /// The `length` bytes at `offset`, where the file holds them and they are no more than a string table holds.
    std::optional<std::string> read_text(std::uint64_t offset, std::uint64_t length);

  private:
    bool read_bytes(std::uint64_t offset, std::uint64_t length, char* into);

    std::ifstream file_;
    std::uint64_t size_ = 0;
};

/// Whether `header` starts a 64-bit little-endian ELF file with program headers of the size this machine reads.
bool is_elf64_library_header(const Elf64_Ehdr& header);

/// What the dynamic section names: the needed libraries and the search folders, as offsets into its string table.
struct DynamicNames {
    std::vector<std::uint64_t> needed;
    std::optional<std::uint64_t> rpath;
    std::optional<std::uint64_t> runpath;
    std::string strings;

    /// The text at `offset` of the string table; empty beyond its end.
    std::string at(std::uint64_t offset) const;
};

/// The names of the dynamic section of `library`; nothing for a file that is no 64-bit ELF file, or whose string
/// table lies outside it.
std::optional<DynamicNames> dynamic_names(const std::filesystem::path& library);

}  // namespace qvx::os::detail
