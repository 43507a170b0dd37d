// Boundary elements: range records expanded into one element per node pair, merged per pair, with their
// support bits, value signs and local systems.

#include <qvx/dbo/elem_boun.h>

#include "elements/elem_data.h"
#include "elements/frame_vectors.h"
#include "elements/transformations.h"

#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/results/record_layouts.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;

// Says that the support columns have no place in the row yet. layoutColumns places them while this
// value stands, and clearTable puts it back.
constexpr int not_laid_out = -99999;
constexpr qdb::Key boundary_key{records::key_high::boundaries, 0};
constexpr std::size_t boundary_words = sizeof(records::BoundaryRecord) / sizeof(Word);
// Column 0 holds the support bits with the sign flags, column 1 up to three packed types, columns
// 2 to 4 the transformation index belonging to each of those types.
constexpr int own_columns = 6;
constexpr int boundary_counter = 7;

/// Support column flags of the value's sign at the element's ends.
constexpr int first_positive = 0x400;
// A value of exactly 0 at an end sets neither the positive nor the negative flag of that end.
constexpr int first_negative = 0x800;
constexpr int second_positive = 0x1000;
constexpr int second_negative = 0x2000;
/// The main data's property bits of supported displacements and rotations.
constexpr int displacement_bits = 1 | 2 | 4 | 64 | 128;
constexpr int rotation_bits = 8 | 16 | 32 | 64 | 512;

/// The bit value of each support position per system code H.
constexpr std::array<std::array<int, 10>, 4> position_bits = {{
    {1, 2, 4, 8, 16, 32, 128, 256, 512, 512},
    {1, 2, 0, 0, 0, 32, 128, 256, 512, 512},
    {1, 2, 4, 8, 16, 32, 128, 256, 512, 512},
    {0, 0, 4, 8, 16, 0, 128, 256, 512, 512},
}};

/// The positions each selector stands for (selector 1 to 17).
constexpr std::array<std::array<int, 3>, 18> selector_positions = {{
    {-1, -1, -1}, {0, -1, -1}, {1, -1, -1}, {0, 1, -1}, {2, -1, -1}, {0, 2, -1}, {1, 2, -1},
    {0, 1, 2},    {6, -1, -1}, {7, -1, -1}, {3, -1, -1}, {4, -1, -1}, {3, 4, -1}, {5, -1, -1},
    {3, 5, -1},   {4, 5, -1},  {9, -1, -1}, {8, -1, -1},
}};

/// The selector of a support type; 0 none, -1 from the direction's displacements, -2 from its rotations.
constexpr int from_displacements = -1;
constexpr int from_rotations = -2;
// Indexed by the type's last two digits. Types 6 to 10 have selector 0, whose positions are all
// -1, so they support nothing.
constexpr std::array<int, 16> type_selectors = {0, from_displacements, 10, 11, 16, 17, 0, 0, 0, 0, 0, 1, 2, from_rotations, 8, 9};

/// The system code that chooses the support bit values.
int system_code(int iprob) {
    // The tens digit is the code, with two exceptions that fall back to 0: 23 gives 2, while 29
    // (last digit 9) and 41 (group 4 or more) give 0. The result stays within the four rows of
    // position_bits.
    const int group = iprob / 10;
    return iprob % 10 == 9 || group >= 4 ? 0 : group;
}

// Sets one bit per non-zero direction component: (0, 0, 1) gives 4 and (1, 0, 1) gives 5. Without
// a direction the system code picks a default. The result lies between 1 and 7, which support_bits
// relies on when it uses it as a selector.
int direction_mask(const records::BoundaryRecord& range, int h, bool rotations) {
    int m = 0;
    for (int i = 0; i < 3; ++i) {
        m |= range.direction[i] != 0.0F ? 1 << i : 0;
    }
    if (m != 0) {
        return m;
    }
    if (h == 1) return rotations ? 7 : 4;
    if (h == 2) return rotations ? 4 : 3;
    return rotations ? 3 : 4;
}

