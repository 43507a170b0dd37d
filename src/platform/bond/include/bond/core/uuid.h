#pragma once

#include <array>
#include <compare>
#include <cstdint>

namespace bond {

/// A 16-byte identifier. On the wire a list of exactly 16 uint8, always written; reading a list of
/// another length throws CoreException "A UUID has to be exactly 16 bytes.".
struct uuid {
    static constexpr uint32_t size = 16;
    std::array<uint8_t, size> bytes{};

    friend auto operator<=>(const uuid&, const uuid&) = default;
};

}  // namespace bond
