// The road load models of EN 1991-2 as built from the catalogue's heads, against the code's figures.

#include <gmock/gmock.h>

#include <cmath>

#include "train_fixture.h"

namespace qvx::d::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Adds nothing to the base fixture and gives these tests their common name. Heads come from the
// catalogue by type and row number, and a test changes just the entries whose effect it checks.
class RoadModels : public TrainTest {};

// The lane load comes first and the two axles of 300 follow at -0.6 and 0.6, so 1.2 m apart. The
// total of 600 leaves the lane's 27 out.
TEST_F(RoadModels, LoadModel1IsALaneLoadAndATandemOfTwoAxles) {
    TrainRecord head = catalogue_head(21, 1);
    head.P[15] = 0.5f;
    const auto items = build(head);
    ASSERT_EQ(items.size(), 3u);
    // 9 kN/m² over the 3 m lane; the catalogue's flags give a direction, so the lane carries the factor 1.
    EXPECT_EQ(items[0].type, 69);
    EXPECT_FLOAT_EQ(items[0].P[0], 27);
    EXPECT_EQ(items[0].P[6], 0);
    EXPECT_EQ(items[0].P[3], 1);
    EXPECT_FLOAT_EQ(total(items, 0), 600);
    EXPECT_THAT(positions(items), Pointwise(FloatNear(1e-6), {0.0f, -0.6f, 0.6f}));
    for (const TrainRecord& axle : {items[1], items[2]}) {
        EXPECT_THAT((std::array{axle.P[1], axle.P[2], axle.P[14], axle.P[16], axle.P[17], axle.P[8]}),
                    ElementsAre(0.5f, -0.5f, -2, 0.4f, 0.4f, head.P[19]));
    }
}

// A value in P[2] adds a second pair of axles: 2 × 300 + 2 × 200 = 1000. The pair stands at the
// same positions along the lane as the first and is told apart by P[15] = 3, one lane width to the
// side.
TEST_F(RoadModels, LoadModel1WithASecondLanesTandemBesideTheFirst) {
    TrainRecord head = catalogue_head(21, 1);
    head.P[2] = 200;
    // Without a direction the lane item has type 65 instead of 69 and takes its P[3] from the
    // head's P[7] rather than the fixed 1.
    head.flags = 0;
    const auto items = build(head);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].type, 65);
    EXPECT_EQ(items[0].P[3], head.P[7]);
    EXPECT_FLOAT_EQ(total(items, 0), 1000);
    EXPECT_THAT(positions(items), Pointwise(FloatNear(1e-6), {0.0f, -0.6f, 0.6f, -0.6f, 0.6f}));
    EXPECT_EQ(items[3].P[15], 3);
    EXPECT_EQ(items[4].P[15], 3);
    EXPECT_EQ(items[3].P[6], 0);
}

// These are the loads of load model 1 reduced to 0.3 and 0.7: 0.3 × 9 = 2.7 kN/m² over the 3 m
// lane, and 0.7 × 300 = 210 for an axle.
TEST_F(RoadModels, FatigueModel1HasItsLaneLoadAndOneTandem) {
    const auto items = build(catalogue_head(25, 1));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[0].P[0], 2.7f * 3);
    EXPECT_FLOAT_EQ(items[1].P[0], 210);
    EXPECT_FLOAT_EQ(total(items, 0), 420);
}

TEST_F(RoadModels, LoadModel2IsOneAxleTurnedByItsAngle) {
    TrainRecord head = catalogue_head(22, 1);
    head.P[2] = 0.3f;
    const auto items = build(head);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].P[0], 200);
    EXPECT_FLOAT_EQ(items[1].P[0], 200);
    EXPECT_FLOAT_EQ(items[0].P[1], std::cos(0.3f));
    EXPECT_FLOAT_EQ(items[1].P[2], -std::cos(0.3f));
    EXPECT_FLOAT_EQ(items[0].P[9], -std::sin(0.3f));
    EXPECT_FLOAT_EQ(items[1].P[9], 2 * std::sin(0.3f));
    EXPECT_THAT((std::array{items[0].P[14], items[0].P[16], items[0].P[17]}), ElementsAre(0, 0.6f, 0.35f));
}