/// The degrees of freedom a range supports; 0 when both its values are 0.
int support_bits(const records::BoundaryRecord& range, int h) {
    if (range.value[0] == 0.0F && range.value[1] == 0.0F) {
        return 0;
    }
    // The hundreds are dropped, so 112 counts as type 12. The range check also protects the array
    // access below, since a negative type leaves a negative remainder.
    const int type = range.type % 100;
    if (type < 1 || type > 15) {
        return 0;
    }
    int selector = type_selectors[static_cast<std::size_t>(type)];
    if (selector == from_displacements) {
        selector = direction_mask(range, h, false);
    } else if (selector == from_rotations) {
        // Rotations use the same mask shifted by 9, to selectors 10 to 16: a direction along the
        // second axis gives mask 2, selector 11 and position 4.
        selector = direction_mask(range, h, true) + 9;
    }
    int bits = 0;
    // Unused places in a selector are -1 and add nothing. Type 1 with direction (0, 0, 1) and h =
    // 0 runs through selector 4 and position 2 to bit 4; with h = 1 the same position is worth 0.
    for (const int position : selector_positions[static_cast<std::size_t>(selector)]) {
        bits |= position >= 0 ? position_bits[static_cast<std::size_t>(h)][static_cast<std::size_t>(position)] : 0;
    }
    return bits;
}

using Vector = qvx::dbo::Vector3;
using qvx::dbo::cross;
using qvx::dbo::normalised;

/// The transformation index of the local system a range's direction defines; 0 without a direction.
int local_system(const records::BoundaryRecord& range) {
    const auto d = normalised({range.direction[0], range.direction[1], range.direction[2]});
    if (!d) {
        return 0;
    }
    const float x = std::fabs((*d)[0]);
    const float y = std::fabs((*d)[1]);
    const float z = std::fabs((*d)[2]);
    const Vector reference = z > y ? Vector{0, 0, 1} : y > x ? Vector{0, 1, 0} : Vector{1, 0, 0};
    // A direction along the reference axis has no cross product to normalise, hence the fallback:
    // (0, 0, 1) gives second = (0, 1, 0) and first = (1, 0, 0).
    const Vector second = normalised(cross(*d, reference)).value_or(Vector{0, 1, 0});
    const Vector first = normalised(cross(second, *d)).value_or(Vector{0, 0, 0});
    QVX_Trans transformation;
    std::copy(first.begin(), first.end(), transformation.m);
    std::copy(second.begin(), second.end(), transformation.m + 3);
    // The range's direction becomes the third axis, in places 6 to 8 behind the first and second.
    std::copy(d->begin(), d->end(), transformation.m + 6);
    return qvx::dbo::transformation_index(transformation);
}

/// One element of a range before it becomes a row.
struct Element {
    // `number` is shared by the elements of a range; `index` tells them apart, counting from 0 per
    // number across ranges.
    int number = 0;
    int index = 0;
    int firstNode = 0;
    int secondNode = 0;
    // A complete row in the table's column layout. It is held here until the ranges are read,
    // because a later range may still merge into it and the rows are sorted at the end.
    std::vector<Word> words;
};

}  // namespace

