// Kinematic constraints: read in one pass, de-duplicated and merged per node, with a node map for lookups.

#include <qvx/dbo/elem_kine.h>

#include "elements/elem_data.h"
#include "elements/frame_vectors.h"

#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/q/qt_text.h>
#include <qvx/results/record_layouts.h>

#include <QStringList>

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;

constexpr int node_family = -10000013;
constexpr qdb::Key constraint_key{records::key_high::constraints, 0};
// 513 words: the code, then room for 256 pairs of node number and freedom code. The 257 words of
// the continuation are enough for the factor of the last pair, at index 256.
constexpr std::size_t record_words = 2052 / sizeof(Word);
constexpr std::size_t continuation_words = 1028 / sizeof(Word);
constexpr float undefined = -99999.0F;
constexpr float direction_tolerance = 0.0001F;
// A unit direction counts as lying along an axis when one component exceeds this in absolute
// value.
constexpr float unit_tolerance = 0.9999F;
// Also fixes the size of the type table, so a code must be checked against it before it is used as
// an index.
constexpr int last_type = 38;
/// Constraint support marks in the node table, and the main data's property bits beside them.
constexpr int support_without_reference = 0x1000;
// Set on the constrained node when the constraint names another node; equations count as such.
constexpr int support_with_reference = 0x2000;
constexpr int property_without_reference = 0x100;
constexpr int property_with_reference = 0x200;
/// The axis code that stands for every axis.
constexpr int all_axes = 7;
/// Axis 0 the constraint is not merged; -1 it follows from the direction.
constexpr int axis_from_direction = -1;

// What a type code means for merging and display. The code itself is the index into `types`.
struct TypeInfo {
    const char* name;
    // One bit per freedom: 1, 2, 4 for PX, PY, PZ, then 8, 16, 32 for MX, MY, MZ and 64 for MB. It
    // is 0 where the type is not merged or where axis_of works it out.
    int dof;
    // The direction assumed when the record gives none.
    int defaultAxis;  ///< 0 x, 1 y, 2 z
    int axis;
};

// The position of an entry is its type code, so entries must not be moved or left out; unused
// codes hold a blank name. Code 12, for example, is KPT, whose axis follows from the direction.
constexpr std::array<TypeInfo, last_type + 1> types = {{
    {"", 0, 2, 0},         {"KPX0", 0, 0, 0},     {"KPY0", 0, 1, 0},     {"KPZ0", 0, 2, 0},
    {"MX", 8, 0, 1},       {"MY", 16, 1, 2},      {"MZ", 32, 2, 3},      {"MB", 64, 2, all_axes},
    {"PX", 1, 0, 1},       {"PY", 2, 1, 2},       {"PZ", 4, 2, 3},       {"KPR", 0, 2, axis_from_direction},
    {"KPT", 0, 2, axis_from_direction},           {"KMR", 0, 2, axis_from_direction},
    {"KMT", 0, 2, axis_from_direction},           {"PP", 7, 2, all_axes},
    {"KPEX", 0, 0, 0},     {"KPEY", 0, 1, 0},     {"KPEZ", 0, 2, 0},     {"MM", 56, 2, all_axes},
    {"KL", 0, 2, 0},       {"KQ", 0, 2, 0},       {"KQPX", 0, 0, 0},     {"KQPY", 0, 1, 0},
    {"KQPZ", 0, 2, 0},     {"F", 63, 2, all_axes}, {"KFEX", 0, 0, 0},    {"KFEY", 0, 1, 0},
    {"KFEZ", 0, 2, 0},     {" ", 0, 2, 0},        {"CYCL", 0, 2, 0},     {"SYM", 0, 2, 0},
    {"ANTI", 0, 2, 0},     {" ", 0, 2, 0},        {" ", 0, 2, 0},        {" ", 0, 2, 0},
    {"INTP", 0, 2, 0},     {"INTF", 0, 2, 0},     {"INTS", 0, 2, 0},
}};

// The types whose axis is already given by the code. Their direction is neither compared in the
// set nor answered by getDirection. Among the positive codes this leaves 11 to 14, 20, 21 and 29
// to 38 with a direction of their own.
bool fixed_axis(int type) {
    return (type >= 1 && type <= 10) || (type >= 15 && type <= 19) || (type >= 22 && type <= 28);
}

/// Whether a constraint of this type carries a direction of its own; merged and equation types count.
bool carries_direction(int type) {
    return type < 0 || (type > 0 && !fixed_axis(type));
}

/// The node number of a record's word 1, whose sign matters only for equations; -1 (no node) for the least
/// int, which has no absolute value.
int node_number(Word word) {
    return word == std::numeric_limits<Word>::min() ? -1 : std::abs(word);
}

