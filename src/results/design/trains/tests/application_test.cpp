// Applying stored trains along axes: the loads written, integrated over their points and areas.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

#include "qvx/d/train_application.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/results/testkit/axis_fixture.h"
#include "train_fixture.h"

namespace qvx::d::test {
namespace {

using results::testkit::AxisFixture;
using results::testkit::FixtureLane;
using results::testkit::FixtureSupport;
using ::testing::ElementsAre;

constexpr int train_case = 5;
constexpr int target_case = 7;

/// A stored load record: its form, direction and points.
struct Load {
    int form = 0;
    int direction = 0;
    std::vector<std::array<float, 4>> points;  ///< value, x, y, z
};

float distance(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return std::hypot(a[1] - b[1], a[2] - b[2], a[3] - b[3]);
}

/// The total of a load: a point's value, a line's or polyline's integral, a polygon's area times its value.
float total_of(const Load& load) {
    const auto& p = load.points;
    switch (load.form / 10 * 10) {
        case 100:
            return p[0][0];
        case 110:
        case 140: {
            float sum = 0;
            for (std::size_t k = 1; k < p.size(); ++k) {
                sum += 0.5f * (p[k - 1][0] + p[k][0]) * distance(p[k - 1], p[k]);
            }
            return sum;
        }
        case 120: {
            geo::Vec3f twice_area;
            float value = 0;
            for (std::size_t k = 0; k < p.size(); ++k) {
                const auto& a = p[k];
                const auto& b = p[(k + 1) % p.size()];
                twice_area += geo::cross(geo::Vec3f{a[1], a[2], a[3]}, geo::Vec3f{b[1], b[2], b[3]});
                value += a[0] / static_cast<float>(p.size());
            }
            return 0.5f * geo::length(twice_area) * value;
        }
        default:
            ADD_FAILURE() << "form " << load.form;
            return 0;
    }
}

class Application : public TrainTest {
  protected:
    /// A user train of point loads of 100 kN at the given offsets (P[9]) and limits (P[10]).
    static TrainRecord user_head(float repetition = 0, int side_bits = 0) {
        TrainRecord head = catalogue_head(21, 1);
        head.P[0] = std::bit_cast<float>(chars_word("USER"));
        head.P[4] = 0;  // no remaining-area load
        head.P[16] = repetition;
        head.flags = side_bits;
        return head;
    }

    static TrainRecord point_item(float offset, float limit = 0) {
        TrainRecord item{};
        item.kind = 301;
        item.P[0] = 100;
        item.P[8] = 1;
        item.P[9] = offset;
        item.P[10] = limit;
        return item;
    }

    /// Stores the train of `head` under the train's load case.
    static void store_train(const TrainRecord& head) {
        std::vector<TrainRecord> entries(256);
        entries[0] = head;
        int count = 0;
        QDB_LFT_PUT(train_case, entries, count, 255);
    }

    /// A straight axis of 100 m along x with one lane of +-2.5 m.
    static void straight_axis(int axis, float parameter = 0) {
        AxisFixture(axis)
            .straight({0, 0, 0}, {100, 0, 0})
            .lane(FixtureLane{.start_station = 0, .end_station = 100, .parameter = parameter})
            .write();
    }

    static ApplicationRecord application(int axis, float start, int kind = 1) {
        ApplicationRecord record{};
        record[application_word::train_loadcase] = train_case;
        record[application_word::axis] = axis;
        record[application_word::first_span] = -1;
        record[application_word::last_span] = -1;
        record[application_word::options] = kind;
        record[application_word::start] = std::bit_cast<Word>(start);
        return record;
    }

    static std::vector<Load> loads() {
        std::vector<Load> result;
        for (const q::Record& record : q::databases().work().records({12, target_case})) {
            Load load{record[0], record[5], {}};
            for (std::size_t at = 11; at + 3 < record.size(); at += 4) {
                load.points.push_back({std::bit_cast<float>(record[at]), std::bit_cast<float>(record[at + 1]),
                                       std::bit_cast<float>(record[at + 2]), std::bit_cast<float>(record[at + 3])});
            }
            result.push_back(load);
        }
        return result;
    }

    static float vertical_total(const std::vector<Load>& all) {
        float sum = 0;
        for (const Load& load : all) {
            sum += load.direction % 10000 == 10 ? total_of(load) : 0.0f;
        }
        return sum;
    }

    int apply(ApplicationRecord record, std::span<const LoadRange> ranges = {}) {
        int count = 0;
        QDB_LFT_APPLY(target_case, record, ranges, count);
        return count;
    }

    /// What an application with one failing read answered.
    struct FaultedRun {
        int count = 0;
        int failures = 0;   ///< the reads that failed: 0 when the application read less than was allowed
        bool told = false;  ///< a message was reported
    };

