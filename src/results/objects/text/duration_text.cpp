// A duration as years, days, hours, minutes and seconds.

#include <qvx/units/c_face.h>
#include <qvx/units/decimal_text.h>

#include <charconv>
#include <cmath>
#include <string>

#include "qvx/dbo/value_text.h"
#include "text/written_decimal.h"

namespace {

constexpr double seconds_per_year = 31536000.0;
constexpr double seconds_per_day = 86400.0;
constexpr double seconds_per_hour = 3600.0;
constexpr double seconds_per_minute = 60.0;

/// The units of the duration labels.
namespace unit {
constexpr int second = 90;
constexpr int minute = 91;
constexpr int hour = 92;
constexpr int day = 93;
constexpr int year = 94;
}  // namespace unit

/// The label of a time unit, at most 10 characters.
QString label(int time_unit) {
    char name[11];
    return qvx_get_unit_name(time_unit, 1, name, static_cast<int>(sizeof name)) ? QString::fromUtf8(name)
                                                                                : QString();
}

/// The whole number of `size` in `rest`, which keeps the remainder, rounded to single precision. Whole numbers
/// stay doubles: a float counts more years than an integer holds.
double take_whole(double& rest, double size) {
    // The remainder exactly: past 2^53 seconds a product of the whole and the size loses more than a year.
    const double remainder = std::fmod(rest, size);
    const double whole = std::round((rest - remainder) / size);
    rest = static_cast<float>(remainder);
    return whole;
}

QString part(double whole, int width) {
    return QString("%1").arg(whole, width, 'f', 0, QChar(' '));
}

QString seconds_text(double seconds) {
    return QString::number(seconds, 'f', 3);
}

/// The magnitude of a duration. Below an hour its seconds show three decimals, so it is rounded to them first,
/// a written half away from zero: 0.0025 s shows 0.003, and 59.9996 s one minute, not 60.000 seconds.
double magnitude_shown(float seconds) {
    const double exact = std::fabs(static_cast<double>(seconds));
    if (exact >= seconds_per_hour) {
        return exact;
    }
    const std::string rounded = qvx::units::fixed_decimal_text(std::fabs(qvx::dbo::text::written_decimal(seconds)), 3);
    double magnitude = exact;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), magnitude);
    return magnitude;
}

}  // namespace

QString qvx_dbo_formatDuration(float seconds) {
    if (!std::isfinite(seconds)) {
        return QString("%1 %2").arg(seconds_text(seconds), label(unit::second));
    }
    double rest = magnitude_shown(seconds);
    const double years = take_whole(rest, seconds_per_year);
    const double days = take_whole(rest, seconds_per_day);
    const double hours = take_whole(rest, seconds_per_hour);
    const double minutes = take_whole(rest, seconds_per_minute);
    const double remaining = static_cast<float>(rest);
    const double whole_seconds = std::floor(remaining);
    const double sign = seconds < 0.0f ? -1.0 : 1.0;

    if (years != 0) {
        return QString("%1:%2:%3:%4:%5 %6")
            .arg(part(sign * years, 2), part(days, 3), part(hours, 2), part(minutes, 2), part(whole_seconds, 2),
                 label(unit::year));
    }
    if (days != 0) {
        return QString("%1:%2:%3:%4 %5")
            .arg(part(sign * days, 3), part(hours, 2), part(minutes, 2), part(whole_seconds, 2), label(unit::day));
    }
    if (hours != 0) {
        return QString("%1:%2:%3 %4")
            .arg(part(sign * hours, 2), part(minutes, 2), part(whole_seconds, 2), label(unit::hour));
    }
    if (minutes != 0) {
        return QString("%1:%2 %3").arg(part(sign * minutes, 2), seconds_text(remaining), label(unit::minute));
    }
    return QString("%1 %2").arg(seconds_text(sign * remaining), label(unit::second));
}