TEST_F(RoadModels, LoadModel4IsTwoAxlesWithTheirBrakingForces) {
    TrainRecord head = catalogue_head(24, 1);
    const auto items = build(head);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_THAT((std::array{items[0].P[0], items[1].P[0]}), ElementsAre(80, 40));
    // The braking force is 0.6 of the axle load, 0.6 × 80 = 48 and 0.6 × 40 = 24.
    EXPECT_THAT((std::array{items[0].P[3], items[1].P[3]}), Pointwise(FloatNear(1e-5), {48.0f, 24.0f}));
    EXPECT_THAT(positions(items), Pointwise(FloatNear(1e-6), {-1.5f, 1.5f}));
    EXPECT_EQ(items[0].P[14], -1.3f);
    head.flags = 2;  // the other side leads with the second axle
    EXPECT_EQ(build(head)[0].P[0], 40);
    // Without the first axle load no vehicle is built, even though the second axle still has a
    // load.
    head.P[0] = 0;
    EXPECT_TRUE(build(head).empty());
}

// Types 26 and 28 share the lorry numbers 1 to 5 but have different axle loads. Lorry 3 weighs 90
// + 180 + 3 × 120 = 630 in the first set and 70 + 150 + 3 × 90 = 490 in the second.
TEST_F(RoadModels, FatigueLorriesOfTables46And47) {
    const float frequent[] = {280, 360, 630, 560, 610};
    const float equivalent[] = {200, 310, 490, 390, 450};
    for (int lorry = 1; lorry <= 5; ++lorry) {
        SCOPED_TRACE(lorry);
        EXPECT_FLOAT_EQ(total(build(catalogue_head(26, lorry)), 0), frequent[lorry - 1]);
        EXPECT_FLOAT_EQ(total(build(catalogue_head(28, lorry)), 0), equivalent[lorry - 1]);
    }
}

// The axle distances are 3.2, 5.2, 1.3 and 1.3 from the front. Counted from the last axle they add
// up to 1.3, 2.6, 7.8 and 11.0, counted from the first to 3.2, 8.4, 9.7 and 11.0. Loads and wheel
// widths must turn round together with the distances.
TEST_F(RoadModels, FatigueLorriesRunFromTheirLastAxleUnlessOnTheSecondSide) {
    TrainRecord head = catalogue_head(26, 3);
    auto items = build(head);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_THAT(positions(items), Pointwise(FloatNear(1e-5), {0.0f, 1.3f, 2.6f, 7.8f, 11.0f}));
    EXPECT_THAT((std::array{items[0].P[0], items[0].P[16], items[4].P[0], items[4].P[16]}),
                ElementsAre(120, 0.27f, 90, 0.22f));
    EXPECT_EQ(items[0].P[17], 0.32f);
    head.flags = 2;
    items = build(head);
    EXPECT_THAT(positions(items), Pointwise(FloatNear(1e-5), {0.0f, 3.2f, 8.4f, 9.7f, 11.0f}));
    // Counted from the front, the second axle follows the steering axle and has the widest contact
    // of 0.54.
    EXPECT_EQ(items[1].P[16], 0.54f);
}

TEST_F(RoadModels, AFatigueLorryBeyondFiveStoresNothing) {
    std::array<TrainRecord, 6> entries{};
    entries[0] = catalogue_head(26, 1);
    entries[0].P[0] = 6;
    int count = 0;
    // The last argument is the room for items. It is one less than the array's size, because the
    // head occupies the first record.
    QDB_LFT_PUT(9, entries, count, 5);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(stored(9).empty());
}

// The axles stand in pairs 1.2 m apart, and the inner axles of the two pairs are 6 m apart. The
// total is 4 × 120 = 480.
TEST_F(RoadModels, FatigueModel3IsTwoTandemsOfFourAxles) {
    TrainRecord head = catalogue_head(27, 1);
    auto items = build(head);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_THAT(positions(items), Pointwise(FloatNear(1e-5), {-4.2f, -3.0f, 3.0f, 4.2f}));
    EXPECT_FLOAT_EQ(total(items, 0), 480);
    EXPECT_EQ(items[0].P[1], 0);
    head.P[2] = 3.0f;
    items = build(head);
    EXPECT_FLOAT_EQ(items[3].P[1], 0.3f);
    EXPECT_FLOAT_EQ(items[3].P[2], -0.3f);
    // The lever of 0.3 that a value in P[2] brings in also scales the head's P[7] into P[3].
    EXPECT_FLOAT_EQ(items[3].P[3], head.P[7] * 0.3f);
}

TEST_F(RoadModels, PedestrianLoadIsOneItem) {
    TrainRecord head = catalogue_head(59, 1);
    // P[9] acts as a plain factor on the load, as it does for the rail models.
    head.P[9] = 1.5f;
    const auto items = build(head);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, 19);
    EXPECT_FLOAT_EQ(items[0].P[0], 1.5f * head.P[0]);
}

}  // namespace
}  // namespace qvx::d::test
