// The road models built from constants: AASHTO, JRA, AS 5100, BRO 2004, CAN/CSA-S6-06 and SNIP / GOST.

#include <gmock/gmock.h>

#include "train_fixture.h"

namespace qvx::d::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Each test takes a catalogue head by type and entry number, changes a few P values or flags, and
// compares the items that build returns. The items are checked by index, so their order is part of
// what is fixed here.
class FurtherRoad : public TrainTest {
  protected:
    // The code letters travel in P[0] as a bit pattern. A numeric conversion to float would change
    // the bits and so the letters, hence the bit_cast. The head comes in by value, so the caller's
    // record stays as it was and can be reused.
    static TrainRecord with_code(TrainRecord head, const char* code) {
        head.P[0] = std::bit_cast<float>(chars_word(code));
        return head;
    }
};

TEST_F(FurtherRoad, AashtoLaneLoadingWithOneOrTwoConcentratedLoads) {
    TrainRecord head = catalogue_head(6, 1);
    EXPECT_THAT(values(build(head)), Pointwise(FloatNear(1e-5), {4.7f, 40.0f}));
    // A distance of 20 in P[3] brings a second concentrated load and moves both to half that
    // distance from the reference point: -10 and 10. Without it the single load of 40 stands
    // alone.
    head.P[3] = 20;
    const auto items = build(head);
    EXPECT_THAT(values(items), Pointwise(FloatNear(1e-5), {4.7f, 40.0f, 40.0f}));
    EXPECT_THAT(positions(items), Pointwise(FloatNear(1e-5), {0.0f, -10.0f, 10.0f}));
    EXPECT_FLOAT_EQ(items[0].P[13], 2 * head.P[6]);
    EXPECT_FLOAT_EQ(items[1].P[3], 40 * head.P[7]);
}

TEST_F(FurtherRoad, AashtoTrucksPlaceTheirAxlesBySide) {
    TrainRecord ht = catalogue_head(8, 1);
    auto items = build(ht);
    // The last item has the lane load with the opposite sign. From the second axle it steps back
    // 4.267 and is 4.267 long, so it cancels the lane load between the two axles.
    EXPECT_THAT(values(items), Pointwise(FloatNear(1e-4), {4.7f, 72.0f, 18.0f, -4.7f}));
    EXPECT_FLOAT_EQ(items[2].P[9], 4.267f);
    EXPECT_FLOAT_EQ(items[3].P[9], -4.267f);
    EXPECT_FLOAT_EQ(items[3].P[10], 4.267f);
    EXPECT_THAT((std::array{items[1].P[14], items[1].P[16], items[1].P[17]}), ElementsAre(-1.8f, 0.51f, 0.25f));
    // Flag 2 turns the truck round: the 18 axle now comes first and its step becomes -4.267.
    ht.flags = 2;
    items = build(ht);
    EXPECT_THAT(values(items), Pointwise(FloatNear(1e-4), {4.7f, 18.0f, 72.0f, -4.7f}));
    EXPECT_FLOAT_EQ(items[1].P[9], -4.267f);

    TrainRecord hst = catalogue_head(9, 1);
    hst.P[3] = -1;  // no removal under the truck
    items = build(hst);
    // The fourth item carries the value 0. It only holds the variable distance to the third axle,
    // between 4.267 and 9.144 in size, written with negative signs.
    EXPECT_THAT(kinds(items), ElementsAre(1, 0, 0, 1, 0));
    EXPECT_THAT(values(items), Pointwise(FloatNear(1e-4), {4.7f, 18.0f, 72.0f, 0.0f, 72.0f}));
    EXPECT_THAT((std::array{items[3].P[10], items[3].P[11]}), ElementsAre(-9.144f, -4.267f));
    // A distance that isn't negative adds two kind-1 items to the five above, one ahead of the
    // first axle and one after the last.
    hst.P[3] = 5;
    EXPECT_THAT(kinds(build(hst)), ElementsAre(1, 1, 0, 0, 1, 0, 1));
}

TEST_F(FurtherRoad, JraTLoadsSideBySide) {
    TrainRecord head = catalogue_head(14, 1);
    auto items = build(head);
    std::vector<float> wheels;
    for (const TrainRecord& item : items) {
        wheels.push_back(item.P[1]);
    }
    // Two wheels of one T load are 1.75 apart, as in -2.25 and -0.5. A lane of 3.0 below takes one
    // T load, placed about the centre, so its first wheel is at -1.75 / 2 = -0.875.
    EXPECT_THAT(wheels, Pointwise(FloatNear(1e-5), {-2.25f, -0.5f, 0.5f, 2.25f}));
    EXPECT_FLOAT_EQ(items[0].P[0], 100);
    head.P[14] = 1e10f;  // at most two T loads, however wide the lane
    EXPECT_EQ(build(head).size(), 4u);
    head.P[14] = 3.0f;
    items = build(head);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].P[1], -0.875f);
    EXPECT_EQ(build(with_code(head, "B"))[0].type, 2);
    TrainRecord b = with_code(head, "B");
    b.P[3] = 8;
    items = build(b);
    EXPECT_EQ(items[0].type, 0);
    // With P[3] set, code B gives wheel items of kind 0 in place of kind 2, each 0.5 * 200 * 1.125
    // = 112.5.
    EXPECT_FLOAT_EQ(items[0].P[0], 0.5f * 200 * 1.125f);
}

TEST_F(FurtherRoad, JraLLoad) {
    const auto items = build(catalogue_head(15, 1));
    EXPECT_THAT(kinds(items), ElementsAre(3, 1));
    EXPECT_THAT(values(items), Pointwise(FloatNear(1e-5), {5.5f, 55.0f}));
    EXPECT_THAT((std::array{items[1].P[9], items[1].P[10]}), ElementsAre(-3, 6));
}