// The types for which the value in the record is a factor; for the others getFactor answers
// undefined at k = 0.
bool factor_type(int type) {
    return type >= 36 && type <= 38;
}

/// The degrees of freedom of a stored code: none, the bits of the code (with 0x100), or one bit.
int dof_bits(Word code) {
    // Widened first, because the least int has no absolute value as an int. Code 0x107 gives the
    // bits 7, code 3 gives the single bit 4, and code 129 gives 0, since its bit number is too
    // high.
    const long long d = std::llabs(static_cast<long long>(code));
    if ((d & 0x7F) == 0) {
        return 0;
    }
    if (d & 0x100) {
        return static_cast<int>(d & 0x7F);
    }
    return d - 1 < 31 ? 1 << static_cast<int>(d - 1) : 0;
}

using Direction = qvx::dbo::Vector3;

// One further term of an equation: its node, freedoms and factor.
struct Entry {
    int nodeRow;
    int dof;  ///< the negated degrees of freedom
    float factor;
};

// One constraint, first as read and later as a row of the table. Node rows are resolved while
// reading, so they fit the node table of that moment.
struct Constraint {
    int group = 0;
    int node = 0;
    // A node number if positive. Equations hold 0 or -1 here, from the sign of the stored node
    // number.
    int reference = 0;
    // A positive value is a type code. A negative one is a negated mask of freedoms, as equations
    // have from the start and merged rows get in buildRows.
    int type = 0;
    Direction direction{};
    float value = 0;
    int nodeRow = -1;
    int referenceRow = -1;
    // Up to six merge codes of ten bits, three to a word, from which getOriginalTypeString
    // recovers the types before merging.
    std::array<int, 2> merged{};
    std::vector<Entry> entries;
    int sequence = 0;  ///< equations in the order read, from 1; 0 for the others

    bool equation() const { return sequence > 0; }
};

/// The order of the constraint set; equal constraints are read once.
struct ConstraintOrder {
    // Group, node, sequence and reference come first so that constraints which can be merged lie
    // next to each other, with the equations of a node behind its other constraints. The value
    // takes no part: of two constraints that differ in nothing else, the first one inserted stays.
    bool operator()(const Constraint& a, const Constraint& b) const {
        if (a.group != b.group) return a.group < b.group;
        if (a.node != b.node) return a.node < b.node;
        if (a.sequence != b.sequence) return a.sequence < b.sequence;
        if (a.reference != b.reference) return a.reference < b.reference;
        if (a.type != b.type) return a.type < b.type;
        // Such types are equal once their codes are, whatever direction was stored.
        if (!carries_direction(a.type)) return false;
        for (std::size_t i = 0; i < 3; ++i) {
            // Components closer than the tolerance count as equal and the next one decides, so
            // that rounding does not make two constraints of one.
            if (a.direction[i] < b.direction[i] - direction_tolerance) return true;
            if (b.direction[i] < a.direction[i] - direction_tolerance) return false;
        }
        return false;
    }
};

struct Axis {
    int dof = 0;
    int axis = 0;  ///< 0 not merged, 1 to 3 x, y, z, 7 all
};

// Tells which freedoms a constraint fixes and along which axis, or axis 0 if it has to remain a
// row of its own.
Axis axis_of(const Constraint& c) {
    if (c.type < 0 || c.type > last_type) {
        return {};
    }
    const TypeInfo& info = types[static_cast<std::size_t>(c.type)];
    if (info.axis != axis_from_direction) {
        return {info.dof, info.axis};
    }
    for (int i = 0; i < 3; ++i) {
        // A direction that is oblique to all three axes passes through the loop and is not merged.
        // The sign is irrelevant.
        if (std::fabs(c.direction[static_cast<std::size_t>(i)]) <= unit_tolerance) {
            continue;
        }
        switch (c.type) {
            // Types 11 and 13 fix the freedom along the axis, 12 and 14 the two across it. For
            // type 12 along y, i is 1 and the mask is 7 - 2 = 5, PX and PZ; for type 14 along z it
            // is 56 - 32 = 24, MX and MY.
            case 11: return {1 << i, i + 1};
            case 12: return {7 - (1 << i), i + 1};
            case 13: return {1 << (i + 3), i + 1};
            default: return {56 - (1 << (i + 3)), i + 1};
        }
    }
    return {};
}

// Packs type and axis into one number: type 8 on axis 1 gives 32, type 15 on all axes 63. The
// largest possible is 38 * 4 + 3 = 155, well within the ten bits a slot has.
int merge_code(int type, int axis) {
    return type * 4 + (axis < 4 ? axis - 1 : 3);
}

