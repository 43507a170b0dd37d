// Springs: the rows of 170/0 with their node rows, distance, local frames, stiffnesses and type word.

#include <qvx/dbo/elem_spri.h>

#include "elements/elem_data.h"
#include "elements/frame_vectors.h"
#include "elements/transformations.h"

#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_mat.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/results/record_layouts.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;

// Reads the spring records into table rows whose columns depend on the requested bits. readTable
// first obtains the main, group and node tables through readMesh; readSprings then finds or
// appends the row of each record and fill writes its columns, with typeOf composing the type word.
// Columns must be placed by layoutColumns before fill writes to them. The work-law scan kept in
// Reading only moves forward, so the springs have to arrive in ascending order of number.
constexpr int not_laid_out = -99999;
constexpr qdb::Key spring_key{records::key_high::springs, 0};
constexpr qdb::Key worklaw_key{records::key_high::spring_worklaws, 0};
constexpr std::size_t spring_words = sizeof(records::SpringRecord) / sizeof(Word);
constexpr std::size_t worklaw_words = sizeof(records::SpringWorklawRecord) / sizeof(Word);
constexpr int spring_counter = 1;
constexpr float no_stiffness = 999.0F;
/// Record lengths from which the later words exist.
constexpr int option_bytes = offsetof(records::SpringRecord, option) + sizeof(Word);
constexpr int type_0x20_bytes = 52;
constexpr int type_0x40_bytes = 80;
// Counts the whole of the three components, so a record that ends inside them does not count as
// having a second direction.
constexpr int second_direction_bytes = offsetof(records::SpringRecord, second_direction) + 3 * sizeof(float);

using Vector = qvx::dbo::Vector3;

// Carries the axes together with how they were obtained, so that frame_index can decide whether to
// try another guide.
struct SpringFrame {
    QVX_Trans transformation;
    int status = 0;  ///< 0, or the first fallback taken: 1 no direction, 2 no guide, 3 and 4 degenerate axes
};

/// The frame of x along `direction`, z normal to it and `guide`, and y = z x x.
SpringFrame build_spring_frame(const Vector& direction, const Vector& guide) {
    SpringFrame frame;
    // A vector without a length takes its fallback; the first fallback taken is the status.
    const auto unit = [&frame](const Vector& v, const Vector& fallback, int status) {
        const auto u = qvx::dbo::normalised(v);
        if (!u && frame.status == 0) {
            frame.status = status;
        }
        return u.value_or(fallback);
    };
    // Direction {0, 0, 2} with guide {0, 1, 0} gives x = {0, 0, 1}, then z = x x g = {-1, 0, 0}
    // and y = z x x = {0, 1, 0}, with status 0.
    const Vector x = unit(direction, {1, 0, 0}, 1);
    const Vector g = unit(guide, {0, 1, 0}, 2);
    const Vector z = unit(qvx::dbo::cross(x, g), {0, 0, 1}, 3);
    const Vector y = unit(qvx::dbo::cross(z, x), {0, 0, 0}, 4);
    // The matrix holds the axes one after another: x in m[0] to m[2], y in m[3] to m[5], z in m[6]
    // to m[8].
    std::copy(x.begin(), x.end(), frame.transformation.m);
    std::copy(y.begin(), y.end(), frame.transformation.m + 3);
    std::copy(z.begin(), z.end(), frame.transformation.m + 6);
    return frame;
}

/// The frame of a direction, with the guide y and, where that fails, z; its transformation index.
int frame_index(const Vector& direction) {
    SpringFrame frame = build_spring_frame(direction, {0, 1, 0});
    // A direction along y is parallel to the first guide, so the cross product vanishes and the
    // status is 3; with the guide z it yields z = {1, 0, 0}. A zero direction has status 1 and is
    // built again too, ending with x = {1, 0, 0} and y = {0, 0, 1}. The second frame is taken
    // whatever its status.
    if (frame.status != 0) {
        frame = build_spring_frame(direction, {0, 0, 1});
    }
    return qvx::dbo::transformation_index(frame.transformation);
}

/// The direction of a spring's first frame: its own, else `along` (towards its second node), else `ground`.
Vector first_frame_direction(const Vector& own, const Vector& along, const Vector& ground) {
    // The exact comparison with zero works because fill passes either a unit vector or exactly {0,
    // 0, 0}.
    if (std::fabs(own[0]) + std::fabs(own[1]) + std::fabs(own[2]) != 0.0F) {
        return own;
    }
    return along == Vector{0, 0, 0} ? ground : along;
}