    /// Applies `record` with the read after the first `reads_before_failure` reads of the work database failing.
    FaultedRun apply_with_failing_read(ApplicationRecord record, int reads_before_failure) {
        const std::size_t messages_before = process_.messages().size();
        const q::testkit::InjectedFaults faults(q::databases().work(),
                                                {.reads_before_failure = reads_before_failure, .read_failures = 1});
        FaultedRun run;
        run.count = apply(record);
        run.failures = faults.failures();
        run.told = process_.messages().size() > messages_before;
        return run;
    }
};

TEST_F(Application, EndToEndTotalsOnAStraightLane) {
    struct Case {
        const char* what;
        int type;
        int item;
        float lane_parameter;
        float total;
        float largest_factor;
    };
    // LM1: 600 (tandem) + 9 kN/m2 x 3 m x 100 m + 2.5 kN/m2 x 2 m x 100 m. LM71: 80 x (100 - 6.4) + 4 x 250,
    // times its dynamic factor of the lane's determinant length (3.61 m at least).
    int axis = 40;
    for (const Case c : {Case{"LM1", 21, 1, 0, 3800, 1}, Case{"LM71 20 m", 31, 1, 20, 8488 * 1.1571f, 1.1571f},
                         Case{"LM71 0 m", 31, 1, 0, 8488 * 1.6671f, 1.6671f}}) {
        SCOPED_TRACE(c.what);
        q::databases().work().erase({12, target_case});
        q::databases().work().erase({12, train_case});
        store_train(catalogue_head(c.type, c.item));
        straight_axis(++axis, c.lane_parameter);
        ApplicationRecord record = application(axis, 50);
        int count = 0;
        QDB_LFT_APPLY(target_case, record, {}, count);
        const auto written = loads();
        EXPECT_NEAR(vertical_total(written), c.total, 2e-4 * c.total);
        EXPECT_NEAR(std::bit_cast<float>(record[application_word::largest_factor]), c.largest_factor, 1e-4);
        EXPECT_GT(count, static_cast<int>(written.size()));
        EXPECT_TRUE(process_.messages().empty());
    }
}

TEST_F(Application, OnACurvedAxisTheLanesFollowTheArc) {
    store_train(catalogue_head(21, 1));
    // A quarter circle of radius 100 about the origin, counter-clockwise: the lane's left edge on the inside.
    const float length = 50 * std::numbers::pi_v<float>;
    AxisFixture(71)
        .arc({0, 0, 0}, {100, 0, 0}, {0, 100, 0})
        .lane(FixtureLane{.start_station = 0, .end_station = length})
        .write();
    apply(application(71, 30));
    const auto written = loads();
    // Lane load and remaining area over the centre line's length; the chords of the sampling lose a little.
    EXPECT_NEAR(vertical_total(written), 600 + (27 + 5) * length, 2e-3 * (600 + 32 * length));
    for (const Load& load : written) {
        for (const auto& point : load.points) {
            EXPECT_NEAR(std::hypot(point[1], point[2]), 100, 2.5f + 1e-3f);
        }
    }
}

TEST_F(Application, RailLineLoadsLieOnTheTwoRails) {
    store_train(catalogue_head(31, 1));
    straight_axis(50, 20);
    apply(application(50, 50));
    std::vector<float> rails;
    for (const Load& load : loads()) {
        if (load.form / 10 == 14) {
            EXPECT_EQ(load.points.front()[2], load.points.back()[2]);
            rails.push_back(load.points.front()[2]);
        }
    }
    // Before and behind the axles, each a pair of wheel lines at +-1.435/2.
    EXPECT_THAT(rails, ElementsAre(0.7175f, -0.7175f, 0.7175f, -0.7175f));
}

TEST_F(Application, ASpacingLimitedByTheItemKeepsItsLengthWhereverTheTrainStarts) {
    std::vector<TrainRecord> entries{user_head(), point_item(0), point_item(1, 5)};
    int count = 2;
    QDB_LFT_PUT(train_case, entries, count, 2);
    straight_axis(60);
    for (const float start : {10.0f, 60.0f}) {
        SCOPED_TRACE(start);
        q::databases().work().erase({12, target_case});
        apply(application(60, start));
        const auto written = loads();
        ASSERT_EQ(written.size(), 2u);
        EXPECT_FLOAT_EQ(written[0].points[0][1], start);
        EXPECT_FLOAT_EQ(written[1].points[0][1], start + 5);
    }
}

TEST_F(Application, RepetitionsFollowTheSideBits) {
    struct Case {
        int side_bits;
        std::vector<float> at;
    };
    straight_axis(61);
    for (const Case& c : {Case{0, {10, 40, 70, 100}}, Case{2, {10, 40, 70, 100}}, Case{1, {10}}}) {
        SCOPED_TRACE(c.side_bits);
        q::databases().work().erase({12, target_case});
        q::databases().work().erase({12, train_case});
        std::vector<TrainRecord> entries{user_head(30, c.side_bits), point_item(0)};
        int count = 1;
        QDB_LFT_PUT(train_case, entries, count, 1);
        apply(application(61, 10));
        std::vector<float> at;
        for (const Load& load : loads()) {
            at.push_back(load.points[0][1]);
        }
        EXPECT_EQ(at, c.at);
    }
}

TEST_F(Application, SupportLinesChooseTheLoadedSpans) {
    store_train(catalogue_head(21, 1));
    AxisFixture(62)
        .straight({0, 0, 0}, {100, 0, 0})
        .lane(FixtureLane{.start_station = 0, .end_station = 100})
        .support({.station = 0, .flags = 4})
        .support({.station = 50, .flags = 1, .older = true})
        .support({.station = 100, .flags = 8})
        .write();
    struct Case {
        int pattern;
        float start;
        float total;
    };
    // The span of the start alone: the tandem, half the lane load and half the remaining area; pattern 3 all
    // spans; pattern 2 the other span, the tandem keeping its factor outside the loaded spans (1); with bit 2
    // the support lines are passed over and the lane is one span.
    for (const Case c : {Case{0, 25, 600 + 1350 + 250}, Case{0, 75, 600 + 1350 + 250}, Case{3, 25, 3800},
                         Case{2, 25, 600 + 1350 + 250}, Case{4, 25, 3800}}) {
        SCOPED_TRACE(c.pattern);
        q::databases().work().erase({12, target_case});
        ApplicationRecord record = application(62, c.start);
        record[application_word::span_pattern] = c.pattern;
        apply(record);
        EXPECT_NEAR(vertical_total(loads()), c.total, 0.5);
    }
}

TEST_F(Application, Pattern1LoadsEverySecondSpanBesideTheChosenOnes) {
    TrainRecord head = user_head();
    head.P[4] = 1;  // the remaining area alone
    head.P[14] = 0;
    std::vector<TrainRecord> entries{head};
    int items = 0;
    QDB_LFT_PUT(train_case, entries, items, 0);
    AxisFixture fixture(67);
    fixture.straight({0, 0, 0}, {90, 0, 0}).lane(FixtureLane{.start_station = 0, .end_station = 90});
    for (int k = 0; k <= 9; ++k) {
        fixture.support({.station = 10.0f * static_cast<float>(k), .flags = k == 0 ? 4 : k == 9 ? 8 : 1});
    }
    fixture.write();
    ApplicationRecord record = application(67, 45);
    record[application_word::first_span] = 4;
    record[application_word::last_span] = 5;
    record[application_word::span_pattern] = 1;
    apply(record);
    std::vector<int> spans;
    for (const Load& load : loads()) {
        spans.push_back(static_cast<int>(std::lround(load.points[0][1])) / 10);
    }
    // Two passes, left and right of the strip on the centre line, per span.
    EXPECT_EQ(spans, (std::vector<int>{0, 0, 2, 2, 4, 4, 5, 5, 7, 7}));
}

TEST_F(Application, SupportLinesAtAnyStationMakeTheirSpans) {
    TrainRecord head = user_head();
    head.P[4] = 1;  // the remaining area alone
    head.P[14] = 0;
    std::vector<TrainRecord> entries{head};
    int items = 0;
    QDB_LFT_PUT(train_case, entries, items, 0);
    struct Case {
        float start_station;  // of the axis and its lane, 100 m long, with a support line every 10 m to 80 m
        bool first_line;      // the support at the axis' start is marked as the first, not as intermediate
    };
    int axis = 70;
    for (const Case c : {Case{0, true}, Case{0, false}, Case{-1000, true}, Case{-1000, false}, Case{-95, false},
                         Case{2.5e6f, false}}) {
        SCOPED_TRACE(testing::Message() << c.start_station << (c.first_line ? " with a first line" : ""));
        q::databases().work().erase({12, target_case});
        AxisFixture fixture(++axis);
        fixture.straight({0, 0, 0}, {100, 0, 0}, c.start_station)
            .lane(FixtureLane{.start_station = c.start_station, .end_station = c.start_station + 100});
        for (int k = 0; k <= 8; ++k) {
            const int flags = k == 0 && c.first_line ? 4 : 1;
            fixture.support({.station = c.start_station + 10.0f * static_cast<float>(k), .flags = flags});
        }
        fixture.write();
        ApplicationRecord record = application(axis, c.start_station + 45);
        record[application_word::span_pattern] = 3;
        apply(record);
        std::vector<int> spans;
        for (const Load& load : loads()) {
            spans.push_back(static_cast<int>(std::lround(load.points[0][1])) / 10);
        }
        // Every span between the support lines, each loaded in two passes, whatever the axis' stations;
        // the lane beyond the last support line lies in no span.
        EXPECT_EQ(spans, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
    }
}

TEST_F(Application, RangeFactorsTakeThePlaceOfTheDynamicFactors) {
    std::vector<TrainRecord> entries{user_head(), point_item(0), point_item(-30)};
    int items = 2;
    QDB_LFT_PUT(train_case, entries, items, 2);
    straight_axis(68);
    const LoadRange ranges[] = {{.from = 0, .to = 100, .limit_a = 2.5f, .limit_b = -2.5f, .factor = 1.3f},
                                {.from = 40, .to = 60, .limit_a = 2.5f, .limit_b = -2.5f, .factor = 0.8f}};
    ApplicationRecord record = application(68, 50);
    record[application_word::range_count] = 2;
    apply(record, ranges);
    const auto written = loads();
    ASSERT_EQ(written.size(), 2u);
    // In the loaded span (40 to 60) the larger factor; outside it the smaller of those covering 20, and 1.
    EXPECT_FLOAT_EQ(written[0].points[0][0], 130);
    EXPECT_FLOAT_EQ(written[1].points[0][0], 100);
    EXPECT_FLOAT_EQ(written[1].points[0][1], 20);
}

TEST_F(Application, OnlyTheRangeRecordsCountedAndGivenAreRead) {
    std::vector<TrainRecord> entries{user_head(), point_item(0), point_item(-30)};
    int items = 2;
    QDB_LFT_PUT(train_case, entries, items, 2);
    straight_axis(75);
    const std::vector<LoadRange> two = {{.from = 0, .to = 100, .limit_a = 2.5f, .limit_b = -2.5f, .factor = 1.3f},
                                        {.from = 40, .to = 60, .limit_a = 2.5f, .limit_b = -2.5f, .factor = 0.8f}};
    struct Case {
        int counted;
        std::vector<LoadRange> given;
        std::array<float, 2> values;  // of the axles at 50 and 20
    };
    // Both ranges as above; the first alone covers both axles with 1.3; none given: no range at all.
    for (const Case& c : {Case{3, two, {130, 100}}, Case{1, two, {130, 130}}, Case{2, {}, {100, 100}}}) {
        SCOPED_TRACE(c.counted);
        q::databases().work().erase({12, target_case});
        ApplicationRecord record = application(75, 50);
        record[application_word::range_count] = c.counted;
        apply(record, c.given);
        const auto written = loads();
        ASSERT_EQ(written.size(), 2u);
        EXPECT_FLOAT_EQ(written[0].points[0][0], c.values[0]);
        EXPECT_FLOAT_EQ(written[1].points[0][0], c.values[1]);
    }
}

TEST_F(Application, AWheelWithAContactAreaIsAPolygonOfItsPressure) {
    TrainRecord wheel = point_item(0);
    wheel.P[16] = wheel.P[17] = 0.4f;
    std::vector<TrainRecord> entries{user_head(), wheel};
    int items = 1;
    QDB_LFT_PUT(train_case, entries, items, 1);
    straight_axis(69);
    ApplicationRecord record = application(69, 50);
    record[application_word::options] |= apply_option::sort_given | 2 << apply_option::sort_shift;
    apply(record);
    const auto written = loads();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].form, 122);  // sort 9, the default, places points
    ASSERT_EQ(written[0].points.size(), 4u);
    for (const auto& corner : written[0].points) {
        EXPECT_FLOAT_EQ(corner[0], 625);
        EXPECT_NEAR(std::abs(corner[1] - 50), 0.2, 1e-5);
        EXPECT_NEAR(std::abs(corner[2]), 0.2, 1e-5);
    }
}

TEST_F(Application, ALaneKindNotOnTheAxisFallsBackOrTakesTheDefaultLane) {
    std::vector<TrainRecord> entries{user_head(), point_item(0)};
    int items = 1;
    QDB_LFT_PUT(train_case, entries, items, 1);
    AxisFixture(63)
        .straight({0, 0, 0}, {100, 0, 0})
        .lane(FixtureLane{.kind = 3, .start_station = 0, .end_station = 100, .centre = 4, .left = 6, .right = 2})
        .write();
    struct Case {
        int kind;
        float y;
        std::vector<int> messages;
    };
    for (const Case& c : {Case{12, 4, {}}, Case{3, 4, {}}, Case{19, 0, {10720}}}) {
        SCOPED_TRACE(c.kind);
        q::databases().work().erase({12, target_case});
        const std::size_t before = process_.messages().size();
        ApplicationRecord record = application(63, 20);
        record[application_word::lane_kind] = c.kind;
        apply(record);
        const auto written = loads();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_FLOAT_EQ(written[0].points[0][2], c.y);
        EXPECT_EQ(from(message_numbers(), before), c.messages);
    }
    ASSERT_EQ(process_.messages().size(), 1u);
    EXPECT_EQ(process_.messages()[0].text, "    63");
}

TEST_F(Application, BadInputWritesNothingOrStopsAtTheFailedWrite) {
    store_train(catalogue_head(21, 1));
    // An axis that does not exist.
    EXPECT_EQ(apply(application(64, 50)), -1);
    EXPECT_TRUE(loads().empty());

    straight_axis(65);
    {
        q::testkit::InjectedFaults faults(q::databases().work(), {.writes_before_failure = 2});
        EXPECT_EQ(apply(application(65, 50)), 2);
    }
    ASSERT_EQ(message_numbers(), std::vector<int>{10910});
    EXPECT_EQ(process_.messages()[0].routine, "QDB_LFT_APPLY");
    EXPECT_EQ(process_.messages()[0].integers, std::vector<std::int32_t>{4});
    EXPECT_EQ(loads().size(), 2u);
}

TEST_F(Application, WithoutAnAxisTheTrainRunsFromTheOriginAlongTheDirection) {
    std::vector<TrainRecord> entries{user_head(), point_item(0), point_item(3)};
    int items = 2;
    QDB_LFT_PUT(train_case, entries, items, 2);
    ApplicationRecord record = application(0, 2);
    record[application_word::parameter_count] = 5;
    for (const auto& [k, value] :
         {std::pair{1, 10.0f}, std::pair{2, 20.0f}, std::pair{3, 0.0f}, std::pair{4, 0.0f}, std::pair{5, 1.0f}}) {
        record[static_cast<std::size_t>(application_word::load_factor + k)] = std::bit_cast<Word>(value);
    }
    EXPECT_EQ(apply(record), 1) << "counted on from -1";
    const auto written = loads();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_THAT(written[0].points[0], ElementsAre(100, 10, 22, 0));
    EXPECT_THAT(written[1].points[0], ElementsAre(100, 10, 25, 0));
}

TEST_F(Application, ATrainOfMoreItemsThanTheFirstArrayIsAppliedWhole) {
    std::vector<TrainRecord> entries{user_head()};
    for (int k = 0; k < 300; ++k) {
        entries.push_back(point_item(0.25f));
    }
    int items = 300;
    QDB_LFT_PUT(train_case, entries, items, 300);
    straight_axis(66);
    EXPECT_EQ(apply(application(66, 10)), 300);
    EXPECT_NEAR(vertical_total(loads()), 30000, 1);
}

TEST_F(Application, ConcentratedLoadsOnRailsAreLinesOrAreasBetweenTheRails) {
    TrainRecord axle = point_item(0);
    axle.P[3] = 10;  // a longitudinal force
    std::vector<TrainRecord> entries{user_head(), axle};
    int items = 1;
    QDB_LFT_PUT(train_case, entries, items, 1);
    struct Case {
        const char* what;
        std::array<float, 5> rail;  // r17 to r21
        int form;
        std::vector<std::array<float, 3>> vertical, horizontal;  // value, x, y of each point
    };
    // Group 6 weighs the axle by 0.5 and its force by 0.5: 50 kN and 5 kN, the force spread over the 5 m
    // between the rails. The area form spreads each rail's load over 2 e = r19 = 0.5 m along the axis.
    const Case cases[] = {
        {"line", {0, 1, 0, 0, 0}, 119, {{50, 50, 2.5f}, {50, 50, -2.5f}}, {{1, 50, 2.5f}, {1, 50, -2.5f}}},
        {"area",
         {0, 1, 0.5f, 0, 0},
         129,
         {{100, 49.75f, 2.5f}, {100, 50.25f, 2.5f}, {100, 50.25f, -2.5f}, {100, 49.75f, -2.5f}},
         {{2, 49.75f, 2.5f}, {2, 50.25f, 2.5f}, {2, 50.25f, -2.5f}, {2, 49.75f, -2.5f}}},
    };
    int axis = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        q::databases().work().erase({12, target_case});
        AxisFixture(++axis)
            .straight({0, 0, 0}, {100, 0, 0})
            .lane(FixtureLane{.start_station = 0, .end_station = 100, .rail = c.rail})
            .write();
        apply(application(axis, 50, 6));
        const auto written = loads();
        ASSERT_EQ(written.size(), 2u);
        const auto points = [](const Load& load) {
            std::vector<std::array<float, 3>> result;
            for (const auto& p : load.points) {
                result.push_back({p[0], p[1], p[2]});
            }
            return result;
        };
        EXPECT_EQ(written[0].form, c.form);
        EXPECT_EQ(written[0].direction, 30010);
        EXPECT_EQ(points(written[0]), c.vertical);
        EXPECT_EQ(written[1].form, c.form);
        EXPECT_EQ(written[1].direction, 30014);  // along x, on the rails
        EXPECT_EQ(points(written[1]), c.horizontal);
    }
}

