#pragma once
// Numbers as the steel lists write and read them: always with "." as the decimal point, whatever the locale.
// Weights and sums are rounded by printing them and reading the text back, so that the sums add up what the
// pages show; printed() is that rounding.

#include <QString>
#include <string_view>
#include <vector>

#include "reader/records.h"

namespace kolt {

/// `value` printed by one printf conversion, such as "%12.3f", "%-9.2f", "%1.1f", "%e" or "%i", with any
/// text before and after it kept. Flags "-", "+", " ", "0" and "#", a width and a precision are honoured; a
/// length modifier ("l", "L", "h") is passed over. "%d" and "%i" print the whole-number part. A format
/// without a conversion is returned as it stands.
QString printedText(double value, std::string_view format);

/// `value` as printedText() prints it with `format`, read back as a double: "%12.3f" rounds to three
/// decimals. A conversion that prints no number (an overflowing "%i") reads back as 0.
double printed(double value, std::string_view format);

/// `value` with one decimal, as "%1.1f" prints it, or with as many more as tell it apart from every other
/// single-precision number: 12.0, 7.2, 7.25, 7.15. Never in exponent form; NaN and infinities as "%1.1f" prints
/// them.
QString distinctDecimal(float value);

/// `value` times `unitsPerValue` rounded to a whole number, halves away from zero as the decimal `value` was written:
/// 1.0005 m in millimetres is 1001, though it lies a hair below its half in binary, and 0.5084999 m is 508. A value
/// of 2^24 units or more, which no single-precision field holds to a unit, is rounded as it is.
double wholeUnitsAsWritten(double value, double unitsPerValue);

/// `value`, worked out in double precision from decimals, rounded to `decimals` decimals with halves away from zero
/// as those decimals give them: 2 x 5.25 x 2.15 is 22.575, a hair below in binary, and gives 22.58. Unlike
/// roundedAsWritten() it never reads `value` as a single-precision number, so 1666335.25 stays 1666335.25. A value
/// that rounds to zero is +0.
double roundedHalfUp(double value, int decimals);

/// The single-precision `value` as the decimal it was written as: a catalogue's 0.617 kg/m, which single precision
/// holds as 0.61699998, is 0.617, so that 2.50 m of it weigh 1.5425 kg and print as 1.543.
double writtenDecimal(float value);

/// The length of `position` as written: the metres a difference list left it, else its list's decimal.
double writtenLength(const SM_POS& position);

/// How the variants of a bar add up to the bar as its list prints it.
enum class VariantsFit {
    addUp,        ///< they do, or the bar has none
    otherPieces,  ///< the pieces of the variants of a bar counted in pieces are not its count
    otherMetres,  ///< their metres are not those the bar's list gives
};

/// How the variants of the bar `position`, rows of the table `variants`, add up to the bar as the list prints it: a
/// bar counted in pieces to the piece, and to the half millimetre of its count times its length where that length is
/// their average ("MIT"); a bar in running metres to the half millimetre of its metres, which are those a difference
/// list left it, else its count times its length.
VariantsFit variantsFit(const SM_POS& position, const std::vector<VARL>& variants);

/// Whether the variants of `position` add up to it (`variantsFit`). The bending file sends no variant of a bar whose
/// variants do not add up.
bool variantsAddUp(const SM_POS& position, const std::vector<VARL>& variants);

/// The weight in kilograms of `pieces` pieces of `units` metres (or square metres) each, at the single-precision
/// `perUnit` kg a unit taken as written, to the grams the list stores with halves rounded up: one bar of 1.01 m at
/// 3.85 kg/m weighs 3.889 kg, where the single-precision product gave 3.888.
double storedWeight(double pieces, float perUnit, double units);

/// `value` printed as printedText() prints it, a fixed conversion ("%12.3f") rounding its halves up as
/// roundedHalfUp() does: 1.5425 with "%1.3f" is "1.543", though it lies a hair below the half in binary.
QString printedHalfUp(double value, std::string_view format);

/// `value` rounded to `decimals` decimals, halves away from zero as the decimal it was converted from was written:
/// 8.15 gives 8.2, though it lies a hair below its half in single precision, and 1.0005 m is 1.001, not 1.000. A
/// value of 2^24 units of its last decimal or more is rounded as it is: 131072.125 gives 131072.125 with three
/// decimals. A value that rounds to zero is +0.
double roundedAsWritten(double value, int decimals);

/// `to` less `from`, two single-precision numbers, as the difference of the decimals they were written as: 1.287
/// less 0.1345 is 1.1525, which rounds to 1.153, where their difference in single precision lies a hair below.
double writtenDifference(float from, float to);

/// The decimal number at the start of `text` after blanks, as the C runtime reads it ("12.5kg" gives 12.5,
/// "x" gives 0). At most 63 characters are looked at.
double leadingDouble(const QString& text);

/// What a text holds when it is read as one decimal number, blanks around it aside.
enum class NumberText {
    none,    ///< no number at all: "", "x", "-"
    number,  ///< one number and nothing more: "6.25", "-2", "625e-2", "nan"
    more,    ///< a number that goes on past its end: "6,25", "6.25m", "6 25", and the hexadecimal "0x10"
};

/// How `text` reads as one decimal number with "." as the decimal point, and in `value` the number at its start (0
/// when none). At most 63 characters are looked at, as leadingDouble() does.
NumberText readNumber(const QString& text, double& value);

/// The whole number at the start of `text` after blanks ("12.5" gives 12); 0 when there is none. Values
/// beyond 32 bits are clamped.
int leadingInt(const QString& text);

/// The nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3. Values beyond 32 bits
/// are clamped, NaN gives 0.
int roundToInt(double value);

}  // namespace kolt
