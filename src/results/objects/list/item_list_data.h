#pragma once

// The private data of an item list.

#include <qvx/dbo/filter.h>
#include <qvx/dbo/item_list.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

struct QVX_DBO_ItemList::Data {
    HeadMap heads;
    bool headsChanged = false;
    BasicMap basics;
    bool basicsChanged = false;
    KwMap keywordMap;
    /// For each referenced basic item the items that read through it.
    std::map<QVX_DBO_ItemBasic*, std::set<QVX_DBO_ItemBasic*>> references;
    bool listsChanged = false;
    bool ownsDatabase = false;
    /// The id last asked of `findHead` and its answer (also a miss).
    std::optional<std::pair<strcItemId, QVX_DBO_ItemHead*>> headCache;
    int updateNo = 0;
    /// The database the keys' update numbers were asked of; 0 before the first ask.
    std::uint64_t databaseIdentity = 0;
    /// The update number at which the heads were last defined for the database; none yet.
    std::optional<int> headsDefinedAt;
    /// The plan of the last key-low scan.
    ReadingPlan kwlPlan;
    std::unique_ptr<QVX_DBO_FilterSet> filter;
    int langua = 1;
    int version = -99999;
    /// The last reading stopped because a view had no row memory.
    bool readFailed = false;
};

/// Whether an update number the database answered is the code of an ask that failed (its status then tells
/// the failure), rather than a number or the -99999 of a key without records.
inline bool updateAskFailed(int updateNo) {
    constexpr int last_code_without_failure = 3;
    constexpr int without_records = -99999;
    return updateNo < -last_code_without_failure && updateNo != without_records;
}
