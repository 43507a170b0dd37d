#pragma once
// The text groups of the language file, the further keys written with them, and the default table layouts.

#include <QString>
#include <span>
#include <vector>

class CKoltDoc;

/// One text of a group: its string number (negative: split into two lines at its first "|") and its width
/// (positive: padded on the right, negative: on the left, 0: as it is).
struct TextEntry {
    int number;
    int width;
};

struct TextGroup {
    const char* section;  ///< "-" for the caption groups, which are not kept in the file
    std::span<const TextEntry> entries;
    std::vector<QString> CKoltDoc::*texts;
    int listKind;  ///< of its head and tail files, -1 for none
};

/// The groups in the order the language file is written and read.
std::span<const TextGroup> textGroups();
/// The caption groups: DIN, ISO, BS, section, variable and summary.
std::span<const TextGroup> captionGroups();

struct KeyDefault {
    const char* section;
    const char* key;
    const char* value;  ///< null: the string `number` of the table
    int number = 0;
};

/// The options written into a new language file, before its texts ("Version" comes first, from the module).
std::span<const KeyDefault> languageOptionDefaults();
/// The keys written after the text group of their section.
std::span<const KeyDefault> keysAfterGroup(const char* section);
/// The settings of the six bending-list sections and of the variable table.
std::span<const KeyDefault> bendingListSettings();

/// The caption entry of a column captioned by its letter, and that of a key holding a plain value.
inline constexpr int letterCaption = -1;
inline constexpr int plainValue = -2;

/// One key of a default table layout: a column (number and width) with a caption entry of its group, or with
/// a letter, or a plain value.
struct LayoutDefault {
    const char* key;
    int number;
    int width;
    int captionEntry;    ///< an entry of the caption group, `letterCaption` or `plainValue`
    const char* letter;  ///< the letter, or the plain value
};

struct LayoutSection {
    const char* section;
    std::vector<QString> CKoltDoc::*captions;
    std::span<const LayoutDefault> keys;
};

/// The default layouts, in the order they are written.
std::span<const LayoutSection> defaultLayouts();

/// The text of one entry built from the current string table, as the language file keeps it.
QString builtText(const TextEntry& entry);
