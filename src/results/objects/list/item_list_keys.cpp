// The item list's keys: which heads read a database key, the key's update number and key lows, and the
// resets that make the items scan again.

#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/qdb.h>

#include <algorithm>

#include "database/qdb_calls.h"
#include "list/item_list_data.h"
#include "list/kwl_ids.h"

namespace {

constexpr int entry_new = 1;
constexpr int head_added = 2;
constexpr int number_unset = 4;
/// An update number below this was never asked of the database.
constexpr int never_asked = -99999;

namespace kwl_ids = qvx::dbo::kwl_ids;

/// Whether a key-low id names an element kind, whose table has no key lows of its own, rather than a kind of
/// case.
bool isElementTable(int kwlId) {
    return kwl_ids::is_kind(kwlId) && !kwl_ids::is_case(kwlId);
}

/// The update number of an element table's records, which all lie under key low 0 of `kwh`: the key walk of
/// the database looks only at the key lows after 0. A database that cannot be asked fails the read (its
/// status), rather than holding no records.
int tableUpdateNo(QVX_DBO_Qdb& database, int kwh, std::map<int, int>* kwls) {
    int failure = 0;
    const int updateNo = qvx::dbo::qdb::update_number(database.getIndex(), {kwh, 0}, &failure);
    database.cdgetlock(kwh, 0, failure);
    *kwls = {{0, updateNo}};
    return updateNo;
}

}  // namespace

int QVX_DBO_ItemList::addHeadToMapKw(int kwh, int kwl, QVX_DBO_ItemHead* head, KwMap::iterator* position) {
    auto [entry, isNew] = data().keywordMap.try_emplace(Strc2Int{kwh, kwl});
    int bits = isNew ? entry_new : 0;
    if (head && entry->second.heads.insert(head).second) {
        bits |= head_added;
    }
    if (entry->second.updateNo < never_asked) {
        bits |= number_unset;
    }
    if (position) {
        *position = entry;
    }
    return bits;
}

int QVX_DBO_ItemList::addHeadToMapKw(QVX_DBO_ItemHead* head, KwMap::iterator* position) {
    if (!head) {
        return -1;
    }
    return addHeadToMapKw(head->getKwh(), head->getKwlId(), head, position);
}

int QVX_DBO_ItemList::delHeadFromMapKw(QVX_DBO_ItemHead* head) {
    if (!head) {
        return 0;
    }
    KwMap& keys = data().keywordMap;
    const auto entry = keys.find(Strc2Int{head->getKwh(), head->getKwlId()});
    if (entry == keys.end()) {
        return 0;
    }
    entry->second.heads.erase(head);
    if (!entry->second.heads.empty()) {
        return 1;
    }
    keys.erase(entry);
    return 3;
}

bool QVX_DBO_ItemList::getKwUpIterator(int kwh, int kwl, KwMap::iterator* position) {
    KwMap& keys = data().keywordMap;
    const auto entry = keys.find(Strc2Int{kwh, kwl});
    if (position) {
        *position = entry;
    }
    return entry != keys.end();
}

int QVX_DBO_ItemList::getKwUpdateNo(int kwh, int kwl, KwMap::iterator* position) {
    KwMap::iterator entry;
    const int bits = addHeadToMapKw(kwh, kwl, nullptr, &entry);
    if (position) {
        *position = entry;
    }
    if (!(bits & (entry_new | number_unset)) || !database_) {
        return entry->second.updateNo;
    }
    const int updateNo = database_->getUpdateNo(kwh, kwl, &entry->second.kwls);
    // A failed ask is no number of the key: the next read asks again.
    entry->second.updateNo = updateAskFailed(updateNo) ? StrcKwUp{}.updateNo : updateNo;
    return updateNo;
}

int QVX_DBO_ItemList::getKwReadUpdateNo(int kwh, int kwl, std::map<int, int>* kwls) {
    KwMap::iterator entry;
    const int updateNo = getKwUpdateNo(kwh, kwl, &entry);
    if (updateNo >= 0 || !isElementTable(kwl) || !database_) {
        *kwls = entry->second.kwls;
        return updateNo;
    }
    return tableUpdateNo(*database_, kwh, kwls);
}

std::optional<int> QVX_DBO_ItemList::readableKey(const PlanHeads* heads, int kwh, int kwlId, std::map<int, int>* kwls) {
    if (!heads || !database_ || database_->getIndex() <= 0) {
        return std::nullopt;
    }
    const int updateNo = getKwReadUpdateNo(kwh, kwlId, kwls);
    return updateNo < 0 ? std::nullopt : std::optional<int>(updateNo);
}

