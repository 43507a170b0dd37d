// The railway load models against EN 1991-2: LM 71, SW/0 and SW/2, HSLM-A and -B, and the BS 5400 and
// Australian railway loadings.

#include <gmock/gmock.h>

#include "train_fixture.h"

namespace qvx::d::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Fixture for the rail load models. A test takes a head from the catalogue, overwrites single
// entries of P or the flags, runs it through build() and compares the resulting items with the
// figures of the code. Entries of P left alone keep their catalogue values, so an expectation may
// also depend on the catalogue row.
class Railway : public TrainTest {
  protected:
    static TrainRecord coded(TrainRecord head, const char* code) {
        // The characters of the code become the bit pattern of P[0]. A numeric conversion would
        // round the packed word to a nearby float and lose characters, so the bits must be copied
        // as they are.
        head.P[0] = std::bit_cast<float>(chars_word(code));
        return head;
    }
    static std::vector<TrainRecord> of_kind(const std::vector<TrainRecord>& items, int kind) {
        std::vector<TrainRecord> result;
        std::copy_if(items.begin(), items.end(), std::back_inserter(result),
                     [&](const TrainRecord& item) { return item.type == kind; });
        return result;
    }
};

// The uniform 80 runs through and is taken out again by an item of -80 that starts at -3.2 and is
// 6.4 long. That is the stretch of the four point loads of 250, which stand 1.6 apart: 4 × 1.6 =
// 6.4.
TEST_F(Railway, Lm71IsItsDistributedLoadAndFourPointLoads) {
    TrainRecord head = catalogue_head(31, 1);
    head.P[19] = 1;
    const auto items = build(head);
    ASSERT_THAT(kinds(items), ElementsAre(2053, 2048, 2049, 2049, 2048, 2048, 2048, 2048));
    EXPECT_FLOAT_EQ(items[0].P[3], 20);
    EXPECT_EQ(items[0].P[14], -1.435f);
    // The lever 0.7175 is half of the 1.435 that the first item carries in P[14].
    EXPECT_THAT((std::array{items[1].P[1], items[1].P[4], items[1].P[14]}), ElementsAre(0.7175f, 100, 0));
    EXPECT_THAT(values(items), Pointwise(FloatNear(1e-4), {0.0f, 0.0f, 80.0f, -80.0f, 250.0f, 250.0f, 250.0f, 250.0f}));
    EXPECT_THAT((std::array{items[3].P[9], items[3].P[10]}), ElementsAre(-3.2f, 6.4f));
    EXPECT_THAT(from(starts(items), 4), Pointwise(FloatNear(1e-5), {-2.4f, -0.8f, 0.8f, 2.4f}));
    // The vertical loads carry head P[19]; the longitudinal item and the nosing force do not.
    EXPECT_THAT((std::array{items[0].P[8], items[1].P[8], items[2].P[8], items[3].P[8], items[7].P[8]}),
                ElementsAre(0, 0, 1, 1, 1));
}

// P[9] scales the vertical loads, here 80 × 0.8 = 64 and 250 × 0.8 = 200, while the nosing force
// stays at 100. A factor applied to the whole list at once would break this.
TEST_F(Railway, Lm71NosingForceKeepsItsFullValueUnderASmallLoadFactor) {
    TrainRecord head = catalogue_head(31, 1);
    head.P[9] = 0.8f;
    const auto items = build(head);
    EXPECT_FLOAT_EQ(items[1].P[4], 100);
    EXPECT_FLOAT_EQ(items[2].P[0], 64);
    EXPECT_FLOAT_EQ(items[4].P[0], 200);
    // With these four entries at zero their items are left out altogether instead of being stored
    // with a value of zero, and a single item of kind 2049 remains.
    head.P[1] = head.P[3] = head.P[5] = head.P[7] = 0;
    EXPECT_THAT(kinds(build(head)), ElementsAre(2049));
}

// In the second variant a point load is shared as quarter, half and quarter at -a, 0 and +a. The
// load at -2.4 thus gives 62.5 at -3.0, 125 at -2.4 and 62.5 at -1.8, and four loads give 12
// items.
TEST_F(Railway, Lm71PointLoadsSpreadOrDistributed) {
    auto items = build(catalogue_head(31, 2));  // a = 0.6
    const auto points = from(items, 4);
    ASSERT_EQ(points.size(), 12u);
    EXPECT_THAT(from(values(points), 0, 3), Pointwise(FloatNear(1e-4), {62.5f, 125.0f, 62.5f}));
    EXPECT_THAT(from(starts(items), 4), Pointwise(FloatNear(1e-5), {-3.0f, -2.4f, -1.8f, -1.4f, -0.8f, -0.2f, 0.2f,
                                                                    0.8f, 1.4f, 1.8f, 2.4f, 3.0f}));
    items = build(catalogue_head(31, 3));  // a = 6.4
    ASSERT_THAT(kinds(items), ElementsAre(2053, 2048, 2049, 2049));
    // The point loads become a uniform load over the 6.4 m, 0.624 × 250 = 156. As the 80 still
    // runs beneath it, this one item carries the difference of 76 and no separate item of -80 is
    // needed.
    EXPECT_FLOAT_EQ(items[3].P[0], 0.624f * 250 - 80);
    EXPECT_THAT((std::array{items[3].P[9], items[3].P[10]}), ElementsAre(-3.2f, 6.4f));
}

