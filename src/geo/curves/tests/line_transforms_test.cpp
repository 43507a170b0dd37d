// Lines through a matrix, shifted and reversed.

#include "qvx/geo/curves/line_transforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "curve_fixtures.h"
#include "line_fixtures.h"
#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/curves/nurbs_conversion.h"
#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/evaluation/line_coordinate_systems.h"
#include "qvx/geo/evaluation/line_definition.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

// The 4 x 4 matrix of the move X -> m X + b.
Transform affine_matrix(const Mat3& m, const Vec3& b = {}) {
    Transform matrix{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            matrix[static_cast<std::size_t>(4 * row + column)] = m(row, column);
        }
        matrix[static_cast<std::size_t>(4 * row + 3)] = b[row];
    }
    matrix[15] = 1;
    return matrix;
}

Transform with_last_row(double a, double b, double c, double d) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, a, b, c, d};
}

// The line's point `part` of the way through its domain.
Vec3 point_at_part(const Line& line, double part) {
    LinePoint point;
    EXPECT_EQ(QDB_GEO_GAXIS8(view_line(&line), Options(0), line.smin + part * (line.smax - line.smin), LineRequest{},
                             point),
              0);
    return point.point;
}

LineHandle rising_cubic() {
    return testing::nurbs_line({0, 0, 0, 1, 0, 1, 2, 0, 2, 3, 0, 3}, 3, {}, 3, nurbs_setup::keep_parameters);
}

TEST(Transform, MakesAPolynomialLineRationalOnlyUnderAProjectiveMatrix) {
    const LineHandle moved = rising_cubic();
    QDB_GEO_GLN_TRANS(*moved, QDB_GEO_CREATE_TRANSLATION({1, 2, 3}));
    EXPECT_EQ(moved->type, line_type::nurbs);
    EXPECT_EQ(testing::control_point(*moved, 3), (Vec3{4, 2, 6}));

    const LineHandle projected = rising_cubic();
    QDB_GEO_GLN_TRANS(*projected, with_last_row(0, 0, 0.5, 1));
    EXPECT_EQ(projected->type, line_type::rational_nurbs);
    EXPECT_EQ(projected->cpt_rows, 4);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(projected->cpt_at(3, column), 0.5 * column + 1);
        EXPECT_EQ(projected->cpt_at(2, column), column);  // homogeneous: w z with the new w
    }
}

TEST(Transform, TakesTheRowsOfTheTypeWhenItMakesALineRational) {
    // A polynomial line with a fourth row of ones, as the local interpolation makes them.
    const LineHandle line = rising_cubic();
    std::vector<double> four;
    for (int column = 0; column < 4; ++column) {
        four.insert(four.end(), {line->cpt_at(0, column), line->cpt_at(1, column), line->cpt_at(2, column), 1.0});
    }
    line->cpt = four;
    line->cpt_rows = 4;
    QDB_GEO_GLN_TRANS(*line, with_last_row(0, 0, 0.5, 1));
    EXPECT_EQ(line->cpt_rows, 4);
    EXPECT_EQ(line->cpt.size(), 16u);
    EXPECT_EQ(line->cpt_at(3, 2), 2.0);
}

TEST(Transform, DividesByNoWeightOfZero) {
    const LineHandle line = rising_cubic();
    QDB_GEO_GLN_TRANS(*line, with_last_row(0, 0, 0, 0));
    EXPECT_EQ(line->type, line_type::nurbs);
    EXPECT_EQ(testing::control_point(*line, 2), (Vec3{2, 0, 2}));
}

TEST(Transform, KeepsALineThatAProjectiveMatrixWouldCarryThroughInfinity) {
    // The weight 1 - 0.2 x vanishes at x = 5, in the middle of the line from x = 0 to 10, whose image runs off to
    // infinity there and comes back from the other side: it was answered as moved, the straight as one from 0 to
    // -10 (its point at 2.5 went to -2.5, not to 5), its NURBS form as a curve that no evaluation could take
    // through its middle.
    for (const bool nurbs : {false, true}) {
        SCOPED_TRACE(nurbs);
        const LineHandle line = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::straight, {0, 0, 0}, {10, 0, 0}, {}), GeoStatus::ok);
        if (nurbs) {
            QDB_GEO_GLN_TONURBS(*line);
            ASSERT_EQ(line->type, line_type::nurbs);
        }
        const int type = line->type;
        EXPECT_FALSE(QDB_GEO_GLN_TRANS(*line, with_last_row(-0.2, 0, 0, 1)));
        EXPECT_EQ(line->type, type);
        testing::expect_near(point_at_part(*line, 0.25), {2.5, 0, 0});
        testing::expect_near(point_at_part(*line, 1), {10, 0, 0});
        // Beyond the line the plane does no harm: x / (1 - 0.05 x) takes 10 to 20, and 2.5 to 2.5 / 0.875.
        EXPECT_TRUE(QDB_GEO_GLN_TRANS(*line, with_last_row(-0.05, 0, 0, 1)));
        testing::expect_near(point_at_part(*line, 1), {20, 0, 0});
        if (nurbs) {
            const Vec3 quarter = point_at_part(*line, 0.25);
            // The image of the point at 2.5 lies on the image line; the parameter moves with the weights.
            EXPECT_NEAR(quarter.y, 0, 1e-12);
            EXPECT_GT(quarter.x, 0);
            EXPECT_LT(quarter.x, 20);
        }
    }
}

TEST(Transform, MapsThroughAWeightNegativeOverTheWholeLineAsThroughItsOpposite) {
    // The last row (0, 0, 0, -1) takes every point P to -P: the segment points were divided by the weight and
    // their tangents were not, so a quarter circle bent away from its own end.
    const Transform reflection = with_last_row(0, 0, 0, -1);
    const double half = std::sqrt(0.5);
    for (const bool nurbs : {false, true}) {
        SCOPED_TRACE(nurbs);
        const LineHandle arc = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*arc, arc_setup::through_points, {1, 0, 0}, {0, 1, 0}, {half, half, 0}),
                  GeoStatus::ok);
        if (nurbs) {
            QDB_GEO_GLN_TONURBS(*arc);
        }
        ASSERT_TRUE(QDB_GEO_GLN_TRANS(*arc, reflection));
        testing::expect_near(point_at_part(*arc, 0), {-1, 0, 0});
        testing::expect_near(point_at_part(*arc, 0.5), {-half, -half, 0});
        testing::expect_near(point_at_part(*arc, 1), {0, -1, 0});
    }
    // A weight of -(1 + 0.01 x) over the whole line moves a straight as 1 + 0.01 x does, reflected.
    const LineHandle straight = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*straight, arc_setup::straight, {0, 0, 0}, {10, 0, 0}, {}), GeoStatus::ok);
    ASSERT_TRUE(QDB_GEO_GLN_TRANS(*straight, with_last_row(-0.01, 0, 0, -1)));
    testing::expect_near(point_at_part(*straight, 1), {-10 / 1.1, 0, 0});
    testing::expect_near(straight->geo.front().t0 / length(straight->geo.front().t0), {-1, 0, 0});
}

