// The item list's scans: whether the asked items have acceptable values in the database, key by key and
// key low by key low, without storing values.

#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/qdb.h>

#include <algorithm>
#include <cstdlib>

#include "database/qdb_calls.h"
#include "list/item_list_data.h"
#include "list/key_fetch.h"
#include "list/record_offers.h"

using qvx::dbo::ColumnScan;
using qvx::dbo::KeyFetch;
using qvx::dbo::offeredOnTo;
using qvx::dbo::scanColumns;

namespace {

constexpr int not_completed_bit = 0x20000;
// This mask contains both refresh bits, so a record that needs the update also passes the reload
// test. Flags of 0x1 cause the update and the rescan of the kinds, 0x8 the rescan alone, and 0x4
// neither.
constexpr int reload_bits = 0x7b;
constexpr int refresh_bits = 0x3;

/// A status taken over from `from`: its code, level and update number; the saved code as `setErrUpScan`
/// would keep it.
strcErrUp takenOver(const strcErrUp& from) {
    // Kind 1 with code 4 and saved code 9 gives a saved code of 4; kind 2 with the same codes
    // keeps 9.
    return strcErrUp{2, from.error, from.chkLevel, from.updateNo, from.kind < 2 ? from.error : from.savedError};
}

/// The columns of a catalogue head that a scan completes with: no reference, no element item, not excluded.
std::vector<QVX_DBO_ItemBasic*> plainColumns(QVX_DBO_ItemHead& head) {
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator column;
    QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator end;
    head.getMapBasicItemIterators(&column, &end);
    std::vector<QVX_DBO_ItemBasic*> plain;
    for (; column != end; ++column) {
        QVX_DBO_ItemBasic* item = column->first;
        if (!(item->getBitsDef() & not_completed_bit) && !item->hasReference() &&
            !isElementItemKind(item->getClassId())) {
            plain.push_back(item);
        }
    }
    return plain;
}

/// One head of a scan with the columns still waiting for a record.
struct ScanPair {
    QVX_DBO_ItemHead* head;
    // Columns leave this list as they find a value. A head taken without columns starts empty and
    // is therefore done with the first record it accepts.
    std::vector<QVX_DBO_ItemBasic*> pending;
};

/// How a scan of one key goes on.
struct ScanState : qvx::dbo::ScanFlags {
    std::vector<ScanPair> pairs;
    int toRead = 0;  ///< pairs whose head is to be read
    // Handed to tempErr as its mode after the loop, so it decides whether the errors of unfinished
    // items become temporary.
    int mark = 0;    ///< 0 the key low's records ran out, -1 a head ended it, 1 otherwise
};

/// Offers the fetched record to the pairs of a scan; `n` is the key low's ordinal.
void offerToScan(ScanState& state, strcDBO_Qdb_Get& request, int n) {
    // Turns false once a head or column that is to be read passes over the record. While it stays
    // true, the scan may end early.
    bool allPending = true;
    const qvx::dbo::FetchedRecord fetched(request);
    std::size_t at = 0;
    while (at < state.pairs.size()) {
        ScanPair& pair = state.pairs[at];
        const bool headToRead = pair.head->getIsToRead();
        // This head alone decides its key low: a 4 ends it, a -4 stops it after this record.
        const bool decisive = state.few && headToRead;
        // Restored for each head, so that changes one head's scan makes to the request do not
        // reach the next head.
        fetched.restore(request);
        const int answer = pair.head->scan(request);
        // Neither end flag is set here: the remaining heads do not see this record, but the next
        // one is fetched.
        if (answer == 3) {
            return;
        }
        if (answer == 6) {
            state.callEnd = true;
            return;
        }
        // A 4 ends the key low just when this head decides alone. Otherwise other heads may still
        // need its records, and the walk moves on.
        if (answer == 4) {
            if (decisive) {
                state.mark = -1;
                state.kwlEnd = true;
                return;
            }
            ++at;
            continue;
        }
        // The head rejects the record. That keeps the scan going if the head is to be read.
        if (answer != 0 && answer != -4) {
            allPending = allPending && !headToRead;
            ++at;
            continue;
        }
        if (answer == -4) {
            state.stop = decisive;
        }
        const ColumnScan columns = scanColumns(pair.pending, request, n, decisive, state, &allPending);
        if (columns == ColumnScan::ended) {
            return;
        }
        if (columns == ColumnScan::pass_on) {
            ++at;
            continue;
        }
        // `pair` refers into the vector and is invalid after the erase below. This reference is to
        // the head object itself, so it can still be used for offeredOnTo.
        const QVX_DBO_ItemHead& head = *pair.head;
        bool removed = false;
        if (pair.pending.empty()) {
            state.pairs.erase(state.pairs.begin() + static_cast<std::ptrdiff_t>(at));
            // After the erase, `at` already names the following pair, which is why `next` is not
            // advanced in that case.
            removed = true;
            if (decisive) {
                state.callEnd = true;
                return;
            }
            // With two heads to be read, finishing the first brings the count to 1, and from then
            // on the remaining one decides its key low alone.
            if (headToRead && --state.toRead <= 1) {
                state.few = true;
            }
        }
        // Reached with true when this head took the record and its columns that are to be read are
        // served. If no other head is to be read either, the remaining ones do not justify more
        // records.
        if (allPending) {
            const bool othersToRead = std::any_of(state.pairs.begin(), state.pairs.end(), [&](const ScanPair& other) {
                return (removed || &other != &state.pairs[at]) && other.head->getIsToRead();
            });
            if (!othersToRead) {
                if (!removed) {
                    // Takes the pair out even if columns that are not to be read still wait, so
                    // the closing loop of scan leaves its head alone.
                    state.pairs.erase(state.pairs.begin() + static_cast<std::ptrdiff_t>(at));
                }
                state.callEnd = true;
                return;
            }
            // Another head still has to be read, so running off the end of the list must not end
            // the scan.
            allPending = false;
        }
        if (state.stop) {
            state.kwlEnd = true;
            return;
        }
        const std::size_t next = removed ? at : at + 1;
        if (state.grouping || next >= state.pairs.size()) {
            return;
        }
        // Heads are sorted by first selector, so a mismatch here means that no later head shares
        // it. With heads of no selector, 5 and 7, a record taken by the first goes on to 5, but
        // one taken by 5 does not go on to 7.
        if (!offeredOnTo(head, *state.pairs[next].head)) {
            return;
        }
        at = next;
    }
    // Applies when the walk runs off the end, and also when no pair is left, since the loop is
    // then not entered at all.
    if (allPending) {
        state.callEnd = true;
    }
}

}  // namespace

