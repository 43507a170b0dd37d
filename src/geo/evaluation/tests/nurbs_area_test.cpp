/*
 * Checks the evaluation of NURBS areas, plain and rational, through QDB_GEO_GAREA8. The fixture
 * builds one small area whose values are known from an independent calculation, and the tests
 * either evaluate it as it is or first damage its control points, knots or counts. Intact data
 * must give code 0 with matching point and derivatives, a collapsed edge must give a repair code
 * with a usable derivative, and unusable data must give the failure code. Each area within a test
 * gets its own number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "area_fixture.h"

namespace qvx::geo {
namespace {

/// A cubic-by-quadratic NURBS area over [0, 2] x [-1, 1] with an inner knot in each direction; the control
/// points are those of nurbs_area_reference.py.
class NurbsArea : public AreaTest {
  protected:
    // The definition holds 5 by 4 control points and degrees 3 and 2. Knots are stored without the
    // outermost one at each end: 5 + 3 - 1 = 7 in u and 4 + 2 - 1 = 5 in v, where the full clamped
    // vectors would have 9 and 7. A change to the counts or degrees must change the knots and the
    // net with them, or the evaluation fails.
    std::shared_ptr<Area> make(int number, AreaType type) {
        auto area = add_area(number, type, {0, 2, -1, 1}, 9);
        area->definition = {5, 4, 3, 2, 0};
        area->u_knots = {0, 0, 0, 0.8, 2, 2, 2};
        area->v_knots = {-1, -1, -0.4, 1, 1};
        area->control_points = ControlNet(4, 5, 4);
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 4; ++j) {
                const Vec3 point{i + 0.3 * j, j - 0.2 * i * i, std::sin(i) + 0.5 * j * j - 0.1 * i * j};
                // The weights run through 1, 1.25 and 1.5: i = 1, j = 2 gives (1 + 4) % 3 = 2 and
                // so 1.5. Both variants carry a weight, which is 1 throughout for the plain one.
                const double weight = type == AreaType::rational_nurbs ? 1 + 0.25 * ((i + 2 * j) % 3) : 1;
                for (int axis = 0; axis < 3; ++axis) {
                    // Coordinates are stored already multiplied by their weight, so the evaluation
                    // has to divide by the summed weight. Storing the bare point would go
                    // unnoticed in the plain area and shift the rational one.
                    area->control_points.at(axis, i, j) = weight * point[axis];
                }
                area->control_points.at(3, i, j) = weight;
            }
        }
        return area;
    }
};

// The parameters cover the inside of the knot spans, the upper corner (2, 1) and the inner knots
// (0.8, -0.4). At the corner both areas give the last control point (4.9, -0.2, 2.543...),
// whatever its weight. At v = -0.4 the second v derivative of a quadratic jumps, and the expected
// x of 0.0918 is that of the span above, not the -1.1667 of the span below.
TEST_F(NurbsArea, AgreesWithAnIndependentBSplineEvaluation) {
    struct Case {
        bool rational;
        double u;
        double v;
        std::array<Vec3, 6> rows;  // S, Su, Sv, Suu, Suv, Svv
    };
    // From nurbs_area_reference.py (SciPy's BSpline on the clamped knots).
    const Case cases[] = {
        {false,
         0.3,
         -0.7,
         {{{1.151015625, 0.581859375, 1.05195490909886},
           {2.37890625, -0.87515625, 1.02782352868046},
           {0.65, 2.16666666666667, 1.38757161458333},
           {-3.515625, -0.459375000000001, -4.95173893732036},
           {-6.35799735342751e-16, 1.02561653108369e-15, -0.5154296875},
           {-1.16666666666667, -3.88888888888889, 0.0735894097222221}}}},
        {false,
         1.1,
         0.2,
         {{{2.8427806122449, 0.831852040816326, 2.25866324261659},
           {1.5625, -1.4225, -1.1028076256465},
           {0.355102040816327, 1.18367346938776, 2.1206887755102},
           {0.416666666666666, -1.28333333333333, -1.47719198269505},
           {1.84911521327251e-16, 2.99082789430163e-17, -0.184948979591837},
           {0.0918367346938769, 0.306122448979592, 1.41052295918367}}}},
        {false,
         2.0,
         1.0,
         {{{4.9, -0.2, 2.54319750469207},
           {2.5, -3.5, -2.99480625841949},
           {0.42857142857143, 1.42857142857143, 3},
           {1.66666666666667, -3.33333333333333, -2.32090021711795},
           {3.5527136788005e-15, 3.33066907387547e-16, -0.357142857142858},
           {0.0918367346938782, 0.306122448979592, 1.35714285714286}}}},
        {false,
         0.8,
         -0.4,
         {{{2.19, 0.556, 1.47797152069675},
           {1.5, -1.14, -0.594862653443482},
           {0.3, 1, 1.32},
           {3.05311331771918e-16, -0.6, -1.2540057911754},
           {4.52415882534751e-16, 6.16297582203915e-33, -0.15},
           {0.0918367346938772, 0.306122448979592, 1.42448979591837}}}},
        {true,
         0.3,
         -0.7,
         {{{1.13224478274053, 0.585193540088469, 1.04077698291609},
           {2.6084468688255, -1.12504722482287, 1.08301685313933},
           {0.491204592007515, 2.34188024469214, 1.39122405908157},
           {-2.84752677573604, -0.407599992200036, -4.99024732490072},
           {0.718033604395333, 0.830007747001542, 0.380298870155281},
           {-0.321886835705332, -3.82762242025877, 1.02562574648825}}}},
        {true,
         1.1,
         0.2,
         {{{2.84064699178226, 0.817453074639503, 2.24675948856283},
           {1.6321818463974, -1.59883700468814, -1.32075334739364},
           {0.271843706114341, 1.33619122138667, 2.30417620890914},
           {0.402985059725624, -1.20062567903578, -1.47812447446634},
           {-0.0142418587465472, -0.0494698114122647, -0.32674517630469},
           {0.0971391074941436, 0.385055714688719, 1.57882671121273}}}},
        {true,
         2.0,
         1.0,
         {{{4.9, -0.2, 2.54319750469207},
           {2, -2.8, -2.39584500673559},
           {0.514285714285715, 1.71428571428571, 3.6},
           {-2.66666666666667, 2.53333333333333, 2.80522475517484},
           {-0.185714285714283, 0.0571428571428574, -0.486011070947457},
           {0.575510204081634, 1.91836734693878, 4.6}}}},
        {true,
         0.8,
         -0.4,
         {{{2.23681592039801, 0.520398009950249, 1.45919411134146},
           {1.55381364322665, -1.3443355362491, -0.828108211969599},
           {0.122109188716451, 1.12901495837562, 1.37273665298268},
           {-0.000821791084183449, -0.339418381718299, -0.952630715578087},
           {0.0955312092458836, -0.308125798406629, -0.4442836937223},
           {0.322434588489615, 0.332846316611206, 1.70716763291586}}}},
    };
    const auto plain = make(1, AreaType::nurbs);
    const auto rational = make(2, AreaType::rational_nurbs);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rational << " " << c.u << " " << c.v);
        AreaPoint result;
        ASSERT_EQ(
            QDB_GEO_GAREA8((c.rational ? rational : plain).get(), Options(0), c.u, c.v, AreaRequest::all(), result), 0);
        const std::array<Vec3, 6> found{result.point, result.du, result.dv, result.duu, result.duv, result.dvv};
        for (std::size_t row = 0; row < found.size(); ++row) {
            SCOPED_TRACE(row);
            expect_near(found[row], c.rows[row], 1e-12);
        }
        // The normal is the plain cross product, not scaled to length 1, and the element is its
        // length. The tolerance of 0 asks for the very same numbers.
        expect_near(result.normal, cross(result.du, result.dv), 0);
        EXPECT_DOUBLE_EQ(result.element, length(result.normal));
    }
}

// With a whole edge in one point, the derivative along that edge is zero and would leave no
// normal. The evaluation then takes this derivative from a point slightly inside and says so by
// its code, while the point itself stays on the edge.
TEST_F(NurbsArea, TakesAVanishingDerivativeFromNearbyOnACollapsedEdge) {
    // 1 % of the way from the edge towards the middle of the range, with the single-precision 0.99: from
    // v = -1 towards 0, and from u = 0 towards 1.
    struct Case {
        bool along_u;  // the collapsed edge is v = -1, where du vanishes; else u = 0, where dv does
        double u, v;
        double nearby_u, nearby_v;
        // Both the expected answer and the number given to the area, which keeps the two areas
        // apart.
        int code;
    };
    // The single-precision 0.99 differs from the double by about 1e-8. The repaired derivative is
    // compared with tolerance 0, so writing 0.99 as a double here would move the nearby point and
    // break the match.
    const Case cases[] = {
        {true, 1.1, -1, 1.1, -static_cast<double>(0.99f), area_code::repaired_du},
        {false, 0, 0.2, static_cast<double>((1.0f - 0.99f) / 2.0f) * 2, 0.2, area_code::repaired_dv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto area = make(c.code, AreaType::nurbs);
        // The edge v = -1 has the 5 points with j = 0, and the edge u = 0 the 4 points with i = 0.
        // All get the coordinates 0.5 and the weight 1.
        for (int k = 0; k < (c.along_u ? 5 : 4); ++k) {
            for (int axis = 0; axis < 4; ++axis) {
                (c.along_u ? area->control_points.at(axis, k, 0) : area->control_points.at(axis, 0, k)) =
                    axis == 3 ? 1 : 0.5;
            }
        }
        AreaPoint edge;
        EXPECT_EQ(QDB_GEO_GAREA8(area.get(), Options(0), c.u, c.v, AreaRequest::all(), edge), c.code);
        AreaPoint nearby;
        ASSERT_EQ(QDB_GEO_GAREA8(area.get(), Options(0), c.nearby_u, c.nearby_v, AreaRequest::all(), nearby), 0);
        expect_near(edge.point, {0.5, 0.5, 0.5}, 1e-14);
        const Vec3& repaired = c.along_u ? edge.du : edge.dv;
        expect_near(repaired, c.along_u ? nearby.du : nearby.dv, 0);
        // Rules out that the comparison above passed with two vanishing vectors.
        EXPECT_GT(length(repaired), 1e-3);
        expect_near(edge.normal, cross(edge.du, edge.dv), 0);
        // The second derivatives were requested too, but a repaired point answers them as zero.
        expect_near(edge.duu, {}, 0);
        expect_near(edge.duv, {}, 0);
        expect_near(edge.dvv, {}, 0);
    }
}

// The first three damages break the agreement of counts, degrees and stored data: 6 knots instead
// of 7, 3 columns instead of 4, and a u degree of 0. The last keeps every count right but leaves a
// weight sum of 0 to divide by.
TEST_F(NurbsArea, FailsOnDataThatDoNotFitItsCounts) {
    const std::function<void(Area&)> damages[] = {
        [](Area& area) { area.u_knots.pop_back(); },
        [](Area& area) { area.control_points = ControlNet(4, 5, 3); },
        [](Area& area) { area.definition[2] = 0; },
        [](Area& area) {  // no weight anywhere
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 5; ++i) {
                    area.control_points.at(3, i, j) = 0;
                }
            }
        },
    };
    for (std::size_t k = 0; k < std::size(damages); ++k) {
        SCOPED_TRACE(k);
        // Built anew for each damage, so that they do not add up.
        const auto area = make(static_cast<int>(k) + 1, AreaType::rational_nurbs);
        damages[k](*area);
        AreaPoint result;
        EXPECT_EQ(QDB_GEO_GAREA8(area.get(), Options(0), 1.1, 0.2, {}, result), eval_code::failed);
    }
}

TEST_F(NurbsArea, FailsWhereItsKnotsHaveNoSpanOfAnyLength) {
    // Knots all equal, or a domain from K(3) to K(5) of no length: the span searched lay beyond the net's, and the
    // evaluation read points and knots past those stored.
    const std::function<void(Area&)> damages[] = {
        [](Area& area) { area.u_knots.assign(7, 0.8); },
        [](Area& area) { area.v_knots.assign(5, 0.2); },
        [](Area& area) { area.u_knots = {0, 0, 0, 0, 0, 0, 2}; },
    };
    int number = 0;
    for (std::size_t k = 0; k < std::size(damages); ++k) {
        // Below, at the start of, within and above the intact range of 0 to 2, with 0.8 hitting
        // the repeated knot of the first damage exactly. The fixed v of 0.2 does the same for the
        // second. In the third, K(3) and K(5) are both 0 although the last knot is 2, so comparing
        // only the first and last knots would not reveal it.
        for (const double u : {-1.0, 0.0, 0.8, 1.1, 3.0}) {
            SCOPED_TRACE(testing::Message() << "damage " << k << ", u " << u);
            const auto area = make(++number, AreaType::rational_nurbs);
            damages[k](*area);
            AreaPoint result;
            EXPECT_EQ(QDB_GEO_GAREA8(area.get(), Options(0), u, 0.2, AreaRequest::all(), result), eval_code::failed);
        }
    }
}

}  // namespace
}  // namespace qvx::geo