TEST(Transform, GivesABoxThatEnclosesTheMappedBox) {
    const LineHandle line = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::straight, {0, 0, 0}, {10, 0, 0}, {}), GeoStatus::ok);
    const double c = std::cos(std::numbers::pi / 4);
    QDB_GEO_GLN_TRANS(*line, {c, -c, 0, 0, c, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_NEAR(line->cbox.half_extents.x, 5 * c, 1e-12);
    EXPECT_NEAR(line->cbox.half_extents.y, 5 * c, 1e-12);
    const Transform mirror = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    QDB_GEO_GLN_TRANS(*line, mirror);
    EXPECT_GT(line->cbox.half_extents.x, 0);
    EXPECT_NEAR(line->cbox.centre.x, -5 * c, 1e-12);
}

TEST(Transform, TurnsTheSignOfRadiiAndCurvaturesUnderAMirror) {
    // Mirrored in the yz plane, the arc that turned counter-clockwise about z turns clockwise about it; the normal
    // stays on the side of the image of z.
    const LineHandle arc = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*arc, arc_setup::through_points, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}), GeoStatus::ok);
    ASSERT_EQ(arc->tnorm, (Vec3{0, 0, 1}));
    QDB_GEO_GLN_TRANS(*arc, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_EQ(arc->tnorm, (Vec3{0, 0, 1}));
    EXPECT_EQ(arc->geo[0].radius, -1);
    EXPECT_EQ(arc->geo[0].k0, -1);
    EXPECT_EQ(arc->geo[0].p0, (Vec3{-1, 0, 0}));
    EXPECT_EQ(arc->geo[0].t0, (Vec3{0, 1, 0}));
    // A mirror that would carry the arc beyond the largest double is not made, signs and all.
    EXPECT_FALSE(QDB_GEO_GLN_TRANS(*arc, {1e308, 0, 0, 0, 0, -1e308, 0, 0, 0, 0, 1e308, 0, 0, 0, 0, 1}));
    EXPECT_EQ(arc->tnorm, (Vec3{0, 0, 1}));
    EXPECT_EQ(arc->geo[0].radius, -1);
    EXPECT_EQ(arc->geo[0].k0, -1);
}

TEST(Transform, KeepsMirroredArcsOfAlmostAWholeTurnOnTheirCircle) {
    // A mirror keeps a line's normal and its radii, so that within a hair of a whole turn, where the chord gives
    // no sense of turning, the arc came out as the circle beside its own, touching it at the start, when evaluated
    // short by 3e-15 and when brought into NURBS form short by 1e-8. The arc of radius r about the origin from
    // (r, 0, 0) counter-clockwise through `angle`, mirrored in the yz plane: at the part q of its stations it lies
    // at r (-cos q angle, sin q angle, 0).
    constexpr double pi = std::numbers::pi;
    for (const double radius : {1.0, 1e6}) {
        for (const double shortfall : {1e-8, 1e-12, 3e-15}) {
            SCOPED_TRACE(::testing::Message() << radius << " " << shortfall);
            const double angle = 2 * pi - shortfall;
            const LineHandle arc = testing::new_line();
            ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*arc, 1, {radius, 0, 0}, {std::cos(angle), std::sin(angle), 0}, {0, 0, 0},
                                           Vec3{0, 0, 1}),
                      GeoStatus::ok);
            ASSERT_TRUE(QDB_GEO_GLN_TRANS(*arc, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
            const LineHandle converted = testing::new_line();
            QDB_GEO_GLN_COPY(*arc, *converted);
            QDB_GEO_GLN_TONURBS(*converted);
            ASSERT_EQ(converted->type, line_type::rational_nurbs);
            for (int i = 0; i <= 16; ++i) {
                const double part = i / 16.0;
                LinePoint evaluated;
                ASSERT_EQ(QDB_GEO_GAXIS8(view_line(arc.get()), Options(0), arc->smin + part * (arc->smax - arc->smin),
                                         LineRequest{}, evaluated),
                          0);
                testing::expect_near(evaluated.point, radius * Vec3{-std::cos(part * angle), std::sin(part * angle), 0},
                                     1e-9 * radius);
                const Vec3 p =
                    testing::point_at(*converted, converted->smin + part * (converted->smax - converted->smin));
                EXPECT_NEAR(std::hypot(p.x, p.y), radius, 1e-12 * radius);
                EXPECT_NEAR(p.z, 0, 1e-12 * radius);
            }
        }
    }
}

TEST(Transform, KeepsMirroredArcsShorterThanAMicrometreOnTheirCircle) {
    // An arc whose chord is too short to give a direction was bent about the line's normal alone, so that mirrored
    // (or turned over, which keeps the normal too) it bent to the wrong side, and the circle fitted to it lay two
    // radii from its own. The arc of radius r about c from angle 0.7 through `turn` (negative: clockwise) in the
    // plane z = 0, then mirrored in the yz plane or turned half about the x axis.
    struct Case {
        double radius, turn;
        bool mirrored;
    };
    // Past a half turn the end tangent points back across the chord, and within a hair of one it runs along the
    // start tangent.
    constexpr double half_turn = std::numbers::pi;
    for (const Case& c : {Case{1e-3, 1e-3, true}, Case{1e-3, -1e-3, false}, Case{1e-4, -5e-3, true},
                          Case{2e-5, 0.04, false}, Case{1e-7, 3.5, true}, Case{3e-7, -4.6, false},
                          Case{2e-7, half_turn - 1e-7, true}, Case{1e-8, -half_turn - 3e-7, false}}) {
        SCOPED_TRACE(::testing::Message() << c.radius << " " << c.turn << " " << c.mirrored);
        const Vec3 centre = c.radius * Vec3{3, -2, 0};
        const auto at = [&](double part) {
            const double angle = 0.7 + part * c.turn;
            return centre + c.radius * Vec3{std::cos(angle), std::sin(angle), 0};
        };
        const LineHandle arc = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*arc, 1 | (c.turn < 0 ? arc_setup::clockwise : 0), at(0), at(1), centre,
                                       Vec3{0, 0, 1}),
                  GeoStatus::ok);
        const Mat3 over = c.mirrored ? Mat3{{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}} : Mat3{{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}};
        QDB_GEO_GLN_TRANS_0(*arc, over);
        for (int i = 0; i <= 4; ++i) {
            LinePoint evaluated;
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(arc.get()), Options(0), arc->smin + i * (arc->smax - arc->smin) / 4,
                                     LineRequest{}, evaluated),
                      0);
            testing::expect_near(evaluated.point, over * at(i / 4.0), 1e-12 * c.radius);
        }
        LineCircle<double> circle;
        ASSERT_EQ(QDB_GEO_GET_GLN_CIRCLE8(arc.get(), 0, circle), circle_code::arc);
        // Ends whose tangents are nearly parallel fix the centre only to a few ten-millionths of the radius.
        EXPECT_NEAR(length(circle.centre - over * centre), 0, 1e-6 * c.radius);
    }
}

