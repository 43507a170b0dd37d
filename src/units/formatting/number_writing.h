#pragma once

// The three ways a number is written: decimal, scientific and as a mixed fraction.

#include <cstdint>
#include <locale>
#include <optional>
#include <string>

#include "formatting/written_decimal.h"

namespace qvx::units::v1::detail {

/// A value as a mixed number: whole part, numerator and denominator, the fraction reduced. Both parts carry
/// the value's sign ("-2 1/2" is {-2, -1, 2}).
struct MixedNumber {
    std::int64_t whole = 0;
    std::int32_t numerator = 0;
    std::int32_t denominator = 1;
};

/// The largest count of fractions that a mixed number is made from: beyond it a double no longer holds every
/// step exactly.
inline constexpr double kLargestFractionCount = 9.0e15;

/// `count` steps of 1/denominator as a mixed number with the fraction reduced, negative where asked; for a
/// denominator of 0 or less, `count` whole units.
MixedNumber mixed_number(std::int64_t count, std::int32_t denominator, bool negative);

/// The value rounded to the nearest multiple of 1/denominator (halves away from zero) and split. For a
/// denominator of 0 or less, the whole part alone: the value truncated toward zero after adding 1/512, so
/// that values just below an integer give that integer. Values too large for the whole part give nothing.
std::optional<MixedNumber> split_fraction(double value, std::int32_t denominator,
                                          int digits_held = kDigitsADoubleHolds);

/// Fixed-point with `decimals` digits (at most 100), a blank and the unit text ("1.235 m"; "1.235 " for no
/// unit text). `digits_held` is that of `rounded_as_written`, here and in the two writers below.
std::wstring write_decimal(double value, int decimals, const std::wstring& unit_text, const std::locale& locale,
                           int digits_held = kDigitsADoubleHolds);

/// Mantissa with `decimals` digits (at most 100), "e", the exponent, a blank and the unit text ("1.23e4 kN"). The
/// exponent is the decimal logarithm of the magnitude truncated toward zero, so magnitudes below 1 have
/// a mantissa from 0.1 ("0.50e-1"). A value that is no finite number has no exponent and is written as
/// write_decimal writes it ("nan m", "-inf m").
std::wstring write_scientific(double value, int decimals, const std::wstring& unit_text, const std::locale& locale,
                              int digits_held = kDigitsADoubleHolds);

/// A mixed fraction of the denominator with the unit text right behind ("2 1/2''", "-1/2''", "0''"); the
/// whole part alone for a denominator of 0 or less. The locale serves only values too large to split.
std::wstring write_fractional(double value, std::int32_t denominator, const std::wstring& unit_text,
                              const std::locale& locale, int digits_held = kDigitsADoubleHolds);

/// Writes a mixed number: the whole part if not 0, a blank between, the fraction if not 0, else "0". Digits are
/// never grouped, whatever the locale, so that the text reads back.
std::wstring write_mixed_number(const MixedNumber& number);

}  // namespace qvx::units::v1::detail
