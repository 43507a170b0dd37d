#include "qvx/editors/numeric_validators.h"

#include <qvx/units/c_face.h>
#include <qvx/units/decimal_text.h>
#include <qvx/units/factor_scaling.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "support/assertion.h"
#include "support/clamping.h"
#include "support/empty_text.h"

namespace qvx::qt {
namespace {

using detail::kValidatorsSource;

constexpr int kStoredDirection = 1;  // the stored value of one display unit
constexpr int kMetreDirection = 0;   // the length of one display unit in metres
constexpr int kMetreUnit = 13;
constexpr int kMillimetreUnit = 16;
// The units library adds these to the decimals of a unit shown in scientific or fractional notation.
constexpr int kScientificDecimals = 100;
constexpr int kFractionalDecimals = 200;

struct LengthSuffix {
    const char* text;
    double metres;
};

constexpr LengthSuffix kLengthSuffixes[] = {{"m", 1.0}, {"dm", 0.1}, {"cm", 0.01}, {"mm", 0.001}};

struct UnitSuffix {
    QString text;
    double metres;
};

/// Clamps an accepted number in place; answers whether it was accepted and its clamp is finite. A refused number
/// leaves 0.0.
bool clamp_accepted(bool accepted, boost::any& value, double minimum, double maximum) {
    if (!accepted || value.empty()) {
        return accepted;
    }
    const std::optional<double> held = detail::clamped_finite(boost::any_cast<double>(value), minimum, maximum);
    value = held.value_or(0.0);
    return held.has_value();
}

/// The number, unless it is not finite: a finite text can overflow once converted to the stored unit.
std::optional<double> finite_or_none(double number) {
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

/// The locale's reading of the whole text, when it is a finite number.
std::optional<double> read_finite(const QLocale& locale, const QString& text) {
    bool ok = false;
    const double number = locale.toDouble(text, &ok);
    return ok ? finite_or_none(number) : std::nullopt;
}

/// Stores `number` of a length suffix worth `metres` in the stored unit, for the display unit `unit`; false, leaving
/// 0.0, where the result is not finite.
bool store_length(double number, double metres, int unit, double& stored) {
    const double in_display_unit =
        qvx::units::over_factor(qvx::units::times_factor(number, metres), qvx_get_unitd(unit, kMetreDirection));
    const auto converted =
        finite_or_none(qvx::units::times_factor(in_display_unit, qvx_get_unitd(unit, kStoredDirection)));
    stored = converted.value_or(0.0);
    return converted.has_value();
}

struct SuffixedLength {
    double number;
    double metres;
};

/// The number and suffix worth of a text that ends in one of `suffixes`, where `locale` reads the number before it
/// whole without group separators: a "." in German is no decimal point, and no thousands mark either, so "7.919 mm"
/// is left to the C locale's reading.
std::optional<SuffixedLength> length_in_locale(const QString& text, QLocale locale,
                                               const std::vector<UnitSuffix>& suffixes) {
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    for (const UnitSuffix& length : suffixes) {
        if (text.endsWith(length.text)) {
            if (const auto number = read_finite(locale, text.chopped(length.text.size()).trimmed())) {
                return SuffixedLength{*number, length.metres};
            }
        }
    }
    return std::nullopt;
}

int fallback_decimals(int unit) {
    switch (unit) {
        case kMetreUnit:
            return 3;
        case kMillimetreUnit:
            return 1;
        default:
            return 2;
    }
}

/// The number of decimals of a length written in fixed notation in the unit: the unit's precision, also where
/// the units library shows it in scientific notation; the fallback where the unit has none or is fractional.
int fixed_decimals(int unit) {
    const int decimals = qvx_get_unit_decimals(unit, kStoredDirection);
    if (decimals < 0 || decimals >= kFractionalDecimals) {
        return fallback_decimals(unit);
    }
    return decimals % kScientificDecimals;
}

QString unit_name(int unit) {
    std::array<char, 32> buffer{};
    const char* name = qvx_get_unit_name(unit, kStoredDirection, buffer.data(), static_cast<int>(buffer.size()));
    return name ? QString::fromUtf8(name) : QString();
}

/// The suffixes a length in the display unit `unit` may carry: the metric ones, and the unit's own name, with which
/// reformat writes it ("1.500 km").
std::vector<UnitSuffix> length_suffixes(int unit) {
    std::vector<UnitSuffix> suffixes;
    for (const LengthSuffix& length : kLengthSuffixes) {
        suffixes.push_back({QString::fromLatin1(length.text), length.metres});
    }
    const QString own = unit_name(unit);
    if (!own.isEmpty()) {
        suffixes.push_back({own, qvx_get_unitd(unit, kMetreDirection)});
    }
    return suffixes;
}

/// `number` in fixed notation with `decimals` digits in the locale, a half rounded away from zero as the decimal
/// it was written as: 1.005 gives "1.01" at two decimals, where the double just below it would give "1.00". More
/// decimals than numbers are written with give that many: Qt gives up on a precision near the int's limit.
QString fixed_text(QLocale locale, double number, int decimals) {
    decimals = std::min(decimals, units::most_decimals);
    const std::string written = units::fixed_decimal_text(number, decimals);
    if (written.empty() || decimals < 0) {
        return locale.toString(number, 'f', decimals);
    }
    // The double nearest to the rounded decimal gives back its digits, now in the locale's own form.
    const double rounded = QString::fromStdString(written).toDouble();
    const QString text = locale.toString(rounded, 'f', decimals);
    // Qt groups the digits of some locales in a way its own reading refuses ("1,234,500" in Indian English).
    bool read = false;
    locale.toDouble(text, &read);
    if (read) {
        return text;
    }
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(rounded, 'f', decimals);
}

void report_range(double minimum, double maximum, int line) {
    QVX_EDITORS_ASSERT("m_min < m_max", kValidatorsSource, line)
        .printStreamedValue("m_min", minimum)
        .printStreamedValue("m_max", maximum);
}

}  // namespace

DoubleEditValidator::DoubleEditValidator()
    : DoubleEditValidator(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()) {}

DoubleEditValidator::DoubleEditValidator(double min, double max)
    : m_precision(3), m_min(min), m_max(max), m_emptyIsZero(true) {}

DoubleEditValidator::DoubleEditValidator(int precision, double min, double max, bool emptyIsZero)
    : m_precision(precision), m_min(min), m_max(max), m_emptyIsZero(emptyIsZero) {
    if (!(min < max)) {
        report_range(min, max, __LINE__);
    }
    if (!(precision >= 0)) {
        QVX_EDITORS_ASSERT("m_precision >= 0", kValidatorsSource, __LINE__).printStreamedValue("m_precision", precision);
    }
}

void DoubleEditValidator::setRange(double min, double max) {
    if (!(min < max)) {
        QVX_EDITORS_ASSERT("min < max", kValidatorsSource, __LINE__).printStreamedValue("min", min).printStreamedValue("max", max);
    }
    m_min = min;
    m_max = max;
}

void DoubleEditValidator::setEmptyValueAllowed(bool allowed) {
    m_emptyValueAllowed = allowed;
    m_emptyIsZero = !allowed;
}

bool DoubleEditValidator::validate(const QString& text, boost::any& value, const ValidationFlags& flags) {
    if (const auto empty = detail::read_empty_text(text, value, m_emptyValueAllowed, m_emptyIsZero, 0.0)) {
        return *empty;
    }
    const auto number = read_finite(validationLocale(flags), text);
    value = number.value_or(0.0);
    return number.has_value();
}

bool DoubleEditValidator::validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) {
    return clamp_accepted(validate(text, value, flags), value, m_min, m_max);
}

bool DoubleEditValidator::writes(const boost::any& value) const {
    return value.type() == typeid(double) || (value.empty() && m_emptyValueAllowed);
}

QString DoubleEditValidator::reformat(const boost::any& value, const ValidationFlags& flags) {
    if (value.empty() && m_emptyValueAllowed) {
        return {};
    }
    if (value.type() != typeid(double)) {
        QVX_EDITORS_ASSERT("value.type() == typeid(double)", kValidatorsSource, __LINE__)
            .printStreamedValue("value.type().name()", detail::held_type_name(value));
        return {};
    }
    const double number = detail::clamped_for_text(boost::any_cast<double>(value), m_min, m_max);
    return fixed_text(validationLocale(flags), number, m_precision);
}

DistanceEditValidator::DistanceEditValidator(int unit, double min, double max, bool emptyIsZero)
    : m_decimals(fixed_decimals(unit)),
      m_min(min),
      m_max(max),
      m_unit(unit),
      m_emptyIsZero(emptyIsZero) {
    if (!(min < max)) {
        report_range(min, max, __LINE__);
    }
}

void DistanceEditValidator::setEmptyValueAllowed(bool allowed) {
    m_emptyValueAllowed = allowed;
    m_emptyIsZero = !allowed;
}

bool DistanceEditValidator::validate(const QString& text, boost::any& value, const ValidationFlags& flags) {
    if (const auto empty = detail::read_empty_text(text, value, m_emptyValueAllowed, m_emptyIsZero, 0.0)) {
        return *empty;
    }
    if (const auto number = read_finite(validationLocale(flags), text)) {
        const auto stored = finite_or_none(qvx::units::times_factor(*number, qvx_get_unitd(m_unit, kStoredDirection)));
        value = stored.value_or(0.0);
        return stored.has_value();
    }
    double stored = 0.0;
    const bool ok = readWithSuffix(text, flags, stored);
    value = stored;
    return ok;
}

// The number of a text with a unit suffix: an optional sign, digits with at most one punctuation character
// among them, then a metric suffix or the display unit's name, the number read in the C locale; a text without digits,
// as "-" or ".", is the start of a number and reads as 0.0. With the flags of the user's locale, a number that locale
// reads before the suffix is read so first, as reformat writes it there: "1234,5 mm" in German. The typeset minus sign
// is a "-" here too.
bool DistanceEditValidator::readWithSuffix(const QString& text, const ValidationFlags& flags, double& stored) const {
    const QString trimmed = withHyphenMinus(text).trimmed();
    const std::vector<UnitSuffix> suffixes = length_suffixes(m_unit);
    if (flags.test(kUserLocaleBit)) {
        if (const auto length = length_in_locale(trimmed, validationLocale(flags), suffixes)) {
            return store_length(length->number, length->metres, m_unit, stored);
        }
    }
    int position = 0;
    if (position < trimmed.size() && (trimmed[position] == QLatin1Char('-') || trimmed[position] == QLatin1Char('+'))) {
        ++position;
    }
    bool digits = false;
    bool punctuation = false;
    for (; position < trimmed.size(); ++position) {
        const QChar c = trimmed[position];
        if (c.isDigit()) {
            digits = true;
        } else if (c.isPunct() && !punctuation) {
            punctuation = true;
        } else {
            break;
        }
    }
    if (position == trimmed.size()) {
        return !digits;  // digits that the locale could not read as a whole are no number
    }
    bool ok = false;
    const double number = trimmed.left(position).toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        return false;
    }
    const QString suffix = trimmed.mid(position).trimmed();
    for (const UnitSuffix& length : suffixes) {
        if (suffix == length.text) {
            return store_length(number, length.metres, m_unit, stored);
        }
    }
    return false;
}

bool DistanceEditValidator::validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) {
    return clamp_accepted(validate(text, value, flags), value, m_min, m_max);
}

bool DistanceEditValidator::writes(const boost::any& value) const {
    return value.type() == typeid(double) || (value.empty() && m_emptyValueAllowed);
}

QString DistanceEditValidator::reformat(const boost::any& value, const ValidationFlags& flags) {
    if (value.empty() && m_emptyValueAllowed) {
        return {};
    }
    if (value.type() != typeid(double)) {
        QVX_EDITORS_ASSERT("value.type() == typeid(double)", kValidatorsSource, __LINE__);
        return {};
    }
    const double number = detail::clamped_for_text(boost::any_cast<double>(value), m_min, m_max);
    const QString name = m_unitPostfixShown ? unit_name(m_unit) : QString();
    QLocale locale = validationLocale(flags);
    // With its unit a length is read back by the suffix rule, which takes no group separators.
    if (!name.isEmpty()) {
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    }
    const QString text = fixed_text(locale, number / qvx_get_unitd(m_unit, kStoredDirection), m_decimals);
    return name.isEmpty() ? text : text + QLatin1Char(' ') + name;
}

}  // namespace qvx::qt