Direction default_direction(int type) {
    Direction d{};
    d[static_cast<std::size_t>(types[static_cast<std::size_t>(type)].defaultAxis)] = 1.0F;
    return d;
}

bool is_zero(const QVX_Point3d& p) {
    return std::fabs(p.x) <= direction_tolerance && std::fabs(p.y) <= direction_tolerance &&
           std::fabs(p.z) <= direction_tolerance;
}

// The words hold floats by their bit pattern; a numeric conversion would give another value.
float real(Word word) {
    return std::bit_cast<float>(word);
}

// Spells a mask of freedoms: 5 becomes PXPZ, 7 becomes PP and 63 becomes F.
QString dof_names(int b) {
    if ((b & 63) == 63) {
        return QStringLiteral("F");
    }
    QString text;
    if ((b & 7) == 7) {
        text += QStringLiteral("PP");
    } else {
        for (const auto& [bit, name] : {std::pair{1, "PX"}, {2, "PY"}, {4, "PZ"}}) {
            if (b & bit) text += QLatin1String(name);
        }
    }
    if ((b & 0x78) == 0x78) {
        text += QStringLiteral("MM");
    } else {
        for (const auto& [bit, name] : {std::pair{8, "MX"}, {16, "MY"}, {32, "MZ"}, {64, "MB"}}) {
            if (b & bit) text += QLatin1String(name);
        }
    }
    return text;
}

// The same mask in the notation of equations, displacements as u and rotations as phi. 7 becomes a
// plain u, and 9 becomes uX followed by phi and X.
QString equation_dof(int b) {
    if ((b & 63) == 63) {
        return QStringLiteral("F");
    }
    QString text;
    if ((b & 7) == 7) {
        text += QLatin1Char('u');
    } else {
        for (const auto& [bit, name] : {std::pair{1, "uX"}, {2, "uY"}, {4, "uZ"}}) {
            if (b & bit) text += QLatin1String(name);
        }
    }
    const QChar phi(0x03C6);
    if ((b & 0x38) == 0x38) {
        text += phi;
    } else {
        for (const auto& [bit, name] : {std::pair{8, 'X'}, {16, 'Y'}, {32, 'Z'}, {64, 'B'}}) {
            if (b & bit) text += phi + QLatin1Char(name);
        }
    }
    return text;
}

}  // namespace

// The constraints live in a vector of their own, and the rows of the base class only keep count of
// them. Row i of the table is constraints[i], so both must grow and be cleared together.
class QVX_DBO_ElemKineData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemKineData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000014) {
        watched = {{10, 0, -100000}, {20, 0, -100000}, {constraint_key.high, constraint_key.low, -100000}};
        nodesPerRow = 2;
        inUseBit = 512;
        elementBit = 512;
        defaultBits = 0x10011D;
        allowedBits = 0x10011D;
        resetTable();
    }

    void clearTable() override {
        // The node map holds row indices, so it has to be emptied along with the rows.
        QVX_DBO_ElemData::clearTable();
        constraints.clear();
        nodeMap.clear();
    }

    int columnOf(unsigned bit, int k) const override {
        return bit == 0x100000 ? 0 : QVX_DBO_ElemData::columnOf(bit, k);
    }

    /// The constraint rows are kept in set order; the node map finds them.
    int buildIndex() override { return 2; }

    // Takes a node number and answers the lowest row that involves the node, with the number of
    // such rows in `count`. With the pairs (7, 0), (7, 3) and (9, 1), number 7 answers row 0 and
    // count 2.
    int firstRowOf(int number, int* count) const override {
        if (count) {
            *count = 0;
        }
        if (number < 0) {
            return -1;
        }
        // Pairs sort by node number and then row, so the least possible row finds the first pair
        // of the node.
        const auto first = nodeMap.lower_bound({number, INT_MIN});
        if (first == nodeMap.end() || first->first != number) {
            return -1;
        }
        if (count) {
            *count = static_cast<int>(std::distance(first, nodeMap.upper_bound({number, INT_MAX})));
        }
        return first->second;
    }

    int readTable(unsigned bits) override;
    int valueOf(int row, int position, int type, dboReadVal* out, int language) override;
    /// The answer of the value types that do not depend on the column; none for the others.
    std::optional<int> typedValue(const QVX_DBO_ElemKine& reader, int row, int position, int type,
                                  dboReadVal* out) const;
    /// The value of a column of the common layout.
    int columnValue(const QVX_DBO_ElemKine& reader, int row, int column, dboReadVal* out) const;

    /// The constraint of an element argument, or null.
    const Constraint* at(int element) const {
        // Checked against the vector itself, since that is what gets indexed.
        const int r = rowOfElement(element);
        return r >= 0 && r < static_cast<int>(constraints.size()) ? &constraints[static_cast<std::size_t>(r)]
                                                                  : nullptr;
    }
    /// The constraint of a row argument (0 or -i), or null.
    const Constraint* atRow(int element) const { return element > 0 ? nullptr : at(element); }

    QVX_DBO_ElemNode* nodes() const { return db ? static_cast<QVX_DBO_ElemNode*>(db->getElem(node_family)) : nullptr; }

    std::vector<Constraint> constraints;
    // Holds the constrained node and the reference node of a row; the further nodes of an equation
    // are not entered.
    std::set<std::pair<int, int>> nodeMap;  ///< (node number, row)

  private:
    // What one pass collects before the rows are built. The counter numbers the equations, which
    // keeps equal ones apart in the set.
    struct Reading {
        std::set<Constraint, ConstraintOrder> set;
        int equations = 0;
    };
    int readConstraints(Pass& pass, QVX_DBO_ElemMain& main, QVX_DBO_ElemNode& nodes);
    /// false when the continuation record could not be read (the reading of records ends).
    bool readEquation(Pass& pass, qdb::KeyReader& reader, std::span<const Word> record, int bytes, Reading& reading,
                      QVX_DBO_ElemMain& main, QVX_DBO_ElemNode& nodes);
    void readFixed(std::span<const Word> record, Reading& reading, QVX_DBO_ElemMain& main, QVX_DBO_ElemNode& nodes);
    void buildRows(Pass& pass, Reading& reading);
    void enter(Constraint row, Pass& pass);
};

