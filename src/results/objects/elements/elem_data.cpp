// The element table: column layout, the read skeleton, the number index and the value classes.

#include "elements/elem_data.h"

#include "database/qdb_calls.h"
#include "elements/transformations.h"

#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/dbo/iter.h>
#include <qvx/dbo/presence.h>
#include <qvx/q/qt_text.h>

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

using Word = QVX_DBO_ElemData::Word;

// Being negative, it fails the tests for a usable position in buildIndex, titleOf, rotationEntry
// and wordAt, so a column that has no place yet needs no test of its own there.
constexpr int not_laid_out = -99999;
// The node table gets no number index in buildIndex, and valueOf asks the reader of this id to
// turn a node row into a node number.
constexpr int node_family = -10000013;
/// Beyond this many numbers the direct index would cost more than the binary search saves.
constexpr long long direct_index_limit = 1'000'000;
// Bit index 16. Bits above it pass through layoutColumns without a position, and columnOf answers
// -1 for them.
constexpr unsigned last_base_bit = 0x10000;
/// Value types that are no copy of row words: the rotation entries, the element's name, a node reference.
constexpr int first_rotation_type = 990;
constexpr int last_rotation_type = 998;
constexpr int name_type = 999;
constexpr int node_reference_type = 1000;

/// The float -99999.0 as its bits.
constexpr Word undefined_float_bits = static_cast<Word>(0xC7C34F80u);

// The order of the tests decides the class, as an undefined word outranks a zero: {undefined, 0,
// 5} gives 128, {0, 5, 7} gives 64 and {3, 5, 7} gives 2. An empty span counts as all undefined,
// 160.
int class_of(std::span<const Word> values) {
    const auto undefined = std::count_if(values.begin(), values.end(), qvx::dbo::is_undefined);
    const auto zero = std::count(values.begin(), values.end(), 0);
    const auto all = static_cast<long>(values.size());
    if (undefined == all) {
        return 160;
    }
    if (zero == all) {
        return 96;
    }
    if (undefined > 0) {
        return 128;
    }
    return zero > 0 ? 64 : 2;
}

}  // namespace

namespace qvx::dbo {

// Row words carry no type, so both bit patterns are tested on every word. An integer column that
// holds -943501440 therefore also counts as undefined, because those are the bits of the float
// -99999.0.
bool is_undefined(std::int32_t word) {
    return word == qvx_dbo_undefined || word == undefined_float_bits;
}

}  // namespace qvx::dbo

QVX_DBO_ElemData::QVX_DBO_ElemData(QVX_DBO_Qdb* database, int id)
    : db(database), kwlId(id), kwlId2(id), familyWord2(id) {
    // During construction the call reaches this class's resetTable and clearTable, not a family's
    // override, so a family has to set up its own state in its own constructor.
    resetTable();
}

QVX_DBO_ElemData::~QVX_DBO_ElemData() = default;

// Clearing `columns` together with `readBits` belongs together: the next read is then a full one
// and lays the columns out again from word 0.
void QVX_DBO_ElemData::clearTable() {
    words.clear();
    words.shrink_to_fit();
    directIndex.clear();
    numberCounts.clear();
    atElements.clear();
    statusScan.clear();
    columns.clear();
    readBits = 0;
    rowCount = 0;
    rowLength = 0;
    minNumber = 0;
    maxNumber = 0;
    uniqueCount = 0;
    commonBits = 0;
    keyWord = not_laid_out;
    familyWord1 = -1;
    familyWord3 = -99999;
}

void QVX_DBO_ElemData::resetTable() {
    clearTable();
}

