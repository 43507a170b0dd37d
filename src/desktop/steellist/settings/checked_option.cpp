#include "settings/checked_option.h"

#include <cmath>
#include <limits>
#include <optional>

#include "plugin/ini_access.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "reader/tokens.h"
#include "settings/string_table.h"

namespace kolt {
namespace {

constexpr int optionOutOfRangeText = 265;
constexpr int optionNoNumberText = 280;

bool within(double value, OptionRange range) {
    return value >= range.least && value <= range.most;
}

/// Says that the option holds `text`, outside `range`, and writes `fallback` in its place.
void refuseOption(const QString& section, const QString& key, const QString& text, OptionRange range,
                  const QString& fallback, const QString& file) {
    // One arg() for all, so that a "%1" in the value or the file's path is quoted, not filled in. A key padded to its
    // field, as the bending lists' factors are, is named without the blanks.
    qvx_t_userDialogs().message(
        koltMessage(optionOutOfRangeText, key.trimmed(), file, text, QString::number(range.least, 'g', 10),
                    QString::number(range.most, 'g', 10), fallback.isEmpty() ? QStringLiteral("\"\"") : fallback),
        QVX_T_UserDialogs::Ok);
    fillIniString(section, key, fallback, file);
}

/// Says that the option holds `text`, which is no number it can take, and writes `fallback` in its place.
void refuseText(const QString& section, const QString& key, const QString& text, const QString& fallback,
                const QString& file) {
    qvx_t_userDialogs().message(koltMessage(optionNoNumberText, key.trimmed(), file, text,
                                            fallback.isEmpty() ? QStringLiteral("\"\"") : fallback),
                                QVX_T_UserDialogs::Ok);
    fillIniString(section, key, fallback, file);
}

/// The number that `text` holds, blanks around it aside, when it holds one and nothing more, whole where `whole`
/// asks ("2.0" is two); an empty text reads as 0, as an empty field does. None for "2,5", "0.7mm", "3 5", "0x20"
/// and "abc", whose first digits, or none, would be read as the option, and for "2.5" of a whole one.
std::optional<double> numberOf(const QString& text, bool whole) {
    double value = 0;
    const NumberText read = readNumber(text, value);
    if (read == NumberText::none && text.trimmed().isEmpty())
        return 0.0;
    if (read != NumberText::number || (whole && std::isfinite(value) && value != std::trunc(value)))
        return std::nullopt;
    return value;
}

}  // namespace

double checkedOption(const QString& section, const QString& key, const QString& fallback, OptionRange range, bool whole,
                     const QString& file) {
    const QString text = readIniString(section, key, fallback, file);
    const std::optional<double> value = numberOf(text, whole);
    if (value && within(*value, range))
        return *value;
    if (value)
        refuseOption(section, key, text, range, fallback, file);
    else
        refuseText(section, key, text, fallback, file);
    return numberOf(fallback, whole).value_or(0.0);
}

int checkedWholeOption(const QString& section, const QString& key, const QString& fallback, const QString& file) {
    constexpr OptionRange anyWholeNumber{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    return static_cast<int>(checkedOption(section, key, fallback, anyWholeNumber, true, file));
}

QString checkedWholeNumbers(const QString& section, const QString& key, const QString& fallback,
                            std::span<const OptionRange> ranges, const QString& file) {
    const QString text = readIniString(section, key, fallback, file);
    QString rest = text;
    for (const OptionRange& range : ranges) {
        const QString token = getNextToken(rest);
        const std::optional<double> value = numberOf(token, true);
        if (value && !within(*value, range)) {
            refuseOption(section, key, text, range, fallback, file);
            return fallback;
        }
        // The numbers are read by their first digits, so one that they do not give whole ("12.5", "1e1") is refused.
        if (!value || *value != leadingInt(token)) {
            refuseText(section, key, text, fallback, file);
            return fallback;
        }
    }
    return text;
}

}  // namespace kolt
