#pragma once

// Items that read no word of a record but tell something about the record as a whole, so that every result
// line shows which load case and which element it belongs to:
// - `QVX_DBO_ItemKwl` ("__kwl") the record's key low, such as its load-case number;
// - `QVX_DBO_ItemInr` ("___inr") the internal number (reader row) of the record's element, in the element
//   family of the record's head; its own filters judge the whole line;
// - `QVX_DBO_ItemIter` the same number, without filters and without a scan test of its own.
//
// Value class of a key low: 160 for -99999, 96 for 0, else 2. `read` and `scan` answer 0 (use the record) or
// -2 (skip it). A copy or a reference has its own private data and shares the definition.

#include "qvx/dbo/item_basic.h"

class QVX_DBO_Elem;

/// The private data of the internal-number and iteration items: the element family the last `generalScan`
/// found (not owned), or null.
class QVX_DBO_ItemInrData : public QVX_DBO_ItemBasicData {
  public:
    using QVX_DBO_ItemBasicData::QVX_DBO_ItemBasicData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    QVX_DBO_Elem* elem = nullptr;

  protected:
    QVX_DBO_ItemInrData(const QVX_DBO_ItemInrData&) = default;
};
using QVX_DBO_ItemIterData = QVX_DBO_ItemInrData;

class QVX_DBO_ItemKwl : public QVX_DBO_ItemBasic {
  public:
    /// Definition bit 0x10000 is added; the item enters `head` when one is given.
    /// Without arguments: no id or texts, dimension -99999, minimum check level 143, no values, no head.
    QVX_DBO_ItemKwl(const strcItemId& id = {}, const QString& refShortName = {}, const QString& defaultShortName = {},
                    const QString& refLongName = {}, const QString& defaultLongName = {}, int dim = -99999,
                    int rich = 0, int bitsDef = 0, int minChkLevel = 143, int etypId = 0, int lenVal = 0,
                    QVX_DBO_ItemHead* head = nullptr, const strcItemId& referenceId = {});
    QVX_DBO_ItemKwl(const QVX_DBO_ItemKwl& other) = default;
    QVX_DBO_ItemKwl& operator=(const QVX_DBO_ItemKwl& other);

    QVX_DBO_Item* newRef() override;
    /// The key low's class becomes the scan status when it is better; -2 while that status lies beyond the
    /// level it was found at (or is still unscanned), else 0.
    int scan(strcDBO_Qdb_Get& request) override;
    /// Stores the key low when its class is accepted at the input level, else -99999; always 0.
    int read(strcDBO_Qdb_Get& request) override;

    /// The class of a key low.
    static int classOfKwl(int kwl);

  protected:
    explicit QVX_DBO_ItemKwl(QVX_DBO_ItemKwl* origin);
};

class QVX_DBO_ItemInr : public QVX_DBO_ItemBasic {
  public:
    /// Definition bit 0x10000 is added; the item enters `head` when one is given.
    /// Without arguments: no id or texts, dimension -99999, minimum check level 143, no values, no head.
    QVX_DBO_ItemInr(const strcItemId& id = {}, const QString& refShortName = {}, const QString& defaultShortName = {},
                    const QString& refLongName = {}, const QString& defaultLongName = {}, int dim = -99999,
                    int rich = 0, int bitsDef = 0, int minChkLevel = 143, int etypId = 0, int lenVal = 0,
                    QVX_DBO_ItemHead* head = nullptr, const strcItemId& referenceId = {});
    QVX_DBO_ItemInr(const QVX_DBO_ItemInr& other) = default;
    QVX_DBO_ItemInr& operator=(const QVX_DBO_ItemInr& other);

    QVX_DBO_Item* newRef() override;
    /// Finds the element family of the head's element kind in the list's database: it must hold its
    /// numbers and at least one element. Scan status 2, or 1201 without a family.
    bool generalScan(int mode) override;
    /// Settles the scan status at 2; always 0: the item never skips a record on its own status.
    int scan(strcDBO_Qdb_Get& request) override;
    /// Stores the element's internal number (-1 for an element the family lacks, -99999 without a family);
    /// -2 when the item's own filters reject the line, else 0.
    int read(strcDBO_Qdb_Get& request) override;

  protected:
    QVX_DBO_ItemInr(std::shared_ptr<QVX_DBO_ItemDataDef> definition, std::unique_ptr<QVX_DBO_ItemData> data,
                    int classId);
    explicit QVX_DBO_ItemInr(QVX_DBO_ItemInr* origin, int classId);
    QVX_DBO_ItemInrData& inrData() const { return static_cast<QVX_DBO_ItemInrData&>(*getPtData()); }
    /// Looks the family up; `needsElements` also asks for at least one element.
    bool findFamily(bool needsElements);
    /// Writes the record element's internal number into the item's slot.
    void storeInternalNumber(strcDBO_Qdb_Get& request) const;
};

class QVX_DBO_ItemIter : public QVX_DBO_ItemInr {
  public:
    QVX_DBO_ItemIter(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                     const QString& refLongName, const QString& defaultLongName, int dim, int rich, int bitsDef,
                     int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head, const strcItemId& referenceId);
    /// No id or texts, bits 0x10000, check level 143, element kind 0, dimension -99999, no values, no head.
    QVX_DBO_ItemIter();
    QVX_DBO_ItemIter(const QVX_DBO_ItemIter& other) = default;
    QVX_DBO_ItemIter& operator=(const QVX_DBO_ItemIter& other);

    QVX_DBO_Item* newRef() override;
    /// As the internal-number item, but a family without elements is held too.
    bool generalScan(int mode) override;
    int scan(strcDBO_Qdb_Get& request) override;
    /// Stores the internal number; always 0.
    int read(strcDBO_Qdb_Get& request) override;

  protected:
    explicit QVX_DBO_ItemIter(QVX_DBO_ItemIter* origin);
};
