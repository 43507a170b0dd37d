#pragma once

// A record head: the item that stands for one record kind of a result database. It holds how the records
// are keyed (key high `kwh`, key-word-list id `kwlId`, key-word string), how many words a record has
// (`kwLen`), how many records of a key are read (`maxRec`), which records are selected (selectors on the
// leading words), the version of the record kind, and its columns (basic items).
//
// The item lists hand every record to the head first: `read` answers 0 (taken), -2 (skipped) or 4 (no more
// records of this key).
//
// Selector codes: a plain number n asks for word = n; -99999900 none; -99999901 "*" any; -99999902 "+" > 0;
// -99999903 "0+"/"Z+" >= 0; -99999904 "0-"/"Z-" <= 0; -99999905 "-" < 0; -99999906 "Z!" != 0; -99999907 "&b"
// word AND b; -99999908 a pattern over 8 characters; -99999910 > 32768 and -99999911 1 to 32767 (set by
// builders); -99999920 - m, -99999930 - m, -99999940 - m digit patterns of m characters (positive, after "-",
// after "*" or starting with "?"), "?" standing for any digit.

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qvx/dbo/item.h"

class QVX_DBO_ItemBasic;
class QVX_DBO_Result;
class QVX_DBO_ResultRead;

inline constexpr int qvx_dbo_no_selector = -99999900;
inline constexpr int qvx_dbo_no_kwl_id = -10000000;

class QVX_DBO_ItemHeadDataDef : public QVX_DBO_ItemDataDef {
  public:
    /// The columns in the order they entered, each with the number of columns before it then.
    using ItemMap = std::vector<std::pair<QVX_DBO_ItemBasic*, int>>;

    QVX_DBO_ItemHeadDataDef(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                            const QString& refLongName, const QString& defaultLongName, int bitsDef, int minChkLevel,
                            int etypId);
    std::shared_ptr<QVX_DBO_ItemDataDef> clone() const override;

    bool contains(const QVX_DBO_ItemBasic* item) const;
    /// Removes `item` wherever it stands; answers whether it stood there.
    bool removeItem(const QVX_DBO_ItemBasic* item);

    int kwLen = 0;
    int kwh = 0;
    int kwlId = qvx_dbo_no_kwl_id;
    std::string kwlStr;  ///< at most 4 characters
    int maxRec = 0;
    std::vector<int> selCodes;
    std::vector<std::string> selNames;  ///< at most 8 characters each
    std::vector<int> selExtras;
    int version = 0;
    ItemMap items;
    bool changed = false;
    bool maxRecScan = false;

  protected:
    QVX_DBO_ItemHeadDataDef(const QVX_DBO_ItemHeadDataDef&) = default;
};

class QVX_DBO_ItemHeadData : public QVX_DBO_ItemData {
  public:
    explicit QVX_DBO_ItemHeadData(QVX_DBO_Item* madeFrom = nullptr);
    ~QVX_DBO_ItemHeadData() override;
    /// A copy with its own copy of an owned key-low list and no result view.
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    /// The selected key lows: the owned list, or a borrowed one; null for none.
    const std::vector<int>* selectedKwls = nullptr;
    std::vector<int> ownedKwls;
    bool ownsKwls = false;
    std::unique_ptr<QVX_DBO_Result> result;

  protected:
    QVX_DBO_ItemHeadData(const QVX_DBO_ItemHeadData& other);
};

class QVX_DBO_ItemHead : public QVX_DBO_Item {
  public:
    /// A head of its own definition. `kwlId` is kept only with a `kwlStr` (cut to 4 characters); `selNames`
    /// (`nSel` names, each cut to 8 characters), `selCodes` and `selExtras` may each be null, as for `setSel`.
    QVX_DBO_ItemHead(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                     const QString& refLongName, const QString& defaultLongName, int bitsDef, int minChkLevel,
                     int etypId, int kwLen, int kwh, int kwlId, const char* kwlStr, int maxRec, int nSel,
                     const int* selCodes, const std::string* selNames, const int* selExtras, int version);
    /// An empty head: no id, no texts, bits 0, minimum check level 511.
    QVX_DBO_ItemHead();
    /// A copy with its own private data that shares the definition, as a reference does.
    QVX_DBO_ItemHead(const QVX_DBO_ItemHead& other);
    QVX_DBO_ItemHead& operator=(const QVX_DBO_ItemHead& other);
    ~QVX_DBO_ItemHead() override;

    QVX_DBO_Item* newRef() override;
    void newPtDataDef() override;
    QVX_DBO_ItemHead* getHead() override { return this; }
    /// Whether the database of the list holds the head's record kinds; else 1300 (input level 1300 and up),
    /// 1227 (no list), 1225 (no database), 1224 (no key-word-list kind), 1223 (no element kind) in the scan
    /// status.
    bool generalScan(int mode) override;
    /// The record test, then the scan rule with code 2.
    int scan(strcDBO_Qdb_Get& request) override;
    /// 4 beyond `maxRec` records, -2 for a record the selectors reject, else 0.
    int read(strcDBO_Qdb_Get& request) override;

