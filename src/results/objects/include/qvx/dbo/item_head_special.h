#pragma once

// Record heads whose records need more than the plain head's reading:
// - `QVX_DBO_ItemHeadRSET` makes its heads and columns from the result sets of the database (one head
//   "rst_<number>" per set, its columns and four fixed items), again whenever the database changed;
// - `QVX_DBO_ItemHeadSECT__AK`, `SECT__PT`, `SECT__SP` accept a section-result record by the signs of its
//   words 1 and 2 and the flag bits of word 2, as the selection bits of the item they were made from ask;
// - `QVX_DBO_ItemHeadSLVL__RS` and `QVX_DBO_ItemHeadSPRI_RES` complete a copy of each record (storey levels
//   to 21 words, springs to 53 words with the spring's local axes) before the plain head reads it.
//
// Every head answers as the plain head: 0 taken, -2 skipped, 4 no more records of the key. A copy shares the
// definition and has its own private data.

#include <optional>
#include <vector>

#include "qvx/dbo/item_head_kinds.h"
#include "qvx/dbo/qdb.h"

class QVX_DBO_ElemRset;
class QVX_DBO_ElemSpri;
class QVX_DBO_ItemList;

/// What a definition of the result sets was made from: a database (index and file name) and its update list.
/// Update numbers count within one database, so another database may repeat them with other sets.
struct QVX_DBO_ResultSetSource {
    int index = 0;
    QString name;
    std::vector<strcQdbUp> updates;
    friend bool operator==(const QVX_DBO_ResultSetSource&, const QVX_DBO_ResultSetSource&) = default;
};

class QVX_DBO_ItemHeadRSETData : public QVX_DBO_ItemHeadData {
  public:
    using QVX_DBO_ItemHeadData::QVX_DBO_ItemHeadData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    QVX_DBO_ElemRset* sets = nullptr;  ///< not owned
    /// The source of the last definition; none before the first and after sets that could not be read.
    std::optional<QVX_DBO_ResultSetSource> definedFrom;

  protected:
    QVX_DBO_ItemHeadRSETData(const QVX_DBO_ItemHeadRSETData&) = default;
};

class QVX_DBO_ItemHeadRSET : public QVX_DBO_ItemHead {
  public:
    explicit QVX_DBO_ItemHeadRSET(const QVX_DBO_HeadArgs& args = {});
    explicit QVX_DBO_ItemHeadRSET(QVX_DBO_ItemHeadRSET* origin);
    QVX_DBO_ItemHeadRSET(const QVX_DBO_ItemHeadRSET& other) = default;
    QVX_DBO_ItemHeadRSET& operator=(const QVX_DBO_ItemHeadRSET& other) = default;

    QVX_DBO_Item* newRef() override;
    /// Defines the result sets in the head's own list, then the plain head's check.
    bool generalScan(int mode) override;

    /// Makes or updates the heads and columns of the database's result sets in `list`. The same database
    /// with the same update list as at the last definition: true at once. Without a list false; without readable result
    /// sets every result-set item has status 1201 and the answer is false; false also when the list refuses a new head.
    bool define(QVX_DBO_ItemList* list);

  private:
    QVX_DBO_ItemHeadRSETData& rsetData() const { return static_cast<QVX_DBO_ItemHeadRSETData&>(*getPtData()); }
    /// The head of result set `nr` in `list`, made when missing; null when the list refuses it.
    QVX_DBO_ItemHead* headOfSet(QVX_DBO_ItemList* list, int nr);
    void defineColumns(QVX_DBO_ItemList* list, QVX_DBO_ItemHead* head, int nr, const strcErrUp& status);
    void defineFixedItems(QVX_DBO_ItemList* list, QVX_DBO_ItemHead* head, const strcErrUp& status);
};

