#include "qvx/geo/evaluation/area_evaluation.h"

#include <gtest/gtest.h>

#include <limits>

#include "area_fixture.h"

namespace qvx::geo {
namespace {

class AreaEvaluation : public AreaTest {
  protected:
    /// The plane through the origin spanned by x and y, with the normal (0, 0, 2), over [0, 10] x [0, 5].
    std::shared_ptr<Area> plane_ = [] {
        auto area = add_area(1, AreaType::plane, {0, 10, 0, 5});
        area->axes[2] = {0, 0, 2};
        return area;
    }();
};

TEST_F(AreaEvaluation, GivesThePlanesPointFrameAndElement) {
    AreaPoint result;
    EXPECT_EQ(QDB_GEO_GAREA8(plane_.get(), Options(0), 2, 3, AreaRequest::all(), result), 0);
    expect_near(result.point, {2, 3, 0}, 0);
    expect_near(result.du, {1, 0, 0}, 0);
    expect_near(result.dv, {0, 1, 0}, 0);
    expect_near(result.normal, {0, 0, 2}, 0);
    EXPECT_EQ(result.element, 2);
    expect_near(result.dvv, {}, 0);
}

TEST_F(AreaEvaluation, ClampsReportsOrExtendsParametersBeyondTheDomain) {
    struct Case {
        int options;
        double u;
        double v;
        Vec3 point;
        int code;
    };
    for (const Case& c :
         {Case{0, 12, 3, {10, 3, 0}, area_code::outside_u},
          Case{0, 10 + 5e-8, 3, {10, 3, 0}, 0},  // within 1e-8 of the range
          Case{0, -1, 6, {0, 5, 0}, area_code::outside_u | area_code::outside_v}, Case{1, 12, 3, {12, 3, 0}, 0},
          Case{3, -2, 7, {-2, 7, 0}, 0}, Case{2, 12, 3, {12, 3, 0}, 0}, Case{2, 12, -4, {12, -4, 0}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.options << " " << c.u << " " << c.v);
        AreaPoint result;
        EXPECT_EQ(QDB_GEO_GAREA8(plane_.get(), Options(c.options), c.u, c.v, {}, result), c.code);
        expect_near(result.point, c.point, 1e-12);
    }
}

TEST_F(AreaEvaluation, ProjectsOntoACoordinatePlaneKeepingTheElement) {
    plane_->axes = {Vec3{1, 0, 1}, Vec3{0, 1, 2}, Vec3{-1, -2, 1}};
    plane_->origin = {1, 1, 1};
    for (const auto& [word, component] : {std::pair{4, 2}, std::pair{8, 1}, std::pair{12, 0}}) {
        SCOPED_TRACE(word);
        AreaPoint result;
        ASSERT_EQ(QDB_GEO_GAREA8(plane_.get(), Options(word), 2, 3, AreaRequest::all(), result), 0);
        EXPECT_EQ(result.point[component], 0);
        EXPECT_EQ(result.du[component], 0);
        EXPECT_EQ(result.dv[component], 0);
        expect_near(result.normal, cross(result.du, result.dv), 0);
        EXPECT_DOUBLE_EQ(result.element, std::sqrt(6.0));
    }
}

TEST_F(AreaEvaluation, FailsWithoutAnAreaOrADomainWritingNothing) {
    AreaPoint result;
    result.point = {7, 7, 7};
    result.du = {7, 7, 7};
    EXPECT_EQ(QDB_GEO_GAREA8(nullptr, Options(0), 0, 0, AreaRequest::all(), result), eval_code::failed);
    expect_near(result.point, {7, 7, 7}, 0);
    plane_->parameters.clear();
    EXPECT_EQ(QDB_GEO_GAREA8(plane_.get(), Options(0), 0, 0, AreaRequest::all(), result), eval_code::failed);
    expect_near(result.du, {7, 7, 7}, 0);
}

TEST_F(AreaEvaluation, FailsWhereAnAnswerIsNotFinite) {
    // The point was checked before the linear extension and the frame not at all, so these answered success
    // with an infinite point or a frame of NaN and infinity; a NaN domain let every parameter through.
    auto steep = add_area(2, AreaType::plane, {0, 10, 0, 5});
    steep->axes[0] = {2, 0, 0};
    auto huge = add_area(3, AreaType::plane, {0, 10, 0, 5});
    huge->axes = {Vec3{1e200, 0, 0}, Vec3{0, 1e200, 0}, Vec3{0, 0, 1}};
    auto no_domain = add_area(4, AreaType::plane, {0, std::numeric_limits<double>::quiet_NaN(), 0, 5});
    const struct {
        const char* what;
        const Area* area;
        int options;
        double u;
        AreaRequest request;
    } cases[] = {
        {"extended to infinity", steep.get(), Options::extend, 1e308, {}},
        {"extended to minus infinity", steep.get(), 3, -1e308, {}},
        {"a normal that overflows in the projection", huge.get(), 4, 1e-199, {.frame = true}},
        {"a domain of NaN", no_domain.get(), 0, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AreaPoint result;
        result.du = {7, 7, 7};
        EXPECT_EQ(QDB_GEO_GAREA8(c.area, Options(c.options), c.u, 1e-199, c.request, result), eval_code::failed);
        expect_near(result.point, {}, 0);
        expect_near(result.du, {7, 7, 7}, 0);
    }
    // Asked for the point only, an overflowing normal is no failure.
    AreaPoint point_only;
    EXPECT_EQ(QDB_GEO_GAREA8(huge.get(), Options(4), 1e-199, 1e-199, {}, point_only), 0);
    expect_near(point_only.point, {10, 10, 0}, 1e-12);
}

TEST_F(AreaEvaluation, FailsOnADomainThatRunsBackwards) {
    // Every parameter clamped to the stored upper bound and the extension ran from the wrong end, so a domain
    // from 1e308 down to 10 answered -1e308 at u = 10 and one from 10 down to 0 the point at 0 everywhere,
    // both as success.
    const struct {
        const char* what;
        std::array<double, 4> domain;
        int options;
        double u;
        double v;
    } cases[] = {
        {"u from 1e308 down to 10, extended", {1e308, 10, 0, 5}, Options::extend, 10, 1},
        {"u from 10 down to 0, clamped", {10, 0, 0, 5}, 0, 7, 1},
        {"v from 5 down to -5, clamped", {0, 10, 5, -5}, 0, 2, 3},
        {"v from 5 down to 4.99, given as it is", {0, 10, 5, 4.99}, 2, 2, 3},
    };
    int number = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto area = add_area(++number, AreaType::plane, c.domain);
        AreaPoint result;
        result.point = {7, 7, 7};
        EXPECT_EQ(QDB_GEO_GAREA8(area.get(), Options(c.options), c.u, c.v, {}, result), eval_code::failed);
        expect_near(result.point, {}, 0);
    }
    // A domain of no width, or one reversed by a rounding of its stored values, is still evaluated.
    // At u = 3 the second lies 1e-12 beyond its upper bound.
    for (const auto& [domain, code] : {std::pair{std::array<double, 4>{3, 3, 0, 5}, 0},
                                       std::pair{std::array<double, 4>{3, 3 - 1e-12, 0, 5}, area_code::outside_u}}) {
        SCOPED_TRACE(domain[1]);
        const auto area = add_area(++number, AreaType::plane, domain);
        AreaPoint result;
        EXPECT_EQ(QDB_GEO_GAREA8(area.get(), Options(0), 3, 2, {}, result), code);
        expect_near(result.point, {domain[1], 2, 0}, 0);
    }
}

TEST_F(AreaEvaluation, LeavesUnknownTypesAtZeroWithoutFailing) {
    for (const int type : {1, 2, 9, 10, 13, -1}) {
        SCOPED_TRACE(type);
        plane_->type = static_cast<AreaType>(type);
        AreaPoint result;
        result.du = {7, 7, 7};
        result.element = 7;
        EXPECT_EQ(QDB_GEO_GAREA8(plane_.get(), Options(0), 2, 3, AreaRequest::all(), result), 0);
        EXPECT_EQ(QDB_GEO_GAREA8(plane_.get(), Options(0), 2, 9, AreaRequest::all(), result), area_code::outside_v);
        expect_near(result.point, {}, 0);
        expect_near(result.du, {}, 0);
        EXPECT_EQ(result.element, 0);
    }
}

TEST_F(AreaEvaluation, EvaluatesTheEndOfTheChainAndTracesTheAreaGiven) {
    auto referring = add_area(4711, AreaType::nurbs, {0, 1, 0, 1});
    referring->base = plane_;
    AreaPoint result;
    geometry_store().debug = debug_bit::evaluators;
    EXPECT_EQ(QDB_GEO_GAREA8(referring.get(), Options(1), 12, 3, {}, result), 0);
    expect_near(result.point, {12, 3, 0}, 0);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0],
              "QDB_GEO_GAREA   : GAR=    4711 TYP=  0 MODE=  1 S=    12.000 T=     3.000 XYZ=    12.000     3.000"
              "     0.000 IER=    0");
    EXPECT_EQ(GAR_TYPE(last_area(*referring)), 0);
    EXPECT_EQ(GAR_TYPE(*referring), 3);
}

}  // namespace
}  // namespace qvx::geo
