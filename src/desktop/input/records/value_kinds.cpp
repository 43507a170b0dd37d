#include "qvx/h/value_kinds.h"

#include "qvx/h/line_edit_records.h"
#include "qvx/units/c_face.h"
#include "qvx/units/decimal_text.h"
#include "qvx/units/factor_scaling.h"

#include <qvx/editors/validator.h>

#include <QCoreApplication>

#include <QRegularExpression>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace qvx::h {
namespace {

constexpr int first_unit_id = 1001;
constexpr int last_dimension = 1000;
constexpr int automatic = -11;
constexpr int exponent_form = -10;
constexpr int general_form = -9;
// Decimals above this ask for the exponent form.
constexpr int most_forced_decimals = 100;
// The units library gives a fractional unit 200 plus its denominator as its decimals.
constexpr int fraction_decimals = 200;

// Kinds -1 to -10 show numbers; below them lie the empty, hidden and text kinds, which a number field must never
// become. More decimals than those kinds show are the general form's, which shows every digit of the value.
int forced_kind(int decimals, int kind) {
    if (decimals > most_forced_decimals) return exponent_form;
    if (decimals > -exponent_form) return general_form;
    if (decimals >= 1) return -decimals;
    return kind;
}

int automatic_kind(double value, double factor, int decimals) {
    if (value == no_value || value == -no_value || value == blank) return -3;
    const double size = std::fabs(factor * value);
    if (size == 0.0) return -3;
    if (decimals >= 1) return forced_kind(decimals, automatic);
    const double magnitude = std::log10(size);
    if (magnitude >= 8) return exponent_form;
    if (magnitude >= 3) return 0;
    if (magnitude >= 2) return -1;
    if (magnitude >= 1) return -2;
    if (magnitude >= -1) return -3;
    if (magnitude >= -3) return -5;
    return exponent_form;
}

// The kind of a unit id from the notation and decimals the units library gives it; `automatic` where it gives
// no decimals (an unknown id) or a fraction's.
int unit_kind(int unit) {
    if (qvx_get_unit_exponent(unit, 1) > 0) return exponent_form;
    const int decimals = qvx_get_unit_decimals(unit, 1);
    if (decimals >= fraction_decimals || decimals < 0) return automatic;
    return -decimals;
}

// The digits of `value` rounded to 15 significant digits, cut toward zero after `decimals` decimals; in
// exponent form when `exponent` is set.
QString cut_text(double value, int decimals, bool exponent) {
    const QString full = QString::number(value, 'e', 14);
    const int e = full.indexOf('e');
    const bool negative = full.startsWith('-');
    QString digits = full.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).remove('.');
    const int power = full.mid(e + 1).toInt();
    QString text;
    if (exponent) {
        text = digits.left(1) + "." + digits.mid(1, decimals) + QString::asprintf("e%+03d", power);
    } else {
        // Place the decimal point: pad with zeros in front for small values and behind for large ones.
        const int integer_digits = power + 1;
        if (integer_digits <= 0) digits = QString(1 - integer_digits, '0') + digits;
        const int point = std::max(integer_digits, 1);
        if (digits.size() < point + decimals) digits += QString(point + decimals - digits.size(), '0');
        text = digits.left(point);
        if (decimals > 0) text += "." + digits.mid(point, decimals);
    }
    return negative ? "-" + text : text;
}

QString without_negative_zero(const QString& text) {
    if (!text.startsWith('-')) return text;
    for (const QChar c : text) {
        if (c.isDigit() && c != '0') return text;
        if (c == 'e' || c == 'E') break;
    }
    return text.mid(1);
}

/// `shown` with `decimals` digits, rounded as the decimal it was written as: 2.675 gives "2.68", where the double
/// just below it would give "2.67". A value converted by a rounded factor holds `digits_held` significant digits.
QString rounded_text(double shown, int decimals, int digits_held) {
    if (!std::isfinite(shown)) return QString::number(shown, 'f', decimals);
    return QString::fromStdString(qvx::units::fixed_decimal_text(shown, decimals, digits_held));
}

