#pragma once

// The identifier of a result item: a record key (the kind of record, at most 8 characters, such as
// "beam_rfc") and an item key (the quantity of that record, at most 16 characters, such as "sigc"), packed
// into three 64-bit words so that comparing the words orders identifiers alphabetically.
//
// A key is packed as its Latin-1 characters in reverse byte order, the first character in the most
// significant byte, lower case, its trailing blanks and NULs zeroed; an empty key part is a zero word. So keys
// ignore case and trailing blanks. An all-zero identifier names no item; one whose item words are zero names a
// record head.

#include <QString>
#include <QtGlobal>

struct strcItemId {
    qint64 recordWord = 0;  ///< the record key
    qint64 itemLow = 0;     ///< characters 9 to 16 of the item key
    qint64 itemHigh = 0;    ///< characters 1 to 8 of the item key

    /// Packs the first 8 characters of `text` into the record word; the item words stay.
    void setRecordKey(const QString& text);
    /// Packs the first 16 characters of `text` into the item words; the record word stays.
    void setItemKey(const QString& text);
    /// The text form: the record key up to the first ".", the item key behind it (further dots belong to the
    /// item key). An empty text gives the all-zero identifier.
    void setFromString(const QString& text);

    /// The record key in lower case; empty for a zero record word.
    QString getRecordName() const;
    /// The item key in lower case; empty when the high item word is zero.
    QString getItemName() const;
    /// The record name, and with an item name a "." (when the record name is not empty) and the item name:
    /// "beam_rfc.sigc".
    QString getFullName() const;

    /// By the record word, then the high item word, then the low item word, as signed integers.
    friend bool operator<(const strcItemId& a, const strcItemId& b) {
        if (a.recordWord != b.recordWord) return a.recordWord < b.recordWord;
        if (a.itemHigh != b.itemHigh) return a.itemHigh < b.itemHigh;
        return a.itemLow < b.itemLow;
    }
    friend bool operator==(const strcItemId&, const strcItemId&) = default;
};
static_assert(sizeof(strcItemId) == 24);
