// The developer tests run on a database holding one straight axis from (0, 0, 0) to (10, 0, 0) and a quarter
// arc of radius 10 about the origin, their output caught from the line output and read for the values that
// the closed forms give. The area tests add a plane of their own.

#include "qvx/geo/builders/self_tests.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "qvx/geo/builders/area_builder.h"
#include "qvx/geo/builders/area_definition.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/q/databases.h"
#include "qvx/q/printer.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

class SelfTests : public testing::Test {
  protected:
    SelfTests() {
        QDB_GEO_INITIALIZE(0);
        std::array<float, axis_input::reals> input{};
        store3(Vec3f{10, 0, 0}, input.data() + axis_input::end);
        EXPECT_EQ(QDB_GEO_GAXB(0, 3, 1000001, axis_build::straight, input, 3), 0);
        input = {};
        store3(Vec3f{10, 0, 0}, input.data() + axis_input::start);
        store3(Vec3f{0, 10, 0}, input.data() + axis_input::end);
        store3(Vec3f{0, 0, 1}, input.data() + axis_input::normal);
        EXPECT_EQ(QDB_GEO_GAXB(0, 3, 1000003, axis_build::arc_about_centre, input, 3), 0);
    }

    /// The lines test `number` writes.
    static std::vector<std::string> run(int number) {
        q::settings().set_options(self_test_option_group, number);
        std::vector<std::string> lines;
        const q::LineSink previous = q::set_line_sink([&](std::string_view text) { lines.emplace_back(text); });
        QDB_GEO_TEST();
        q::set_line_sink(previous);
        return lines;
    }

    static int count_of(const std::vector<std::string>& lines, const std::string& text) {
        int count = 0;
        for (const std::string& line : lines) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

  private:
    q::testkit::FreshProcess process_;
};

TEST_F(SelfTests, RunOnlyForTheirNumbers) {
    for (const int number : {0, 4, 12, 20, 30, 100, 511}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(is_self_test(number));
        EXPECT_TRUE(run(number).empty());
    }
    q::settings().set_options(self_test_option_group, 33 | 1024);  // bits beyond the ninth are not read
    EXPECT_EQ(self_test_number(), 33);
}

TEST_F(SelfTests, EvaluateTheAxisBuiltInMemory) {
    const auto lines = run(32);
    ASSERT_EQ(lines.size(), 1u);
    // 2.3 in single precision, 0.3 into the second straight, which runs along y from (2, 0, 0).
    EXPECT_EQ(lines[0], "QVX_FLIB_GAXIS_TEST       2.00000       0.30000       0.00000");
}

TEST_F(SelfTests, PolygoniseEachAxisWithinItsChordTolerance) {
    const auto lines = run(5);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "QVX_FLIB_GAXIS_C");
    EXPECT_EQ(count_of(lines, " 1000001 "), 1);
    EXPECT_EQ(count_of(lines, " 1000003 "), 1);
    ASSERT_EQ(count_of(lines, "MAXIMUM CHORD ERROR"), 2);
    // The straight has no chord error; the arc's stays within the tolerance times its length (about 1.6e-3).
    for (const std::string& line : lines) {
        if (line.starts_with("MAXIMUM CHORD ERROR")) {
            EXPECT_LT(std::stod(line.substr(20)), 1e-4 * 15.71) << line;
        }
    }
}

TEST_F(SelfTests, StepByChordLengthToTheEnds) {
    const auto lines = run(21);
    EXPECT_EQ(count_of(lines, "STEPLENGTH="), 4);
    EXPECT_EQ(count_of(lines, "ENDPOINT REACHED"), 4);
    EXPECT_EQ(count_of(lines, "ERROR"), 0);
    // From the middle of the straight, five steps of 1 each way reach its ends.
    EXPECT_GE(count_of(lines, "INTERMEDIATE POINT"), 8);
}