TEST_F(Application, WheelLinesOnRailsCarryTheirCoupleWithOrWithoutAVerticalLoad) {
    // Two wheel lines (a negative width) on rails 5 m apart: a lateral force of 24 kN at 10 m height, weighed
    // by group 6's 0.5, makes a couple M = 12 x 10 = 120 kNm, which the rails take as +-6 M / A^2 = +-28.8 kN
    // on top of their halves of the vertical load (group 6 weighs the axle by 0.5 as well).
    struct Case {
        float axle;
        float left, right;  // the values at the rails
    };
    const Case cases[] = {{0, 28.8f, -28.8f}, {100, 50 / 5.0f + 28.8f, 50 / 5.0f - 28.8f}};
    int axis = 85;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axle);
        TrainRecord wheels = point_item(0);
        wheels.P[0] = c.axle;
        wheels.P[4] = 24;
        wheels.P[5] = 10;
        wheels.P[14] = -1.435f;
        std::vector<TrainRecord> entries{user_head(), wheels};
        int items = 1;
        QDB_LFT_PUT(train_case, entries, items, 1);
        AxisFixture(++axis)
            .straight({0, 0, 0}, {100, 0, 0})
            .lane(FixtureLane{.start_station = 0, .end_station = 100, .rail = {0, 1, 0, 0, 0}})
            .write();
        apply(application(axis, 50, 6));
        // The vertical line of this application is the last one written.
        const auto written = loads();
        const auto vertical =
            std::find_if(written.rbegin(), written.rend(), [](const Load& load) { return load.direction == 30010; });
        ASSERT_NE(vertical, written.rend());
        ASSERT_EQ(vertical->points.size(), 2u);
        EXPECT_FLOAT_EQ(vertical->points[0][2], 2.5f);
        EXPECT_NEAR(vertical->points[0][0], c.left, 1e-4);
        EXPECT_FLOAT_EQ(vertical->points[1][2], -2.5f);
        EXPECT_NEAR(vertical->points[1][0], c.right, 1e-4);
    }
}

