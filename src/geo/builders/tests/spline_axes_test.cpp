#include "qvx/geo/builders/spline_axes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/classes/flat_functions.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"

extern "C" void QDB_GEO_SETUP_GAXS(const int* slot, const int* kwh, const int* kwl);

namespace qvx::geo {
namespace {

constexpr q::Key line_key{3, 500};

/// A record of kind `kind` with the doubles `values` from word 2.
q::Record doubles_record(q::Word kind, std::initializer_list<double> values, q::Word word1 = 0) {
    q::Record record(2 + 2 * values.size(), 0);
    record[0] = kind;
    record[1] = word1;
    std::memcpy(record.data() + 2, std::data(values), values.size() * sizeof(double));
    return record;
}

q::Record point(double parameter, Vec3 xyz) {
    return doubles_record(192, {parameter, xyz.x, xyz.y, xyz.z, 0, 0, 0});
}

q::Record control_point(double weight, Vec3 xyz) {
    return doubles_record(191, {weight, xyz.x, xyz.y, xyz.z, 0, 0, 0});
}

class SplineAxes : public testing::Test {
  protected:
    SplineAxes() { geometry_store().reset(); }
    ~SplineAxes() override { geometry_store().reset(); }

    static q::Database& work() { return q::databases().work(); }
    static void put(const std::vector<q::Record>& records) { work().replace(line_key, records); }
    static LineHandle stored_line() {
        geometry_store().reset();
        return QDB_GEO_GET_GLN(0, line_key.high, line_key.low);
    }
    static Vec3 at(const Line& line, int secondary, double station) {
        LinePoint result;
        EXPECT_EQ(QDB_GEO_GAXIS6(&line, secondary, Options{}, station, {}, result), 0);
        return result.point;
    }

