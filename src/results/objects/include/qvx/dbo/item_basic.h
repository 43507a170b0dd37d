#pragma once

// A basic item: one column of a result record, `lenVal` 32-bit words from word `pos` of every record of its
// record head. Reading a record copies the words into the item's slots of a result row and judges them
// (present, zero, undefined, missing); scanning asks record by record whether the item has acceptable values.
//
// Value codes of a record: 288 no value word in the record, 160 all undefined (-99999), 96 all zero, else 2
// plus 128 (some undefined), 64 (some zero) and 256 (some beyond the record's end).
//
// Read answers: 0 values taken, 3 taken but rejected by the item's filter, -2 rejected (undefined or
// missing), -3 rejected (zero). Scan answers -2 while the item still needs scanning, else 0.

#include <memory>
#include <vector>

#include "qvx/dbo/item.h"

class QVX_DBO_ItemHeadDataDef;
class QVX_DBO_Result;
class QVX_DBO_ResultRead;

/// The counts of one record's value words, and the code they give.
struct ItemValueCounts {
    int zero = 0;
    int undefined = 0;
    int present = 0;
};

/// The value code of words `pos` to `pos + lenVal - 1` of a record of `words` words, for an item of dimension
/// code `dim` (0 and below -13 integer, text values for -23 to -20).
int classifyItemValues(const std::int32_t* record, int words, int pos, int lenVal, int dim);

class QVX_DBO_ItemBasic : public QVX_DBO_Item {
  public:
    /// A catalogue item. It enters `head`'s items when a head is given.
    QVX_DBO_ItemBasic(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                      const QString& refLongName, const QString& defaultLongName, int dim, int rich, int bitsDef,
                      int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head, const strcItemId& referenceId,
                      int pos);
    ~QVX_DBO_ItemBasic() override;

    QVX_DBO_Item* newRef() override;
    QVX_DBO_ItemHead* getHead() override { return basicData().head; }
    /// Fails (code 1211) when definition bits 0 to 1 exclude the kind of system of the list's database:
    /// 1 kinds 10 to 19, 2 kinds 30 to 39, 3 every kind but 0; a negative kind always fails.
    bool generalScan(int mode) override;
    int scan(strcDBO_Qdb_Get& request) override;
    int read(strcDBO_Qdb_Get& request) override;

    // Definition fields.
    QVX_DBO_ItemHead* getHeadDef() const { return basicDef().head; }
    int getPos() const { return basicDef().pos; }
    int getRich() const { return basicDef().rich; }
    int getLenVal() const { return basicDef().lenVal; }
    const strcItemId& getReferenceItemId() const { return basicDef().referenceId; }
    void setHeadDef(QVX_DBO_ItemHead* head);
    void setPos(int pos);
    void setRich(int rich);
    void setLenVal(int lenVal);
    void setReference(const strcItemId& id);
    /// The text form of the reference id.
    QString getReference() const { return basicDef().referenceId.getFullName(); }
    /// The reference id names an item (its record word or high item word is not 0).
    bool hasReference() const;
    /// With a reference, below input level 1024 and with bit 16 in the input level + 1.
    bool useReference() const;

    // This use.
    void setHead(QVX_DBO_ItemHead* head) { basicData().head = head; }
    /// Clears the definition's and this use's head where they are `head`.
    void delHead(QVX_DBO_ItemHead* head);
    /// The element kind of this use's head, else of the definition's head, else -10000000.
    int getEtypIdHead() const;
    /// The key high and key-word-list id of the definition's head; -99999 without one.
    int getKwh() const;
    int getKwlId() const;
    /// The result view of this use's head; null without one.
    QVX_DBO_Result* getPtResults() const;
    /// The head's reading view for `list`, emptied, recording an empty reading of the head's key; null
    /// without a head.
    QVX_DBO_ResultRead* newResult(QVX_DBO_ItemList* list);
    void setReference(QVX_DBO_ItemBasic* item) { basicData().referenceItem = item; }
    QVX_DBO_ItemBasic* getReferenceItem() const { return basicData().referenceItem; }
    void setCurResultPos(int pos) { basicData().resultPos = pos; }
    int getCurResultPos() const { return basicData().resultPos; }
    /// Turns the direction words on (only for direction kinds 7 to 26) or off; answers the setting.
    bool setWithDirection(bool on);
    bool withDirection() const { return basicData().withDirection; }
    /// The first direction slot; at 0 or more also where the direction words lie and how many there are.
    void setCurDirectionPos(int pos);
    int getCurDirectionPos(int* count = nullptr) const;
    /// Tells the item's filters where its values lie in a row.
    void setPosLenForCheck();

    /// The number of direction words of direction code `rich`, and their word position.
    static int directionCount(int rich);
    static int directionWordPos(int rich);

    /// A head definition this item entered: the item leaves it when destroyed.
    void enteredHead(const std::shared_ptr<QVX_DBO_ItemHeadDataDef>& definition);

  protected:
    QVX_DBO_ItemBasic(std::shared_ptr<QVX_DBO_ItemDataDef> definition, std::unique_ptr<QVX_DBO_ItemData> data,
                      int classId);
    /// A copy with its own private data, sharing the definition; it enters no head.
    QVX_DBO_ItemBasic(const QVX_DBO_ItemBasic& other);
    /// A reference of `origin`: fresh private data, `origin`'s definition.
    explicit QVX_DBO_ItemBasic(QVX_DBO_ItemBasic* origin);

    const QVX_DBO_ItemBasicDataDef& basicDef() const { return definition<QVX_DBO_ItemBasicDataDef>(); }
    QVX_DBO_ItemBasicData& basicData() const { return static_cast<QVX_DBO_ItemBasicData&>(*getPtData()); }
    /// The value code of the item in the request's record.
    int classify(const strcDBO_Qdb_Get& request) const;
    /// The answer of a read whose value code `code` was refused: -3 for zero values, else -2.
    static int rejectionOf(int code);
    /// 3 when the item's own filters (pair filters aside) reject the row, else 0.
    int checkOwnFilters(const strcDBO_Qdb_Get& request) const { return getFilter() ? filteredOut(request) : 0; }

  private:
    int filteredOut(const strcDBO_Qdb_Get& request) const;

    std::vector<std::weak_ptr<QVX_DBO_ItemHeadDataDef>> enteredHeads_;
};
