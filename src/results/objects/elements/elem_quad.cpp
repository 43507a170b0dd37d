// Quad elements and quad nodes: the quad rows from 200/0, and the rows of each (node, group) pair with their
// thickness and quad list from the quad-node key.

#include <qvx/dbo/elem_quad.h>

#include "elements/elem_data.h"
#include "elements/transformations.h"

#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_mat.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/results/record_layouts.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <bit>
#include <limits>
#include <optional>
#include <vector>

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;

constexpr int not_laid_out = -99999;
constexpr qdb::Key quad_key{records::key_high::quads, 0};
constexpr qdb::Key quad_node_key{records::key_high::quad_nodes, 0};
// Asked by checkQkno only when quad_node_key holds too little.
constexpr qdb::Key older_quad_node_key{records::key_high::quads, 1};
constexpr qdb::Key quad_node_extra_key{records::key_high::quads, 2};
constexpr std::size_t quad_words = sizeof(records::QuadRecord) / sizeof(Word);
/// Records shorter than this carry no local system.
constexpr int axes_bytes = 108;
// A starting size of 64 words; readNodes enlarges the buffer when a record is longer.
constexpr std::size_t first_node_record_words = 256 / sizeof(Word);
constexpr int node_data_bytes = sizeof(records::QuadNodeDataRecord);
constexpr int quad_counter = 5;
constexpr int eccentric_down = 0x40;
constexpr int eccentric_up = 0x80;
constexpr int inner_layer_flag = 0x100;
constexpr int no_stress_material = 999;
// The minimum getMaxThickness reports when no row gave a thickness.
constexpr float no_rows_minimum = 1e12F;
/// A thickness that the quad-node record leaves undefined.
constexpr float undefined_thickness = -99999.0F;

float real(Word word) {
    return std::bit_cast<float>(word);
}

/// The transformation index of a rotation given row by row.
int rotation_index(const float (&axes)[9]) {
    // The nine values are copied as they stand, and the index that is returned goes into the table
    // in place of the matrix.
    QVX_Trans transformation;
    std::copy(std::begin(axes), std::end(axes), transformation.m);
    return qvx::dbo::transformation_index(transformation);
}

/// What a quad's common bits ask of its material.
struct MaterialFacts {
    int material = 0;
    bool beddingFree = false;     ///< the material's bedding is 0
    bool tangentialFree = false;  ///< the material's tangential bedding is 0
    bool noStress = false;        ///< the material carries no stresses
};

// Without a material table the three facts stay false. A bedding that was not read comes back as
// -99999, so it does not count as 0 either.
MaterialFacts facts_of(int material, const QVX_DBO_ElemMat* materials) {
    if (!materials) {
        return {material};
    }
    return {material, materials->getBedding(material) == 0.0F, materials->getTangBed(material) == 0.0F,
            materials->getType(material) == no_stress_material};
}

/// The common bits a quad contributes to the table.
unsigned common_bits_of(const records::QuadRecord& quad, const MaterialFacts& material) {
    // A positive bedding of the quad sets a bit by itself, a negative one leaves the decision to
    // the material, and 0 sets nothing. A bedding of -1 and a tangential one of 3 on a material
    // whose bedding is 0 give 0x2 and 0x4, together 0x6.
    unsigned bits = 0;
    if (quad.bedding[0] > 0) bits |= 0x1;
    if (quad.bedding[0] < 0 && material.beddingFree) bits |= 0x2;
    if (quad.bedding[1] > 0) bits |= 0x4;
    if (quad.bedding[1] < 0 && material.tangentialFree) bits |= 0x8;
    // The flag alone is not enough: a negative thickness of the quad or of its first node leaves
    // the bit out.
    if ((quad.group_word & inner_layer_flag) && quad.thickness >= 0 && quad.node_thickness[0] >= 0) bits |= 0x10;
    if (quad.option > 0) bits |= 0x20;
    if (material.noStress) bits |= 0x40;
    return bits;
}

}  // namespace