  private:
    q::testkit::FreshProcess process_;
};

void expect_near(const Vec3& actual, const Vec3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const std::vector<Vec3> through{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};

TEST_F(SplineAxes, InterpolatesPointRecordsAndKeepsTheirParametersOnRequest) {
    std::vector<q::Record> records{q::Record{0}};
    for (std::size_t index = 0; index < through.size(); ++index) {
        records.push_back(point(static_cast<double>(index), through[index]));
    }
    put(records);
    ASSERT_EQ(QDB_GEO_GAXC(0, line_key.high, line_key.low, 0, 0, 3), 0);
    LineHandle line = stored_line();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->type, 5);
    EXPECT_GT(line->smax, 3.5);  // the arc length of the spline
    expect_near(at(*line, 0, line->smax), through.back(), 1e-9);
    EXPECT_EQ(line->tnorm, (Vec3{0, 0, 1}));

    put(records);
    int status = -1;
    ASSERT_EQ(qvx_geo_gaxc(0, line_key.high, line_key.low, spline_axis::use_parameters, 0, -2, status), 0);
    EXPECT_EQ(status, 0);
    line = stored_line();
    EXPECT_EQ(line->smax, 3);
    expect_near(at(*line, 0, 1), through[1], 1e-9);
    EXPECT_EQ(line->tnorm, (Vec3{0, -1, 0}));
}

TEST_F(SplineAxes, ARebuiltAxisIsFetchedWithItsNewGeometry) {
    const auto records_through = [](double end_x) {
        std::vector<q::Record> records{q::Record{0}};
        for (std::size_t index = 0; index < through.size(); ++index) {
            const Vec3 p = index + 1 < through.size() ? through[index] : Vec3{end_x, 1, 0};
            records.push_back(point(static_cast<double>(index), p));
        }
        return records;
    };
    put(records_through(3));
    ASSERT_EQ(QDB_GEO_GAXC(0, line_key.high, line_key.low, 0, 0, 3), 0);
    const LineHandle kept = QDB_GEO_GET_GLN(0, line_key.high, line_key.low);
    ASSERT_TRUE(kept);
    expect_near(at(*kept, 0, kept->smax), {3, 1, 0}, 1e-9);
    put(records_through(5));
    ASSERT_EQ(QDB_GEO_GAXC(0, line_key.high, line_key.low, 0, 0, 3), 0);
    const LineHandle rebuilt = QDB_GEO_GET_GLN(0, line_key.high, line_key.low);
    ASSERT_TRUE(rebuilt);
    expect_near(at(*rebuilt, 0, rebuilt->smax), {5, 1, 0}, 1e-9);
}

TEST_F(SplineAxes, SetsUpNurbsFromControlPointsAndKnots) {
    struct Case {
        int kind;
        double weight;
        std::vector<double> knots;
        int status;
        int type;
    };
    // Four control points of degree 3 take fewer than 7 knots; a weight other than 1 asks for weights. The
    // curve of seven rows reads its weight from the last row, where the further values (0 here) would
    // give a vanishing weight.
    const std::vector<double> bezier{0, 0, 0, 1, 1, 1};
    for (const Case& row : {Case{5, 1, bezier, 0, 5}, Case{4, 2, bezier, 0, 6}, Case{0, 1, bezier, 0, 5},
                            Case{7, 2, bezier, 0, 7},
                            Case{5, 1, {0, 0, 0, 0.5, 1, 1, 1}, 128, 0}, Case{9, 1, bezier, 128, 0}}) {
        SCOPED_TRACE(row.kind);
        SCOPED_TRACE(row.knots.size());
        std::vector<q::Record> records{q::Record{0}};
        for (const Vec3& xyz : through) {
            records.push_back(control_point(row.weight, xyz));
        }
        q::Record knot_record(2 + 2 * row.knots.size(), 0);
        knot_record[0] = 190;
        knot_record[1] = 3;
        std::memcpy(knot_record.data() + 2, row.knots.data(), row.knots.size() * sizeof(double));
        records.push_back(knot_record);
        put(records);
        EXPECT_EQ(QDB_GEO_GAXC(0, line_key.high, line_key.low, 0, row.kind, 3), row.status);
        const LineHandle line = stored_line();
        if (row.status != 0) {
            EXPECT_TRUE(!line || line->type < 5);
            continue;
        }
        ASSERT_TRUE(line);
        EXPECT_EQ(line->type, row.type);
        EXPECT_EQ(line->degree, 3);
        expect_near(at(*line, 0, line->smin), through.front(), 1e-9);
        expect_near(at(*line, 0, line->smax), through.back(), 1e-9);
    }
}

TEST_F(SplineAxes, TakesAKnotRecordOfItsDegreeAlone) {
    // A knot record of two words gives the degree and no knots: its knots were copied from a null address, which
    // the sanitized build refuses. Alone it leaves the set-up its own knots; before further knot records they
    // continue it. Either way four control points of degree 3 make the Bezier curve through the ends.
    const q::Record degree_only{190, 3};
    for (const bool knots_follow : {false, true}) {
        SCOPED_TRACE(knots_follow ? "knots in a further record" : "no knots");
        std::vector<q::Record> records{q::Record{0}};
        for (const Vec3& xyz : through) {
            records.push_back(control_point(1, xyz));
        }
        records.push_back(degree_only);
        if (knots_follow) {
            records.push_back(doubles_record(190, {0, 0, 0, 1, 1, 1}, 3));
        }
        put(records);
        ASSERT_EQ(QDB_GEO_GAXC(0, line_key.high, line_key.low, 0, 5, 3), 0);
        const LineHandle line = stored_line();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->degree, 3);
        expect_near(at(*line, 0, line->smin), through.front(), 1e-9);
        expect_near(at(*line, 0, line->smax), through.back(), 1e-9);
    }
}

TEST_F(SplineAxes, TakesEveryKnotOfALongKnotRecord) {
    // Records were cut to a read buffer of 1024 words: a knot record of more than 511 knots lost the rest, and an
    // older single-precision one that long was not widened and so not read at all. Either way the NURBS set-up
    // filled in knots of its own and answered success for another curve.
    constexpr int points = 598;
    constexpr int degree = 3;
    std::vector<double> knots;
    for (int k = 0; k < points + degree - 1; ++k) {
        const double inner = std::clamp(k - degree + 1, 0, points - degree);
        knots.push_back(inner * inner);
    }
    for (const bool single_precision : {false, true}) {
        SCOPED_TRACE(single_precision ? "older single-precision record" : "double-precision record");
        std::vector<q::Record> records{q::Record{0}};
        for (int index = 0; index < points; ++index) {
            records.push_back(control_point(1, {index * 1.0, std::sin(index * 0.3), 0}));
        }
        q::Record knot_record(2 + (single_precision ? 1 : 2) * knots.size(), 0);
        knot_record[0] = single_precision ? 90 : 190;
        knot_record[1] = degree;
        for (std::size_t k = 0; k < knots.size(); ++k) {
            if (single_precision) {
                knot_record[2 + k] = std::bit_cast<q::Word>(static_cast<float>(knots[k]));
            } else {
                std::memcpy(knot_record.data() + 2 + 2 * k, &knots[k], sizeof(double));
            }
        }
        records.push_back(knot_record);
        put(records);
        ASSERT_EQ(QDB_GEO_GAXC(0, line_key.high, line_key.low, 0, 5, 3), 0);
        const LineHandle line = stored_line();
        ASSERT_TRUE(line);
        ASSERT_EQ(line->knot.size(), knots.size());
        // The set-up maps the domain onto the arc length; the knots keep their proportions.
        const double scale = line->knot.back() / knots.back();
        for (std::size_t k = 0; k < knots.size(); ++k) {
            EXPECT_NEAR(line->knot[k], knots[k] * scale, 1e-9 * line->knot.back()) << k;
        }
    }
}
TEST_F(SplineAxes, RefusesASegmentDegreeThatIsNoNumberOrBeyondTheIntegers) {
    // Such a degree word was cast to an integer as it stood: undefined, and on this machine the lowest
    // integer, so that the word was passed over and a curve of another degree was written with answer 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float degree : {nan, inf, -inf, 3e9f, -3e9f, 3.9f, 5.0f, 2.1e9f}) {
        SCOPED_TRACE(degree);
        std::vector<q::Record> records{q::Record{0}, q::Record{4, std::bit_cast<q::Word>(degree)}};
        for (const Vec3& xyz : through) {
            records.push_back(control_point(1, xyz));
        }
        records.push_back(doubles_record(190, {0, 0, 0, 1, 1, 1}, 2));
        put(records);
        const int status = QDB_GEO_GAXC(0, line_key.high, line_key.low, 0, 5, 3);
        const LineHandle line = stored_line();
        if (degree >= 3 && degree < 2.2e9f) {
            // A readable degree of 3.9 raises the knots' degree 2 to 3: the four points and six knots make
            // the curve. A higher one, up to just below the integers' limit, gives the most they allow.
            ASSERT_EQ(status, 0);
            ASSERT_TRUE(line);
            EXPECT_EQ(line->degree, 3);
            continue;
        }
        EXPECT_EQ(status, spline_axis::failed);
        EXPECT_TRUE(!line || line->type < 5);
    }
}

