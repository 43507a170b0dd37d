#pragma once
// Value kinds of a typed input field: which display precision a kind and value take, and the text of a value.
//
// Kinds: 1 to 1000 a dimension number and 1001 and above a unit id of the units library (both shown in the
// current unit set's unit); 0 an integer; -1 to -8 that many fixed decimals; -9 the shortest general notation;
// -10 exponent notation with 3 decimals; -11 decimals chosen from the value's size; -12 and -13 an empty text;
// -14 and below texts.

#include <QString>

#include <optional>

namespace qvx::h {

/// Flags of `textKind`.
namespace text_flags {
inline constexpr int general = 0x10;  ///< the shortest general notation whatever the kind
inline constexpr int cut = 0x20;      ///< cut off toward zero instead of rounding
}  // namespace text_flags

/// The display factor of a kind: `fac` for kind 0 or below; for a dimension or unit number the reciprocal of
/// its unit factor (so stored metres show as millimetres times 1000), or the factor itself when that is not
/// positive.
double getFac(int kind, double fac);

/// The kind a value of `kind` is shown with (0 or -1 to -10, or the text kind itself), and its display factor
/// in `factor` when given. `decimals` from 1 to 100 forces that many decimals, above 100 exponent notation.
int testKind(int kind, double value, double* factor, int decimals);

/// The text of `value` (a stored value) shown with the resolved `kind` and display `factor`. The special
/// values show as an empty text (-99998), `defaultText` or "default" (-99999) and "*VARIES*" (-99997). Kinds
/// that show no number, and `flags` with a bit other than `general` and `cut`, answer `text` unchanged. A
/// value never shows as "-0".
QString textKind(int flags, int kind, double value, double factor, const QString& text,
                 const QString& defaultText = QString());
QString textKind(bool flag, int kind, double value, double factor, const QString& text,
                 const QString& defaultText = QString());

/// `text`, a number in any notation, as typed input takes it: typed input refuses an exponent beyond -31 to 31
/// ("1e-35"), so such a number is written out without one, with the same digits
/// ("0.00000000000000000000000000000000001"), which reads as the same double. Any other text is answered as it
/// stands.
QString typedExponentText(const QString& text);

/// A number of the unit shown that lies beyond the doubles (1.7e308 m is 1.7e311 mm), worked out by the caller in a
/// long double, in 15 significant digits ("1.7e+311"). No double holds it, so no text of one could show it.
QString wideNumberText(long double shown);

/// Whether `kind` is a plain number shown rounded: one to eight decimals (-1 to -8), the general notation (-9) or
/// the exponent form (-10). Integers (0), texts and unit kinds are not.
bool plainNumberKind(int kind);

/// Whether `rounded` differs from `value` only by the few units in the last place that a conversion to another
/// unit leaves, so that 7.000000000000001 stands for 7.
bool conversionNoise(double rounded, double value);

/// How far, relative to it, the rounding that wrote a number's text may have moved it: half a unit in its last
/// significant digit at most ("1.798e+308": 5e-4; 15 digits: 5e-15).
long double writtenRounding(const QString& text);

/// The stored value of a number beyond the doubles in the unit shown, as `wideNumberText` writes it, or beyond them
/// only once taken to the stored unit, times `toStored`, the factor from the unit shown to the stored one. A value
/// beyond the largest doubles by no more than `rounding` (relative; by default that of 15 digits) and the rounding of
/// a division into the unit shown is read as them, whose written digits round them beyond. A number a double holds in
/// both units whose product in doubles would round beyond them is read too. Empty for any other text: no number, one
/// a double holds in both units, one beyond the doubles stored as well.
std::optional<double> wideNumberValue(const QString& text, long double toStored, long double rounding = 5e-15L);

/// The translated special texts.
QString defaultWord();
QString variesWord();

}  // namespace qvx::h