/// What quads and quad nodes share: one own column of their own bit.
class QVX_DBO_QuadTableData : public QVX_DBO_ElemData {
  public:
    using QVX_DBO_ElemData::QVX_DBO_ElemData;

    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        own.fill(not_laid_out);
        // getThickness answers from this memory before it looks at the table, so it must not
        // outlive the rows.
        lastThickness = {};
    }

    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        for (const unsigned bit : own_bits) {
            int& column = own[slot_of(bit)];
            // The test against allowedBits matters for quad nodes, which allow 0x100000 but not
            // 0x200000 and so never get the second column.
            if ((result & bit) && (allowedBits & bit) && column == not_laid_out) {
                column = (*length)++;
            }
        }
        return result;
    }

    // Bits below 0x100000 belong to the base class. Above that, an allowed single bit without a
    // column gives not_laid_out, and anything else gives -1. k has no meaning for the own columns,
    // which are one word wide.
    int columnOf(unsigned bit, int k) const override {
        if (bit < own_bits[0]) {
            return QVX_DBO_ElemData::columnOf(bit, k);
        }
        if ((bit == own_bits[0] || bit == own_bits[1]) && own[slot_of(bit)] != not_laid_out) {
            return own[slot_of(bit)];
        }
        return (bit & allowedBits) && std::has_single_bit(bit) ? not_laid_out : -1;
    }

    std::optional<Word> ownWord(int row, unsigned bit) const {
        // Takes a row, unlike the function of this name for materials, which takes an element
        // number.
        return readBits & bit ? wordAt(row, columnOf(bit, 0)) : std::nullopt;
    }

    // Unchecked: a bit without a column would give a huge index, so callers test pass.bits
    // beforehand.
    Word& at(std::span<Word> target, unsigned bit, int k = 0) {
        return target[static_cast<std::size_t>(columnOf(bit, k))];
    }

    /// The bits with a column of their own, and those columns; looked up for every thickness a plate result asks.
    static constexpr std::array<unsigned, 2> own_bits{0x100000u, 0x200000u};
    // Whatever is not the first own bit maps to slot 1, so a caller must know that it holds one of
    // the two.
    static constexpr std::size_t slot_of(unsigned bit) { return bit == own_bits[0] ? 0 : 1; }
    std::array<int, 2> own{not_laid_out, not_laid_out};

    /// The thickness asked for last: the items of one plate result ask for the same element one after another.
    struct LastThickness {
        // The smallest int stands for no element, so the first question is not mistaken for a
        // repeated one.
        int element = std::numeric_limits<int>::min();
        float thickness = 0;
    };
    // mutable, because the const getThickness renews it.
    mutable LastThickness lastThickness;
};

// The quad table: readTable makes the tables it depends on valid, readQuads walks the records of
// the quad key, and fill writes one row. Node numbers are stored as rows of the node table, so
// that table has to be read before this one.
class QVX_DBO_ElemQuadData : public QVX_DBO_QuadTableData {
  public:
    explicit QVX_DBO_ElemQuadData(QVX_DBO_Qdb* db) : QVX_DBO_QuadTableData(db, -10000023) {
        watched = {{10, 0, -100000}, {20, 0, -100000}, {quad_key.high, quad_key.low, -100000}};
        nodesPerRow = 4;
        inUseBit = 32;
        elementBit = 32;
        defaultBits = 0x1;
        allowedBits = 0x1 | 0x4 | 0x8 | 0x20 | 0x80 | 0x8000 | 0x100000 | 0x200000;
        resetTable();
    }

    int readTable(unsigned bits) override;

  private:
    /// The columns a pass fills, found once before its records: -1 for a bit the pass does not read.
    struct Columns {
        int number = -1;
        std::array<int, 4> nodes{-1, -1, -1, -1};
        int group = -1;
        int material = -1;
        int axes = -1;
        int zero = -1;
        int thickness = -1;
        int flags = -1;
    };
    Columns columnsOf(const Pass& pass) const;
    int readQuads(Pass& pass, QVX_DBO_ElemGrup& groups, QVX_DBO_ElemNode& nodes, QVX_DBO_ElemMat* materials);
    void fill(const Columns& columns, std::span<Word> target, const records::QuadRecord& quad, int bytes,
              QVX_DBO_ElemGrup& groups, QVX_DBO_ElemNode& nodes);
};

// Groups and nodes must be valid before the quads, and materials too if the database has them.
// Answers 1 without a database or while the in-use word has this table's bit set.
int QVX_DBO_ElemQuadData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    MeshTables mesh;
    int answer = 0;
    // A full read asks for two more bits, 0x600000, than a read that only adds columns to existing
    // rows.
    if (!readMesh(0x900001 | (needsFullRead() ? 0x600000 : 0), 0x1, mesh, answer)) {
        return answer;
    }
    QVX_DBO_ElemMat* materials = db->getElemMat();
    if (materials) {
        // Bedding and type have to be read before facts_of asks for them; otherwise the getters
        // give -99999 and 0, and the common bits 0x2, 0x8 and 0x40 would not be set.
        if (const int failed = materials->isValid(0x500001); failed > 0) {
            return failed;
        }
    }
    return readWith(bits, [&](Pass& pass) { return readQuads(pass, *mesh.groups, *mesh.nodes, materials); });
}