TEST_F(SplineAxes, TakesAKnotDegreeUpToTheLargestIntegerAsTheMostThePointsAllow) {
    // The knots were counted against the points plus the degree in an int, which overflowed for a knot
    // record's degree word near the largest integer.
    for (const q::Word degree : {q::Word{5}, std::numeric_limits<q::Word>::max()}) {
        SCOPED_TRACE(degree);
        std::vector<q::Record> records{q::Record{0}};
        for (const Vec3& xyz : through) {
            records.push_back(control_point(1, xyz));
        }
        records.push_back(doubles_record(190, {0, 0, 0, 1, 1, 1}, degree));
        put(records);
        ASSERT_EQ(QDB_GEO_GAXC(0, line_key.high, line_key.low, 0, 5, 3), 0);
        const LineHandle line = stored_line();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->degree, 3);  // four points and six knots
    }
}

TEST_F(SplineAxes, ReportsAFailedWriteAndKeepsTheRecords) {
    std::vector<q::Record> records{q::Record{0}};
    for (const Vec3& xyz : through) {
        records.push_back(point(0, xyz));
    }
    put(records);
    {
        q::testkit::InjectedFaults faults(work(), {.writes_before_failure = 0});
        EXPECT_EQ(QDB_GEO_GAXC(0, line_key.high, line_key.low, 0, 0, 3), spline_axis::failed);
    }
    EXPECT_EQ(work().records(line_key), records);
}

