// Quad stress items reading hand-built quad force and layer stress records: stresses at fibres, principal
// stresses, von Mises stresses, the load-case test, missing thickness, copies and the layer interpolation.

#include <gmock/gmock.h>
#include <qvx/dbo/item_head_kinds.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/item_quad_stress.h>
#include <qvx/q/testkit/faults.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/range_filters.h>
#include <qvx/dbo/result_values.h>

#include <cmath>

#include "mesh_test_support.h"

namespace qvx::dbo::test {
namespace {

constexpr int quad_kind = -10000023;
constexpr int loadcase_kind = -10000072;
constexpr int stress_dim = 1092;
constexpr int catalogue_level = 111;
// Word positions inside a quad force record. Word 0 is the quad number, so normal forces start at
// 1, moments at 4 and shear forces at 7, the same order in which forces() fills the record.
constexpr int nx = 1, ny = 2, nxy = 3, mxx = 4, myy = 5, mxy = 6, vx = 7, vy = 8;
// Stands for a position that an item does not use. With it in place of a moment the item takes the
// normal force part alone, n/t.
constexpr int none = -1;
// A stored value that counts as no value: an item that meets it refuses the record with -2 instead
// of computing with it.
constexpr float undefined = -99999.0f;

// Nodes 1 to 4 are those that plate() defines. The ones at 0, 4 and 8 make the nine axis values a
// unit matrix, so the quad's axes are those of the system.
records::QuadRecord quad_of(int number, float thickness) {
    records::QuadRecord quad{};
    quad.number = number;
    quad.nodes[0] = 1;
    quad.nodes[1] = 2;
    quad.nodes[2] = 3;
    quad.nodes[3] = 4;
    quad.thickness = thickness;
    quad.axes[0] = quad.axes[4] = quad.axes[8] = 1.0F;
    return quad;
}

// The yy and xy moments and the y shear force stay zero, so a test that needs them has to write
// the record out in full.
records::QuadForceRecord forces(int quad, float n_x, float n_y, float n_xy, float m_xx, float v_x = 0) {
    return records::QuadForceRecord{quad, n_x, n_y, n_xy, m_xx, 0, 0, v_x, 0};
}

/// Quad 1 of thickness 0.2 and quad 2 without thickness; load case 2 also has records under key high 215.
QdbFixture plate(int kindOfSystem = 0) {
    // Both load cases carry the same forces for quad 1. A different answer for load case 2
    // therefore comes from its record under 215 and not from the numbers.
    QdbFixture fixture;
    fixture.system(system_of(kindOfSystem, 4))
        .node(1, {0, 0, 0})
        .node(2, {1, 0, 0})
        .node(3, {1, 1, 0})
        .node(4, {0, 1, 0})
        .quad(quad_of(1, 0.2F), 1)
        .quad(quad_of(2, 0.0F), 1)
        .structural_record(records::key_high::quad_forces, 1, forces(1, 100, 40, 40, 10))
        .structural_record(records::key_high::quad_forces, 2, forces(1, 100, 40, 40, 10))
        .structural_record(215, 2, forces(1, 0, 0, 0, 0));
    return fixture;
}

// Items take this head as a raw pointer, so a test creates it before its items and it is destroyed
// after them. Its key high is what the general scan looks at: the same kind of head with 210 is
// refused.
std::unique_ptr<QVX_DBO_ItemHead> force_head() {
    return std::make_unique<QVX_DBO_ItemHead>(strcItemId::of("quad_for"), QString(), "Quad forces", QString(),
                                              "Quad forces", 0, 511, quad_kind, 9, records::key_high::quad_forces,
                                              loadcase_kind, "LC", 0, 0, nullptr, nullptr, nullptr, 1);
}

// Builds the item without any word positions. Callers have to follow with setPosVals, whose
// arguments differ between the three item classes.
template <class Item>
std::unique_ptr<Item> item_of(QVX_DBO_ItemHead* head, const char* key) {
    return std::make_unique<Item>(strcItemId::of("quad_for", key), QString(), key, QString(), key, stress_dim, 3, 0,
                                  catalogue_level, quad_kind, 1, head, strcItemId{});
}

// The stress is n/t + z * 6 m/t², where z runs from -1 at the top face through 0 in the middle to
// 1 at the bottom face.
std::unique_ptr<QVX_DBO_ItemQuadStress2D> fibre_item(QVX_DBO_ItemHead* head, int n, int m, float z) {
    auto item = item_of<QVX_DBO_ItemQuadStress2D>(head, "__s2D");
    item->setPosVals(n, m, z);
    return item;
}

// The type selects the result: 1 is the larger principal stress, 0 the smaller and 2 the mean of
// the two. Without moments z has no effect, as there is no bending part to scale.
std::unique_ptr<QVX_DBO_ItemQuadStressMore2D> more_item(QVX_DBO_ItemHead* head, bool moments, float z, int type) {
    auto item = item_of<QVX_DBO_ItemQuadStressMore2D>(head, "__s2DI");
    const int n[] = {nx, ny, nxy};
    const int m[] = {moments ? mxx : none, moments ? myy : none, moments ? mxy : none};
    item->setPosVals(n, m, z, type);
    return item;
}

// No fibre is passed, since the type fixes the place: 5 is the largest value through the
// thickness, 6 the value at the face xi = 1, and 7 is used here with normal forces alone.
std::unique_ptr<QVX_DBO_ItemQuadStressVMises2D> vmises_item(QVX_DBO_ItemHead* head, bool moments, int type) {
    auto item = item_of<QVX_DBO_ItemQuadStressVMises2D>(head, "__svm2D");
    const int n[] = {nx, ny, nxy};
    const int m[] = {moments ? mxx : none, moments ? myy : none, moments ? mxy : none};
    const int v[] = {vx, vy};
    item->setPosVals(n, m, v, type);
    return item;
}

/// One read of an item over a record of load case `kwl`, into cell 0 (direction in cell 1).
struct Reading {
    int answer;
    dboReadVal value;
    dboReadVal direction;
};

// Reads a record handed in by the test, not one fetched by key. The database is still needed,
// because the quad's thickness and the kind of load case `kwl` come from the bound plate.
template <class Record>
Reading read_with(QVX_DBO_ItemBasic& item, const Record& record, int kwl = 1) {
    // The request keeps only a pointer to these words, so they have to live until the read has
    // returned.
    auto words = results::testkit::words_of(record);
    std::vector<dboReadVal> row(2);
    strcDBO_Qdb_Get request;
    request.kwl = kwl;
    request.buffer = words.data();
    request.recordWords = static_cast<int>(words.size());
    request.row = row.data();
    item.setCurResultPos(0);
    const int answer = item.read(request);
    return {answer, row[0], row[1]};
}

// Holds the item list beside the database handle of the base class. As a member of the derived
// class the list is destroyed first, so it does not outlive the handle at the end of a test.
class QuadStressItems : public MeshTest {
  protected:
    // May be called more than once in a test. Each call replaces the list, so items have to go
    // through ready() or setPtList again before they are used with the new plate.
    void bind(const QdbFixture& fixture) {
        list_.reset();  // before the handle it is bound to
        handle(fixture);
        list_ = std::make_unique<QVX_DBO_ItemList>(db.get());
    }
    /// The item bound to the list and scanned in general.
    template <class Item>
    Item& ready(Item& item) {
        // The list has to be set before the general scan, which checks the head and the load
        // cases. The item is returned so that the call can stand inside read_with. Tests that
        // expect the scan to fail do these two steps by hand.
        item.setPtList(list_.get());
        EXPECT_TRUE(item.generalScan(0));
        return item;
    }

