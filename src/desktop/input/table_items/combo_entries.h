#pragma once
// Searches in a list of combo entries and the pieces of a cell payload, shared by the items.

#include "qvx/h/constants.h"

#include <qvx/qt/combo_box.h>

#include <QString>
#include <QStringList>
#include <list>
#include <optional>

namespace qvx::h::table_items {

/// The separator between the pieces of a cell payload.
inline const QString& separator = qvx::h::table_text::item_separator;

/// The entry id that chooses the first entry of a cell's list.
constexpr int first_entry = 99999;

/// The first entry with this id, or null.
inline const ComboList* entry_with_id(const std::list<ComboList>& entries, int id) {
    for (const ComboList& entry : entries)
        if (entry.value == id) return &entry;
    return nullptr;
}

/// The first entry with exactly this text, or null.
inline const ComboList* entry_with_text(const std::list<ComboList>& entries, const QString& text) {
    for (const ComboList& entry : entries)
        if (entry.text == text) return &entry;
    return nullptr;
}

/// The entry a combo cell shows once it is given an id.
struct ComboChoice {
    int id;
    QString text;
    bool found;  ///< false only for the first entry of an empty list, which stays chosen over an empty text
};

/// The choice of `id` for a combo cell of `header` in `row`: -99999 empties the cell and `first_entry` takes the
/// first entry of the row's list, unless an entry has that id itself. None when no entry has the id, so that the
/// cell stays as it was and its id always names the entry it shows.
template <class Header>
std::optional<ComboChoice> combo_choice(const Header* header, int row, int id) {
    constexpr int unset = -99999;
    if (id == unset) return ComboChoice{unset, QString(), true};
    if (!header) return std::nullopt;
    const std::list<ComboList> entries = header->getComboEntries(row);
    // An entry numbered as the first entry, as group 99999 is, stays choosable and reads back as itself.
    if (const ComboList* entry = entry_with_id(entries, id)) return ComboChoice{id, entry->text, true};
    if (id != first_entry) return std::nullopt;
    if (entries.empty()) return ComboChoice{first_entry, QString(), false};
    const ComboList& first = entries.front();
    if (first.value == unset) return ComboChoice{unset, QString(), true};
    return ComboChoice{first.value, first.text, true};
}

/// The pieces of a payload, empty ones kept.
inline QStringList payload_pieces(const QString& payload) { return payload.split(separator); }

inline void set_ok(bool* ok, bool value) {
    if (ok) *ok = value;
}

}  // namespace qvx::h::table_items
