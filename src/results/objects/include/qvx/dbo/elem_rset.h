#pragma once

// The result sets of a result database (key 188/0): named tables that an analysis assembled from columns of
// other records. A head record (word 0 the set's number above 0, a packed title from word 2) is followed by
// the records of its columns (word 0 of 0 or below): short name, referenced record and item key, dimension
// code and the selection shown (number, group, three selection words, position X).
//
// A result set `nr` is given by its number above 0 (exact match) or as -k, the set at position k in
// ascending number order; a column `i` by its 0-based position in the set. Lookups that find nothing answer
// -1 (numbers, positions), 0 (counts), -99999 (dimension, selected number), empty texts and zero ids.

#include <qvx/dbo/elem.h>
#include <qvx/dbo/item_id.h>

class QVX_DBO_ElemRsetData;

class QVX_DBO_ElemRset : public QVX_DBO_Elem {
  public:
    explicit QVX_DBO_ElemRset(QVX_DBO_Qdb* db = nullptr);

    /// The position of set `nr` in number order (0 for `nr` 0 when there is a set), `count` 1 when found;
    /// -1 for a negative or absent `nr`.
    int getInr(int nr, int* count) const override;
    QString getTitle(int nr, int language) override;
    /// The position of the set whose number is word 0 of the request's record.
    int getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) override;
    /// The number of set `nr`: `nr` itself when present, the number at position -`nr`; -1 none.
    int getNr(int nr) const override;
    using QVX_DBO_Elem::getNr;
    /// A number of four characters of at least blank is their text; other numbers in decimal.
    QString getNrAsString(int nr) override;

    int getNumberOfItems(int nr) const;
    /// The column's short name, made unique in its set by "[k]" for its k-th repetition.
    QString getItemShortName(int nr, int i) const;
    int getItemDim(int nr, int i) const;
    /// The id of the set's record head: record key "rst_" and the set's text. All zero when the set has no
    /// text, or a text of more than four characters (numbers of 10000 and more), which a key cannot hold.
    strcItemId getHeadId(int nr);
    /// The head id with the column's short name as item key.
    strcItemId getItemId(int nr, int i);
    /// The record and item key of the column the set's column was taken from.
    strcItemId getItemReferenceId(int nr, int i) const;
    /// The selected number (-99999 not found); `flags`, `group`, `x`, and up to `*count` (then 3) selection
    /// words into `selection`. Every pointer may be null.
    int getItemSelection(int nr, int i, int* flags, int* group, float* x, int* selection, int* count) const;
    /// "NG: 2 , NR: 3 , X: 1.5", after the element kind's name of the referenced record.
    QString getItemSelectionAsString(int nr, int i, int language) const;

  private:
    QVX_DBO_ElemRsetData& sets() const;
};