// Main data and node table have to be ready first, since the reading resolves node numbers to rows
// and marks supports in both.
int QVX_DBO_ElemKineData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    QVX_DBO_ElemMain* main = db->getElemMain();
    if (!main) {
        return 1;
    }
    if (const int failed = main->isValid(QVX_DBO_ElemMain::read_bit); failed > 0) {
        return failed;
    }
    QVX_DBO_ElemNode* table = nodes();
    if (!table) {
        return 0;
    }
    // A negative answer lets the reading go on, unlike the main data above, where 0 passes too.
    if (const int answer = table->isValid(0x300001); answer >= 0) {
        return answer;
    }
    // All columns are asked for whatever the caller wanted, because a constraint is read and
    // merged as a whole.
    return readWith(bits | allowedBits, [&](Pass& pass) { return readConstraints(pass, *main, *table); }, true);
}

// Collects the constraints in an ordered set and builds the rows only after the last record, since
// merging needs all constraints of a node side by side.
int QVX_DBO_ElemKineData::readConstraints(Pass& pass, QVX_DBO_ElemMain& main, QVX_DBO_ElemNode& nodes) {
    pass.request.kwh = constraint_key.high;
    pass.request.kwl = constraint_key.low;
    qdb::KeyReader reader(pass.request.index, constraint_key);
    std::vector<Word> record(record_words);
    Reading reading;
    bool any = false;
    while (const auto fetch = reader.next(record)) {
        ++pass.request.accessCount;
        any = true;
        const Word code = record[0];
        // A record without a code or with a node the node table does not know is dropped.
        if (code == 0 || nodes.getInr(node_number(record[1]), nullptr) < 0) {
            continue;
        }
        // The last two decimal digits are the type; the group comes from the same word by
        // division. A negative code gives a negative remainder and fits no branch below unless it
        // is the equation type.
        const int type = code % 100;
        if (type == records::constraint_equation_type) {
            if (!readEquation(pass, reader, record, fetch->bytes(), reading, main, nodes)) {
                break;
            }
        } else if (type >= 0 && type <= last_type) {
            readFixed(record, reading, main, nodes);
        }
    }
    // Counts the access that ended the loop.
    ++pass.request.accessCount;
    if (reader.failed()) {
        pass.lastCode = reader.last_code();
        return 0;
    }
    pass.lastCode = reader.last_code() <= 1 ? 2 : reader.last_code();
    if (!any) {
        return 0;
    }
    // Records were there but none of them gave a constraint, which is told apart from an empty key
    // by the answer 2.
    if (reading.set.empty()) {
        return 2;
    }
    buildRows(pass, reading);
    return 0;
}

