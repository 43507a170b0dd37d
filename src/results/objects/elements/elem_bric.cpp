// Bricks and brick nodes: one pass over the brick records fills the brick rows and the (group, node) rows
// with the bricks that meet there.

#include <qvx/dbo/elem_bric.h>

#include "elements/elem_data.h"

#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/results/record_layouts.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;

constexpr int not_laid_out = -99999;
constexpr int brick_node_family = -10000034;
constexpr qdb::Key brick_key{records::key_high::bricks, 0};
constexpr std::size_t brick_words = sizeof(records::BrickRecord) / sizeof(Word);
constexpr int brick_nodes = 8;
constexpr int brick_counter = 6;
/// Records shorter than this carry no option word; the column then reads this.
constexpr int option_bytes = offsetof(records::BrickRecord, option) + sizeof(Word);
constexpr Word no_option = 0xFFFF;
/// The brick-node bits whose reading rebuilds the brick-node rows.
constexpr unsigned rebuilding_bits = 0x1 | 0x8 | 0x200;

}  // namespace

// Holds a row per (group, node) pair but reads no records itself: readTable sends the brick table
// to work, whose pass calls prepare, then refill or collects triples, and finally build.
class QVX_DBO_ElemBnodData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemBnodData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, brick_node_family) {
        nodesPerRow = 1;
        inUseBit = 0x200000;
        elementBit = 64;
        defaultBits = 0x209;
        allowedBits = 0x1 | 0x4 | 0x8 | 0x200 | 0x8000;
        resetTable();
    }

    int readTable(unsigned bits) override;
    // Gives the row of a node within a group, -2 if the node has no row and -1 if it has rows but
    // none in that group.
    int pairRow(int node, int group, int* count) const;

    /// What one brick read does to this table.
    struct Plan {
        unsigned bits = 0;
        bool full = false;
        bool runs = false;  ///< the brick records are walked for this table
    };
    Plan prepare(bool bricksFull);
    /// (group, node, brick) of every brick node met in a full pass.
    using Triples = std::set<std::tuple<int, int, int>>;
    void build(strcDBO_Qdb_Get& request, const Plan& plan, const Triples& triples, const QVX_DBO_ElemData& bricks);
    void refill(std::span<Word> target, const Plan& plan, int nodeRow, int group);

    // The columns last asked for in readTable. They are kept here because prepare runs inside the
    // brick table's read, which does not pass them on.
    unsigned wanted = 0x209;
};

class QVX_DBO_ElemBricData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemBricData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000024) {
        watched = {{10, 0, -100000}, {20, 0, -100000}, {brick_key.high, brick_key.low, -100000}};
        nodesPerRow = brick_nodes;
        inUseBit = 64;
        elementBit = 64;
        defaultBits = 0x9;
        allowedBits = 0x1 | 0x4 | 0x8 | 0x20 | 0x8000 | QVX_DBO_ElemBric::option_bit | QVX_DBO_ElemBric::brick_nodes_bit;
        resetTable();
    }

    // optionColumn must be dropped with the layout, or layoutColumns would take the option column
    // as already placed.
    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        optionColumn = not_laid_out;
    }

    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        if ((result & QVX_DBO_ElemBric::option_bit) && optionColumn == not_laid_out) {
            optionColumn = (*length)++;
        }
        return result;
    }

    // The brick-nodes bit has no column in a brick row. It is a request that makes the brick table
    // read for the sake of the brick nodes, hence -1.
    int columnOf(unsigned bit, int k) const override {
        if (bit == QVX_DBO_ElemBric::option_bit) {
            return optionColumn;
        }
        return bit == QVX_DBO_ElemBric::brick_nodes_bit ? -1 : QVX_DBO_ElemData::columnOf(bit, k);
    }

    int readTable(unsigned bits) override;

    // The unchecked cast relies on the reader of this family being a QVX_DBO_ElemBnod, whose
    // constructor installs this data type.
    QVX_DBO_ElemBnodData* brickNodes() const {
        QVX_DBO_Elem* reader = db ? db->getElem(brick_node_family) : nullptr;
        return reader ? static_cast<QVX_DBO_ElemBnodData*>(reader->data()) : nullptr;
    }

  private:
    int readBricks(Pass& pass, QVX_DBO_ElemGrup& groups, QVX_DBO_ElemNode& nodes, QVX_DBO_ElemBnodData& brickNodes);
    /// Fills the brick's columns; a node the node table does not hold gives node row -1 and leaves the other
    /// columns undefined.
    void fill(Pass& pass, std::span<Word> target, const records::BrickRecord& brick, int bytes,
              QVX_DBO_ElemGrup& groups, QVX_DBO_ElemNode& nodes);

    int optionColumn = not_laid_out;
};

