#pragma once

// Element items: columns whose value belongs to the object a result record is about (the nodes, group or
// thickness of an element, a value of a load case, the internal number itself) rather than to the record.
// Reading a record, the item asks the element reader of the open database for the record's row
// (`getErgInr`) and then for the value (`getVal`).
//
// The mode of an element item's definition: m0 the information bit of the reader that holds the value, m1
// the position selector within it, m2 the value type given to `getVal` (a status key for load-case items),
// m3 0.
//
// `generalScan` finds the reader and the value position anew in the database it scans in: it passes only
// when both exist. `read` and `scan` without a reader take the code 288 (nothing to read).

#include <array>
#include <memory>

#include "qvx/dbo/item_basic.h"

class QVX_DBO_Elem;
class QVX_DBO_Qdb;
union dboReadVal;

class QVX_DBO_ItemElemDataDef : public QVX_DBO_ItemBasicDataDef {
  public:
    using QVX_DBO_ItemBasicDataDef::QVX_DBO_ItemBasicDataDef;
    std::shared_ptr<QVX_DBO_ItemDataDef> clone() const override;

    std::array<int, 4> mode{};

  protected:
    QVX_DBO_ItemElemDataDef(const QVX_DBO_ItemElemDataDef&) = default;
};

class QVX_DBO_ItemElemData : public QVX_DBO_ItemBasicData {
  public:
    using QVX_DBO_ItemBasicData::QVX_DBO_ItemBasicData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    QVX_DBO_Elem* elem = nullptr;  ///< the reader found by the last scan; not owned
    int valuePos = -1;             ///< reader position + (lenVal - 1) x 1024
    int kwh = 0;

  protected:
    QVX_DBO_ItemElemData(const QVX_DBO_ItemElemData&) = default;
};

// The internal-number, load-case and cross-section items add nothing to these records.
using QVX_DBO_ItemElemInrDataDef = QVX_DBO_ItemElemDataDef;
using QVX_DBO_ItemElemInrData = QVX_DBO_ItemElemData;
using QVX_DBO_ItemElemLcDataDef = QVX_DBO_ItemElemDataDef;
using QVX_DBO_ItemElemLcData = QVX_DBO_ItemElemData;
using QVX_DBO_ItemElemCrosDataDef = QVX_DBO_ItemElemDataDef;
using QVX_DBO_ItemElemCrosData = QVX_DBO_ItemElemData;

class QVX_DBO_ItemElem : public QVX_DBO_ItemBasic {
  public:
    /// The definition bits get 0x10000, the word position is 0 and the mode (0, 0, 0, 0); the item enters
    /// `head` when one is given.
    QVX_DBO_ItemElem(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                     const QString& refLongName, const QString& defaultLongName, int dim, int rich, int bitsDef,
                     int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head, const strcItemId& referenceId);

    QVX_DBO_Item* newRef() override;
    /// Codes: 1227 no item list, 1225 no database, 1223 the head's element kind absent, 1201 no reader or
    /// position, 2 found (mode 1 stores 255 as scan status and saved error instead).
    bool generalScan(int mode) override;
    /// -2 while the item still needs scanning, else 0. Without a record every row of the reader is tried.
    int scan(strcDBO_Qdb_Get& request) override;
    /// 0 taken, -2 rejected (undefined, missing or by the item's filter), -3 rejected (zero).
    int read(strcDBO_Qdb_Get& request) override;
    /// The same for reader row `object`, writing into `row` from the item's result position.
    virtual int read(int object, dboReadVal* row, int language);

    /// m0; m1 to m3 into the pointers that are given.
    int getMode(int* m1, int* m2, int* m3) const;
    void setMode(int m0, int m1, int m2, int m3);
    QVX_DBO_Elem* getElemPt() const { return elemData().elem; }
    /// The value position the last scan found; -1 none.
    int getPos() const { return elemData().valuePos; }
    int getKwh() const { return elemData().kwh; }
    void setKwh(int kwh) { elemData().kwh = kwh; }

  protected:
    QVX_DBO_ItemElem(std::shared_ptr<QVX_DBO_ItemDataDef> definition, std::unique_ptr<QVX_DBO_ItemData> data,
                     int classId);
    /// A reference of `origin` with fresh private data, of class `classId`.
    QVX_DBO_ItemElem(QVX_DBO_ItemElem* origin, int classId);

    /// A catalogue definition: `bitsDef` | 0x10000, position 0, mode 0.
    static std::shared_ptr<QVX_DBO_ItemElemDataDef> makeDefinition(
        const strcItemId& id, const QString& refShortName, const QString& defaultShortName, const QString& refLongName,
        const QString& defaultLongName, int dim, int rich, int bitsDef, int minChkLevel, int etypId, int lenVal,
        QVX_DBO_ItemHead* head, const strcItemId& referenceId);
    /// Enters `head` when one is given (the end of every catalogue constructor).
    void enter(QVX_DBO_ItemHead* head);

