#pragma once

// The two records of a result item: its definition (what the item is; shared by an item and the references
// made from it, and never changed while shared) and its private data (what one item or reference finds while
// scanning and reading; always the object's own).

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "qvx/dbo/item_id.h"

class QVX_DBO_FilterSet;
class QVX_DBO_Item;
class QVX_DBO_ItemBasic;
class QVX_DBO_ItemHead;
class QVX_DBO_ItemList;
struct strcReadCurVal;

/// One scan or read status: kind (2 a full record; 1 or less carries no separate saved error), a status code,
/// the check level it was found at, the database's update number then, and the best code saved across runs.
struct strcErrUp {
    int kind = 2;
    int error = 9999;
    int chkLevel = 9999;
    int updateNo = -100000;
    int savedError = 9999;
};

/// One decided-or-not bit per key low of a key-word list. Bits are decided in increasing order; `last` is
/// the last decided index (-1 none).
struct kwlField {
    int last = -1;
    int size = 0;
    std::vector<std::uint32_t> words;
};

class QVX_DBO_ItemDataDef {
  public:
    /// Null texts are stored empty; the two default names are trimmed, the reference names kept as given.
    QVX_DBO_ItemDataDef(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                        const QString& refLongName, const QString& defaultLongName, int bitsDef, int minChkLevel,
                        int etypId, int dim);
    virtual ~QVX_DBO_ItemDataDef();

    /// A copy of the whole definition, of its own class.
    virtual std::shared_ptr<QVX_DBO_ItemDataDef> clone() const;

    strcItemId itemId;
    QString refShortName;      ///< a text with catalogue codes
    QString defaultShortName;  ///< a plain text or language sections
    QString refLongName;
    QString defaultLongName;
    int bitsDef = 0;
    int minChkLevel = 143;
    int etypId = 0;
    int dim = -99999;

  protected:
    QVX_DBO_ItemDataDef(const QVX_DBO_ItemDataDef&) = default;
    QVX_DBO_ItemDataDef& operator=(const QVX_DBO_ItemDataDef&) = default;
};

class QVX_DBO_ItemBasicDataDef : public QVX_DBO_ItemDataDef {
  public:
    QVX_DBO_ItemBasicDataDef(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                             const QString& refLongName, const QString& defaultLongName, int bitsDef, int minChkLevel,
                             int etypId, int dim);
    std::shared_ptr<QVX_DBO_ItemDataDef> clone() const override;
    /// Copies the item-definition part (id, texts, bits, check level, element kind, dimension); the basic
    /// fields stay.
    QVX_DBO_ItemBasicDataDef& operator=(const QVX_DBO_ItemDataDef& other);

    QVX_DBO_ItemHead* head = nullptr;  ///< not owned
    int pos = 0;
    int rich = 0;
    int lenVal = 1;
    strcItemId referenceId{};

  protected:
    QVX_DBO_ItemBasicDataDef(const QVX_DBO_ItemBasicDataDef&) = default;
};

/// The private data of every item.
class QVX_DBO_ItemData {
  public:
    QVX_DBO_ItemData(int bits, QVX_DBO_Item* madeFrom);
    virtual ~QVX_DBO_ItemData();
    QVX_DBO_ItemData& operator=(const QVX_DBO_ItemData&) = delete;

    /// A copy of its own class: filter set and bit fields copied, the not owned pointers kept.
    virtual std::unique_ptr<QVX_DBO_ItemData> clone() const;

    QVX_DBO_ItemList* list = nullptr;  ///< not owned
    QVX_DBO_Item* madeFrom = nullptr;  ///< the item a reference was made from; not owned
    int bits = 0;
    strcErrUp scan;
    strcErrUp read;
    int inputLevel = 0;
    bool toRead = false;
    bool toScan = false;
    kwlField kwlScan;
    kwlField kwlRead;
    std::unique_ptr<QVX_DBO_FilterSet> filter;
    strcReadCurVal* curValues = nullptr;  ///< not owned

  protected:
    QVX_DBO_ItemData(const QVX_DBO_ItemData& other);
};

/// The private data of a basic item: where its values go in a result row, and where its direction words are.
class QVX_DBO_ItemBasicData : public QVX_DBO_ItemData {
  public:
    QVX_DBO_ItemBasicData(int bits, QVX_DBO_Item* madeFrom);
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    QVX_DBO_ItemHead* head = nullptr;            ///< the head of this use; not owned
    QVX_DBO_ItemBasic* referenceItem = nullptr;  ///< not owned
    int resultPos = 0;
    int directionPos = -1;
    int directionCount = 0;
    int directionWordPos = 0;
    bool withDirection = false;

  protected:
    QVX_DBO_ItemBasicData(const QVX_DBO_ItemBasicData&) = default;
};

/// Copies the first min(source, destination count) words of `source` to `destination` and sets the rest of
/// `destination` (up to `destinationCount`) to 0.
void copyWordsPadded(const std::int32_t* source, int sourceCount, std::int32_t* destination, int destinationCount);
