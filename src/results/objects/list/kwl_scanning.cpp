// The item list's key-low scans: for every key low of every asked item whether it has records, and the lists
// of those key lows.

#include <qvx/dbo/elem.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/qdb.h>

#include <algorithm>
#include <cstdlib>

#include "database/qdb_calls.h"
#include "list/item_list_data.h"
#include "list/key_fetch.h"
#include "list/kwl_ids.h"
#include "list/record_offers.h"

using qvx::dbo::ColumnScan;
using qvx::dbo::KeyFetch;
using qvx::dbo::offeredOnTo;
using qvx::dbo::scanColumns;
using qvx::dbo::ScanFlags;
namespace kwl_ids = qvx::dbo::kwl_ids;

namespace {

// The list overload of scanKwl answers this when its plan is empty but some asked items are
// already known or were settled as element items. It is negative, so a caller testing for answers
// above 0 must check for it separately or it will look like a failure.
constexpr int up_to_date_only = -10;

/// Whether the key lows of a plan entry of `kwlId` may go into a vector shared with an earlier entry.
bool sharesKeyLows(int kwlId) {
    // The comparison is strict, so the id equal to kinds itself is excluded. -10000072 passes,
    // while -10000073 reads key low 0 alone and does not.
    return kwlId < kwl_ids::kinds && !kwl_ids::reads_key_low_zero(kwlId);
}

bool known(const QVX_DBO_Item& item, int n) {
    return item.isSetKwlBitStatus(n, nullptr);
}

/// Offers the fetched record to the pairs of a key-low scan; `n` is the key low's ordinal.
void offerToKwlScan(ReadingList& pairs, ScanFlags& state, strcDBO_Qdb_Get& request, int n) {
    const qvx::dbo::FetchedRecord fetched(request);
    std::size_t at = 0;
    while (at < pairs.size()) {
        auto& [head, pending] = pairs[at];
        // An earlier head or column may have changed the request, so the next pair starts again
        // from the record as it was fetched.
        fetched.restore(request);
        // Answer 3 ends this record and 6 ends the whole scan. Answer 4 ends the key low when few
        // is set and otherwise passes the record to the next pair. Answers 0 and -4 let the
        // columns see the record; other values pass it on.
        const int answer = head->scan(request);
        if (answer == 3) {
            return;
        }
        if (answer == 6) {
            state.callEnd = true;
            return;
        }
        if (answer == 4 && state.few) {
            state.kwlEnd = true;
            return;
        }
        if (answer != 0 && answer != -4) {
            ++at;
            continue;
        }
        if (answer == -4) {
            // With few set, -4 makes this the last record wanted from the key low: the columns
            // still get it, and the stop test further down then ends the key low.
            state.stop = state.few;
        }
        const ColumnScan columns = scanColumns(pending, request, n, state.few, state, nullptr);
        if (columns == ColumnScan::ended) {
            return;
        }
        if (columns == ColumnScan::pass_on) {
            ++at;
            continue;
        }
        // Taken before the erase below, because head is a binding into pairs[at] and that slot
        // will hold another pair, while the head object itself lives on.
        const QVX_DBO_ItemHead& taker = *head;
        bool removed = false;
        if (pending.empty()) {
            if (state.few) {
                state.kwlEnd = true;
                return;
            }
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(at));
            removed = true;
            state.few = pairs.size() <= 1;
        }
        if (state.stop) {
            state.kwlEnd = true;
            return;
        }
        // After an erase the following pair has moved into this slot. With A, B and C, removing A
        // at 0 puts B at 0, so the next index is 0 and not 1.
        const std::size_t next = removed ? at : at + 1;
        if (state.grouping || next >= pairs.size()) {
            return;
        }
        if (!offeredOnTo(taker, *pairs[next].first)) {
            return;
        }
        at = next;
    }
}

/// `field` OR-ed into `combined` over the smaller count.
void combine(kwlField& combined, const kwlField& field) {
    const std::size_t words = std::min(combined.words.size(), field.words.size());
    for (std::size_t word = 0; word < words; ++word) {
        combined.words[word] |= field.words[word];
    }
    // The result must stay inside the combined field: with a size of 40, a last of 10 and a field
    // whose last is 50, it becomes 39.
    combined.last = std::min(std::max(combined.last, field.last), combined.size - 1);
}

}  // namespace