// The loop stops at the first key that fails, which leaves the keys before it with new numbers and
// those after it with old ones. ensureRead keeps a copy of the list for that case.
int QVX_DBO_ElemData::refreshWatched() {
    const int index = db ? db->getIndex() : -1;
    for (strcQdbUp& key : watched) {
        int status = 0;
        if (qvx_dbo_hasRecord(index, key.kwh, key.kwl, &status)) {
            key.updateNo = status;
            continue;
        }
        // A negative status other than undefined is a failure to ask, not a missing record. Its
        // positive value goes to cdgetlock.
        if (status < 0 && status != qvx_dbo_undefined) {
            if (db) {
                db->cdgetlock(key.kwh, key.kwl, -status);
            }
            return 4;
        }
        // A key without a record gets the undefined number, so a record that appears or vanishes
        // later shows up as a difference when ensureRead compares the lists.
        key.updateNo = qvx_dbo_undefined;
    }
    return 0;
}

int QVX_DBO_ElemData::watchKeyRange(int kwh, int first, int last, int fixed) {
    // The list is only ever cut here: with 5 entries, `fixed` 2 keeps the first two, 9 keeps all
    // five and a negative value keeps none.
    watched.resize(std::min<std::size_t>(watched.size(), static_cast<std::size_t>(std::max(fixed, 0))));
    if (!watchKeys(kwh, first, last)) {
        return 4;
    }
    // The qualified name bypasses virtual dispatch, so a family's override of refreshWatched does
    // not run from here.
    return QVX_DBO_ElemData::refreshWatched();
}

bool QVX_DBO_ElemData::watchKeys(int kwh, int first, int last) {
    std::vector<int> lows;
    int status = 0;
    qvx_dbo_hasRecordsMax(db ? db->getIndex() : -1, kwh, first, last, lows, &status);
    // An undefined status is not a failure: the range then simply adds the lows that were listed,
    // possibly none.
    if (status < 0 && status != qvx_dbo_undefined) {
        return false;
    }
    for (const int low : lows) {
        watched.push_back({kwh, low, qvx_dbo_undefined});
    }
    return true;
}

