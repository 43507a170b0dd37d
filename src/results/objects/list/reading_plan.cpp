// The item list's reading plans: items grouped by key and head, the reading list of one key, cell positions
// and the preparation of the heads' views.

#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/result_read.h>

#include <algorithm>

#include "list/item_list_data.h"

namespace {

// copyList compares with a strict less-than, so a head whose first selector is smaller than this
// counts as having none, while the bound itself still counts as a selector.
constexpr int no_selector_below = -99999899;

/// The status every item of a reading list starts with: no record found yet.
strcErrUp startStatus(const QVX_DBO_Item& item, int updateNo) {
    // The code 512 is the bit that handOverScans tests later to decide whether an item needs a
    // scan of its own.
    return strcErrUp{2, 512, item.getNewInputLevel(), updateNo, 9999};
}

/// Enters `item` (null: the head as a whole) under `head` in the plan entry of `key`. A head new to the entry
/// is marked to be read unless it is entered only because the caller forced it.
void enter(ReadingPlan& plan, const ReadingPlanKey& key, QVX_DBO_ItemHead* head, QVX_DBO_ItemBasic* item,
           bool forcedOnly) {
    // The index operator creates the entry for a new key, so even a forced item makes the plan
    // non-empty for callers that test `plan.empty()`.
    PlanHeads& heads = plan[key];
    // try_emplace leaves a head that is already entered alone, together with its members, so a
    // second item of the same head just joins the existing set.
    auto [entry, isNew] = heads.try_emplace(head);
    if (isNew && !forcedOnly) {
        head->setScanStatus(true);
    }
    // The set absorbs an item that was asked for twice. A null member can stand beside real
    // columns; copyList skips it, and the head's own state then decides whether the head is taken.
    entry->second.insert(item);
}

bool endsWith(const QString& name, const char* ending) {
    return name.endsWith(QLatin1String(ending), Qt::CaseSensitive);
}

std::list<QVX_DBO_ItemBasic*> asList(const std::vector<QVX_DBO_ItemBasic*>* basics) {
    return basics ? std::list<QVX_DBO_ItemBasic*>(basics->begin(), basics->end()) : std::list<QVX_DBO_ItemBasic*>{};
}

// The cast gives null both for a head without a view and for a view of another class, so callers
// test the result before using it.
QVX_DBO_ResultRead* readingViewOf(QVX_DBO_ItemHead* head) {
    return dynamic_cast<QVX_DBO_ResultRead*>(head->getPtResults());
}

}  // namespace

// Returns how many asked items were already up to date, not how many were planned. Heads are
// entered with a null member, columns under their head, and element items go to `elements` when
// the caller supplies that list. With `useReferences` a column is replaced by the item it refers
// to, and the column itself is noted in `referencing` so that the result can be copied back by
// handOverScans.
int QVX_DBO_ItemList::fillReadingPlan(ReadingPlan& plan, const std::list<QVX_DBO_Item*>& items, bool useReferences,
                                      bool kwlScan, bool force, std::list<QVX_DBO_Item*>* elements,
                                      std::list<QVX_DBO_Item*>* referencing) {
    // Both output lists are emptied before `items` is read, so neither may be the list passed as
    // `items`. scan passes separate lists in both of its passes.
    for (std::list<QVX_DBO_Item*>* out : {elements, referencing}) {
        if (out) {
            out->clear();
        }
    }
    int upToDate = 0;
    for (QVX_DBO_Item* asked : items) {
        if (!asked) {
            continue;
        }
        // A negative class id marks a whole head, a positive one a column or element item; the two
        // take different paths from here.
        if (asked->getClassId() < 0) {
            QVX_DBO_ItemHead* head = asked->getClass_ItemHead();
            const bool current = !head->isToScan(nullptr) && (!kwlScan || !head->isToScanKwl());
            upToDate += current ? 1 : 0;
            if (!current || force) {
                enter(plan, {head->getKwh(), head->getKwlId(), nullptr}, head, nullptr, current);
            }
            continue;
        }
        QVX_DBO_ItemBasic* item = asked->getClass_ItemBasic();
        if (!item) {
            continue;
        }
        // A kwl scan works on the item itself and does not follow references.
        if (useReferences && !kwlScan && item->useReference()) {
            QVX_DBO_ItemBasic* reference = item->getReferenceItem();
            if (!reference) {
                strcItemId id;
                id.setFromString(item->getReference());
                // A reference known just by its text is resolved once and then linked in both
                // directions, so the next call finds it through getReferenceItem. If addBasic
                // gives null, the item is planned under its own id.
                reference = addBasic(id, false);
                if (reference && reference != item) {
                    item->setReference(reference);
                    addReference(reference, item);
                }
            }
            // An item that refers to itself is treated as having no reference. Otherwise the asker
            // is noted even when its reference proves up to date below, because it still has to
            // receive that status.
            if (reference && reference != item) {
                if (referencing) {
                    referencing->push_back(item);
                }
                item = reference;
            }
        }
        QVX_DBO_ItemHead* head = item->getHead();
        if (!head) {
            continue;
        }
        // After a substitution this judges the reference, not the item that was asked for.
        const bool current = !item->isToScan(nullptr) && !(kwlScan && item->isToScanKwl());
        if (current) {
            ++upToDate;
            if (!force) {
                continue;
            }
        } else {
            // copyList passes over columns without this mark when it builds a scan list. A forced
            // item that is already current is entered without it.
            item->setScanStatus(true);
        }
        // Element items are not looked up through the records of a key, so they leave the plan
        // when the caller collects them. Without such a list they are entered for a kwl scan
        // alone.
        if (isElementItemKind(item->getClassId())) {
            if (elements) {
                elements->push_back(item);
                continue;
            }
            if (!kwlScan) {
                continue;
            }
        }
        enter(plan, {head->getKwh(), head->getKwlId(), nullptr}, head, item, current);
    }
    return upToDate;
}