/// The section-result heads: `Family` is the class id ("SECT__AK", "SECT__PT", "SECT__SP").
template <int Family>
class QVX_DBO_ItemHeadSection : public QVX_DBO_ItemHead {
  public:
    explicit QVX_DBO_ItemHeadSection(const QVX_DBO_HeadArgs& args = {});
    explicit QVX_DBO_ItemHeadSection(QVX_DBO_ItemHeadSection* origin);
    QVX_DBO_ItemHeadSection(const QVX_DBO_ItemHeadSection& other) = default;
    QVX_DBO_ItemHeadSection& operator=(const QVX_DBO_ItemHeadSection& other) = default;

    QVX_DBO_Item* newRef() override;
    /// The plain head's scan, then the acceptance test.
    int scan(strcDBO_Qdb_Get& request) override;
    /// The same as `scan`: a record is read only when the test accepts it.
    int read(strcDBO_Qdb_Get& request) override;

    /// Whether a record with words 1 and 2 is accepted under the selection bits `bits`.
    static bool accepts(std::int32_t word1, std::int32_t word2, int bits);
};

using QVX_DBO_ItemHeadSECT__AK = QVX_DBO_ItemHeadSection<QVX_DBO_Item::head_sect_ak_class>;
using QVX_DBO_ItemHeadSECT__PT = QVX_DBO_ItemHeadSection<QVX_DBO_Item::head_sect_pt_class>;
using QVX_DBO_ItemHeadSECT__SP = QVX_DBO_ItemHeadSection<QVX_DBO_Item::head_sect_sp_class>;

extern template class QVX_DBO_ItemHeadSection<QVX_DBO_Item::head_sect_ak_class>;
extern template class QVX_DBO_ItemHeadSection<QVX_DBO_Item::head_sect_pt_class>;
extern template class QVX_DBO_ItemHeadSection<QVX_DBO_Item::head_sect_sp_class>;

/// Storey-level results, completed to 21 words.
class QVX_DBO_ItemHeadSLVL__RS : public QVX_DBO_ItemHeadCompleting {
  public:
    explicit QVX_DBO_ItemHeadSLVL__RS(const QVX_DBO_HeadArgs& args = {});
    explicit QVX_DBO_ItemHeadSLVL__RS(QVX_DBO_ItemHeadSLVL__RS* origin);
    QVX_DBO_Item* newRef() override;

  protected:
    Completion complete(strcDBO_Qdb_Get& request, bool forScan) override;
};

class QVX_DBO_ItemHeadSPRI_RESData : public QVX_DBO_ItemHeadCompletionData {
  public:
    using QVX_DBO_ItemHeadCompletionData::QVX_DBO_ItemHeadCompletionData;
    std::unique_ptr<QVX_DBO_ItemData> clone() const override;

    QVX_DBO_ElemSpri* springs = nullptr;  ///< not owned

  protected:
    QVX_DBO_ItemHeadSPRI_RESData(const QVX_DBO_ItemHeadSPRI_RESData&) = default;
};

/// Spring results, completed to 53 words with the spring's local axes.
class QVX_DBO_ItemHeadSPRI_RES : public QVX_DBO_ItemHeadCompleting {
  public:
    explicit QVX_DBO_ItemHeadSPRI_RES(const QVX_DBO_HeadArgs& args = {});
    explicit QVX_DBO_ItemHeadSPRI_RES(QVX_DBO_ItemHeadSPRI_RES* origin);
    QVX_DBO_Item* newRef() override;
    /// Fetches the springs through the head's own list, then the plain head's check.
    bool generalScan(int mode) override;
    /// Whether the database of `list` has springs with their local axes.
    bool define(QVX_DBO_ItemList* list);

  protected:
    Completion complete(strcDBO_Qdb_Get& request, bool forScan) override;

  private:
    QVX_DBO_ItemHeadSPRI_RESData& springData() const {
        return static_cast<QVX_DBO_ItemHeadSPRI_RESData&>(*getPtData());
    }
};