TEST_F(Application, TheRemainingAreaLiesBesideTheStripOfTheTrainKind) {
    struct Case {
        const char* what;
        int kind;
        float width;
        std::optional<FixtureLane> other;
        float eccentricity;
        float total;  // 1 kN/m2 on the lane of +-2.5 m and 100 m beside the strip
    };
    const FixtureLane wide{.kind = 1, .start_station = 0, .end_station = 100, .left = 1, .right = -1};
    const FixtureLane half{.kind = 1, .start_station = 0, .end_station = 50, .left = 1, .right = -1};
    const Case cases[] = {
        {"no width", 6, 0, std::nullopt, 0, 500},
        {"3 m wide", 6, 3, std::nullopt, 0, 200},
        {"kind 4 on the centre line", 4, 3, std::nullopt, 0, 500},
        // Beside lanes of another kind the strip starts on the centre line and widens to their limits.
        {"another kind's lane", 6, 3, wide, 0, 300},
        {"another kind's lane at the start only", 6, 0, half, 0, 400},
        {"kind 3 to the left", 3, 3, std::nullopt, 0.5f, 100},
        {"kind 3 to the right", 3, 3, std::nullopt, -0.5f, 100},
        {"kind 3 in the middle", 3, 3, std::nullopt, 0, 200},
    };
    int axis = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        q::databases().work().erase({12, target_case});
        q::databases().work().erase({12, train_case});
        TrainRecord head = user_head();
        head.P[4] = 1;
        head.P[14] = c.width;
        std::vector<TrainRecord> entries{head};
        int items = 0;
        QDB_LFT_PUT(train_case, entries, items, 0);
        AxisFixture fixture(++axis);
        fixture.straight({0, 0, 0}, {100, 0, 0}).lane(FixtureLane{.start_station = 0, .end_station = 100});
        if (c.other) {
            fixture.lane(*c.other);
        }
        fixture.write();
        ApplicationRecord record = application(axis, 50, c.kind);
        record[application_word::eccentricity] = std::bit_cast<Word>(c.eccentricity);
        apply(record);
        EXPECT_NEAR(vertical_total(loads()), c.total, 1e-3f * c.total);
    }
}

