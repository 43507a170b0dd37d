#include "record_bytes.h"

#include <algorithm>
#include <array>

#include "invalid_request.h"

namespace quorvex::model::db {
namespace {

constexpr std::array<std::uint8_t, 4> compact_binary_v1 = {0x43, 0x42, 0x01, 0x00};
constexpr std::array<std::uint8_t, 4> compact_binary_v2 = {0x43, 0x42, 0x02, 0x00};
constexpr std::array<std::uint8_t, 4> fast_binary_v1 = {0x4D, 0x46, 0x01, 0x00};

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> header) {
    return bytes.size() >= header.size() && std::ranges::equal(bytes.first(header.size()), header);
}

}  // namespace

std::span<const std::uint8_t> bare_record(std::span<const std::uint8_t> bytes) {
    if (starts_with(bytes, compact_binary_v2)) {
        refuse_request("records marshalled with Compact Binary version 2 are not taken");
    }
    const bool marshalled = bytes.size() > compact_binary_v1.size();
    if (marshalled && starts_with(bytes, fast_binary_v1)) {
        refuse_request("records marshalled with Fast Binary are not taken, only Compact Binary");
    }
    if (marshalled && starts_with(bytes, compact_binary_v1)) {
        return bytes.subspan(compact_binary_v1.size());
    }
    return bytes;
}

}  // namespace quorvex::model::db
