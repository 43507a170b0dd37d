#pragma once
// Searches in a list of combo entries and the pieces of a cell payload, shared by the items.

#include "qvx/h/constants.h"

#include <qvx/qt/combo_box.h>

#include <QString>
#include <QStringList>
#include <list>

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

/// The pieces of a payload, empty ones kept.
inline QStringList payload_pieces(const QString& payload) { return payload.split(separator); }

inline void set_ok(bool* ok, bool value) {
    if (ok) *ok = value;
}

}  // namespace qvx::h::table_items