TEST(Transform, CarriesTheNormalOfWholeCirclesThroughMirrorsAndTurns) {
    // A circle closed in one segment gives no bend by its chord or its end tangents, only by the line's normal,
    // which stayed as it was: mirrored, turned or turned over, such a circle came out up to four radii from its
    // image, evaluated and in NURBS form. The circle of radius 2 about c in the plane of the unit vectors u and v,
    // from c + 2u towards v through `turns`, moved by both transforms; its image at the part q of its stations is
    // M (c + 2 (cos 2 pi q turns u + sin 2 pi q turns v)) + b.
    constexpr double pi = std::numbers::pi;
    const double c7 = std::cos(0.7);
    const double s7 = std::sin(0.7);
    const Vec3 centre{1, -2, 0.5};
    const Vec3 n = Vec3{1, 2, 3} / std::sqrt(14.0);
    const Vec3 u = Vec3{2, -1, 0} / std::sqrt(5.0);
    const Vec3 v = cross(n, u);
    const double radius = 2;
    struct Move {
        const char* name;
        Mat3 m;  // by columns
        Vec3 b;
    };
    const Move moves[] = {
        {"mirror in yz", {{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}}, {}},
        {"turned over about x", {{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}}, {5, -2, 1}},
        {"turned about z", {{{{c7, s7, 0}, {-s7, c7, 0}, {0, 0, 1}}}}, {1, 0, 3}},
        {"point reflection", {{{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}}, {}},
        {"x and y exchanged", {{{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}}}, {}},
    };
    for (const Move& move : moves) {
        for (const double turns : {1.0, 2.0}) {
            for (const bool by_matrix : {true, false}) {
                SCOPED_TRACE(::testing::Message() << move.name << ", " << turns << " turns, "
                                                  << (by_matrix ? "4 x 4 matrix" : "point transform"));
                const LineHandle circle = testing::new_line();
                circle->type = line_type::arcs;
                circle->tnorm = n;
                LineSegment whole;
                whole.type = 1;
                whole.radius = radius;
                whole.p0 = whole.p1 = centre + radius * u;
                whole.t0 = whole.t1 = v;
                whole.s1 = whole.du = 2 * pi * turns * radius;
                circle->geo.push_back(whole);
                circle->smax = whole.s1;
                if (by_matrix) {
                    ASSERT_TRUE(QDB_GEO_GLN_TRANS(*circle, affine_matrix(move.m, move.b)));
                } else {
                    QDB_GEO_GLN_TRANS_0(*circle, move.m, {}, move.b);
                }
                const LineHandle converted = testing::new_line();
                QDB_GEO_GLN_COPY(*circle, *converted);
                QDB_GEO_GLN_TONURBS(*converted);
                ASSERT_EQ(converted->type, line_type::rational_nurbs);
                const Vec3 image_centre = move.m * centre + move.b;
                const Vec3 image_normal = move.m * n;
                for (int i = 0; i <= 16; ++i) {
                    const double part = i / 16.0;
                    const double angle = 2 * pi * turns * part;
                    LinePoint evaluated;
                    ASSERT_EQ(QDB_GEO_GAXIS8(view_line(circle.get()), Options(0), part * circle->smax, LineRequest{},
                                             evaluated),
                              0);
                    testing::expect_near(
                        evaluated.point,
                        move.m * (centre + radius * (std::cos(angle) * u + std::sin(angle) * v)) + move.b, 1e-12);
                    const Vec3 p = testing::point_at(
                        *converted, converted->smin + part * (converted->smax - converted->smin));
                    EXPECT_NEAR(length(p - image_centre), radius, 1e-12);
                    EXPECT_NEAR(dot(p - image_centre, image_normal), 0, 1e-12);
                }
            }
        }
    }
}

TEST(Transform, KeepsTheNormalWhereTheMatrixFlattensTheLine) {
    const LineHandle line = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::straight, {0, 0, 0}, {10, 0, 0}, {}, Vec3{0, 0, 1}),
              GeoStatus::ok);
    const Vec3 normal = line->tnorm;
    // Every point onto the x axis: no plane is left for the normal to stand on.
    ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(line->tnorm, normal);
    // The normal goes to the side of its image: a mirror across the plane it stands on keeps it, a mirror in
    // that plane reverses it.
    ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    testing::expect_near(line->tnorm, normal);
    QDB_GEO_GLN_TRANS_0(*line, Mat3{{{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}});
    testing::expect_near(line->tnorm, -1.0 * normal);
}

