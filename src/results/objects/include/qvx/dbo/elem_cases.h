#pragma once

// The cases a result database holds results for: load cases (every key low of key high 12) and design cases
// (every key low under one of the design record kinds). Their number column is the case number; a case is
// given by its number n above 0 or as -row.

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemLc : public QVX_DBO_Elem {
  public:
    /// The information bits of the record words (word 0 the kind, ...) and of the case's seven factors.
    static constexpr int record_bit = 0x100000;
    static constexpr int factor_bit = 0x200000;

    explicit QVX_DBO_ElemLc(QVX_DBO_Qdb* db = nullptr);

    /// The title given by `rename`, else the record's title.
    QString getTitle(int element, int language) override;
    /// Gives the case a title of its own; an empty text takes it back. 0 done, 1 unknown case, 2 row beyond
    /// the table, 3 titles not read.
    int rename(int element, QString title) override;
    /// The case's value of a kind of value (`type`) in the text or number the result tables show; 2, or
    /// 256 with the value 0 when the case has none.
    int getVal(int row, int position, int type, dboReadVal* out, int language) override;
    /// Record word 3 of the case, with word 4 in `second` (-1 when not available): -3 unknown case, -2 row
    /// beyond the table, -1 the record words not read.
    int getCS(int element, int* second);
};

class QVX_DBO_ElemDc : public QVX_DBO_Elem {
  public:
    /// The bit of the mask of the design record kinds holding the case.
    static constexpr int kinds_bit = 0x100000;

    explicit QVX_DBO_ElemDc(QVX_DBO_Qdb* db = nullptr);

    QString getTitle(int element, int language) override;
    int rename(int element, QString title) override;
    int getVal(int row, int position, int type, dboReadVal* out, int language) override;
    int getVal(int row, int position, int type, dboReadVal* out) { return getVal(row, position, type, out, -1); }
    /// The key high of the records whose title a case shows (-12 at first); at or below 0 a title given by
    /// `rename` comes first.
    void setNameKwh(int kwh);
};
