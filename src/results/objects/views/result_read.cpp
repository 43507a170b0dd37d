// The reading view: rows in blocks, lines by key low, the columns of the items read, and the change check.

#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/item_basic.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/result_read.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Together with a kwh of 0 this stands for "no key"; hasKey accepts a change in either one.
constexpr int no_kwl_id = -10000000;
// getValuePt recognises the key column by this class and answers from the line's segment, since
// the key is not stored in the row.
constexpr int key_column_class = 3;
// Negative like the orders buildColumns gives to hidden columns, which start at -20 and go down.
constexpr int hidden_key_order = -10;

bool hasKey(int kwh, int kwlId) {
    return kwh != 0 || kwlId != no_kwl_id;
}

bool isTextDim(int dim) {
    return dim >= -23 && dim <= -20;
}

/// The cells a column's values take: texts of -20 and -21 at most 64, packed texts of -22 two per value less
/// two, at most 256.
int columnLength(const QVX_DBO_ItemBasic& item) {
    const int values = item.getLenVal();
    switch (item.getDim()) {
        case -20:
        case -21:
            return std::min(values, 64);
        // For example 10 values give 18 cells, and 200 values would give 398 and are cut to 256.
        case -22:
            return std::min(2 * values - 2, 256);
        default:
            return values;
    }
}

QString nameOr(const QString& given, const QString& fallback) {
    return given.isEmpty() ? fallback : given;
}

/// The mode and its three parameters of an element item; zeros for every other item.
std::array<int, 4> elementModeOf(const QVX_DBO_ItemBasic& item) {
    std::array<int, 4> mode{};
    if (const auto* element = dynamic_cast<const QVX_DBO_ItemElem*>(&item)) {
        mode[0] = element->getMode(&mode[1], &mode[2], &mode[3]);
    }
    return mode;
}

}  // namespace

// The view does not own the list; it holds a weak handle, and getItemList answers null once the
// list is gone. The index starts with one segment that belongs to no key, which lets the code step
// back from the first real segment.
QVX_DBO_ResultRead::QVX_DBO_ResultRead(QVX_DBO_ItemList* list)
    : segments_(1), listUpdateNo_(list ? list->getUpdateNo() : -1) {
    if (list) {
        list_ = list->lifetime();
    }
}

QVX_DBO_ResultRead::~QVX_DBO_ResultRead() = default;

QVX_DBO_ItemList* QVX_DBO_ResultRead::getItemList() const {
    const std::shared_ptr<QVX_DBO_ItemList*> list = list_.lock();
    return list ? *list : nullptr;
}

// Unlike readResults, which keeps the old blocks for reuse, this gives their memory back.
void QVX_DBO_ResultRead::clear() {
    clearProp();
    emptyBuffers();
    releaseSpares();
}

// The current key's lines, the segments and the write position all point into keyLines_ or
// blocks_, so they are reset together with them. Once a width has been set, nextRowBuffer hands
// out null after this until setRowWidth is called again.
void QVX_DBO_ResultRead::emptyBuffers() {
    blocks_.clear();
    keyLines_.clear();
    currentLines_ = nullptr;
    segments_.assign(1, Segment{});
    kwls_.clear();
    selectedKwls_.clear();
    writePosition_ = nullptr;
    rowsUsed_ = 0;
    // A reading in state 1 becomes -1, which makes checkForUpdate report a change once; 0, -1 and
    // -2 stay as they are.
    updateState_ = -std::abs(updateState_);
    listUpdateNo_ = -1;
    totalLines_ = -1;
}

// Rows.

void QVX_DBO_ResultRead::setRowWidth(int width) {
    rowWidth_ = std::max(width, 1);
    const long long rowBytes = static_cast<long long>(rowWidth_) * sizeof(dboReadVal);
    // As many whole rows as fit the budget, capped at max_rows_per_block. If the budget held three
    // and a half rows, a block would take 3; a row wider than the budget gets a block of its own.
    rowsPerBlock_ = rowBytes > block_budget
                        ? 1
                        : std::max(1, std::min<int>(max_rows_per_block, static_cast<int>(block_budget / rowBytes)));
    // Marks the current block as full, so the next nextRowBuffer call starts a new block laid out
    // for this width.
    rowsUsed_ = rowsPerBlock_;
    writePosition_ = nullptr;
}

