// The vehicles of IRC 6 and STANAG 2021 read from their class tables.

#include <gmock/gmock.h>

#include "train_fixture.h"

namespace qvx::d::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Fixture for vehicles looked up in a table. irc() names the vehicle by a text code whose bits go
// into P[0], whereas military() passes the class and the number of the vehicle within it as plain
// values in P[0] and P[1].
class TableVehicles : public TrainTest {
  protected:
    static TrainRecord irc(const char* code) {
        TrainRecord head = catalogue_head(10, 1);
        head.P[0] = std::bit_cast<float>(chars_word(code));
        return head;
    }
    static TrainRecord military(float vehicle_class, float vehicle) {
        TrainRecord head = catalogue_head(20, 1);
        head.P[0] = vehicle_class;
        head.P[1] = vehicle;
        return head;
    }
};

// The wheeled vehicle of 40 is two axles of four wheels, 1.2 m apart and centred on the origin,
// with 10 kN to the unit: 40 × 10 = 400. With 30 in P[1] a single row of four wheels is left.
TEST_F(TableVehicles, IrcClassAaWheeledAndTracked) {
    TrainRecord head = irc("AA");
    head.P[1] = 40;
    head.P[19] = 1;
    auto items = build(head);
    ASSERT_EQ(items.size(), 8u);
    EXPECT_FLOAT_EQ(total(items, 0), 400);
    EXPECT_THAT((std::array{items[0].P[1], items[1].P[1], items[2].P[1], items[3].P[1]}),
                ElementsAre(1.1f, 0.5f, -0.5f, -1.1f));
    EXPECT_THAT((std::array{items[0].P[9], items[4].P[9], items[7].P[8]}), ElementsAre(-0.6f, 1.2f, 1));
    head.P[1] = 30;
    EXPECT_EQ(build(head).size(), 4u);

    head = irc("AAT");
    head.P[1] = 70;
    items = build(head);
    ASSERT_EQ(items.size(), 1u);
    // The tracked vehicle is a uniform load over the length of its tracks, 700 / 3.6 ≈ 194.4,
    // starting half that length before the origin.
    EXPECT_FLOAT_EQ(items[0].P[0], 700 / 3.6f);
    EXPECT_THAT((std::array{items[0].P[9], items[0].P[10], items[0].P[14], items[0].P[16]}),
                ElementsAre(-1.8f, 3.6f, -2.05f, 0.85f));
    EXPECT_TRUE(build(irc("PD")).empty());
}

// One train has eight axles and weighs 10 × (5.4 + 22.8 + 27.2) = 554 for class A and 10 × (3.2 +
// 13.6 + 16.4) = 332 for class B.
TEST_F(TableVehicles, IrcClassATrainsFollowEachOther) {
    TrainRecord head = irc("A");
    head.P[16] = 20;
    head.P[5] = 0;
    auto items = build(head);
    ASSERT_EQ(items.size(), 8u);
    EXPECT_FLOAT_EQ(total(items, 0), 10 * (2 * 2.7f + 2 * 11.4f + 4 * 6.8f));
    EXPECT_THAT((std::array{items[2].P[16], items[2].P[17], items[2].P[14]}), ElementsAre(0.5f, 0.25f, -1.8f));
    TrainRecord class_b = irc("B");
    class_b.P[16] = 20;
    class_b.P[5] = 0;
    const auto b_items = build(class_b);
    EXPECT_FLOAT_EQ(total(b_items, 0), 10 * (2 * 1.6f + 2 * 6.8f + 4 * 4.1f));
    EXPECT_EQ(b_items[0].P[16], 0.175f);
    // A negative value builds further trains behind the first, here two, so 3 × 8 = 24 items. The
    // first axle of a following train has type 512 and stands 20 behind the train before it.
    head.P[16] = -2;
    items = build(head);
    ASSERT_EQ(items.size(), 24u);
    const float sigma = -1;  // side 1
    for (const std::size_t first : {8u, 16u}) {
        EXPECT_EQ(items[first].type, 512) << first;
        EXPECT_FLOAT_EQ(items[first].P[9], 20 * sigma) << first;
    }
    // P[5] adds three items to a train, 3 × 11 = 33. The second train then opens with one of these
    // at index 11, which takes the mark of 512 on top of its own kind 1, and its first axle is the
    // plain item after it.
    head.P[5] = 1;
    items = build(head);
    ASSERT_EQ(items.size(), 33u);
    EXPECT_EQ(items[11].type, 513);
    EXPECT_EQ(items[12].type, 0);
    // The step leads back from the start of the added item to the axle: -0.8 + 8.3 = 7.5, and with
    // the sign of side 1 the result is 7.5.
    EXPECT_FLOAT_EQ(items[12].P[9], (0 - (-0.8f + 8.3f)) * sigma);
}

