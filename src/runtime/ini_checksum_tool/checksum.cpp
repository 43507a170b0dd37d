#include "checksum.h"

#include <array>

namespace qvx::ini_checksum {
namespace {

constexpr std::uint32_t reflected_polynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> make_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t index = 0; index < table.size(); ++index) {
        std::uint32_t entry = index;
        for (int bit = 0; bit < 8; ++bit)
            entry = (entry & 1u) != 0 ? (entry >> 1) ^ reflected_polynomial : entry >> 1;
        table[index] = entry;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> table = make_table();

}  // namespace

std::int32_t checksum(std::string_view bytes) {
    std::int32_t running = -1;
    for (const char byte : bytes) {
        const std::uint32_t index = (static_cast<std::uint32_t>(running) ^ static_cast<unsigned char>(byte)) & 0xFFu;
        // Files sealed by other programs use an arithmetic shift here, so this is not the published CRC-32.
        running = (running >> 8) ^ static_cast<std::int32_t>(table[index]);
    }
    return ~running;
}

}  // namespace qvx::ini_checksum