int QVX_DBO_ElemBricData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    QVX_DBO_ElemBnodData* brickNodeTable = brickNodes();
    if (!brickNodeTable) {
        return 0;
    }
    // Brick-node rows come from the same records, so both tables have to watch the same keys.
    brickNodeTable->watched = watched;
    MeshTables mesh;
    int answer = 0;
    if (!readMesh(0x900001 | (needsFullRead() ? 0x600000 : 0), 0x1, mesh, answer)) {
        return answer;
    }
    const int result =
        readWith(bits, [&](Pass& pass) { return readBricks(pass, *mesh.groups, *mesh.nodes, *brickNodeTable); });
    // Brick-node rows refer to bricks by row number, so they are not kept when the read ends with
    // this answer.
    if (result == 2) {
        brickNodeTable->resetTable();
    }
    return result;
}

int QVX_DBO_ElemBricData::readBricks(Pass& pass, QVX_DBO_ElemGrup& groups, QVX_DBO_ElemNode& nodes,
                                     QVX_DBO_ElemBnodData& brickNodes) {
    if (pass.full) {
        pass.reserveRows(groups.numberOfElements(brick_counter), brick_key);
    }
    // Must run before the records are walked: it settles the brick-node columns that refill writes
    // to and whether that table needs the nodes at all.
    const QVX_DBO_ElemBnodData::Plan plan = brickNodes.prepare(pass.full);
    QVX_DBO_ElemBnodData::Triples triples;
    std::array<Word, brick_words> buffer{};
    pass.eachRecord(brick_key, buffer, [&](const qdb::Fetch& fetch) {
        const auto brick = records::from_bytes<records::BrickRecord>(buffer.data(), sizeof buffer);
        if (brick.number <= 0) {
            return true;
        }
        // In a full pass this just has to be non-negative, as a new row is appended. Otherwise it
        // is the existing row to complete, and a brick without one is skipped.
        const int r = pass.full ? rowCount : pass.nextRowOf(brick.number);
        if (r < 0) {
            return true;
        }
        const auto target = pass.full ? pass.appendRow() : row(r);
        // The length actually fetched goes along, because fill uses it to tell whether the record
        // reaches as far as the option word.
        fill(pass, target, brick, fetch.bytes(), groups, nodes);
        if (!plan.runs) {
            return true;
        }
        const int group = groups.getGrup(brick.number);
        for (const Word node : brick.nodes) {
            // Node 0 is an empty place in the record. It is skipped here, like a node that the
            // node table does not hold.
            const int nodeRow = node > 0 ? nodes.getInr(node, nullptr) : -1;
            if (nodeRow < 0) {
                continue;
            }
            if (plan.full) {
                // The set sorts by group, node and brick, which build depends on, and it drops
                // repeats: a brick that names a node twice counts once there.
                triples.emplace(group, node, brick.number);
            } else if (const int at = brickNodes.pairRow(node, group, nullptr); at >= 0) {
                brickNodes.refill(brickNodes.row(at), plan, nodeRow, group);
            }
        }
        return true;
    });
    // A failed read ends before build, so the brick-node columns are not marked as read.
    if (qdb::read_failed(pass.lastCode)) {
        return 0;
    }
    if (pass.full) {
        // The brick-node rows point at brick rows, which must have their final places first.
        rowCount = rowLength > 0 ? static_cast<int>(words.size() / static_cast<std::size_t>(rowLength)) : 0;
        buildIndex();
    }
    // Also called after a partial pass, where it makes no rows but records which brick-node
    // columns have been read.
    brickNodes.build(pass.request, plan, triples, *this);
    return 0;
}

