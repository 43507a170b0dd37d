/*
 * Checks numeric rules, shape functions, an ODE integrator and spline tables against values known
 * in closed form. Refusal tests create a FreshProcess before the calls, then read back the
 * messages it holds. Integrator tests pass in a control block, state and slope vectors that the
 * call updates, so each run starts from new ones. Spline tests fill a table, let CSPLI check it
 * and write coefficients into it, and only then evaluate it with CSPLIV, using the same table and
 * the count CSPLI left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "qvx/geo/numeric/integration_rules.h"
#include "qvx/geo/numeric/ode_integration.h"
#include "qvx/geo/numeric/splines.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

TEST(QuadratureRules, GiveTheSmallRulesOnBothIntervals) {
    struct Case {
        int count;
        int type;
        std::vector<double> points;
        std::vector<double> weights;
    };
    // The weights add up to the length of the interval: 2 for types 0 and 2 on [-1, 1], 1 for
    // types 1, 3 and -1 on [0, 1]. The last case maps the four points x of [-1, 1] to 0.5 + x/2
    // and halves their weights.
    const Case cases[] = {
        {1, 0, {0.0}, {2.0}},
        {1, 1, {0.5}, {1.0}},
        {2, 3, {0.0, 1.0}, {0.5, 0.5}},
        {3, 2, {-1, 0, 1}, {0.3333333333, 1.3333333333, 0.3333333333}},
        {3, 0, {-0.774596669241483, 0, 0.774596669241483}, {0.555555555555556, 0.888888888888888, 0.555555555555556}},
        {4,
         -1,
         {0.5 - 0.861136311594053 / 2, 0.5 - 0.339981043584856 / 2, 0.5 + 0.339981043584856 / 2,
          0.5 + 0.861136311594053 / 2},
         {0.347854845137454 / 2, 0.652145154862546 / 2, 0.652145154862546 / 2, 0.347854845137454 / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " points of type " << c.type);
        const auto rule = CINTGW(c.count, c.type);
        ASSERT_TRUE(rule);
        // Compared without tolerance, so a table entry in the rule has to keep the digits written
        // above; replacing 0.3333333333 by 1/3 would fail here.
        EXPECT_EQ(rule->points, c.points);
        EXPECT_EQ(rule->weights, c.weights);
    }
    const auto eight = CINTGW(8, 2);
    EXPECT_EQ(eight->points[3], -0.20929922);
    const auto fourteen = CINTGW(14, 1);
    // The first and last point mirror each other about 0.5, so these two add up to 1.
    EXPECT_NEAR(fourteen->points.front(), 0.006858095651594, 1e-15);
    EXPECT_NEAR(fourteen->points.back(), 0.993141904348406, 1e-15);
}

TEST(QuadratureRules, ReportCountsAndTypesWithoutARule) {
    q::testkit::FreshProcess process;
    EXPECT_FALSE(CINTGW(10, 2));
    EXPECT_FALSE(CINTGW(17, 1));
    EXPECT_FALSE(CINTGW(4, 4));
    ASSERT_EQ(process.messages().size(), 3u);
    // The text tells which argument was refused, and the integer carries its value: 10 and 17 are
    // counts, the last 4 is the type.
    const char* texts[] = {"CINTGW:N_LOB", "CINTGW:N", "CINTGW:TYP"};
    const int values[] = {10, 17, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(process.messages()[i].number, -100);
        EXPECT_EQ(process.messages()[i].text, texts[i]);
        EXPECT_EQ(process.messages()[i].integers, std::vector<int>{values[i]});
    }
}

TEST(HermiteShapes, InterpolateValuesAndSlopesAtBothEnds) {
    // Rows of the result are shape functions, columns are orders of derivative. With four shapes,
    // rows 0 and 1 carry value and slope at the start, and row 2 the value at the end.
    const auto at_start = CFUNH(0, 1, 2, 4);
    const auto at_end = CFUNH(1, 1, 2, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((*at_start)(i, 0), i == 0 ? 1 : 0);
        EXPECT_EQ((*at_start)(i, 1), i == 1 ? 1 : 0);
        EXPECT_EQ((*at_end)(i, 0), i == 2 ? 1 : 0);
    }
    // With a scale, the derivative with respect to the position carries it.
    const auto scaled = CFUNH(0, 0.5, 2, 4);
    EXPECT_EQ((*scaled)(1, 1), 0.5);
    for (const int n : {2, 4, 6, 8}) {
        // The n shapes are polynomials of degree n - 1, so n + 1 columns are needed to reach the
        // first derivative that vanishes everywhere.
        const auto values = CFUNH(0.3, 1, n + 1, n);
        // Rows 0 and n/2 are the value shapes of the two ends; they must add up to 1 to reproduce
        // a constant. For n = 4 at 0.3 they are 0.784 and 0.216.
        EXPECT_NEAR((*values)(0, 0) + (*values)(n / 2, 0), 1, 1e-6) << n;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ((*values)(i, n), 0) << "order n and above vanish";
        }
    }
}

TEST(HermiteShapes, RefuseCountsWithoutShapeFunctions) {
    q::testkit::FreshProcess process;
    for (const int n : {1, 3, 5, 7, 9}) {
        EXPECT_FALSE(CFUNH(0.5, 1, 1, n)) << n;
    }
    // One message for each refused count, in call order, so index 1 belongs to n = 3.
    EXPECT_EQ(process.messages().size(), 5u);
    EXPECT_EQ(process.messages()[1].text, "CFUNH");
}

TEST(OdeIntegration, ReturnsAtOnceWhenThereIsNoInterval) {
    int calls = 0;
    std::vector<double> y = {2}, yp = {0};
    OdeControl control{0.25, 0, 0, 0};
    const int flag = DDFS1(1, 1, control, y, yp, [&](double, std::span<const double> state, std::span<double> d) {
        ++calls;
        d[0] = state[0];
    });
    EXPECT_EQ(flag, ode_flag::met);
    // The single call is what fills yp: with y' = y and y = 2 the slope is 2.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(y[0], 2);
    EXPECT_EQ(yp[0], 2);
    EXPECT_EQ(control.H, 0.25);
    // A relative tolerance of 0 is replaced in the caller's control block even though no step is
    // taken, while the proposed step H stays as given.
    EXPECT_EQ(control.RELERR, 2.385185791015625e-7);
}

TEST(OdeIntegration, EndsWhenTheRightHandSideIsNotANumber) {
    for (const double floor : {0.0, 1e-6}) {
        std::vector<double> y = {1}, yp = {0};
        OdeControl control{0, floor, 1e-6, 1e-6};
        const int flag = DDFS1(0, 1, control, y, yp, [](double t, std::span<const double>, std::span<double> d) {
            // The NaN depends on t and not on the state, so no shortening of the step gets past
            // 0.5; the call has to give up by itself, with a floor or without.
            d[0] = t > 0.5 ? std::numeric_limits<double>::quiet_NaN() : 1.0;
        });
        EXPECT_EQ(flag, ode_flag::forced) << floor;
    }
}

TEST(OdeIntegration, ShortensAStepWhoseTrialPointsLeaveWhereTheRightHandSideIsDefined) {
    // y' = -sqrt(y), y(0) = 1, is (1 - t/2)^2. A first step over the whole interval sends trial points below
    // y = 0, where the root is no number: the integration stopped there, at y = 1, and proposed a NaN step.
    for (const double first_step : {1.9, 0.0}) {
        SCOPED_TRACE(first_step);
        std::vector<double> y = {1}, yp = {0};
        OdeControl control{first_step, 0, 1e-8, 1e-10};
        // Following the starting slope of -1 over the full 1.9 would give y = -0.9, whose root is
        // NaN. The end stays short of t = 2, where the solution reaches zero; at 1.9 it is (1 -
        // 0.95)^2 = 0.0025.
        const int flag = DDFS1(0, 1.9, control, y, yp, [](double, std::span<const double> state, std::span<double> d) {
            d[0] = -std::sqrt(state[0]);
        });
        EXPECT_EQ(flag, ode_flag::met);
        EXPECT_NEAR(y[0], 0.0025, 1e-7);
        EXPECT_TRUE(std::isfinite(control.H));
    }
    // Undefined beyond t = 0.5: the integration comes up to it and stops there, with a step it can go on with.
    for (const double floor : {0.0, 1e-6}) {
        SCOPED_TRACE(floor);
        std::vector<double> y = {0}, yp = {0};
        OdeControl control{0.4, floor, 1e-8, 1e-10};
        const int flag = DDFS1(0, 1, control, y, yp, [](double t, std::span<const double>, std::span<double> d) {
            d[0] = t > 0.5 ? std::numeric_limits<double>::quiet_NaN() : 1.0;
        });
        EXPECT_EQ(flag, ode_flag::forced);
        // With y' = 1 and y(0) = 0, y equals t, so this shows how far the integration came.
        EXPECT_NEAR(y[0], 0.5, 1e-5);
        EXPECT_TRUE(std::isfinite(control.H));
        EXPECT_GT(control.H, 0);
    }
}

TEST(OdeIntegration, ForcesStepsAtTheFloorAndStillReachesTheEnd) {
    // A jump that no step can resolve above the floor.
    std::vector<double> y = {0}, yp = {0};
    OdeControl control{0, 1e-3, 1e-10, 1e-12};
    const int flag = DDFS1(0, 1, control, y, yp, [](double t, std::span<const double>, std::span<double> d) {
        d[0] = t < 0.3 ? 0.0 : 1.0e6;
    });
    // The same flag as when the integration stops early, but here the end is reached; the flag
    // alone does not tell the two apart.
    EXPECT_EQ(flag, ode_flag::forced);
    // The exact result is 1e6 * (1 - 0.3). A step of the floor's length across the jump can be
    // wrong by about 1e-3 * 1e6 = 1000, well inside the 7000 allowed.
    EXPECT_NEAR(y[0], 0.7e6, 0.7e6 * 1e-2);
}

// Leaves b, c and d at zero. Tests that prescribe end slopes in b or tensions in d must set them
// before calling CSPLI.
std::vector<SplinePoint> table_of(std::initializer_list<std::pair<float, float>> points) {
    std::vector<SplinePoint> table;
    for (const auto& [station, value] : points) {
        table.push_back({station, value, 0, 0, 0});
    }
    return table;
}

TEST(SplineTables, ANaturalSplineThroughAPeak) {
    auto table = table_of({{0, 0}, {1, 1}, {2, 0}});
    std::vector<int> flags(3, 0);
    int count = 3;
    ASSERT_EQ(CSPLI(5, flags, table, count), 0);
    const SplineValue peak = CSPLIV('C', 1, table, count);
    EXPECT_FLOAT_EQ(peak.value, 1);
    // With zero second derivatives at both ends, the middle one follows from 4 M = 6 (0 - 2 + 0) =
    // -12.
    EXPECT_FLOAT_EQ(peak.second_derivative, -3);
}

TEST(SplineTables, StraightSegmentsHoldOrExtendBeyondTheEnds) {
    auto table = table_of({{0, 1}, {2, 5}});
    std::vector<int> flags(2, 0);
    int count = 2;
    ASSERT_EQ(CSPLI(3, flags, table, count), 0);
    EXPECT_FLOAT_EQ(CSPLIV('C', 1, table, count).value, 3);
    EXPECT_FLOAT_EQ(CSPLIV('C', 1, table, count).first_derivative, 2);
    // Upper case holds the end value beyond the table but still reports the slope of the last
    // segment; segment 0 marks a station outside.
    const SplineValue held = CSPLIV('C', 3, table, count);
    EXPECT_EQ(held.segment, 0);
    EXPECT_FLOAT_EQ(held.value, 5);
    EXPECT_FLOAT_EQ(held.first_derivative, 2);
    // Lower case extends the last segment instead: 5 + 2 * 1 = 7, with that segment's number.
    const SplineValue extended = CSPLIV('c', 3, table, count);
    EXPECT_EQ(extended.segment, 1);
    EXPECT_FLOAT_EQ(extended.value, 7);
    EXPECT_EQ(extended.second_derivative, 0);
}

TEST(SplineTables, ReportsTablesOutOfOrder) {
    std::vector<int> flags(3, 1);
    int count = 3;
    auto backwards = table_of({{0, 0}, {2, 1}, {1, 0}});
    // The result is the number, counted from 1, of the point that does not advance: station 1
    // after 2.
    EXPECT_EQ(CSPLI(3, flags, backwards, count), 3);
    auto single = table_of({{0, 0}});
    count = 1;
    EXPECT_EQ(CSPLI(3, flags, single, count), 1);
    auto flat = table_of({{1, 0}, {2, 1}, {1, 0}});
    count = 3;
    // The third point goes backwards here too, yet the answer is 1 and not 3: a table whose last
    // station does not lie beyond its first is reported ahead of a single point out of order.
    EXPECT_EQ(CSPLI(3, flags, flat, count), 1);
}

TEST(SplineTables, MergesCoincidentStationsAndDropsOnlyTheirZeroLengthSegment) {
    // Points 2 and 3 coincide; point 5 is a distinct point on a straight segment (flag 0).
    auto table = table_of({{0, 0}, {1, 1}, {1.000001f, 2}, {2, 2}, {3, 4}});
    std::vector<int> flags = {1, 1, 1, 1, 0};
    int count = 5;
    ASSERT_EQ(CSPLI(1, flags, table, count), 0);
    // CSPLI writes the reduced count back and closes the gap, so the former points 4 and 5 are now
    // at indices 2 and 3.
    ASSERT_EQ(count, 4);
    EXPECT_EQ(table[1].station, 1);
    EXPECT_EQ(table[1].value, 2) << "the survivor carries the second point's value";
    // and its coefficients: those of the parabola through (1, 2), (2, 2), (3, 4), which starts with slope -1
    EXPECT_FLOAT_EQ(table[1].b, -1);
    EXPECT_FLOAT_EQ(table[1].c, 1);
    EXPECT_EQ(table[3].station, 3) << "a distinct point flagged 0 stays";
    // On the parabola above, 2 - 1.5 + 1.5² = 2.75; a straight line from (2, 2) to (3, 4) would
    // give 3.
    EXPECT_FLOAT_EQ(CSPLIV('C', 2.5f, table, count).value, 2.75f);
}

TEST(SplineTables, PrescribedEndSlopesStay) {
    auto table = table_of({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    table.front().b = 2;
    table.back().b = -1;
    std::vector<int> flags(4, 0);
    int count = 4;
    // Kind 7 takes b of the first and last point as input, so both slopes have to be in place
    // before this call.
    ASSERT_EQ(CSPLI(7, flags, table, count), 0);
    EXPECT_NEAR(CSPLIV('C', 0, table, count).first_derivative, 2, 1e-5);
    EXPECT_NEAR(CSPLIV('C', 3, table, count).first_derivative, -1, 1e-5);
}

TEST(SplineTables, ChoosesTensionsForSegmentsWithAnInflection) {
    // Second derivatives of one sign at the second and third points; an inflection between the fourth and fifth.
    auto table = table_of({{0, 0}, {1, 2}, {2, 3}, {3, 3.5f}, {4, 3.6f}, {5, 5}, {6, 7}});
    for (auto& point : table) {
        // A negative tension leaves the choice to CSPLI, which writes the tension it used back
        // into d.
        point.d = -1;
    }
    std::vector<int> flags(7, 0);
    int count = 7;
    ASSERT_EQ(CSPLI(6, flags, table, count), 0);
    EXPECT_EQ(table[1].d, 1) << "no inflection: the tension's absolute value";
    // The second differences of the values are -1, -0.5, -0.4, 1.3 and 0.6, so the sign changes
    // between indices 3 and 4, and that segment's tension is raised.
    EXPECT_GE(table[3].d, 4);
    EXPECT_LE(table[3].d, 15);
    // Tables with tensions are evaluated with 'F'. The two stations lie on either side of the
    // joint at 4, where value and slope must run through although the tension may change.
    const SplineValue left = CSPLIV('F', 4 - 1e-4f, table, count);
    const SplineValue right = CSPLIV('F', 4 + 1e-4f, table, count);
    EXPECT_NEAR(left.value, right.value, 1e-3);
    EXPECT_NEAR(left.first_derivative, right.first_derivative, 1e-2);
}

TEST(SplineTables, ASplineUnderTensionReproducesAHyperbolicCosine) {
    // y = cosh(sigma (s - 1)) has y'' - sigma² y = 0, so with its end slopes prescribed it is the spline under
    // tension sigma through its own values. Products sigma h above 0.5 take the exponential form, below it the
    // series.
    for (const float sigma : {2.0f, 4.0f, 7.0f, 0.5f}) {
        SCOPED_TRACE(sigma);
        const auto y = [sigma](double s) { return std::cosh(sigma * (s - 1)); };
        const auto slope = [sigma](double s) { return sigma * std::sinh(sigma * (s - 1)); };
        std::vector<SplinePoint> table;
        // Stations are 0.5 apart, so sigma h is 1, 2, 3.5 and 0.25 for the four tensions; only the
        // last one reaches the series.
        for (int k = 0; k <= 4; ++k) {
            const float station = 0.5f * static_cast<float>(k);
            table.push_back({station, static_cast<float>(y(station)), 0, 0, sigma});
        }
        table.front().b = static_cast<float>(slope(0));
        table.back().b = static_cast<float>(slope(2));
        std::vector<int> flags(5, 0);
        int count = 5;
        ASSERT_EQ(CSPLI(8, flags, table, count), 0);
        // Starting at 0.05 keeps the samples between the stations, so the floor and ceiling of 2 s
        // name the two ends of the segment: s = 0.65 gives 0.5 and 1.
        for (float s = 0.05f; s < 2; s += 0.1f) {
            SCOPED_TRACE(s);
            const SplineValue value = CSPLIV('F', s, table, count);
            // Single precision, relative to the larger value at the segment's ends.
            const double scale = std::max(y(std::floor(2 * s) / 2), y(std::ceil(2 * s) / 2));
            // The curve runs from 1 up to about 548 for sigma = 7, so the tolerance scales with
            // the segment; each derivative brings in another factor of sigma.
            EXPECT_NEAR(value.value, y(s), 1e-6 * scale);
            EXPECT_NEAR(value.first_derivative, slope(s), 1e-6 * sigma * scale);
            EXPECT_NEAR(value.second_derivative, sigma * sigma * y(s), 5e-6 * sigma * sigma * scale);
        }
    }
}

}  // namespace
}  // namespace qvx::geo
