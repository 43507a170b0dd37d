// Transformations: the builders' exact turns, the order of composition, the two product conventions and
// the inversion.

#include "qvx/geo/classes/xform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <tuple>

namespace qvx::geo {
namespace {

constexpr double pi = std::numbers::pi;

void expect_point(const Point3d& got, double x, double y, double z, double tolerance = 1e-12) {
    EXPECT_NEAR(got.x(), x, tolerance);
    EXPECT_NEAR(got.y(), y, tolerance);
    EXPECT_NEAR(got.z(), z, tolerance);
}

void expect_rows(const Xform& m, const double (&rows)[3][3]) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(m(row, column), rows[row][column]) << row << ", " << column;
        }
    }
}

TEST(Xform, SnapsQuarterAndHalfTurnsExactly) {
    expect_rows(Xform::rotation(pi / 2, Point3d::Origin, Vector3d(0, 0, 1)), {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}});
    expect_rows(Xform::rotation(pi, Point3d::Origin, Vector3d(0, 0, 1)), {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}});
    EXPECT_TRUE(Xform::rotation(0, Point3d(1, 2, 3), Vector3d(1, 1, 1)).isIdentity(0));
    EXPECT_TRUE(Xform::rotation(2 * pi, Point3d::Origin, Vector3d(0, 1, 0)).isIdentity(0));
}

TEST(Xform, RotatesCounterClockwiseAboutAnAxisThroughTheCentre) {
    const Xform sine_cosine = Xform::rotation(3, 4, Point3d::Origin, Vector3d(0, 0, 2));
    EXPECT_NEAR(sine_cosine(1, 0), 0.6, 1e-15);
    EXPECT_NEAR(sine_cosine(0, 0), 0.8, 1e-15);
    const Xform about_centre = Xform::rotation(pi / 2, Point3d(1, 0, 0), Vector3d(0, 0, 1));
    expect_point(about_centre * Point3d(2, 0, 0), 1, 1, 0);
    expect_point(about_centre * Point3d(1, 0, 0), 1, 0, 0);
    // A third of a turn about the diagonal carries the axes onto each other.
    const Xform third = Xform::rotation(2 * pi / 3, Point3d::Origin, Vector3d(1, 1, 1));
    expect_point(third * Point3d(1, 0, 0), 0, 1, 0);
    expect_point(Xform::rotation(pi / 2, Point2d(1, 1)) * Point3d(2, 1, 4), 1, 2, 4);
}

TEST(Xform, RotatesByTheAngleOfALongSineAndCosine) {
    // The pair was brought to unit length through its squares, and then through its length, which overflowed for
    // the last pair: the sine and the cosine became 0, and the rotation a projection onto the axis.
    struct Case {
        double sine, cosine;
    };
    for (const Case& c : {Case{3e200, 4e200}, Case{-6e307, 8e307}, Case{3e154, -4e154}, Case{-1.2e308, 1.6e308}}) {
        SCOPED_TRACE(c.sine);
        const Xform turn = Xform::rotation(c.sine, c.cosine, Point3d::Origin, Vector3d(0, 0, 1));
        const double s = c.sine > 0 ? 0.6 : -0.6;
        const double k = c.cosine > 0 ? 0.8 : -0.8;
        EXPECT_NEAR(turn(0, 0), k, 1e-15);
        EXPECT_NEAR(turn(0, 1), -s, 1e-15);
        EXPECT_NEAR(turn(1, 0), s, 1e-15);
        EXPECT_NEAR(turn(1, 1), k, 1e-15);
        EXPECT_EQ(turn(2, 2), 1);
    }
}

