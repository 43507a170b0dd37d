// Palettes in the user's profile: one palette by its profile key or name, the collection, and the numbered
// palettes.

#include <qvx/t/resources.h>

#include <limits>
#include <utility>
#include <vector>

#include "gks/palette_texts.h"
#include "qvx/g/color_info.h"

namespace palettes = qvx::g::palettes;

namespace {

const unsigned short* utf16_of(const QString& text) {
    return reinterpret_cast<const unsigned short*>(text.utf16());
}

QString stored_text(const QString& key, const QString& defaultText) {
    return GetQuorvexProfileString(palettes::section, key.toUtf8().constData(), utf16_of(defaultText)).GetQString();
}

bool store_text(const QString& key, const QString& text) {
    return WriteQuorvexProfileString(palettes::section, key.toUtf8().constData(), utf16_of(text));
}

QString user_key(int number) {
    return QStringLiteral("UserDef%1").arg(number);
}

/// The number of user-defined palettes stored. A count that is no number of palettes (negative, too long, written
/// as "1e9", or empty or lost while palettes are stored) is damaged: the palettes stored are read as far as their
/// keys go, as saving writes them back.
int user_palette_count() {
    const QString text = stored_text(QStringLiteral("UserDefines"), {});
    bool number = false;
    const int count = text.toInt(&number);
    if (number && count >= 0)
        return count;
    const bool none_stored = text.isEmpty() && stored_text(user_key(1), {}).isEmpty();
    return none_stored ? 0 : std::numeric_limits<int>::max();
}

/// Missing user palette keys in a row after which the count is taken for damaged: the palettes are stored under
/// numbers without gaps, and a count of two thousand million would otherwise cost a profile read for each.
constexpr int most_missing_user_palettes = 1000;

/// Calls `visit`(key, text) for each stored user palette text in number order until it answers true.
template <typename Visit>
void for_each_user_palette(Visit visit) {
    for (int number = 1, count = user_palette_count(), missing = 0;
         number <= count && missing < most_missing_user_palettes; ++number) {
        const QString text = stored_text(user_key(number), {});
        missing = text.isEmpty() ? missing + 1 : 0;
        if (!text.isEmpty() && visit(user_key(number), text)) return;
    }
}

/// The name part of a stored palette text. A text without ",," is taken for a name whose colours, widths and pen
/// style are all missing, so that the palette keeps it and a save writes it back.
QString name_of(const QString& text) {
    const int at = text.indexOf(palettes::part_separator);
    return at < 0 ? text : text.left(at);
}

/// Numbered palettes 0 to 2 are colour tables and 3 the width table. Each kind is read and written only in its
/// own tables: a width text stored as a colour table would turn the screen's colours into small numbers.
constexpr int width_table = 3;

const palettes::BuiltIn* colour_table(int index) {
    return index != width_table ? palettes::numbered_palette(index) : nullptr;
}

const palettes::BuiltIn* width_table_at(int index) {
    return index == width_table ? palettes::numbered_palette(index) : nullptr;
}

void load(tColorInfo& palette, const QString& text, const QString& key, bool userDefined) {
    palette.ReadProfileString(text);
    palette.setName(name_of(text));
    palette.setUserdefined(userDefined);
    palette.setProfileName(key);
}

}  // namespace

void tColorInfo::GetProfileStringW() {
    QString key, defaultText = getDefault().GetQString();
    getProfileName(key);
    const QString text = stored_text(key, defaultText);
    if (!text.isEmpty()) ReadProfileString(text);
}

int tColorInfo::QvxGetPalette() {
    QString name;
    getName(name);
    bool found = false;
    for_each_user_palette([&](const QString& key, const QString& text) {
        found = name_of(text) == name;
        if (found)
            load(*this, text, key, true);
        return found;
    });
    if (found)
        return true;
    for (const auto& built_in : palettes::built_ins()) {
        const QString key = QString::fromLatin1(built_in.profile_name);
        if (name != key) continue;
        const QString text = stored_text(key, QString::fromLatin1(built_in.default_text));
        if (text.isEmpty()) continue;
        load(*this, text, key, false);
        return true;
    }
    const auto& fallback = palettes::fallback_palette();
    load(*this, QString::fromLatin1(fallback.default_text), QString::fromLatin1(fallback.profile_name), false);
    return false;
}

int CAllColorInfo::readAllPalettes() {
    for_each_user_palette([this](const QString& key, const QString& text) {
        auto palette = std::make_unique<tColorInfo>();
        load(*palette, text, key, true);
        put(palette.release());
        return false;
    });
    for (const auto& built_in : palettes::built_ins()) {
        const QString key = QString::fromLatin1(built_in.profile_name);
        const QString defaultText = QString::fromLatin1(built_in.default_text);
        const QString text = stored_text(key, defaultText);
        if (text.isEmpty()) continue;
        auto palette = std::make_unique<tColorInfo>();
        load(*palette, text, key, false);
        palette->setDefault(defaultText);
        put(palette.release());
    }
    return 1;
}

// All palettes go into the profile in one update, so that another copy of the program storing its own or
// reading them meanwhile never finds the user palettes of both, or a count that belongs to neither.
int CAllColorInfo::writeAllPalettes() {
    std::vector<std::pair<QString, QString>> values;
    int user_count = 0;
    for (const auto& [name, palette] : *this) {
        QVX_T_String text;
        palette->WriteProfileStringW(text);
        QString key;
        palette->getProfileName(key);
        values.emplace_back(palette->isUserdefined() ? user_key(++user_count) : key, text.GetQString());
    }
    values.emplace_back(QStringLiteral("UserDefines"), QString::number(user_count));
    return WriteQuorvexProfileStrings(palettes::section, values) ? 1 : 0;
}

int QvxGetColorPalette(int index, unsigned long colours[16]) {
    const auto* palette = colour_table(index);
    if (!palette) return 0;
    return palettes::parse_colours(
        stored_text(QString::fromLatin1(palette->profile_name), QString::fromLatin1(palette->default_text)), colours);
}

int QvxGetColorPaletteDefault(int index, unsigned long colours[16]) {
    const auto* palette = colour_table(index);
    return palette ? palettes::parse_colours(QString::fromLatin1(palette->default_text), colours) : 0;
}

int QvxSetColorPalette(int index, unsigned long colours[16]) {
    const auto* palette = colour_table(index);
    if (!palette) return 0;
    return store_text(QString::fromLatin1(palette->profile_name), palettes::colour_text(colours)) ? 1 : 0;
}

int QvxGetWidthPalette(int, int widths[16]) {
    const auto* palette = palettes::numbered_palette(width_table);
    return palettes::parse_widths(
        stored_text(QString::fromLatin1(palette->profile_name), QString::fromLatin1(palette->default_text)), widths);
}

int QvxGetWidthPaletteDefault(int index, int widths[16]) {
    const auto* palette = width_table_at(index);
    return palette ? palettes::parse_widths(QString::fromLatin1(palette->default_text), widths) : 0;
}

int QvxSetWidthPalette(int index, int widths[16]) {
    const auto* palette = width_table_at(index);
    if (!palette) return 0;
    return store_text(QString::fromLatin1(palette->profile_name), palettes::width_text(widths)) ? 1 : 0;
}
