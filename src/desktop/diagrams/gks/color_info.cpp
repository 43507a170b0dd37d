// The palette object, its text form and the collection of named palettes.

#include "qvx/g/color_info.h"

#include <cstdio>

#include "gks/palette_texts.h"

namespace palettes = qvx::g::palettes;

namespace {

// Guards the indexed accessors: reading outside the table gives 0 and writing there does nothing.
constexpr bool valid_entry(int i) {
    return i >= 0 && i < tColorInfo::entry_count;
}

// This platform always draws styled pens, so a palette starts with cosmetic dashes.
constexpr penstyles default_pen_style = PenStyleCosmetic;

// The cast turns a negative value into a very large one, so a single comparison rejects both ends;
// -1 becomes PenStyleCosmetic.
penstyles pen_style_of(int value) {
    return static_cast<unsigned>(value) <= PenStyleGeometric ? static_cast<penstyles>(value) : PenStyleCosmetic;
}

}  // namespace

struct tColorInfo::Data {
    std::array<unsigned long, entry_count> colours{};
    std::array<int, entry_count> widths{};
    QString name;
    QString profile_name;
    QString default_text;
    bool user_defined = true;
    penstyles pen_style = default_pen_style;
};

tColorInfo::tColorInfo() : data_(std::make_unique<Data>()) {}

// Starts from the defaults, so whatever the text leaves out keeps a defined value.
tColorInfo::tColorInfo(const QString& text) : tColorInfo() {
    ReadProfileString(text);
}

tColorInfo::tColorInfo(const QVX_T_String& text) : tColorInfo(text.GetQString()) {}

tColorInfo::tColorInfo(const wchar_t* text) : tColorInfo(QString::fromWCharArray(text)) {}

tColorInfo::tColorInfo(const tColorInfo& other) : data_(std::make_unique<Data>(*other.data_)) {}

tColorInfo& tColorInfo::operator=(const tColorInfo& other) {
    *data_ = *other.data_;
    return *this;
}

tColorInfo::~tColorInfo() = default;

unsigned long tColorInfo::getColor(int i) const {
    return valid_entry(i) ? data_->colours[static_cast<std::size_t>(i)] : 0;
}

void tColorInfo::setColor(int i, unsigned long colour) {
    if (valid_entry(i)) data_->colours[static_cast<std::size_t>(i)] = colour;
}

int tColorInfo::getWidth(int i) const {
    return valid_entry(i) ? data_->widths[static_cast<std::size_t>(i)] : 0;
}

void tColorInfo::setWidth(int i, int width) {
    if (valid_entry(i)) data_->widths[static_cast<std::size_t>(i)] = width;
}

QVX_T_String tColorInfo::getName() const {
    return data_->name;
}

void tColorInfo::getName(QString& name) const {
    name = data_->name;
}

void tColorInfo::setName(const QString& name) {
    data_->name = name;
}

QVX_T_String tColorInfo::getProfileName() const {
    return data_->profile_name;
}

void tColorInfo::getProfileName(QString& name) const {
    name = data_->profile_name;
}

void tColorInfo::setProfileName(const QString& name) {
    data_->profile_name = name;
}

// Only stores the text; the palette itself changes when ReadDefaultProfileString is called.
void tColorInfo::setDefault(const QVX_T_String& text) {
    data_->default_text = text.GetQString();
}

QVX_T_String tColorInfo::getDefault() const {
    return data_->default_text;
}

bool tColorInfo::isUserdefined() const {
    return data_->user_defined;
}

void tColorInfo::setUserdefined(bool userDefined) {
    data_->user_defined = userDefined;
}

penstyles tColorInfo::getPenStyle() const {
    return data_->pen_style;
}

void tColorInfo::setPenStyle(penstyles style) {
    data_->pen_style = pen_style_of(style);
}

// Reads name, colours, widths and pen style in that order, applying each part as soon as its
// separator is found. A shorter text therefore changes only the leading parts, and one without a
// separator changes nothing, not even the name. With the first separator at 3, the name is the
// first 3 characters and the colours start at 5.
void tColorInfo::ReadProfileString(const QString& text) {
    const int colours_at = text.indexOf(palettes::part_separator);
    if (colours_at < 0) return;
    data_->name = text.left(colours_at);
    // The parser is handed the whole rest of the text, not just the colour part.
    palettes::parse_colours(text.mid(colours_at + 2), data_->colours.data());
    const int widths_at = text.indexOf(palettes::part_separator, colours_at + 2);
    if (widths_at < 0) return;
    palettes::parse_widths(text.mid(widths_at + 2), data_->widths.data());
    const int pen_at = text.indexOf(palettes::part_separator, widths_at + 2);
    if (pen_at < 0) return;
    int pen_style = 0;
    // Text after the number is ignored, and if no number is there the previous pen style stays.
    if (std::sscanf(text.mid(pen_at + 2).toUtf8().constData(), "%d", &pen_style) == 1) {
        data_->pen_style = pen_style_of(pen_style);
    }
}

void tColorInfo::ReadProfileString(const QVX_T_String& text) {
    ReadProfileString(text.GetQString());
}

void tColorInfo::ReadProfileString(const wchar_t* text) {
    ReadProfileString(QString::fromWCharArray(text));
}

void tColorInfo::ReadDefaultProfileString() {
    ReadProfileString(data_->default_text);
}

// Writes the four parts in the order ReadProfileString expects, so a change to one needs the same
// change in the other. The single arg() call fills all places at once, so a "%2" inside a name is
// not taken for a placeholder.
void tColorInfo::WriteProfileStringW(QVX_T_String& out) const {
    out = QStringLiteral("%1,,%2,,%3,,%4")
              .arg(data_->name, palettes::colour_text(data_->colours.data()),
                   palettes::width_text(data_->widths.data()), QString::number(data_->pen_style));
}

// Starts with an empty map instead of copying the base, which would make both collections own the
// same palettes.
CAllColorInfo::CAllColorInfo(const CAllColorInfo& other) : std::map<QVX_T_String, tColorInfo*>() {
    *this = other;
}

// Clones each palette, so the pointers in `other` must not be null. Without the check for
// self-assignment, RemoveAll would delete the very palettes about to be copied.
CAllColorInfo& CAllColorInfo::operator=(const CAllColorInfo& other) {
    if (this == &other) return *this;
    RemoveAll();
    for (const auto& [name, palette] : other) emplace(name, new tColorInfo(*palette));
    return *this;
}

CAllColorInfo::~CAllColorInfo() {
    RemoveAll();
}

// The map owns its palettes but would not delete them itself. Clearing must follow at once, as the
// entries point to deleted objects until then.
void CAllColorInfo::RemoveAll() {
    for (auto& entry : *this) delete entry.second;
    clear();
}

// Takes ownership, so the palette must come from new. The key is the name at this moment; a later
// setName does not move the entry. If the name is taken, the old palette is deleted and replaced
// under the same key.
void CAllColorInfo::put(tColorInfo* palette) {
    auto [place, added] = emplace(palette->getName(), palette);
    if (!added) {
        delete place->second;
        place->second = palette;
    }
}