    std::unique_ptr<QVX_DBO_ItemList> list_;
};

// With 100/0.2 = 500 from the normal force and 6 * 10/0.2² = 1500 from bending, the top face gets
// 500 - 1500 = -1000 and the bottom face 500 + 1500 = 2000. The rows without a moment show n/t
// alone.
TEST_F(QuadStressItems, ReadStressesAtTheFibres) {
    bind(plate());
    const auto head = force_head();
    struct Case {
        const char* what;
        int n, m;
        float z, value;
    };
    // t = 0.2, nx 100, ny 40, nxy 40, mxx 10: n/t and 6 m/t² = 1500.
    for (const Case& c : std::initializer_list<Case>{{"middle sx", nx, none, 0.0f, 500.0f},
                                                     {"middle sy", ny, none, 0.0f, 200.0f},
                                                     {"middle txy", nxy, none, 0.0f, 200.0f},
                                                     {"top sx", nx, mxx, -1.0f, -1000.0f},
                                                     {"bottom sx", nx, mxx, 1.0f, 2000.0f}}) {
        SCOPED_TRACE(c.what);
        auto item = fibre_item(head.get(), c.n, c.m, c.z);
        const Reading reading = read_with(ready(*item), forces(1, 100, 40, 40, 10));
        EXPECT_EQ(reading.answer, 0);
        EXPECT_FLOAT_EQ(reading.value.real(), c.value);
    }
}

TEST_F(QuadStressItems, ReadPrincipalStressesAndTheirDirection) {
    bind(plate());
    const auto head = force_head();
    // numpy eigvalsh of [[500, 200], [200, 200]]: 100 and 600, the larger along 26.565°.
    auto first = more_item(head.get(), false, 0.0f, 1);
    // Asks for the direction as a second result in cell 1, next to the stress in cell 0. The items
    // below that do not call this are checked for their stress only.
    first->setCurDirectionPos(1);
    Reading reading = read_with(ready(*first), forces(1, 100, 40, 40, 10));
    EXPECT_EQ(reading.answer, 0);
    EXPECT_NEAR(reading.value.real(), 600.0f, 1e-3);
    // The direction cell holds cosine and sine as the bits of two floats, one in each word. The
    // angle agrees with half of atan(2 * 200 / (500 - 200)), which is 26.565°.
    const float cos_a = std::bit_cast<float>(reading.direction.words[0]);
    const float sin_a = std::bit_cast<float>(reading.direction.words[1]);
    EXPECT_NEAR(std::atan2(sin_a, cos_a) * 180 / M_PI, 26.5650512, 1e-4);
    auto second = more_item(head.get(), false, 0.0f, 0);
    EXPECT_NEAR(read_with(ready(*second), forces(1, 100, 40, 40, 10)).value.real(), 100.0f, 1e-3);
    // At the bottom face sx is 500 + 1500 = 2000 and sy stays 200, as myy is zero, so the mean is
    // (2000 + 200)/2 = 1100.
    auto mean = more_item(head.get(), true, 1.0f, 2);
    EXPECT_FLOAT_EQ(read_with(ready(*mean), forces(1, 100, 40, 40, 10)).value.real(), 1100.0f);
}

TEST_F(QuadStressItems, ReadVonMisesStresses) {
    bind(plate());
    const auto head = force_head();
    // The largest through the thickness, by a fine scan of the closed form (no transverse shear).
    double largest = 0;
    for (int step = -1000; step <= 1000; ++step) {
        const double z = step / 1000.0;
        const double sx = 500 + z * 1500, sy = 200, txy = 200;
        // The scan includes both faces. Its largest value is at z = 1, where sx = 2000 gives
        // sqrt(2000² + 200² - 2000 * 200 + 3 * 200²) = 1939.07.
        largest = std::max(largest, std::sqrt(sx * sx + sy * sy - sx * sy + 3 * txy * txy));
    }
    struct Case {
        bool moments;
        int type;
        double value;
    };
    // Type 7 gives sqrt(500² + 200² - 500 * 200 + 3 * 200²) = 556.78 from the normal forces. Types
    // 5 and 6 agree for this record, because its largest stress lies at the face that type 6
    // reads.
    for (const Case& c :
         std::initializer_list<Case>{{false, 7, 556.776436}, {true, 5, largest}, {true, 6, 1939.07194}}) {
        SCOPED_TRACE(c.type);
        auto item = vmises_item(head.get(), c.moments, c.type);
        EXPECT_NEAR(read_with(ready(*item), forces(1, 100, 40, 40, 10)).value.real(), c.value, 2e-3);
    }
    // Shear force alone: the parabola over the thickness peaks at 1.5 * 40/0.2 = 300 in the
    // middle, and sqrt(3) * 300 = 519.615. A search at the two faces only would find zero here.
    auto shear = vmises_item(head.get(), true, 5);
    EXPECT_NEAR(read_with(ready(*shear), forces(1, 0, 0, 0, 0, 40)).value.real(), 519.615242, 1e-3);
    // Without shear force words the item takes no transverse shear.
    auto without = item_of<QVX_DBO_ItemQuadStressVMises2D>(head.get(), "__svm2D");
    const int n[] = {nx, ny, nxy}, m[] = {mxx, myy, mxy}, v[] = {none, none};
    without->setPosVals(n, m, v, 5);
    EXPECT_EQ(read_with(ready(*without), forces(1, 0, 0, 0, 0, 40)).value.real(), 0.0f);
}

// Here each normal force has its own moment and the three pairs differ, so an item that mixed up
// two positions would give a wrong number. For the y direction the faces are 100 + 300 = 400 and
// 100 - 300 = -200.
TEST_F(QuadStressItems, ReadAllThreeStressesOfARecordAtBothFaces) {
    bind(plate());
    const auto head = force_head();
    // t = 0.2, n = (100, 20, 30), m = (10, 2, 3): n/t = (500, 100, 150) and 6 m/t² = (1500, 300, 450).
    const records::QuadForceRecord record{1, 100, 20, 30, 10, 2, 3, 0, 0};
    struct Case {
        int n, m;
        float xi, value;
    };
    for (const Case& c : std::initializer_list<Case>{{nx, mxx, 1.0f, 2000.0f},
                                                     {ny, myy, 1.0f, 400.0f},
                                                     {nxy, mxy, 1.0f, 600.0f},
                                                     {nx, mxx, -1.0f, -1000.0f},
                                                     {ny, myy, -1.0f, -200.0f},
                                                     {nxy, mxy, -1.0f, -300.0f}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " at " << c.xi);
        auto item = fibre_item(head.get(), c.n, c.m, c.xi);
        const Reading reading = read_with(ready(*item), record);
        EXPECT_EQ(reading.answer, 0);
        EXPECT_NEAR(reading.value.real(), c.value, 1e-3);
    }
    // With this value as its z the item has no fibre of its own and takes the one given by setXi.
    auto coded = fibre_item(head.get(), ny, myy, qvx_dbo_xi_of_item);
    coded->setXi(10000.0f);  // the face at xi = 1
    EXPECT_NEAR(read_with(ready(*coded), record).value.real(), 400.0f, 1e-3);

    // numpy eigh of [[2000, 600], [600, 400]]: 2200 and 200, the first along 18.435°.
    auto first = more_item(head.get(), true, 1.0f, 1);
    first->setCurDirectionPos(1);
    const Reading principal = read_with(ready(*first), record);
    EXPECT_EQ(principal.answer, 0);
    EXPECT_NEAR(principal.value.real(), 2200.0f, 1e-3);
    const float cos_a = std::bit_cast<float>(principal.direction.words[0]);
    const float sin_a = std::bit_cast<float>(principal.direction.words[1]);
    EXPECT_NEAR(std::atan2(sin_a, cos_a) * 180 / M_PI, 18.4349488, 1e-4);
    auto second = more_item(head.get(), true, 1.0f, 0);
    EXPECT_NEAR(read_with(ready(*second), record).value.real(), 200.0f, 1e-3);
    // sqrt(2000² + 400² - 2000 x 400 + 3 x 600²) at the face xi = +1.
    auto vmises = vmises_item(head.get(), true, 6);
    // Under the root stands 4000000 + 160000 - 800000 + 1080000 = 4440000.
    EXPECT_NEAR(read_with(ready(*vmises), record).value.real(), 2107.13085, 1e-3);
}

TEST_F(QuadStressItems, TakeTheItemsFibreSetting) {
    bind(plate());
    const auto head = force_head();
    auto item = fibre_item(head.get(), nx, mxx, qvx_dbo_xi_of_item);
    item->setXi(10000.0f);  // the bottom face
    EXPECT_FLOAT_EQ(item->getXi(), 10000.0f);
    EXPECT_FLOAT_EQ(read_with(ready(*item), forces(1, 100, 40, 40, 10)).value.real(), 2000.0f);
    // The new setting takes effect at the next read without another general scan. Whether it lies
    // inside the quad depends on the thickness, so the refusal comes from the read and not from
    // setXi.
    item->setXi(26.0f);  // 1.25 at t = 0.2: beyond the face
    EXPECT_EQ(read_with(*item, forces(1, 100, 40, 40, 10)).answer, -2);
    // An item built with a fibre of its own ignores the setting: getXi still answers -1 after
    // setXi(0.5).
    auto fixed = fibre_item(head.get(), nx, mxx, -1.0f);
    fixed->setXi(0.5f);
    EXPECT_FLOAT_EQ(fixed->getXi(), -1.0f);
}

TEST_F(QuadStressItems, RejectUndefinedValuesMissingThicknessAndNonlinearCases) {
    bind(plate());
    const auto head = force_head();
    auto item = fibre_item(head.get(), nx, none, 0.0f);
    // Scanned once and then read several times below, which also shows that a refused record does
    // not spoil later reads of the same item.
    ready(*item);
    Reading reading = read_with(*item, forces(1, undefined, 40, 40, 10));
    EXPECT_EQ(reading.answer, -2);
    EXPECT_EQ(item->getErrorRead(), 160);
    auto unmeasured = fibre_item(head.get(), nx, none, 0.0f);
    reading = read_with(ready(*unmeasured), forces(2, 100, 40, 40, 10));  // quad 2 has no thickness
    EXPECT_EQ(reading.answer, -2);
    EXPECT_EQ(unmeasured->getErrorRead(), 1226);
    // Raises the accepted level to that of the missing thickness. The same record that was refused
    // just before is now answered with 0.
    unmeasured->setNewInputLevel(1226);
    EXPECT_EQ(read_with(*unmeasured, forces(2, 100, 40, 40, 10)).answer, 0);
    // Load case 2 has a record under 215 and is refused with 4, although its forces are good. The
    // repeated read has to give the same answer, and going back to load case 1 shows that the
    // refusal belongs to the load case and not to the item.
    EXPECT_EQ(read_with(*item, forces(1, 100, 40, 40, 10), 2).answer, 4);
    EXPECT_EQ(read_with(*item, forces(1, 100, 40, 40, 10), 2).answer, 4);
    EXPECT_EQ(read_with(*item, forces(1, 100, 40, 40, 10), 1).answer, 0);
}

// A load case whose nonlinear results cannot be asked is no linear case: its stress is no answer, and the
// next read asks again, so that once the file reads again the nonlinear case is refused.
TEST_F(QuadStressItems, ALoadCaseThatCannotBeAskedIsNotTakenAsLinear) {
    bind(plate());
    const auto head = force_head();
    // Each pass lets one more read succeed before a single one fails, so the failure moves through
    // each read that the item makes. The pass in which nothing failed has gone past the last of
    // them and ends the loop; the limit of 100 stops a loop that would not end.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 100);
        // A new item for each pass, scanned before the fault is armed, so that the failure falls
        // into the read under test and not into the general scan.
        auto item = fibre_item(head.get(), nx, none, 0.0f);
        ready(*item);
        int failures = 0;
        Reading reading{};
        {
            // The fault lives only in this block. Its count has to be taken before the block ends,
            // and the second read below then runs without it.
            const q::testkit::InjectedFaults faults(database(db->getIndex()),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            reading = read_with(*item, forces(1, 100, 40, 40, 10), 2);
            failures = faults.failures();
        }
        // Holds in the last pass too, where no read failed and the nonlinear case is refused in
        // the ordinary way.
        EXPECT_NE(reading.answer, 0) << "a stress of the nonlinear case " << reading.value.f;
        // Clears the status that the failed read may have left on the handle, so that the next
        // read is judged by itself.
        db->setStatus(0);
        EXPECT_EQ(read_with(*item, forces(1, 100, 40, 40, 10), 2).answer, 4);
        if (failures == 0) {
            break;
        }
    }
}

TEST_F(QuadStressItems, BendingAloneWhereTheSystemTakesNoNormalForces) {
    // The only difference from the other tests is the kind of system, 35 instead of 0. The top
    // face then shows -1500 where the default plate gives 500 - 1500 = -1000.
    bind(plate(35));
    const auto head = force_head();
    auto top = fibre_item(head.get(), nx, mxx, -1.0f);
    EXPECT_FLOAT_EQ(read_with(ready(*top), forces(1, 100, 40, 40, 10)).value.real(), -1500.0f);
    // In the middle the bending part is zero and the normal force is left out, so the stress is 0.
    // The read still succeeds with answer 0, and the read error 96 tells this zero from an
    // ordinary one.
    auto middle = fibre_item(head.get(), nx, mxx, 0.0f);
    const Reading zero = read_with(ready(*middle), forces(1, 100, 40, 40, 10));
    EXPECT_EQ(zero.answer, 0);
    EXPECT_EQ(zero.value.real(), 0.0f);
    EXPECT_EQ(middle->getErrorRead(), 96);
    // The von Mises item without moments still uses the normal forces in such a system: the value
    // is the same 556.776 as with the default plate.
    auto vmises = vmises_item(head.get(), false, 7);
    EXPECT_NEAR(read_with(ready(*vmises), forces(1, 100, 40, 40, 10)).value.real(), 556.776436, 2e-3);
}

TEST_F(QuadStressItems, GeneralScanNeedsAForceHeadAndLinearResults) {
    bind(plate());
    // Differs from force_head() in its name and in the key high 210, so the general scan refuses
    // the item with 1201 before any record is read.
    auto other =
        std::make_unique<QVX_DBO_ItemHead>(strcItemId::of("quad_xyz"), QString(), "x", QString(), "x", 0, 511,
                                           quad_kind, 9, 210, loadcase_kind, "LC", 0, 0, nullptr, nullptr, nullptr, 1);
    auto item = fibre_item(other.get(), nx, none, 0.0f);
    item->setPtList(list_.get());
    EXPECT_FALSE(item->generalScan(0));
    EXPECT_EQ(item->getErrorScan(), 1201);

    QdbFixture nonlinear = plate();
    // Now load case 1 has a record under 215 as well as load case 2, which leaves no linear case.
    // With load case 1 linear, as in the plain plate, the same scan succeeds.
    nonlinear.structural_record(215, 1, forces(1, 0, 0, 0, 0));
    bind(nonlinear);
    const auto head = force_head();
    auto linear = fibre_item(head.get(), nx, none, 0.0f);
    linear->setPtList(list_.get());
    EXPECT_FALSE(linear->generalScan(0));
    EXPECT_EQ(linear->getErrorScan(), 1151);
}

TEST_F(QuadStressItems, RenamedOrCopiedItemsKeepTheirPositions) {
    bind(plate());
    const auto head = force_head();
    auto item = fibre_item(head.get(), nx, mxx, 1.0f);
    // newRef hands over ownership of the new item, hence the unique_ptr. The cast is needed to
    // reach getPosVals, which is called on the derived type.
    std::unique_ptr<QVX_DBO_Item> reference(item->newRef());
    auto& renamed = static_cast<QVX_DBO_ItemQuadStress2D&>(*reference);
    renamed.setDefaultLongName("Stress at the bottom");
    EXPECT_FALSE(head->checkLink(&renamed));
    int n = 0, m = 0;
    float z = 0;
    renamed.getPosVals(&n, &m, &z);
    EXPECT_EQ(std::tuple(n, m, z), std::tuple(nx, mxx, 1.0f));
    EXPECT_FLOAT_EQ(read_with(ready(renamed), forces(1, 100, 40, 40, 10)).value.real(), 2000.0f);
    // The reference has to keep working once the item it was made from is gone, so the second read
    // follows without another scan.
    item.reset();
    EXPECT_FLOAT_EQ(read_with(renamed, forces(1, 100, 40, 40, 10)).value.real(), 2000.0f);

    auto original = vmises_item(head.get(), true, 6);
    // The same rule for the copy constructor: the original is destroyed before the copy is scanned
    // or read.
    auto copy = std::make_unique<QVX_DBO_ItemQuadStressVMises2D>(*original);
    original.reset();
    EXPECT_NEAR(read_with(ready(*copy), forces(1, 100, 40, 40, 10)).value.real(), 1939.07194, 2e-3);
}

// A scan takes the same kind of request as a read, but no row is set, as it judges the record and
// writes no value. The answers match those of read: 0 for a good record, 4 for the nonlinear case
// and -2 for an undefined value.
TEST_F(QuadStressItems, ScanLikeTheyRead) {
    bind(plate());
    const auto head = force_head();
    auto item = fibre_item(head.get(), nx, mxx, 1.0f);
    ready(*item);
    auto words = results::testkit::words_of(forces(1, 100, 40, 40, 10));
    strcDBO_Qdb_Get request;
    request.kwl = 1;
    request.buffer = words.data();
    request.recordWords = static_cast<int>(words.size());
    EXPECT_EQ(item->scan(request), 0);
    EXPECT_EQ(item->getErrorScan(), 2);
    request.kwl = 2;
    EXPECT_EQ(item->scan(request), 4);
    auto undefined_words = results::testkit::words_of(forces(1, undefined, 40, 40, 10));
    auto unscanned = fibre_item(head.get(), nx, mxx, 1.0f);
    ready(*unscanned);
    unscanned->setErrUpScan(strcErrUp{2, 9999, catalogue_level, 0, 9999});  // scanned at the catalogue's level
    request.kwl = 1;
    request.buffer = undefined_words.data();
    EXPECT_EQ(unscanned->scan(request), -2);
    EXPECT_EQ(unscanned->getErrorScan(), 128);
}

/// Layer records of layered quads under a layer head, read as the item list reads a key.
class LayerItems : public QuadStressItems {
  protected:
    // The items get the raw pointer of head_, so the head has to be made first. Words 3, 4 and 5
    // of a layer record are its stresses, after quad, layer and xi: sigx_ reads one of them, svm_
    // combines all three.
    LayerItems() {
        QVX_DBO_HeadArgs args;
        args.id = strcItemId::of("quad__la");
        args.defaultShortName = "Layers";
        args.etypId = quad_kind;
        args.kwLen = 6;
        args.kwh = records::key_high::quad_layer_stresses;
        args.kwlId = loadcase_kind;
        args.kwlStr = "LC";
        head_ = std::make_unique<QVX_DBO_ItemHeadQUAD__LA>(args);
        sigx_ = layer_item("sigx", {3}, -1);
        svm_ = layer_item("__svm", {3, 4, 5}, 8);
    }
    std::unique_ptr<QVX_DBO_ItemQuadStressXi> layer_item(const char* key, std::vector<int> words, int type) {
        auto item = std::make_unique<QVX_DBO_ItemQuadStressXi>(strcItemId::of("quad__la", key), QString(), key,
                                                               QString(), key, stress_dim, 3, 0, catalogue_level,
                                                               quad_kind, 1, head_.get(), strcItemId{});
        item->setPosVals(words.data(), static_cast<int>(words.size()), type);
        return item;
    }
    /// Hands each layer record that the head lets through to `read`, as a request that writes into `row`.
    template <class Read>
    void each_layer(const std::vector<records::QuadLayerStressRecord>& layers, std::vector<dboReadVal>& row,
                    Read&& read) {
        // Imitates the order in which a key is read: the head sees each record first, and the
        // items are asked only when it answers 0. The words live for one pass of the loop, so
        // `read` must not keep the request.
        for (const auto& layer : layers) {
            auto words = results::testkit::words_of(layer);
            strcDBO_Qdb_Get request;
            request.kwl = 1;
            request.buffer = words.data();
            request.recordWords = static_cast<int>(words.size());
            request.row = row.data();
            if (head_->read(request) == 0) {
                read(request);
            }
        }
    }

