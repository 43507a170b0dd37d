// Load model 3 and the special vehicles SV and SOV, with and without accompanying load model 1 traffic.

#include <gmock/gmock.h>

#include "qvx/q/testkit/faults.h"
#include "train_fixture.h"

namespace qvx::d::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Fixture for the heavy vehicles. vehicle() fills P[0] to P[3], where P[3] selects the
// accompanying traffic: zero for none, a stored load case, or a value that leads to the
// catalogue's load model 1. The items of the vehicle itself are of kind 8, while the traffic has
// other kinds, so the helpers filter by kind to look at one part of the list.
class SpecialVehicles : public TrainTest {
  protected:
    /// A head of `type` with the given P[0] to P[3], moving at `speed` (P[17]) on side 1.
    static TrainRecord vehicle(int type, std::array<float, 4> values, float speed = 20) {
        TrainRecord head = catalogue_head(type, 1);
        // Just the first four entries are replaced; the rest of P keeps the values of the
        // catalogue row.
        std::copy(values.begin(), values.end(), head.P);
        head.P[17] = speed;
        return head;
    }
    /// The longitudinal offsets P[9] of the items of `kind`.
    static std::vector<float> offsets(const std::vector<TrainRecord>& items, int kind) {
        std::vector<float> result;
        for (const TrainRecord& item : items) {
            if (item.type == kind) {
                result.push_back(item.P[9]);
            }
        }
        return result;
    }
    /// Stores under `loadcase` a load model 1 train with a tandem axle load of 111 and a lane load of 4.
    static void store_accompanying_train(int loadcase) {
        // The array holds the head and the three items that a load model 1 train needs, which are
        // the lane load and two axles. The room passed below is therefore 3.
        std::array<TrainRecord, 4> accompanying{};
        accompanying[0] = catalogue_head(21, 1);
        accompanying[0].P[1] = 111;
        accompanying[0].P[3] = 4;
        int count = 0;
        QDB_LFT_PUT(loadcase, accompanying, count, 3);
    }
    static std::vector<TrainRecord> of_kind(const std::vector<TrainRecord>& items, int kind) {
        std::vector<TrainRecord> result;
        std::copy_if(items.begin(), items.end(), std::back_inserter(result),
                     [&](const TrainRecord& item) { return item.type == kind; });
        return result;
    }
};

// The number of lines is the total over the line load, 600 / 150 = 4, and a line is two wheels of
// 75 at the same position. That is why each position appears twice.
TEST_F(SpecialVehicles, LoadModel3IsAxleLinesOfTwoOrThreeWheels) {
    const auto items = build(vehicle(23, {600, 150, 0, 0}));
    ASSERT_EQ(items.size(), 8u);
    EXPECT_FLOAT_EQ(total(items, 8), 600);
    EXPECT_THAT(positions(items), Pointwise(FloatNear(1e-5), {0.0f, 0.0f, 1.5f, 1.5f, 3.0f, 3.0f, 4.5f, 4.5f}));
    EXPECT_THAT((std::array{items[0].P[0], items[0].P[1], items[1].P[1], items[0].P[16], items[0].P[17]}),
                ElementsAre(75, -0.75f, 0.75f, 1.2f, 0.15f));
    EXPECT_EQ(items[0].P[8], 1);

    // Lines of 240 have three wheels of 80. The total needs 3000 / 240 = 12.5 lines, so 12 full
    // lines are followed by one carrying the remaining 120, or 40 per wheel.
    const auto heavy = build(vehicle(23, {3000, 240, 0, 0}));
    EXPECT_EQ(heavy.size(), 13u * 3);
    EXPECT_FLOAT_EQ(heavy[0].P[0], 80);
    EXPECT_FLOAT_EQ(heavy[38].P[0], 40);  // the partial line of 120
}

// Converting a quotient beyond the range of int is undefined in C++, so the line count has to be
// limited before it becomes an integer. The expected outcome is a message with nothing stored.
TEST_F(SpecialVehicles, ALoadModel3OfMoreLinesThanAnyIntegerIsBeyondTheCapacity) {
    // 1e30 kN of lines of 150 kN: more lines than an int counts, and more than any train can hold.
    std::vector<TrainRecord> entries(101);
    entries[0] = vehicle(23, {1e30f, 150, 0, 0});
    int count = 0;
    QDB_LFT_PUT(7, entries, count, 100);
    // This must stop the test when it fails, since back() on an empty list of messages is
    // undefined.
    ASSERT_FALSE(process_.messages().empty());
    EXPECT_EQ(process_.messages().back().routine, "QDB_LFT_PUT:NEW");
    EXPECT_TRUE(stored(7).empty());
    EXPECT_TRUE(of_kind(build(vehicle(23, {-1e30f, 150, 0, 0})), 8).empty()) << "a negative total has no lines";
}