// Returns 0 when the update record asks for nothing, and otherwise the answer of the rescan. A
// negative answer is reported to the database and makes the calling scan give up.
int QVX_DBO_ItemList::reloadElementKinds() {
    StrcUpdate* record = database_->getUpPt();
    if (!(record->flags & reload_bits)) {
        return 0;
    }
    if (record->flags & refresh_bits) {
        database_->update();
    }
    // Both ids of each head are listed, duplicates included.
    std::vector<int> listed;
    for (const auto& [id, head] : data().heads) {
        listed.push_back(head->getKwlId());
        listed.push_back(head->getEtypId());
    }
    const int answer = QVX_DBO_Qdb::scanRecordKinds(*record, database_->getIndex(), listed);
    if (answer < 0) {
        database_->cdgetlock(0, 99, -answer);
    }
    return answer;
}

// Adds the catalogue's plain columns for the planned keys, so that one pass over the records also
// settles items nobody asked for yet. A static list, or one without a catalogue, keeps its plan as
// it is.
void QVX_DBO_ItemList::completeFromCatalogue(ReadingPlan& plan) {
    QVX_DBO_ItemList* catalogue = getPtList();
    if (isStatic() || !catalogue) {
        return;
    }
    for (auto& [key, heads] : plan) {
        std::set<QVX_DBO_ItemHead*> definitions;
        catalogue->getHeaderList(key.kwh, key.kwlId, &definitions);
        for (QVX_DBO_ItemHead* definition : definitions) {
            const std::vector<QVX_DBO_ItemBasic*> plain = plainColumns(*definition);
            if (plain.empty()) {
                continue;
            }
            // The catalogue's objects serve as definitions; the plan receives this list's own head
            // and columns with the same ids. One that cannot be added is skipped.
            QVX_DBO_ItemHead* head = addHead(definition->getItemId(), false);
            if (!head) {
                continue;
            }
            auto [entry, isNew] = heads.try_emplace(head);
            // Marks are set only on what is new here, so heads and columns that were asked for
            // keep their mark to be read.
            if (isNew) {
                head->setScanStatus(false);
            }
            for (QVX_DBO_ItemBasic* column : plain) {
                if (QVX_DBO_ItemBasic* item = addBasic(column->getItemId(), false)) {
                    if (entry->second.insert(item).second) {
                        item->setScanStatus(false);
                    }
                }
            }
        }
    }
}