TEST_F(SelfTests, StepByChordLengthAlongANurbsAxisToItsEnds) {
    // A cubic NURBS axis over stations 0 to 27.36: the first step on from the middle was held at the end on the way
    // and still answered the station a step on, at 21.53; its nonzero answer was printed as the end reached there.
    // On the straight the last step, from 9 to its end at 10, answered so too, and the end was said to be at 9.
    const std::vector<double> points{
        9.1582745675400261,  -6.4084620945435269, 0, -7.1456851038493898, -8.3298380473812621, 0,
        0.94470248302837234, -3.7958151318459841, 0, -4.3456055146763131, 8.4198708616679134,  0,
        -1.3331567334984751, -1.6248554190652253, 0, 9.7244628957146411,  5.8713999851905889,  0};
    const std::vector<double> knots{0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1};
    const LineHandle nurbs = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000005);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*nurbs, line_type::nurbs, 3, PointList{points, 3}, knots), GeoStatus::ok);
    ASSERT_EQ(QDB_GEO_WRITE_GLN(*nurbs), GeoStatus::ok);
    const auto lines = run(21);
    EXPECT_EQ(count_of(lines, "STEPLENGTH="), 6);
    EXPECT_EQ(count_of(lines, "ERROR"), 0);
    // Every end reached is the start or the end of its axis: 0, 10, 0 to pi 5 and 0 to the NURBS axis's end.
    std::vector<double> ends;
    for (const std::string& line : lines) {
        if (line.starts_with("ENDPOINT REACHED:")) {
            ends.push_back(std::stod(line.substr(17, 14)));
        }
    }
    ASSERT_EQ(ends.size(), 6u);
    const std::array<double, 6> expected{10, 0, 5 * std::numbers::pi, 0, nurbs->smax, nurbs->smin};
    for (std::size_t k = 0; k < ends.size(); ++k) {
        EXPECT_NEAR(ends[k], expected[k], 1e-3) << k;
    }
}

TEST_F(SelfTests, StepByChordLengthPastAPartOfTheLineThatComesBackWithinAStep) {
    // Two cubic NURBS axes that wind back within a step of a point on them: the search from a step on answered the
    // station at the distance behind, nearest its start, and the end was said to be reached though the line went on
    // to 4.8 and 5.3 from the last point, more than a step. Each chord, taken from the printed points, is a step, and
    // the end is reached only within a step of the last point.
    const std::vector<double> knots{0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1};
    const std::vector<std::vector<double>> lines_of_points{
        {-2.5353528799167524, 3.5953706522530577, 0, -7.5581126758254253, -8.1469761727588779, 0,
         2.6590691604621135, -4.3823951638943797, 0, -4.5719303455646401, 7.8043637226990086, 0,
         -5.9298239390243239, -4.1777947989404254, 0, 0.94459985334131247, 4.3258128457574792, 0},
        {-9.2070780819806561, -8.0880329456972131, 0, 5.9778993844140658, -1.9522302342307505, 0,
         3.6490390968363542, 0.038469812569843498, 0, -2.0564437689053534, 5.7163338563424482, 0,
         9.0267228016885994, -4.8409079135632993, 0, 0.39763361424263799, 7.3620709719830231, 0}};
    for (const std::vector<double>& points : lines_of_points) {
        const LineHandle nurbs = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000005);
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*nurbs, line_type::nurbs, 3, PointList{points, 3}, knots), GeoStatus::ok);
        ASSERT_EQ(QDB_GEO_WRITE_GLN(*nurbs), GeoStatus::ok);
        const double tolerance = 1e-4 * (nurbs->smax - nurbs->smin) + 1e-4;
        double step = 0;
        std::array<double, 3> last{};
        std::vector<double> ends;
        for (const std::string& line : run(21)) {
            SCOPED_TRACE(line);
            std::array<double, 4> read{};
            const std::size_t colon = line.find(':');
            if (line.starts_with("TEST:")) {
                step = std::stod(line.substr(line.find('=') + 1));
                continue;
            }
            ASSERT_NE(colon, std::string::npos);
            std::sscanf(line.c_str() + colon + 1, "%lf %lf %lf %lf", &read[0], &read[1], &read[2], &read[3]);
            const double chord = std::hypot(read[1] - last[0], read[2] - last[1], read[3] - last[2]);
            if (line.starts_with("INTERMEDIATE POINT:")) {
                EXPECT_NEAR(chord, std::abs(step), tolerance);
            } else if (line.starts_with("ENDPOINT REACHED:")) {
                EXPECT_LE(chord, std::abs(step) + tolerance);
                ends.push_back(read[0]);
            }
            last = {read[1], read[2], read[3]};
        }
        ASSERT_EQ(ends.size(), 6u);
        EXPECT_NEAR(ends[4], nurbs->smax, 1e-3);
        EXPECT_NEAR(ends[5], nurbs->smin, 1e-3);
    }
}