int QVX_DBO_ItemList::readUpdateNo(QVX_DBO_Qdb& database, int kwh, int kwl, std::map<int, int>* kwls) {
    const int updateNo = database.getUpdateNo(kwh, kwl, kwls);
    return updateNo >= 0 || !isElementTable(kwl) ? updateNo : tableUpdateNo(database, kwh, kwls);
}

int QVX_DBO_ItemList::getHeaderList(int kwh, int kwl, std::set<QVX_DBO_ItemHead*>* heads) {
    KwMap::iterator entry;
    if (!getKwUpIterator(kwh, kwl, &entry)) {
        if (heads) {
            heads->clear();
        }
        return 0;
    }
    if (heads) {
        *heads = entry->second.heads;
    }
    return static_cast<int>(entry->second.heads.size());
}

int QVX_DBO_ItemList::getMaxRecordLength(int kwh, int kwl) {
    KwMap::iterator entry;
    if (!getKwUpIterator(kwh, kwl, &entry)) {
        return 0;
    }
    int longest = 0;
    for (const QVX_DBO_ItemHead* head : entry->second.heads) {
        longest = std::max(longest, head->getKwLen());
    }
    return longest;
}

void QVX_DBO_ItemList::resetScansOfKey(const StrcKwUp& entry) {
    for (QVX_DBO_ItemHead* head : entry.heads) {
        if (database_) {
            database_->resetElemBit(head->getEtypId());
        }
        head->resetScan();
        for (auto& [id, item] : data().basics) {
            if (id.recordWord == head->getItemId().recordWord) {
                item->resetScan();
            }
        }
    }
}

bool QVX_DBO_ItemList::resetKwlUpdateList(int kwh, int kwl, std::map<int, int>* kwls) {
    KwMap::iterator position;
    addHeadToMapKw(kwh, kwl, nullptr, &position);
    StrcKwUp& entry = position->second;
    if (kwls && *kwls == entry.kwls) {
        return false;
    }
    entry.kwls.clear();
    if (!kwls) {
        entry.updateNo = never_asked;
    } else {
        entry.kwls = *kwls;
        const int low = kwl_ids::single_key_low(kwl);
        if (kwl_ids::is_kind(low)) {
            entry.updateNo = entry.updateNo > 0 ? entry.updateNo + 1 : 2;
        } else {
            // The caller's map gains the key low it lacked; the entry keeps the copy made before.
            const auto [number, added] = kwls->try_emplace(low, 0);
            entry.updateNo = number->second;
        }
    }
    resetScansOfKey(entry);
    return true;
}

void QVX_DBO_ItemList::forgetKwUpdateNo(int kwh, int kwl) {
    KwMap::iterator position;
    addHeadToMapKw(kwh, kwl, nullptr, &position);
    position->second.updateNo = StrcKwUp{}.updateNo;
    resetScansOfKey(position->second);
}

std::map<int, int>* QVX_DBO_ItemList::selectKwlsForReading(const std::vector<int>* selection,
                                                           std::map<int, int>* kwls) {
    if (!selection || selection->empty()) {
        return kwls;
    }
    auto* selected = new std::map<int, int>;
    for (const int low : *selection) {
        if (const auto found = kwls->find(low); found != kwls->end()) {
            selected->insert(*found);
        }
    }
    return selected;
}

int QVX_DBO_ItemList::getUpdateNo() const {
    return d_ ? d_->updateNo : -1;
}

void QVX_DBO_ItemList::followDatabase() {
    if (!database_) {
        return;
    }
    const std::uint64_t identity = qvx::dbo::qdb::identity(database_->getIndex());
    std::uint64_t& known = data().databaseIdentity;
    if (identity == known) {
        return;
    }
    const bool replaced = known != 0;
    known = identity;
    if (replaced) {
        reset();
    }
}

void QVX_DBO_ItemList::reset() {
    Data& own = data();
    ++own.updateNo;
    own.keywordMap.clear();
    // Every head enters the key map again, so that later key resets still reach the heads' scans.
    for (auto& [id, head] : own.heads) {
        addHeadToMapKw(head);
    }
    if (database_) {
        resetUp();
    }
    resetScan();
    if (database_) {
        database_->resetElemBit(qvx_dbo_kwl_first);
        qvx::dbo::qdb::flush(database_->getIndex());
    }
}

void QVX_DBO_ItemList::resetScan() {
    Data& own = data();
    own.headsChanged = false;
    for (auto& [id, head] : own.heads) {
        head->resetScan();
    }
    own.basicsChanged = false;
    for (auto& [id, item] : own.basics) {
        item->resetScan();
    }
}

void QVX_DBO_ItemList::resetUp() {
    if (database_) {
        database_->getUpPt()->initRecordKindFlags();
    }
}