// Builds in working what is still unknown for key low ordinal n. False means that the heads and
// columns in master all know their answer, so the key low needs no fetch. Working is copied afresh
// from master because the offers erase pairs and columns from it; if both are the same list, it is
// narrowed in place.
bool QVX_DBO_ItemList::updateReadingListForKwlIndex(int n, const ReadingList* master, ReadingList* working) {
    bool allKnown = true;
    bool anyKnown = false;
    for (const auto& [head, items] : *master) {
        const auto note = [&](const QVX_DBO_Item& item) {
            const bool isKnown = known(item, n);
            allKnown = allKnown && isKnown;
            anyKnown = anyKnown || isKnown;
        };
        note(*head);
        for (const QVX_DBO_ItemBasic* item : items) {
            note(*item);
        }
    }
    if (allKnown && !master->empty()) {
        return false;
    }
    if (working != master) {
        *working = *master;
    }
    if (!anyKnown) {
        return true;
    }
    for (auto pair = working->begin(); pair != working->end();) {
        auto& items = pair->second;
        items.erase(std::remove_if(items.begin(), items.end(), [n](auto* item) { return known(*item, n); }),
                    items.end());
        // A head that knows its own answer still stays while one of its columns does not, since
        // columns are offered a record only through their head. If the head and column a are known
        // but b is not, the pair stays with b alone.
        pair = items.empty() && known(*pair->first, n) ? working->erase(pair) : std::next(pair);
    }
    return true;
}

// Scans one plan entry: the key lows of kwh are read in map order and their records offered to the
// heads that still lack an answer. Results go into the items' key-low bits, and the outcome for
// the heads goes to tempErr.
void QVX_DBO_ItemList::scanKwl(int kwh, int kwlId, PlanHeads* heads) {
    if (!heads || !database_ || database_->getIndex() <= 0) {
        return;
    }
    KwMap::iterator entry;
    const int updateNo = getKwUpdateNo(kwh, kwlId, &entry);
    if (updateNo < 0) {
        return;
    }
    const std::map<int, int> kwls = entry->second.kwls;
    ReadingList master;
    // The answer carries two things: its sign says whether records are grouped, and its magnitude
    // is the byte count to fetch. An answer of -48 means no grouping, 48 bytes and 12 four-byte
    // words.
    const int answer = copyList(updateNo, static_cast<int>(kwls.size()), heads, master, ListPurpose::kwl_scan);
    if (master.empty()) {
        return;
    }
    ScanFlags state;
    state.grouping = answer > 0;
    state.few = master.size() < 2;
    const int bytes = std::abs(answer);
    KeyFetch fetch(*database_, kwh, bytes / 4, getLangua());
    ReadingList working;
    bool finishedNormally = true;
    int n = -1;
    for (const auto& [kwl, number] : kwls) {
        // Counted before the skip below, because bits are addressed by position among the key
        // lows. With key lows 5, 7 and 9, where 7 is already known, 9 must still write bit 2.
        ++n;
        if (!updateReadingListForKwlIndex(n, &master, &working)) {
            continue;
        }
        for (auto& [head, items] : working) {
            head->reinitNextKwl();
            for (QVX_DBO_ItemBasic* item : items) {
                item->reinitNextKwl();
            }
            head->saveErrUpError(true);
        }
        // These two flags belong to one key low and are cleared for the next; callEnd is left
        // alone because it ends the whole scan.
        state.stop = false;
        state.kwlEnd = false;
        fetch.startKwl(kwl);
        while (!state.kwlEnd && !state.callEnd && fetch.fetch(bytes)) {
            offerToKwlScan(working, state, fetch.request, n);
        }
        finishedNormally = !state.kwlEnd && !state.callEnd && !qvx::dbo::qdb::read_failed(fetch.request.rc);
        // Leaving here skips the bit updates below, so an interrupted key low does not get its
        // remaining columns marked as having no records.
        if (state.callEnd || qvx::dbo::qdb::read_failed(fetch.request.rc)) {
            break;
        }
        fetch.endKwl();
        for (auto& [head, items] : working) {
            head->saveErrUpError(true);
            head->resetErrUpError(true);
            // What remains in working has read the key low to its end or to an early stop. The
            // head takes its bit from its own scan state, and columns still pending get false.
            head->setKwlBitStatus(n, head->isValidScan());
            for (QVX_DBO_ItemBasic* item : items) {
                item->setKwlBitStatus(n, false);
            }
        }
    }
    // Needed for the key low left open by the break above; it also runs after a loop that has
    // already ended its last key low.
    fetch.endKwl();
    for (auto& [head, items] : working) {
        head->resetErrUpError(true);
    }
    tempErr(finishedNormally ? 0 : 1, heads);
}

