// The item list's element loop: the values of element items, taken from the element readers of the database
// one element (or load case, or section) at a time into the reading views of their heads.

#include <qvx/dbo/elem.h>
#include <qvx/dbo/filter.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/read_cur_val.h>
#include <qvx/dbo/result_read.h>
#include <qvx/dbo/set_filters.h>

#include <list>
#include <optional>

#include "database/qdb_calls.h"
#include "list/item_list_data.h"
#include "list/kwl_ids.h"

namespace kwl_ids = qvx::dbo::kwl_ids;

namespace {

using kwl_ids::design_cases;
using kwl_ids::load_cases;
using kwl_ids::sections;

/// The element kind of a filter's numbers that, for sections, gives the number a section's values are read at.
constexpr int section_filter_offset = 14;

/// How the element loop of one key walks.
struct ElemLoop {
    bool loadCases = false;  ///< one line a load case (or design case)
    bool kwls = false;       ///< the key low changes along the walk
    int kwlBitIndex = 0;     ///< the key-low ordinal the validity is recorded at; an id for all ordinals

    explicit ElemLoop(int kwlId)
        : loadCases(kwl_ids::is_case(kwlId)),
          kwls(loadCases || kwlId == sections),
          kwlBitIndex(kwl_ids::single_key_low(kwlId)) {}
};

bool isCaseKind(int etypId) {
    return etypId == design_cases || etypId == load_cases;
}

/// The smallest number of the first number filter of `filters` for element kind `etypId` that holds one.
std::optional<int> firstFilteredNumber(const QVX_DBO_FilterSet* filters, int etypId) {
    if (!filters) {
        return std::nullopt;
    }
    const QVX_DBO_FilterNumber pattern(etypId, strcItemId{});
    int position = 0;
    const auto* numbers = dynamic_cast<const QVX_DBO_FilterNumber*>(filters->find(&position, &pattern));
    if (!numbers || numbers->getSet()->empty()) {
        return std::nullopt;
    }
    return *numbers->getSet()->begin();
}

/// One head of an element reading with its reader and the current-values record they share.
class ElemWalk {
  public:
    ElemWalk(const ReadEntry& entry, QVX_DBO_Elem* elem, int kwh, int language)
        : entry_(entry), elem_(elem), items_(entry.basics->begin(), entry.basics->end()), language_(language) {
        values_.view = entry.view;
        values_.items = &items_;
        values_.kwh = kwh;
        for (QVX_DBO_ItemBasic* item : items_) {
            QVX_DBO_ItemElem* element = item->getClass_ItemElem();
            (element && element->getPos() >= 0 ? values_.itemsWithPosition : values_.itemsWithoutPosition) += 1;
        }
    }
    ~ElemWalk() { handOver(nullptr); }
    ElemWalk(const ElemWalk&) = delete;
    ElemWalk& operator=(const ElemWalk&) = delete;

    strcReadCurVal& values() { return values_; }
    QVX_DBO_Elem& elem() { return *elem_; }

    void reinit() {
        entry_.head->reinitNextKwl();
        for (QVX_DBO_ItemBasic* item : items_) {
            item->reinitNextKwl();
        }
    }
    /// Makes `kwl` the key low of the lines that follow.
    void selectKwl(int kwl) { entry_.view->selectKeyLines(kwl); }
    /// Hands the record to the items and the reader and has the reader read a line; true when reading stops.
    bool readLine(bool reinitialise) {
        if (elem_->getEtypId() == sections) {
            // The section reader walks the section of the line's element number.
            values_.sectionNumber = values_.elementNumber;
            values_.beginArgument = values_.elementNumber;
        }
        handOver(&values_);
        if (reinitialise) {
            reinit();
        }
        const int answer = elem_->readValues(language_, nullptr);
        if (answer > 0) {
            noRowMemory_ = entry_.view->nextRowBuffer() == nullptr;
        }
        return answer > 0;
    }
    bool noRowMemory() const { return noRowMemory_; }

  private:
    void handOver(strcReadCurVal* values) {
        for (QVX_DBO_ItemBasic* item : items_) {
            item->setCurValues(values);
        }
        elem_->setCurValues(values);
    }

