#include "qvx/geo/numeric/principal_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "qvx/geo/numeric/trace.h"
#include "qvx/q/printer.h"

namespace qvx::geo {
namespace {

template <class Real>
void expect_near(const Vector3<Real>& got, const Vector3<Real>& expected, double tolerance) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

template <class Real>
void expect_right_handed(const Matrix3<Real>& axes, double tolerance) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(length(axes.column(k)), 1, tolerance);
    }
    expect_near(cross(axes.column(0), axes.column(1)), axes.column(2), tolerance);
}

TEST(PrincipalValues, SortsDiagonalValuesWithTheirAxes) {
    const auto single = CTRIP({1, 2, 3, 0, 0, 0}, true);
    const auto twin = DTRIP({1, 2, 3, 0, 0, 0}, true);
    expect_near(single.values, {3, 2, 1}, 1e-6);
    expect_near(twin.values, {3, 2, 1}, 1e-13);
    for (const Mat3& axes : {convert<double>(*single.directions), *twin.directions}) {
        expect_near(axes.column(0), {0, 0, 1}, 1e-7);
        expect_near(axes.column(1), {0, -1, 0}, 1e-7);
        expect_near(axes.column(2), {1, 0, 0}, 1e-7);
    }
}

TEST(PrincipalValues, GiveTheIdentityForAHydrostaticTensor) {
    const auto single = CTRIP({5, 5, 5, 0, 0, 0}, true);
    EXPECT_EQ(single.values, (Vec3f{5, 5, 5}));
    EXPECT_EQ(*single.directions, Mat3f::identity());
    const auto zero = DTRIP({0, 0, 0, 0, 0, 0}, true);
    EXPECT_EQ(zero.values, (Vec3{0, 0, 0}));
    EXPECT_EQ(*zero.directions, Mat3::identity());
    EXPECT_FALSE(DTRIP({1, 2, 3, 0, 0, 0}, false).directions);
}

TEST(PrincipalValues, AreFoundForTensorsOfAnySize) {
    // Below a size of about 1e-10 these tensors were answered as hydrostatic, the mean three times; below
    // 1e-100 and above 1e100 the invariants underflowed or overflowed to NaN values.
    const Vec3 unit_values{3.0436478985528574, 2.1732295003838487, 0.7831226010632928};  // numpy eigvalsh
    for (const double size : {1.0, 1e-9, 1e-12, 1e-30, 1e-150, 1e120, 1e200}) {
        SCOPED_TRACE(size);
        const SymmetricTensor<double> tensor{size, 2 * size, 3 * size, 0.5 * size, 0.2 * size, 0.1 * size};
        expect_near(DTRIP(tensor, false).values / size, unit_values, 1e-12);
        if (size > 1e-30 && size < 1e30) {
            const auto single = CTRIP({float(tensor[0]), float(tensor[1]), float(tensor[2]), float(tensor[3]),
                                       float(tensor[4]), float(tensor[5])},
                                      false);
            expect_near(convert<double>(single.values) / size, unit_values, 1e-5);
        }
    }
    const SymmetricTensor<double> small{1e-12, 2e-12, 3e-12, 0.5e-12, 0.2e-12, 0.1e-12};
    const auto directed = DTRIP(small, true);
    expect_right_handed(*directed.directions, 1e-12);
    EXPECT_NE(*directed.directions, Mat3::identity());
}

TEST(PrincipalValues, CompleteARepeatedRootAsARightHandedSet) {
    for (const SymmetricTensor<double>& tensor :
         {SymmetricTensor<double>{2, 1, 1, 0, 0, 0}, SymmetricTensor<double>{1, 1, 2, 0, 0, 0},
          SymmetricTensor<double>{1, 1, 1, 0.5, 0.5, 0.5}}) {
        const auto twin = DTRIP(tensor, true);
        expect_right_handed(*twin.directions, 1e-12);
        const auto single = CTRIP(SymmetricTensor<float>{float(tensor[0]), float(tensor[1]), float(tensor[2]),
                                                         float(tensor[3]), float(tensor[4]), float(tensor[5])},
                                  true);
        expect_right_handed(convert<double>(*single.directions), 1e-6);
    }
    expect_near(DTRIP({2, 1, 1, 0, 0, 0}, true).directions->column(0), {1, 0, 0}, 1e-14);
}

