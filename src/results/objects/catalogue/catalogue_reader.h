#pragma once

// The state while the records of one catalogue key are read: the definition waiting to be finished (a head
// or an item), the head built last, and what its items inherit.

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_id.h"

class QVX_DBO_ItemBasic;
class QVX_DBO_ItemList;

namespace qvx::dbo::catalogue {

/// Puts a backslash before every backslash, apostrophe and double quote; answers whether it changed the text.
bool escapeText(QString& text);

class CatalogReader {
  public:
    explicit CatalogReader(QVX_DBO_ItemList* list);

    /// One record of the key (`kwl` its key low, `keyHint` negative when its key high holds only negative key
    /// lows); records of unknown types are passed over. A type-5 record is read in the layout of type 6.
    void readRecord(std::span<const std::int32_t> record, int kwl, int keyHint);
    /// Builds the head or item waiting to be finished.
    void finishPending();

  private:
    enum class Pending { none, item, head };
    struct Selector {
        std::string name;
        int code = qvx_dbo_no_selector;
        int extra = 0;
    };

    void clearTexts();
    void readHeadRecord(std::span<const std::int32_t> record, int kwl, int keyHint);
    void readTextRecord(std::span<const std::int32_t> record);
    void readShortName(const QString& text, int at);
    void readItemRecord(std::span<const std::int32_t> record);
    /// The older item layout (type 5) in the whole layout of type 6, which is longer; word 0 stays 5.
    static std::vector<std::int32_t> convertOlderItemRecord(std::span<const std::int32_t> record);
    /// The item's number of words, and the head's record length grown to hold them.
    void measureItem(std::span<const std::int32_t> record);
    /// The item of the same key in the min/max header head before this head, which extreme values refer to.
    void findExtremeReference();
    int itemCheckLevel() const;
    void finishHead();
    void finishItem();

    QVX_DBO_ItemList* list_;
    Pending pending_ = Pending::none;
    strcItemId headId_;
    strcItemId itemId_;
    std::string itemKey_;
    int kwh_ = -9999999;
    int kwlId_ = -9999999;
    std::string kwlStr_;
    int maxRec_ = 0;
    int pos_ = -1;
    int lenVal_ = 0;
    int dim_ = -99999;
    int rich_ = 0;
    int etypId_ = -10000000;
    int bitsDef_ = 0;
    int itemBits_ = 0;
    int version_ = 0;
    std::array<Selector, 2> selectors_;
    QString refShortName_;
    QString defaultShortName_;
    QString refLongName_;
    QString defaultLongName_;
    QVX_DBO_ItemHead* head_ = nullptr;
    QVX_DBO_ItemHead* earlierHead_ = nullptr;
    strcItemId referenceId_;
    QVX_DBO_ItemBasic* item_ = nullptr;
};

}  // namespace qvx::dbo::catalogue