TEST_F(SelfTests, GiveNoRadiusOnAStraight) {
    const auto lines = run(33);
    ASSERT_EQ(lines.size(), 1u + 2 * 31);
    for (int j = 1; j <= 31; ++j) {
        EXPECT_TRUE(lines[static_cast<std::size_t>(j)].ends_with("- - - ")) << lines[static_cast<std::size_t>(j)];
    }
    // The arc's radius is 10 at every station.
    for (std::size_t j = 32; j < lines.size(); ++j) {
        EXPECT_NEAR(std::stod(lines[j].substr(14, 13)), 10, 1e-3) << lines[j];
    }
}

TEST_F(SelfTests, IntegrateLengthAlongEachAxis) {
    const auto lines = run(34);
    ASSERT_EQ(lines.size(), 1u + 2 * 33);
    EXPECT_EQ(lines[0], "QVX_FLIB_GAXINTE");
    EXPECT_EQ(lines[1], "AXIS 1000001");
    // The last station of the straight: point (10, 0, 0), arc length 10.
    const std::string& last = lines[33];
    EXPECT_NEAR(std::stod(last.substr(14, 13)), 10, 1e-4) << last;
    EXPECT_NEAR(std::stod(last.substr(56, 14)), 10, 1e-4) << last;
}
TEST_F(SelfTests, CrossTheNormalPlanesWithAWindingSecondaryAxis) {
    const auto lines = run(11);
    ASSERT_GE(lines.size(), 40u);
    EXPECT_EQ(lines[0], "TEST: QDB_GEO_GAXPLANE");
    for (std::size_t k = 1; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        const double s = std::stod(lines[k].substr(0, 13));
        if (s < 0 || s > 10) {
            continue;  // the planes beyond the ends miss the secondary axis, which ends with the axis
        }
        // The offset lies in the normal plane, about 10 from the axis (a spline through points at 10).
        const double x = std::stod(lines[k].substr(28, 14));
        const double y = std::stod(lines[k].substr(42, 14));
        const double z = std::stod(lines[k].substr(56, 14));
        EXPECT_NEAR(x, 0, 1e-3);
        EXPECT_NEAR(std::hypot(y, z), 10, 0.5);
    }
}

TEST_F(SelfTests, CrossTheNormalPlanesWithoutReplacingTheNextAxis) {
    // The winding secondary axis is written under the first axis's number + 1; an axis stored there was replaced
    // by it. It now takes the number after the highest axis.
    std::array<float, axis_input::reals> input{};
    store3(Vec3f{0, 5, 0}, input.data() + axis_input::end);
    ASSERT_EQ(QDB_GEO_GAXB(0, 3, 1000002, axis_build::straight, input, 3), 0);
    const std::vector<q::Record> stored = q::databases().work().records({3, 1000002});
    const auto lines = run(11);
    EXPECT_EQ(q::databases().work().records({3, 1000002}), stored);
    EXPECT_FALSE(q::databases().work().records({3, 1000004}).empty());
    EXPECT_GE(lines.size(), 40u);
}

TEST_F(SelfTests, CrossTheNormalPlanesWithoutRunningPastTheLargestNumber) {
    // With an axis at the largest number, the one after the highest ran over to the smallest.
    std::array<float, axis_input::reals> input{};
    store3(Vec3f{0, 5, 0}, input.data() + axis_input::end);
    for (const int number : {1000002, std::numeric_limits<int>::max()}) {
        ASSERT_EQ(QDB_GEO_GAXB(0, 3, number, axis_build::straight, input, 3), 0);
    }
    const std::vector<q::Record> highest = q::databases().work().records({3, std::numeric_limits<int>::max()});
    const auto lines = run(11);
    EXPECT_TRUE(q::databases().work().records({3, std::numeric_limits<int>::min()}).empty());
    EXPECT_EQ(q::databases().work().records({3, std::numeric_limits<int>::max()}), highest);
    EXPECT_FALSE(q::databases().work().records({3, 1000004}).empty());
    EXPECT_GE(lines.size(), 40u);
}