// 1000 / 150 gives six full lines and a seventh with the remaining 100, so its two wheels carry 50
// each. On side 2 the list starts with that line and the positions run negative, to 6 × -1.5 = -9.
TEST_F(SpecialVehicles, ThePartialLineOfLoadModel3LeadsOnTheSecondSide) {
    TrainRecord head = vehicle(23, {1000, 150, 0, 0});
    auto items = build(head);
    ASSERT_EQ(items.size(), 14u);
    EXPECT_FLOAT_EQ(items[0].P[0], 75);
    EXPECT_FLOAT_EQ(items[13].P[0], 50);
    head.flags = 2;
    items = build(head);
    EXPECT_FLOAT_EQ(items[0].P[0], 50);
    EXPECT_FLOAT_EQ(items[13].P[0], 75);
    EXPECT_FLOAT_EQ(positions(items).back(), -9.0f);
}

TEST_F(SpecialVehicles, TheLongVehiclesOpenTheirGapBehindTheirLine) {
    struct Case {
        float total;
        int side;
        int line;
    };
    for (const Case c : {Case{2400, 1, 7}, Case{3000, 1, 8}, Case{3000, 2, 9}, Case{4500, 1, 16}}) {
        SCOPED_TRACE(testing::Message() << c.total << " side " << c.side);
        TrainRecord head = vehicle(23, {c.total, c.total == 4500 ? 150.0f : 200.0f, 200, 0});
        head.flags = c.side;
        const auto items = build(head);
        const float d = c.side == 2 ? -1 : 1;
        const auto lines = offsets(items, 8);
        std::vector<float> first_wheels;
        // Lines of 150 and 200 have two wheels, and the second wheel has no step of its own.
        // Taking every other item leaves one step per line.
        for (std::size_t i = 0; i < lines.size(); i += 2) {
            first_wheels.push_back(lines[i]);
        }
        // The first line has no line before it, so its step is not compared.
        for (std::size_t line = 1; line < first_wheels.size(); ++line) {
            EXPECT_FLOAT_EQ(first_wheels[line], static_cast<int>(line) + 1 == c.line ? 12 * d : 1.5f * d) << line;
        }
    }
}

// The lane load is not split around the vehicle. It runs through with 27, and a second item of -27
// cancels it over the vehicle and 25 m on either side. Here 12 lines span 11 steps of 1.5, the gap
// adds 12 - 1.5 = 10.5, and the two clear distances add 50.
TEST_F(SpecialVehicles, AccompanyingTrafficLeavesOutTheFreeZone) {
    // No train is stored under load case 300: load model 1's first lane accompanies the vehicle.
    std::array<TrainRecord, 40> entries{};
    entries[0] = vehicle(23, {2400, 200, 200, 300});
    int count = 0;
    QDB_LFT_PUT(0, entries, count, 39);
    // The terms are the lane load, the item that cancels it, 12 lines of two wheels, and the two
    // tandem axles. The head is not counted, so the last item is entries[28].
    ASSERT_EQ(count, 1 + 1 + 24 + 2);
    EXPECT_FLOAT_EQ(entries[0].P[4], 2.5f);
    EXPECT_EQ(entries[1].type, 2129);
    EXPECT_FLOAT_EQ(entries[1].P[0], 27);
    EXPECT_EQ(entries[2].type, 2129);
    EXPECT_FLOAT_EQ(entries[2].P[0], -27);
    EXPECT_FLOAT_EQ(entries[2].P[10], 77.0f);  // 1.5 × 11 + 50 + 10.5
    // The free zone begins 77 before the end of the cancelled stretch, and the vehicle's first
    // line stands 25 inside it, at -52.
    EXPECT_FLOAT_EQ(entries[3].P[9], -(77.0f - 25));
    EXPECT_EQ(entries[27].type, 2576);
    EXPECT_FLOAT_EQ(entries[27].P[0], 300);
    // P[9] is a step from the item before, so the first tandem axle is placed from the vehicle's
    // last line and the second follows 1.2 behind the first.
    EXPECT_FLOAT_EQ(entries[27].P[9], 25.2f);
    EXPECT_EQ(entries[28].type, 2064);
    EXPECT_FLOAT_EQ(entries[28].P[9], 1.2f);
}

