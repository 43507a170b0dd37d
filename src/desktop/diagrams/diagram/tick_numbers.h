#pragma once
// How the number texts of an axis's ticks are written: with enough decimals for neighbouring ticks to read
// differently, and as a power of ten where writing out the digits would be longer.

#include <QString>
#include <vector>

namespace qvx::diagram::draw {

/// Fixed notation with `decimals` decimals ("1.0005"), or with `exponent` a mantissa with that many decimals
/// times a power of ten ("3.05e38", "1.00e-30").
struct TickNumberForm {
    int decimals = 2;
    bool exponent = false;
};

/// `value` in fixed notation with `decimals` decimals. A float's exact value has at most 149 of them, so more
/// are shown as that many rather than as zeros without end. A value that rounds to zero has no minus sign.
QString tickValueText(float value, int decimals);

/// `value` in `form`. Zero is written in fixed notation, as it has no power of ten.
QString tickValueText(float value, const TickNumberForm& form);

/// The form for the texts of `values`, ticks in ascending order: at least `decimals` decimals, and as many more as
/// it takes for every two neighbours of different value to read differently, and as far apart as they are. Fixed
/// notation, unless a text of it would be longer than a text of the power-of-ten form that shows every digit a
/// float has.
TickNumberForm tickNumberForm(const std::vector<float>& values, int decimals);

}  // namespace qvx::diagram::draw
