// Nodes: rows in internal-number order, coordinates beside them, support columns and the node index.

#include <qvx/dbo/elem_node.h>

#include "elements/elem_data.h"
#include "elements/node_data.h"

#include <qvx/dbo/elem_kine.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/results/record_layouts.h>

#include <algorithm>
#include <vector>

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;

constexpr int not_laid_out = -99999;
constexpr qdb::Key node_key{records::key_high::nodes, 0};
// Each of these bits has one column, laid out in this order. Coordinates and scratch values are
// missing here because they live in vectors beside the rows.
constexpr unsigned own_bits[] = {QVX_DBO_ElemNode::support_bit, QVX_DBO_ElemNode::constant_bit,
                                 QVX_DBO_ElemNode::word3_bit};
/// Beyond this many numbers the node index is a sorted list instead of a table by number.
constexpr int direct_index_limit = 1'000'000;
/// Any key of this key high makes the table's common bit 4.
constexpr std::int32_t marker_key_high = 27;
constexpr unsigned marker_bit = 1u << 2;
// Common bits that a full read takes back before it decides them anew.
constexpr unsigned cleared_common_bits = marker_bit | (1u << 31);
constexpr int no_further_key = 4;  // what a key step answers when it finds none; above it, a failure
// The support word keeps the free degrees in its upper half: a mask of 0x7 is stored as 0x70000.
constexpr int support_shift = 16;
constexpr int free_displacements = 7;
// 0x78 covers the four bits above the three displacements; together they give the 0x7F that
// hasFreedom tests.
constexpr int free_rotations = 0x78;

/// The words of a node record that are read: the layout without what a short record lacks.
constexpr std::size_t node_words = sizeof(records::NodeRecord) / sizeof(Word);

}  // namespace

QVX_DBO_ElemNodeData::QVX_DBO_ElemNodeData(QVX_DBO_Qdb* database) : QVX_DBO_ElemData(database, -10000013) {
    watched = {{10, 0, -100000}, {node_key.high, node_key.low, -100000}};
    nodesPerRow = 1;
    inUseBit = 256;
    elementBit = 256;
    defaultBits = 0x1;
    allowedBits = 0x1F08085;
    resetTable();
}

// The vectors beside the rows are indexed by row number, so they have to go when the rows go. The
// two counts return to undefined.
void QVX_DBO_ElemNodeData::clearTable() {
    QVX_DBO_ElemData::clearTable();
    own.clear();
    coordinates.clear();
    scratch.clear();
    kn2el.clear();
    beyondIndex.clear();
    numFree = qvx_dbo_undefined;
    numUndef = qvx_dbo_undefined;
}

// Own columns of one word follow the base columns. With a length of 4 after the base, support and
// word3 get columns 4 and 5, and the length ends at 6; bits already laid out stay where they are.
unsigned QVX_DBO_ElemNodeData::layoutColumns(unsigned bits, int* length) {
    const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
    for (const unsigned bit : own_bits) {
        if ((result & bit) && !own.contains(bit)) {
            own[bit] = (*length)++;
        }
    }
    return result;
}

int QVX_DBO_ElemNodeData::columnOf(unsigned bit, int k) const {
    // Coordinates have no column, so their bit answers with the column of the node number. getVal
    // relies on this and tells them apart by the type asked for.
    if (bit == QVX_DBO_ElemNode::coordinate_bit) {
        return QVX_DBO_ElemData::columnOf(0x1, 0);
    }
    if (const auto found = own.find(bit); found != own.end()) {
        return found->second;
    }
    if (std::ranges::find(own_bits, bit) != std::end(own_bits)) {
        return not_laid_out;
    }
    return QVX_DBO_ElemData::columnOf(bit, k);
}

