// The names of items: catalogue codes, language sections, placeholders, and the texts of status codes.

#include <array>
#include <utility>

#include "qvx/dbo/elem_main.h"
#include "qvx/dbo/item.h"
#include "qvx/dbo/item_list.h"
#include "qvx/dbo/item_text.h"
#include "qvx/dbo/qdb.h"

namespace {

/// The design-code placeholders, longer ones before their prefixes, and the main-data label of each.
constexpr std::array<std::pair<const char*, QString (QVX_DBO_ElemMain::*)()>, 7> design_placeholders{{
    {"%psi0", &QVX_DBO_ElemMain::getStringPsi0},
    {"%psi1s", &QVX_DBO_ElemMain::getStringPsi1s},
    {"%psi1", &QVX_DBO_ElemMain::getStringPsi1},
    {"%psi2", &QVX_DBO_ElemMain::getStringPsi2},
    {"%gama", &QVX_DBO_ElemMain::getStringGama},
    {"%gamf", &QVX_DBO_ElemMain::getStringGamf},
    {"%gamu", &QVX_DBO_ElemMain::getStringGamu},
}};

/// The Greek-letter placeholders, in the order they are replaced; the index is the bit of
/// `checkSpecialString`.
constexpr std::array<std::pair<const char*, char16_t>, 6> letter_placeholders{{
    {"%psi", u'\u03C8'},
    {"%gam", u'\u03B3'},
    {"%eta", u'\u03B7'},
    {"%dlt", u'\u2206'},
    {"%sig", u'\u03C3'},
    {"%tau", u'\u03C4'},
}};

// One fixed text per status code; the text is a string literal, so the pointer stays valid for the
// whole run.
struct StatusText {
    int code;
    const char* text;
};

// Up to 304 the codes from 64 on are sums: 64 stands for zero, 128 for RW and 256 for missing
// values, 32 turns "some" into "all", and 16 adds the min/max header. So 112 = 64 + 32 + 16 reads
// "all values are equal 0 in min/max-header". The codes from 512 on are plain numbers. The search
// compares for equality, so the order of the rows does not matter.
constexpr StatusText status_texts[] = {
    {2, "no error, item does exist with values (unequal 0)"},
    {64, "some values are equal 0"},
    {80, "some values are equal 0 in min/max-header"},
    {96, "all values are equal 0"},
    {112, "all values are equal 0 in min/max-header"},
    {128, "some values are equal RW"},
    {144, "some values are equal RW in min/max-header"},
    {160, "all values are equal RW"},
    {176, "all values are equal RW in min/max-header"},
    {256, "some values not found (too short record length)"},
    {272, "some values not found (too short record length) in min/max-header"},
    {288, "no values found (too short record length)"},
    {304, "no values found (too short record length) in min/max-header"},
    {512, "no record with this selector found"},
    {1102, "searching was cancelled"},
    {1151, "no kwls for this kwl selection found"},
    {1201, "database element field not defined"},
    {1211, "improper kind of system for this item"},
    {1222, "no kwh/kwl for this item found"},
    {1223, "no general bit for etyp in database found"},
    {1224, "no general bit for kwl in database found"},
    {1225, "database does not exist"},
    {1226, "some additional values not defined"},
    {1227, "list pointer does not set"},
    {1301, "such item description does not exist"},
    {1303, "static header list does not exist"},
    {1304, "static item list does not exist"},
    {1305, "header name in the basic item name missing"},
    {1306, "item name is already defined, item names must be unique"},
    {1307, "pointer input missing"},
    {1308, "header item of this basic item does not exist"},
    {1403, "no basic item list found"},
    {9998, "item not found (too short record length)"},
    {9999, "item not scaned yet"},
};

/// The text of a code outside the table, from its bits 256 (values missing), 128 (undefined), 64 (zero).
QString composed_status_text(int code) {
    // The single blank is both the start of the text and the mark that nothing was added yet. A
    // code with none of the three bits therefore returns just this blank.
    const QString start(" ");
    QString text = start;
    // Joins a further part with " and " once an earlier part is there. Code 192 = 128 + 64 is not
    // in the table and gives the RW part, " and ", then the zero part.
    const auto append = [&](const char* part) {
        if (text != start) {
            text += " and ";
        }
        text += part;
    };
    if (code & 256) {
        text += "some values not found (too short record length)";
    }
    if (code & 128) {
        append("some values equal RW ");
    }
    if (code & 64) {
        append("some values equal 0.0 ");
    }
    return text;
}

}  // namespace

QString QVX_DBO_Item::getString(int language, const QString& refText, const QString& defaultText) {
    return qvx::dbo::item_text(language, refText, defaultText);
}

// Replaces in two passes, and their order matters: "%psi" is a prefix of "%psi0" and "%gam" one of
// "%gama", so letters first would destroy the design-code placeholders. Without a list, a database
// or main data the first pass is skipped, and "%psi0" comes out as the Greek letter followed by 0.
QString QVX_DBO_Item::transSpecialString(const QString& text, QVX_DBO_ItemList* list, int /*unused*/) {
    QString result = text;
    QVX_DBO_Qdb* database = list ? list->getDatabase() : nullptr;
    if (QVX_DBO_ElemMain* main = database ? database->getElemMain() : nullptr) {
        for (const auto& [placeholder, label] : design_placeholders) {
            // The test spares the call for the label when the text does not hold the placeholder;
            // a hit replaces every occurrence.
            if (result.contains(placeholder)) {
                result.replace(placeholder, (main->*label)());
            }
        }
    }
    for (const auto& [placeholder, letter] : letter_placeholders) {
        result.replace(placeholder, QString(QChar(letter)));
    }
    return result;
}

// Sets one bit for each letter placeholder found, by its index in the table: a text with "%gam"
// and "%tau" gives 2 + 32 = 34. Design-code placeholders count through their prefix, so "%psi1"
// sets bit 0.
int QVX_DBO_Item::checkSpecialString(const QString& text, int /*unused*/) {
    int bits = 0;
    for (std::size_t at = 0; at < letter_placeholders.size(); ++at) {
        if (text.contains(letter_placeholders[at].first)) {
            bits |= 1 << at;
        }
    }
    return bits;
}

// The table comes first because its exact texts say more than the bits: 96 has bit 64 and would
// otherwise read as "some values" instead of "all values". Unlisted codes are composed from their
// bits.
QString QVX_DBO_Item::getErrorMessage(int code) {
    for (const StatusText& entry : status_texts) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return composed_status_text(code);
}

// Only definitions marked with special_text_bit are searched for placeholders; other texts are
// returned unchanged. The list in the item's data leads to the main data for the design-code
// labels.
QString QVX_DBO_Item::translated(const QString& text) const {
    return (def_->bitsDef & special_text_bit) ? transSpecialString(text, data_->list, 0) : text;
}

QString QVX_DBO_Item::getDefaultShortName(bool translate) const {
    return translate ? translated(def_->defaultShortName) : def_->defaultShortName;
}

QString QVX_DBO_Item::getDefaultLongName(bool translate) const {
    return translate ? translated(def_->defaultLongName) : def_->defaultLongName;
}

// The text for the language is picked first and translated afterwards, so placeholders are
// replaced whichever text getString returns.
QString QVX_DBO_Item::getShortName(int language) const {
    return translated(getString(language, def_->refShortName, def_->defaultShortName));
}

QString QVX_DBO_Item::getLongName(int language) const {
    return translated(getString(language, def_->refLongName, def_->defaultLongName));
}