TEST_F(FurtherRoad, As5100Loads) {
    const auto axle = build(catalogue_head(16, 1));
    ASSERT_EQ(axle.size(), 1u);
    EXPECT_EQ(axle[0].P[14], -3.2f);

    for (const int type : {17, 18}) {
        SCOPED_TRACE(type);
        // Type 18 gives the same thirteen items as type 17, with 16 added to each kind checked
        // here.
        const int offset = type == 18 ? 16 : 0;
        const auto items = build(catalogue_head(type, 1));
        ASSERT_EQ(items.size(), 13u);
        EXPECT_EQ(items[0].type, offset + 5);
        EXPECT_EQ(items[7].type, offset + 512);
        EXPECT_EQ(items[8].type, offset);
        // Side 1: the axles run backwards, σ = -1.
        EXPECT_FLOAT_EQ(items[7].P[9], -6.25f);
        // Item 7 has a kind of its own, which the sum over kind offset leaves out, so it is added
        // by hand to reach twelve equal loads.
        EXPECT_FLOAT_EQ(total(items, offset) + items[7].P[0], 12 * items[1].P[0]);
    }

    const auto platform = build(catalogue_head(19, 1));
    // Item 32 is the variable gap of 6 to 15 between two groups of 32 wheels. The 3200 over 64
    // wheels is 50 each on average.
    ASSERT_EQ(platform.size(), 65u);
    EXPECT_FLOAT_EQ(total(platform, 0), 3200);
    EXPECT_THAT((std::array{platform[0].P[1], platform[1].P[1], platform[2].P[1], platform[3].P[1]}),
                ElementsAre(2.0f, 1.1f, -1.1f, -2.0f));
    EXPECT_THAT((std::array{platform[32].P[10], platform[32].P[11], platform[33].P[9]}), ElementsAre(6, 15, 1.8f));
}

TEST_F(FurtherRoad, BroTypes) {
    struct Case {
        int type;
        std::vector<int> kinds;
        float axles;
    };
    const Case cases[] = {
        {51, {5, 0, 0, 512}, 750},
        {52, {0}, 310},
        {53, {5, 0, 0, 512, 512, 0, 512}, 1500},
        {54, {0, 0, 512, 0}, 660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto items = build(catalogue_head(c.type, 1));
        EXPECT_EQ(kinds(items), c.kinds);
        // Axles come in kinds 0 and 512, so the vehicle's weight is the sum of both. The kind-5
        // item is left out. Type 53 has 1500, twice the 750 of type 51.
        EXPECT_FLOAT_EQ(total(items, 0) + total(items, 512), c.axles);
    }
    const auto bro5 = build(catalogue_head(53, 1));
    EXPECT_THAT((std::array{bro5[4].P[9], bro5[4].P[10], bro5[4].P[11], bro5[4].P[12]}),
                ElementsAre(-11.5f, -50, 1.5f, -6));
}

TEST_F(FurtherRoad, CanadianTrucks) {
    struct Case {
        int type;
        const char* code;
        float lane;
        std::vector<float> axles;
    };
    // A lane value of 0 leaves the axles alone, while the 9 of CL3 appears as the first item. MV
    // gives two items, 187.5 + 437.5 = 625, the same total as the five axles of CL1 in type 58.
    const Case cases[] = {
        {57, "CL1", 0, {50, 125, 125, 175, 150}}, {57, "CL2", 0, {50, 125, 125, 175}},
        {57, "CL3", 9, {9, 40, 100, 100}},        {58, "CL1", 0, {50, 140, 140, 175, 120}},
        {58, "MV", 0, {187.5f, 437.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << c.code);
        TrainRecord head = with_code(catalogue_head(c.type, 1), c.code);
        head.P[2] = c.lane;
        EXPECT_THAT(values(build(head)), Pointwise(FloatNear(1e-3), c.axles));
    }
    const auto truck = build(catalogue_head(57, 1));
    EXPECT_THAT(positions(truck), Pointwise(FloatNear(1e-4), {0.0f, -3.6f, -4.8f, -11.4f, -18.0f}));
    EXPECT_EQ(truck[0].P[16], 0.25f);
    EXPECT_EQ(truck[1].P[16], 0.6f);
}

TEST_F(FurtherRoad, SnipAndGostLoads) {
    const auto ak = build(catalogue_head(61, 1));
    EXPECT_THAT(values(ak), Pointwise(FloatNear(1e-4), {8 * 0.98f, 80 * 0.98f, 80 * 0.98f}));
    EXPECT_THAT(positions(ak), Pointwise(FloatNear(1e-6), {0.0f, -0.75f, 0.75f}));

    std::array<TrainRecord, 4> entries{};
    entries[0] = catalogue_head(61, 1);
    entries[0].P[1] = 0;
    // The flags start at 7. The call clears the two low bits, which hold the side, and keeps the
    // 4.
    entries[0].flags = 3 + 4;
    int count = 0;
    QDB_LFT_PUT(5, entries, count, 3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(entries[0].flags, 4);

    TrainRecord hk = catalogue_head(62, 1);
    hk.P[1] = 2;
    const auto items = build(hk);
    ASSERT_EQ(items.size(), 8u);
    // P[1] is the number of vehicles: two of four axles give eight items, and item 4 opens the
    // second vehicle after a gap of 12. An axle load of 0 in P[2] gives an empty list.
    EXPECT_FLOAT_EQ(items[4].P[9], 12);
    EXPECT_FLOAT_EQ(total(items, 0), 8 * 252);
    hk.P[2] = 0;
    EXPECT_TRUE(build(hk).empty());
}

}  // namespace
}  // namespace qvx::d::test