// The main table must be valid first, since readNodes takes the node count, the problem subtype
// and the masks of degrees of freedom from it. A positive answer of isValid ends the read and is
// passed on.
int QVX_DBO_ElemNodeData::readTable(unsigned bits) {
    QVX_DBO_ElemMain* main = db ? db->getElemMain() : nullptr;
    if (!main) {
        return 1;
    }
    if (const int failed = main->isValid(QVX_DBO_ElemMain::read_bit); failed > 0) {
        return failed;
    }
    return readWith(bits, [&](Pass& pass) { return readNodes(pass, *main); });
}

// A full pass probes the marker key, reserves rows and lets placeNodes make them; a later pass
// fills further columns of the rows that exist. What the nodes showed is then reported to the main
// table.
int QVX_DBO_ElemNodeData::readNodes(Pass& pass, QVX_DBO_ElemMain& main) {
    if (pass.full) {
        commonBits &= ~cleared_common_bits;
        std::int32_t high = marker_key_high;
        std::int32_t low = 0;
        const int probe = qdb::step_key(pass.request.index, high, low, 2);
        // A failed probe ends the pass before any row is made, and its code goes out through
        // lastCode while the return value stays 0.
        if (probe > no_further_key) {
            pass.lastCode = probe;
            return 0;
        }
        // The step may land on a later key, such as one with key high 28, so the key high is
        // compared again before the marker bit is set.
        if (probe == 0 && high == marker_key_high) {
            commonBits |= marker_bit;
        }
        pass.reserveRows(main.nodeCount(), node_key);
    }
    // On a later pass the rows are there already and the vector gets their number at once; on a
    // full pass growTo extends it along with the rows.
    if (pass.bits & QVX_DBO_ElemNode::coordinate_bit) {
        coordinates.resize(static_cast<std::size_t>(rowCountNow()));
    }
    if (pass.bits & QVX_DBO_ElemNode::scratch_bit) {
        // assign rather than resize: a pass that reads this bit sets the triples of existing rows
        // back to zero.
        scratch.assign(static_cast<std::size_t>(rowCountNow()), {0, 0, 0});
    }
    // The degrees of freedom a node can have: none in problems of subtypes 8 and 9.
    const int subtype = main.problemSubtype();
    const int active = subtype == 8 || subtype == 9 ? 0 : main.translationMask() | main.rotationMask();
    // Collected by fillNode only when the support column is read, so a pass without that bit adds
    // no property bits below.
    freeSeen = 0;
    const auto [records, any] = placeNodes(pass, columnsOf(pass), active);
    // Makes up rows for nodes the main table counts but no record placed, never more than there
    // were records. With a node count of 10, 8 records and 6 as the highest position, the table
    // ends with 8 rows, the last two unfilled.
    if (const int rows = static_cast<int>(std::clamp<long long>(main.nodeCount(), 0, records));
        pass.full && rows > rowCountNow()) {
        growTo(pass, rows);
    }
    if (any && pass.full) {
        main.addBitElem(0x100);
    }
    if (freeSeen & free_displacements) {
        main.addPropertyBits(0x3);
    }
    if (freeSeen & free_rotations) {
        main.addPropertyBits(0xC);
    }
    return 0;
}