namespace {

/// Where the key-low id has a dimension, its key lows are walked from the int of four blanks on.
constexpr int blank_key_low = 0x20202020;

/// The key lows of `kwh` after `first` (0 or above), as the core walks them. A failed step leaves the
/// database's status set.
std::vector<int> keyLowsOf(QVX_DBO_Qdb& database, int kwh, int first) {
    // After a failed step this holds just the key lows found so far. The status is checked in
    // scanElementKeyLows, which then resets the item's scan.
    std::vector<int> kwls;
    database.eachKeyLow(kwh, first, [&](int low) {
        kwls.push_back(low);
        return true;
    });
    return kwls;
}

/// Whether key low `kwl` of `kwh` counts: under a key high of 100 to 199 ending in 2 only while the same key
/// low has no records under `kwh` + 3 (and, for 102, none under 115).
bool ownKeyLow(QVX_DBO_Qdb& database, int kwh, int kwl) {
    if (kwh < 100 || kwh > 199 || kwh % 10 != 2) {
        return true;
    }
    // An answer below 2 counts as no records. Key low 7 of 112 is looked up under 115, and key low
    // 7 of 102 under both 105 and 115.
    return database.cdexist(kwh + 3, kwl) < 2 && (kwh != 102 || database.cdexist(115, kwl) < 2);
}

/// Sets the key-low bits of an element item with reader `elem`, whose head reads key high `kwh` under
/// key-low id `kwlId`.
void scanElementKwls(QVX_DBO_Qdb& database, QVX_DBO_ItemBasic& item, QVX_DBO_Elem& elem, int kwh, int kwlId) {
    // Here the bits stand for the rows of the element reader and not for key lows in the database.
    // A section item has its rows checked one by one; for others the whole range is set, guarded
    // so that zero rows never give the range 0 to -1.
    if (kwlId == item.getEtypIdHead()) {
        const int rows = elem.getAnz();
        item.resizeKwlBits(rows);
        if (QVX_DBO_ItemElemCros* section = item.getClass_ItemElemCros()) {
            for (int row = 0; row < rows; ++row) {
                item.setKwlBitStatus(row, section->validKwl(row) == 0);
            }
        } else if (rows > 0) {
            item.setKwlBitStatus(0, rows - 1, true);
        }
        return;
    }
    if (kwl_ids::reads_key_low_zero(kwlId)) {
        item.resizeKwlBits(1);
        item.setKwlBitStatus(0, database.cdexist(kwh, 0) > 1);
        return;
    }
    const int first = QVX_DBO_ItemHead::dimOfKwlId(kwlId) != 0 ? blank_key_low : 0;
    const std::vector<int> kwls = keyLowsOf(database, kwh, first);
    item.resizeKwlBits(static_cast<int>(kwls.size()));
    for (std::size_t at = 0; at < kwls.size(); ++at) {
        // A key low that does not count keeps its position with a false bit, so bit positions go
        // on matching the walk. If 1, 2 and 3 are found under 102 and 2 also has records under
        // 105, the bits are true, false, true.
        item.setKwlBitStatus(static_cast<int>(at), ownKeyLow(database, kwh, kwls[at]));
    }
}

/// Scans the key lows of the element items that pass their general check; answers their number, -1 when the
/// database failed meanwhile.
int scanElementKeyLows(QVX_DBO_Qdb& database, const std::list<QVX_DBO_Item*>& elements) {
    int scanned = 0;
    int lastKwh = 0;
    // The core's hold on the last key high's key low 0 goes on every way out.
    struct Release {
        int db;
        // A reference, so the destructor sees the key high set last in the loop below; 0 means
        // that none was read and nothing is released.
        const int& kwh;
        ~Release() {
            if (kwh != 0) {
                qvx::dbo::qdb::release(db, {kwh, 0});
            }
        }
    } release{database.getIndex(), lastKwh};
    for (QVX_DBO_Item* item : elements) {
        if (!item->generalScan(2)) {
            continue;
        }
        ++scanned;
        QVX_DBO_ItemElem* element = item->getClass_ItemElem();
        QVX_DBO_ItemHead* head = item->getHead();
        QVX_DBO_Elem* elem = element ? element->getElemPt() : nullptr;
        const int kwlId = head ? head->getKwlId() : 0;
        if (elem && head && kwlId < kwl_ids::kinds) {
            lastKwh = head->getKwh();
            scanElementKwls(database, *element, *elem, lastKwh, kwlId);
        } else {
            // Without a reader, a head or a key-low id below kinds there are no key lows to walk,
            // so the item gets a single bit, set to true.
            item->resizeKwlBits(1);
            item->setKwlBitStatus(0, true);
        }
        if (database.getStatus() != 0) {
            // A scan that failed keeps none of the key lows it found: the next one asks them all again.
            item->resetScan();
            return -1;
        }
    }
    return scanned;
}

}  // namespace