TEST_F(SpecialVehicles, AccompanyingTrafficFromTheCatalogueOrAStoredTrain) {
    // A value just below a hundred is the tandem axle load of the row above it.
    auto items = build(vehicle(23, {600, 150, 0, 250}));
    EXPECT_FLOAT_EQ(of_kind(items, 2576).at(0).P[0], 250);
    EXPECT_FLOAT_EQ(items[0].P[0], 27);

    store_accompanying_train(7);
    // The 7 is a load case under which a train is stored, so that train is used: its lane load of
    // 4 gives 4 × 3 = 12 and its axles 111, instead of the catalogue's 27 and 300.
    items = build(vehicle(23, {600, 150, 0, 7}));
    EXPECT_FLOAT_EQ(items[0].P[0], 12);
    EXPECT_FLOAT_EQ(of_kind(items, 2576).at(0).P[0], 111);
}

TEST_F(SpecialVehicles, AStoredAccompanyingTrainThatCannotBeReadEndsTheBuild) {
    // One read failing at each point in turn: the vehicle is built with the stored accompanying train, or not
    // at all with a message, never with load model 1's catalogue row in the stored train's place.
    store_accompanying_train(7);
    // Each pass lets one more read succeed before the failure, so the failure moves through the
    // build read by read. The loop ends at the first pass in which no failure occurred, as the
    // build then needs no further reads. The limit of 20 keeps it from running on if that never
    // happens.
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 20);
        const std::size_t messages_before = process_.messages().size();
        std::array<TrainRecord, 40> entries{};
        entries[0] = vehicle(23, {600, 150, 0, 7});
        int count = 0;
        // Declared outside the block because the fault object is gone by the time the count is
        // checked.
        int failures = 0;
        {
            // The faults last just for this block. The checks after it, and the next pass, work on
            // a database that reads normally again.
            const q::testkit::InjectedFaults faults(q::databases().current_database(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            QDB_LFT_PUT(0, entries, count, 39);
            failures = faults.failures();
        }
        if (count == 0) {
            // Exactly one new message is expected, so a failure is neither silent nor reported
            // twice.
            ASSERT_EQ(process_.messages().size(), messages_before + 1);
            EXPECT_EQ(process_.messages().back().number, q::message_number::storage_failed);
        } else {
            EXPECT_FLOAT_EQ(entries[1].P[0], 12) << "the stored lane load of 4 kN/m2 over 3 m";
            const auto items = std::vector<TrainRecord>(entries.begin() + 1, entries.begin() + 1 + count);
            EXPECT_FLOAT_EQ(of_kind(items, 2576).at(0).P[0], 111);
        }
        if (failures == 0) {
            // A pass without a failure has to build the train; an empty result there would have
            // another cause.
            EXPECT_GT(count, 0);
            break;
        }
    }
}

// At a speed of 0.005 the vehicle's wheels are left out, but the traffic is still built together
// with the item that clears the space around the vehicle.
TEST_F(SpecialVehicles, AStationaryVehicleKeepsOnlyItsLaneLoads) {
    const auto items = build(vehicle(23, {600, 150, 0, 300}, 0.005f));
    std::vector<int> kinds;
    for (const TrainRecord& item : items) {
        kinds.push_back(item.type);
    }
    EXPECT_THAT(kinds, ElementsAre(2129, 2129, 2576, 2064));
}

// The factor depends on the speed. At 20 an axle of 130 becomes 130 × 1.16 = 150.8 and one of 165
// becomes 165 × 1.12 = 184.8, while at 1.5 the axle loads stay as they are.
TEST_F(SpecialVehicles, SvVehiclesWithTheirSpeedFactors) {
    struct Case {
        float total;
        float speed;
        int axles;
        float axle;
    };
    const Case cases[] = {
        {80, 20, 6, 130 * 1.16f}, {80, 1.5f, 6, 130}, {100, 20, 6, 165 * 1.12f}, {190, 1.5f, 12, 165}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " at " << c.speed);
        const auto items = build(vehicle(55, {c.total, 0, 1.2f, 0}, c.speed));
        ASSERT_EQ(items.size(), static_cast<std::size_t>(c.axles));
        EXPECT_FLOAT_EQ(items[0].P[0], c.axle);
        EXPECT_EQ(items[0].P[14], -2.65f);
    }
}