// Columns are looked up once per pass, so filling a row needs no search; fill takes -1 to mean
// leave it out.
QVX_DBO_ElemQuadData::Columns QVX_DBO_ElemQuadData::columnsOf(const Pass& pass) const {
    const auto column = [&](unsigned bit, int k = 0) { return pass.bits & bit ? columnOf(bit, k) : -1; };
    Columns columns;
    columns.number = column(0x1);
    for (int k = 0; k < nodesPerRow; ++k) {
        columns.nodes[static_cast<std::size_t>(k)] = column(0x4, k);
    }
    columns.group = column(0x8);
    columns.material = column(0x20);
    columns.axes = column(0x80);
    columns.zero = column(0x8000);
    columns.thickness = column(QVX_DBO_ElemQuad::thickness_bit);
    columns.flags = column(QVX_DBO_ElemQuad::flags_bit);
    return columns;
}

// A full pass appends a row per quad and gathers the common bits; a later pass finds the row of a
// quad that is already there. Records with a number below 1 are passed over in both.
int QVX_DBO_ElemQuadData::readQuads(Pass& pass, QVX_DBO_ElemGrup& groups, QVX_DBO_ElemNode& nodes,
                                    QVX_DBO_ElemMat* materials) {
    if (pass.full) {
        pass.reserveRows(groups.numberOfElements(quad_counter), quad_key);
    }
    const Columns columns = columnsOf(pass);
    // Looked up for material 0 at the start, since a first quad with material 0 matches it and
    // would otherwise get facts that were never asked for.
    MaterialFacts material = facts_of(0, materials);
    std::array<Word, quad_words> buffer{};
    pass.eachRecord(quad_key, buffer, [&](const qdb::Fetch& fetch) {
        const auto quad = records::from_bytes<records::QuadRecord>(buffer.data(), sizeof buffer);
        if (quad.number < 1) {
            return true;
        }
        if (pass.full) {
            // Quads of one material come one after another: its facts are looked up once for them.
            if (quad.material != material.material) {
                material = facts_of(quad.material, materials);
            }
            // Gathered on the full pass only: a later pass sees the same quads and would add
            // nothing.
            commonBits |= common_bits_of(quad, material);
            fill(columns, pass.appendRow(), quad, fetch.bytes(), groups, nodes);
        } else if (const int r = pass.nextRowOf(quad.number); r >= 0) {
            fill(columns, row(r), quad, fetch.bytes(), groups, nodes);
        }
        return true;
    });
    return 0;
}

void QVX_DBO_ElemQuadData::fill(const Columns& columns, std::span<Word> target, const records::QuadRecord& quad,
                                int bytes, QVX_DBO_ElemGrup& groups, QVX_DBO_ElemNode& nodes) {
    const auto put = [&](int column, Word value) { target[static_cast<std::size_t>(column)] = value; };
    if (columns.number >= 0) put(columns.number, quad.number);
    // A triangle has no fourth node. A node the node table does not hold leaves the rest of the row unfilled,
    // whichever bits this pass reads, so that bits read one at a time give the table that one read gives.
    bool nodesKnown = true;
    for (int k = 0; k < nodesPerRow; ++k) {
        const Word number = quad.nodes[k];
        // After one unknown node the rest are no longer looked up. With nodes 4, 9, 12, 0 and 9
        // unknown, the columns become the row of 4, then -1 three times, and the row stays
        // otherwise unfilled. With 9 known, the closing 0 just gives -1 and the filling goes on.
        const int nodeRow = number == 0 || !nodesKnown ? -1 : nodes.getInr(number, nullptr);
        if (const int column = columns.nodes[static_cast<std::size_t>(k)]; column >= 0) put(column, nodeRow);
        nodesKnown = nodesKnown && (number == 0 || nodeRow >= 0);
    }
    if (!nodesKnown) {
        return;
    }
    // The group comes from the group table by quad number, not from the record's group word.
    if (columns.group >= 0) put(columns.group, groups.getGrup(quad.number));
    if (columns.material >= 0) put(columns.material, quad.material);
    // A record under 108 bytes ends before its axes are complete, so index 0 is stored instead of
    // one made from missing values.
    if (columns.axes >= 0) put(columns.axes, bytes < axes_bytes ? 0 : rotation_index(quad.axes));
    if (columns.zero >= 0) put(columns.zero, 0);
    if (columns.thickness >= 0) put(columns.thickness, std::bit_cast<Word>(quad.thickness));
    if (columns.flags >= 0) put(columns.flags, quad.group_word);
}