void QVX_DBO_ElemBricData::fill(Pass& pass, std::span<Word> target, const records::BrickRecord& brick, int bytes,
                                QVX_DBO_ElemGrup& groups, QVX_DBO_ElemNode& nodes) {
    const auto put = [&](unsigned bit, int k, Word value) { target[static_cast<std::size_t>(columnOf(bit, k))] = value; };
    if (pass.bits & 0x1) put(0x1, 0, brick.number);
    // Stays true when the node column is not being read, so the other columns are then filled
    // without looking at the nodes.
    bool known = true;
    if (pass.bits & 0x4) {
        for (int k = 0; k < brick_nodes; ++k) {
            const Word node = brick.nodes[k];
            // Every negative answer of the lookup becomes -1. An empty place also gives -1 but
            // leaves `known` as it is, so a brick with fewer than eight nodes keeps its other
            // columns.
            const int nodeRow = node == 0 ? -1 : std::max(nodes.getInr(node, nullptr), -1);
            known = known && (node == 0 || nodeRow >= 0);
            put(0x4, k, nodeRow);
        }
    }
    const auto value = [&](Word word) { return known ? word : qvx_dbo_undefined; };
    if (pass.bits & 0x8) put(0x8, 0, value(known ? groups.getGrup(brick.number) : 0));
    if (pass.bits & 0x20) {
        put(0x20, 0, value(brick.value));
        put(0x20, 1, value(0));
    }
    if (pass.bits & 0x8000) put(0x8000, 0, value(0));
    // A record that ends before the option word gives 0xFFFF; reading brick.option there would use
    // a word that this fetch did not deliver.
    if (pass.bits & QVX_DBO_ElemBric::option_bit) put(QVX_DBO_ElemBric::option_bit, 0, value(bytes < option_bytes ? no_option : brick.option));
}

// Decides between completing the brick-node rows in place and making them anew. New brick rows
// force the second, since the stored brick row numbers would no longer fit.
QVX_DBO_ElemBnodData::Plan QVX_DBO_ElemBnodData::prepare(bool bricksFull) {
    const unsigned asked = static_cast<unsigned>(db->getElemShouldBit(kwlId)) | wanted | readBits;
    int length = rowLength;
    Plan plan;
    plan.bits = layoutColumns(asked, &length);
    plan.full = bricksFull || (plan.bits & rebuilding_bits);
    if (plan.full) {
        resetTable();
        length = 0;
        // The reset took the columns away, so they are laid out again from length 0, this time
        // with those that had been read before.
        plan.bits = layoutColumns(asked, &length);
    } else if (plan.bits != 0) {
        widenRows(length);
    }
    rowLength = length;
    // In place there is work just for the bits 0x4 and 0x8000; the other columns of this table
    // count among the rebuilding bits.
    plan.runs = plan.full || (plan.bits & (0x4 | 0x8000));
    return plan;
}

// Writes the columns that do not depend on single bricks. The node number is left to build, and
// the start and count under 0x200 begin at 0 for build to fill.
void QVX_DBO_ElemBnodData::refill(std::span<Word> target, const Plan& plan, int nodeRow, int group) {
    const auto put = [&](unsigned bit, int k, Word value) { target[static_cast<std::size_t>(columnOf(bit, k))] = value; };
    if (plan.bits & 0x4) put(0x4, 0, nodeRow);
    if (plan.bits & 0x8) put(0x8, 0, group);
    if (plan.bits & 0x200) {
        put(0x200, 0, 0);
        put(0x200, 1, 0);
    }
    if (plan.bits & 0x8000) put(0x8000, 0, 0);
}

void QVX_DBO_ElemBnodData::build(strcDBO_Qdb_Get& request, const Plan& plan, const Triples& triples,
                                 const QVX_DBO_ElemData& bricks) {
    // Without a full pass the rows were already completed by refill during the walk.
    if (plan.full && !triples.empty()) {
        if (plan.bits & 0x200) {
            atElements.clear();
        }
        Pass pass{*this, request, plan.bits, true, 0, {}};
        QVX_DBO_ElemNode* nodes = db->getElemNode();
        std::span<Word> current;
        int node = qvx_dbo_undefined;
        int group = qvx_dbo_undefined;
        // The triples arrive sorted, so those of one group and node are neighbours and a change of
        // either opens a row. (1, 7, 20), (1, 7, 21), (1, 8, 20) give two rows: node 7 with start
        // 0 and count 2, node 8 with start 2 and count 1.
        for (const auto& [g, n, brick] : triples) {
            if (n != node || g != group) {
                node = n;
                group = g;
                // Appending may move the table's words, so `current` is replaced here and no older
                // span is written to afterwards.
                current = pass.appendRow();
                if (plan.bits & 0x1) current[static_cast<std::size_t>(columnOf(0x1, 0))] = n;
                refill(current, plan, nodes ? nodes->getInr(n, nullptr) : -1, g);
                if (plan.bits & 0x200) {
                    current[static_cast<std::size_t>(columnOf(0x200, 0))] = static_cast<Word>(atElements.size());
                }
            }
            if (plan.bits & 0x200) {
                // Stores the brick's row, not its number. This needs the brick index to be built
                // already, which readBricks does before it calls build.
                atElements.push_back(bricks.firstRowOf(brick, nullptr));
                ++current[static_cast<std::size_t>(columnOf(0x200, 1))];
            }
        }
        buildIndex();
    }
    // Set even when no brick node was found, so an empty result also counts as read.
    readBits |= plan.bits;
}