TEST_F(SelfTests, PlaceChordsOnEachAxisAndWriteThem) {
    const auto lines = run(31);
    EXPECT_EQ(count_of(lines, "TEST: QDB_GEO_TEST_GAXPSEGMENT, XI=  0.2500"), 2);
    EXPECT_EQ(count_of(lines, "SEGMENT PLACED AT SMID="), 12);
    // The last chord of each axis would reach (1 - 0.25) * L / 6 beyond L - L / 6 + L / 12 in its order: it is
    // placed running back, its first station 0.25 * L / 6 after that point, its second L / 6 before the first.
    EXPECT_EQ(count_of(lines, "DIFFERENT ACTUAL LENGTH"), 0);
    EXPECT_EQ(count_of(lines, "NOT PARALLEL"), 0);
    EXPECT_EQ(lines[6], "SEGMENT PLACED AT SMID=      9.16667       9.58333       7.91667");
    EXPECT_EQ(lines[7].substr(0, 30), "TEST: QDB_GEO_TEST_GAXPSEGMENT");
    q::Database& work = q::databases().work();
    EXPECT_FALSE(work.records({30, 24}).empty());
    EXPECT_TRUE(work.records({30, 25}).empty());
    EXPECT_FALSE(work.records({31, 12}).empty());
    // The first chord of the straight runs from station 10/12 - 0.25 * 10/6 to 0.75 * 10/6 beyond it.
    EXPECT_EQ(lines[1].substr(0, 36), "SEGMENT PLACED AT SMID=      0.83333");
}

TEST_F(SelfTests, PlaceChordsWithoutRunningPastTheLargestNumber) {
    // With a point and a line at the largest number, the numbers after the highest ran over to the smallest.
    constexpr int largest = std::numeric_limits<int>::max();
    q::Database& work = q::databases().work();
    work.replace({30, largest}, std::vector<q::Record>{{1, 2, 3}});
    work.replace({31, largest}, std::vector<q::Record>{{4, 5, 6}});
    const auto lines = run(31);
    EXPECT_EQ(count_of(lines, "SEGMENT PLACED AT SMID="), 12);
    for (const int list : {30, 31}) {
        SCOPED_TRACE(list);
        EXPECT_TRUE(work.records({list, std::numeric_limits<int>::min()}).empty());
        EXPECT_EQ(work.records({list, largest}).size(), 1U);
    }
}

TEST_F(SelfTests, ListTangentsFromFixedPoints) {
    const auto lines = run(35);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "QDB_GEO_GAXTAN  ");
    EXPECT_GE(lines.size(), 2u);
}
TEST_F(SelfTests, ReadAndRebuildEveryAxis) {
    EXPECT_FALSE(run(8).empty());  // the dumps of both axes
    EXPECT_EQ(count_of(run(9), "ERROR: READING GLN%KWL="), 0);
    EXPECT_TRUE(run(10).empty());
    // Rebuilt or not, both axes still read and evaluate.
    const auto lines = run(34);
    EXPECT_EQ(count_of(lines, "AXIS 100000"), 2);
}

TEST_F(SelfTests, DrawTheBoundariesAndShellOfEachArea) {
    // A plane area 4 x 2 spanned by the x and y axes at the origin.
    tagQDB_AREA plane;
    plane.area_type = area_kind::plane;
    store3(Vec3f{4, 0, 0}, plane.vector_1);
    store3(Vec3f{0, 2, 0}, plane.vector_2);
    ASSERT_EQ(QDB_GEO_GARA(0, area_key::geometric, 1, plane, 0), area_build::done);

    // A plane has no boundary lines: only its heading.
    EXPECT_EQ(run(6), std::vector<std::string>{"AREA 1"});

    // Its shell is four flat cells of 2 x 1, each listed with its four corners.
    const auto lines = run(7);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "AREA 1");
    auto cell = [](int ordinal, std::array<std::array<int, 2>, 4> corners) {
        char text[200];
        std::string line = (std::snprintf(text, sizeof text, "%6d", ordinal), text);
        for (const auto& [x, y] : corners) {
            std::snprintf(text, sizeof text, " %13.5f %13.5f %13.5f", double(x), double(y), 0.0);
            line += text;
        }
        return line;
    };
    EXPECT_EQ(lines[1], cell(1, {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}));
    EXPECT_EQ(lines[4], cell(4, {{{2, 1}, {4, 1}, {4, 2}, {2, 2}}}));
}

TEST_F(SelfTests, EvaluateAFormulaOverStoredVariables) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(run(99).empty());
    const std::string printed = testing::internal::GetCapturedStdout();
    // Element by element: MYVAR (0.6666, 0.9) over the first two of GVAR's 17 values (0.1, 0.2, 0.3, zeros).
    std::string expected = "RESULTS: 0.7666 1.1 0.3";
    for (int k = 3; k < 17; ++k) {
        expected += " 0";
    }
    EXPECT_EQ(printed, expected + "\n");
}
}  // namespace
}  // namespace qvx::geo