// The quad-node table. A header record names a node and group and addresses one of the pair's
// rows, and the data record after it fills that row. The pair is carried from record to record, so
// the records must be walked in file order.
class QVX_DBO_ElemQnodData : public QVX_DBO_QuadTableData {
  public:
    explicit QVX_DBO_ElemQnodData(QVX_DBO_Qdb* db) : QVX_DBO_QuadTableData(db, -10000033) {
        watched = {{10, 0, -100000},
                   {20, 0, -100000},
                   {quad_key.high, quad_key.low, -100000},
                   {quad_node_key.high, quad_node_key.low, -100000},
                   {older_quad_node_key.high, older_quad_node_key.low, -100000}};
        nodesPerRow = 1;
        inUseBit = 0x100000;
        elementBit = 32;
        // Number and group are the default because pairRow needs both: a later pass finds its rows
        // again through them.
        defaultBits = 0x9;
        // 0x200000 is missing, so the flags column that quads have is not laid out here.
        allowedBits = 0x1 | 0x4 | 0x8 | 0x80 | 0x200 | 0x8000 | 0x100000;
        resetTable();
    }

    int readTable(unsigned bits) override;
    /// The first row of (node, group) and its number of rows; -1 none.
    int pairRow(int node, int group, int* count) const;

  private:
    /// The rows of the (node, group) pair that the headers address.
    struct Pair {
        int node = qvx_dbo_undefined;
        int group = qvx_dbo_undefined;
        int nodeRow = -1;
        // A first of -1 makes header and data ignore the pair's remaining records.
        int first = -1;  ///< -1: the pair is skipped
        int rows = 0;
        int addressed = -1;  ///< the row the last header addressed
    };
    int readNodes(Pass& pass, qdb::Key key, QVX_DBO_ElemQuad* quads, QVX_DBO_ElemNode& nodes);
    void header(Pass& pass, std::span<const Word> record, Pair& pair, QVX_DBO_ElemQuad* quads,
                QVX_DBO_ElemNode& nodes);
    void openPair(Pass& pass, int count, Pair& pair, QVX_DBO_ElemNode& nodes);
    int appendQuads(std::span<const Word> numbers, int nodeRow, const QVX_DBO_ElemQuad& quads);
    void data(Pass& pass, std::span<const Word> record, const Pair& pair);
};

// The tables are made ready in order: main, nodes, then the key that holds the quad nodes, then
// the quads if their list is wanted. Answers 1 without a database or main table, and 3 when
// checkQkno fails.
int QVX_DBO_ElemQnodData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    QVX_DBO_ElemMain* main = db->getElemMain();
    auto* nodes = db->getElemNode();
    auto* quads = db->getElemQuad();
    if (!main) {
        return 1;
    }
    if (const int failed = main->isValid(QVX_DBO_ElemMain::read_bit); failed > 0) {
        return failed;
    }
    if (!nodes || !quads) {
        return 0;
    }
    // Here an answer of 0 ends the read as well, unlike for the main table, where only a positive
    // one does.
    if (const int answer = nodes->isValid(0x1); answer >= 0) {
        return answer;
    }
    int key[2] = {0, 0};
    if (quads->checkQkno(key) > 0) {
        return 3;
    }
    // The quad list needs the quads' numbers and nodes (0x5), because appendQuads looks quads up
    // by number and by node. If they cannot be had, the table is reset instead of keeping rows
    // without lists.
    if ((bits | defaultBits) & 0x200 & allowedBits) {
        if (quads->isValid(0x5) >= 0) {
            resetTable();
            return 2;
        }
    }
    return readWith(bits, [&](Pass& pass) { return readNodes(pass, {key[0], key[1]}, quads, *nodes); });
}