void QVX_DBO_ResultRead::selectKeyLines(int kwl) {
    // Selecting a key again continues its existing rows, since try_emplace leaves a present entry
    // untouched.
    const auto [lines, added] = keyLines_.try_emplace(kwl);
    if (const auto spare = spareLines_.find(kwl); added && spare != spareLines_.end()) {
        // The spare vector is taken for its capacity; its row pointers belong to the previous
        // reading and are cleared at once.
        lines->second = std::move(spare->second);
        lines->second.clear();
        spareLines_.erase(spare);
    }
    currentLines_ = &lines->second;
}

void QVX_DBO_ResultRead::keepSpares() {
    // A view emptied again before it read anything keeps the spares it has.
    if (blocks_.empty() && keyLines_.empty()) {
        return;
    }
    // The size is noted while width and rows per block still describe these blocks; setRowWidth
    // may change both before nextBlock compares.
    spareCells_ = static_cast<std::size_t>(rowsPerBlock_) * static_cast<std::size_t>(rowWidth_);
    spareBlocks_ = std::move(blocks_);
    blocks_.clear();
    spareLines_ = std::move(keyLines_);
    keyLines_.clear();
}

void QVX_DBO_ResultRead::releaseSpares() {
    spareBlocks_.clear();
    spareLines_.clear();
}

std::unique_ptr<dboReadVal[]> QVX_DBO_ResultRead::nextBlock() {
    const std::size_t cells = static_cast<std::size_t>(rowsPerBlock_) * static_cast<std::size_t>(rowWidth_);
    // All spares share one size, so if one does not fit, none does. The cell total decides, not
    // the row layout: 100 rows of 6 fit a block kept from 200 rows of 3.
    if (spareBlocks_.empty() || spareCells_ != cells) {
        spareBlocks_.clear();
        return allocateBlock(cells);
    }
    std::unique_ptr<dboReadVal[]> block = std::move(spareBlocks_.back());
    spareBlocks_.pop_back();
    // Cells hold no more than their bits: zeroed as bytes, they are the cells of a new block.
    std::memset(static_cast<void*>(block.get()), 0, cells * sizeof(dboReadVal));
    return block;
}

std::unique_ptr<dboReadVal[]> QVX_DBO_ResultRead::allocateBlock(std::size_t cells) {
    // Failure gives null instead of an exception; nextRowBuffer passes it on, and its caller has
    // to check.
    return std::unique_ptr<dboReadVal[]>(new (std::nothrow) dboReadVal[cells]);
}

// Returns the place for the next row without advancing, so repeated calls give the same row until
// commitRow takes it. The view keeps ownership of the memory.
dboReadVal* QVX_DBO_ResultRead::nextRowBuffer() {
    if (rowsUsed_ < rowsPerBlock_) {
        return writePosition_;
    }
    if (rowWidth_ < 1) {
        return nullptr;
    }
    std::unique_ptr<dboReadVal[]> block = nextBlock();
    if (!block) {
        return nullptr;
    }
    writePosition_ = block.get();
    // The vector owns the block from here on. Growing it moves the owning pointers but not the
    // cells, so row pointers already handed out stay valid.
    blocks_.push_back(std::move(block));
    rowsUsed_ = 0;
    return writePosition_;
}

// Files the row under the key chosen by selectKeyLines and moves on by one row. Without a chosen
// key nothing is recorded and the same row is handed out again. Each call must follow a successful
// nextRowBuffer: after the last row of a block the write position lies past its end, and
// nextRowBuffer is what replaces it.
void QVX_DBO_ResultRead::commitRow() {
    if (!writePosition_ || !currentLines_) {
        return;
    }
    currentLines_->push_back(writePosition_);
    ++rowsUsed_;
    writePosition_ += rowWidth_;
}

// Lines.

void QVX_DBO_ResultRead::invalidateLines() {
    // The rows themselves stay; the next sizeLines call rebuilds the index from them and raises
    // the result number.
    releaseSpares();
    totalLines_ = -1;
    segments_.assign(1, Segment{});
}

