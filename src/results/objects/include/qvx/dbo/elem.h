#pragma once

// The element reader of one element family of a QDB result database (nodes, beams, quads, sections ...): a
// table of rows of 32-bit words, whose columns are laid out and read on demand by information bits.
//
// - An element argument above 0 is an element number; 0 or below is the negated row index (-i row i).
// - The undefined value is -99999, as an int or as the float -99999.0; a word holding either is undefined.
// - Information bits: 0x1 number, 0x4 nodes, 0x8 group, 0x80 transformation index, 0x200 at-elements,
//   0x4000 title; the families give the others their meaning.
// - Nothing here throws.

#include <QString>
#include <Qt>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "qvx/dbo/result_values.h"

class QVX_DBO_Qdb;
class QVX_DBO_Iter;
class QVX_DBO_ElemData;
struct strcDBO_Qdb_Get;
struct strcQdbUp;
struct strcReadCurVal;

inline constexpr int qvx_dbo_undefined = -99999;


struct QVX_Point3d {
    float x = 0;
    float y = 0;
    float z = 0;
};

/// A 3x3 rotation matrix row by row (entries 0 to 8), then a translation (9 to 11).
struct QVX_Trans {
    float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};

class QVX_DBO_Elem {
  public:
    virtual ~QVX_DBO_Elem();
    QVX_DBO_Elem(const QVX_DBO_Elem&) = delete;
    QVX_DBO_Elem& operator=(const QVX_DBO_Elem&) = delete;

    /// Reads what of `bits` and the default bits is missing; true when all of them are read and the table has
    /// rows.
    virtual bool initInformation(int bits);
    /// The first row carrying `number`, -1 none (-2 no number column, -3 empty table); `count` (may be null)
    /// receives how many rows carry it.
    virtual int getInr(int number, int* count) const;
    virtual QString getTitle(int element, int language);
    virtual int rename(int element, QString title);
    /// The position of `node` among the node words of `row`: -3 negative row, -2 no node column, -1 not there.
    virtual int indxOfNode(int node, int row) const;
    /// Over every row carrying `number`: without `matches` the first position found; with it every (row,
    /// position) is appended and the answer is the number of rows matched; -1 none.
    virtual int indxOfNode(int node, int number, std::vector<std::pair<int, int>>* matches) const;
    /// A value of `row` at `position` (first word mod 1024, words - 1 = position / 1024) as a class: 2 defined,
    /// 64 some zero, 96 all zero, 128 some undefined, 160 all undefined or none, 256 outside the row.
    virtual int getVal(int row, int position, int type, dboReadVal* out, int language);
    virtual int getErgEnr(strcDBO_Qdb_Get& request);
    virtual int getErgInr(strcDBO_Qdb_Get& request, int& count, float& x);
    /// Reads the element row of the current-values context (`setCurValues`) into a new line of its view
    /// through its element items, in `language`: 0 a line was kept; -1 none (no item delivered a value, one
    /// dropped the line, a pair filter rejected it, or there are no items); 1 reading must stop (an item said
    /// so, or the view had no row memory); 2 without a context.
    virtual int readValues(int language, void* ignored);
    virtual int funct(void* any);
    /// The number of the first row whose title contains (mode below 1) or equals `text`: -1 none, -2 titles not
    /// read, -3 no table.
    virtual int getNr(QString text, int mode, Qt::CaseSensitivity sensitivity) const;
    /// The number of row -`row`; -99999 for a positive argument, a row outside or no number column.
    virtual int getNr(int row) const;
    virtual QString getNrAsString(int element);
    virtual int getGroup(int element) const;
    virtual int getNodesNumber(int element) const;
    virtual int getNode(int element, int k) const;
    virtual int getAtElem(int element, int k) const;
    virtual int getAnzAtElem(int element, int* out, int capacity) const;
    virtual int initIterator(QVX_DBO_Iter* iterator, int mode);
    virtual QVX_Trans getTran(int element);
    virtual int getTranIndex(int element) const;
    virtual QVX_Trans getTranViaIndex(int index);

    QVX_DBO_Qdb* getQdbPt() const;
    int getIsRead() const;
    int getMayRead() const;
    int getAlwaysToRead() const;
    int getEtypId() const;
    int getCommonBit() const;
    std::vector<strcQdbUp> getCurUp() const;
    strcReadCurVal* getCurValues() const;
    void setCurValues(strcReadCurVal* values);
    int getStatusScan(int key) const;
    int setStatusScan(int key, int value);
    /// The title, else (for language -1 or more) a catalogue text and the number.
    QString getName(int element, int language, const char* textCode = nullptr);
    int getPosition(int bit, int k) const;
    bool initEnr() { return initInformation(0x1); }
    bool initNodes() { return initInformation(0x4); }
    bool initTran() { return initInformation(0x80); }
    /// The read result: -(rows) once read, 0 nothing asked, above 0 a failure.
    int isValid(int bits);
    int set(int bits);
    int getAnz() const;

    QVX_DBO_ElemData* data() const { return d_.get(); }

  protected:
    explicit QVX_DBO_Elem(std::unique_ptr<QVX_DBO_ElemData> data);

  private:
    std::unique_ptr<QVX_DBO_ElemData> d_;
};