int QVX_DBO_ElemBnodData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    // If nothing new is asked for, `wanted` keeps the columns of the earlier request.
    if (const unsigned granted = (bits | defaultBits) & allowedBits & ~readBits) {
        wanted = granted;
    }
    QVX_DBO_Elem* bricks = db->getElem(-10000024);
    if (!bricks) {
        return 1;
    }
    // Taking the bit out of the brick table's read bits makes the request below look unanswered,
    // so that the bricks are read for this table even if their own columns are complete.
    bricks->data()->readBits &= ~static_cast<unsigned>(QVX_DBO_ElemBric::brick_nodes_bit);
    // Held during the brick read, so that a nested call of this readTable returns 1 at once; it is
    // released straight after.
    db->setInUse(db->getInUse() | static_cast<int>(inUseBit));
    const int answer = bricks->isValid(static_cast<int>(bricks->data()->readBits) | QVX_DBO_ElemBric::brick_nodes_bit);
    db->setInUse(db->getInUse() & ~static_cast<int>(inUseBit));
    // An answer of 0 or more is handed on unchanged. A negative one means rows are there, and this
    // table then answers with its own negated row count.
    if (answer >= 0) {
        return answer;
    }
    refreshWatched();
    return -rowCount;
}

int QVX_DBO_ElemBnodData::pairRow(int node, int group, int* count) const {
    if (count) {
        *count = 0;
    }
    int rows = 0;
    // A node has one row per group it occurs in, and these rows are searched as one block from
    // `first`.
    const int first = firstRowOf(node, &rows);
    if (first < 0) {
        return -2;
    }
    const int groupColumn = columnOf(0x8, 0);
    // Without a group column the groups cannot be told apart, so the node's first row is the
    // answer.
    if (groupColumn < 0) {
        return first;
    }
    for (int r = first; r < first + rows; ++r) {
        if (row(r)[static_cast<std::size_t>(groupColumn)] != group) {
            continue;
        }
        int end = r + 1;
        // Counts the neighbouring rows of the same group: a node with rows 4, 5 and 6 in groups 1,
        // 2 and 2 gives row 5 and count 2 for group 2.
        while (end < first + rows && row(end)[static_cast<std::size_t>(groupColumn)] == group) {
            ++end;
        }
        if (count) {
            *count = end - r;
        }
        return r;
    }
    return -1;
}

QVX_DBO_ElemBric::QVX_DBO_ElemBric(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemBricData>(db)) {}

QVX_DBO_ElemBnod::QVX_DBO_ElemBnod(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemBnodData>(db)) {}

int QVX_DBO_ElemBnod::getInr(int node, int group, int* count) const {
    return static_cast<const QVX_DBO_ElemBnodData*>(data())->pairRow(node, group, count);
}

// The element number of a brick-node result is its node, the second word of the record; the first
// word is the group.
int QVX_DBO_ElemBnod::getErgEnr(strcDBO_Qdb_Get& request) {
    return request.buffer ? static_cast<const Word*>(request.buffer)[1] : qvx_dbo_undefined;
}

int QVX_DBO_ElemBnod::getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) {
    x = -0.0001F;
    count = 0;
    if (!request.buffer) {
        return -1;
    }
    const auto* words = static_cast<const Word*>(request.buffer);
    // The record has the group before the node, while getInr takes the node first.
    return getInr(words[1], words[0], &count);
}
