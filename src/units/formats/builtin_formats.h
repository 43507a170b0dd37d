#pragma once

// The built-in display formats: each unit kind's format in each unit set, and each unit's own default.

#include <qvx/units/unit_id.h>

#include <cstdint>
#include <optional>
#include <string>

namespace qvx::units::v1::detail {

/// The format of a unit kind in a unit set (0 to 9), or null where the id is no built-in kind.
const FormatOptions* unitset_default(UnitId kind, int unitset);

/// The default format of a concrete unit (shown in itself, the table's precision and notation, no hint), or
/// null where the id is no built-in unit.
const FormatOptions* unit_default(UnitId unit);

/// Whether the id is in the concrete range 0 to 999, compared as an unsigned number.
constexpr bool is_concrete_range(UnitId id) {
    return static_cast<std::uint32_t>(id) <= 999u;
}

/// Throws std::invalid_argument "Invalid unit id.": the id has no display format.
[[noreturn]] void throw_invalid_unit_id();

/// The symbol hint of a format, and setting it.
std::optional<std::string> hint_of(const FormatOptions& format);
void set_hint(FormatOptions& format, std::optional<std::string> hint);

}  // namespace qvx::units::v1::detail