/// `shown` with three decimals and an exponent, rounded as the decimal it was written as. Near the largest doubles rounding would give a text beyond them,
/// which reads as no number: those are cut instead.
QString exponent_text(double shown, bool cut, int digits_held) {
    constexpr int decimals = 3;
    if (cut) return cut_text(shown, decimals, true);
    const QString rounded = QString::fromStdString(qvx::units::exponent_decimal_text(shown, decimals, digits_held));
    bool isNumber = false;
    const double read = rounded.toDouble(&isNumber);
    return isNumber && std::isfinite(read) ? rounded : cut_text(shown, decimals, true);
}

/// `shown`, a value times `factor`, in the general notation with the fewest significant digits from 15 that read
/// back as it, so that a field showing its value this way keeps every digit of it (1234567.5, not 1.23457e+06). A
/// value converted into the unit shown keeps no digit that only the conversion added: 0.009 mm is not
/// "0.009000000000000001".
QString general_text(double shown, double factor) {
    constexpr int fewest_digits = 15;
    constexpr int round_trip_digits = 17;
    for (int digits = fewest_digits; digits < round_trip_digits; ++digits) {
        const QString text = QString::number(shown, 'g', digits);
        const double read = text.toDouble();
        // Near the largest double of the stored unit, dropping the noise can round the text past it there (the
        // largest double of kilonewtons shown in meganewtons), and the field would refuse it typed back.
        const bool noise = factor != 1.0 && conversionNoise(read, shown) && std::isfinite(read / factor);
        if (read == shown || noise)
            return text;
    }
    return QString::number(shown, 'g', round_trip_digits);
}

QString number_text(int flags, int kind, double shown, double factor) {
    const bool cut = flags & text_flags::cut;
    // `factor` is the reciprocal of the unit's own.
    const int digits = qvx::units::digits_held_in_conversion(1.0, factor > 0 ? 1.0 / factor : 1.0);
    if (kind == 0) return cut ? cut_text(shown, 0, false) : rounded_text(shown, 0, digits);
    if (kind == -9 || (flags & text_flags::general))
        return typedExponentText(general_text(shown, factor));
    if (kind == exponent_form) return typedExponentText(exponent_text(shown, cut, digits));
    return cut ? cut_text(shown, -kind, false) : rounded_text(shown, -kind, digits);
}

// The digits of `mantissa` ("-1.250") with the point moved `shift` places to the right, padded with zeros.
QString shifted_point(const QString& mantissa, int shift) {
    const bool negative = mantissa.startsWith('-');
    QString digits = negative ? mantissa.mid(1) : mantissa;
    const qsizetype point = digits.indexOf('.');
    const qsizetype whole = point < 0 ? digits.size() : point;
    digits.remove('.');
    const qsizetype at = whole + shift;
    QString fixed;
    if (at <= 0)
        fixed = "0." + QString(-at, '0') + digits;
    else if (at >= digits.size())
        fixed = digits + QString(at - digits.size(), '0');
    else
        fixed = digits.left(at) + "." + digits.mid(at);
    return negative ? "-" + fixed : fixed;
}

}  // namespace

bool plainNumberKind(int kind) {
    return kind < 0 && kind >= exponent_form;
}

bool conversionNoise(double rounded, double value) {
    constexpr double noise_ulps = 4;
    // From the largest double the step up is infinite, which would let any text, even one beyond the doubles,
    // pass for it: there the step down is taken.
    const double up = std::nextafter(value, HUGE_VAL);
    const double ulp = std::isfinite(up) ? std::fabs(up - value) : std::fabs(value - std::nextafter(value, 0.0));
    return std::isfinite(rounded) && std::isfinite(value) && std::fabs(rounded - value) <= noise_ulps * ulp;
}

QString defaultWord() { return QCoreApplication::translate("QVX_H_LineEdit", "default"); }
QString variesWord() { return QCoreApplication::translate("QVX_H_LineEdit", "*VARIES*"); }

double getFac(int kind, double fac) {
    if (kind <= 0) return fac;
    const double unit_factor = qvx_get_unitd(kind, 1);
    return unit_factor > 0 ? 1.0 / unit_factor : unit_factor;
}