// Returns the number of records read and whether one was placed. Take positions 1, 2, 5, 3, 4: the
// third record lies beyond the 3 read so far, so it and the two after it wait, and with the final
// count of 5 they are placed. A position of 9 would be dropped.
std::pair<long long, bool> QVX_DBO_ElemNodeData::placeNodes(Pass& pass, const Columns& columns, int active) {
    bool any = false;
    // A damaged internal number must not make room for rows that no record can fill: a position beyond the
    // number of records is passed over. That number is known at the end of the walk, and counting the records
    // beforehand would walk them twice; so a node is placed at once while its position lies within the records
    // read so far, as in a file written in order, and from the first one that lies beyond them the records
    // wait, in order, for the end.
    const auto place = [&](const records::NodeRecord& node, long long records) {
        if (node.position < 1 || node.position > records || node.number < 1) {
            return;
        }
        // Only a full pass may add rows; a later one passes over a position the table does not
        // have.
        if (node.position > rowCountNow()) {
            if (!pass.full) {
                return;
            }
            growTo(pass, node.position);
        }
        fillNode(columns, node, active);
        any = true;
    };
    std::vector<records::NodeRecord> waiting;
    // This variable does not hide the namespace alias of the same name in records::NodeRecord,
    // because a lookup before :: ignores variables.
    long long records = 0;
    std::array<Word, node_words> buffer{};
    pass.eachRecord(node_key, buffer, [&](const qdb::Fetch&) {
        const auto node = records::from_bytes<records::NodeRecord>(buffer.data(), sizeof buffer);
        ++records;
        // Once one record waits, those after it wait as well. This keeps the file's order, so of
        // two records with the same position the later one still wins.
        if (waiting.empty() && node.position <= records) {
            place(node, records);
        } else {
            waiting.push_back(node);
        }
        return true;
    });
    for (const records::NodeRecord& node : waiting) {
        place(node, records);
    }
    return {records, any};
}

// Counted from the words held, and 0 while no column is laid out, which also avoids a division by
// zero.
int QVX_DBO_ElemNodeData::rowCountNow() const {
    return rowLength > 0 ? static_cast<int>(words.size() / static_cast<std::size_t>(rowLength)) : 0;
}

// Rows skipped on the way are appended too and stay unfilled until their node comes. Callers ask
// only for more rows than there are, since a smaller number would cut the two vectors short.
void QVX_DBO_ElemNodeData::growTo(Pass& pass, int rows) {
    while (rowCountNow() < rows) {
        pass.appendRow();
    }
    if (pass.bits & QVX_DBO_ElemNode::coordinate_bit) {
        coordinates.resize(static_cast<std::size_t>(rows));
    }
    if (pass.bits & QVX_DBO_ElemNode::scratch_bit) {
        scratch.resize(static_cast<std::size_t>(rows), {0, 0, 0});
    }
}

QVX_DBO_ElemNodeData::Columns QVX_DBO_ElemNodeData::columnsOf(const Pass& pass) const {
    const auto base = [&](unsigned bit) { return pass.bits & bit ? QVX_DBO_ElemData::columnOf(bit, 0) : -1; };
    // at() throws for a bit that is read but not laid out, so layoutColumns must have run for the
    // bits of the pass.
    const auto own_column = [&](unsigned bit) { return pass.bits & bit ? own.at(bit) : -1; };
    return {.number = base(0x1),
            .row = base(0x4),
            .unset = base(0x80),
            .zero = base(0x8000),
            .constant = own_column(QVX_DBO_ElemNode::constant_bit),
            .flags = own_column(QVX_DBO_ElemNode::word3_bit),
            .support = own_column(QVX_DBO_ElemNode::support_bit),
            .coordinates = (pass.bits & QVX_DBO_ElemNode::coordinate_bit) != 0};
}

// The record's position counts from 1 and the row from 0, so position 5 fills row 4. A column of
// -1 is not part of this pass.
void QVX_DBO_ElemNodeData::fillNode(const Columns& columns, const records::NodeRecord& node, int active) {
    const int at = node.position - 1;
    const auto target = row(at);
    const auto put = [&](int column, Word value) { target[static_cast<std::size_t>(column)] = value; };
    if (columns.number >= 0) put(columns.number, node.number);
    if (columns.row >= 0) put(columns.row, at);
    if (columns.unset >= 0) put(columns.unset, -1);
    if (columns.zero >= 0) put(columns.zero, 0);
    if (columns.constant >= 0) put(columns.constant, 256);
    if (columns.flags >= 0) put(columns.flags, node.flags);
    if (columns.coordinates) {
        coordinates[static_cast<std::size_t>(at)] = {node.x, node.y, node.z};
    }
    if (columns.support >= 0) {
        // A set bit in fixity takes the degree away. With 0x3F active and a fixity of 0x07, 0x38
        // stays free and 0x380000 is stored, and readNodes then reports rotations but no
        // displacements.
        const int free = active & ~node.fixity;
        put(columns.support, free << support_shift);
        freeSeen |= free;
    }
}

