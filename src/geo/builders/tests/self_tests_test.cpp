// The developer tests run on a database holding one straight axis from (0, 0, 0) to (10, 0, 0) and a quarter
// arc of radius 10 about the origin, their output caught from the line output and read for the values that
// the closed forms give.

#include "qvx/geo/builders/self_tests.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/vector.h"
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
}  // namespace
}  // namespace qvx::geo