class QVX_DBO_ElemBounData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemBounData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000019) {
        watched = {{10, 0, -100000}, {20, 0, -100000}, {boundary_key.high, boundary_key.low, -100000}};
        nodesPerRow = 2;
        inUseBit = 128;
        elementBit = 128;
        defaultBits = 0xF;
        allowedBits = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x80 | 0x8000 | QVX_DBO_ElemBoun::support_bit;
        resetTable();
    }

    // ownColumn has to be forgotten with the rest of the layout. If it kept its value, the next
    // layoutColumns would reserve no room and columnOf would point at a stale place.
    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        ownColumn = not_laid_out;
    }

    // The support columns go behind those of the base class: with 9 words laid out, ownColumn
    // becomes 9 and the length 15. A repeated call finds ownColumn set and reserves nothing more.
    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        if ((result & QVX_DBO_ElemBoun::support_bit) && ownColumn == not_laid_out) {
            ownColumn = *length;
            *length += own_columns;
        }
        return result;
    }

    // A k outside 0 to 5 falls back to the first support column. While the columns have no place
    // the answer is negative, so it must not be used as an index unchecked.
    int columnOf(unsigned bit, int k) const override {
        if (bit == QVX_DBO_ElemBoun::support_bit) {
            return ownColumn == not_laid_out ? not_laid_out : ownColumn + (k >= 1 && k < own_columns ? k : 0);
        }
        return QVX_DBO_ElemData::columnOf(bit, k);
    }

    int readTable(unsigned bits) override;

  private:
    /// What the reading of one range needs.
    struct Range {
        // A reference to the record being read, so a Range must not outlive the readRange call
        // that builds it.
        const records::BoundaryRecord& record;
        int supportBits = 0;
        int transformation = 0;
        float slope = 0;
        int group = 0;
    };
    struct Reading {
        QVX_DBO_ElemMain& main;
        QVX_DBO_ElemGrup& groups;
        QVX_DBO_ElemNode& nodes;
        std::vector<Element> elements;
        // The value is a place in `elements` and not a pointer, because the vector moves its
        // contents as it grows.
        std::map<std::tuple<int, int, int>, std::size_t> byPair;  ///< (number, first node, second node)
        std::map<int, int> nextIndex;                             ///< per element number
    };

    int readRanges(Pass& pass, Reading& reading);
    void readRange(Pass& pass, const records::BoundaryRecord& record, Reading& reading);
    float slopeOf(const records::BoundaryRecord& record, const QVX_DBO_ElemNode& nodes) const;
    void addElement(Pass& pass, Range& range, int from, int to, float& walked, Reading& reading);
    void merge(Pass& pass, const Range& range, std::span<Word> into);
    // No check for a missing column: callers test the bit in pass.bits first, since a negative
    // column would turn into a huge index.
    Word& at(std::span<Word> target, unsigned bit, int k = 0) {
        return target[static_cast<std::size_t>(columnOf(bit, k))];
    }

    int ownColumn = not_laid_out;
};

int QVX_DBO_ElemBounData::readTable(unsigned bits) {
    // The in-use bit stops a nested read of this table while one is running.
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    MeshTables mesh;
    int answer = 0;
    if (!readMesh(0x900001 | (needsFullRead() ? 0x600000 : 0), 0x300001, mesh, answer)) {
        return answer;
    }
    Reading reading{*mesh.main, *mesh.groups, *mesh.nodes, {}, {}, {}};
    // Columns read earlier are asked for again, because readRanges makes its rows anew from the
    // records and fills just what pass.bits names.
    return readWith(bits | readBits, [&](Pass& pass) { return readRanges(pass, reading); }, true);
}

int QVX_DBO_ElemBounData::readRanges(Pass& pass, Reading& reading) {
    pass.reserveRows(reading.groups.numberOfElements(boundary_counter), boundary_key);
    std::array<Word, boundary_words> buffer{};
    pass.eachRecord(boundary_key, buffer, [&](const qdb::Fetch&) {
        const auto range = records::from_bytes<records::BoundaryRecord>(buffer.data(), sizeof buffer);
        // A step of 0 would divide by zero in readRange, and a range whose first and last node are
        // equal has no pair to make an element of.
        if (range.number > 0 && range.first_node != range.last_node && range.step != 0) {
            readRange(pass, range, reading);
        }
        return true;
    });
    // Leaves before a row is appended, so the elements collected up to the failure are dropped.
    if (qdb::read_failed(pass.lastCode)) {
        return 0;
    }
    // With the index column the rows of a number stay in reading order; without it they follow
    // their nodes. Pairs (3, 4) and (1, 2), read in that order, keep it in the first case and swap
    // in the second.
    const auto key = [&](const Element& e) {
        return (pass.bits & 0x2) ? std::tuple{e.number, e.index, 0} : std::tuple{e.number, e.firstNode, e.secondNode};
    };
    std::ranges::stable_sort(reading.elements, {}, key);
    for (const Element& element : reading.elements) {
        std::ranges::copy(element.words, pass.appendRow().begin());
    }
    return 0;
}