TEST(Transform, KeepsTheZReferenceOfMirroredLinesOnTheSideOfTheImage) {
    // A mirror in a vertical plane turned the z reference of every line in plan downwards, so that the local
    // axes of a mirrored member stood upside down. Straights, an arc and a whole circle in the x-y plane, moved
    // by mirrors and a point reflection through both transforms: each is the image of the line before, and its
    // local z axis stays on the side of the image of the direction up (M z).
    const double s = std::sqrt(0.5);
    struct Move {
        const char* name;
        Mat3 m;  // by columns
    };
    const Move moves[] = {
        {"mirror in yz", {{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}}},
        {"mirror in xz", {{{{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}}},
        {"mirror in an upright plane at 45 degrees", {{{{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}}}},
        {"mirror in xy", {{{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}}},
        {"point reflection", {{{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}}},
        {"turned about a tilted axis", {{{{s, s, 0}, {-0.5, 0.5, s}, {0.5, -0.5, s}}}}},
    };
    const auto straight = [](Line& line) {
        return QDB_GEO_GLN_SETUPARC(line, arc_setup::straight, {1, 2, 0}, {9, 5, 0}, {});
    };
    const auto arc = [](Line& line) {
        return QDB_GEO_GLN_SETUPARC(line, 1, {7, 0, 0}, {0, 4, 0}, {2, 0, 0}, Vec3{0, 0, 1});
    };
    const auto circle = [](Line& line) {
        return QDB_GEO_GLN_SETUPARC(line, 1, {7, 0, 0}, {7, 0, 0}, {2, 0, 0}, Vec3{0, 0, 1});
    };
    const std::function<GeoStatus(Line&)> setups[] = {straight, arc, circle};
    for (const Move& move : moves) {
        for (std::size_t kind = 0; kind < std::size(setups); ++kind) {
            for (const bool by_matrix : {true, false}) {
                SCOPED_TRACE(::testing::Message() << move.name << ", line " << kind << ", "
                                                  << (by_matrix ? "4 x 4 matrix" : "point transform"));
                const LineHandle line = testing::new_line();
                ASSERT_EQ(setups[kind](*line), GeoStatus::ok);
                const int count = 12;
                std::vector<Vec3> before;
                for (int i = 0; i <= count; ++i) {
                    Vec3 point;
                    ASSERT_EQ(QDB_GEO_EVAL_GLN(line.get(), Options(0), line->smax * i / count, point), 0);
                    before.push_back(point);
                }
                if (by_matrix) {
                    ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, affine_matrix(move.m)));
                } else {
                    QDB_GEO_GLN_TRANS_0(*line, move.m);
                }
                const Vec3 image_of_up = move.m * Vec3{0, 0, 1};
                for (int i = 0; i <= count; ++i) {
                    Vec3 point;
                    Frame frame{};
                    ASSERT_EQ(QDB_GEO_EVAL_GLN(line.get(), Options(0), line->smax * i / count, point, nullptr, &frame),
                              0);
                    testing::expect_near(point, move.m * before[static_cast<std::size_t>(i)], 1e-12);
                    EXPECT_NEAR(dot(frame.column(2), image_of_up), 1, 1e-12);
                }
            }
        }
    }
}

Mat3 quarter_turn_about_z() {
    return {{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}};
}

// The line's point, tangent and length from its start at `station`.
LinePoint evaluated_at(const Line& line, double station) {
    LineRequest request;
    request.tangent = true;
    request.length = true;
    LinePoint point;
    EXPECT_EQ(QDB_GEO_GAXIS8(view_line(&line), Options(0), station, request, point), 0);
    return point;
}

// A turn about z by `angle` times `factor`, mirrored in the yz plane where `mirrored`.
Mat3 scaled_turn(double factor, double angle, bool mirrored = false) {
    const double c = factor * std::cos(angle);
    const double s = factor * std::sin(angle);
    const double m = mirrored ? -1 : 1;
    return {{{{m * c, m * s, 0}, {-s, c, 0}, {0, 0, factor}}}};  // by columns
}

TEST(Transform, ScalesArcLinesWithTheirPointsAtTheSameStations) {
    // A matrix that scales kept the radius and the lengths of the segments: the unit quarter circle scaled by 2
    // ran from (2, 0) to (1, 1), not to its own end (0, 2). Each station now gives the image of its point on the
    // curve before, with the tangent and the length from the start scaled as the line is.
    struct Move {
        const char* name;
        Mat3 m;
        Vec3 b;
        double weight = 1;  // the matrix's own, by which it divides every point
    };
    const Move moves[] = {
        {"scaled by 2", scaled_turn(2, 0), {}},
        {"scaled by 1e3, turned and shifted", scaled_turn(1e3, 0.7), {5, -2, 1}},
        {"scaled by 1e-3 and mirrored", scaled_turn(1e-3, 0.3, true), {}},
        {"point reflection scaled by 5", scaled_turn(-5, 0), {1, 1, 1}},
        {"halved by a weight of 4", scaled_turn(2, 0), {}, 4},
        {"turned by a weight of -1", scaled_turn(-1, 0.2), {0, 3, 0}, -1},
    };
    const double pi = std::numbers::pi;
    struct Shape {
        std::function<LineHandle()> line;
        std::function<Vec3(double)> point;  // the closed form at a station
        double integrated;                  // the absolute error the evaluation integrates to
    };
    const Shape shapes[] = {
        {[] {
             const LineHandle line = testing::new_line();
             EXPECT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::through_points, {1, 0, 0}, {0, 1, 0},
                                            {std::sqrt(0.5), std::sqrt(0.5), 0}),
                       GeoStatus::ok);
             return line;
         },
         [](double s) { return Vec3{std::cos(s), std::sin(s), 0}; }, 0},
        // A straight into a half circle of radius 4.
        {[pi] {
             return testing_lines::line_of(1, {testing_lines::straight({-10, -4, 0}, {0, -4, 0}, 0, 10),
                                               testing_lines::arc(4, -pi / 2, pi / 2, 10)});
         },
         [pi](double s) {
             const double angle = -pi / 2 + (s - 10) / 4;
             return s <= 10 ? Vec3{s - 10, -4, 0} : Vec3{4 * std::cos(angle), 4 * std::sin(angle), 0};
         },
         0},
        // An alignment's clothoid rising at 5 %.
        {[] {
             return testing_lines::line_of(
                 2, {testing_lines::clothoid(40, 100, testing_lines::offset_clothoid_point(100, 0), 0.05)});
         },
         [](double s) { return testing_lines::offset_clothoid_point(s, 0) + Vec3{0, 0, 0.05 * s}; }, 1e-3},
    };
    for (const Move& move : moves) {
        const Mat3 image_block{{{move.m.column(0) / move.weight, move.m.column(1) / move.weight,
                                 move.m.column(2) / move.weight}}};
        const Vec3 image_shift = move.b / move.weight;
        const double factor = std::abs(image_block.column(2).z);
        for (std::size_t kind = 0; kind < std::size(shapes); ++kind) {
            for (const bool by_matrix : {true, false}) {
                if (!by_matrix && move.weight != 1) {
                    continue;
                }
                SCOPED_TRACE(::testing::Message() << move.name << ", line " << kind << ", "
                                                  << (by_matrix ? "4 x 4 matrix" : "point transform"));
                const Shape& shape = shapes[kind];
                const LineHandle line = shape.line();
                const LineHandle before = testing::new_line();
                QDB_GEO_GLN_COPY(*line, *before);
                if (by_matrix) {
                    Transform matrix = affine_matrix(move.m, move.b);
                    matrix[15] = move.weight;
                    ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, matrix));
                } else {
                    QDB_GEO_GLN_TRANS_0(*line, move.m, {}, move.b);
                }
                for (int i = 0; i <= 16; ++i) {
                    const double station = before->smin + (before->smax - before->smin) * i / 16;
                    const LinePoint was = evaluated_at(*before, station);
                    const LinePoint is = evaluated_at(*line, station);
                    const double scale = factor * std::max(1.0, length(was.point));
                    testing::expect_near(is.point, image_block * shape.point(station) + image_shift,
                                         1e-9 * scale + shape.integrated);
                    testing::expect_near(is.tangent, image_block * was.tangent, 1e-9 * factor);
                    EXPECT_NEAR(is.length, factor * was.length, 1e-9 * factor * std::max(1.0, was.length));
                }
            }
        }
    }
}

// A cubic Hermite segment (kind 3) from `p0` to `p1` over the stations 0 to `span`, with the derivatives `t0` and `t1`
// by the station.
LineSegment cubic_segment(const Vec3& p0, const Vec3& p1, const Vec3& t0, const Vec3& t1, double span = 10) {
    LineSegment segment;
    segment.type = 3;
    segment.s1 = span;
    segment.p0 = p0;
    segment.p1 = p1;
    segment.t0 = t0;
    segment.t1 = t1;
    segment.du = span;
    return segment;
}