TEST_F(Application, ACentrifugalForcePointsOutOfTheCurve) {
    struct Case {
        const char* what;
        int flags;          // of the head: 16 for the code's own rule
        float shift;        // of the axle towards the lane's middle
        float left, right;  // of the lane, about the axis
        float radius;       // of the axle's path
        float force;        // after group 6's factor 0.5 on 100 kN
    };
    // LM1's rule gives -0.2 at any radius below 200 m; without it the share is -v^2 / (g r) at the axle's
    // radius, here at 10 m/s for an axle moved 1 m to the middle of a lane that lies more to the inside.
    const Case cases[] = {
        {"the code's rule", 16, 0, 2.5f, -2.5f, 100, 10},
        {"v^2 / r, moved inwards", 0, 1, 4, -2, 99, 50 * 100 / (9.80665f * 99)},
    };
    int axis = 110;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        q::databases().work().erase({12, target_case});
        q::databases().work().erase({12, train_case});
        TrainRecord head = user_head();
        head.flags = c.flags;
        head.P[17] = 10;  // m/s
        head.P[18] = 1;   // the centrifugal factor
        TrainRecord axle = point_item(0);
        axle.P[6] = 100;  // the load value of the centrifugal force
        axle.P[15] = c.shift;
        std::vector<TrainRecord> entries{head, axle};
        int items = 1;
        QDB_LFT_PUT(train_case, entries, items, 1);
        AxisFixture(++axis)
            .arc({0, 0, 0}, {100, 0, 0}, {0, 100, 0})
            .lane(FixtureLane{
                .start_station = 0, .end_station = 50 * std::numbers::pi_v<float>, .left = c.left, .right = c.right})
            .write();
        apply(application(axis, 30, 6));
        std::array<float, 2> force{};
        geo::Vec3f at;
        for (const Load& load : loads()) {
            if (load.direction == 14 || load.direction == 15) {
                ASSERT_EQ(load.points.size(), 1u);
                force[static_cast<std::size_t>(load.direction - 14)] = load.points[0][0];
                at = {load.points[0][1], load.points[0][2], 0};
            }
        }
        EXPECT_NEAR(geo::length(at), c.radius, 1e-3);
        EXPECT_NEAR(std::hypot(force[0], force[1]), c.force, 1e-4);
        EXPECT_NEAR((force[0] * at[0] + force[1] * at[1]) / geo::length(at), c.force, 1e-4) << "radially outwards";
    }
}