int testKind(int kind, double value, double* factor, int decimals) {
    double display_factor = 1.0;
    int result = kind;
    if (kind >= 1) {
        display_factor = getFac(kind, 1.0);
        if (kind <= last_dimension)
            result = kind == 1 ? -3 : kind == 5 ? -2 : automatic;
        else
            result = kind >= first_unit_id ? unit_kind(kind) : automatic;
    }
    if (result == automatic) result = automatic_kind(value, display_factor, decimals);
    result = forced_kind(decimals, result);
    if (factor) *factor = display_factor;
    return result;
}

QString textKind(int flags, int kind, double value, double factor, const QString& text,
                 const QString& defaultText) {
    if (flags > 0 && (flags & ~(text_flags::general | text_flags::cut))) return text;
    if (value == blank) return QString("");
    if (value == no_value) return defaultText.isNull() ? defaultWord() : defaultText;
    if (value == varies) return variesWord();
    if (kind == -12 || kind == -13) return QString("");
    if (kind > 0 || kind < exponent_form) return text;
    // No digits to round or cut: "nan", "inf" and "-inf" as they stand.
    if (!std::isfinite(value) || std::isnan(value * factor))
        return QString::number(value * factor);
    if (!std::isfinite(value * factor))
        return wideNumberText(static_cast<long double>(value) * factor);
    return without_negative_zero(number_text(flags, kind, value * factor, factor));
}

QString typedExponentText(const QString& text) {
    constexpr int smallest_typed_exponent = -31;
    constexpr int largest_typed_exponent = 31;
    const qsizetype e = text.indexOf(QRegularExpression(QStringLiteral("[eE]")));
    if (e < 0) return text;
    bool isExponent = false;
    const int exponent = text.mid(e + 1).toInt(&isExponent);
    if (!isExponent || (exponent >= smallest_typed_exponent && exponent <= largest_typed_exponent)) return text;
    bool isNumber = false;
    text.left(e).toDouble(&isNumber);
    return isNumber ? shifted_point(text.left(e), exponent) : text;
}

QString wideNumberText(long double shown) {
    constexpr int significant_digits = 15;
    // With a point in any locale, as every other cell is written and as a paste reads it.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(significant_digits) << shown;
    return QString::fromStdString(text.str());
}

long double writtenRounding(const QString& text) {
    QString mantissa = text.trimmed().section(QRegularExpression(QStringLiteral("[eE]")), 0, 0);
    mantissa.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const auto first = mantissa.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    const auto digits = first < 0 ? 1 : mantissa.size() - first;
    return 5 * std::pow(10.0L, -static_cast<long double>(digits));
}

std::optional<double> wideNumberValue(const QString& text, long double toStored, long double rounding) {
    // The stream takes only the hyphen-minus for a sign; a number copied from a document may hold the typeset one.
    std::istringstream in(qvx::qt::withHyphenMinus(text).trimmed().toStdString());
    in.imbue(std::locale::classic());
    long double shown = 0;
    if (!(in >> shown) || !(in >> std::ws).eof())
        return std::nullopt;
    if (!std::isfinite(shown))
        return std::nullopt;
    constexpr long double largest = std::numeric_limits<double>::max();
    long double value = shown * toStored;
    // A number a double holds in both units is left to the caller, unless its product taken in doubles, after the
    // number was rounded to one, would round beyond them ("1.7976931348623157e+302" km2).
    const bool doubles_hold = std::isfinite(static_cast<double>(shown) * static_cast<double>(toStored));
    if (std::isfinite(static_cast<double>(shown)) && std::abs(value) <= largest && doubles_hold)
        return std::nullopt;
    // A number a double holds in a unit larger than the stored one was divided into it, which may have rounded it up
    // by one part in a double's precision.
    constexpr long double division_rounding = std::numeric_limits<double>::epsilon();
    if (std::abs(value) > largest && std::abs(value) <= largest * (1 + rounding + division_rounding))
        value = std::copysign(largest, value);
    if (!std::isfinite(static_cast<double>(value)))
        return std::nullopt;
    return static_cast<double>(value);
}

QString textKind(bool flag, int kind, double value, double factor, const QString& text, const QString& defaultText) {
    return textKind(flag ? 1 : 0, kind, value, factor, text, defaultText);
}

}  // namespace qvx::h