// Runs the general scan first, then settles element items directly and scans the remaining plan
// entries by records. It answers 0 when there is nothing to do or the database failed,
// up_to_date_only when no plan entry was left to scan, and otherwise the number of asked items,
// whether or not they needed scanning.
int QVX_DBO_ItemList::scanKwl(std::list<QVX_DBO_Item*>* items, bool complete) {
    if (!items || !database_) {
        return 0;
    }
    scan(items, complete, false, 2);
    // The plan lives in the list's shared data and stays filled on return: the overload that makes
    // pairs walks it afterwards, so clearing it at the end would leave that overload without
    // entries.
    ReadingPlan& plan = data().kwlPlan;
    plan.clear();
    std::list<QVX_DBO_Item*> elements;
    int upToDate = fillReadingPlan(plan, *items, false, true, false, &elements, nullptr);
    const int scanned = scanElementKeyLows(*database_, elements);
    if (scanned < 0) {
        return 0;
    }
    upToDate += scanned;
    if (plan.empty()) {
        return upToDate > 0 ? up_to_date_only : 0;
    }
    for (auto& [key, heads] : plan) {
        scanKwl(key.kwh, key.kwlId, &heads);
        if (database_->getStatus() != 0) {
            return 0;
        }
    }
    return static_cast<int>(items->size());
}

int QVX_DBO_ItemList::scanKwl(const QString& names, std::list<QVX_DBO_Item*>* items, int inputLevel) {
    std::list<QVX_DBO_Item*> scratch;
    std::list<QVX_DBO_Item*>& sequence = items ? *items : scratch;
    if (getItemList(names, true, &sequence, false, &inputLevel) <= 0) {
        return 0;
    }
    // The answer is handed on unchanged, so callers by name can also get up_to_date_only.
    return scanKwl(&sequence, true);
}

// Gives the key lows of one item. The vector is emptied first, so an early return leaves no old
// values in it. The error is untouched if the first scan fails, then holds 1301 until the item's
// own scan error replaces it.
int QVX_DBO_ItemList::scanKwl(const strcItemId& id, std::vector<int>* kwls, int inputLevel, int* error) {
    if (kwls) {
        kwls->clear();
    }
    if (!scan(id, inputLevel, 2, nullptr)) {
        return 0;
    }
    if (error) {
        *error = 1301;
    }
    std::list<QVX_DBO_Item*> items;
    getItemList(id, &items, false, &inputLevel);
    if (items.empty() || items.front()->getClassId() <= 0) {
        return 0;
    }
    // An item whose key lows are all known already is up to date: its field still holds them.
    if (const int scanned = scanKwl(&items, true); scanned <= 0 && scanned != up_to_date_only) {
        return 0;
    }
    QVX_DBO_Item* item = items.front();
    if (error) {
        *error = item->getErrorScan();
    }
    // A positive answer above speaks for the scan as a whole, so the item itself is asked whether
    // its bits can be used.
    if (!item->isValidScan() || item->isToScan(nullptr)) {
        return 0;
    }
    return getScanKwlList(&item->getKwlBitField(), item->getHead(), kwls);
}