// Sorts row indices and then copies whole rows in that order, which takes a second buffer as large
// as the table. The sort must be stable, because nextRowOf hands out the rows of a repeated number
// in the order their records were read. The caller has checked `keyWord`.
bool QVX_DBO_ElemData::sortRowsByNumber() {
    std::vector<int> order(static_cast<std::size_t>(rowCount));
    std::iota(order.begin(), order.end(), 0);
    const auto key = [&](int r) { return row(r)[static_cast<std::size_t>(keyWord)]; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    std::vector<Word> sorted;
    sorted.reserve(words.size());
    for (const int r : order) {
        const auto source = row(r);
        sorted.insert(sorted.end(), source.begin(), source.end());
    }
    words = std::move(sorted);
    return true;
}

// Numbers 5, 7, 7 give minNumber 5, directIndex {0, -1, 1}, numberCounts {1, 1, 2} and uniqueCount
// 2. An empty table gets a single slot of -1, so a lookup of 0 finds nothing.
int QVX_DBO_ElemData::buildIndex() {
    if ((kwlId2 > 0 && kwlId2 != kwlId) || keyWord < 0 || keyWord >= rowLength || kwlId == node_family) {
        return 2;
    }
    const auto key = [&](int r) { return row(r)[static_cast<std::size_t>(keyWord)]; };
    bool repeats = false;
    for (int r = 1; r < rowCount; ++r) {
        if (key(r) < key(r - 1)) {
            sortRowsByNumber();
            break;
        }
    }
    // Repeats can be found by comparing neighbours only now that the rows are in order.
    for (int r = 1; r < rowCount; ++r) {
        repeats = repeats || key(r) == key(r - 1);
    }
    minNumber = rowCount > 0 ? key(0) : 0;
    maxNumber = rowCount > 0 ? key(rowCount - 1) : 0;
    uniqueCount = 0;
    directIndex.clear();
    numberCounts.clear();
    // Computed in 64 bits, since the distance between two int numbers can exceed an int.
    const long long span = static_cast<long long>(maxNumber) - minNumber + 1;
    // The rows are sorted by now, so firstRowOf can still search them by key while `directIndex`
    // is empty. Numbers 1 and 2000000, for example, span 2000000 slots and end here.
    if (span > direct_index_limit) {
        return 3;
    }
    directIndex.assign(static_cast<std::size_t>(span), -1);
    if (repeats) {
        // Slots of numbers that do not occur also start at 1; firstRowOf reads a count only where
        // `directIndex` holds a row.
        numberCounts.assign(static_cast<std::size_t>(span), 1);
    }
    for (int r = 0; r < rowCount; ++r) {
        const auto slot = static_cast<std::size_t>(key(r) - minNumber);
        if (directIndex[slot] == -1) {
            directIndex[slot] = r;
            ++uniqueCount;
        } else if (repeats) {
            ++numberCounts[slot];
        }
    }
    return 0;
}

QString QVX_DBO_ElemData::titleOf(int r, int) const {
    const int first = columnOf(0x4000, 0);
    // The read bit is tested as well as the column, because layoutColumns places a column before
    // its words have been read.
    if (!validRow(r) || !(readBits & 0x4000) || first < 0 || titleLength <= 0) {
        return {};
    }
    QString text;
    qvx_lib_ps2qs(row(r).data() + first, &text, titleLength);
    return text;
}

namespace {

/// The words of a base column.
int width_of(unsigned bit, int nodes, int title) {
    switch (bit) {
        // The widths here and the word offsets in columnOf must agree. `nodesPerRow` and
        // `titleLength` have to be set before the layout, as later columns are placed behind
        // these.
        case 0x4: return nodes;
        case 0x20: case 0x200: case 0x1000: return 2;
        case 0x100: case 0x800: return 3;
        case 0x4000: return title;
        default: return 1;
    }
}

}  // namespace

// Columns are placed in ascending bit order behind the current `length`. With 4 nodes per row and
// length 0, the bits 0x1, 0x4 and 0x100 start at words 0, 1 and 5, and the length becomes 8.
unsigned QVX_DBO_ElemData::layoutColumns(unsigned bits, int* length) {
    const unsigned wanted = (bits | defaultBits) & ~readBits & allowedBits;
    unsigned result = 0;
    for (unsigned bit = 0x1; bit <= last_base_bit; bit <<= 1) {
        if (!(wanted & bit)) {
            continue;
        }
        result |= bit;
        // A column can be laid out but not read, for instance after an incremental read that
        // failed. Its bit is still reported for reading, but it keeps its place.
        if (columns.contains(bit)) {
            continue;
        }
        columns[bit] = *length;
        if (bit == 0x1) {
            keyWord = *length;
        }
        *length += width_of(bit, nodesPerRow, titleLength);
    }
    // A family's own bits have no base column; the family lays out those that need one.
    return result | (wanted & ~((last_base_bit << 1) - 1));
}

int QVX_DBO_ElemData::columnOf(unsigned bit, int k) const {
    if (bit == 0 || bit > last_base_bit || !std::has_single_bit(bit)) {
        return -1;
    }
    const auto found = columns.find(bit);
    if (found == columns.end()) {
        return not_laid_out;
    }
    const int first = found->second;
    // For 0x4, 0x20, 0x200, 0x1000 and 0x100 a `k` outside the column falls back to its first
    // word. For 0x800 `k` is added as given, so the caller keeps it from 0 to 2.
    switch (bit) {
        case 0x4: return first + (k > 0 && k < nodesPerRow ? k : 0);
        case 0x20: case 0x200: case 0x1000: return first + (k == 1 ? 1 : 0);
        case 0x100: return first + (k == 1 || k == 2 ? k : 0);
        case 0x800: return first + k;
        default: return first;
    }
}

int QVX_DBO_ElemData::ensureRead(unsigned requested) {
    if (!db) {
        return 0;
    }
    const unsigned bits = (requested | static_cast<unsigned>(db->getElemShouldBit(kwlId))) & allowedBits;
    if (bits == 0) {
        return 0;
    }
    // The header number is the cheap test: the watched keys are asked again only when it has
    // changed.
    if (db->getUpHeader() != upHeaderSeen) {
        const std::vector<strcQdbUp> before = watched;
        if (const int failed = refreshWatched(); failed > 0) {
            // Whether the file changed is not known: the next call asks again, against the same keys.
            watched = before;
            return failed;
        }
        // Stored only after a successful refresh, so that a failed one is repeated at the next
        // call.
        upHeaderSeen = db->getUpHeader();
        if (before != watched) {
            // Changed keys make everything unread, which turns the next readWith into a full read.
            // The old rows stay in place until then.
            readBits = 0;
        }
    }
    if (bits & ~readBits) {
        const int result = readTable(bits);
        if (qvx::dbo::qdb::read_failed(result)) {
            qvx::dbo::qdb::release_all(db->getIndex());
        }
        if (result > 0) {
            return result;
        }
    }
    return -rowCount;
}

int QVX_DBO_ElemData::readTable(unsigned) {
    return 0;
}

// The span points into `words` and may dangle after the next append, so a reader fills one row
// before it asks for another.
std::span<Word> QVX_DBO_ElemData::Pass::appendRow() {
    // The new words are value-initialised, so zero.
    table.words.resize(table.words.size() + static_cast<std::size_t>(table.rowLength));
    ++table.rowCount;
    return table.row(table.rowCount - 1);
}

void QVX_DBO_ElemData::Pass::reserveRows(long long rows, qvx::dbo::qdb::Key key) {
    // Counting a key's records walks all of them, which costs a good part of reading them: only a room larger
    // than a damaged count can be trusted with is bounded by the count.
    constexpr long long trusted_words = 1LL << 25;
    // The limit is 33554432 words. At 10 words a row, up to 3355443 rows are reserved as asked,
    // and a larger request is capped by the records counted under `key`.
    const long long bound = rows * table.rowLength <= trusted_words
                                ? rows
                                : std::min(rows, qvx::dbo::qdb::record_count(request.index, key));
    if (bound > 0) {
        table.words.reserve(static_cast<std::size_t>(bound) * static_cast<std::size_t>(table.rowLength));
    }
}

// Relies on the rows of a number being adjacent. If 7 is in rows 1 and 2, three calls answer 1, 2
// and -1. The turns belong to the pass, so a new read starts from the first row again.
int QVX_DBO_ElemData::Pass::nextRowOf(int number) {
    int count = 0;
    const int first = table.firstRowOf(number, &count);
    int& turn = taken[number];
    if (first < 0 || turn >= count) {
        return -1;
    }
    return first + turn++;
}

int QVX_DBO_ElemData::Pass::updateNumber(qvx::dbo::qdb::Key key) {
    const qvx::dbo::qdb::KeyUpdate update = qvx::dbo::qdb::key_update(request.index, key);
    // Only a failure is stored, so a successful query does not hide an earlier failed read.
    if (qvx::dbo::qdb::read_failed(update.code)) {
        lastCode = update.code;
    }
    return update.number.value_or(qvx_dbo_undefined);
}

// `length` must not be below `rowLength`. Old words keep their positions because new columns lie
// behind them. `rowLength` changes last, as row() still needs the old stride during the copy.
int QVX_DBO_ElemData::widenRows(int length) {
    if (rowCount == 0 || rowLength == length) {
        return -1;
    }
    std::vector<Word> wide;
    wide.reserve(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(length));
    for (int r = 0; r < rowCount; ++r) {
        const auto source = row(r);
        wide.insert(wide.end(), source.begin(), source.end());
        wide.resize(wide.size() + static_cast<std::size_t>(length - rowLength), 0);
    }
    words = std::move(wide);
    rowLength = length;
    return 0;
}

// Has to run on every way out of readWith once the in-use bit is set; otherwise later reads of
// this table would answer 1.
void QVX_DBO_ElemData::endRequest(strcDBO_Qdb_Get& request) {
    db->setInUse(db->getInUse() & ~static_cast<int>(inUseBit));
    db->cdfree(request);
}

int QVX_DBO_ElemData::readWith(unsigned bits, const RecordReader& read, bool forceFull) {
    // The bit is set while a read runs, so a read of the same table started from within the
    // callback is turned away with 1 instead of changing the rows underneath it.
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    int length = rowLength;
    unsigned toRead = layoutColumns(bits, &length);
    if (toRead == 0) {
        return 0;
    }
    // An incremental read only adds columns to existing rows, so it needs rows that already carry
    // every default column.
    const bool full = (toRead & defaultBits) || readBits == 0 || rowLength == 0 || forceFull;
    strcDBO_Qdb_Get request;
    request.index = db->getIndex();
    db->setInUse(db->getInUse() | static_cast<int>(inUseBit));
    try {
        if (full) {
            resetTable();
            length = 0;
            // The first layout continued from the old row length and skipped bits already read.
            // After the reset both are void, so the requested and default bits are laid out anew
            // from word 0.
            toRead = layoutColumns(bits, &length);
            words.reserve(std::size_t(10000) * static_cast<std::size_t>(length));
        } else {
            widenRows(length);
        }
    } catch (const std::bad_alloc&) {
        resetTable();
        endRequest(request);
        return 2;
    }
    // Must be set before the callback runs, since appendRow and row() take their stride from it.
    rowLength = length;
    Pass pass{*this, request, toRead, full, 0, {}};
    int outcome = 0;
    try {
        outcome = read(pass);
    } catch (const std::bad_alloc&) {
        outcome = 2;
    }
    request.rc = pass.lastCode;
    // Running out of memory drops the whole table, whereas a failed read below keeps the rows but
    // leaves `readBits` as it was, so the same bits are read again next time.
    if (outcome == 2) {
        resetTable();
        endRequest(request);
        return 2;
    }
    if (qvx::dbo::qdb::read_failed(pass.lastCode)) {
        endRequest(request);
        return 3;
    }
    if (full) {
        // Counted from the words themselves: 40 words at 8 a row are 5 rows.
        rowCount = rowLength > 0 ? static_cast<int>(words.size() / static_cast<std::size_t>(rowLength)) : 0;
        // An incremental read keeps the rows and their order, so its index stays valid and is not
        // rebuilt.
        buildIndex();
    }
    readBits |= toRead;
    endRequest(request);
    // Takes the update numbers after the read, as the state that ensureRead compares with next
    // time.
    refreshWatched();
    return -rowCount;
}

bool QVX_DBO_ElemData::readMesh(unsigned groupBits, unsigned nodeBits, MeshTables& tables, int& answer) {
    tables.main = db ? db->getElemMain() : nullptr;
    if (!tables.main) {
        answer = 1;
        return false;
    }
    if (const int failed = tables.main->isValid(QVX_DBO_ElemMain::read_bit); failed > 0) {
        answer = failed;
        return false;
    }
    tables.groups = db->getElemGrup();
    tables.nodes = db->getElemNode();
    answer = 0;
    if (!tables.groups || !tables.nodes) {
        return false;
    }
    answer = tables.groups->isValid(static_cast<int>(groupBits));
    // A negative answer means rows are there, so 0 and failures both end the family's read.
    if (answer >= 0) {
        return false;
    }
    answer = tables.nodes->isValid(static_cast<int>(nodeBits));
    return answer < 0;
}

int QVX_DBO_ElemData::firstRowOf(int number, int* count) const {
    if (count) {
        *count = 0;
    }
    if (!directIndex.empty()) {
        if (number < minNumber || number > maxNumber) {
            return -1;
        }
        // The range test above keeps the slot inside the index.
        const auto slot = static_cast<std::size_t>(number - minNumber);
        const int found = directIndex[slot];
        if (found >= 0 && count) {
            *count = numberCounts.empty() ? 1 : numberCounts[slot];
        }
        return found;
    }
    return qvx::dbo::find_record_by_key(*this, number, count);
}

int QVX_DBO_ElemData::rowOfElement(int element) const {
    if (element <= 0) {
        // Element -3 names row 3 and 0 names row 0. The lowest integer is turned into -1 first,
        // fails validRow and so is never negated.
        return validRow(qvx::dbo::row_of_negative(element)) ? -element : -1;
    }
    const int found = firstRowOf(element, nullptr);
    // The key search has several negative answers; callers of this method see only -1.
    return found >= 0 ? found : -1;
}

// A negative answer of columnOf can be passed straight in and gives no value.
std::optional<Word> QVX_DBO_ElemData::wordAt(int r, int position) const {
    if (!validRow(r) || position < 0 || position >= rowLength) {
        return std::nullopt;
    }
    return row(r)[static_cast<std::size_t>(position)];
}

int QVX_DBO_ElemData::classOf(std::span<const Word> values) const {
    return class_of(values);
}

int QVX_DBO_ElemData::valueOf(int r, int position, int type, dboReadVal* out, int language) {
    // Position 2053 is 2 * 1024 + 5: three words starting at word 5.
    const int first = position % 1024;
    const int count = position / 1024 + 1;
    if (!validRow(r) || position < 0 || first >= rowLength) {
        return outsideRow(out);
    }
    if (!out) {
        return 2;
    }
    if (type >= first_rotation_type && type <= last_rotation_type) {
        return rotationEntry(r, type, out);
    }
    std::vector<Word> values(static_cast<std::size_t>(count), 0);
    if (type == name_type) {
        QVX_DBO_Elem* reader = db ? db->getElem(kwlId) : nullptr;
        if (!reader) {
            return 160;
        }
        // Readers take a row as its negative, hence -r. `out` must have room for `count` words.
        const QString name = reader->getName(-r, language);
        qvx_lib_qs2ps(name, values.data(), count);
        std::copy(values.begin(), values.end(), reinterpret_cast<Word*>(out));
        if (!name.isEmpty()) {
            return 2;
        }
    } else if (type == node_reference_type) {
        const Word nodeRow = row(r)[static_cast<std::size_t>(first)];
        QVX_DBO_Elem* nodes = db ? db->getElem(node_family) : nullptr;
        // The raw row word goes out first, so it is what the caller finds when the answer is 160.
        out->i = nodeRow;
        if (qvx::dbo::is_undefined(nodeRow) || !nodes) {
            return 160;
        }
        // The class is then judged on the node's number alone, not on the row word.
        values.assign(1, nodes->getNr(-nodeRow));
        out->i = values[0];
    } else {
        // Words past the row would be another row's, or none at all.
        if (first + count > rowLength) {
            return outsideRow(out);
        }
        const auto source = row(r).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
        std::copy(source.begin(), source.end(), values.begin());
        std::copy(values.begin(), values.end(), reinterpret_cast<Word*>(out));
    }
    return classOf(values);
}

int QVX_DBO_ElemData::rotationEntry(int r, int type, dboReadVal* out) const {
    // The 0x80 column holds the index of a transformation, negative for none. Type 998 reads m[0],
    // 994 reads m[4] and 990 reads m[8]. The caller has checked the row.
    const int column = columnOf(0x80, 0);
    if (column < 0 || row(r)[static_cast<std::size_t>(column)] < 0) {
        return 160;
    }
    const QVX_Trans tran = qvx::dbo::transformation_at(row(r)[static_cast<std::size_t>(column)]);
    // Entry (i, j) of the rotation is type 998 - 3i - j.
    out->f = tran.m[last_rotation_type - type];
    return 2;
}

int QVX_DBO_ElemData::outsideRow(dboReadVal* out) {
    if (out) {
        out->i = 0;
    }
    return 256;
}

int QVX_DBO_ElemData::nodesPerRowOf(int r) const {
    // The node column must be laid out too; a node count alone is not enough.
    return nodesPerRow > 0 && validRow(r) && columns.contains(0x4) ? nodesPerRow : -1;
}

int QVX_DBO_ElemData::initIterator(QVX_DBO_Iter* iterator, int mode) {
    if (!iterator) {
        return 1;
    }
    iterator->init(this, mode);
    return 0;
}