TEST_F(Application, ANamedAxisIsReadFromItsOwnKey) {
    std::vector<TrainRecord> entries{user_head(), point_item(0)};
    int items = 1;
    QDB_LFT_PUT(train_case, entries, items, 1);
    const int name = chars_word("AX1 ");
    AxisFixture(name)
        .straight({0, 0, 0}, {100, 0, 0})
        .lane(FixtureLane{.start_station = 0, .end_station = 100, .centre = 1, .left = 3.5f, .right = -1.5f})
        .write();
    EXPECT_TRUE(q::databases().work().contains({3, name}));
    apply(application(name, 20));
    ASSERT_EQ(loads().size(), 1u);
    EXPECT_THAT(loads()[0].points[0], ElementsAre(100, 20, 1, 0));
    q::databases().work().erase({12, target_case});
    ApplicationRecord record = application(name, 20);
    record[application_word::lane_kind] = 19;
    apply(record);
    ASSERT_EQ(message_numbers(), std::vector<int>{10720});
    EXPECT_EQ(process_.messages()[0].text, "AX1   ");
}

TEST_F(Application, ASkewedSupportLineSkewsTheLoadsBesideIt) {
    TrainRecord head = user_head();
    head.P[4] = 1;  // the remaining area alone, on both sides of the centre line
    head.P[14] = 0;
    std::vector<TrainRecord> entries{head};
    int items = 0;
    QDB_LFT_PUT(train_case, entries, items, 0);
    struct Case {
        const char* what;
        std::array<float, 4> angles;
        float skew;  // of the support line at station 50: where the lane's left edge (2.5 m) meets it, less 50
    };
    // With no structural system the gravity code is 0: the vertical axis is z, its azimuths measured the
    // other way (code -3). An azimuth skews by its tangent, a turn about the vertical by minus its tangent.
    const Case cases[] = {
        {"azimuth 0.3 rad", {0.3f, 0, 0, 0}, -2.5f * std::tan(0.3f)},
        {"azimuth 20 degrees", {20, 0, 0, 0}, -2.5f * std::tan(20 * 0.01745329f)},
        {"turned 0.3 rad", {0, 0, 0, 0.3f}, 2.5f * std::tan(0.3f)},
        {"square", {0, 0, 0, 0}, 0},
    };
    int axis = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        q::databases().work().erase({12, target_case});
        AxisFixture(++axis)
            .straight({0, 0, 0}, {100, 0, 0})
            .lane(FixtureLane{.start_station = 0, .end_station = 100})
            .support({.station = 0, .flags = 4})
            .support({.station = 50, .flags = 1, .angles = c.angles})
            .support({.station = 100, .flags = 8})
            .write();
        ApplicationRecord record = application(axis, 25);
        record[application_word::span_pattern] = 3;
        apply(record);
        const auto written = loads();
        ASSERT_EQ(written.size(), 4u);  // two spans, each with a pass on either side of the centre line
        // The first pass of the first span runs forward along the left edge to the support line.
        const auto& corner = written[0].points[written[0].points.size() / 2 - 1];
        EXPECT_NEAR(corner[2], 2.5f, 1e-5);
        EXPECT_NEAR(corner[1] - 50, c.skew, 1e-4);
    }
}

