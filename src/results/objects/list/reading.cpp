// The item list's reading: the asked items' values, record by record, into the reading views of their heads.

#include <qvx/dbo/filter.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result_read.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "database/qdb_calls.h"
#include "filters/pair_filters.h"
#include "items/word_column.h"
#include "list/item_list_data.h"
#include "list/key_fetch.h"
#include "list/kwl_ids.h"
#include "list/record_offers.h"

using qvx::dbo::KeyFetch;
using qvx::dbo::WordColumn;
namespace kwl_ids = qvx::dbo::kwl_ids;

namespace {

constexpr int drops_record_bit = 0x8000;
constexpr int not_counted_bit = 0x4000;

std::vector<int> selectionOf(const std::list<int>* selection) {
    return selection ? std::vector<int>(selection->begin(), selection->end()) : std::vector<int>{};
}

/// A column of a read entry as the record loop reads it: what it asks of the item stays as it is while a key is
/// read, so it is asked once a key low.
struct ColumnRead {
    QVX_DBO_ItemBasic* item = nullptr;
    int bits = 0;
    int cell = 0;
    std::optional<WordColumn> word;  ///< how a word column is read without the item's general read
};

/// The columns of a read entry, in the entry's order.
void fillColumns(const ReadEntry& entry, std::vector<ColumnRead>& columns) {
    columns.clear();
    for (QVX_DBO_ItemBasic* item : *entry.basics) {
        columns.push_back({item, item->getBits(), item->getCurResultPos(), qvx::dbo::word_column(*item)});
    }
}

/// How the reading of one key goes on.
struct ReadState {
    bool single = false;
    bool grouping = false;
    bool stop = false;
    bool kwlEnd = false;
    bool abort = false;
    bool noRowMemory = false;
    std::vector<bool> pairFiltered;                // for each read entry: whether any of its items has pair filters
    std::vector<std::vector<ColumnRead>> columns;  // for each read entry: its columns in the key low read
};

/// Whether any of `items` has pair filters. Filters stay as they are while a key is read, so a reading asks once.
bool anyPairFilters(const std::vector<QVX_DBO_ItemBasic*>& items) {
    return std::ranges::any_of(items, [](const QVX_DBO_ItemBasic* item) {
        const QVX_DBO_FilterSet* filters = item ? item->getFilter() : nullptr;
        return filters && filters->hasPairFilters();
    });
}

/// What one head made of a record: read it, passed it on to the next head untouched, or ended more.
enum class HeadOutcome { read, pass_on, record_done, kwl_done, abort };

/// The columns of a head taking the fetched record into a row of its view.
HeadOutcome readColumns(const ReadEntry& entry, std::vector<ColumnRead>& columns, bool pairFiltered,
                        strcDBO_Qdb_Get& request, ReadState& state) {
    dboReadVal* row = entry.view->nextRowBuffer();
    if (!row) {
        state.noRowMemory = true;
        return HeadOutcome::abort;
    }
    request.row = row;
    // The record's words are taken once; an item's general read may point the request at a record of its own.
    const auto* record = static_cast<const std::int32_t*>(request.buffer);
    int words = request.recordWords;
    bool counted = false;
    for (ColumnRead& column : columns) {
        int answer = 0;
        if (column.word) {
            answer = qvx::dbo::read_word(*column.word, record, words, row);
        } else {
            answer = column.item->read(request);
            record = static_cast<const std::int32_t*>(request.buffer);
            words = request.recordWords;
        }
        dboReadVal& cell = row[column.cell];
        switch (answer) {
            case 3:
                return HeadOutcome::record_done;
            case 4:
                return state.single ? HeadOutcome::kwl_done : HeadOutcome::pass_on;
            case 6:
                return HeadOutcome::abort;
            case -3:
                if (column.bits & drops_record_bit) {
                    return HeadOutcome::record_done;
                }
                cell = dboReadVal::of_integer(0);
                continue;
            case -2:
                if (column.bits & drops_record_bit) {
                    return HeadOutcome::record_done;
                }
                cell = dboReadVal::undefined();
                continue;
            case -4:
                state.stop = state.stop || state.single;
                [[fallthrough]];
            default:
                counted = counted || !(column.bits & not_counted_bit);
        }
    }
    if (counted && (!pairFiltered || qvx::dbo::pair_filters_accept(*entry.basics, row, entry.view->getRowWidth()))) {
        entry.view->commitRow();
    }
    return HeadOutcome::read;
}

/// Offers the fetched record to the read entries in order.
void offerToRead(const std::vector<ReadEntry>& entries, strcDBO_Qdb_Get& request, ReadState& state) {
    const qvx::dbo::FetchedRecord fetched(request);
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const ReadEntry& entry = entries[at];
        fetched.restore(request);
        const int answer = entry.head->read(request);
        if (answer == 3) {
            return;
        }
        if (answer == 4) {
            if (state.single) {
                state.kwlEnd = true;
                return;
            }
            continue;
        }
        if (answer == 6) {
            state.abort = true;
            return;
        }
        if (answer != 0 && answer != -4) {
            continue;
        }
        if (answer == -4 && state.single) {
            state.stop = true;
        }
        const HeadOutcome outcome = readColumns(entry, state.columns[at], state.pairFiltered[at], request, state);
        if (outcome == HeadOutcome::pass_on) {
            continue;
        }
        if (outcome == HeadOutcome::abort) {
            state.abort = true;
            return;
        }
        if (outcome == HeadOutcome::kwl_done) {
            state.kwlEnd = true;
            return;
        }
        if (outcome == HeadOutcome::record_done) {
            return;
        }
        if (state.stop) {
            state.kwlEnd = true;
            return;
        }
        if (state.single || state.grouping || at + 1 == entries.size()) {
            return;
        }
        if (!qvx::dbo::offeredOnTo(*entry.head, *entries[at + 1].head)) {
            return;
        }
    }
}