void QVX_DBO_ResultRead::buildLineIndex() {
    releaseSpares();  // a reading that ended without its last step
    segments_.assign(1, Segment{});
    segments_.reserve(keyLines_.size() + 1);
    totalLines_ = 0;
    for (const auto& [kwl, rows] : keyLines_) {
        // Without this, an empty key would get a segment ending on the same line as its
        // predecessor.
        if (rows.empty()) {
            continue;
        }
        totalLines_ += static_cast<int>(rows.size());
        segments_.push_back(Segment{kwl, totalLines_ - 1, &rows});
    }
}

int QVX_DBO_ResultRead::sizeLines() {
    // -1 means that no index exists, which differs from an index with 0 lines. The result number
    // rises once for each build.
    if (totalLines_ == -1) {
        buildLineIndex();
        increaseUpdateNoResult();
    }
    return totalLines_;
}

const dboReadVal* QVX_DBO_ResultRead::getValuePt(int line, const QVX_DBO_ColumnProp& column) {
    // Before sizeLines has built the index totalLines_ is -1, so each line is refused; callers ask
    // for the size first.
    if (line < 0 || line >= totalLines_ || segments_.size() < 2 || line > segments_.back().lastLine) {
        return nullptr;
    }
    const auto segment = segmentOf(line);
    if (column.getClassId() == key_column_class) {
        // The cell is a member shared by all key reads, so the next key read overwrites what an
        // earlier pointer shows. Clearing raw first leaves no old bits beside the integer.
        keyCell_.raw = 0;
        keyCell_.i = segment->kwl;
        return &keyCell_;
    }
    // Properties of other views are accepted (the views above pass theirs down), but never past the row.
    const int pos = column.getPos();
    if (pos < 0 || pos >= rowWidth_) {
        return nullptr;
    }
    const int before = std::prev(segment)->lastLine;
    return (*segment->rows)[static_cast<std::size_t>(line - before - 1)] + pos;
}

dboCellRun QVX_DBO_ResultRead::getCellRun(int line, const QVX_DBO_ColumnProp& column) {
    const dboReadVal* first = getValuePt(line, column);
    // Key cells do not lie in the rows, so they cannot form a run with the row width as its
    // stride.
    if (!first || column.getClassId() == key_column_class) {
        return QVX_DBO_ResultProp::getCellRun(line, column);
    }
    const auto segment = segmentOf(line);
    const std::vector<dboReadVal*>& rows = *segment->rows;
    const std::size_t row = static_cast<std::size_t>(line - std::prev(segment)->lastLine - 1);
    std::size_t next = row + 1;
    // The run goes on while rows lie directly behind each other in memory. It ends where a new
    // block starts or where another key's rows were written in between: with width 6 and rows at
    // cells 0, 6, 12 and 30, the run from the first row is 3 long.
    while (next < rows.size() && rows[next] == rows[next - 1] + rowWidth_) {
        ++next;
    }
    return {first, rowWidth_, static_cast<int>(next - row)};
}

std::vector<QVX_DBO_ResultRead::Segment>::const_iterator QVX_DBO_ResultRead::segmentOf(int line) const {
    // Finds the first segment ending at or after the line, skipping the leading one. The line must
    // be within the index, or the result is the end iterator.
    return std::lower_bound(segments_.begin() + 1, segments_.end(), line,
                            [](const Segment& s, int wanted) { return s.lastLine < wanted; });
}

// Recording a reading.

void QVX_DBO_ResultRead::readResults(int mode, int kwh, int kwlId, const std::vector<int>* selectedKwls,
                                     const std::map<int, int>* kwls, const std::list<QVX_DBO_ItemBasic*>* basics,
                                     const std::list<QVX_DBO_Item*>* items) {
    // Must come before emptyBuffers, which would free the blocks that are to be reused.
    keepSpares();
    clearProp();
    emptyBuffers();
    // Without a key the previous mode and key stay, and the state remains as emptyBuffers left it.
    if (hasKey(kwh, kwlId)) {
        mode_ = mode;
        kwh_ = kwh;
        kwlId_ = kwlId;
        updateState_ = 1;
    }
    if (selectedKwls) {
        selectedKwls_ = *selectedKwls;
    }
    if (kwls) {
        kwls_ = *kwls;
    }
    QVX_DBO_ItemList* list = getItemList();
    // Together with kwls_ this is the state that checkForUpdate later compares against.
    listUpdateNo_ = list ? list->getUpdateNo() : -1;
    if (basics && !basics->empty()) {
        buildColumns(*basics, items);
    }
}