int QVX_DBO_ElemQnodData::readNodes(Pass& pass, qdb::Key key, QVX_DBO_ElemQuad* quads, QVX_DBO_ElemNode& nodes) {
    if (pass.bits & 0x200) {
        // The lists are built anew, and the rows hold offsets into them counted from the start.
        atElements.clear();
    }
    // checkQkno leaves the key at 0/0 when there are no quad nodes; the table then stays as it is
    // and this is no failure.
    if (key.high == 0) {
        return 0;
    }
    if (pass.full) {
        QVX_DBO_ElemMain* main = db->getElemMain();
        // Room for two rows per node. 2LL makes the product a long long, so a large node count
        // does not overflow.
        pass.reserveRows(2LL * (main ? main->nodeCount() : 0), key);
    }
    pass.request.kwh = key.high;
    pass.request.kwl = key.low;
    qdb::KeyReader reader(pass.request.index, key);
    std::vector<Word> record(first_node_record_words);
    Pair pair;
    while (auto fetch = reader.next(record)) {
        ++pass.request.accessCount;
        // A record longer than the buffer is read a second time into a larger one. The buffer
        // keeps its new size, so later records of that length need one read.
        if (fetch->length > record.size()) {
            record.resize(fetch->length);
            fetch = reader.read(record, -1);
            ++pass.request.accessCount;
            if (!fetch->read()) {
                break;
            }
        }
        // The span ends with this record, which keeps the remains of an earlier, longer one in the
        // buffer out of sight.
        const std::span<const Word> words(record.data(), std::min(fetch->length, record.size()));
        // A negative first word marks a header. Other records count as data if they are long
        // enough, and shorter ones are passed over.
        if (!words.empty() && words[0] < 0) {
            header(pass, words, pair, quads, nodes);
        } else if (fetch->bytes() >= node_data_bytes) {
            data(pass, words, pair);
        }
    }
    // The fetch that found no further record is counted as well.
    ++pass.request.accessCount;
    pass.lastCode = reader.last_code();
    return 0;
}

// The negated first word is group times 1000 plus a count: -12003 means group 12, count 3. The
// count runs down, so for a pair whose three rows start at 40, the headers with 3, 2 and 1 address
// rows 40, 41 and 42.
void QVX_DBO_ElemQnodData::header(Pass& pass, std::span<const Word> record, Pair& pair, QVX_DBO_ElemQuad* quads,
                                  QVX_DBO_ElemNode& nodes) {
    // Widened before the sign is changed, because the smallest int has no positive counterpart.
    const long long code = -static_cast<long long>(record[0]);
    const int count = static_cast<int>(code % 1000);
    const int group = static_cast<int>(code / 1000);
    const int node = record.size() > 1 ? record[1] : 0;
    // The first header of a pair opens it, and its count sets the number of rows; the pair's
    // further headers only move the addressed row.
    if (node != pair.node || group != pair.group) {
        pair = Pair{node, group};
        openPair(pass, count, pair, nodes);
    }
    // Cleared before the checks, so that data following a rejected header is dropped instead of
    // overwriting the row addressed before.
    pair.addressed = -1;
    if (pair.first < 0 || count < 1 || count > pair.rows) {
        return;
    }
    pair.addressed = pair.first + pair.rows - count;
    if ((pass.bits & 0x200) && quads) {
        const auto target = row(pair.addressed);
        // The start of the list has to be taken before appendQuads lengthens it.
        at(target, 0x200, 0) = static_cast<Word>(atElements.size());
        // Quad numbers begin at the third word. The min keeps subspan within a header that has
        // fewer than two words.
        at(target, 0x200, 1) = appendQuads(record.subspan(std::min<std::size_t>(2, record.size())), pair.nodeRow, *quads);
    }
}

// On a full pass the pair's rows are made here, all at once; otherwise the existing ones are
// looked up by node and group.
void QVX_DBO_ElemQnodData::openPair(Pass& pass, int count, Pair& pair, QVX_DBO_ElemNode& nodes) {
    // A node the node table does not hold skips its pair whichever bits are read: otherwise a read of the
    // default bits would keep rows that a later read of the node rows leaves pointing at no node.
    pair.nodeRow = nodes.getInr(pair.node, nullptr);
    if (pair.nodeRow < 0) {
        return;
    }
    if (pass.full) {
        // rowCount before the first appendRow is the index of the pair's first row.
        pair.first = rowCount;
        pair.rows = std::max(count, 0);
        for (int r = 0; r < pair.rows; ++r) {
            const auto target = pass.appendRow();
            // Number and group go into each row straight away, so a row keeps them even if no
            // header addresses it later.
            if (pass.bits & 0x1) at(target, 0x1) = pair.node;
            if (pass.bits & 0x8) at(target, 0x8) = pair.group;
        }
    } else {
        pair.first = pairRow(pair.node, pair.group, &pair.rows);
        if (pair.first < 0) {
            return;
        }
    }
    if (pass.bits & 0x4) {
        // The node's row goes into all rows of the pair, both new ones and those found again.
        for (int r = pair.first; r < pair.first + pair.rows; ++r) {
            at(row(r), 0x4) = pair.nodeRow;
        }
    }
}