// Builds the way from node number to row: a table by number up to the limit and a sorted list
// above it. Where a number occurs in several rows, both keep the first row.
int QVX_DBO_ElemNodeData::buildIndex() {
    directIndex.clear();
    beyondIndex.clear();
    numberCounts.clear();
    const int column = QVX_DBO_ElemData::columnOf(0x1, 0);
    minNumber = 1;
    maxNumber = 0;
    uniqueCount = 0;
    if (column < 0) {
        return 2;
    }
    for (int r = 0; r < rowCount; ++r) {
        maxNumber = std::max(maxNumber, row(r)[static_cast<std::size_t>(column)]);
    }
    // The highest number had to be known first to size the table. It starts at 0, so the size
    // cannot be negative; -1 marks a number without a row.
    directIndex.assign(static_cast<std::size_t>(std::min(maxNumber, direct_index_limit)), -1);
    for (int r = 0; r < rowCount; ++r) {
        const Word number = row(r)[static_cast<std::size_t>(column)];
        // Unfilled rows need not carry a node number, so numbers below 1 stay out of the index.
        if (number < 1) {
            continue;
        }
        if (number > direct_index_limit) {
            beyondIndex.emplace_back(number, r);
            continue;
        }
        int& entry = directIndex[static_cast<std::size_t>(number - 1)];
        if (entry < 0) {
            entry = r;
            ++uniqueCount;
        }
    }
    // The sort must be stable: equal numbers stay in row order, and the step that drops repeats
    // then keeps the first. Of (1000005, 7) and (1000005, 9), row 7 remains.
    std::ranges::stable_sort(beyondIndex, {}, &std::pair<int, int>::first);
    // Not std::ranges::unique: clang 14 cannot instantiate the subrange it answers with GCC 12's library.
    const auto repeated = std::unique(beyondIndex.begin(), beyondIndex.end(),
                                      [](const auto& a, const auto& b) { return a.first == b.first; });
    beyondIndex.erase(repeated, beyondIndex.end());
    uniqueCount += static_cast<int>(beyondIndex.size());
    if (QVX_DBO_ElemMain* main = db ? db->getElemMain() : nullptr) {
        main->setNodeNumberBound(maxNumber);
    }
    return 0;
}

// The index keeps one row per number, so the count is 0 or 1. A number between the end of the
// table and the limit has no row and gives -1.
int QVX_DBO_ElemNodeData::firstRowOf(int number, int* count) const {
    if (count) {
        *count = 0;
    }
    int found = -1;
    if (number >= 1 && number <= static_cast<int>(directIndex.size())) {
        found = directIndex[static_cast<std::size_t>(number - 1)];
    } else if (number > direct_index_limit) {
        const auto at = std::ranges::lower_bound(beyondIndex, number, {}, &std::pair<int, int>::first);
        found = at != beyondIndex.end() && at->first == number ? at->second : -1;
    }
    if (found >= 0 && count) {
        *count = 1;
    }
    return found;
}

// Gives the whole stored word, with the free degrees still shifted, or nothing when the column is
// missing or was not read.
std::optional<int> QVX_DBO_ElemNodeData::support(int at) const {
    const auto found = own.find(QVX_DBO_ElemNode::support_bit);
    if (found == own.end() || !(readBits & QVX_DBO_ElemNode::support_bit)) {
        return std::nullopt;
    }
    return wordAt(at, found->second);
}

QVX_DBO_ElemNode::QVX_DBO_ElemNode(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemNodeData>(db)) {}

namespace {

QVX_DBO_ElemNodeData& nodes_of(QVX_DBO_ElemData* data) {
    return *static_cast<QVX_DBO_ElemNodeData*>(data);
}

}  // namespace

int QVX_DBO_ElemNode::getInr(int number, int* count) const {
    return nodes_of(data()).firstRowOf(number, count);
}