// Copies the scan result of each reference to the item that uses it. Returns true if at least one
// reference gave no usable answer, in which case scan runs again on the items themselves.
bool QVX_DBO_ItemList::handOverScans(const std::list<QVX_DBO_Item*>& referencing) {
    bool ownScanNeeded = false;
    for (QVX_DBO_Item* asked : referencing) {
        QVX_DBO_ItemBasic* item = asked && asked->getClassId() > 0 ? asked->getClass_ItemBasic() : nullptr;
        QVX_DBO_ItemBasic* reference = item ? item->getReferenceItem() : nullptr;
        if (!reference) {
            continue;
        }
        const strcErrUp scanned = reference->getErrUpScan();
        const int magnitude = std::abs(reference->getErrorScan());
        strcErrUp status = takenOver(scanned);
        // Codes from 1024 up are taken over unchanged. Below that, one containing 512 leaves the
        // item for its own scan, 8 or less is copied as it is, and a larger one gains bit 16 with
        // its sign kept: 12 becomes 28 and -12 becomes -28.
        if (magnitude < 1024) {
            if (magnitude & 512) {
                ownScanNeeded = true;
                continue;
            }
            if (magnitude > 8) {
                status.error = scanned.error < 0 ? -(magnitude | 16) : (magnitude | 16);
            }
        }
        item->setErrUpScan(status);
    }
    return ownScanNeeded;
}

// Returns the number of asked items once the scan has run through, whatever was found, and 0 on
// failure; the result of an item is read from its own status. The first pass scans references in
// place of their users, the second, if needed, the users themselves.
int QVX_DBO_ItemList::scan(std::list<QVX_DBO_Item*>* items, bool complete, bool useReferences, int scanLevel) {
    if (!items || !database_) {
        return 0;
    }
    // Items resolved before the database changed may be scanned or read with no name looked up since.
    defineHeadsForDatabase();
    std::list<QVX_DBO_Item*>* sequence = items;
    std::list<QVX_DBO_Item*> referencing;
    for (int pass = 0; pass < 2; ++pass) {
        ReadingPlan plan;
        std::list<QVX_DBO_Item*> elements;
        std::list<QVX_DBO_Item*> readers;
        fillReadingPlan(plan, *sequence, useReferences, false, false, &elements, &readers);
        // The kinds are brought up to date before anything is scanned, and not at all if
        // everything asked is current.
        if ((!plan.empty() || !elements.empty()) && reloadElementKinds() < 0) {
            return 0;
        }
        if (!scanElementItems(elements, scanLevel)) {
            return 0;
        }
        if (!plan.empty()) {
            if (complete) {
                completeFromCatalogue(plan);
            }
            for (auto& [key, heads] : plan) {
                scan(key.kwh, key.kwlId, &heads, scanLevel);
                // A database error stops the remaining keys; those scanned before it keep their
                // results.
                if (database_->getStatus() != 0) {
                    return 0;
                }
            }
        }
        if (!useReferences || readers.empty() || !handOverScans(readers)) {
            break;
        }
        // `readers` ends with this pass, so its content moves to the outer list that the next pass
        // walks.
        referencing = std::move(readers);
        sequence = &referencing;
        // Without this the second pass would replace the items by the same references again.
        useReferences = false;
    }
    return static_cast<int>(items->size());
}