TEST(Transform, CarriesStraightsThroughAProjectiveMatrixAlongTheirImages) {
    // From (0, 3) to (10, 3) under the weight 1 + 0.05 x a straight ran to (20/3, 2) but kept the length 10 and
    // the tangent (1, 0), 8.5 degrees off its image. The image of a straight is the straight between the images of
    // its ends: its points lie on it, its tangents run along it, and the length at its end is the image's.
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 to;
        Transform matrix;
    };
    const Case cases[] = {
        {"weight 1 + 0.05 x", {0, 3, 0}, {10, 3, 0}, with_last_row(0.05, 0, 0, 1)},
        {"weight -(30 + 0.1 x), taken as its opposite", {0, 0, 0}, {10, 0, 0}, with_last_row(-0.1, 0, 0, -30)},
        {"weight 1 + 0.01 y beside a scaling by 2",
         {0, 0, 0},
         {10, 0, 0},
         {2, 0, 0, 1, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0.01, 0, 1}},
        {"rising, sheared, weight 1 + 0.02 (x + z)",
         {1, 2, 0},
         {4, 6, 5},
         {1, 0.5, 0, 0, 0, 1, 0, 2, 0, 0, 1, 0, 0.02, 0, 0.02, 1}},
    };
    for (const Case& c : cases) {
        const Transform& m = c.matrix;
        auto image = [&m](const Vec3& p) {
            const double w = m[12] * p.x + m[13] * p.y + m[14] * p.z + m[15];
            return Vec3{m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                        m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]} /
                   w;
        };
        const Vec3 start = image(c.from);
        const Vec3 end = image(c.to);
        const Vec3 along = (end - start) / length(end - start);
        for (const int kind : {1, 2}) {
            if (kind == 2 && c.from.z != c.to.z) {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << c.name << ", kind " << kind);
            const double span = length(c.to - c.from);
            const LineHandle line =
                testing_lines::line_of(kind, {testing_lines::straight(c.from, c.to, 0, span, kind)});
            QDB_GEO_GLN_UPDATEBBOX(*line);
            ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, m));
            for (int i = 0; i <= 4; ++i) {
                const LinePoint is = evaluated_at(*line, span * i / 4);
                EXPECT_NEAR(length(cross(is.point - start, along)), 0, 1e-9 * span);
                EXPECT_NEAR(length(cross(at_unit_length(is.tangent), along)), 0, 1e-9);
                EXPECT_GT(dot(is.tangent, along), 0);
            }
            testing::expect_near(evaluated_at(*line, 0).point, start, 1e-9 * span);
            testing::expect_near(evaluated_at(*line, span).point, end, 1e-9 * span);
            EXPECT_NEAR(evaluated_at(*line, span).length, length(end - start), 1e-9 * span);
        }
    }
}

TEST(Transform, RefusesToSqueezeAnArcOrATransitionOutOfItsKind) {
    // An arc whose plane the block scales unequally would be an ellipse, and a transition no transition; a
    // projective matrix makes conics of both. The line is left as it was. An arc whose plane is scaled alike, or a
    // straight, takes any affine block.
    const Transform stretched_along_x = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Transform stretched_in_plan = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Transform flattened = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // Its weight -(30 + 0.1 x) is negative over the whole line, and it shrinks the line some thirty times.
    const Transform projective = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.1, 0, 0, -30};
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        std::vector<LineSegment> segments;
        Transform matrix;
        bool taken;
    };
    const Case cases[] = {
        {"arc stretched along x", {testing_lines::arc(4, 0, pi / 2, 0)}, stretched_along_x, false},
        {"straight and arc stretched along x",
         {testing_lines::straight({4, -10, 0}, {4, 0, 0}, -10, 0), testing_lines::arc(4, 0, pi / 2, 0)},
         stretched_along_x,
         false},
        {"clothoid stretched in plan",
         {testing_lines::clothoid(40, 100, testing_lines::offset_clothoid_point(100, 0))},
         stretched_in_plan,
         false},
        {"level arc stretched in plan", {testing_lines::arc(4, 0, pi / 2, 0)}, stretched_in_plan, true},
        {"level arc flattened", {testing_lines::arc(4, 0, pi / 2, 0)}, flattened, true},
        {"straight stretched along x", {testing_lines::straight({0, 0, 0}, {3, 4, 0}, 0, 5)}, stretched_along_x, true},
        {"straight and an arc of no length stretched along x",
         {testing_lines::straight({4, -10, 0}, {4, 0, 0}, -10, 0), testing_lines::arc(4, 0, 0, 0)},
         stretched_along_x,
         true},
        {"arc under a projective matrix", {testing_lines::arc(4, 0, 5, 0)}, projective, false},
        {"straight and arc under a projective matrix",
         {testing_lines::straight({4, -10, 0}, {4, 0, 0}, -10, 0), testing_lines::arc(4, 0, pi / 2, 0)},
         projective,
         false},
        {"clothoid under a projective matrix",
         {testing_lines::clothoid(40, 100, testing_lines::offset_clothoid_point(100, 0))},
         projective,
         false},
        {"cubic under a projective matrix",
         {cubic_segment({0, 0, 0}, {10, 0, 0}, {1, 1, 0}, {1, -1, 0})},
         projective,
         false},
        {"cubic under a weight of 1 + 0.05 x",
         {cubic_segment({0, 0, 0}, {10, 0, 0}, {1, 1, 0}, {1, -1, 0})},
         with_last_row(0.05, 0, 0, 1),
         false},
        {"cubic of no length under a projective matrix",
         {testing_lines::straight({4, -10, 0}, {4, 0, 0}, -10, 0),
          cubic_segment({4, 0, 0}, {4, 0, 0}, {0, 1, 0}, {0, 1, 0}, 0)},
         projective,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle line = testing_lines::line_of(c.segments.front().type, c.segments);
        const LineHandle before = testing::new_line();
        QDB_GEO_GLN_COPY(*line, *before);
        EXPECT_EQ(QDB_GEO_GLN_TRANS(*line, c.matrix), c.taken);
        for (int i = 0; i <= 8; ++i) {
            const double station = before->smin + (before->smax - before->smin) * i / 8;
            const Vec3 was = evaluated_at(*before, station).point;
            const Vec3 image = c.taken ? QDB_GEO_TRANS_3DPOINT(c.matrix, was).point : was;
            testing::expect_near(evaluated_at(*line, station).point, image, 1e-9);
        }
    }
}

TEST(Transform, TakesArcsThroughAMatrixThatIsAffineButForItsRounding) {
    // A matrix made by inverting or multiplying affine ones may carry rounding in its last row. Its weight then
    // differs from its own M(4,4) by far less than a point's rounding over the line, and the arc it would refuse as
    // bent into a conic is scaled as by the affine matrix: each station gives the image of its point.
    const double pi = std::numbers::pi;
    const Mat3 block = scaled_turn(2, 0.7);
    const Vec3 shift{5, -2, 1};
    struct Row {
        const char* name;
        std::array<double, 4> last_row;
    };
    const Row rows[] = {
        {"1e-15 along x", {1e-15, 0, 0, 1}},
        {"rounding in every entry", {-3e-17, 2e-16, 1e-16, 1}},
        {"rounding beside a weight of 2", {1e-15, -1e-15, 0, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Transform matrix = affine_matrix(block, shift);
        std::copy(row.last_row.begin(), row.last_row.end(), matrix.begin() + 12);
        const double weight = row.last_row[3];
        // A straight into a quarter circle of radius 4 about the origin, stations 0 to 10 + 2 pi.
        const LineHandle line = testing_lines::line_of(
            1, {testing_lines::straight({4, -10, 0}, {4, 0, 0}, 0, 10), testing_lines::arc(4, 0, pi / 2, 10)});
        QDB_GEO_GLN_UPDATEBBOX(*line);
        ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, matrix));
        for (int i = 0; i <= 16; ++i) {
            const double station = (10 + 2 * pi) * i / 16;
            const double angle = (station - 10) / 4;
            const Vec3 before =
                station <= 10 ? Vec3{4, station - 10, 0} : Vec3{4 * std::cos(angle), 4 * std::sin(angle), 0};
            const LinePoint is = evaluated_at(*line, station);
            testing::expect_near(is.point, (block * before + shift) / weight, 1e-9);
            EXPECT_NEAR(is.length, 2 * station / weight, 1e-9);
        }
    }
}

