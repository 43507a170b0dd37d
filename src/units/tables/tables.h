#pragma once

// The built-in unit and unit-kind tables as constant data. Everything else in the library reads them through
// the unit records (unit_records.h); only those and the unit-set defaults read the rows directly.

#include <qvx/units/unit_id.h>

#include <span>
#include <string_view>

namespace qvx::units::v1::detail {

/// The physical dimension of a unit packed into one integer: the exponents of length (bits 0 to 4), time
/// (bits 8 to 12), mass (bits 16 to 18) and temperature (bits 20 to 22), each in two's complement. 0 is
/// dimensionless. Codes are only ever compared for equality.
constexpr int kind_code(int length, int time, int mass, int temperature) {
    return (length & 31) | (time & 31) << 8 | (mass & 7) << 16 | (temperature & 7) << 20;
}

/// One concrete unit. `packed_format` is notation * 100 + precision; `factor` is the size of the unit in the
/// unit of factor 1.0 of its dimension (metre, tonne, second, kilonewton). Symbols are UTF-8.
struct UnitRow {
    int id;
    int kind_code;
    int packed_format;
    double factor;
    std::string_view symbol;
};

/// The display unit and packed format of one unit kind in one unit set.
struct UnitsetDefault {
    int unit;
    int packed_format;
};

/// One unit kind: its member units (ended by the first 0) and its display format in every unit set.
struct KindRow {
    int id;
    std::string_view name;
    std::string_view symbol;
    int members[15];
    UnitsetDefault unitset_defaults[kNumUnitsets];
};

/// The 397 concrete units in ascending id order.
std::span<const UnitRow> unit_rows();

/// The ids of the units whose factor is a longer number rounded to the digits it is written with (π/180 as
/// 0.01745329252), in ascending order.
std::span<const int> rounded_factor_units();

/// The 133 unit kinds in ascending id order, beginning with a placeholder row of id 0 that has no members
/// and no defaults.
std::span<const KindRow> kind_rows();

}  // namespace qvx::units::v1::detail