// Builds two plans, columns in the first and element items in the second, and connects a new
// result to the heads on the way. Names ending in `__kwl` or `__extr` and whole heads are left
// out.
void QVX_DBO_ItemList::fillReadingPlanForRead(std::pair<ReadingPlan, ReadingPlan>& plans,
                                              const std::list<QVX_DBO_Item*>& items) {
    std::vector<QVX_DBO_ItemBasic*> elementItems;
    QVX_DBO_ItemHead* previous = nullptr;
    const auto enterColumn = [&](ReadingPlan& plan, QVX_DBO_ItemBasic* item) {
        QVX_DBO_ItemHead* head = item->getHead();
        if (!head) {
            return;
        }
        // The new result is made once per run of neighbouring items with the same head. The order
        // A, A, B, A therefore makes three results, two of them for A. `previous` also carries
        // over from the first loop into the second.
        if (head != previous) {
            head->newResult(this)->readResults(0, head->getKwh(), head->getKwlId(), nullptr, nullptr, nullptr,
                                               nullptr);
            previous = head;
        }
        // The head's own selection list is part of the key here, while fillReadingPlan leaves that
        // part null.
        enter(plan, {head->getKwh(), head->getKwlId(), head->getSelKwlList()}, head, item, false);
    };
    for (QVX_DBO_Item* asked : items) {
        QVX_DBO_ItemBasic* item = asked && asked->getClassId() > 0 ? asked->getClass_ItemBasic() : nullptr;
        if (!item || endsWith(item->getName(), "__kwl") || endsWith(item->getName(), "__extr")) {
            continue;
        }
        if (isElementItemKind(item->getClassId())) {
            // Element items wait until the loop has ended, so the heads of the ordinary columns
            // are prepared before theirs.
            elementItems.push_back(item);
        } else {
            enterColumn(plans.first, item);
        }
    }
    for (QVX_DBO_ItemBasic* item : elementItems) {
        enterColumn(plans.second, item);
    }
}