/// A straight axis `number` from `start` along x.
void straight_axis(int number, Vec3f start, float length) {
    std::array<float, axis_input::reals> input{};
    store3(start, input.data() + axis_input::start);
    store3(start + Vec3f{length, 0, 0}, input.data() + axis_input::end);
    input[axis_input::normal + 2] = 1;
    ASSERT_EQ(QDB_GEO_GAXB(0, 3, number, axis_build::straight, input, 3), 0);
}

q::Record request(q::Word letter, q::Word line) {
    q::Record record(15, 0);
    record[0] = 104;
    record[1] = letter;
    record[2] = line;
    return record;
}

TEST_F(SplineAxes, SetsUpTheSecondaryAxesThatALineAsksFor) {
    straight_axis(10, {0, 0, 0}, 10);
    straight_axis(20, {-1, 2, 0}, 12);
    work().append({3, 10}, request(1, -20));
    work().append({3, 10}, request(2, -20));
    work().append({3, 10}, request(3, -99));  // no such reference
    work().append({3, 10}, request(4, 7));    // already set up
    // A damaged request: the most negative word has no positive counterpart and names no line.
    work().append({3, 10}, request(5, std::numeric_limits<q::Word>::min()));
    EXPECT_EQ(QDB_GEO_SETUP_GAXS(0, 3, 10), 2);
    std::vector<q::Word> lines;
    for (const q::Record& record : work().records({3, 10})) {
        if (record[0] == 104) {
            lines.push_back(record[2]);
        }
    }
    EXPECT_EQ(lines, (std::vector<q::Word>{4'000'001, 4'000'002, -99, 7, std::numeric_limits<q::Word>::min()}));
    geometry_store().reset();
    const LineHandle secondary = QDB_GEO_GET_GLN(0, 3, 4'000'001);
    ASSERT_TRUE(secondary);
    EXPECT_EQ(work().records({3, 4'000'001}).front()[0], 0);
    for (const double station : {0.0, 2.5, 10.0}) {
        expect_near(at(*secondary, 0, station), {station, 2, 0}, 1e-6);
    }
    EXPECT_EQ(QDB_GEO_SETUP_GAXS(0, 3, 10), 0);
    EXPECT_EQ(work().keys(3).back(), 4'000'002);
}

TEST_F(SplineAxes, LeavesNoSecondaryAxisThatNoRequestNames) {
    // Where the request could not be written to name the new axis, the axis was removed by one more write:
    // where that failed too, it stayed under a number that nothing named, and the next took the one after.
    straight_axis(10, {0, 0, 0}, 10);
    straight_axis(20, {-1, 2, 0}, 12);
    work().append({3, 10}, request(1, -20));
    const std::vector<q::Word> axes = work().keys(3);
    const std::vector<q::Record> primary = work().records({3, 10});
    for (int failing_write = 0; failing_write < 3; ++failing_write) {
        SCOPED_TRACE(failing_write);
        int answer = 0;
        {
            const q::testkit::InjectedFaults faults(work(), {-1, failing_write, -1, -1});
            answer = QDB_GEO_SETUP_GAXS(0, 3, 10);
        }
        EXPECT_EQ(answer, -1);
        EXPECT_EQ(work().keys(3), axes);
        EXPECT_EQ(work().records({3, 10}), primary);
    }
    ASSERT_EQ(QDB_GEO_SETUP_GAXS(0, 3, 10), 1);
    EXPECT_EQ(work().records({3, 10}).back()[2], 4'000'001);
}

TEST_F(SplineAxes, AnswersAFailureWhereALineItNeedsCannotBeRead) {
    // A primary or reference line that could not be read was taken as missing: its requests stayed unset
    // while the set-up answered as if it had done all it was asked.
    for (int failing_read = 0; failing_read < 10; ++failing_read) {
        SCOPED_TRACE(failing_read);
        for (const q::Word number : work().keys(3)) {
            work().erase({3, number});
        }
        geometry_store().reset();
        straight_axis(10, {0, 0, 0}, 10);
        straight_axis(20, {-1, 2, 0}, 12);
        straight_axis(21, {-1, 3, 0}, 12);
        work().append({3, 10}, request(1, -20));
        work().append({3, 10}, request(2, -21));
        geometry_store().reset();
        int answer = 0;
        {
            const q::testkit::InjectedFaults faults(work(), {failing_read, -1, 1, -1});
            answer = QDB_GEO_SETUP_GAXS(0, 3, 10);
        }
        const std::vector<q::Record> records = work().records({3, 10});
        const auto unset = std::count_if(records.begin(), records.end(),
                                         [](const q::Record& record) { return record[0] == 104 && record[2] < 0; });
        EXPECT_EQ(answer, unset > 0 ? -1 : 2);
        EXPECT_EQ(QDB_GEO_SETUP_GAXS(0, 3, 10), unset);
    }
}