TEST(PrincipalValues, FindTheDirectionsOfATinyDeviator) {
    // A deviator of size 1e-16, whose cofactors were compared with a tolerance that falls only with the size
    // itself: it was given the global axes. numpy eigh of the tensor times 1e16, largest value first.
    const auto tiny = DTRIP({-1e-16, 0.5e-16, 0.5e-16, 0.5e-16, 0.3e-16, 0.1e-16}, true);
    expect_near(tiny.values * 1e16, {0.78468363, 0.40653471, -1.19121834}, 1e-8);
    const Vec3 expected[] = {{0.30835566, 0.74801531, 0.58769881},
                             {-0.04574341, -0.60542942, 0.79458339},
                             {-0.95017068, 0.27189763, 0.15247082}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(std::fabs(dot(tiny.directions->column(k), expected[k])), 1, 1e-8) << k;
    }
    expect_right_handed(*tiny.directions, 1e-12);
}

TEST(PrincipalValues, GiveOrthonormalDirectionsForNearlyRepeatedValuesOfAnySize) {
    // A rank-one tensor v vT has the values |v|², 0, 0 and the first direction along v; Q diag(1, 1 + 1e-12, 2) Q
    // with Q the reflection in the plane square to (1, 2, 2) has its largest value along Q's last column.
    // Directions leaned by up to 1e-4 off square at any size, and above about 1e77 or below 1e-77 they came out
    // NaN or zero.
    const double v[] = {0.3, -1.1, 0.7};
    const SymmetricTensor<double> rank_one{v[0] * v[0], v[1] * v[1], v[2] * v[2],
                                           v[0] * v[1], v[0] * v[2], v[1] * v[2]};
    const double q[3][3] = {
        {7 / 9.0, -4 / 9.0, -4 / 9.0}, {-4 / 9.0, 1 / 9.0, -8 / 9.0}, {-4 / 9.0, -8 / 9.0, 1 / 9.0}};
    const double d[] = {1, 1 + 1e-12, 2};
    const auto entry = [&](int i, int j) {
        return q[i][0] * d[0] * q[0][j] + q[i][1] * d[1] * q[1][j] + q[i][2] * d[2] * q[2][j];
    };
    const SymmetricTensor<double> near_equal{entry(0, 0), entry(1, 1), entry(2, 2),
                                             entry(0, 1), entry(0, 2), entry(1, 2)};
    const double v_length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const struct {
        const char* name;
        SymmetricTensor<double> tensor;
        int column;
        Vec3 direction;
    } cases[] = {
        {"rank one", rank_one, 0, Vec3{v[0], v[1], v[2]} / v_length},
        {"rank one, negative",
         {-rank_one[0], -rank_one[1], -rank_one[2], -rank_one[3], -rank_one[4], -rank_one[5]},
         2,
         Vec3{v[0], v[1], v[2]} / v_length},
        {"two values 1e-12 apart", near_equal, 0, {q[0][2], q[1][2], q[2][2]}},
    };
    for (const auto& c : cases) {
        for (const double size : {1.0, 1e100, 1e-100, 1e300, 1e-300}) {
            SCOPED_TRACE(testing::Message() << c.name << " times " << size);
            SymmetricTensor<double> tensor = c.tensor;
            for (double& component : tensor) {
                component *= size;
            }
            const auto found = DTRIP(tensor, true);
            ASSERT_TRUE(found.directions);
            expect_right_handed(*found.directions, 1e-12);
            EXPECT_NEAR(std::fabs(dot(found.directions->column(c.column), c.direction)), 1, 1e-12);
        }
    }
}

TEST(PrincipalValues, GiveOrthonormalDirectionsForRankOneTensorsInSinglePrecision) {
    // Directions of v vT and -v vT leaned by up to 6e-5 off square, a thousand times the rounding.
    std::mt19937 generator(5);
    std::normal_distribution<float> normal;
    for (int k = 0; k < 200; ++k) {
        const float v[] = {normal(generator), normal(generator), normal(generator)};
        const float sign = k % 2 == 0 ? 1.0f : -1.0f;
        const auto found = CTRIP({sign * v[0] * v[0], sign * v[1] * v[1], sign * v[2] * v[2], sign * v[0] * v[1],
                                  sign * v[0] * v[2], sign * v[1] * v[2]},
                                 true);
        SCOPED_TRACE(k);
        expect_right_handed(convert<double>(*found.directions), 1e-6);
    }
}

