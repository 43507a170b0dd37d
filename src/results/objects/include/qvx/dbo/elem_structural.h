#pragma once

// The elements of the structural model that keep one database key each (key low = the element number), of
// which only the main record is read: structural points (30/n), areas (32/n), volumes (33/n) and secondary
// groups (37/n). Bit 0x100000 reads their code (a secondary group's type and bit word); points also have
// their coordinates under 0x800.

#include <qvx/dbo/elem.h>

#include <memory>

/// A family of one key per element: a result record's element is the key low of its request.
class QVX_DBO_ElemKeyed : public QVX_DBO_Elem {
  public:
    static constexpr int code_bit = 0x100000;

    int getErgEnr(strcDBO_Qdb_Get& request) override;
    int getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) override;

  protected:
    using QVX_DBO_Elem::QVX_DBO_Elem;
    /// Word `k` of the code column; 0 when the row is missing or the column not read.
    int codeWord(int element, int k) const;
};

class QVX_DBO_ElemSpt : public QVX_DBO_ElemKeyed {
  public:
    explicit QVX_DBO_ElemSpt(QVX_DBO_Qdb* db = nullptr);
    int getIbc(int element) const { return codeWord(element, 0); }
};

class QVX_DBO_ElemSar : public QVX_DBO_ElemKeyed {
  public:
    explicit QVX_DBO_ElemSar(QVX_DBO_Qdb* db = nullptr);
    int getIbc(int element) const { return codeWord(element, 0); }
};

class QVX_DBO_ElemSvo : public QVX_DBO_ElemKeyed {
  public:
    explicit QVX_DBO_ElemSvo(QVX_DBO_Qdb* db = nullptr);
    int getIbc(int element) const { return codeWord(element, 0); }
};

class QVX_DBO_ElemSgrp : public QVX_DBO_ElemKeyed {
  public:
    explicit QVX_DBO_ElemSgrp(QVX_DBO_Qdb* db = nullptr);
    int getTyp(int element) const { return codeWord(element, 0); }
    int getBit(int element) const { return codeWord(element, 1); }
};