bool QVX_DBO_ElemKineData::readEquation(Pass& pass, qdb::KeyReader& reader, std::span<const Word> record, int bytes,
                                        Reading& reading, QVX_DBO_ElemMain& main, QVX_DBO_ElemNode& nodes) {
    std::vector<Word> factors(continuation_words);
    // The factors stand in the record that follows. It is taken before the equation is judged, as
    // the loop of the caller would otherwise read the factors as a constraint.
    const auto continuation = reader.next(factors);
    ++pass.request.accessCount;
    if (!continuation) {
        return false;
    }
    const int bits = dof_bits(record[2]);
    if (bits == 0) {
        return true;
    }
    Constraint c;
    c.group = record[0] / records::constraint_group_factor;
    c.node = node_number(record[1]);
    c.reference = record[1] > 0 ? 0 : -1;
    c.type = -bits;
    c.nodeRow = nodes.getInr(c.node, nullptr);
    c.sequence = ++reading.equations;
    // After the code word each pair takes 8 bytes. A record of 28 bytes has three: pair 0 is the
    // constrained node with its freedoms, read above, and pairs 1 and 2 become entries. The second
    // bound keeps the index inside the buffer.
    const int pairs = std::min<int>((bytes - 4) / 8, static_cast<int>((record.size() - 1) / 2));
    for (int i = 1; i < pairs; ++i) {
        const int row = nodes.getInr(record[static_cast<std::size_t>(1 + 2 * i)], nullptr);
        if (row < 0) {
            continue;
        }
        // A term without freedoms of its own takes those of the constrained node.
        const int own = dof_bits(record[static_cast<std::size_t>(2 + 2 * i)]);
        // Pair 1 has its factor in word 2 of the continuation. The buffer starts as zeros, so a
        // short continuation yields factors of 0.
        const auto factor = static_cast<std::size_t>(i + 1);
        c.entries.push_back({row, -(own != 0 ? own : bits), factor < factors.size() ? real(factors[factor]) : 0.0F});
    }
    nodes.put_fix(2, c.nodeRow, support_with_reference);
    main.addPropertyBits(property_with_reference);
    reading.set.insert(std::move(c));
    return true;
}

// Handles the records that are not equations. One record can name two reference nodes and then
// yields two constraints, which differ in reference and perhaps in direction.
void QVX_DBO_ElemKineData::readFixed(std::span<const Word> record, Reading& reading, QVX_DBO_ElemMain& main,
                                     QVX_DBO_ElemNode& nodes) {
    Constraint c;
    c.group = record[0] / records::constraint_group_factor;
    c.node = node_number(record[1]);
    c.type = record[0] % 100;
    c.value = real(record[7]);
    c.nodeRow = nodes.getInr(c.node, nullptr);
    const bool referenced = record[2] > 0 || record[3] > 0;
    nodes.put_fix(2, c.nodeRow, referenced ? support_with_reference : support_without_reference);
    main.addPropertyBits(referenced ? property_with_reference : property_without_reference);
    const auto given = qvx::dbo::normalised({real(record[4]), real(record[5]), real(record[6])});
    // The loop runs over the words holding the references. Word 0 stands for no reference, so the
    // body runs once for a constraint without one.
    for (const std::size_t word : referenced ? std::vector<std::size_t>{2, 3} : std::vector<std::size_t>{0}) {
        Constraint candidate = c;
        candidate.reference = word > 0 ? record[word] : 0;
        if (referenced) {
            candidate.referenceRow = candidate.reference > 0 ? nodes.getInr(candidate.reference, nullptr) : -1;
            // A reference that is empty or unknown to the node table is left out, while the other
            // one of the record still counts.
            if (candidate.referenceRow < 0) {
                continue;
            }
        }
        // The stored direction has precedence, then the line from the node to its reference, and
        // last the default axis of the type.
        candidate.direction = given.value_or(default_direction(candidate.type));
        if (!given && referenced) {
            QVX_Point3d towards;
            if (db->ka2ke(-candidate.nodeRow, -candidate.referenceRow, towards, nullptr) <= 0) {
                candidate.direction = {towards.x, towards.y, towards.z};
            }
        }
        reading.set.insert(std::move(candidate));
    }
}