TEST(PrincipalValues, AreFoundForTensorsNearTheLargestNumber) {
    // Every value below is finite, but the sum of the diagonal, a diagonal less the mean or twice the radius
    // of the cubic is not: such tensors were answered as hydrostatic with infinite values or with NaN.
    // The rotated one is Q diag(-1.5, 1, 1.6) 1e308 Q with Q the reflection in the plane square to (1, 2, 2).
    const double q[3][3] = {
        {7 / 9.0, -4 / 9.0, -4 / 9.0}, {-4 / 9.0, 1 / 9.0, -8 / 9.0}, {-4 / 9.0, -8 / 9.0, 1 / 9.0}};
    const double d[] = {-1.5e308, 1e308, 1.6e308};
    const auto entry = [&](int i, int j) {
        return q[i][0] * d[0] * q[0][j] + q[i][1] * d[1] * q[1][j] + q[i][2] * d[2] * q[2][j];
    };
    const struct {
        const char* name;
        SymmetricTensor<double> tensor;
        Vec3 values;
        Vec3 first_direction;
    } cases[] = {
        {"diagonal sum beyond", {1.2e308, 1.2e308, -1e308, 0, 0, 0}, {1.2e308, 1.2e308, -1e308}, {}},
        {"difference from the mean beyond",
         {1.7e308, -1.7e308, -1.7e308, 0, 0, 0},
         {1.7e308, -1.7e308, -1.7e308},
         {1, 0, 0}},
        {"rotated",
         {entry(0, 0), entry(1, 1), entry(2, 2), entry(0, 1), entry(0, 2), entry(1, 2)},
         {1.6e308, 1e308, -1.5e308},
         {q[0][2], q[1][2], q[2][2]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto twin = DTRIP(c.tensor, true);
        expect_near(twin.values / 1e308, c.values / 1e308, 1e-7);
        ASSERT_TRUE(twin.directions);
        expect_right_handed(*twin.directions, 1e-12);
        if (length(c.first_direction) > 0) {
            EXPECT_NEAR(std::fabs(dot(twin.directions->column(0), c.first_direction)), 1, 1e-12);
        }
        const SymmetricTensor<float> narrow{float(c.tensor[0] * 2e-270), float(c.tensor[1] * 2e-270),
                                            float(c.tensor[2] * 2e-270), float(c.tensor[3] * 2e-270),
                                            float(c.tensor[4] * 2e-270), float(c.tensor[5] * 2e-270)};
        const auto single = CTRIP(narrow, true);
        expect_near(convert<double>(single.values) / 2e38, c.values / 1e308, 1e-4);
        ASSERT_TRUE(single.directions);
        expect_right_handed(convert<double>(*single.directions), 1e-6);
    }
}

TEST(PrincipalValues, SeparateTwoSmallValuesInSinglePrecision) {
    // With the mean of the diagonal rounded to single precision, diag(10000, 1, 0) had the values 10000, 0.5,
    // 0.5 and the direction of its smallest value was lost. The rotated one is Q diag(...) Q with Q the
    // reflection in the plane square to (1, 2, 2), whose columns are its directions.
    const double q[3][3] = {
        {7 / 9.0, -4 / 9.0, -4 / 9.0}, {-4 / 9.0, 1 / 9.0, -8 / 9.0}, {-4 / 9.0, -8 / 9.0, 1 / 9.0}};
    for (const Vec3 values : {Vec3{1e4, 1, 0}, Vec3{2.5e5, 30, 10}, Vec3{0, -1, -1e4}}) {
        for (const bool rotated : {false, true}) {
            SCOPED_TRACE(testing::Message() << values.x << " " << values.y << " " << values.z << " " << rotated);
            const auto entry = [&](int i, int j) {
                if (!rotated) {
                    return i == j ? values[i] : 0.0;
                }
                return q[i][0] * values[0] * q[0][j] + q[i][1] * values[1] * q[1][j] + q[i][2] * values[2] * q[2][j];
            };
            const auto found = CTRIP({float(entry(0, 0)), float(entry(1, 1)), float(entry(2, 2)), float(entry(0, 1)),
                                      float(entry(0, 2)), float(entry(1, 2))},
                                     true);
            // A tensor rounded to single precision moves its values by up to about 1e-7 of the largest.
            const double largest = std::max(std::fabs(values.x), std::fabs(values.z));
            expect_near(convert<double>(found.values), values, 5e-7 * largest);
            const Vec3 smallest = rotated ? Vec3{q[0][2], q[1][2], q[2][2]} : Vec3{0, 0, 1};
            EXPECT_NEAR(std::fabs(dot(convert<double>(found.directions->column(2)), smallest)), 1, 1e-6);
        }
    }
}

/// The rotation by `angle` about the unit `axis` (Rodrigues).
Mat3 rotation_about(const Vec3& axis, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    Mat3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r(i, j) = (1 - c) * axis[i] * axis[j] + (i == j ? c : 0);
        }
    }
    r(0, 1) -= s * axis.z;
    r(1, 0) += s * axis.z;
    r(0, 2) += s * axis.y;
    r(2, 0) -= s * axis.y;
    r(1, 2) -= s * axis.x;
    r(2, 1) += s * axis.x;
    return r;
}