TEST_F(Application, LanesOfKindsAboveZeroBoundTheCarriageway) {
    TrainRecord axle = point_item(0);
    axle.P[14] = 6;  // two wheels at 1.5 m from the lane's centre
    std::vector<TrainRecord> entries{user_head(), axle};
    int items = 1;
    QDB_LFT_PUT(train_case, entries, items, 1);
    struct Case {
        int other_kind;  // of a lane of +-1 m beside the loaded lane of +-2.5 m
        std::size_t wheels;
    };
    int axis = 120;
    for (const Case c : {Case{1, 0}, Case{-1, 2}}) {
        SCOPED_TRACE(c.other_kind);
        q::databases().work().erase({12, target_case});
        AxisFixture(++axis)
            .straight({0, 0, 0}, {100, 0, 0})
            .lane(FixtureLane{.start_station = 0, .end_station = 100})
            .lane(FixtureLane{.kind = c.other_kind, .start_station = 0, .end_station = 100, .left = 1, .right = -1})
            .write();
        apply(application(axis, 50));
        EXPECT_EQ(loads().size(), c.wheels);
    }
}

TEST_F(Application, HorizontalForcesAloneWriteOnlyHorizontalRecords) {
    struct Case {
        const char* what;
        bool distributed;
        int axis;  // 0 for the path of p1 to p5, here along y
        int form, direction;
        float total;
    };
    // Group 6 halves the longitudinal force of 10: per metre along the lane for a distributed load, as a line
    // of 100 m on the axis along x; at one point for an axle, along y on the path.
    const Case cases[] = {
        {"distributed along the axis", true, 130, 149, 30014, 500},
        {"an axle along the path", false, 0, 109, 15, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        q::databases().work().erase({12, target_case});
        q::databases().work().erase({12, train_case});
        TrainRecord item = point_item(0);
        item.type = c.distributed ? 1 : 0;
        item.P[0] = 0;
        item.P[3] = 10;
        std::vector<TrainRecord> entries{user_head(), item};
        int items = 1;
        QDB_LFT_PUT(train_case, entries, items, 1);
        if (c.axis != 0) {
            straight_axis(c.axis);
        }
        ApplicationRecord record = application(c.axis, 50, 6);
        record[application_word::parameter_count] = 5;
        record[application_word::first_parameter + 4] = std::bit_cast<Word>(1.0f);  // p5: the path along y
        apply(record);
        const auto written = loads();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].form, c.form);
        EXPECT_EQ(written[0].direction, c.direction);
        EXPECT_NEAR(total_of(written[0]), c.total, 1e-3f * c.total);
    }
}

