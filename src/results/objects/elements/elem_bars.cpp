// Trusses and cables: one reader of two-node bars for both families.

#include <qvx/dbo/elem_bars.h>
#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/elem_main.h>
#include <qvx/dbo/elem_node.h>
#include <qvx/results/record_layouts.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "elements/elem_data.h"
#include "elements/frame_vectors.h"
#include "elements/transformations.h"

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;
using Vector = qvx::dbo::Vector3;

constexpr std::size_t bar_words = sizeof(records::BarRecord) / sizeof(Word);

/// What tells the two families apart.
struct BarFamily {
    int kwlId;
    std::int32_t keyHigh;
    unsigned bit;  ///< the in-use bit and the element bit
    int counter;   ///< the group table's counter index
};

constexpr BarFamily trusses{-10000016, records::key_high::trusses, 4, 2};
constexpr BarFamily cables{-10000017, records::key_high::cables, 8, 3};

/// The frame with x along `direction` and y normal to `guide` and x; `degenerate` when a vector was too short.
QVX_Trans bar_frame(const Vector& direction, const Vector& guide, bool& degenerate) {
    degenerate = false;
    const auto unit = [&degenerate](const Vector& v, const Vector& fallback) {
        const auto u = qvx::dbo::normalised(v);
        degenerate = degenerate || !u;
        return u.value_or(fallback);
    };
    const Vector x = unit(direction, {1, 0, 0});
    const Vector g = unit(guide, {0, 0, 1});
    const Vector y = unit(qvx::dbo::cross(g, x), {0, 1, 0});
    const Vector z = unit(qvx::dbo::cross(x, y), {0, 0, 0});
    QVX_Trans frame;
    std::copy(x.begin(), x.end(), frame.m);
    std::copy(y.begin(), y.end(), frame.m + 3);
    std::copy(z.begin(), z.end(), frame.m + 6);
    frame.m[9] = frame.m[10] = frame.m[11] = 0;
    return frame;
}

/// The frame of a bar: about the vertical guide, and where that degenerates about global x.
QVX_Trans frame_of(const Vector& direction, const Vector& vertical) {
    bool degenerate = false;
    const QVX_Trans frame = bar_frame(direction, vertical, degenerate);
    return degenerate ? bar_frame(direction, {1, 0, 0}, degenerate) : frame;
}

}  // namespace

class QVX_DBO_ElemBarData : public QVX_DBO_ElemData {
  public:
    QVX_DBO_ElemBarData(QVX_DBO_Qdb* db, const BarFamily& family)
        : QVX_DBO_ElemData(db, family.kwlId), family_(family) {
        watched = {{10, 0, -100000}, {20, 0, -100000}, {family.keyHigh, 0, -100000}};
        nodesPerRow = 2;
        inUseBit = family.bit;
        elementBit = family.bit;
        defaultBits = 0x49;
        allowedBits = 0x80DD;
        resetTable();
    }

    int readTable(unsigned bits) override;

    int sectionOf(int element) const {
        const auto word = wordAt(rowOfElement(element), columnOf(0x40, 0));
        return word ? *word : 0;
    }

  private:
    int readBars(Pass& pass, const MeshTables& mesh, const Vector& vertical);
    void fill(Pass& pass, std::span<Word> target, const records::BarRecord& bar, const MeshTables& mesh,
              const Vector& vertical);
    Word& at(std::span<Word> target, unsigned bit, int k = 0) {
        return target[static_cast<std::size_t>(columnOf(bit, k))];
    }

    BarFamily family_;
};