/// Walks the work laws (174/0, in spring order) alongside the springs.
class WorklawScan {
  public:
    explicit WorklawScan(int db) : reader_(db, worklaw_key) {}

    /// 0 when `spring` has a work law, 1 when not, a failure code above 3.
    int find(int spring) {
        qdb::Fetch fetch = reader_.read(buffer_, started_ ? -1 : 0);
        started_ = true;
        while (true) {
            if (fetch.failed()) {
                return fetch.code;
            }
            if (!fetch.read()) {
                return 1;
            }
            // Laws numbered zero or below are skipped. With laws for springs 3 and 7, a search for
            // 5 passes 3, stops at 7 and answers 1, since no later law can match.
            if (buffer_[0] > 0 && buffer_[0] >= spring) {
                return buffer_[0] == spring ? 0 : 1;
            }
            fetch = reader_.read(buffer_, 1);
        }
    }

  private:
    qdb::KeyReader reader_;
    std::array<Word, worklaw_words> buffer_{};
    bool started_ = false;
};

}  // namespace

class QVX_DBO_ElemSpriData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemSpriData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000018) {
        watched = {{10, 0, -100000}, {20, 0, -100000}, {spring_key.high, spring_key.low, -100000}};
        nodesPerRow = 2;
        inUseBit = 2;
        elementBit = 2;
        defaultBits = 0x300049;
        allowedBits = 0x3080DD;
        resetTable();
    }

    // The positions must go with the rows: layoutColumns places only bits that have no entry, so
    // old entries would keep pointing into the previous layout.
    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        own.clear();
    }

    unsigned layoutColumns(unsigned bits, int* length) override;
    int columnOf(unsigned bit, int k) const override;
    int readTable(unsigned bits) override;

    std::map<unsigned, int> own;  ///< first words of the own columns of 0x40, 0x80, the type and stiffnesses

  private:
    // What a read needs besides the pass; readTable makes it once and it is handed by reference
    // down to fill and typeOf.
    struct Reading {
        MeshTables mesh;
        Vector groundDirection{};
        WorklawScan worklaws;
    };
    int readSprings(Pass& pass, Reading& reading);
    /// 0, or the failure code that ends the read.
    int fill(Pass& pass, std::span<Word> target, const records::SpringRecord& spring, int bytes, Reading& reading);
    // The type word, or the negated failure code of the work-law search. The sign tells them
    // apart, as the bits set here stay far below the sign bit.
    int typeOf(const records::SpringRecord& spring, int bytes, bool grounded, Reading& reading);
    // The bit must have been laid out, because a negative column would turn into a huge index;
    // fill therefore tests pass.bits before each use.
    Word& at(std::span<Word> target, unsigned bit, int k = 0) {
        return target[static_cast<std::size_t>(columnOf(bit, k))];
    }
};

// The base class places its columns first and advances `length`; each requested own column then
// takes the next free words. From length 4, type and stiffnesses take word 4 and words 5 to 7,
// leaving length 8. A bit that already has a place keeps it when more bits are laid out later.
unsigned QVX_DBO_ElemSpriData::layoutColumns(unsigned bits, int* length) {
    const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
    for (const auto& [bit, width] : {std::pair{QVX_DBO_ElemSpri::type_bit, 1}, {QVX_DBO_ElemSpri::stiffness_bit, 3},
                                     {0x80, 1}, {0x40, 3}}) {
        if ((result & static_cast<unsigned>(bit)) && !own.contains(static_cast<unsigned>(bit))) {
            own[static_cast<unsigned>(bit)] = *length;
            *length += width;
        }
    }
    return result;
}

// For 0x40 and 0x80, k = 0 is left to the base class and only the higher k are own words: with
// 0x40 placed at 9, k = 1 gives 9 and k = 3 gives 11. A stiffness index other than 1 or 2 names
// the first stiffness.
int QVX_DBO_ElemSpriData::columnOf(unsigned bit, int k) const {
    const auto found = own.find(bit);
    switch (bit) {
        case 0x40:
            if (k >= 1 && k <= 3) return found == own.end() ? not_laid_out : found->second + k - 1;
            break;
        case 0x80:
            if (k == 1) return found == own.end() ? not_laid_out : found->second;
            break;
        case QVX_DBO_ElemSpri::type_bit: return found == own.end() ? not_laid_out : found->second;
        case QVX_DBO_ElemSpri::stiffness_bit:
            return found == own.end() ? not_laid_out : found->second + (k == 1 || k == 2 ? k : 0);
        default: break;
    }
    return QVX_DBO_ElemData::columnOf(bit, k);
}