template <class Action>
void forEachItem(const std::vector<ReadEntry>& entries, Action&& action) {
    for (const ReadEntry& entry : entries) {
        action(static_cast<QVX_DBO_Item&>(*entry.head), true);
        for (QVX_DBO_ItemBasic* item : *entry.basics) {
            action(static_cast<QVX_DBO_Item&>(*item), false);
        }
    }
}

}  // namespace

void QVX_DBO_ItemList::read(int kwh, int kwlId, const std::vector<int>* selection, PlanHeads* heads,
                            const std::list<QVX_DBO_Item*>* items) {
    std::map<int, int> kwls;
    const std::optional<int> updateNo = readableKey(heads, kwh, kwlId, &kwls);
    if (!updateNo) {
        return;
    }
    std::unique_ptr<std::map<int, int>> narrowed;
    std::map<int, int>* toRead = &kwls;
    if (selection && kwl_ids::walks_key_lows(kwlId)) {
        toRead = selectKwlsForReading(selection, &kwls);
        if (toRead != &kwls) {
            narrowed.reset(toRead);
        }
    } else {
        selection = nullptr;
    }
    if (toRead->empty()) {
        setErrUpToHeads(heads, strcErrUp{2, 1151, 143, *updateNo, 9999}, false);
        prepareResult(0, kwh, kwlId, selection, toRead, heads);
        return;
    }
    ReadingList readingList;
    const int answer = copyList(*updateNo, static_cast<int>(toRead->size()), heads, readingList, ListPurpose::read);
    // The views keep the key lows read, which their change check compares with the database's.
    if (readingList.empty()) {
        prepareResult(0, kwh, kwlId, selection, toRead, heads);
        return;
    }
    std::vector<ReadEntry> entries;
    prepareResultPositions(0, kwh, kwlId, selection, toRead, readingList, items, &entries);
    if (entries.empty()) {
        return;
    }
    ReadState state;
    state.single = entries.size() <= 1;
    for (const ReadEntry& entry : entries) {
        state.pairFiltered.push_back(anyPairFilters(*entry.basics));
    }
    state.columns.resize(entries.size());
    state.grouping = answer > 0;
    const int bytes = std::abs(answer);
    KeyFetch fetch(*database_, kwh, bytes / 4, getLangua());
    int n = 0;
    for (const auto& [kwl, number] : *toRead) {
        fetch.startKwl(kwl);
        state.stop = false;
        state.kwlEnd = false;
        for (const ReadEntry& read : entries) {
            read.view->selectKeyLines(kwl);
        }
        forEachItem(entries, [](QVX_DBO_Item& item, bool) {
            item.reinitNextKwl();
            item.saveErrUpError(false);
        });
        for (std::size_t at = 0; at < entries.size(); ++at) {
            fillColumns(entries[at], state.columns[at]);
        }
        while (!state.kwlEnd && !state.abort && fetch.fetch(bytes)) {
            offerToRead(entries, fetch.request, state);
        }
        if (state.abort || qvx::dbo::qdb::read_failed(fetch.request.rc)) {
            state.abort = true;
            break;
        }
        fetch.endKwl();
        forEachItem(entries, [n](QVX_DBO_Item& item, bool isHead) {
            item.saveErrUpError(false);
            item.resetErrUpError(isHead);
            item.setKwlBitStatusRead(n, item.isValidRead());
        });
        ++n;
    }
    fetch.endKwl();
    for (const ReadEntry& read : entries) {
        read.view->invalidateLines();
    }
    forEachItem(entries, [](QVX_DBO_Item& item, bool) { item.resetErrUpError(false); });
    if (state.noRowMemory) {
        data().readFailed = true;
    }
}

