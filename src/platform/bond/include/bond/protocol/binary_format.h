#pragma once

#include <cstdint>

#include "bond/core/bond_const_types.h"

namespace bond {

/// The two binary protocols, version 1. They differ in field heads (compact packs small ids into the
/// type byte) and integers (compact writes varints and zigzag, fast their full width); counts are
/// varints in both.
enum class BinaryFormat { compact, fast };

template <BinaryFormat Format>
constexpr ProtocolType protocol_of() {
    return Format == BinaryFormat::compact ? COMPACT_PROTOCOL : FAST_PROTOCOL;
}

/// The version both binary protocols write and read.
constexpr uint16_t binary_protocol_version = 1;

/// The deepest nesting of records and containers that readers take.
constexpr int max_nesting_depth = 64;

}  // namespace bond