bool QVX_DBO_ResultRead::isNumberItem(const QVX_DBO_ItemBasic& item) const {
    const QString key = item.getItemId().getItemName();
    const int dim = item.getDim();
    // Depends on kwlId_, so readResults sets that before it builds the columns. A match makes
    // addKeyColumn hide the key column.
    if ((key == "nr" || key == "_enr") && (dim == 0 || dim == -20 || dim == -21) && item.getEtypId() == kwlId_) {
        return true;
    }
    const bool namedByElementId = kwlId_ == -10000007 || (kwlId_ >= -10000029 && kwlId_ <= -10000027);
    return namedByElementId && key == "_eid" && item.getEtypId() == -10000085;
}

void QVX_DBO_ResultRead::buildColumns(const std::list<QVX_DBO_ItemBasic*>& basics,
                                      const std::list<QVX_DBO_Item*>* items) {
    std::map<const QVX_DBO_Item*, int> asked;
    int next = 0;
    int keyNumber = -1;
    const qint64 record = basics.front()->getItemId().recordWord;
    if (items) {
        for (const QVX_DBO_Item* item : *items) {
            // An item listed twice keeps its first place, yet each entry, null ones included, uses
            // up a number.
            asked.try_emplace(item, next);
            // The reading plan leaves the key item out, so its place comes from the caller's list.
            if (keyNumber < 0 && item && item->getItemId().recordWord == record &&
                item->getItemId().getItemName() == "__kwl") {
                keyNumber = next;
            }
            ++next;
        }
    }
    std::multimap<int, const QVX_DBO_ItemBasic*> numbered;
    std::vector<const QVX_DBO_ItemBasic*> hidden;
    bool numberItemAsked = false;
    for (const QVX_DBO_ItemBasic* item : basics) {
        const QString key = item->getItemId().getItemName();
        const auto listed = asked.find(item);
        // Tested first, so such an item is hidden even if the caller listed it.
        if (key.endsWith("_inr")) {
            hidden.push_back(item);
        } else if (key == "__kwl") {
            if (listed != asked.end()) {
                keyNumber = listed->second;
            }
        } else if (listed == asked.end()) {
            // Items the caller did not list come after the listed ones: with 3 list entries at
            // places 0 to 2, the first unlisted item gets 4. The hidden ones are numbered after
            // these.
            numbered.emplace(++next, item);
        } else {
            numbered.emplace(listed->second, item);
            numberItemAsked = numberItemAsked || isNumberItem(*item);
        }
    }
    for (const QVX_DBO_ItemBasic* item : hidden) {
        numbered.emplace(++next, item);
    }
    QVX_DBO_ItemList* list = getItemList();
    const int langua = list ? list->getLangua() : 1;
    int rank = 0;
    int keyRank = 0;
    for (const auto& [number, item] : numbered) {
        int numDir = 0;
        const int dir = item->getCurDirectionPos(&numDir);
        const auto [mode, par1, par2, par3] = elementModeOf(*item);
        QVX_DBO_ColumnProp column({item->getItemId(), this}, item->getCurResultPos(), columnLength(*item), dir, numDir,
                                  item->getEtypId(), item->getEtypIdHead(), item->getClassId(), mode, par1, par2, par3);
        const bool isHidden = std::find(hidden.begin(), hidden.end(), item) != hidden.end();
        // Steps of 10 starting at 20 leave room for the key column to slip in between. Rank 1
        // gives 30, or -30 when hidden.
        column.setOutputOrder(isHidden ? -(10 * rank + 20) : 10 * rank + 20);
        column.setDim(item->getDim());
        column.setLangua(langua);
        column.setShortNameDef(nameOr(item->getRefShortName(), item->getDefaultShortName(false)));
        column.setLongNameDef(nameOr(item->getRefLongName(), item->getDefaultLongName(false)));
        column.setRepeat(item->getDim() != 0);
        column.setAlign(isTextDim(item->getDim()) ? 1 : 0);
        setProp(column);
        // Ends as the number of columns placed before the key. With the key listed between two
        // columns it is 1, so the key gets order 25, between 20 and 30.
        if (keyNumber >= 0 && number < keyNumber) {
            keyRank = rank + 1;
        }
        ++rank;
    }
    if (!numbered.empty()) {
        addKeyColumn(*numbered.begin()->second, keyNumber < 0 ? -1 : keyRank, numberItemAsked);
    }
}