QVX_Point3d QVX_DBO_ElemNode::getCoor(int element) const {
    const auto& nodes = nodes_of(data());
    const int at = nodes.rowOfElement(element);
    // The vector is empty when the coordinates were not read, which the upper bound catches as
    // well; the answer is then an empty point.
    if (at < 0 || at >= static_cast<int>(nodes.coordinates.size())) {
        return {};
    }
    return nodes.coordinates[static_cast<std::size_t>(at)];
}

int QVX_DBO_ElemNode::getSupport(int element) const {
    const auto& nodes = nodes_of(data());
    return nodes.support(nodes.rowOfElement(element)).value_or(0);
}

// Mode 0 replaces the support word, 1 masks it and 2 adds bits; other modes leave it alone. The
// value meets the word as stored, so degrees of freedom must come shifted by 16. The test above
// also makes sure that the column exists for at().
void QVX_DBO_ElemNode::put_fix(int mode, int row, int value) {
    auto& nodes = nodes_of(data());
    if (row < 0 || !nodes.support(row)) {
        return;
    }
    Word& word = nodes.row(row)[static_cast<std::size_t>(nodes.own.at(support_bit))];
    switch (mode) {
        case 0: word = value; break;
        case 1: word &= value; break;
        case 2: word |= value; break;
        default: break;
    }
}

int QVX_DBO_ElemNode::numFree() const {
    return nodes_of(data()).numFree;
}

int QVX_DBO_ElemNode::numUndef() const {
    return nodes_of(data()).numUndef;
}

const std::map<strc_Kn2el_Key, int>& QVX_DBO_ElemNode::getKn2el() const {
    return nodes_of(data()).kn2el;
}

// A negative c is accepted only together with a negative b: (5, -1, -1) goes in and (5, 2, -1)
// does not. A new key starts at 0 and repeated calls gather bits, so 0x1 and then 0x4 give 0x5.
void QVX_DBO_ElemNode::insertKn2el(int a, int b, int c, int bits) {
    if (a < 0 || (c < 0 && b >= 0)) {
        return;
    }
    nodes_of(data()).kn2el[{a, b, c}] |= bits;
}

// The base class answers first. Only a result of 2 at the node number's column with a positive
// type goes on: type 1 tells by 2 or 256 whether the node has a freedom, and types 2 to 4 give x,
// y and z.
int QVX_DBO_ElemNode::getVal(int row, int position, int type, dboReadVal* out, int language) {
    auto& nodes = nodes_of(data());
    const int result = nodes.valueOf(row, position, type, out, language);
    if (result != 2 || type <= 0 || position % 1024 != nodes.columnOf(0x1, 0)) {
        return result;
    }
    switch (type) {
        case 1: return hasFreedom(row) ? 2 : 256;
        // A negated row addresses the row directly instead of a node number.
        case 2: out->f = getCoor(-row).x; return 2;
        case 3: out->f = getCoor(-row).y; return 2;
        case 4: out->f = getCoor(-row).z; return 2;
        default: return result;
    }
}

// A node is free if its support word has one of the seven degree bits. Failing that, it still
// counts when the constraint table has a row for its number with exactly one node.
bool QVX_DBO_ElemNode::hasFreedom(int row) const {
    QVX_DBO_Qdb* db = getQdbPt();
    if (!db || !db->getElemMain()) {
        return false;
    }
    constexpr int free_degrees = 0x7F << support_shift;
    if (getSupport(-row) & free_degrees) {
        return true;
    }
    auto* constraints = static_cast<QVX_DBO_ElemKine*>(db->getElem(-10000014));
    const int number = getNr(-row);
    // The order matters: the constraint table has to be initialised before its rows are asked for,
    // and the row must exist before its nodes are counted.
    return constraints && constraints->initInformation(0) && constraints->getInr(number, nullptr) >= 0 &&
           constraints->getNumNode(number) == 1;
}