    /// The values of the records the head lets through, one pair (sigx, svm) each.
    std::vector<std::pair<float, float>> read_key(const std::vector<records::QuadLayerStressRecord>& layers) {
        // Drops what head and items hold from the previous load case. Without this, layers of an
        // earlier call could take part in the interpolation of this one.
        head_->reinitNextKwl();
        sigx_->reinitNextKwl();
        svm_->reinitNextKwl();
        std::vector<std::pair<float, float>> values;
        std::vector<dboReadVal> row(3);
        each_layer(layers, row, [&](strcDBO_Qdb_Get& request) {
            sigx_->setCurResultPos(0);
            svm_->setCurResultPos(1);
            EXPECT_EQ(sigx_->read(request), 0);
            EXPECT_EQ(svm_->read(request), 0);
            values.emplace_back(row[0].real(), row[1].real());
        });
        return values;
    }

    // Declared before the items so that it is destroyed after them, as they point to it.
    std::unique_ptr<QVX_DBO_ItemHeadQUAD__LA> head_;
    std::unique_ptr<QVX_DBO_ItemQuadStressXi> sigx_, svm_;
};

TEST_F(LayerItems, InterpolateToTheFibreInEveryLoadCase) {
    bind(plate());
    ready(*sigx_);
    ready(*svm_);
    // The fibre is a setting of the head and not of one item: set through sigx_, it is seen by
    // svm_ as well. The other tests set it on head_ directly.
    sigx_->setXi(0.5f);
    EXPECT_FLOAT_EQ(svm_->getXi(), 0.5f);
    // Two layers give one pair of values: nothing is read at the layer below the fibre, and the
    // one above it delivers the interpolated result. The factor is (0.5 + 1)/(1 + 1) = 0.75.
    const std::vector<records::QuadLayerStressRecord> element{{1, 1, -1.0f, -100, 0, 50}, {1, 2, 1.0f, 100, 0, 50}};
    for (int loadCase = 1; loadCase <= 2; ++loadCase) {
        SCOPED_TRACE(loadCase);
        // Factor 0.75: sigx 0.25 x -100 + 0.75 x 100; von Mises sqrt(50² + 3 x 50²).
        EXPECT_THAT(read_key(element), ::testing::ElementsAre(std::pair(50.0f, 100.0f)));
        EXPECT_FLOAT_EQ(head_->getFak(nullptr), 0.75f);
    }
}

TEST_F(LayerItems, AQuadInterpolatesOnlyBetweenItsOwnLayers) {
    bind(plate());
    ready(*sigx_);
    ready(*svm_);
    head_->setXi(0.5f);
    // Quad 2 has no thickness, so a setting of 0.5 stays 0.5; its first layer lies above the fibre.
    const std::vector<records::QuadLayerStressRecord> layers{
        {1, 1, -1.0f, -100, 0, 50}, {1, 2, 1.0f, 100, 0, 50}, {2, 1, 0.8f, 40, 0, 0}, {2, 2, 1.0f, 60, 0, 0}};
    // Four records give two pairs. Quad 2 answers with its first layer unchanged, 40 and sqrt(40²)
    // = 40, instead of interpolating from the last layer of quad 1, and its second layer gives
    // nothing more.
    EXPECT_THAT(read_key(layers), ::testing::ElementsAre(std::pair(50.0f, 100.0f), std::pair(40.0f, 40.0f)));
}

TEST_F(LayerItems, TheirFiltersJudgeInterpolatedValuesToo) {
    bind(plate());
    ready(*sigx_);
    ready(*svm_);
    head_->setXi(0.5f);
    // sigx interpolates to 50 and its von Mises stress is 100: a range of 60 to 200 keeps the second only.
    QVX_DBO_FilterFloatRange sigx_range(sigx_->getItemId());
    sigx_range.set(strcDBO_FloatRange{60.0f, 200.0f});
    QVX_DBO_FilterFloatRange svm_range(svm_->getItemId());
    svm_range.set(strcDBO_FloatRange{60.0f, 200.0f});
    QVX_DBO_FilterSet sigx_filters(&sigx_range, 0);
    QVX_DBO_FilterSet svm_filters(&svm_range, 0);
    sigx_->setFilter(&sigx_filters, 1);
    svm_->setFilter(&svm_filters, 1);
    sigx_->setCurResultPos(0);
    svm_->setCurResultPos(1);
    // Done after the filters and result cells are set and before the first read.
    sigx_->setPosLenForCheck();
    svm_->setPosLenForCheck();
    head_->reinitNextKwl();
    std::vector<int> answers;
    std::vector<dboReadVal> row(3);
    each_layer({{1, 1, -1.0f, -100, 0, 50}, {1, 2, 1.0f, 100, 0, 50}}, row, [&](strcDBO_Qdb_Get& request) {
        answers.push_back(sigx_->read(request));
        answers.push_back(svm_->read(request));
    });
    // One interpolated record reaches the items. The answer 3 is the filter's refusal of 50, and
    // the refused value is not left in its cell, which still reads 0.
    EXPECT_THAT(answers, ::testing::ElementsAre(3, 0));
    EXPECT_FLOAT_EQ(row[0].real(), 0.0f);
    EXPECT_FLOAT_EQ(row[1].real(), 100.0f);
}

// A layer value that is not a number, or an interpolation beyond single precision, is undefined: the item
// refuses the record rather than showing NaN or infinity as a stress.
TEST_F(LayerItems, ANonFiniteLayerValueIsRefused) {
    bind(plate());
    ready(*sigx_);
    head_->setXi(0.5f);
    sigx_->setCurResultPos(0);
    // A NaN in the lower layer carries through 0.25 * NaN + 75, and an infinite upper layer makes
    // the sum infinite, so both layers of the pair are covered.
    for (const auto& [below, above] : {std::pair(std::nanf(""), 100.0f), std::pair(-100.0f, INFINITY)}) {
        SCOPED_TRACE(above);
        head_->reinitNextKwl();
        sigx_->reinitNextKwl();
        std::vector<int> answers;
        std::vector<dboReadVal> row(3);
        each_layer({{1, 1, -1.0f, below, 0, 50}, {1, 2, 1.0f, above, 0, 50}}, row,
                   [&](strcDBO_Qdb_Get& request) { answers.push_back(sigx_->read(request)); });
        // The head still lets the record through, so there is one answer, and it is -3 rather than
        // the -2 given for a stored undefined value.
        EXPECT_THAT(answers, ::testing::ElementsAre(-3));
        EXPECT_FLOAT_EQ(row[0].real(), 0.0f);
    }
}

TEST_F(LayerItems, AFibreOutsideTheQuadReadsNoneOfItsLayers) {
    bind(plate());
    ready(*sigx_);
    head_->setXi(26.0f);  // 1.25 at t = 0.2
    // The head itself holds back both layers, so the items are never asked. A fibre item on force
    // records refuses the same setting in its own read instead.
    EXPECT_TRUE(read_key({{1, 1, -1.0f, -100, 0, 50}, {1, 2, 1.0f, 100, 0, 50}}).empty());
}

}  // namespace
}  // namespace qvx::dbo::test