// Turns the sorted set into rows and joins constraints of the same group, node and reference that
// act along global axes. PX, PY and PZ on one node have the codes 32, 37 and 42; they become one
// row with type -7 and merged[0] = 32 + (37 << 10) + (42 << 20).
void QVX_DBO_ElemKineData::buildRows(Pass& pass, Reading& reading) {
    std::vector<Constraint> list;
    list.reserve(reading.set.size());
    while (!reading.set.empty()) {
        // Extracting the node lets the constraint be moved out, as the elements of a set are
        // otherwise constant. The order of the set is kept.
        list.push_back(std::move(reading.set.extract(reading.set.begin()).value()));
    }
    std::vector<bool> merged(list.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (merged[i]) {
            continue;
        }
        Constraint row = std::move(list[i]);
        Axis own = row.equation() ? Axis{} : axis_of(row);
        if (own.axis > 0) {
            row.merged[0] = merge_code(row.type, own.axis);
            int n = 0;
            // The order of the set puts the candidates directly behind the row, so the search can
            // end at the first other group, node or reference.
            for (std::size_t j = i + 1; j < list.size() && list[j].group == row.group && list[j].node == row.node;
                 ++j) {
                if (list[j].equation()) {
                    continue;
                }
                if (list[j].reference != row.reference) {
                    break;
                }
                const Axis other = axis_of(list[j]);
                // A constraint that cannot be merged is passed over here and becomes a row when
                // the outer loop reaches it.
                if (other.axis <= 0) {
                    continue;
                }
                merged[j] = true;
                own.dof |= other.dof;
                // The row has slot 0, so five more codes fit: n = 1 and 2 go to the first word, 3
                // to 5 to the second. Further constraints still add their freedoms but leave no
                // code.
                if (++n <= 5) {
                    row.merged[static_cast<std::size_t>(n / 3)] += merge_code(list[j].type, other.axis) << (10 * (n % 3));
                }
            }
            // Also applies to a row that found no partner: a single PX ends as type -1, which
            // getTypeString spells PX again.
            row.type = -own.dof;
        }
        enter(std::move(row), pass);
    }
}

// The index is taken before the row is added. Node map, vector and base row have to be extended
// together, or lookups would point to the wrong constraint.
void QVX_DBO_ElemKineData::enter(Constraint row, Pass& pass) {
    const int index = static_cast<int>(constraints.size());
    nodeMap.insert({row.node, index});
    if (!row.equation() && row.reference > 0) {
        nodeMap.insert({row.reference, index});
    }
    constraints.push_back(std::move(row));
    pass.appendRow();
}

QVX_DBO_ElemKine::QVX_DBO_ElemKine(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemKineData>(db)) {}

namespace {

const QVX_DBO_ElemKineData& kine_of(const QVX_DBO_ElemData* data) {
    return *static_cast<const QVX_DBO_ElemKineData*>(data);
}

}  // namespace

int QVX_DBO_ElemKine::getInr(int number, int* count) const {
    return kine_of(data()).firstRowOf(number, count);
}

// Takes a row as 0 or its negative, so getNr(-3) answers the node number of row 3; a positive
// argument answers -1.
int QVX_DBO_ElemKine::getNr(int row) const {
    const Constraint* c = kine_of(data()).atRow(row);
    return c ? c->node : -1;
}

int QVX_DBO_ElemKine::getGroup(int element) const {
    const Constraint* c = kine_of(data()).at(element);
    return c ? c->group : -1;
}

// Answers rows of the node table, not node numbers. k = 0 is the constrained node; from 1 on it is
// the terms of an equation, or the single reference node of another constraint.
int QVX_DBO_ElemKine::getNode(int element, int k) const {
    const Constraint* c = kine_of(data()).atRow(element);
    if (!c || k < 0) {
        return -1;
    }
    if (k == 0) {
        return c->nodeRow;
    }
    if (c->equation()) {
        return k <= static_cast<int>(c->entries.size()) ? c->entries[static_cast<std::size_t>(k - 1)].nodeRow : -1;
    }
    return k == 1 ? c->referenceRow : -1;
}

int QVX_DBO_ElemKine::getNumNode(int element) const {
    const Constraint* c = kine_of(data()).at(element);
    if (!c) {
        return -1;
    }
    if (c->equation()) {
        return static_cast<int>(c->entries.size()) + 1;
    }
    return c->referenceRow >= 0 ? 2 : 1;
}

// The sign tells how to read the answer: positive is a type code, negative a mask of freedoms. For
// k of 1 or more the terms of an equation answer their negated mask.
int QVX_DBO_ElemKine::getType(int element, int k) const {
    const Constraint* c = kine_of(data()).at(element);
    if (!c || k < 0) {
        return 0;
    }
    if (k == 0) {
        return c->type;
    }
    return c->equation() && k <= static_cast<int>(c->entries.size()) ? c->entries[static_cast<std::size_t>(k - 1)].dof
                                                                      : 0;
}

float QVX_DBO_ElemKine::getFactor(int element, int k) const {
    const Constraint* c = kine_of(data()).at(element);
    if (!c || k < 0) {
        return undefined;
    }
    if (k == 0) {
        return factor_type(c->type) ? c->value : undefined;
    }
    return c->equation() && k <= static_cast<int>(c->entries.size())
               ? c->entries[static_cast<std::size_t>(k - 1)].factor
               : undefined;
}