// Element items are scanned one at a time with a request of their own. False means a database
// error; the item that met it keeps its scan mark.
bool QVX_DBO_ItemList::scanElementItems(const std::list<QVX_DBO_Item*>& elements, int scanLevel) {
    for (QVX_DBO_Item* item : elements) {
        QVX_DBO_ItemHead* head = item->getHead();
        int updateNo = head ? getKwUpdateNo(head->getKwh(), head->getKwlId()) : -99999;
        // Level 1 skips the comparison with the update number, so an item that is still current is
        // scanned again.
        if (!item->generalScan(scanLevel) || (scanLevel != 1 && !item->isToScan(&updateNo))) {
            continue;
        }
        KeyFetch fetch(*database_, head ? head->getKwh() : 0, 0, getLangua());
        item->scan(fetch.request);
        if (database_->getStatus() != 0) {
            return false;
        }
        item->setScanStatus();
    }
    return true;
}

// Walks the records of one key, key low by key low, until the items to be read are settled or the
// records end. The bits set per key low are what getScanKwlList reads afterwards.
void QVX_DBO_ItemList::scan(int kwh, int kwlId, PlanHeads* heads, int scanLevel) {
    if (!heads || !database_ || database_->getIndex() <= 0) {
        return;
    }
    strcErrUp status{2, 9999, 143, -100000, 9999};
    bool toRead = false;
    for (auto& [head, members] : *heads) {
        // A head that generalScan turns down takes no part in the decision to scan; its columns
        // receive its existing status.
        if (!head->generalScan(scanLevel)) {
            status = takenOver(head->getErrUpScan());
            for (QVX_DBO_ItemBasic* item : members) {
                if (item) {
                    item->setErrUpCur(status, true);
                }
            }
            continue;
        }
        toRead = toRead || head->getIsToRead();
        for (QVX_DBO_ItemBasic* item : members) {
            toRead = toRead || (item && item->generalScan(scanLevel) && item->getIsToRead());
        }
    }
    // Nothing is to be read, so the database is left alone and the marks stay as they are.
    if (!toRead) {
        return;
    }
    KwMap::iterator entry;
    status.updateNo = getKwUpdateNo(kwh, kwlId, &entry);
    // This test must precede the one below, or a failed query would be recorded in the items as
    // code 1222.
    if (updateAskFailed(status.updateNo)) {
        // A key that could not be asked is no key without records: its heads stay to be scanned.
        return;
    }
    if (status.updateNo < 0) {
        status.error = 1222;
        setErrUpToHeads(heads, status, true);
        return;
    }
    // A copy, so the walk does not depend on the map entry staying unchanged while heads and
    // columns are scanned.
    const std::map<int, int> kwls = entry->second.kwls;
    ReadingList readingList;
    const int answer = copyList(status.updateNo, static_cast<int>(kwls.size()), heads, readingList, ListPurpose::scan);
    if (readingList.empty()) {
        return;
    }
    ScanState state;
    state.grouping = answer > 0;
    const int bytes = std::abs(answer);
    for (auto& [head, taken] : readingList) {
        state.pairs.push_back(ScanPair{head, taken});
        state.toRead += head->getIsToRead() ? 1 : 0;
    }
    // Counted over the heads that copyList kept, so with none or one to be read the scan starts in
    // the mode where a single head decides.
    state.few = state.toRead < 2;
    KeyFetch fetch(*database_, kwh, bytes / 4, getLangua());
    int n = 0;
    for (const auto& [kwl, number] : kwls) {
        for (ScanPair& pair : state.pairs) {
            pair.head->reinitNextKwl();
            for (QVX_DBO_ItemBasic* item : pair.pending) {
                item->reinitNextKwl();
            }
            pair.head->saveErrUpError(true);
        }
        state.mark = 1;
        state.stop = false;
        state.kwlEnd = false;
        fetch.startKwl(kwl);
        // Both flags are tested before the fetch, so no further record is requested once the scan
        // is settled.
        while (!state.kwlEnd && !state.callEnd && fetch.fetch(bytes)) {
            offerToScan(state, fetch.request, n);
        }
        // Leaving here skips the bit step below, so columns still waiting remain undecided for
        // this key low and the later ones.
        if (state.callEnd || qvx::dbo::qdb::read_failed(fetch.request.rc)) {
            break;
        }
        // The key low was read to its end without a head stopping it, so what was not found in it
        // is really absent.
        if (!state.kwlEnd) {
            state.mark = 0;
        }
        fetch.endKwl();
        for (ScanPair& pair : state.pairs) {
            pair.head->saveErrUpError(true);
            pair.head->resetErrUpError(true);
            pair.head->setKwlBitStatus(n, pair.head->isValidScan());
            // Columns still waiting found nothing in this key low. Those that did had their bit
            // set in scanColumns and left the list, so their later key lows stay undecided.
            for (QVX_DBO_ItemBasic* item : pair.pending) {
                item->setKwlBitStatus(n, false);
            }
        }
        // `n` is the position in the sorted key lows, not the key low number. Bits and
        // getScanKwlList's index both rely on this order.
        ++n;
    }
    // The breaks above leave the loop before its own endKwl, so the last key low is closed here.
    fetch.endKwl();
    for (ScanPair& pair : state.pairs) {
        pair.head->resetErrUpError(true);
    }
    tempErr(state.mark, heads);
}