int QVX_DBO_ElemSpriData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    QVX_DBO_ElemGrup* groups = db->getElemGrup();
    QVX_DBO_ElemNode* nodes = db->getElemNode();
    // The bits the groups and nodes have already read are requested along with those needed here,
    // so the request never asks for less than they hold.
    const unsigned groupBits = (needsFullRead() ? 0x600001u : 0x1u) | 0x900000u |
                               (groups ? static_cast<unsigned>(groups->getIsRead()) : 0u);
    const unsigned nodeBits = 0x100001u | (nodes ? static_cast<unsigned>(nodes->getIsRead()) : 0u);
    Reading reading{{}, {}, WorklawScan(db->getIndex())};
    int answer = 0;
    if (!readMesh(groupBits, nodeBits, reading.mesh, answer)) {
        return answer;
    }
    // The sign of the second axis does not matter: 1 and -1 both give {0, 1, 0}, and any other
    // axis gives {0, 0, 1}.
    const int second = std::abs(reading.mesh.main->axisOrder()[1]);
    reading.groundDirection = second == 1 ? Vector{0, 1, 0} : Vector{0, 0, 1};
    return readWith(bits, [&](Pass& pass) { return readSprings(pass, reading); });
}

int QVX_DBO_ElemSpriData::readSprings(Pass& pass, Reading& reading) {
    if (pass.full) {
        pass.reserveRows(reading.mesh.groups->numberOfElements(spring_counter), spring_key);
    }
    if (pass.bits & QVX_DBO_ElemSpri::stiffness_bit) {
        // A model without materials has an empty material table, which is no reason to fail.
        QVX_DBO_ElemMat* materials = db->getElemMat();
        if (!materials || materials->isValid(materials->getIsRead() | 0xC00001) > 0) {
            return 2;
        }
    }
    std::array<Word, spring_words> buffer{};
    int failure = 0;
    pass.eachRecord(spring_key, buffer, [&](const qdb::Fetch& fetch) {
        const auto spring = records::from_bytes<records::SpringRecord>(buffer.data(), sizeof buffer);
        if (spring.number <= 0) {
            return true;
        }
        // In a full pass, rowCount is the index the row appended below will get. Otherwise the row
        // must exist already, and a spring without one is passed over.
        const int r = pass.full ? rowCount : pass.nextRowOf(spring.number);
        if (r < 0) {
            return true;
        }
        failure = fill(pass, pass.full ? pass.appendRow() : row(r), spring, fetch.bytes(), reading);
        return failure == 0;
    });
    // The failure travels in lastCode and not in the return value.
    if (qdb::read_failed(failure)) {
        pass.lastCode = failure;
    }
    return 0;
}