/// R diag(values) Rᵀ as its six components.
SymmetricTensor<double> rotated_diagonal(const Mat3& r, const Vec3& values) {
    const auto entry = [&](int i, int j) {
        return r(i, 0) * values.x * r(j, 0) + r(i, 1) * values.y * r(j, 1) + r(i, 2) * values.z * r(j, 2);
    };
    return {entry(0, 0), entry(1, 1), entry(2, 2), entry(0, 1), entry(0, 2), entry(1, 2)};
}

/// The sine of the angle between two unit vectors, whose signs do not count.
double sine_between(const Vec3& a, const Vec3& b) {
    return length(cross(a, b));
}

TEST(PrincipalValues, FindTwoValuesFarBelowTheLargestWithTheirDirections) {
    // The second moments of a long narrow shape: 1, 1/A² and k/A² for an aspect ratio A. The closed form finds
    // the two small values only to about 1e-8 of the largest: from A = 1e4 on, they came out up to 50 % off or
    // below zero and their directions up to 90 degrees off, for a square bar (k = 1) too. The tensors are R diag R
    // rounded to doubles, which moves a value by about 1e-16 and a direction by that over the gap to the next.
    const Mat3 rotations[] = {rotation_about(Vec3{1, 2, 2} / 3.0, 0.7), rotation_about(Vec3{0.6, 0, -0.8}, 2.9),
                              rotation_about(Vec3{0, 0, 1}, 0.3)};
    for (const double aspect : {1e3, 1e4, 1e5}) {
        for (const double k : {0.0, 0.5, 1.0}) {
            for (const Mat3& r : rotations) {
                SCOPED_TRACE(testing::Message() << "aspect " << aspect << ", k " << k << ", R " << r(0, 0));
                const Vec3 values{1, 1 / (aspect * aspect), k / (aspect * aspect)};
                const SymmetricTensor<double> tensor = rotated_diagonal(r, values);
                const auto found = DTRIP(tensor, true);
                expect_near(found.values, values, 1e-15);
                EXPECT_EQ(DTRIP(tensor, false).values, found.values);
                ASSERT_TRUE(found.directions);
                expect_right_handed(*found.directions, 1e-14);
                const Mat3& d = *found.directions;
                EXPECT_LT(sine_between(d.column(0), r.column(0)), 1e-14);
                const double gap = values.y - values.z;
                if (gap > 0) {
                    EXPECT_LT(sine_between(d.column(1), r.column(1)), 1e-15 / gap);
                    EXPECT_LT(sine_between(d.column(2), r.column(2)), 1e-15 / gap);
                }
            }
        }
    }
}