    const ReadEntry& entry_;
    QVX_DBO_Elem* elem_;
    std::list<QVX_DBO_ItemBasic*> items_;
    strcReadCurVal values_;
    int language_;
    bool noRowMemory_ = false;
};

/// A line for each selected key low: a load case, an element or a section.
void walkSelection(ElemWalk& walk, const ElemLoop& loop, int etypId, const std::vector<int>& selection,
                   const QVX_DBO_FilterSet* filters) {
    strcReadCurVal& values = walk.values();
    QVX_DBO_Elem& elem = walk.elem();
    for (const int v : selection) {
        if (loop.loadCases) {
            walk.selectKwl(v);
            values.kwl = v;
            values.loopKwl = v;
            if (isCaseKind(etypId)) {
                values.elementNumber = v;
                values.elementIndex = elem.getInr(v, nullptr);
            } else if (const std::optional<int> number = firstFilteredNumber(filters, elem.getEtypId())) {
                values.elementNumber = *number;
                values.elementIndex = elem.getInr(*number, nullptr);
                if (etypId == sections) {
                    values.group = *number;
                }
            }
            if (walk.readLine(true)) {
                return;
            }
            continue;
        }
        values.elementNumber = v;
        values.elementIndex = elem.getInr(v, nullptr);
        if (etypId == sections) {
            values.group = v;
            if (const std::optional<int> number = firstFilteredNumber(filters, etypId - section_filter_offset)) {
                values.filterNumber = *number;
            }
        }
        if (values.elementIndex < 0) {
            continue;
        }
        if (loop.kwls) {
            walk.selectKwl(v);
            values.kwl = v;
        }
        if (walk.readLine(loop.kwls)) {
            return;
        }
    }
}

/// A line for each row of the reader, its count asked anew after every row.
void walkRows(ElemWalk& walk, const ElemLoop& loop, int etypId) {
    strcReadCurVal& values = walk.values();
    QVX_DBO_Elem& elem = walk.elem();
    for (int row = 0; row < elem.getAnz(); ++row) {
        values.elementIndex = row;
        values.elementNumber = elem.getNr(-row);
        if (etypId == sections) {
            values.group = values.kwl;
        }
        if (values.elementNumber < 0) {
            continue;
        }
        if (loop.kwls) {
            walk.selectKwl(values.elementNumber);
            values.kwl = values.elementNumber;
        }
        if (walk.readLine(loop.kwls)) {
            return;
        }
    }
}

/// A line for each key low of `kwh` that holds records, as the core walks them from key low 0.
void walkCaseKeys(ElemWalk& walk, QVX_DBO_Qdb& database, int kwh) {
    strcReadCurVal& values = walk.values();
    database.eachKeyLow(kwh, 0, [&](int low) {
        walk.selectKwl(low);
        values.kwl = low;
        values.loopKwl = low;
        return !walk.readLine(true);
    });
}

/// One line for the key low 0 of `kwh`, when it holds records.
void readKeyLowZero(ElemWalk& walk, QVX_DBO_Qdb& database, int kwh) {
    if (database.cdexist(kwh, 0) < 2) {
        return;
    }
    walk.selectKwl(0);
    walk.values().kwl = 0;
    walk.values().loopKwl = 0;
    walk.readLine(true);
    qvx::dbo::qdb::release(database.getIndex(), {kwh, 0});
}

/// Records whether the head and each of its items read validly, at the loop's key-low ordinal or at every one.
void recordValidity(const ReadEntry& entry, const ElemLoop& loop, int kwlCount) {
    bool anyValid = false;
    for (QVX_DBO_ItemBasic* item : *entry.basics) {
        anyValid = anyValid || item->isValidRead();
    }
    const bool everyOrdinal = kwl_ids::is_kind(loop.kwlBitIndex);
    const int first = everyOrdinal ? 0 : loop.kwlBitIndex;
    const int last = everyOrdinal ? kwlCount - 1 : loop.kwlBitIndex;
    for (int n = first; n <= last; ++n) {
        entry.head->setKwlBitStatusRead(n, anyValid);
        for (QVX_DBO_ItemBasic* item : *entry.basics) {
            item->setKwlBitStatusRead(n, item->isValidRead());
        }
    }
}

QVX_DBO_Elem* readerOf(const ReadEntry& entry) {
    QVX_DBO_ItemBasic* first = entry.basics->empty() ? nullptr : entry.basics->front();
    QVX_DBO_ItemElem* element = first ? first->getClass_ItemElem() : nullptr;
    return element ? element->getElemPt() : nullptr;
}

/// Reads the lines of one head; false when its view ran out of row memory.
bool readEntry(const ReadEntry& entry, QVX_DBO_Qdb& database, int kwh, int kwlId, const ElemLoop& loop,
               const std::vector<int>* selection, const QVX_DBO_FilterSet* filters, int language) {
    QVX_DBO_Elem* elem = readerOf(entry);
    if (!elem) {
        return true;
    }
    ElemWalk walk(entry, elem, kwh, language);
    if (!loop.kwls) {
        walk.reinit();
        walk.selectKwl(0);
    }
    const int etypId = entry.head->getEtypId();
    if (selection && !selection->empty()) {
        walkSelection(walk, loop, etypId, *selection, filters);
    } else if (!loop.loadCases || isCaseKind(etypId)) {
        walkRows(walk, loop, etypId);
    } else if (kwlId == design_cases || kwlId == load_cases) {
        walkCaseKeys(walk, database, kwh);
    } else {
        readKeyLowZero(walk, database, kwh);
    }
    return !walk.noRowMemory();
}

}  // namespace

void QVX_DBO_ItemList::readElem(int kwh, int kwlId, const std::vector<int>* selection, PlanHeads* heads,
                                const std::list<QVX_DBO_Item*>* items) {
    std::map<int, int> kwls;
    const std::optional<int> updateNo = readableKey(heads, kwh, kwlId, &kwls);
    if (!updateNo) {
        return;
    }
    ReadingList readingList;
    copyList(*updateNo, static_cast<int>(kwls.size()), heads, readingList, ListPurpose::read);
    if (readingList.empty()) {
        prepareResult(0, kwh, kwlId, nullptr, &kwls, heads);
        return;
    }
    std::vector<ReadEntry> entries;
    prepareResultPositions(0, kwh, kwlId, nullptr, &kwls, readingList, items, &entries);
    const ElemLoop loop(kwlId);
    for (const ReadEntry& read : entries) {
        if (!readEntry(read, *database_, kwh, kwlId, loop, selection, getFilter(), getLangua())) {
            data().readFailed = true;
        }
        recordValidity(read, loop, static_cast<int>(kwls.size()));
        read.view->invalidateLines();
    }
}