    const std::array<int, 4>& mode() const { return definition<QVX_DBO_ItemElemDataDef>().mode; }
    QVX_DBO_ItemElemData& elemData() const { return static_cast<QVX_DBO_ItemElemData&>(*getPtData()); }
    /// The database of the item's list; null without list or database.
    QVX_DBO_Qdb* database() const;
    /// Records `code` at the input level as the scan status.
    void recordScan(int code);
    /// When `elem` has information m0 and rows: the reader position of m1 (0 or more), widened by lenVal.
    int valuePosition(QVX_DBO_Elem* elem) const;
    /// Whether the item's filter (pair filters aside) rejects the row's first `written` slots.
    bool filterRejects(const void* row, int written) const;
    /// The answer of a read whose value code is `code`, the item's filter judging the row's first `written`
    /// slots.
    int judged(int code, const void* row, int written);
    /// The row of the request's record in the reader; -1 without a reader.
    int recordRow(strcDBO_Qdb_Get& request) const;
};

class QVX_DBO_ItemElemInr : public QVX_DBO_ItemElem {
  public:
    QVX_DBO_ItemElemInr(const strcItemId& id = {}, const QString& refShortName = {},
                        const QString& defaultShortName = {}, const QString& refLongName = {},
                        const QString& defaultLongName = {}, int dim = -99999, int rich = 0, int bitsDef = 0,
                        int minChkLevel = 143, int etypId = 0, int lenVal = 0, QVX_DBO_ItemHead* head = nullptr,
                        const strcItemId& referenceId = {});

    QVX_DBO_Item* newRef() override;
    /// Passes (code 2) when the head's reader has its numbers and rows, else 1201.
    bool generalScan(int mode) override;
    /// The read error becomes 2 (unless 1, 2, -1 or -2); always 0.
    int scan(strcDBO_Qdb_Get& request) override;
    /// The record's row into the first slot (-99999 without a reader); 0, or -2 by the item's filter.
    int read(strcDBO_Qdb_Get& request) override;
    int read(int object, dboReadVal* row, int language) override;

  protected:
    explicit QVX_DBO_ItemElemInr(QVX_DBO_ItemElemInr* origin);

  private:
    /// The given status becomes 2 unless it is already 1 or 2 (either sign).
    static int settled(int error);
};

class QVX_DBO_ItemElemLc : public QVX_DBO_ItemElem {
  public:
    QVX_DBO_ItemElemLc(const strcItemId& id = {}, const QString& refShortName = {},
                       const QString& defaultShortName = {}, const QString& refLongName = {},
                       const QString& defaultLongName = {}, int dim = -99999, int rich = 0, int bitsDef = 0,
                       int minChkLevel = 143, int etypId = -10000072, int lenVal = 0, QVX_DBO_ItemHead* head = nullptr,
                       const strcItemId& referenceId = {});

    QVX_DBO_Item* newRef() override;
    /// Passes (code 2) when the load-case reader has the value and, for a status key m2 above 0, the
    /// database has what the key names (decided once per reader); else 1201.
    bool generalScan(int mode) override;

  protected:
    explicit QVX_DBO_ItemElemLc(QVX_DBO_ItemElemLc* origin);

  private:
    /// 2 when the database has what status key m2 names, else 1201.
    int statusOf(QVX_DBO_Elem& cases, int m2) const;
};

/// Values of the cross-section a result record names: m0 the section reader's detail bit, m1 a negative value
/// code of the reader's value function, m2 the section property bits the value needs (0 none).
class QVX_DBO_ItemElemCros : public QVX_DBO_ItemElem {
  public:
    QVX_DBO_ItemElemCros(const strcItemId& id = {}, const QString& refShortName = {},
                         const QString& defaultShortName = {}, const QString& refLongName = {},
                         const QString& defaultLongName = {}, int dim = -99999, int rich = 0, int bitsDef = 0,
                         int minChkLevel = 143, int etypId = -10000069, int lenVal = 0,
                         QVX_DBO_ItemHead* head = nullptr, const strcItemId& referenceId = {});

    QVX_DBO_Item* newRef() override;
    /// Passes (code 2) when the section reader has the information m0 and rows and the value code applies
    /// (m2 below 1, or sharing a bit with the sections' property bits); else 1201.
    bool generalScan(int mode) override;
    /// Without a record: 0 for a value code below -1, else the element scan; with one, -2 while the item
    /// still needs scanning, else 0.
    int scan(strcDBO_Qdb_Get& request) override;
    /// 0 taken, -2 rejected (undefined, missing or by the item's filter), -3 rejected (zero).
    int read(strcDBO_Qdb_Get& request) override;
    /// 0 when the section of key low `kwl` holds the property bits the item's head selects, else -2.
    int validKwl(int kwl);

  protected:
    explicit QVX_DBO_ItemElemCros(QVX_DBO_ItemElemCros* origin);

  private:
    /// The value function's answer for the request's record into `out` from slot `index`.
    int valueOf(strcDBO_Qdb_Get& request, dboReadVal* out, int index, int lenVal);
    /// The head's first selector for value codes that take words of the record, else 0.
    int selector() const;
};