TEST(Transform, TakesAnArcBackThroughTheRoundedInverseOfAPoorlyConditionedPlacement) {
    // A placement scaled by 0.0102 and moved by about 10, and its inverse as a singular value decomposition made it,
    // with 6e-13 in its last row: that row was taken as bending the arc into a conic, since its weight strays from 1 by
    // 6e-12 over the placed line, though the rounding of such an inverse grows with its condition (about 1e4).
    const Transform placement = {-0.001454133191755614, -0.00914972275907051, 0.004314217642952878, -7.548286491790506,
                                 -0.003510021739718569, 0.004544143965143907, 0.008454283339747572, -7.979847878031219,
                                 0.009487341451920121,  0.00027880608705239826, 0.0037890662594476845, -4.902834084102288,
                                 0, 0, 0, 1};
    const Transform back = {-13.922557256840914,     -33.606604210023384,   90.83628331190646,    72.08818572860463,
                            -87.603762653672,        43.50777830857719,     2.6694210217817176,   -300.9851174847711,
                            41.3063552176887,        80.94529753569748,     36.27830809874732,    1135.5898893517233,
                            -1.2295026108333218e-13, -2.692707168350239e-13, 6.301417720955271e-13, 1.0000000000000122};
    constexpr double pi = std::numbers::pi;
    const auto quarter = [] {
        const LineHandle line = testing_lines::line_of(
            1, {testing_lines::straight({4, -10, 0}, {4, 0, 0}, 0, 10), testing_lines::arc(4, 0, pi / 2, 10)});
        QDB_GEO_GLN_UPDATEBBOX(*line);
        return line;
    };
    const LineHandle line = quarter();
    const LineHandle original = quarter();
    ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, placement));
    ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, back));
    for (int i = 0; i <= 16; ++i) {
        const double station = (10 + 2 * pi) * i / 16;
        testing::expect_near(evaluated_at(*line, station).point, evaluated_at(*original, station).point, 1e-8);
        EXPECT_NEAR(evaluated_at(*line, station).length, station, 1e-8);
    }
    // A last row that changes the weight by a millionth over the line is meant, however the rest is conditioned.
    Transform bending = back;
    std::copy_n(std::array{1e-7, 0.0, 0.0}.begin(), 3, bending.begin() + 12);
    const LineHandle placed = quarter();
    ASSERT_TRUE(QDB_GEO_GLN_TRANS(*placed, placement));
    const Vec3 end = evaluated_at(*placed, 10 + 2 * pi).point;
    EXPECT_FALSE(QDB_GEO_GLN_TRANS(*placed, bending));
    testing::expect_near(evaluated_at(*placed, 10 + 2 * pi).point, end, 0);
}

TEST(Transform, TakesAnArcUnderALastRowOfRoundingOnlyWhereLeavingItOutKeepsTheImage) {
    // An arc of radius 7 about (1e9, 2e9), mirrored in x: a last row of 1e-22 changes the weight by 2e-13 over it,
    // within the rounding share of 1e-12, but under an image as far out as the arc that moves its points by 4.5e-4,
    // 4.5 length tolerances: the arc was taken that far off the points the matrix gives. Where the image comes back
    // to the origin, or the row is 0, leaving it out moves nothing that counts.
    struct Case {
        double last_row;
        bool back_home;
        bool taken;
    };
    for (const Case& c : {Case{1e-22, false, false}, Case{-1e-22, false, false}, Case{1e-22, true, true},
                          Case{0, false, true}}) {
        SCOPED_TRACE(::testing::Message() << c.last_row << (c.back_home ? " home" : " far"));
        const LineHandle line = testing_lines::line_of(1, {testing_lines::arc(7, 0, 5.3, 0)});
        Transform outwards{};
        outwards[0] = outwards[5] = outwards[10] = outwards[15] = 1;
        outwards[3] = 1e9;
        outwards[7] = 2e9;
        ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, outwards));
        QDB_GEO_GLN_UPDATEBBOX(*line);
        Transform mirror{};
        mirror[0] = -1;
        mirror[5] = mirror[10] = mirror[15] = 1;
        mirror[3] = c.back_home ? 1e9 : 0;
        mirror[7] = c.back_home ? -2e9 : 0;
        mirror[12] = c.last_row;
        const Vec3 end = evaluated_at(*line, 5.3 * 7).point;
        ASSERT_EQ(QDB_GEO_GLN_TRANS(*line, mirror), c.taken);
        // The matrix's image of the end, in closed form: the line unchanged where the arc is refused.
        const Vec3 far_end{1e9 + 7 * std::cos(5.3), 2e9 + 7 * std::sin(5.3), 0};
        const double weight = 1 + c.last_row * far_end.x;
        const Vec3 image = c.taken ? Vec3{(mirror[3] - far_end.x) / weight, (mirror[7] + far_end.y) / weight, 0} : end;
        testing::expect_near(evaluated_at(*line, 5.3 * 7).point, image, c.taken ? 1e-6 : 0);
    }
}

TEST(Transform, RefusesAnArcFarOutUnderALastRowBeyondItsRounding) {
    // An arc of radius 7 about (1e6, 2e6), turned by 0.7 about (1, 2, 3): a placement moved by millions counts as
    // conditioned like 1e12, and a last row of 1e-14 (a thousandth of a millionth over the line, some 50 times what
    // rounding leaves there) was left out as rounding: the arc was taken, 0.012 off the points the matrix gives.
    const double c = std::cos(0.7);
    const double s = std::sin(0.7);
    const Vec3 u = Vec3{1, 2, 3} / std::sqrt(14.0);
    Transform turn{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double cross_term = i == j ? 0 : ((j - i + 3) % 3 == 1 ? -1 : 1) * u[3 - i - j];
            turn[static_cast<std::size_t>(4 * i + j)] = (1 - c) * u[i] * u[j] + (i == j ? c : s * cross_term);
        }
    }
    turn[3] = -1e6;
    turn[7] = -2e6;
    turn[11] = 5;
    turn[12] = 1e-14;
    turn[15] = 1;
    const LineHandle line = testing_lines::line_of(1, {testing_lines::arc(7, 0, 5.3, 0)});
    Transform outwards{};
    outwards[0] = outwards[5] = outwards[10] = outwards[15] = 1;
    outwards[3] = 1e6;
    outwards[7] = 2e6;
    ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, outwards));
    QDB_GEO_GLN_UPDATEBBOX(*line);
    const Vec3 end = evaluated_at(*line, 5.3 * 7).point;
    EXPECT_FALSE(QDB_GEO_GLN_TRANS(*line, turn));
    testing::expect_near(evaluated_at(*line, 5.3 * 7).point, end, 0);
}

