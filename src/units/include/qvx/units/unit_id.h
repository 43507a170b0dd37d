#pragma once

// Unit ids and display formats as the schema records carry them, under the names the units library uses.

#include <units_format_types.h>

namespace qvx::units::v1 {

/// One id space for units and unit kinds: 0 to 999 are concrete units (metre, kilonewton, inch), 1000 and
/// above unit kinds (a geometric length, a beam bending moment), which stand for whatever unit the current
/// unit set shows the kind in. A value of a unit kind is held in the unit of factor 1.0 of its dimension.
using UnitId = qvx::units::UnitId;

/// How a number is written: `Decimal` (also `Standard`), `Scientific` or `Fractional`.
using Notation = qvx::units::Notation;

/// The display format of one unit or unit kind: the unit to show it in, the precision (decimals, or the
/// denominator of a fraction), the notation and an optional symbol text.
using FormatOptions = qvx::units::FormatOptions;

/// The display formats of several unit kinds, keyed by kind id.
using FormatOptionsCollection = qvx::units::FormatOptionsCollection;

namespace detail {
/// Number of built-in unit sets (display conventions), numbered from 0.
inline constexpr int kNumUnitsets = 10;
}  // namespace detail

/// The unit id that an integer names; no check is made.
constexpr UnitId unit_id(int id) {
    return static_cast<UnitId>(id);
}

}  // namespace qvx::units::v1