TEST(PrincipalValues, TraceTheirStepsWhenAskedTo) {
    std::vector<std::string> lines;
    const auto previous = q::set_line_sink([&](std::string_view line) { lines.emplace_back(line); });
    numeric_trace().GEO_TRACE = 1;
    DTRIP({1, 2, 3, 0, 0, 0}, true);
    // Without directions asked for, the directions the values are refined along are not traced.
    DTRIP({1, 2, 3, 0, 0, 0}, false);
    numeric_trace().GEO_TRACE = 0;
    q::set_line_sink(previous);
    // Entry, cubic, two directions, done, end and three rows of directions; then entry, cubic and end.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[9], " CTRIP     1    0 0.100E+01 0.200E+01 0.300E+01 0.000E+00 0.000E+00 0.000E+00");
    EXPECT_EQ(lines[11], " CTRIP   999    0 0.300E+01 0.200E+01 0.100E+01");
    EXPECT_EQ(lines[0], " CTRIP     1    1 0.100E+01 0.200E+01 0.300E+01 0.000E+00 0.000E+00 0.000E+00");
    EXPECT_EQ(lines[5], " CTRIP   999    1 0.300E+01 0.200E+01 0.100E+01");
    // A row of directions leaves the 17 columns of the label blank.
    EXPECT_EQ(lines[6],
              "                 "
              " 0.000E+00 0.000E+00 0.100E+01");
}

TEST(EulerRotation, IsTheIdentityForZeroAngles) {
    for (const int order : {0, 3, -3}) {
        EXPECT_EQ(CTRIT(0, 0, 0, order), Mat3f::identity());
    }
    const float quarter = std::numbers::pi_v<float> / 2;
    const Mat3f about_z = CTRIT(quarter, 0, 0, 0);
    expect_near(about_z * Vec3f{1, 0, 0}, {0, 1, 0}, 1e-7);
    const Mat3f about_x = CTRIT(quarter, 0, 0, 1);  // the axes renumbered once: s3 is x
    expect_near(about_x * Vec3f{0, 1, 0}, {0, 0, 1}, 1e-7);
}

TEST(EulerRotation, RenumbersTheAxesByTheMagnitudeOfAnyOrderCode) {
    // The magnitude of the lowest integer was taken in an int, which does not hold it: the renumbering
    // came out negative and the matrix was written outside its nine elements.
    constexpr int lowest = std::numeric_limits<int>::min();
    for (const auto& [order, same] : {std::pair{lowest, 2}, std::pair{lowest + 1, 1},
                                      std::pair{std::numeric_limits<int>::max(), 1}, std::pair{-4, 1}}) {
        SCOPED_TRACE(order);
        EXPECT_EQ(CTRIT(0.3f, 0.5f, 0.7f, order), CTRIT(0.3f, 0.5f, 0.7f, same));
    }
}

TEST(RotationVector, TurnsAboutItsAxis) {
    const Mat3f quarter = CTRITA(rotation_input::rotation_vector, {0, 0, std::numbers::pi_v<float> / 2});
    EXPECT_NEAR(quarter(1, 0), 1, 1e-7);
    expect_near(quarter * Vec3f{1, 0, 0}, {0, 1, 0}, 1e-7);
    EXPECT_EQ(CTRITA(rotation_input::rotation_vector, {0, 0, 1e-7f}), Mat3f::identity());
    const Mat3f projected = CTRITA(rotation_input::projected_angles, {0, 0, std::numbers::pi_v<float> / 6});
    expect_near(projected * Vec3f{1, 0, 0}, {0.8660254f, 0.5f, 0}, 1e-6);
}

TEST(TensorRotation, LocalThenGlobalGivesTheTensorBack) {
    const SymmetricTensor<float> tensor = {4, 3, 2, 0.5f, -0.25f, 1};
    const Mat3f rotation = CTRITA(rotation_input::rotation_vector, {0.3f, -0.2f, 0.7f});
    const auto back = CTRITG(CTRITL(tensor, rotation), rotation);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(back[k], tensor[k], 1e-5);
    }
    const Mat3f quarter = CTRITA(rotation_input::rotation_vector, {0, 0, std::numbers::pi_v<float> / 2});
    const auto local = CTRITL({4, 3, 2, 0, 0, 0}, quarter);
    EXPECT_NEAR(local[0], 3, 1e-6);  // local x is global y
    EXPECT_NEAR(local[1], 4, 1e-6);
}

}  // namespace
}  // namespace qvx::geo
