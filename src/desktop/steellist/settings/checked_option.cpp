#include "settings/checked_option.h"

#include "plugin/ini_access.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "reader/tokens.h"
#include "settings/string_table.h"

namespace kolt {
namespace {

constexpr int optionOutOfRangeText = 265;

bool within(double value, OptionRange range) {
    return value >= range.least && value <= range.most;
}

/// Says that the option holds `text`, outside `range`, and writes `fallback` in its place.
void refuseOption(const QString& section, const QString& key, const QString& text, OptionRange range,
                  const QString& fallback, const QString& file) {
    // One arg() for all, so that a "%1" in the value or the file's path is quoted, not filled in.
    qvx_t_userDialogs().message(
        koltString(optionOutOfRangeText)
            .arg(key, file, text, QString::number(range.least, 'g', 10), QString::number(range.most, 'g', 10),
                 fallback.isEmpty() ? QStringLiteral("\"\"") : fallback),
        QVX_T_UserDialogs::Ok);
    writeIniString(section, key, fallback, file);
}

}  // namespace

double checkedOption(const QString& section, const QString& key, const QString& fallback, OptionRange range, bool whole,
                     const QString& file) {
    const auto numberOf = [whole](const QString& text) {
        return whole ? double(leadingInt(text)) : leadingDouble(text);
    };
    const QString text = readIniString(section, key, fallback, file);
    const double value = numberOf(text);
    if (within(value, range))
        return value;
    refuseOption(section, key, text, range, fallback, file);
    return numberOf(fallback);
}

QString checkedWholeNumbers(const QString& section, const QString& key, const QString& fallback, int count,
                            OptionRange range, const QString& file) {
    const QString text = readIniString(section, key, fallback, file);
    QString rest = text;
    for (int number = 0; number < count; ++number) {
        if (!within(leadingInt(getNextToken(rest)), range)) {
            refuseOption(section, key, text, range, fallback, file);
            return fallback;
        }
    }
    return text;
}

}  // namespace kolt