// Answers from the stored status if the item is known and current at the new input level, and
// scans otherwise. Code 1301 reports that the names gave no item or the scan failed.
bool QVX_DBO_ItemList::scan(const strcItemId& id, int inputLevel, int scanLevel, int* error) {
    if (QVX_DBO_Item* item = getItem(id)) {
        item->setNewInputLevel(inputLevel);
        if (!item->isToScan(nullptr)) {
            item->setBitExplicitDef();
            if (error) {
                *error = item->getErrorScan();
            }
            return item->isValidScan();
        }
    }
    std::list<QVX_DBO_Item*> items;
    if (getItemList(id, &items, false, &inputLevel) <= 0 || scan(&items, true, true, scanLevel) <= 0) {
        if (error) {
            *error = 1301;
        }
        return false;
    }
    if (error) {
        *error = items.front()->getErrorScan();
    }
    // If the id yields several items, the first one answers for it.
    return items.front()->isValidScan();
}

int QVX_DBO_ItemList::scan(const QString& names, std::list<QVX_DBO_Item*>* items, int inputLevel, int scanLevel) {
    std::list<QVX_DBO_Item*> scratch;
    std::list<QVX_DBO_Item*>& sequence = items ? *items : scratch;
    if (getItemList(names, false, &sequence, false, &inputLevel) <= 0) {
        return 0;
    }
    return scan(&sequence, true, true, scanLevel);
}

// An item that still has to be scanned gives 0 and an empty list, and `complete` is then left
// untouched.
int QVX_DBO_ItemList::getScanKwlList(QVX_DBO_Item* item, std::vector<int>* kwls, bool* complete) {
    if (kwls) {
        kwls->clear();
    }
    if (!item || item->isToScan(nullptr)) {
        return 0;
    }
    if (complete) {
        *complete = !item->isToScanKwl();
    }
    return getScanKwlList(&item->getKwlBitField(), item->getHead(), kwls);
}

int QVX_DBO_ItemList::getScanKwlList(const kwlField* field, QVX_DBO_ItemHead* head, std::vector<int>* kwls) {
    if (kwls) {
        kwls->clear();
    }
    KwMap::iterator entry;
    if (!head || !field || field->size == 0 || !getKwUpIterator(head->getKwh(), head->getKwlId(), &entry)) {
        return 0;
    }
    int count = 0;
    int index = 0;
    for (const auto& [kwl, number] : entry->second.kwls) {
        bool set = false;
        QVX_DBO_Item::decided(*field, index, &set);
        if (set) {
            ++count;
            if (kwls) {
                kwls->push_back(kwl);
            }
        }
        // Advances for key lows without a set bit too, since the index has to match the ordinal
        // used in the scan. With key lows 1, 10 and 20 and bits 0 and 2 set, the list becomes 1,
        // 20 and the result is 2.
        ++index;
    }
    return count;
}