// The change of the value per unit of length, so that addElement can work out the value at a node
// from the distance walked. Values 2 and 6 over a length of 8 give 0.5.
float QVX_DBO_ElemBounData::slopeOf(const records::BoundaryRecord& record, const QVX_DBO_ElemNode& nodes) const {
    const float rise = record.value[1] - record.value[0];
    if ((record.value[0] == 0.0F && record.value[1] == 0.0F) || rise == 0.0F) {
        return 0;
    }
    // The low two flag bits choose the measure: 0 is the length along the chain of nodes, 1, 2 and
    // 3 are the x, y and z distance between the first and last node. addElement must measure in
    // the same way.
    const int axis = record.flags & 3;
    float length = 0;
    if (axis == 0) {
        // The counter is wider than a node number, so adding the step cannot overflow near the int
        // limits. Whole steps count: nodes 1 to 6 with step 2 give the pieces 1-3 and 3-5.
        for (long long n = record.first_node; record.step > 0 ? n + record.step <= record.last_node
                                                               : n + record.step >= record.last_node;
             n += record.step) {
            const int a = nodes.getInr(static_cast<int>(n), nullptr);
            const int b = nodes.getInr(static_cast<int>(n + record.step), nullptr);
            if (a < 0 || b < 0) {
                return 0;  // a chain through a node the table does not hold has no slope
            }
            QVX_Point3d direction;
            float piece = 0;
            db->ka2ke(-a, -b, direction, &piece);
            length += piece;
        }
    } else {
        const int a = nodes.getInr(record.first_node, nullptr);
        const int b = nodes.getInr(record.last_node, nullptr);
        if (a < 0 || b < 0) {
            return 0;
        }
        const QVX_Point3d p = nodes.getCoor(-a);
        const QVX_Point3d q = nodes.getCoor(-b);
        // The sign is kept. Values 0 to 4 while x falls from 10 to 2 give length -8 and slope
        // -0.5; the distance walked is negative too, so the far end comes out at 4 again.
        length = axis == 1 ? q.x - p.x : axis == 2 ? q.y - p.y : q.z - p.z;
    }
    // Without an extent along the axis the value stays at value[0] instead of being divided by
    // zero.
    return length == 0.0F ? 0.0F : rise / length;
}

void QVX_DBO_ElemBounData::readRange(Pass& pass, const records::BoundaryRecord& record, Reading& reading) {
    // A chain has no more elements than there are stored nodes; a longer one is a damaged record.
    const long long steps = (static_cast<long long>(record.last_node) - record.first_node) / record.step;
    // A step pointing away from the last node gives a count of 0 or less and passes here, but the
    // loop below then ends before its first element.
    if (steps > reading.nodes.getAnz()) {
        return;
    }
    Range range{record};
    const int h = system_code(reading.main.getIprob());
    range.supportBits = support_bits(record, h);
    if (pass.bits & QVX_DBO_ElemBoun::support_bit) {
        range.transformation = local_system(record);
        range.slope = slopeOf(record, reading.nodes);
    }
    range.group = reading.groups.getGrup(record.number);
    reading.main.addBitElem(0x80);
    // Carried by reference through the addElement calls, so an element starts at the distance
    // where the one before it ended.
    float walked = 0;
    for (long long from = record.first_node;; from += record.step) {
        const long long to = from + record.step;
        if (record.step > 0 ? to > record.last_node : to < record.last_node) {
            break;
        }
        addElement(pass, range, static_cast<int>(from), static_cast<int>(to), walked, reading);
    }
}

