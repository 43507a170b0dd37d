// The fatigue trains of EN 1991-2 Annex D and the real trains, against the totals and lengths of the code.

#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

#include "train_fixture.h"

namespace qvx::d::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// Fixture for trains picked through P[0], which holds either a plain number or the bits of a text
// code. Both ways go through train(), so they share the same catalogue head and the same cleared
// P[3].
class RealTrains : public TrainTest {
  protected:
    static TrainRecord train(float named) {
        TrainRecord head = catalogue_head(34, 1);
        head.P[0] = named;
        // A zero here asks for the single axles. With the catalogue's own value the train is built
        // as one uniform load instead, which the last test of this fixture relies on.
        head.P[3] = 0;
        return head;
    }
    static TrainRecord coded(const char* code) { return train(std::bit_cast<float>(chars_word(code))); }
    static float span(const std::vector<TrainRecord>& items) {
        // P[9] is the step from the item before, and its sign depends on the side, so the absolute
        // values are summed. The first item's own step is included. The start value must be a
        // float, since std::accumulate keeps its sum in the type of that argument and an int would
        // cut off the decimals at each step.
        return std::accumulate(items.begin(), items.end(), 0.0f,
                               [](float sum, const TrainRecord& item) { return sum + std::abs(item.P[9]); });
    }
};

// Count and total load do not tell all trains apart: 7 and 8 agree in both, and so do 11 and 12. A
// mix-up within these pairs would pass here, so the lengths compared in the next test matter as
// well.
TEST_F(RealTrains, EveryTrainHasItsAxlesAndLoad) {
    struct Total {
        int train;
        std::size_t axles;
        float load;
    };
    const Total totals[] = {
        {1, 54, 6630},  {2, 44, 5300},   {3, 60, 9400},     {4, 30, 5100},  {5, 96, 21600},     {6, 76, 14310},
        {7, 46, 10350}, {8, 46, 10350},  {9, 24, 2960},     {10, 32, 3600}, {11, 46, 11350},    {12, 46, 11350},
        {13, 56, 7800}, {14, 56, 6936},  {15, 64, 9926.4f}, {16, 48, 6296}, {17, 48, 8160},     {18, 52, 8429.2f},
        {19, 40, 6800}, {20, 52, 8840},  {21, 60, 10200},   {22, 42, 5490}, {23, 56, 8135.12f}, {24, 60, 9008},
        {25, 44, 7480}, {26, 56, 10920},
    };
    for (const Total& total : totals) {
        SCOPED_TRACE(total.train);
        const auto items = build(train(static_cast<float>(total.train)));
        EXPECT_EQ(items.size(), total.axles);
        float load = 0;
        for (const TrainRecord& item : items) {
            load += item.P[0];
        }
        EXPECT_NEAR(load, total.load, 0.01);
    }
}

// The catalogue row holds the total load in P[1] and the length in P[2], and the axles have to add
// up to both. The steps end at the last axle, so the distance behind it is added; train 1 with
// 262.1 m and 1.8 m behind leaves 260.3 m for the steps.
TEST_F(RealTrains, AnnexTrainsMatchTheirCatalogueLoadAndLength) {
    // The distance behind the last axle of each train of Annex D.
    const float trailing[] = {1.8f, 2.5f, 4.7f, 3.5f, 2, 1.8f, 1.6f, 2.1f, 2.15f, 1.75f, 1.5f, 2.1f};
    for (int number = 1; number <= 12; ++number) {
        SCOPED_TRACE(number);
        const TrainRecord head = catalogue_head(34, number);
        // The axles are built from a copy, as the untouched head still supplies the expected
        // values below.
        TrainRecord axles = head;
        axles.P[3] = 0;
        const auto items = build(axles);
        float load = 0;
        for (const TrainRecord& item : items) {
            load += item.P[0];
        }
        EXPECT_NEAR(load, head.P[1], 0.01);
        EXPECT_NEAR(span(items) + trailing[number - 1], head.P[2], 0.05);
    }
}

// The first six axles come before the coaches, and 12 coaches of four axles follow: 6 + 48 = 54. A
// coach's first axle has type 3072, which is 2048 + 1024, so the marks fall on items 6, 10, 14 and
// so on.
TEST_F(RealTrains, Train1HasTwelveCoachesMarkedAtTheirFirstAxles) {
    TrainRecord head = train(1);
    head.flags = 2;
    const auto items = build(head);
    ASSERT_EQ(items.size(), 54u);
    EXPECT_FLOAT_EQ(items[0].P[9], 1.4f);
    EXPECT_FLOAT_EQ(items[6].P[9], 3.2f);
    EXPECT_FLOAT_EQ(items[10].P[9], 3.6f);
    EXPECT_EQ(items[6].type, 3072);
    EXPECT_EQ(items[10].type, 3072);
    EXPECT_EQ(items[7].type, 2048);
    // The count of exactly 12 also shows that the six leading axles carry no mark.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const TrainRecord& i) { return i.type == 3072; }), 12);
    EXPECT_EQ(items[0].P[14], -1.435f);
}

TEST_F(RealTrains, WagonTrainsAndBogieLists) {
    auto items = build(train(9));
    ASSERT_EQ(items.size(), 24u);
    EXPECT_FLOAT_EQ(std::abs(items[0].P[9]), 2.15f);
    // Here the marks begin at the very first axle, as the train is six wagons of four axles with
    // nothing in front.
    for (std::size_t wagon = 0; wagon < 6; ++wagon) {
        EXPECT_EQ(items[4 * wagon].type, 3072) << wagon;
        EXPECT_EQ(items[4 * wagon + 1].type, 2048) << wagon;
    }
    items = build(coded("ICE3"));
    ASSERT_EQ(items.size(), 64u);
    // Axles come in pairs, and the second of a pair is at an odd index. Its step from the first is
    // the 2.5 m within the pair, whatever lies between one pair and the next.
    for (std::size_t second = 1; second < items.size(); second += 2) {
        EXPECT_FLOAT_EQ(std::abs(items[second].P[9]), 2.5f);
    }
    items = build(coded("ICE4"));
    EXPECT_EQ(items.size(), 56u);
    std::vector<int> kinds_of_ice4 = kinds(items);
    // This train's axles carry no coach marks at all, unlike those of train 1 and train 9.
    EXPECT_THAT(kinds_of_ice4, Each(2048));
}

TEST_F(RealTrains, TrainsByCodeNumberOrUniformLoad) {
    EXPECT_EQ(build(coded("ICE1")).size(), 56u);
    EXPECT_EQ(build(coded("1")).size(), 54u);
    EXPECT_EQ(build(coded("12")).size(), 46u);
    // As text, numbers reach no further than 12. Train 13 does exist, but it is found through the
    // numeric value 13 in P[0].
    EXPECT_TRUE(build(coded("13")).empty());
    EXPECT_TRUE(build(coded("XYZ")).empty());
    EXPECT_TRUE(build(train(27)).empty());
    EXPECT_TRUE(build(train(0)).empty());

    // This head comes straight from the catalogue with P[3] uncleared, so a single item replaces
    // the 54 axles. Its load is the train's weight over its length, 6630 / 262.1 ≈ 25.3, and P[9]
    // scales the load but not the length.
    TrainRecord uniform = catalogue_head(34, 1);
    uniform.P[9] = 1.2f;
    const auto items = build(uniform);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, 2049);
    EXPECT_FLOAT_EQ(items[0].P[0], 1.2f * 25.3f);
    EXPECT_FLOAT_EQ(items[0].P[10], 262.1f);
}

}  // namespace
}  // namespace qvx::d::test
