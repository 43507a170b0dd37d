#include "diagram/tick_numbers.h"

#include <algorithm>
#include <cmath>

namespace qvx::diagram::draw {

namespace {

/// The smallest float is 2^-149, whose decimal expansion ends at its 149th decimal; every float's ends there.
constexpr int float_decimals = 149;
/// Nine significant digits tell any two floats apart, so a mantissa needs no more than eight decimals.
constexpr int float_mantissa_decimals = 8;

/// How far the difference of two neighbouring texts may stray from the difference of their ticks, as a share of
/// it: ticks 0.00025 apart are not written "0.0012" and "0.0015", which read differently but not as far apart.
/// The floats' own spacing at the two ticks is allowed besides, so that 123456.1 is not written 123456.1016.
constexpr double read_gap_share = 0.01;

/// The distance from `value` to the next float away from zero.
double floatSpacing(float value) {
    const float size = std::fabs(value);
    return double(std::nextafter(size, HUGE_VALF)) - size;
}

/// Whether every two neighbours of `values` of different value read differently in `form`, and as far apart as
/// they are.
bool tellsApart(const std::vector<float>& values, const TickNumberForm& form) {
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double gap = double(values[i]) - values[i - 1];
        if (gap == 0)
            continue;
        const double read = tickValueText(values[i], form).toDouble() - tickValueText(values[i - 1], form).toDouble();
        const double slack = read_gap_share * gap + floatSpacing(values[i]) + floatSpacing(values[i - 1]);
        if (!(read > 0 && std::fabs(read - gap) <= slack))
            return false;
    }
    return true;
}

/// The fewest decimals from `first` to `last` that tell the neighbours of `values` apart in that notation.
TickNumberForm fewestDecimals(const std::vector<float>& values, bool exponent, int first, int last) {
    TickNumberForm form{first, exponent};
    while (form.decimals < last && !tellsApart(values, form))
        ++form.decimals;
    return form;
}

/// The length of the longest text of `values` in `form`.
int longestText(const std::vector<float>& values, const TickNumberForm& form) {
    int longest = 0;
    for (const float value : values)
        longest = std::max(longest, int(tickValueText(value, form).size()));
    return longest;
}

/// The decimals below which two neighbours of `values` cannot differ in fixed notation, short of a rounding that
/// falls between them: those of the narrowest gap between two of different value.
int decimalsOfNarrowestGap(const std::vector<float>& values) {
    double narrowest = HUGE_VAL;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] != values[i - 1])
            narrowest = std::min(narrowest, std::fabs(double(values[i]) - values[i - 1]));
    if (!std::isfinite(narrowest))
        return 0;
    return static_cast<int>(std::clamp(std::floor(-std::log10(narrowest)), 0.0, double(float_decimals)));
}

}  // namespace

QString tickValueText(float value, int decimals) {
    QString text = QString::number(value, 'f', std::min(decimals, float_decimals));
    // A value that rounds to zero, such as -0.001 with two decimals, reads "0.00", not "-0.00".
    const bool zero_text = text.startsWith(QLatin1Char('-')) &&
                           std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == '0' || c == '.'; });
    if (zero_text)
        text.remove(0, 1);
    return text;
}

QString tickValueText(float value, const TickNumberForm& form) {
    if (!form.exponent || value == 0 || !std::isfinite(value))
        return tickValueText(value, form.decimals);
    // "3.05e+38" and "1.00e-05" are written "3.05e38" and "1.00e-5".
    const QString text = QString::number(value, 'e', std::clamp(form.decimals, 0, float_decimals));
    const int e = text.indexOf(QLatin1Char('e'));
    const int power = text.mid(e + 1).toInt();
    return text.left(e + 1) + QString::number(power);
}

TickNumberForm tickNumberForm(const std::vector<float>& values, int decimals) {
    const int least = std::clamp(decimals, 0, float_decimals);
    const TickNumberForm fixed =
        fewestDecimals(values, false, std::max(least, decimalsOfNarrowestGap(values)), float_decimals);
    const TickNumberForm every_digit{std::max(least, float_mantissa_decimals), true};
    if (longestText(values, fixed) <= longestText(values, every_digit))
        return fixed;
    return fewestDecimals(values, true, least, every_digit.decimals);
}

}  // namespace qvx::diagram::draw