TEST_F(Railway, HeavyLoadsInTwoStretches) {
    struct Case {
        int type;
        float stretch;
        float gap;
        bool narrow;
    };
    for (const Case c :
         {Case{39, 15, 5.3f, true}, Case{32, 15, 5.3f, true}, Case{40, 25, 7, false}, Case{33, 25, 7, false}}) {
        SCOPED_TRACE(c.type);
        TrainRecord head = catalogue_head(c.type, 1);
        head.flags |= 64;
        const auto items = build(head);
        ASSERT_THAT(kinds(items), ElementsAre(2048, 2049, 2049));
        EXPECT_THAT(from(starts(items), 1), Pointwise(FloatNear(1e-5), {-(c.stretch + c.gap / 2), c.gap / 2}));
        EXPECT_EQ(items[2].P[10], c.stretch);
        // The loads with 15 m stretches are set off the track axis by a eighteenth of the gauge,
        // 1.435 / 18 ≈ 0.08, with opposite signs in P[1] and P[2]. The loads with 25 m stretches
        // have no such eccentricity.
        EXPECT_FLOAT_EQ(items[1].P[1], c.narrow ? 1.435f / 18 : 0.0f);
        EXPECT_FLOAT_EQ(items[2].P[2], c.narrow ? -1.435f / 18 : 0.0f);
        EXPECT_FLOAT_EQ(items[1].P[3], head.P[7]);
    }
}

// The axle count follows from N as 2N + 14, so 18 coaches give 50 and 11 give 36. For these two
// trains the length is (N + 2) × D + 37.525: 20 × 18 + 37.525 = 397.525 and 13 × 27 + 37.525 =
// 388.525.
TEST_F(Railway, UniversalTrainsOfHslmA) {
    // Table E.4 of EN 1991-2: A1 has N = 18 coaches of D = 18 m with d = 2.0; A10 N = 11, D = 27, d = 2.0.
    struct Case {
        int item;
        const char* code;
        std::size_t axles;
        float length;
    };
    // A number above 10, however large, is built as A10.
    for (const Case c : {Case{1, "A1", 50, 397.525f}, Case{10, "A10", 36, 388.525f}, Case{10, "A12", 36, 388.525f},
                         Case{10, "A9E9", 36, 388.525f}}) {
        SCOPED_TRACE(c.code);
        TrainRecord head = coded(catalogue_head(41, c.item), c.code);
        head.flags = 2;
        const auto items = build(head);
        ASSERT_EQ(items.size(), c.axles);
        EXPECT_NEAR(starts(items).back(), c.length, 1e-3);
        EXPECT_FLOAT_EQ(items[0].P[0], head.P[1]);
        EXPECT_EQ(items[0].type, 1024);
        EXPECT_EQ(items[0].P[8], 0);
    }
}

// Without a letter code the number of forces comes from P[2]: a head of type 41 with P[0] cleared
// and P[2] = 3 gives three items, and a count of zero gives an empty list.
TEST_F(Railway, HslmBIsItsPointForcesAtTheirSpacing) {
    TrainRecord head = catalogue_head(42, 1);
    auto items = build(head);
    ASSERT_EQ(items.size(), 10u);
    EXPECT_FLOAT_EQ(items[1].P[9], -3.25f);
    EXPECT_EQ(build(coded(head, "B1")).size(), 10u);
    TrainRecord from_a = catalogue_head(41, 1);
    from_a.P[0] = 0;
    from_a.P[2] = 3;
    EXPECT_EQ(build(from_a).size(), 3u);
    head.P[2] = 0;
    EXPECT_TRUE(build(head).empty());
}

// The lower load of 25 is one base item. The higher load is reached by adding a further 25 in two
// items that start at -100 and at 0, next to the single load of 200.
TEST_F(Railway, Bs5400RailwayLoading) {
    TrainRecord head = catalogue_head(36, 1);
    auto items = build(head);
    ASSERT_THAT(kinds(items), ElementsAre(1, 0, 1, 1));
    EXPECT_THAT(values(items), ElementsAre(25, 200, 25, 25));
    EXPECT_THAT(starts(items), ElementsAre(0, 0, -100, 0));
    EXPECT_FLOAT_EQ(items[0].P[3], head.P[7]);
    // With both intensities equal there is no difference left to add, so the two extra items drop
    // out and the base load and the 200 remain.
    head.P[1] = head.P[2];
    EXPECT_EQ(build(head).size(), 2u);
}

// Four items are fixed and twelve axle groups add five items each, 4 + 12 × 5 = 64. In a group,
// four axles stand 1.7, 1.1 and 1.7 apart, and an item of kind 1 starts at the last axle, which is
// why -6.5 appears twice.
TEST_F(Railway, AustralianRailwayTraffic) {
    TrainRecord head = catalogue_head(37, 1);
    auto items = build(head);
    ASSERT_EQ(items.size(), 64u);
    EXPECT_FLOAT_EQ(total(items, 0), 360 + (2 + 4 * 12) * 300);
    EXPECT_EQ(of_kind(items, 1).size(), 12u);
    EXPECT_THAT(from(starts(items), 2, 5), Pointwise(FloatNear(1e-5), {-2.0f, -3.7f, -4.8f, -6.5f, -6.5f}));
    head.P[3] = 10;
    items = build(head);
    EXPECT_EQ(items.size(), 4u + 12 * 4);
    // P[3] is measured from the first axle of a group to the first of the next. The group itself
    // is 1.7 + 1.1 + 1.7 = 4.5 long, so the step from its last axle is 10 - 4.5 = 5.5.
    EXPECT_FLOAT_EQ(items[6].P[9], -5.5f);
    // Without axle groups the four fixed items are still built.
    head.P[2] = 0;
    EXPECT_EQ(build(head).size(), 4u);
}

}  // namespace
}  // namespace qvx::d::test