void QVX_DBO_ResultRead::addKeyColumn(const QVX_DBO_ItemBasic& first, int keyRank, bool numberItemAsked) {
    const QVX_DBO_ItemHead* head = const_cast<QVX_DBO_ItemBasic&>(first).getHead();
    const strcItemId headId = head ? head->getItemId() : first.getItemId().head();
    strcItemId keyId = headId;
    keyId.setItemKey("__kwl");
    QVX_DBO_ItemList* list = getItemList();
    // Without a list or without such an item, the head's etyp serves as the key column's own.
    const QVX_DBO_ItemBasic* keyItem = list ? list->findBasic(keyId) : nullptr;
    const int headEtyp = head ? head->getEtypId() : first.getEtypIdHead();
    const int etypIdBase = keyItem ? keyItem->getEtypId() : headEtyp;
    // Position 0 is not used for reading, as getValuePt answers this class before it looks at the
    // position.
    QVX_DBO_ColumnProp column({keyId, this}, 0, 1, -1, 0, etypIdBase, headEtyp, key_column_class);
    int order = 10;
    if (mode_ < 0 || numberItemAsked || (mode_ <= 0 && kwlId_ >= no_kwl_id)) {
        order = hidden_key_order;
    } else if (keyRank >= 0) {
        // Just before the column the caller listed after the key item.
        order = 10 * keyRank + 15;
    }
    column.setOutputOrder(order);
    column.setDim(QVX_DBO_ItemHead::dimOfKwlId(etypIdBase));
    column.setLangua(list ? list->getLangua() : 1);
    const int kwlId = head ? head->getKwlId() : kwlId_;
    column.setShortNameDef(QVX_DBO_ItemHead::shortNameOfKwlId(kwlId));
    column.setLongNameDef(QVX_DBO_ItemHead::longNameOfKwlId(kwlId));
    column.setRepeat(false);
    column.setAlign(isTextDim(column.getDim()) ? 1 : 0);
    setProp(column);
}

// The change check.

bool QVX_DBO_ResultRead::checkForUpdate(bool reset) {
    QVX_DBO_ItemList* list = getItemList();
    QVX_DBO_Qdb* database = list ? list->getDatabase() : nullptr;
    // State 0 means that no reading with a key took place, so there is nothing to compare.
    if (!database || updateState_ == 0) {
        return false;
    }
    list->followDatabase();
    // The buffers were emptied after a reading. This is reported once; state -2 lets later calls
    // go on to the real comparison.
    if (updateState_ == -1) {
        updateState_ = -2;
        return true;
    }
    if (!hasKey(kwh_, kwlId_)) {
        return false;
    }
    std::map<int, int> current;
    QVX_DBO_ItemList::readUpdateNo(*database, kwh_, kwlId_, &current);
    if (database->getStatus() != 0) {
        // The key lows could not all be asked: what was read may be stale. The list takes none of the few key
        // lows asked; it forgets those it read, so that its next read asks the database again.
        if (reset) {
            list->forgetKwUpdateNo(kwh_, kwlId_);
        }
        return true;
    }
    std::map<int, int>* compared = &current;
    std::unique_ptr<std::map<int, int>> narrowed;
    const bool loop = kwlId_ < -9999999 && kwlId_ != -10000073 && kwlId_ != -10000075;
    if (!selectedKwls_.empty() && loop) {
        compared = list->selectKwlsForReading(&selectedKwls_, &current);
        // The selection may return a new map, which is freed here, or the local one itself, which
        // must not be deleted.
        if (compared != &current) {
            narrowed.reset(compared);
        }
    }
    // The recorded state is not updated here, so a change found by this comparison is reported
    // again until a new reading records fresh values or the data changes back.
    const bool changed = list->getUpdateNo() != listUpdateNo_ || *compared != kwls_;
    if (reset && changed) {
        // The list receives all key lows just read, not the narrowed selection used for the
        // comparison.
        list->resetKwlUpdateList(kwh_, kwlId_, &current);
    }
    return changed;
}