TEST_F(SplineAxes, SetsUpRequestsBesideASecondaryAxisWhoseEccentricityIsNotFinite) {
    // Such a secondary axis of the primary or of the reference kept that line from being read, so the request
    // stayed unset and the set-up answered 0 as if nothing had been asked. Neither line's own geometry needs it.
    q::Record damaged = request(9, 0);
    damaged[5] = std::bit_cast<q::Word>(std::numeric_limits<float>::quiet_NaN());
    for (const q::Word holder : {10, 20}) {
        SCOPED_TRACE(holder);
        for (const q::Word number : work().keys(3)) {
            work().erase({3, number});
        }
        geometry_store().reset();
        straight_axis(10, {0, 0, 0}, 10);
        straight_axis(20, {-1, 2, 0}, 12);
        work().append({3, holder}, damaged);
        work().append({3, 10}, request(1, -20));
        EXPECT_EQ(QDB_GEO_SETUP_GAXS(0, 3, 10), 1);
        EXPECT_EQ(work().records({3, 10}).back()[2], 4'000'001);
        geometry_store().reset();
        const LineHandle secondary = QDB_GEO_GET_GLN(0, 3, 4'000'001);
        ASSERT_TRUE(secondary);
        expect_near(at(*secondary, 0, 5), {5, 2, 0}, 1e-6);
    }
}

TEST_F(SplineAxes, ALineWhoseSecondaryAxesAreSetUpIsFetchedWithThem) {
    straight_axis(10, {0, 0, 0}, 10);
    straight_axis(20, {-1, 2, 0}, 12);
    work().append({3, 10}, request(1, -20));
    const LineHandle before = QDB_GEO_GET_GLN(0, 3, 10);
    ASSERT_TRUE(before);
    ASSERT_EQ(QDB_GEO_SETUP_GAXS(0, 3, 10), 1);
    const LineHandle after = QDB_GEO_GET_GLN(0, 3, 10);
    ASSERT_TRUE(after);
    ASSERT_EQ(after->sec.size(), 1u);
    EXPECT_EQ(after->sec.front().ref_nr, 4'000'001);
}

TEST_F(SplineAxes, NumbersSecondaryAxesAtTheTopOfTheirRangeFreely) {
    straight_axis(10, {0, 0, 0}, 10);
    straight_axis(20, {-1, 2, 0}, 12);
    straight_axis(21, {-1, 3, 0}, 12);
    // The user's axis 4999999: the new ones are 5000000 and then the highest free number below.
    const q::Record users_record{0, 1, 2};
    work().replace({3, 4'999'999}, std::vector<q::Record>{users_record});
    work().append({3, 10}, request(1, -20));
    work().append({3, 10}, request(2, -21));
    const int slot = 0;
    const int kwh = 3;
    const int kwl = 10;
    ::QDB_GEO_SETUP_GAXS(&slot, &kwh, &kwl);
    std::vector<q::Word> lines;
    for (const q::Record& record : work().records({3, 10})) {
        if (record[0] == 104) {
            lines.push_back(record[2]);
        }
    }
    EXPECT_EQ(lines, (std::vector<q::Word>{5'000'000, 4'999'998}));
    EXPECT_EQ(work().records({3, 4'999'999}), std::vector<q::Record>{users_record});
    geometry_store().reset();
    const struct {
        int number;
        double y;
    } axes[] = {{5'000'000, 2}, {4'999'998, 3}};
    for (const auto& axis : axes) {
        const LineHandle secondary = QDB_GEO_GET_GLN(0, 3, axis.number);
        ASSERT_TRUE(secondary);
        expect_near(at(*secondary, 0, 5), {5, axis.y, 0}, 1e-6);
    }
}

}  // namespace
}  // namespace qvx::geo