    // Keying.
    int getKwLen() const { return headDef().kwLen; }
    void setKwLen(int kwLen);
    int getKwh() const { return headDef().kwh; }
    void setKwh(int kwh);
    int getKwlId() const { return headDef().kwlId; }
    const char* getKwlStr() const { return headDef().kwlStr.c_str(); }
    /// `kwlId` becomes -10000000; with a `kwlStr`, that (cut to 4 characters) and `kwlId` are kept.
    void setKwlId(int kwlId, const char* kwlStr);
    int getMaxRec() const { return headDef().maxRec; }
    void setMaxRec(int maxRec);
    bool getMaxRecScan() const { return headDef().maxRecScan; }
    void setMaxRecScan(bool on);
    int getVersion() const { return headDef().version; }
    void setVersion(int version);
    /// Replaces `kwLen` and `version` only where the head's are positive, the keying where the head has a
    /// key or a key-word-list id or `kwlStr` is given; the selectors from the names.
    void setKwDef(int kwLen, int kwh, int kwlId, const char* kwlStr, int nSel, const std::string* selNames,
                  int version);
    /// Fills what is asked (every pointer may be null) and answers the key-word string.
    const char* getKwDef(int* kwLen, int* kwh, int* kwlId, int* nSel, const int** selCodes, int* version) const;

    // Selection.
    int getAnzSel() const { return static_cast<int>(headDef().selCodes.size()); }
    /// The code of selector `i` (from 1; 0 and below the first); -99999900 beyond the last.
    int getSel(int i) const;
    int getSelZus(int i) const;
    /// The name of selector `i`; empty beyond the last.
    QString getSelStr(int i) const;
    const std::vector<std::string>& getSelStrList() const { return headDef().selNames; }
    /// The codes (null without selectors); `count` and `extras` (may be null) receive their number and values.
    const int* getSelList(int* count, const int** extras) const;
    /// Sets `n` selectors: names copied, codes and extra values copied or, when either is missing, parsed from
    /// the names. Nothing happens when all three are null.
    void setSel(int n, const std::string* names, const int* codes, const int* extras);
    /// The selector code of a text; `extra` (may be null) receives its extra value.
    static int getIdOfSelStr(const QString& text, int* extra);
    /// Keeps a copy of a non-empty list of selected key lows; an empty list leaves none.
    void setSelKwlList(const std::vector<int>& kwls);
    /// The selected key lows; null for none.
    const std::vector<int>* getSelKwlList() const { return headData().selectedKwls; }

    // Columns.
    /// Enters `item` (false when it is there already).
    bool addItem(QVX_DBO_ItemBasic* item);
    bool delItem(QVX_DBO_ItemBasic* item);
    /// Removes every column; answers how many there were.
    std::uint64_t delAllItems();
    bool checkLink(const QVX_DBO_ItemBasic* item) const { return headDef().contains(item); }
    /// The columns in the order they entered; false when there are none. Clears the changed mark.
    bool getMapBasicItemIterators(QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator* begin,
                                  QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator* end);
    bool mapBasicItemIsChanged() const { return headDef().changed; }

    // The result view.
    QVX_DBO_Result* getPtResults() const { return headData().result.get(); }
    /// Hands the result view to the caller.
    QVX_DBO_Result* disconnectPtResults() { return headData().result.release(); }
    /// The head's reading view for `list`, made or emptied, with no reading recorded.
    QVX_DBO_ResultRead* newResult(QVX_DBO_ItemList* list);

    // Names of key-word-list ids and element kinds.
    static QString longNameOfKwlId(int id);
    static QString shortNameOfKwlId(int id);
    static int dimOfKwlId(int id);

  protected:
    /// The definition the public constructor makes, for subclasses that pass their own private data.
    static std::shared_ptr<QVX_DBO_ItemHeadDataDef> makeDefinition(
        const strcItemId& id, const QString& refShortName, const QString& defaultShortName, const QString& refLongName,
        const QString& defaultLongName, int bitsDef, int minChkLevel, int etypId, int kwLen, int kwh, int kwlId,
        const char* kwlStr, int maxRec, int nSel, const int* selCodes, const std::string* selNames,
        const int* selExtras, int version);
    QVX_DBO_ItemHead(std::shared_ptr<QVX_DBO_ItemHeadDataDef> definition, std::unique_ptr<QVX_DBO_ItemHeadData> data,
                     int classId);
    /// A reference of `origin`.
    explicit QVX_DBO_ItemHead(QVX_DBO_ItemHead* origin);

    /// Uses `kwls` (not owned) when the head's key-word-list id is an element kind, else none.
    void setSelKwlList(const std::vector<int>* kwls);
    /// The selector test of the request's record.
    int testRecord(const strcDBO_Qdb_Get& request) const;

    const QVX_DBO_ItemHeadDataDef& headDef() const { return definition<QVX_DBO_ItemHeadDataDef>(); }
    QVX_DBO_ItemHeadDataDef& editHeadDef() { return editDefinition<QVX_DBO_ItemHeadDataDef>(); }
    QVX_DBO_ItemHeadData& headData() const { return static_cast<QVX_DBO_ItemHeadData&>(*getPtData()); }

  private:
    /// Tells every column of the definition in use that it stands in it.
    void registerItems();
    /// Makes the columns that name this head as theirs forget it.
    void releaseColumns();
};