TEST_F(SpecialVehicles, Sv196HasItsTractorBehindOrInFront) {
    TrainRecord head = vehicle(55, {196, 0, 1.2f, 0}, 1);
    auto items = build(head);
    ASSERT_EQ(items.size(), 12u);
    EXPECT_FLOAT_EQ(total(items, 8), 9 * 165 + 2 * 180 + 100);
    EXPECT_THAT(offsets(items, 8),
                Pointwise(FloatNear(1e-6), {0.0f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 4.0f, 1.6f, 4.4f}));
    EXPECT_FLOAT_EQ(items[11].P[0], 100);
    head.flags = 2;
    items = build(head);
    EXPECT_THAT(offsets(items, 8), Pointwise(FloatNear(1e-6), {0.0f, -4.4f, -1.6f, -4.0f, -1.2f, -1.2f, -1.2f, -1.2f,
                                                               -1.2f, -1.2f, -1.2f, -1.2f}));
    EXPECT_FLOAT_EQ(items[0].P[0], 100);
}

TEST_F(SpecialVehicles, SovIsTractorUnitsAndTrailerLinesAroundTheirGap) {
    // SOV 250 with one unit in front and one behind: 6 and 5 lines of 225 kN, units of 100 + 3 × 165.
    const auto items = build(vehicle(56, {250, 11, 0, 0}, 1));
    // The terms are eight axles of the two units, 11 lines of two wheels, and the item that stands
    // for the gap.
    ASSERT_EQ(items.size(), 8u + 22 + 1);
    EXPECT_FLOAT_EQ(total(items, 8), 2 * (100 + 3 * 165) + 11 * 225);
    const std::vector<float> expected = {0,    1.35f, 1.35f, 1.85f,  // the unit in front, in reverse order
                                         5,    0,     1.5f,  0,     1.5f, 0, 1.5f, 0, 1.5f, 0,  // five lines
                                         0,    0,     1.5f,  0,     1.5f, 0, 1.5f, 0, 1.5f, 0,
                                         1.5f, 0,  // six lines behind the gap
                                         5,    1.35f, 1.35f, 1.85f};
    EXPECT_THAT(offsets(items, 8), Pointwise(FloatNear(1e-6), expected));
    // Four axles of the front unit and ten wheels of its five lines come first, so the gap item is
    // at index 14. It is of another kind and missing from the offsets above, where the line behind
    // it shows a step of 0.
    const TrainRecord& gap = items[4 + 10];
    EXPECT_EQ(gap.type, 2129);
    EXPECT_THAT((std::array{gap.P[10], gap.P[11]}), ElementsAre(1.5f, 40));
    EXPECT_THAT((std::array{items[4].P[1], items[5].P[1], items[4].P[14]}), ElementsAre(0.925f, -0.925f, -0.8f));
}

// The two items for the gap and the rear zone are appended even when there is neither speed nor
// traffic. With no lane load to cancel, their kind and load are zero, but their lengths are still
// filled in.
TEST_F(SpecialVehicles, AStationarySovWithoutTrafficAppendsTwoEmptyItems) {
    const auto items = build(vehicle(56, {250, 11, 0, 0}, 0));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].type, 0);
    EXPECT_EQ(items[0].P[0], 0);
    EXPECT_THAT((std::array{items[0].P[10], items[0].P[11]}), ElementsAre(1.5f, 40));
    // Z2 + c = 9.55 + 1.5 × 5 + 2.5 + 2.5
    EXPECT_FLOAT_EQ(items[1].P[10], 9.55f + 7.5f + 5.0f);
}

TEST_F(SpecialVehicles, AStationarySovLeavesTheLaneLoadOutOverItsGapAndRearZone) {
    // Load model 1's first lane (9 kN/m² over 3 m) accompanies; nothing of it may come back over the gap.
    const auto items = build(vehicle(56, {250, 11, 0, 300}, 0));
    ASSERT_THAT(kinds(items), ElementsAre(2129, 2129, 2129, 2129, 2576, 2064));
    // One lane load of 27 stands against three items of -27, for the front zone, the gap and the
    // rear zone.
    EXPECT_THAT(from(values(items), 0, 4), ElementsAre(27, -27, -27, -27));
    EXPECT_THAT((std::array{items[2].P[10], items[2].P[11]}), ElementsAre(1.5f, 40));
    EXPECT_FLOAT_EQ(items[3].P[10], 9.55f + 7.5f + 5.0f);
    // The gap item carries -27 in P[6] as well as in P[0].
    EXPECT_EQ(items[2].P[6], -27);
}

}  // namespace
}  // namespace qvx::d::test