// Answered only for types with a direction of their own. Merged rows and equations have negative
// types and give an empty point.
QVX_Point3d QVX_DBO_ElemKine::getDirection(int element) const {
    const Constraint* c = kine_of(data()).at(element);
    if (!c || c->type <= 0 || fixed_axis(c->type)) {
        return {};
    }
    return {c->direction[0], c->direction[1], c->direction[2]};
}

QVX_Point3d QVX_DBO_ElemKine::getDistance(int element) const {
    const auto& kine = kine_of(data());
    const Constraint* c = kine.at(element);
    QVX_DBO_ElemNode* nodes = kine.nodes();
    // Needs a single reference node, which equations do not have.
    if (!c || !nodes || c->referenceRow < 0 || !c->entries.empty()) {
        return {};
    }
    const QVX_Point3d a = nodes->getCoor(-c->nodeRow);
    const QVX_Point3d b = nodes->getCoor(-c->referenceRow);
    return {b.x - a.x, b.y - a.y, b.z - a.z};
}

float QVX_DBO_ElemKine::getLength(int element) const {
    const auto& kine = kine_of(data());
    const Constraint* c = kine.at(element);
    if (!c || !kine.db || c->referenceRow < 0 || !c->entries.empty()) {
        return undefined;
    }
    QVX_Point3d direction;
    float length = 0;
    // The length is used only if the call answers less than 1; otherwise it is undefined.
    return kine.db->ka2ke(-c->nodeRow, -c->referenceRow, direction, &length) < 1 ? length : undefined;
}

// A negative type is spelled from its freedoms, so the text can differ from the names in the
// records; getOriginalTypeString answers those.
QString QVX_DBO_ElemKine::getTypeString(int element) const {
    const Constraint* c = kine_of(data()).at(element);
    if (!c || c->type == 0 || c->type > last_type) {
        return {};
    }
    return c->type > 0 ? QString::fromLatin1(types[static_cast<std::size_t>(c->type)].name) : dof_names(-c->type);
}

// Unpacks the merge codes back into the type names, separated by commas. Code 49 is 12 * 4 + 1 and
// gives KPT->Y.
QString QVX_DBO_ElemKine::getOriginalTypeString(int element) const {
    const Constraint* c = kine_of(data()).at(element);
    if (!c) {
        return {};
    }
    if (c->type >= 1) {
        return getTypeString(element);
    }
    QString text;
    for (const int word : c->merged) {
        if (word <= 0) {
            continue;
        }
        for (int j = 0; j < 3; ++j) {
            const int code = (word >> (10 * j)) % 1024;
            const int index = code / 4;
            const int axis = code % 4;
            // Unused slots hold 0 and end here, since type 0 is never merged.
            if (index < 1 || index > last_type) {
                continue;
            }
            if (!text.isEmpty()) {
                text += QLatin1Char(',');
            }
            text += QLatin1String(types[static_cast<std::size_t>(index)].name);
            // Names such as PX already tell their axis. From code 11 on it is added, except for
            // axis 3, which stands for all axes.
            if (index >= 11 && axis < 3) {
                text += QLatin1String(std::array{"->X", "->Y", "->Z"}[static_cast<std::size_t>(axis)]);
            }
        }
    }
    return text;
}

// Joins the further terms of an equation as factor, freedoms and node number, for example
// 0.5*uX@12 + 1*uY@15. The constrained node itself is not part of the text.
QString QVX_DBO_ElemKine::getEquationString(int element) const {
    const auto& kine = kine_of(data());
    const Constraint* c = kine.at(element);
    QVX_DBO_ElemNode* nodes = kine.nodes();
    if (!c || !c->equation()) {
        return {};
    }
    QStringList parts;
    for (const Entry& entry : c->entries) {
        const int number = nodes ? nodes->getNr(-entry.nodeRow) : qvx_dbo_undefined;
        parts << QStringLiteral("%1*").arg(static_cast<double>(entry.factor)) + equation_dof(-entry.dof) +
                     QStringLiteral("@%1").arg(number);
    }
    return parts.join(QStringLiteral(" + "));
}

int QVX_DBO_ElemKine::getVal(int row, int position, int type, dboReadVal* out, int language) {
    return data()->valueOf(row, position, type, out, language);
}

namespace {

// 2 means a value was stored, 128 that there is none. An undefined integer is stored as the float
// mark too, so the caller has to look at the code before reading `i`.
int defined_int(dboReadVal* out, int value, bool defined) {
    if (!defined) {
        out->f = undefined;
        return 128;
    }
    out->i = value;
    return 2;
}

int defined_real(dboReadVal* out, float value, bool defined) {
    if (!defined) {
        out->f = undefined;
        return 128;
    }
    out->f = value;
    return 2;
}

// `out` must have room for `words` words, as the text runs on beyond the first value. An empty
// text is shown as a dash.
int text_value(dboReadVal* out, const QString& text, int words) {
    qvx_lib_qs2ps(text.isEmpty() ? QStringLiteral("-") : text, reinterpret_cast<int*>(out), words);
    return 2;
}

}  // namespace