// Turns the heads of one key into an ordered list with the columns that take part, resetting their
// status on the way. The magnitude of the result is the record length in bytes; it is positive
// when the first selectors differ and no head lacks one. With a longest head of 8 words it is 32
// or -32, and with no heads it is -24, from the minimum of 6 words.
int QVX_DBO_ItemList::copyList(int updateNo, int kwlCount, PlanHeads* heads, ReadingList& readingList,
                               ListPurpose purpose) {
    readingList.clear();
    std::vector<std::pair<QVX_DBO_ItemHead*, PlanItems*>> ordered;
    if (heads) {
        for (auto& [head, members] : *heads) {
            ordered.emplace_back(head, &members);
        }
    }
    // By first selector; the map gave the order by item id, which the stable sort keeps for ties.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first->getSel(1) < b.first->getSel(1); });
    int recordWords = 6;
    int grouping = 0;
    bool first = true;
    int previous = 0;
    ReadingList heldBack;
    for (auto& [head, members] : ordered) {
        if (purpose == ListPurpose::read && !head->generalScan(0)) {
            continue;
        }
        const int selector = head->getSel(1);
        if (first) {
            previous = selector;
            first = false;
        }
        // The sort puts heads without a selector first, so -1 is settled at the start and then
        // stays. Otherwise the first change of selector sets 1: for 5, 5, 7 the third head does
        // so.
        if (previous < no_selector_below) {
            grouping = -1;
        } else if (grouping == 0 && selector != previous) {
            grouping = 1;
        }
        previous = selector;
        // This test comes after the grouping step, so a head that is not scanned still counts when
        // selectors are compared.
        if (!head->getIsToScan()) {
            continue;
        }
        std::vector<QVX_DBO_ItemBasic*> taken;
        for (QVX_DBO_ItemBasic* item : *members) {
            if (!item) {
                continue;
            }
            const strcErrUp status = startStatus(*item, updateNo);
            // For a read, status and bits are reset before generalScan is asked, so a column that
            // is then left out does not keep the values of an earlier read.
            if (purpose == ListPurpose::read) {
                item->setErrUpRead(status);
                item->resizeKwlBitsRead(kwlCount);
                if (item->generalScan(0)) {
                    taken.push_back(item);
                }
                continue;
            }
            if (!item->getIsToScan()) {
                continue;
            }
            // The column is out of date against the key's update number and starts again with
            // fresh bits.
            if (item->isToScan(&updateNo)) {
                item->setErrUpScan(status);
                item->resizeKwlBits(kwlCount);
                taken.push_back(item);
            } else if (purpose == ListPurpose::scan || !item->isToScanKwl()) {
                // The earlier result still holds, so the mark is cleared and the column stays out
                // of the list.
                item->setScanStatus();
            } else {
                // The column is valid but not decided for some key lows. Its bit field is only
                // enlarged, since resetting the column here would lose what earlier scans decided.
                if (item->getKwlBitField().size < kwlCount) {
                    item->resizeKwlBits(kwlCount);
                }
                item->generalScan(2);
                taken.push_back(item);
            }
        }
        // A head may stay with an empty column list if it has to be scanned itself. It is dropped
        // when neither it nor a column needs a record.
        if (taken.empty() && !head->isToScan(nullptr)) {
            head->setScanStatus();
            continue;
        }
        recordWords = std::max(recordWords, head->getKwLen());
        const strcErrUp status = startStatus(*head, updateNo);
        if (purpose == ListPurpose::read) {
            head->resizeKwlBitsRead(kwlCount);
            head->setErrUpRead(status);
        } else {
            if (purpose == ListPurpose::scan || head->isToScan(&updateNo)) {
                head->resizeKwlBits(kwlCount);
            }
            head->setErrUpScan(status);
        }
        // Heads that are scanned but not read go behind the others, so records are offered first
        // to those that decide when the scan may end. Both parts keep the selector order.
        ReadingList& target = purpose == ListPurpose::scan && !head->getIsToRead() ? heldBack : readingList;
        target.emplace_back(head, std::move(taken));
    }
    readingList.insert(readingList.end(), heldBack.begin(), heldBack.end());
    const int bytes = recordWords * 4;
    // Equal selectors (0) and a head without selector (-1) both give the negative sign; scan takes
    // the sign as its grouping flag.
    return grouping == 1 ? bytes : -bytes;
}