// Adds the quad rows behind the header's numbers to atElements and returns how many were added.
// Unknown numbers are skipped, and so is a number that leads to the same row as the last known
// one: 7, 7, 9 adds 7 once.
int QVX_DBO_ElemQnodData::appendQuads(std::span<const Word> numbers, int nodeRow, const QVX_DBO_ElemQuad& quads) {
    int appended = 0;
    int before = -1;
    for (const Word number : numbers) {
        int count = 0;
        const int first = quads.getInr(number, &count);
        if (first < 0 || first == before) {
            continue;
        }
        before = first;
        for (int r = first; r < first + count; ++r) {
            // A number with a single row is taken as it is. With several rows under one number,
            // only those that contain this node are added.
            if (count == 1 || quads.indxOfNode(nodeRow, r) >= 0) {
                atElements.push_back(r);
                ++appended;
            }
        }
    }
    return appended;
}

// Fills the row the last header addressed. readNodes has already checked the record's length, so
// the layout can be read from it in full.
void QVX_DBO_ElemQnodData::data(Pass& pass, std::span<const Word> record, const Pair& pair) {
    if (pair.addressed < 0) {
        return;
    }
    const auto node = records::from_bytes<records::QuadNodeDataRecord>(record.data(), record.size_bytes());
    const auto target = row(pair.addressed);
    if (pass.bits & QVX_DBO_ElemQnod::thickness_bit) at(target, QVX_DBO_ElemQnod::thickness_bit) = std::bit_cast<Word>(node.thickness);
    if (pass.bits & 0x80) at(target, 0x80) = rotation_index(node.axes);
    if (pass.bits & 0x8000) at(target, 0x8000) = 0;
}

// Relies on a node's rows lying together and searches them for the first run of the group. If rows
// 10 to 14 carry groups 1, 1, 2, 2, 2, group 2 gives row 12 and a count of 3. Without the group
// column, or without such a run, the answer is -1 and the count 0.
int QVX_DBO_ElemQnodData::pairRow(int node, int group, int* count) const {
    if (count) {
        *count = 0;
    }
    int rows = 0;
    const int first = firstRowOf(node, &rows);
    const int groupColumn = columnOf(0x8, 0);
    if (first < 0 || groupColumn < 0) {
        return -1;
    }
    const auto groupOf = [&](int r) { return row(r)[static_cast<std::size_t>(groupColumn)]; };
    for (int r = first; r < first + rows; ++r) {
        if (groupOf(r) != group) {
            continue;
        }
        int end = r;
        // The run ends at the first other group, so the count covers neighbouring rows only.
        while (end < first + rows && groupOf(end) == group) {
            ++end;
        }
        if (count) {
            *count = end - r;
        }
        return r;
    }
    return -1;
}

QVX_DBO_ElemQuad::QVX_DBO_ElemQuad(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemQuadData>(db)) {}

namespace {

const QVX_DBO_QuadTableData& table_of(const QVX_DBO_ElemData* data) {
    return *static_cast<const QVX_DBO_QuadTableData*>(data);
}

}  // namespace

float QVX_DBO_ElemQuad::getThickness(int element) const {
    // Plate results ask this for every value of every record: the thickness column is found directly.
    const auto& quads = table_of(data());
    // Answers a repeated question without a search. The comparison is by the element as given, so
    // a number and the negated row of the same quad count as different.
    if (element == quads.lastThickness.element) {
        return quads.lastThickness.thickness;
    }
    const int column = quads.own[QVX_DBO_QuadTableData::slot_of(thickness_bit)];
    const int at = quads.rowOfElement(element);
    // An unread column or unknown element gives 0, and this is not remembered: after a later read
    // the same element is looked up again.
    if (!(quads.readBits & thickness_bit) || column < 0 || at < 0) {
        return 0;
    }
    // The table keeps its values until it is cleared, which forgets the kept thickness.
    quads.lastThickness = {element, real(quads.row(at)[static_cast<std::size_t>(column)])};
    return quads.lastThickness.thickness;
}