int QVX_DBO_ElemSpriData::fill(Pass& pass, std::span<Word> target, const records::SpringRecord& spring, int bytes,
                                Reading& reading) {
    QVX_DBO_ElemNode& nodes = *reading.mesh.nodes;
    if (pass.bits & 0x1) at(target, 0x1) = spring.number;
    const int first = nodes.getInr(spring.node, nullptr);
    if (first < 0) {
        // The spring keeps its row, with its node row -1 and every other column undefined.
        std::ranges::fill(target, qvx_dbo_undefined);
        // Filling the row has just wiped the number written above, so it goes in again.
        if (pass.bits & 0x1) at(target, 0x1) = spring.number;
        if (pass.bits & 0x4) at(target, 0x4, 0) = -1;
        return 0;
    }
    const int found = nodes.getInr(spring.second_node, nullptr);
    // A second node that cannot be found makes the spring grounded: its node column is undefined,
    // its length stays 0 and no vector between the nodes is computed.
    const bool grounded = found < 0;
    const int second = grounded ? qvx_dbo_undefined : found;
    if (pass.bits & 0x4) {
        at(target, 0x4, 0) = first;
        at(target, 0x4, 1) = second;
    }
    if (pass.bits & 0x8) at(target, 0x8) = reading.mesh.groups->getGrup(spring.number);
    const Vector direction =
        qvx::dbo::normalised({spring.direction[0], spring.direction[1], spring.direction[2]}).value_or(Vector{0, 0, 0});
    QVX_Point3d towards{0, 0, 0};
    float length = 0;
    // The nodes go in as negated rows, the convention by which an argument of 0 or below names a
    // row; row 0 therefore passes as 0.
    const int code = grounded ? 0 : db->ka2ke(-first, -second, towards, &length);
    // Table words are integers, so floats are kept as their bit patterns and a reader has to cast
    // them back.
    if (pass.bits & 0x10) at(target, 0x10) = std::bit_cast<Word>(length);
    if (pass.bits & 0x80) {
        // When the vector between the nodes is not available, zero stands for it and lets the
        // ground direction take over.
        const Vector along = code == 0 && !grounded ? Vector{towards.x, towards.y, towards.z} : Vector{0, 0, 0};
        at(target, 0x80, 0) = frame_index(first_frame_direction(direction, along, reading.groundDirection));
        if (bytes >= second_direction_bytes) {
            at(target, 0x80, 1) =
                frame_index({spring.second_direction[0], spring.second_direction[1], spring.second_direction[2]});
        }
    }
    if (pass.bits & 0x40) {
        const Word reference = spring.reference > 0 ? spring.reference : qvx_dbo_undefined;
        at(target, 0x40, 0) = reference;
        at(target, 0x40, 1) = qvx_dbo_undefined;
        at(target, 0x40, 2) = reference;
        at(target, 0x40, 3) = std::bit_cast<Word>(spring.value);
    }
    if (pass.bits & QVX_DBO_ElemSpri::type_bit) {
        const int type = typeOf(spring, bytes, grounded, reading);
        if (type < 0) {
            // Turned back into the positive code, which ends the walk in readSprings.
            return -type;
        }
        at(target, QVX_DBO_ElemSpri::type_bit) = type;
    }
    if (pass.bits & QVX_DBO_ElemSpri::stiffness_bit) {
        for (int k = 0; k < 3; ++k) {
            const float value = spring.stiffness[k];
            // The marker 999 is stored as a stiffness of zero, so readers of the column need not
            // know it.
            at(target, QVX_DBO_ElemSpri::stiffness_bit, k) = std::bit_cast<Word>(value == no_stiffness ? 0.0F : value);
        }
    }
    if (pass.bits & 0x8000) at(target, 0x8000) = 0;
    return 0;
}

// Each stiffness whose word is not zero sets one of the bits 0 to 2. A grounded spring with
// stiffnesses 5, 0 and 2, a record of 60 bytes, option and value zero and a work law gives 0x5,
// then 0xD for the ground, 0x2D for the length and finally 0x12D.
int QVX_DBO_ElemSpriData::typeOf(const records::SpringRecord& spring, int bytes, bool grounded, Reading& reading) {
    int type = 0;
    for (int k = 0; k < 3; ++k) {
        type |= std::bit_cast<Word>(spring.stiffness[k]) != 0 ? 1 << k : 0;
    }
    QVX_DBO_ElemMain& main = *reading.mesh.main;
    if (grounded) {
        type |= 8;
        // A side effect on the main table: the first two stiffnesses share one property bit and
        // the third has its own, with separate pairs for grounded and two-node springs. As fill
        // calls this only for the type bit, a pass without it adds none of them.
        if (type & 3) main.addPropertyBits(0x10);
        if (type & 4) main.addPropertyBits(0x20);
    } else {
        if (type & 3) main.addPropertyBits(0x40);
        if (type & 4) main.addPropertyBits(0x80);
    }
    // The length is tested first, because a shorter record does not hold the option word.
    if (bytes >= option_bytes && spring.option != 0) type |= 0x10;
    if (bytes >= type_0x20_bytes) type |= 0x20;
    if (bytes >= type_0x40_bytes) type |= 0x40;
    const int worklaw = reading.worklaws.find(spring.number);
    if (worklaw > 3) {
        return -worklaw;
    }
    if (worklaw == 0) type |= 0x100;
    // A negative value sets both bits: -2.5 adds 0x600, while 2.5 adds only 0x400.
    if (spring.value < 0) type |= 0x200;
    if (spring.value != 0) type |= 0x400;
    return type;
}

QVX_DBO_ElemSpri::QVX_DBO_ElemSpri(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemSpriData>(db)) {}

int QVX_DBO_ElemSpri::getType(int element) const {
    // The cast holds because the constructor above creates the data as this type.
    const auto* springs = static_cast<const QVX_DBO_ElemSpriData*>(data());
    return springs->wordAt(springs->rowOfElement(element), springs->columnOf(type_bit, 0)).value_or(0);
}