TEST(PointTransform, ShiftsAndTurnsSegmentsAboutAnAxis) {
    const LineHandle line = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::straight, {0, 0, 0}, {1, 0, 0}, {}), GeoStatus::ok);
    const ItemBox box = line->cbox;
    QDB_GEO_GLN_TRANS_0(*line, Mat3::identity(), {1, 2, 3});
    EXPECT_EQ(line->geo[0].p0, (Vec3{1, 2, 3}));
    EXPECT_EQ(line->geo[0].p1, (Vec3{2, 2, 3}));
    EXPECT_EQ(line->geo[0].t0, (Vec3{1, 0, 0}));
    EXPECT_EQ(line->cbox.centre, box.centre);  // the box is the caller's to renew

    const LineHandle straight = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*straight, arc_setup::straight, {11, 0, 0}, {12, 0, 0}, {}), GeoStatus::ok);
    const Vec3 centre{10, 0, 0};
    QDB_GEO_GLN_TRANS_0(*straight, quarter_turn_about_z(), -centre, centre);
    EXPECT_EQ(straight->geo[0].p0, (Vec3{10, 1, 0}));
    EXPECT_EQ(straight->geo[0].p1, (Vec3{10, 2, 0}));
    EXPECT_EQ(straight->geo[0].t0, (Vec3{0, 1, 0}));
    EXPECT_EQ(straight->geo[0].t1, (Vec3{0, 1, 0}));
}

TEST(PointTransform, MovesControlPointsOfEveryNurbsType) {
    const LineHandle polynomial = rising_cubic();
    QDB_GEO_GLN_TRANS_0(*polynomial, quarter_turn_about_z(), {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(testing::control_point(*polynomial, 2), (Vec3{0, 2, 3}));

    const LineHandle rational = testing::new_line();
    rational->type = line_type::rational_nurbs;
    rational->cpt = {2, 4, 6, 2};
    rational->cpt_rows = 4;
    rational->nseg = 1;
    QDB_GEO_GLN_TRANS_0(*rational, Mat3::identity(), {1, 1, 1});
    EXPECT_EQ(rational->cpt, (std::vector<double>{4, 6, 8, 2}));
    // A weight so small that the weighted point over it overflows: (1, 0, 0) of weight 1e-310 came out as
    // (inf, 1e-310, 1e-310).
    rational->cpt = {1, 0, 0, 1e-310};
    QDB_GEO_GLN_TRANS_0(*rational, Mat3::identity(), {1, 1, 1});
    EXPECT_EQ(rational->cpt, (std::vector<double>{1, 1e-310, 1e-310, 1e-310}));

    // Type 7: the weighted z reference follows the point, the weight is the last row; a weight of 0 (a
    // direction) is turned but not shifted, and the z reference is turned alone.
    const LineHandle seven = testing::new_line();
    seven->type = line_type::rational_nurbs_7;
    seven->cpt = {2, 4, 6, 8, 10, 12, 2, 1, 0, 0, 5, 5, 5, 0};
    seven->cpt_rows = 7;
    seven->nseg = 2;
    QDB_GEO_GLN_TRANS_0(*seven, quarter_turn_about_z(), {1, 1, 1}, {0, 0, 0});
    EXPECT_EQ(seven->cpt, (std::vector<double>{-6, 4, 8, -10, 8, 12, 2, 0, 1, 0, -5, 5, 5, 0}));
}

Frame frame_at(const Line& line, double station) {
    LinePoint evaluated;
    EXPECT_EQ(QDB_GEO_GAXIS8(view_line(&line), Options(0), station, LineRequest{true, false, false, true}, evaluated), 0);
    return evaluated.frame;
}

TEST(PointTransform, LeavesAReferringLineAndItsLocalAxes) {
    // A structural line that refers to its axis has no geometry of its own to move, only the copies of its
    // axis's type and normal that the reader gives it. The point transform turned that normal: the member's
    // local axes turned a quarter while the member stayed where it was.
    const LineHandle axis = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000001);
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*axis, arc_setup::straight, {0, 0, 0}, {10, 0, 0}, {}, Vec3{0, 0, 1}),
              GeoStatus::ok);
    const Mat3 quarter_turn_about_x{{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}};
    for (const bool by_matrix : {true, false}) {
        SCOPED_TRACE(by_matrix ? "4 x 4 matrix" : "point transform");
        const LineHandle member = testing::new_line();
        ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*member, axis));
        member->type = axis->type;
        member->tnorm = axis->tnorm;
        member->nseg = axis->nseg;
        member->cbox = axis->cbox;
        member->smin = 2;
        member->smax = 7;
        const Frame before = frame_at(*member, 5);
        if (by_matrix) {
            ASSERT_TRUE(QDB_GEO_GLN_TRANS(*member, affine_matrix(quarter_turn_about_x, {1, 2, 3})));
        } else {
            QDB_GEO_GLN_TRANS_0(*member, quarter_turn_about_x, {1, 2, 3}, {4, 5, 6});
        }
        EXPECT_EQ(member->tnorm, axis->tnorm);
        testing::expect_near(frame_at(*member, 5).column(2), before.column(2), 0);
        LinePoint at;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(member.get()), Options(0), 5, LineRequest{}, at), 0);
        EXPECT_EQ(at.point, (Vec3{5, 0, 0}));
    }
}