int QVX_DBO_ElemQuad::getMaterial(int element) const {
    const auto& quads = table_of(data());
    if (!(quads.readBits & 0x20)) {
        return 0;
    }
    return quads.wordAt(quads.rowOfElement(element), quads.columnOf(0x20, 0)).value_or(0);
}

// 0 stands for no material, no material table, or a type that was not read.
int QVX_DBO_ElemQuad::getMaterialType(int element) const {
    const int material = getMaterial(element);
    const QVX_DBO_ElemMat* materials = getQdbPt() ? getQdbPt()->getElemMat() : nullptr;
    return material > 0 && materials ? materials->getType(material) : 0;
}

int QVX_DBO_ElemQuad::getEccentricity(int element) const {
    const auto& quads = table_of(data());
    // The low byte keeps the two eccentricity bits and drops the inner-layer flag 0x100. If both
    // bits are set, down wins: 0xC0 gives -1.
    const int flags = quads.ownWord(quads.rowOfElement(element), flags_bit).value_or(0) & 0xFF;
    if (flags & eccentric_down) {
        return -1;
    }
    return flags & eccentric_up ? 1 : 0;
}

// Chooses the key that holds the quad nodes. Answers 0 with the key filled in, 0 with 0/0 when
// there is none, 1 without a database and 3 when a key cannot be asked or read. The key is only
// meant to be used when the answer is 0.
int QVX_DBO_ElemQuad::checkQkno(int key[2]) {
    key[0] = 0;
    key[1] = 0;
    QVX_DBO_Qdb* db = getQdbPt();
    if (!db) {
        return 1;
    }
    const int index = db->getIndex();
    // A key that cannot be asked is a read error, never a key without quad nodes.
    const int current = qdb::exists(index, quad_node_key);
    if (current < 0) {
        return 3;
    }
    // The older key comes into play when the current one holds fewer than 2. The next line reuses
    // the count already known for the current key and asks the index only for the older one.
    const qdb::Key chosen = current >= 2 ? quad_node_key : older_quad_node_key;
    const int held = current >= 2 ? current : qdb::exists(index, chosen);
    if (held < 0) {
        return 3;
    }
    std::array<Word, 4> first{};
    if (held >= 2) {
        qdb::KeyReader reader(index, chosen);
        const qdb::Fetch fetch = reader.read(first, 0);
        if (fetch.failed()) {
            return 3;
        }
        // The key's head record: two zero words, then two positive ones.
        if (first[0] == 0 && first[1] == 0 && first[2] > 0 && first[3] > 0) {
            // A first record that does not look like this leaves the key at 0/0 while the answer
            // stays 0, so readNodes makes no rows.
            key[0] = chosen.high;
            key[1] = chosen.low;
        }
    }
    // The extra key never becomes the chosen one. It only has to be readable if it is there: a
    // failure makes the whole check answer 3.
    const int extra = qdb::exists(index, quad_node_extra_key);
    if (extra < 0) {
        return 3;
    }
    if (extra >= 2) {
        qdb::KeyReader reader(index, quad_node_extra_key);
        if (reader.read(first, 0).failed()) {
            return 3;
        }
    }
    return 0;
}

QVX_DBO_ElemQnod::QVX_DBO_ElemQnod(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemQnodData>(db)) {}

namespace {

const QVX_DBO_ElemQnodData& quad_nodes_of(const QVX_DBO_ElemData* data) {
    return *static_cast<const QVX_DBO_ElemQnodData*>(data);
}

/// The row of (n, g) + k, or -n for n at or below `direct`; -1 none.
int row_of(const QVX_DBO_ElemQnodData& table, int n, int g, int k, int direct) {
    // With direct 0, n = 0 means row 0 and n = -4 means row 4. With direct -1, n = 0 is looked up
    // as a node number instead, so row 0 can then be reached only through its pair. k counts
    // within the pair from 0.
    if (n <= direct) {
        return table.validRow(-n) ? -n : -1;
    }
    int rows = 0;
    const int first = table.pairRow(n, g, &rows);
    return first >= 0 && k >= 0 && k < rows ? first + k : -1;
}

}  // namespace

int QVX_DBO_ElemQnod::pairRow(int node, int group, int* count) const {
    return quad_nodes_of(data()).pairRow(node, group, count);
}