// Bad arguments answer 256 and a zero. The value types are tried first, and what they leave open
// is read as a column.
int QVX_DBO_ElemKineData::valueOf(int r, int position, int type, dboReadVal* out, int) {
    const auto* reader = static_cast<const QVX_DBO_ElemKine*>(db ? db->getElem(kwlId) : nullptr);
    if (r < 0 || r >= static_cast<int>(constraints.size()) || position < 0 || !reader) {
        if (out) {
            out->i = 0;
        }
        return 256;
    }
    // Without a place to store it no value is worked out, and 2 is answered for any valid row.
    if (!out) {
        return 2;
    }
    if (const auto answer = typedValue(*reader, r, position, type, out)) {
        return *answer;
    }
    // The position carries two numbers: 2051 is column 3 with room for 2051 / 1024 + 1 = 3 words
    // of text.
    return columnValue(*reader, r, position % 1024, out);
}

std::optional<int> QVX_DBO_ElemKineData::typedValue(const QVX_DBO_ElemKine& reader, int r, int position, int type,
                                                    dboReadVal* out) const {
    const Constraint& c = constraints[static_cast<std::size_t>(r)];
    const int words = position / 1024 + 1;
    switch (type) {
        // The readers take a row as its negative, hence -r here and below.
        case 1: return text_value(out, reader.getTypeString(-r), words);
        case 2: return defined_int(out, c.type, c.type != 0);
        case 3: return text_value(out, reader.getEquationString(-r), words);
        case 4: {
            const float factor = reader.getFactor(-r, 0);
            return defined_real(out, factor, factor != undefined && std::isfinite(factor));
        }
        case 5: case 6: case 7: {
            const QVX_Point3d d = reader.getDistance(-r);
            const float value = type == 5 ? d.x : type == 6 ? d.y : d.z;
            // The three components are defined together: a zero x is a valid value as long as the
            // nodes are apart in another direction.
            return defined_real(out, value, !is_zero(d));
        }
        case 8: return text_value(out, reader.getOriginalTypeString(-r), words);
        case 1000: {
            // Columns of the node block become k of getNode, so the same position answers the node
            // number here and the node row in columnValue.
            const int nodeRow = reader.getNode(-r, position % 1024 - QVX_DBO_ElemData::columnOf(0x4, 0));
            const QVX_DBO_ElemNode* table = nodes();
            const int number = nodeRow >= 0 && table ? table->getNr(-nodeRow) : -1;
            return defined_int(out, number, nodeRow >= 0 && number >= 0);
        }
        default: return std::nullopt;
    }
}

int QVX_DBO_ElemKineData::columnValue(const QVX_DBO_ElemKine& reader, int r, int column, dboReadVal* out) const {
    const Constraint& c = constraints[static_cast<std::size_t>(r)];
    const int firstNode = QVX_DBO_ElemData::columnOf(0x4, 0);
    if (column == QVX_DBO_ElemData::columnOf(0x1, 0)) {
        return defined_int(out, c.node, c.node >= 1);
    }
    if (column == firstNode) {
        return defined_int(out, c.nodeRow, c.nodeRow >= 1);
    }
    // The test of firstNode matters: if the block were missing and answered -1, column 0 would be
    // taken for the second node.
    if (firstNode >= 0 && column == firstNode + 1) {
        // For an equation the first of its further terms stands in the column of the reference
        // node.
        const int second = c.equation() ? (c.entries.empty() ? -1 : c.entries.front().nodeRow) : c.referenceRow;
        return defined_int(out, second, second >= 1);
    }
    if (column == QVX_DBO_ElemData::columnOf(0x8, 0)) {
        return defined_int(out, c.group, c.group >= 1);
    }
    if (column == QVX_DBO_ElemData::columnOf(0x10, 0)) {
        const float length = reader.getLength(-r);
        return defined_real(out, length, length != undefined);
    }
    const int direction = QVX_DBO_ElemData::columnOf(0x100, 0);
    if (direction >= 0 && column >= direction && column < direction + 3) {
        const QVX_Point3d d = reader.getDirection(-r);
        const float value = std::array{d.x, d.y, d.z}[static_cast<std::size_t>(column - direction)];
        // As with the distance, a single zero component is a value, and only a direction that is
        // zero throughout counts as undefined.
        return defined_real(out, value, !is_zero(d));
    }
    out->f = undefined;
    return 128;
}