TEST_F(TableVehicles, IrcClassVehicles) {
    EXPECT_THAT(values(build(irc("5R"))), Pointwise(FloatNear(1e-4), {10.0f, 22.0f, 22.0f}));
    EXPECT_THAT(values(build(irc("5S"))), Pointwise(FloatNear(1e-4), {21.0f, 34.0f}));
    const auto rigid70 = build(irc("70R"));
    ASSERT_EQ(rigid70.size(), 7u);
    EXPECT_FLOAT_EQ(rigid70[0].P[9], -0.61f);
    EXPECT_FLOAT_EQ(rigid70[1].P[9], -3.68f);
    // P[14] holds the distance between the wheel centres, which is the overall width less one
    // wheel width: 2.79 - 0.61 = 2.18. The tracked vehicle below follows the same rule with 2.9 -
    // 0.84 = 2.06.
    EXPECT_FLOAT_EQ(rigid70[0].P[14], -(2.79f - 0.61f));
    const auto tracked = build(irc("70T"));
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_FLOAT_EQ(tracked[0].P[0], 700 / 4.57f);
    EXPECT_FLOAT_EQ(tracked[0].P[14], -(2.9f - 0.84f));
    EXPECT_FLOAT_EQ(tracked[0].P[16], 0.84f);
    EXPECT_TRUE(build(irc("3T")).empty());  // class 3 has no tracked vehicle
}

// The force covers 3.66 + 0.91 = 4.57 on either side. Starting at -0.91 it reaches to 3.66, and
// starting at -3.66 it reaches to 0.91, so the two cases mirror each other.
TEST_F(TableVehicles, IrcVehicleTransverseForceSpansTheVehicle) {
    // "5S": axles 0.61 and 3.05 behind each other; the vehicle ends 1.52 behind its reference point.
    struct Case {
        int flags;
        float offset;
    };
    for (const Case c : {Case{1, -0.91f}, Case{2, -3.66f}}) {
        SCOPED_TRACE(c.flags);
        TrainRecord head = irc("5S");
        head.flags = c.flags;
        head.P[5] = 1;
        const auto items = build(head);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[2].type, 1);
        EXPECT_FLOAT_EQ(items[2].P[10], 3.66f + 0.91f);
        EXPECT_FLOAT_EQ(items[2].P[9], c.offset);
        EXPECT_NE(items[2].P[4], 0);
    }
}

// An unknown class must be reported with the type of its head and leave nothing under the load
// case. The message names the family of vehicles, so the expected routine depends on the type.
TEST_F(TableVehicles, UnknownClassesStoreNothing) {
    for (const TrainRecord& head : {irc("99R"), military(45, 3)}) {
        SCOPED_TRACE(head.type);
        std::array<TrainRecord, 10> entries{};
        entries[0] = head;
        int count = 0;
        QDB_LFT_PUT(5, entries, count, 9);
        // The check stops the test before back() is called on an empty list. Messages of both
        // passes collect in the same process, so back() is the newest one.
        ASSERT_FALSE(process_.messages().empty());
        EXPECT_EQ(process_.messages().back().number, -102);
        EXPECT_EQ(process_.messages().back().routine,
                  head.type == 10 ? "QDB_LFT_PUT:UNKNOWN IRC-TRAIN" : "QDB_LFT_PUT:UNKNOWN MLC-TRAIN");
        EXPECT_EQ(process_.messages().back().integers, std::vector<std::int32_t>{head.type});
        EXPECT_TRUE(stored(5).empty());
    }
}

// The axle steps are 3.66, 2.13, 6.71 and 1.83, in total 14.33. The transverse force is spread
// over that length and scaled by P[5]: 2 × 45 / 14.33 ≈ 6.28.
TEST_F(TableVehicles, MilitaryClassVehicles) {
    TrainRecord wheeled = military(150, 3);
    wheeled.P[5] = 2;
    auto items = build(wheeled);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_THAT(from(values(items), 0, 5), Pointwise(FloatNear(1e-3), {199.6f, 381.0f, 381.0f, 290.3f, 290.3f}));
    EXPECT_THAT(positions(from(items, 0, 5)), Pointwise(FloatNear(1e-4), {0.0f, -3.66f, -5.79f, -12.5f, -14.33f}));
    EXPECT_FLOAT_EQ(items[5].P[10], 3.66f + 2.13f + 6.71f + 1.83f);
    EXPECT_FLOAT_EQ(items[5].P[4], 2 * 45 / 14.33f);
    EXPECT_FLOAT_EQ(items[5].P[5], 2.2f);

    // Vehicle 1 of a class is a single axle, 2 the tracked vehicle and 3 the wheeled one.
    items = build(military(150, 1));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].P[0], 381);

    TrainRecord tracked = military(150, 2);
    tracked.P[16] = 0;
    items = build(tracked);
    ASSERT_EQ(items.size(), 1u);
    // The weight is spread over the track length, 1360.8 / 7.32 ≈ 185.9, and the load starts half
    // that length before the origin.
    EXPECT_FLOAT_EQ(items[0].P[0], 1360.8f / 7.32f);
    EXPECT_THAT((std::array{items[0].P[9], items[0].P[10], items[0].P[7]}), ElementsAre(-3.66f, 7.32f, 1.9f));
}

}  // namespace
}  // namespace qvx::d::test