TEST(Transform, TurnsTheZReferenceThatANurbsLineCarries) {
    // A type-7 line carries its z reference in its control points, and kept it as it was whatever the move: a
    // member turned over or mirrored kept its local axes in their old directions. Its frames now go with the
    // line: the local z axis at every station is the image of the one before.
    const double s = std::sqrt(0.5);
    const Mat3 moves[] = {
        {{{{s, s, 0}, {-0.5, 0.5, s}, {0.5, -0.5, s}}}},  // a turn about a tilted axis
        {{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}},          // turned over about x
        {{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},           // a mirror in yz
    };
    for (const Mat3& m : moves) {
        for (const bool by_matrix : {true, false}) {
            SCOPED_TRACE(by_matrix ? "4 x 4 matrix" : "point transform");
            const LineHandle line = testing::nurbs_line(
                {0, 0, 0, 0, 1, 0, 1, 5, 0, 2, 0, 1, 1, 2, 10, 0, 0, 1, 0, 1, 1}, 7, {}, 2, nurbs_setup::keep_parameters);
            ASSERT_EQ(line->type, line_type::rational_nurbs_7);
            const int count = 8;
            std::vector<Vec3> before;
            for (int i = 0; i <= count; ++i) {
                before.push_back(frame_at(*line, line->smin + (line->smax - line->smin) * i / count).column(2));
            }
            if (by_matrix) {
                ASSERT_TRUE(QDB_GEO_GLN_TRANS(*line, affine_matrix(m)));
            } else {
                QDB_GEO_GLN_TRANS_0(*line, m);
            }
            for (int i = 0; i <= count; ++i) {
                const Frame frame = frame_at(*line, line->smin + (line->smax - line->smin) * i / count);
                testing::expect_near(frame.column(2), m * before[static_cast<std::size_t>(i)], 1e-12);
            }
        }
    }
}

TEST(Shift, MovesPointsLinearlyAlongTheChordAndTheBoxWithThem) {
    const LineHandle line = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*line, arc_setup::straight, {0, 0, 0}, {10, 0, 0}, {}), GeoStatus::ok);
    QDB_GEO_GLN_SHIFT(*line, {0, 0, 1}, {0, 0, 3});
    EXPECT_EQ(line->geo[0].p0, (Vec3{0, 0, 1}));
    EXPECT_EQ(line->geo[0].p1, (Vec3{10, 0, 3}));
    EXPECT_EQ(line->geo[0].t0, (Vec3{1, 0, 0}));
    EXPECT_EQ(line->cbox.centre, (Vec3{5, 0, 2}));
    EXPECT_EQ(line->cbox.half_extents, (Vec3{5, 0, 1}));

    const LineHandle curve = testing::nurbs_line({0, 0, 0, 1, 1, 1, 0, 0.5, 2, 0, 0, 1}, 4, {}, 2,
                                                 nurbs_setup::homogeneous | nurbs_setup::keep_parameters);
    curve->geo.resize(1);
    curve->geo[0].p1 = {2, 0, 0};
    QDB_GEO_GLN_SHIFT(*curve, {1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(testing::control_point(*curve, 1), (Vec3{3, 3, 1}));
    EXPECT_EQ(curve->cpt_at(3, 1), 0.5);
}

TEST(Shift, BoxesTheLineItGivesAnArcOfMoreThanHalfATurn) {
    // The box was shifted with the line, whose arc keeps its start tangent and radius: 300 degrees of radius 7
    // lay 1.56 outside it.
    for (const double degrees : {200.0, 300.0}) {
        SCOPED_TRACE(degrees);
        const double turn = degrees * std::numbers::pi / 180;
        const LineHandle arc = testing::new_line();
        ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*arc, arc_setup::through_points, {7, 0, 0},
                                       {7 * std::cos(turn), 7 * std::sin(turn), 0},
                                       {7 * std::cos(turn / 2), 7 * std::sin(turn / 2), 0}),
                  GeoStatus::ok);
        QDB_GEO_GLN_SHIFT(*arc, {0, 0, 0}, {0, 0, 5});
        for (int k = 0; k <= 200; ++k) {
            LinePoint point;
            ASSERT_EQ(QDB_GEO_GAXIS8(view_line(arc.get()), Options(0), arc->smin + (arc->smax - arc->smin) * k / 200,
                                     LineRequest{}, point),
                      0);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(std::abs(point.point[axis] - arc->cbox.centre[axis]), arc->cbox.half_extents[axis] + 1e-9)
                    << k << " " << axis;
            }
        }
    }
}

TEST(Shift, MovesARationalCurveWithAControlPointOfWeightZero) {
    // Weights 1, 0, 1: the middle control point is a direction, and the curve a half of a hyperbola.
    const LineHandle curve = testing::nurbs_line({0, 0, 0, 1, 1, 1, 0, 0, 2, 0, 0, 1}, 4, {0, 0, 1, 1}, 2,
                                                 nurbs_setup::homogeneous | nurbs_setup::keep_parameters);
    const LineHandle before = testing::new_line();
    QDB_GEO_GLN_COPY(*curve, *before);
    curve->geo.resize(1);
    curve->geo[0].p0 = {0, 0, 0};
    curve->geo[0].p1 = {2, 0, 0};
    QDB_GEO_GLN_SHIFT(*curve, {0, 0, 3}, {0, 0, 3});
    EXPECT_EQ(curve->cpt_at(2, 1), 0);  // the direction does not move
    for (const double t : {0.1, 0.5, 0.9}) {
        testing::expect_near(testing::point_at(*curve, t), testing::point_at(*before, t) + Vec3{0, 0, 3});
    }
}

TEST(Shift, LeavesALineWhoseEndsMeet) {
    const LineHandle circle = testing::new_line();
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*circle, 1, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, Vec3{0, 0, 1}), GeoStatus::ok);
    QDB_GEO_GLN_SHIFT(*circle, {5, 5, 5}, {5, 5, 5});
    EXPECT_EQ(circle->geo[0].p0, (Vec3{1, 0, 0}));
}

TEST(Reverse, KeepsTheStationsAndExchangesTheEnds) {
    const LineHandle line = testing::new_line();
    line->type = 1;
    for (const auto& [s0, s1] : {std::pair{10.0, 15.0}, {15.0, 25.0}, {25.0, 27.0}}) {
        LineSegment segment;
        segment.radius = s0;
        segment.s0 = s0;
        segment.p0 = {s0, 0, 0};
        segment.k0 = 1;
        segment.extra0 = 7;
        segment.s1 = s1;
        segment.p1 = {s1, 0, 0};
        segment.t1 = {1, 0, 0};
        line->geo.push_back(segment);
    }
    ASSERT_EQ(QDB_GEO_GLN_REVERTSENSE(*line), GeoStatus::ok);
    EXPECT_EQ(line->geo[0].s0, 10);
    EXPECT_EQ(line->geo[0].s1, 12);
    EXPECT_EQ(line->geo[1].s1, 22);
    EXPECT_EQ(line->geo[2].s1, 27);
    EXPECT_EQ(line->geo[0].p0, (Vec3{27, 0, 0}));
    EXPECT_EQ(line->geo[0].radius, -25);
    EXPECT_EQ(line->geo[0].t0, (Vec3{-1, 0, 0}));
    EXPECT_EQ(line->geo[0].k1, -1);
    EXPECT_EQ(line->geo[0].extra1, 7);
    EXPECT_EQ(line->geo[0].extra0, 0);
}

TEST(Reverse, RestoresANurbsLineWhenDoneTwice) {
    const LineHandle line =
        testing::nurbs_line({0, 0, 0, 1, 2, 0, 3, 3, 1, 4, 0, 2}, 3, {0, 0, 1, 3, 3}, 2, nurbs_setup::keep_parameters);
    const std::vector<double> points = line->cpt;
    const LineHandle original = testing::nurbs_line(points, 3, line->knot, 2, nurbs_setup::keep_parameters);
    ASSERT_EQ(QDB_GEO_GLN_REVERTSENSE(*line), GeoStatus::ok);
    EXPECT_EQ(line->knot, (std::vector<double>{0, 0, 2, 3, 3}));
    EXPECT_EQ(testing::control_point(*line, 0), (Vec3{4, 0, 2}));
    EXPECT_EQ(line->geo.front().u0, 0);
    for (const double t : {0.0, 0.5, 1.7, 3.0}) {
        const Vec3 along = testing::point_at(*line, t);
        const Vec3 back = testing::point_at(*original, 3 - t);
        EXPECT_NEAR(along.x, back.x, 1e-12);
        EXPECT_NEAR(along.y, back.y, 1e-12);
    }
    ASSERT_EQ(QDB_GEO_GLN_REVERTSENSE(*line), GeoStatus::ok);
    EXPECT_EQ(line->knot, (std::vector<double>{0, 0, 1, 3, 3}));
    EXPECT_EQ(line->cpt, points);
}

TEST(Reverse, LeavesAReferringLine) {
    const LineHandle end = rising_cubic();
    const LineHandle referring = testing::new_line();
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, end));
    referring->geo.resize(1);
    referring->geo[0].s1 = 3;
    EXPECT_EQ(QDB_GEO_GLN_REVERTSENSE(*referring), GeoStatus::ok);
    EXPECT_EQ(referring->geo[0].s1, 3);
}

}  // namespace
}  // namespace qvx::geo