int QVX_DBO_ItemList::read(std::list<QVX_DBO_Item*>* items, bool complete) {
    if (!items || !database_) {
        return 0;
    }
    followDatabase();
    scan(items, complete, false, 0);
    // Items that needed no scan (such as the result-set columns a definition just set) leave the kinds the
    // database holds unread, and the heads' checks below ask them.
    if (reloadElementKinds() < 0) {
        return 0;
    }
    std::pair<ReadingPlan, ReadingPlan> plans;
    fillReadingPlanForRead(plans, *items);
    if (plans.first.empty() && plans.second.empty()) {
        return 0;
    }
    data().readFailed = false;
    const auto failed = [this] { return database_->getStatus() != 0 || data().readFailed; };
    for (auto& [key, heads] : plans.second) {
        readElem(key.kwh, key.kwlId, key.selectedKwls, &heads, items);
        if (failed()) {
            return 0;
        }
    }
    for (auto& [key, heads] : plans.first) {
        read(key.kwh, key.kwlId, key.selectedKwls, &heads, items);
        if (failed()) {
            return 0;
        }
    }
    return static_cast<int>(items->size());
}

int QVX_DBO_ItemList::read(const QString& names, const std::list<int>* selection, const QVX_DBO_FilterSet* filter,
                           std::list<QVX_DBO_Item*>* items, bool withDirection, int level) {
    std::list<QVX_DBO_Item*> scratch;
    std::list<QVX_DBO_Item*>& sequence = items ? *items : scratch;
    sequence.clear();
    if (getItemList(names, true, &sequence, withDirection, &level) <= 0) {
        return 0;
    }
    // The items take the list's copy: `filter` may be the set it replaces.
    setFilter(filter);
    const QVX_DBO_FilterSet* const stored = getFilter();
    const std::vector<int> selected = selectionOf(selection);
    QVX_DBO_ItemHead* previous = nullptr;
    for (QVX_DBO_Item* item : sequence) {
        QVX_DBO_ItemHead* head = item->getHead();
        if (head && head != previous) {
            head->setSelKwlList(selected);
            previous = head;
        }
        // Also without a filter: an item keeps no filter of an earlier reading.
        item->setFilter(stored, 1);
    }
    return read(&sequence, true);
}

int QVX_DBO_ItemList::read(int mode, std::list<QVX_DBO_Item*>* items, std::list<QVX_DBO_Result*>* views,
                           bool complete) {
    if (views) {
        views->clear();
    }
    if (read(items, complete) <= 0) {
        return 0;
    }
    return checkResultPointers(mode, items, views);
}

int QVX_DBO_ItemList::read(int mode, const QString& names, const std::list<int>* selection,
                           const QVX_DBO_FilterSet* filter, std::list<QVX_DBO_Result*>* views, bool withDirection,
                           int level) {
    if (views) {
        views->clear();
    }
    std::list<QVX_DBO_Item*> items;
    if (read(names, selection, filter, &items, withDirection, level) <= 0) {
        return 0;
    }
    return checkResultPointers(mode, &items, views);
}

QVX_DBO_ItemBasic* QVX_DBO_ItemList::readItem(const strcItemId& id, const std::list<int>* selection,
                                              const QVX_DBO_FilterSet* filter, bool withDirection, int level) {
    if (!scan(id, level, 0, nullptr)) {
        return nullptr;
    }
    std::list<QVX_DBO_Item*> items;
    if (getItemList(id, &items, withDirection, &level) <= 0 || items.front()->getClassId() <= 0) {
        return nullptr;
    }
    QVX_DBO_ItemBasic* item = items.front()->getClass_ItemBasic();
    QVX_DBO_ItemHead* head = item ? item->getHead() : nullptr;
    if (!head) {
        return nullptr;
    }
    head->setSelKwlList(selectionOf(selection));
    for (QVX_DBO_Item* listed : items) {
        if (listed->getClassId() > 0) {
            listed->setFilter(filter, 1);
        }
    }
    return read(&items, true) > 0 ? item : nullptr;
}

QVX_DBO_Result* QVX_DBO_ItemList::readItem(int mode, const strcItemId& id, const std::list<int>* selection,
                                           const QVX_DBO_FilterSet* filter, bool withDirection, int level) {
    QVX_DBO_ItemBasic* item = readItem(id, selection, filter, withDirection, level);
    if (!item || !item->isValidRead() || !item->getHead()) {
        return nullptr;
    }
    return mode == 1 ? item->getHead()->getPtResults() : item->getHead()->disconnectPtResults();
}