TEST_F(Application, AChangedAxisTrainOrDatabaseIsReadAfresh) {
    const auto lane_at = [](float centre) {
        q::databases().work().erase({31, 72});
        AxisFixture(72)
            .straight({0, 0, 0}, {100, 0, 0})
            .lane(FixtureLane{.start_station = 0,
                              .end_station = 100,
                              .centre = centre,
                              .left = centre + 2.5f,
                              .right = centre - 2.5f})
            .write();
    };
    const auto train_of = [](float value) {
        TrainRecord point = point_item(0);
        point.P[0] = value;
        std::vector<TrainRecord> entries{user_head(), point};
        int items = 1;
        q::databases().work().erase({12, train_case});
        QDB_LFT_PUT(train_case, entries, items, 1);
    };
    // The first load's value and transverse position after each change, applied at 50 every time.
    const auto applied = [&] {
        q::databases().work().erase({12, target_case});
        apply(application(72, 50));
        const auto written = loads();
        return written.empty() ? std::array<float, 2>{} : std::array{written[0].points[0][0], written[0].points[0][2]};
    };
    const auto fresh_database = [&](float centre) {
        q::databases().reset();
        store_design_record(design_record(0, 49));
        train_of(100);
        lane_at(centre);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::array<float, 2> load;
    };
    const Case cases[] = {
        {"first", [&] { fresh_database(0); }, {100, 0}},
        {"unchanged", [] {}, {100, 0}},
        // The same writes into a new database give the same update stamps.
        {"database made anew", [&] { fresh_database(-1); }, {100, -1}},
        {"lane moved", [&] { lane_at(1); }, {100, 1}},
        {"train changed", [&] { train_of(250); }, {250, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(applied(), c.load);
    }
}

TEST_F(Application, AReadThatFailsWritesNoLoadsOfAnotherTrain) {
    // One read failing at each point in turn: the application writes the loads of the train stored, or none,
    // with the count of the unfaulted run, or -1 and a message; never loads made from a head or items it could
    // not read.
    store_train(catalogue_head(21, 1));
    straight_axis(70);
    const int unfaulted_count = apply(application(70, 50));
    const float unfaulted_total = vertical_total(loads());
    ASSERT_NEAR(unfaulted_total, 3800, 1);
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 200);
        q::databases().work().erase({12, target_case});
        const FaultedRun run = apply_with_failing_read(application(70, 50), reads_before_failure);
        const auto written = loads();
        if (run.count == -1) {
            EXPECT_TRUE(written.empty());
            EXPECT_TRUE(run.told) << "a failed read is told";
        } else {
            EXPECT_EQ(run.count, unfaulted_count);
            EXPECT_NEAR(vertical_total(written), unfaulted_total, 2e-4 * unfaulted_total);
        }
        if (run.failures == 0) {
            EXPECT_EQ(run.count, unfaulted_count);
            break;
        }
    }
}

TEST_F(Application, ATrainWhoseItemsCannotBeReadIsNotAppliedInPart) {
    // Point loads of 100, 200 and 400 kN: 700 kN applied, or nothing with count -1 and a message, whichever
    // read fails; and the next application after the failure reads the train whole again. The train is stored
    // afresh each time, so no kept reading stands in for the faulted one.
    const auto store = [] {
        q::databases().work().erase({12, train_case});
        std::vector<TrainRecord> entries{user_head(), point_item(0), point_item(2), point_item(3)};
        entries[2].P[0] = 200;
        entries[3].P[0] = 400;
        int items = 3;
        QDB_LFT_PUT(train_case, entries, items, 3);
    };
    straight_axis(80);
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 200);
        store();
        q::databases().work().erase({12, target_case});
        // Flushed, the key stamps that tell a kept reading from a new one are read from the file.
        q::databases().work().flush();
        const FaultedRun run = apply_with_failing_read(application(80, 50), reads_before_failure);
        const float total = vertical_total(loads());
        if (run.count == -1) {
            EXPECT_EQ(total, 0);
            EXPECT_TRUE(run.told) << "a failed read is told";
        } else {
            EXPECT_EQ(run.count, 3);
            EXPECT_NEAR(total, 700, 1e-3);
        }
        q::databases().work().erase({12, target_case});
        EXPECT_EQ(apply(application(80, 50)), 3) << "the application after the failure";
        EXPECT_NEAR(vertical_total(loads()), 700, 1e-3);
        if (run.failures == 0) {
            break;
        }
    }
}

TEST_F(Application, AnAxisWhoseRecordsCannotBeReadEndsTheApplicationWithAMessage) {
    // The axis written afresh before each application, so that its line and records are read: whichever read
    // fails, the application answers load model 1's 3800 kN, or count -1 and a message; no failure escapes it.
    store_train(catalogue_head(21, 1));
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        ASSERT_LT(reads_before_failure, 200);
        q::databases().work().erase({31, 90});
        straight_axis(90);
        q::databases().work().erase({12, target_case});
        q::databases().work().flush();
        FaultedRun run;
        ASSERT_NO_THROW(run = apply_with_failing_read(application(90, 50), reads_before_failure));
        if (run.count == -1) {
            EXPECT_TRUE(loads().empty());
            EXPECT_TRUE(run.told) << "a failed read is told";
        } else {
            EXPECT_NEAR(vertical_total(loads()), 3800, 1);
        }
        if (run.failures == 0) {
            break;
        }
    }
}

}  // namespace
}  // namespace qvx::d::test