// Fills pairs with an item and a newly allocated vector of key lows, and answers the number of
// vectors made. The caller owns those vectors: clearing pairs here drops the pointers without
// freeing what they point to. With null pairs the vectors are just counted and deleted.
int QVX_DBO_ItemList::scanKwl(std::list<std::pair<QVX_DBO_Item*, std::vector<int>*>>* pairs,
                              std::list<QVX_DBO_Item*>* items, bool complete) {
    if (pairs) {
        pairs->clear();
    }
    if (!items || !database_) {
        return 0;
    }
    const int answer = scanKwl(items, complete);
    ReadingPlan& plan = data().kwlPlan;
    if (answer == up_to_date_only) {
        plan.clear();
        // The scan left its plan empty because nothing needed reading, so it is filled again with
        // the fifth argument true to get entries for the items that are up to date.
        fillReadingPlan(plan, *items, false, true, true, nullptr, nullptr);
    }
    if ((answer == up_to_date_only && plan.empty()) || (answer != up_to_date_only && answer <= 0)) {
        return 0;
    }
    std::vector<int>* current = nullptr;
    std::set<int> running;
    const auto settle = [&] {
        if (!current) {
            return;
        }
        if (pairs) {
            // The set gives the vector its key lows in ascending order and without duplicates. The
            // assignment replaces the old content, so a reused vector must first be loaded into
            // running.
            current->assign(running.begin(), running.end());
        } else {
            delete current;
        }
    };
    int made = 0;
    for (auto& [key, heads] : plan) {
        std::vector<int>* shared = nullptr;
        if (sharesKeyLows(key.kwlId) && pairs) {
            // A plan entry that may share looks for the first pair whose head has key-low id 0 and
            // adds its key lows to that pair's vector.
            for (const auto& [item, vector] : *pairs) {
                if (item->getHead() && item->getHead()->getKwlId() == 0) {
                    shared = vector;
                    break;
                }
            }
        }
        if (!current) {
            running.clear();
        } else if (shared != current) {
            settle();
            running.clear();
            current = shared;
            if (current) {
                // Keeps what the shared vector already holds: with 1 and 4 in it and 3 found now,
                // it ends as 1, 3, 4.
                running.insert(current->begin(), current->end());
            }
        }
        for (auto& [head, members] : heads) {
            kwlField combined;
            QVX_DBO_Item* first = nullptr;
            for (QVX_DBO_Item* item : *items) {
                if (!item || item->isToScan(nullptr)) {
                    continue;
                }
                // A null pointer among the members stands for the head itself; basic items are
                // found by their own pointer.
                const bool member = item == head
                                        ? members.count(nullptr) > 0
                                        : item->getClassId() > 0 && members.count(item->getClass_ItemBasic()) > 0;
                if (!member) {
                    continue;
                }
                if (!first) {
                    // The first field is copied whole, because combine covers just the smaller
                    // word count and would lose words if it began with a shorter field.
                    combined = item->getKwlBitField();
                    first = item;
                } else {
                    combine(combined, item->getKwlBitField());
                }
            }
            if (!first) {
                continue;
            }
            if (!current) {
                // Made when the first usable item turns up, so an entry without one adds no pair.
                // Later heads of the same entry add to this vector, and the pair keeps the first
                // item.
                current = new std::vector<int>;
                if (pairs) {
                    pairs->emplace_back(first, current);
                }
                ++made;
            }
            std::vector<int> found;
            getScanKwlList(&combined, head, &found);
            running.insert(found.begin(), found.end());
        }
    }
    // The last vector has had no later entry to settle it, so without this call it would miss its
    // key lows, or leak when pairs is null.
    settle();
    return made;
}