float QVX_DBO_ElemQnod::getThickness(int n, int g, int k) const {
    const auto& table = quad_nodes_of(data());
    // An unread column or a row not found gives 0; a thickness the record leaves undefined comes
    // back as stored.
    return real(table.ownWord(row_of(table, n, g, k, 0), thickness_bit).value_or(0));
}

int QVX_DBO_ElemQnod::getMaterial(int n, int g, int k) const {
    const int r = row_of(quad_nodes_of(data()), n, g, k, -1);
    const QVX_DBO_ElemQuad* quads = getQdbPt() ? getQdbPt()->getElemQuad() : nullptr;
    // The first quad in the row's list stands for the row. Its list entry is a row of the quad
    // table, hence the negated number in the next call. A row whose list is empty gives 0.
    const int quad = r >= 0 && getAnzAtElem(-r, nullptr, 0) > 0 ? getAtElem(-r, 0) : -1;
    return quad >= 0 && quads ? quads->getMaterial(-quad) : 0;
}

int QVX_DBO_ElemQnod::getMaterialType(int n, int g, int k) const {
    const int material = getMaterial(n, g, k);
    const QVX_DBO_ElemMat* materials = getQdbPt() ? getQdbPt()->getElemMat() : nullptr;
    return material > 0 && materials ? materials->getType(material) : 0;
}

int QVX_DBO_ElemQnod::getEccentricity(int n, int g, int k) const {
    const int r = row_of(quad_nodes_of(data()), n, g, k, -1);
    const QVX_DBO_ElemQuad* quads = getQdbPt() ? getQdbPt()->getElemQuad() : nullptr;
    // As in getMaterial, the first quad of the row's list decides; without one the answer is 0,
    // the same as for no eccentricity.
    const int quad = r >= 0 && getAnzAtElem(-r, nullptr, 0) > 0 ? getAtElem(-r, 0) : -1;
    return quad >= 0 && quads ? quads->getEccentricity(-quad) : 0;
}

// Looks at the rows of the node, or of one group if given, and returns the largest thickness with
// the smallest in minimum. An index picks a single row and counts only together with a group.
// Without a usable row the result is 0 and the minimum stays at 1e12.
float QVX_DBO_ElemQnod::getMaxThickness(int n, float& minimum, const int* group, const int* index) const {
    const auto& table = quad_nodes_of(data());
    minimum = no_rows_minimum;
    if (n < 1) {
        return 0;
    }
    int first = -1;
    int rows = 0;
    if (group) {
        first = table.pairRow(n, *group, &rows);
        if (index) {
            // An index outside the pair gives 0 for both the result and the minimum, not the 1e12
            // that an empty search leaves.
            const float thickness = first >= 0 && *index >= 0 && *index < rows ? getThickness(n, *group, *index) : 0;
            minimum = thickness;
            return thickness;
        }
    } else {
        first = table.firstRowOf(n, &rows);
    }
    float largest = 0;
    bool any = false;
    for (int r = first; first >= 0 && r < first + rows; ++r) {
        const float thickness = real(table.ownWord(r, thickness_bit).value_or(0));
        // Rows without a known thickness must not take part: of 0.2, undefined and 0.3, the
        // minimum is 0.2 and not -99999.
        if (std::isnan(thickness) || thickness == undefined_thickness) {
            continue;  // no thickness known at this row
        }
        // The first value is taken as it is, so a lone negative thickness is not replaced by the
        // starting 0.
        largest = any ? std::max(largest, thickness) : thickness;
        minimum = std::min(minimum, thickness);
        any = true;
    }
    return largest;
}

int QVX_DBO_ElemQnod::getErgEnr(strcDBO_Qdb_Get& request) {
    // The second word of the record is its node number, the same word getErgInr looks the pair up
    // by.
    return request.buffer ? static_cast<const Word*>(request.buffer)[1] : qvx_dbo_undefined;
}

// A result record starts with the group and then the node, the reverse of pairRow's arguments. The
// count is that of the pair's rows, and without a buffer the answer is -1 with a count of 0. x
// gets the same fixed value in either case.
int QVX_DBO_ElemQnod::getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) {
    x = -0.0001F;
    count = 0;
    if (!request.buffer) {
        return -1;
    }
    const auto* words = static_cast<const Word*>(request.buffer);
    return pairRow(words[1], words[0], &count);
}