void QVX_DBO_ElemBounData::addElement(Pass& pass, Range& range, int from, int to, float& walked, Reading& reading) {
    const int a = reading.nodes.getInr(from, nullptr);
    const int b = reading.nodes.getInr(to, nullptr);
    // The nodes get their supports even when the support column is not being read.
    if (range.supportBits != 0) {
        reading.nodes.put_fix(2, a, range.supportBits);
        reading.nodes.put_fix(2, b, range.supportBits);
    }
    float length = 0;
    float along = 0;
    // With a node missing from the table both lengths stay 0, yet the element still gets its row.
    if (a >= 0 && b >= 0) {
        QVX_Point3d direction;
        db->ka2ke(-a, -b, direction, &length);
        const QVX_Point3d p = reading.nodes.getCoor(-a);
        const QVX_Point3d q = reading.nodes.getCoor(-b);
        const int axis = range.record.flags & 3;
        along = axis == 0 ? length : axis == 1 ? q.x - p.x : axis == 2 ? q.y - p.y : q.z - p.z;
    }
    Element element{range.record.number, 0, from, to, std::vector<Word>(static_cast<std::size_t>(rowLength), 0)};
    const auto key = std::tuple{element.number, from, to};
    const auto existing = reading.byPair.find(key);
    // A reference into the map, so the increment further down is stored. A merged pair uses up no
    // index: pairs (1, 2), (1, 2) and (2, 3) of one number give rows 0 and 1.
    int& index = reading.nextIndex[element.number];
    element.index = index;
    const auto target = std::span<Word>(element.words);
    if (pass.bits & 0x1) at(target, 0x1) = element.number;
    if (pass.bits & 0x2) at(target, 0x2) = element.index;
    if (pass.bits & 0x4) {
        at(target, 0x4, 0) = a;
        at(target, 0x4, 1) = b;
    }
    if (pass.bits & 0x8) at(target, 0x8) = range.group;
    if (pass.bits & 0x10) at(target, 0x10) = std::bit_cast<Word>(length);
    if (pass.bits & 0x80) at(target, 0x80) = 0;
    if (pass.bits & 0x8000) at(target, 0x8000) = 0;
    if (pass.bits & QVX_DBO_ElemBoun::support_bit) {
        int bits = range.supportBits;
        if (bits != 0) {
            if (bits & displacement_bits) reading.main.addPropertyBits(0x1000);
            if (bits & rotation_bits) reading.main.addPropertyBits(0x2000);
            // Both ends are taken from the line through the range's values. From -2 to 2 over two
            // pieces of length 1 the slope is 2: the first piece runs from -2 to 0 and gets
            // first_negative, the second from 0 to 2 and gets second_positive.
            const float start = range.record.value[0] + range.slope * walked;
            const float end = range.record.value[0] + range.slope * (walked + along);
            bits |= start > 0 ? first_positive : start < 0 ? first_negative : 0;
            bits |= end > 0 ? second_positive : end < 0 ? second_negative : 0;
        }
        at(target, QVX_DBO_ElemBoun::support_bit, 0) = bits;
        at(target, QVX_DBO_ElemBoun::support_bit, 1) = range.record.type % 100;
        at(target, QVX_DBO_ElemBoun::support_bit, 2) = range.transformation;
    }
    // Must come after the end values, which need the old distance, and before the return for a
    // merged pair, or the rest of the chain would be valued too early.
    walked += along;
    if (existing != reading.byPair.end()) {
        // The row built above is dropped. The earlier row keeps its own index, group and sign
        // flags and takes over what merge adds.
        merge(pass, range, reading.elements[existing->second].words);
        return;
    }
    ++index;
    // Taken before the push, so the size is the place the element is about to get.
    reading.byPair.emplace(key, reading.elements.size());
    reading.elements.push_back(std::move(element));
}

// Packs the types of ranges on one node pair as two decimal digits each, lowest first: 3, then 11,
// then 12 make 1103 and 121103, with the transformations in columns 2, 3 and 4. From a fourth
// range on, just the support bits are added.
void QVX_DBO_ElemBounData::merge(Pass& pass, const Range& range, std::span<Word> into) {
    if (!(pass.bits & QVX_DBO_ElemBoun::support_bit) || range.supportBits == 0) {
        return;
    }
    Word& types = at(into, QVX_DBO_ElemBoun::support_bit, 1);
    const int type = range.record.type % 100;
    if (types == 0) {
        types = type;
        at(into, QVX_DBO_ElemBoun::support_bit, 2) = range.transformation;
    } else if (types < 100) {
        types += type * 100;
        at(into, QVX_DBO_ElemBoun::support_bit, 3) = range.transformation;
    } else if (types < 10000) {
        types += type * 10000;
        at(into, QVX_DBO_ElemBoun::support_bit, 4) = range.transformation;
    }
    at(into, QVX_DBO_ElemBoun::support_bit, 0) |= range.supportBits;
}

QVX_DBO_ElemBoun::QVX_DBO_ElemBoun(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemBounData>(db)) {}