TEST(Xform, RotatesAboutAnAxisWhoseLengthOverflows) {
    // The axis was divided by its length, which is beyond the largest double: it became zero, and the rotation a
    // scaling by the cosine.
    const double r = std::sqrt(0.5);
    struct Case {
        Vector3d axis;
        Point3d across;  // a unit point square to the axis
        Point3d turned;  // cos * across + sin * (unit axis x across), for the sine 0.6 and the cosine 0.8
    };
    for (const Case& c : {Case{{-1.2e308, 1.6e308, 0}, {0, 0, 1}, {0.48, 0.36, 0.8}},
                          Case{{1.5e308, 0, 1.5e308}, {0, 1, 0}, {-0.6 * r, 0.8, 0.6 * r}},
                          Case{{-1.7e308, 0, -1.7e308}, {0, 1, 0}, {0.6 * r, 0.8, -0.6 * r}}}) {
        SCOPED_TRACE(c.axis.x());
        const Xform turn = Xform::rotation(0.6, 0.8, Point3d::Origin, c.axis);
        expect_point(turn * c.across, c.turned.x(), c.turned.y(), c.turned.z(), 1e-15);
        const Point3d on_axis = Point3d::Origin + c.axis / 1e308;
        expect_point(turn * on_axis, on_axis.x(), on_axis.y(), on_axis.z(), 1e-15);
    }
}

TEST(Xform, ScalesAboutACentreAndFlattensIn2D) {
    expect_point(Xform::scaling(Vector2d(2, 3)) * Point3d(1, 1, 5), 2, 3, 0);
    expect_point(Xform::scaling(Point3d(1, 1, 1), Vector3d(2, 2, 2)) * Point3d(2, 2, 2), 3, 3, 3);
    const Point2d scaled = Xform::scaling(Point2d(1, 1), Vector2d(3, 2)) * Point2d(2, 2);
    EXPECT_DOUBLE_EQ(scaled.x(), 4);
    EXPECT_DOUBLE_EQ(scaled.y(), 3);
}

TEST(Xform, AppliesLaterStepsAfterEarlierOnes) {
    Xform m;
    m.rotate(pi / 2, Point3d::Origin, Vector3d(0, 0, 1)).translate(1, 0, 0);
    expect_point(m * Point3d(1, 0, 0), 1, 1, 0);  // turned to (0, 1, 0), then moved
    const Xform product = Xform::translation(1, 0, 0) * Xform::rotation(pi / 2, Point3d::Origin, Vector3d(0, 0, 1));
    EXPECT_TRUE((m - product + Xform()).isIdentity(1e-15));  // the difference is zero
}

TEST(Xform, MultipliesRowVectorsByTheTranspose) {
    const Xform move = Xform::translation(5, 0, 0);
    expect_point(Point3d(1, 2, 3) * move, 1.0 / 6, 2.0 / 6, 3.0 / 6);
    Point3d moved(1, 2, 3);
    expect_point(moved.transform(move), 6, 2, 3);
    const Xform turn = Xform::rotation(0.7, Point3d::Origin, Vector3d(1, 2, 3));
    const Vector3d v(0.3, -1, 2);
    const Vector3d there = turn * v;
    const Vector3d back = there * turn;  // the transposed rotation is its inverse
    expect_point(Point3d(back.x(), back.y(), back.z()), 0.3, -1, 2);
    const Vector2d flat = Vector2d(1, 0) * Xform::rotation(pi / 2, Point2d(0, 0));
    EXPECT_EQ(flat.x(), 0);
    EXPECT_EQ(flat.y(), -1);
}

TEST(Xform, DividesPointsByTheirHomogeneousWeight) {
    const double projective[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}};
    expect_point(Xform(projective) * Point3d(2, 4, 1), 1, 2, 0.5);
    const double flattening[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
    expect_point(Xform(flattening) * Point3d(2, 4, 1), 2, 4, 1);  // no division by a zero weight
}