int QVX_DBO_ElemBarData::readTable(unsigned bits) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    QVX_DBO_ElemGrup* groups = db->getElemGrup();
    QVX_DBO_ElemNode* nodes = db->getElemNode();
    const unsigned groupBits =
        (needsFullRead() ? 0x600001u : 0x1u) | 0x900000u | (groups ? static_cast<unsigned>(groups->getIsRead()) : 0u);
    const unsigned nodeBits = 0x1u | (nodes ? static_cast<unsigned>(nodes->getIsRead()) : 0u);
    MeshTables mesh;
    int answer = 0;
    if (!readMesh(groupBits, nodeBits, mesh, answer)) {
        return answer;
    }
    QVX_DBO_ElemCros* sections = db->getElemCros();
    if (!sections) {
        return 0;
    }
    if (const int failed = sections->isValid(sections->getIsRead() | 0x1); failed >= 0) {
        return failed;
    }
    int second = std::abs(mesh.main->axisOrder()[1]);
    second = second >= 1 && second <= 3 ? second : 3;
    const Vector vertical = second == 1 ? Vector{0, 1, 0} : Vector{0, 0, 1};
    return readWith(bits, [&](Pass& pass) { return readBars(pass, mesh, vertical); });
}

int QVX_DBO_ElemBarData::readBars(Pass& pass, const MeshTables& mesh, const Vector& vertical) {
    const qdb::Key key{family_.keyHigh, 0};
    if (pass.full) {
        pass.reserveRows(mesh.groups->numberOfElements(family_.counter), key);
    }
    std::array<Word, bar_words> buffer{};
    pass.eachRecord(key, buffer, [&](const qdb::Fetch&) {
        const auto bar = records::from_bytes<records::BarRecord>(buffer.data(), sizeof buffer);
        if (bar.number <= 0) {
            return true;
        }
        const int r = pass.full ? rowCount : pass.nextRowOf(bar.number);
        if (r >= 0) {
            fill(pass, pass.full ? pass.appendRow() : row(r), bar, mesh, vertical);
        }
        return true;
    });
    return 0;
}

void QVX_DBO_ElemBarData::fill(Pass& pass, std::span<Word> target, const records::BarRecord& bar,
                               const MeshTables& mesh, const Vector& vertical) {
    const int first = mesh.nodes->getInr(bar.node0, nullptr);
    const int second = mesh.nodes->getInr(bar.node1, nullptr);
    if (pass.bits & 0x1)
        at(target, 0x1) = bar.number;
    if (pass.bits & 0x4) {
        at(target, 0x4, 0) = std::max(first, -1);
        at(target, 0x4, 1) = std::max(second, -1);
    }
    if (first < 0 || second < 0) {
        // The bar keeps its row, with the missing node's row -1 and the other columns being read undefined;
        // columns read before stay as they are.
        for (const unsigned bit : {0x8u, 0x10u, 0x40u, 0x80u, 0x8000u}) {
            if (pass.bits & bit)
                at(target, bit) = qvx_dbo_undefined;
        }
        return;
    }
    if (pass.bits & 0x8)
        at(target, 0x8) = mesh.groups->getGrup(bar.number);
    if (pass.bits & 0x10)
        at(target, 0x10) = std::bit_cast<Word>(bar.length);
    if (pass.bits & 0x40)
        at(target, 0x40) = bar.section;
    if (pass.bits & 0x80) {
        const Vector direction{bar.direction[0], bar.direction[1], bar.direction[2]};
        at(target, 0x80) = qvx::dbo::transformation_index(frame_of(direction, vertical));
    }
    if (pass.bits & 0x8000)
        at(target, 0x8000) = 0;
}

QVX_DBO_ElemTrus::QVX_DBO_ElemTrus(QVX_DBO_Qdb* db)
    : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemBarData>(db, trusses)) {}

int QVX_DBO_ElemTrus::getSectionNo(int element) const {
    return static_cast<const QVX_DBO_ElemBarData&>(*data()).sectionOf(element);
}

QVX_DBO_ElemCabl::QVX_DBO_ElemCabl(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemBarData>(db, cables)) {}

int QVX_DBO_ElemCabl::getSectionNo(int element) const {
    return static_cast<const QVX_DBO_ElemBarData&>(*data()).sectionOf(element);
}