// Lays out the rows of each view: first the values of the columns, then their directions. With
// value lengths 1 and 3 and a direction of 2 cells on the second column, the values start at 0 and
// 1, the direction at 4, and the row is 6 cells wide.
void QVX_DBO_ItemList::prepareResultPositions(int mode, int kwh, int kwlId, const std::vector<int>* selectedKwls,
                                              std::map<int, int>* kwls, const ReadingList& readingList,
                                              const std::list<QVX_DBO_Item*>* items, std::vector<ReadEntry>* entries) {
    if (entries) {
        entries->clear();
    }
    for (const auto& [head, basics] : readingList) {
        QVX_DBO_ResultRead* view = readingViewOf(head);
        if (basics.empty() || !view) {
            continue;
        }
        int cell = 0;
        for (QVX_DBO_ItemBasic* item : basics) {
            item->setCurResultPos(cell);
            cell += item->getLenVal();
        }
        // A separate loop, because directions may start only after the last value, which is not
        // known before the first loop ends.
        for (QVX_DBO_ItemBasic* item : basics) {
            if (item->withDirection()) {
                item->setCurDirectionPos(cell);
                int count = 0;
                item->getCurDirectionPos(&count);
                cell += count;
            }
        }
        // Runs once value and direction positions of the whole row are fixed.
        for (QVX_DBO_ItemBasic* item : basics) {
            item->setPosLenForCheck();
        }
        // The columns first: recording the reading empties the rows, so the row width comes after it.
        const bool last = &head == &readingList.back().first;
        const std::list<QVX_DBO_ItemBasic*> columns = asList(&basics);
        view->readResults(mode, kwh, kwlId, last ? selectedKwls : head->getSelKwlList(), kwls, &columns, items);
        view->setRowWidth(cell);
        if (entries) {
            // The entry points to the column list inside `readingList`, so that list must outlive
            // `entries` and must not be changed in the meantime.
            entries->push_back(ReadEntry{head, &basics, view});
        }
    }
}

// Does the same recording as prepareResultPositions for a whole plan entry, but without columns,
// cell positions or row width.
void QVX_DBO_ItemList::prepareResult(int mode, int kwh, int kwlId, const std::vector<int>* selectedKwls,
                                     std::map<int, int>* kwls, PlanHeads* heads) {
    if (!heads) {
        return;
    }
    for (auto head = heads->begin(); head != heads->end(); ++head) {
        if (QVX_DBO_ResultRead* view = readingViewOf(head->first)) {
            // The caller's selection goes to the final head of the map; the heads before it use
            // their own.
            const bool last = std::next(head) == heads->end();
            view->readResults(mode, kwh, kwlId, last ? selectedKwls : head->first->getSelKwlList(), kwls, nullptr,
                              nullptr);
        }
    }
}

// Gathers the distinct views of the validly read items. Mode 1 leaves them connected to their
// heads, other modes disconnect them.
int QVX_DBO_ItemList::checkResultPointers(int mode, const std::list<QVX_DBO_Item*>* items,
                                          std::list<QVX_DBO_Result*>* views) {
    std::list<QVX_DBO_Result*> scratch;
    // A list passed in is not emptied, so views it already holds count in the result and are not
    // added again.
    std::list<QVX_DBO_Result*>& out = views ? *views : scratch;
    if (!items) {
        return static_cast<int>(out.size());
    }
    for (QVX_DBO_Item* item : *items) {
        if (!item || item->getClassId() <= 0 || !item->isValidRead()) {
            continue;
        }
        QVX_DBO_ItemHead* head = item->getHead();
        if (!head) {
            continue;
        }
        QVX_DBO_Result* view = mode == 1 ? head->getPtResults() : head->disconnectPtResults();
        // Items of one head lead to the same view, so the search keeps it from being listed twice.
        if (view && std::find(out.begin(), out.end(), view) == out.end()) {
            out.push_back(view);
        }
    }
    return static_cast<int>(out.size());
}

void QVX_DBO_ItemList::setErrUpToHeads(PlanHeads* heads, const strcErrUp& status, bool forScan) {
    if (!heads) {
        return;
    }
    for (auto& [head, members] : *heads) {
        if (!head->getIsToScan()) {
            continue;
        }
        // Just the head's mark is tested; its columns receive the status whether they are marked
        // or not.
        head->setErrUpCur(status, forScan);
        for (QVX_DBO_ItemBasic* item : members) {
            if (item) {
                item->setErrUpCur(status, forScan);
            }
        }
    }
}

// Ends a scan for the marked heads and columns. A positive mode makes the error temporary for
// those still marked, a negative one does so where the item was not to be read, and 0 leaves
// errors as they are because the records ran out and the answer is final.
void QVX_DBO_ItemList::tempErr(int mode, PlanHeads* heads) {
    if (!heads) {
        return;
    }
    const auto end = [mode](QVX_DBO_Item& item) {
        if (!item.getIsToScan()) {
            return;
        }
        if (mode > 0 || (mode < 0 && !item.getIsToRead())) {
            item.setErrorScanTemporary();
        }
        // Clearing the mark comes last, since the tests above depend on the marks being in place.
        item.setScanStatus();
    };
    for (auto& [head, members] : *heads) {
        end(*head);
        for (QVX_DBO_ItemBasic* item : members) {
            if (item) {
                end(*item);
            }
        }
    }
}