TEST(Xform, InvertsFramesAndReportsSingularMatrices) {
    const Vector3d x = Vector3d(1, 1, 0).normal();
    const Vector3d y = Vector3d(-1, 1, 0).normal();
    const Vector3d z(0, 0, 1);
    const Point3d origin(3, -2, 7);
    const Xform frame = Xform::frame(origin, x, y, z);
    double pivot = 0;
    const Xform inverse = frame.inverse(&pivot);
    EXPECT_GT(pivot, 0);
    for (int row = 0; row < 3; ++row) {
        const Vector3d axis = row == 0 ? x : (row == 1 ? y : z);
        for (int column = 0; column < 3; ++column) {
            EXPECT_NEAR(inverse(row, column), axis[static_cast<std::size_t>(column)], 1e-15);
        }
        EXPECT_NEAR(inverse(row, 3), -(axis * origin.asVector()), 1e-14);
    }
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> value(-3, 3);
    double elements[4][4];
    for (auto& row : elements) {
        for (double& element : row) {
            element = value(generator);
        }
    }
    Xform general(elements);
    const Xform original = general;
    EXPECT_TRUE(general.invert());
    EXPECT_TRUE((general * original).isIdentity(1e-12));
    EXPECT_TRUE((original * general).isIdentity(1e-12));

    const double zeros[4][4] = {};
    Xform singular(zeros);
    pivot = 1;
    EXPECT_FALSE(singular.invert(&pivot));
    EXPECT_EQ(pivot, 0);
    const double rank_two[4][4] = {{1, 2, 0, 0}, {2, 4, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_FALSE(Xform(rank_two).invert());
}

TEST(Xform, InvertsMatricesWhoseLargestElementFarExceedsTheOthers) {
    // Entries of the pivot column below 1e-10 of the pivot were left as they stood: a translation of 1e10 was
    // refused as singular, a turn of 0.3 about a centre 1e10 away was inverted as done with an inverse that
    // took the point (1, 2, 3) back to (1.047, 2.309, 3), and a shear of 1e15 was refused. Each inverse must
    // take points back where they came from, within the rounding of the largest element times the point.
    const struct {
        const char* form;
        double size;
        Xform xform;
    } cases[] = {
        {"translation", 1e10, Xform::translation(1e10, 3, 0)},
        {"translation", 1e11, Xform::translation(0, -1e11, 7)},
        {"turn about a far centre", 1e10, Xform::rotation(0.3, Point3d(1e10, 0, 0), Vector3d(0, 0, 1))},
        {"turn about a far centre", 1e12, Xform::rotation(-1.1, Point3d(0, 5e11, 1e12), Vector3d(1, 1, 0))},
        {"scaling about a far centre", 1e11, Xform::scaling(Point3d(1e11, 0, 0), Vector3d(2, 0.5, 3))},
        {"shear", 1e7,
         [] {
             double rows[4][4] = {{1, 0, 0, 0}, {0, 1, 1e7, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
             return Xform(rows);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.form << " " << c.size);
        Xform inverted = c.xform;
        double pivot = 0;
        ASSERT_TRUE(inverted.invert(&pivot));
        EXPECT_GT(pivot, 0);
        for (const Point3d& point : {Point3d(1, 2, 3), Point3d(-40, 0.5, 1e3)}) {
            const Point3d back = inverted * (c.xform * point);
            const double rounding = std::numeric_limits<double>::epsilon() * c.size * point.distanceTo(Point3d());
            EXPECT_LT(back.distanceTo(point), 4 * rounding);
        }
    }
}

TEST(Xform, RefusesToInvertAMatrixWithinRoundingOfASingularOne) {
    // Only a pivot of exactly 0 counted as singular, so rows (1, 2, 3), (4, 5, 6), (7, 8, 9) were inverted as
    // done with entries up to 3e15. Each of these lies within a change of its entries' rounding of a singular
    // matrix (NumPy's condition numbers 1e16 to 1e30).
    const struct {
        const char* form;
        double rows[4][4];
    } cases[] = {
        {"affine, rows 1 to 9", {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {0, 0, 0, 1}}},
        {"affine, rows 1 to 9, far", {{1, 2, 3, 1e6}, {4, 5, 6, -2e6}, {7, 8, 9, 3e6}, {0, 0, 0, 1}}},
        {"projective, rows 1 to 16", {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}},
        {"affine, axes 1e-17 apart", {{1, 1, 0, 0}, {0, 1e-17, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        {"shear of 1e15", {{1, 0, 0, 0}, {0, 1, 1e15, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        {"projective, weight row a sum of two others", {{2, 0, 1, 0}, {0, 3, 0, 1}, {0, 0, 1, 0}, {2, 3, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        Xform matrix(c.rows);
        double pivot = 1;
        EXPECT_FALSE(matrix.invert(&pivot));
        EXPECT_EQ(pivot, 0);
    }
}

TEST(Xform, InvertsWellConditionedMatricesOfAnySize) {
    // Rotations, scalings and projective matrices scaled from 1e-6 to 1e6, with NumPy's condition numbers up
    // to 1e12, keep their inverse.
    const double projective[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}};
    const double perspective[4][4] = {{2, 0.3, 0, 1}, {0, 1.5, 0.2, -1}, {0, 0, -1.2, -0.2}, {0, 0, -1, 0}};
    const double narrow[4][4] = {{1, 1, 0, 0}, {0, 1e-12, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const Xform forms[] = {
        Xform::rotation(0.7, Point3d(3, -2, 7), Vector3d(1, 2, 3)),
        Xform::scaling(Point3d(1, 2, 3), Vector3d(1e-6, 1, 1e6)),
        Xform(projective),
        Xform(perspective),
        Xform(narrow),
    };
    for (const double scale : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
        for (const Xform& form : forms) {
            SCOPED_TRACE(testing::Message() << scale << " " << (&form - forms));
            const Xform scaled = Xform::scaling(scale) * form;
            Xform inverted = scaled;
            ASSERT_TRUE(inverted.invert());
            const Point3d point(1, -2, 0.5);
            EXPECT_LT((inverted * (scaled * point)).distanceTo(point), 1e-3);
        }
    }
}

TEST(Xform, RefusesToInvertAMatrixHoldingAValueThatIsNotFiniteOrWhoseInverseOverflows) {
    // A NaN anywhere was inverted as of full rank, answering true with NaN elements; an infinite element on the
    // diagonal answered true with 0 in its place, and a pivot of 1e-309 true with an infinite inverse.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int row;
        int column;
        double value;
    };
    const Case cases[] = {{0, 0, nan}, {1, 3, nan}, {2, 1, nan}, {0, 0, inf}, {3, 3, -inf}, {1, 1, 1e-309}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.column << " " << c.value);
        double rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        rows[c.row][c.column] = c.value;
        Xform matrix(rows);
        double pivot = 1;
        EXPECT_FALSE(matrix.invert(&pivot));
        EXPECT_EQ(pivot, 0);
        pivot = 1;
        Xform(rows).inverse(&pivot);
        EXPECT_EQ(pivot, 0);
    }
    // A large finite matrix keeps its inverse.
    const double large[4][4] = {{1e300, 0, 0, 0}, {0, 1e300, 0, 0}, {0, 0, 1e300, 0}, {0, 0, 0, 1}};
    Xform matrix(large);
    EXPECT_TRUE(matrix.invert());
    EXPECT_DOUBLE_EQ(matrix(0, 0), 1e-300);
}

TEST(Xform, IsTheIdentityWithinItsTolerance) {
    double rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    rows[2][1] = 1e-11;
    EXPECT_TRUE(Xform(rows).isIdentity());
    rows[2][1] = 1e-9;
    EXPECT_FALSE(Xform(rows).isIdentity());
    // A value that is no number differs from every element: a matrix holding one, or any matrix against a
    // tolerance of no number, was answered as the identity.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [row, column, value] : {std::tuple{0, 0, nan}, std::tuple{2, 1, nan}, std::tuple{3, 3, nan},
                                             std::tuple{1, 1, inf}, std::tuple{0, 3, -inf}}) {
        SCOPED_TRACE(testing::Message() << row << " " << column << " " << value);
        double odd[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        odd[row][column] = value;
        EXPECT_FALSE(Xform(odd).isIdentity());
        EXPECT_EQ(Xform(odd).isIdentity(inf), !std::isnan(value));
    }
    EXPECT_FALSE(Xform::identity().isIdentity(nan));
    EXPECT_TRUE(Xform::identity().isIdentity(inf));
    const Xform frame = Xform::frame(Point3d(1, 2, 3), Vector3d(0, 1, 0), Vector3d(-1, 0, 0), Vector3d(0, 0, 1));
    expect_point(frame.origin(), 1, 2, 3);
    EXPECT_EQ(frame.y_axis().x(), -1);
}

TEST(InfinitePlane, TransformsWithoutRenormalising) {
    InfinitePlane plane(Point3d(0, 0, 1), Vector3d(0, 0, 1));
    plane.transform(Xform::scaling(Vector3d(1, 1, 3)));
    expect_point(plane.origin(), 0, 0, 3);
    EXPECT_EQ(plane.normal().z(), 3);
}

}  // namespace
}  // namespace qvx::geo
