// The exported forms of kernel routines where they do more than forward: the defaults they put in for
// absent or unusable arguments, what they leave untouched, and widening in place.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "qvx/geo/numeric/tolerances.h"
#include "qvx/q/testkit/fresh_process.h"

extern "C" {
void QDB_GEO_X_mp_QDB_GEO_GSET_ROTP8(double* frame, const double* azimuths, const double* rotations, const int* iax);
void QDB_GEO_X_mp_QDB_GEO_GSET_ROTP(float* frame, const float* azimuths, const float* rotations, const int* iax);
void QDB_GEO_X_mp_QDB_GEO_GSET_ROTP4(float* frame, const float* azimuths, const float* rotations, const int* iax);
void QDB_GEOX_R2D(const float* source, double* destination, const int* n);
void QDB_GEO_X2_mp_QDB_GEO_CIRCLE2NURBS(const double* start, const double* start_tangent, const double* end,
                                        const double* end_tangent, double* control_points, const int* rows,
                                        const int* columns, double* knots, const int* knot_places, double* radius);
void QDB_GEO_X_mp_QDB_GEOX_SET_ATOL(const float* angle);
double QDB_GEO_X_mp_QDB_GEOX_GET_DATOL();
int QDB_GEO_X_mp_QDB_GEOX_BBOX_TEST(const float* first, const float* second, const float* margin);
void QDB_GEO_X_mp_QDB_GEOX_DOBBFIT(const double* points, const int* stride, const int* n, const double* origin,
                                   double* minimum, double* maximum, const double* axes);
void QDB_GEO_X_mp_QDB_GEOX_ROBBFIT(const float* points, const int* stride, const int* n, const float* origin,
                                   float* minimum, float* maximum, const float* axes);
void QDB_GEO_X_mp_QDB_GEO_INTERCUBIC(const int* head, double* points, const int* rows, const int* n,
                                     int* control_points, double* knots, const double* tangents, int* status);
using Objective = int (*)(void* context, const int* n, const double* x, double* value, double* gradient,
                          double* hessian);
int QDB_GEO_X_mp_QDB_GEOX_SOLVE(Objective evaluate, void* context, const int* n, const int* options, double* x,
                                const double* limits, const double* determinant_tolerance, double* objective,
                                int* iterations);
void CFUNH(const double* position, const double* scale, double* values, const int* orders, const int* n,
           const int* leading_dimension);
}

namespace {

constexpr std::array<double, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(ExportedFrameRotation, MeasuresAzimuthsClockwiseWithoutAUsableVerticalCode) {
    const double theta = 0.3;
    const double azimuths[] = {0, 0, theta};
    const double none[] = {0, 0, 0};
    struct Case {
        const int* code;
        double sense;
    };
    const int up = 3;
    const int down = -3;
    const int unusable = 5;
    const int zero = 0;
    // The magnitude of the lowest integer was taken in an int, which does not hold it: that code turned as 3.
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    for (const Case& c : {Case{&up, 1}, Case{&down, -1}, Case{nullptr, -1}, Case{&unusable, -1}, Case{&zero, -1},
                          Case{&lowest, -1}, Case{&highest, -1}}) {
        SCOPED_TRACE(c.code ? *c.code : 99);
        std::array<double, 9> frame = identity;
        QDB_GEO_X_mp_QDB_GEO_GSET_ROTP8(frame.data(), azimuths, none, c.code);
        EXPECT_NEAR(frame[0], std::cos(theta), 1e-15);
        EXPECT_NEAR(frame[1], c.sense * std::sin(theta), 1e-15);
    }
    std::array<float, 9> single = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float single_azimuths[] = {0, 0, 0.3f};
    const float single_none[] = {0, 0, 0};
    QDB_GEO_X_mp_QDB_GEO_GSET_ROTP(single.data(), single_azimuths, single_none, nullptr);
    EXPECT_NEAR(single[1], -std::sin(0.3f), 1e-7);
    // Under its second name, with the sign of a usable code kept: about -Y, local z from global Z.
    std::array<float, 9> about_y = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int minus_y = -2;
    QDB_GEO_X_mp_QDB_GEO_GSET_ROTP4(about_y.data(), single_azimuths, single_none, &minus_y);
    std::array<float, 9> expected = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    QDB_GEO_X_mp_QDB_GEO_GSET_ROTP(expected.data(), single_azimuths, single_none, &minus_y);
    EXPECT_EQ(about_y, expected);
    EXPECT_NE(about_y, single);
}

TEST(ExportedPrecisionCopies, WidenInPlace) {
    // Three floats at the start of storage that takes their three doubles.
    std::array<double, 3> storage{};
    const float values[] = {0.1f, -2.5f, 3e38f};
    std::memcpy(storage.data(), values, sizeof values);
    const int n = 3;
    QDB_GEOX_R2D(reinterpret_cast<const float*>(storage.data()), storage.data(), &n);
    EXPECT_EQ(storage, (std::array<double, 3>{double{0.1f}, -2.5, double{3e38f}}));
}

TEST(ExportedArcs, LeaveEveryOutputUntouchedWhenRefused) {
    const double start[] = {1, 0, 0};
    const double start_tangent[] = {0, 1, 0};
    const double quarter_end[] = {0, 1, 0};
    const double quarter_tangent[] = {-1, 0, 0};
    const double half_end[] = {-1, 0, 0};
    const double half_tangent[] = {0, -1, 0};
    struct Case {
        const double* end;
        const double* end_tangent;
        int rows;
        int knot_places;
    };
    for (const Case& c : {Case{quarter_end, quarter_tangent, 3, 7}, Case{quarter_end, quarter_tangent, 4, 5},
                          Case{half_end, half_tangent, 4, 7}}) {
        std::vector<double> control_points(16, 9.0);
        std::vector<double> knots(7, 9.0);
        double radius = 9;
        const int columns = 4;
        QDB_GEO_X2_mp_QDB_GEO_CIRCLE2NURBS(start, start_tangent, c.end, c.end_tangent, control_points.data(), &c.rows,
                                           &columns, knots.data(), &c.knot_places, &radius);
        EXPECT_EQ(control_points, std::vector<double>(16, 9.0));
        EXPECT_EQ(knots, std::vector<double>(7, 9.0));
        EXPECT_EQ(radius, 9);
    }
    // Six knot places of a cubic take the knots less the first and the last; the radius may be absent.
    std::vector<double> knots(7, 9.0);
    std::vector<double> control_points(16, 0.0);
    const int rows = 4;
    const int columns = 4;
    const int places = 6;
    QDB_GEO_X2_mp_QDB_GEO_CIRCLE2NURBS(start, start_tangent, quarter_end, quarter_tangent, control_points.data(), &rows,
                                       &columns, knots.data(), &places, nullptr);
    const double length = std::acos(-1.0) / 2;
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(knots[static_cast<std::size_t>(i)], i < 3 ? 0 : length, 1e-15) << i;
    }
    EXPECT_EQ(knots[6], 9) << "past the places given";
}

template <class Real>
void expect_no_extents_for_a_stride_below_three(void (*fit)(const Real*, const int*, const int*, const Real*, Real*,
                                                            Real*, const Real*)) {
    // A stride of 0 or less read the same point over and over, or the values before the list: here the
    // point (100, 100, 100) of the caller's that is no part of it.
    const Real values[] = {100, 100, 100, 0, 0, 0, 4, 2, 0};
    const Real* list = values + 3;
    const Real origin[3] = {0, 0, 0};
    const Real axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int count = 2;
    const Real largest = std::numeric_limits<Real>::max();
    for (const int stride : {2, 0, -3}) {
        SCOPED_TRACE(stride);
        Real minimum[3] = {};
        Real maximum[3] = {};
        fit(list, &stride, &count, origin, minimum, maximum, axes);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(minimum[j], largest);
            EXPECT_EQ(maximum[j], -largest);
        }
    }
    const int stride = 3;
    Real minimum[3] = {};
    Real maximum[3] = {};
    fit(list, &stride, &count, origin, minimum, maximum, axes);
    EXPECT_EQ(maximum[0], 4);
    EXPECT_EQ(maximum[1], 2);
    EXPECT_EQ(minimum[0], 0);
}

TEST(ExportedOrientedBoxes, TakeNoPointsOfAStrideBelowThree) {
    expect_no_extents_for_a_stride_below_three<double>(QDB_GEO_X_mp_QDB_GEOX_DOBBFIT);
    expect_no_extents_for_a_stride_below_three<float>(QDB_GEO_X_mp_QDB_GEOX_ROBBFIT);
}

TEST(ExportedCubicInterpolation, RefusesPointsOfFewerThanThreeRowsAndFewerThanTwoPoints) {
    // Two rows read the points over one another and answered a cubic through other points, no rows crashed; one
    // point or none answered a curve, fewer the failure of an exception.
    const struct { int rows, n; } cases[] = {{2, 5}, {0, 5}, {-3, 5}, {3, 1}, {3, 0}, {3, -1}};
    for (const auto [rows, n] : cases) {
        SCOPED_TRACE(testing::Message() << rows << " rows, " << n << " points");
        std::vector<double> points = {0, 0, 0, 1, 2, 0, 3, 3, 1, 4, 0, 2, 6, 1, 0, 0, 0, 0, 0, 0, 0};
        std::vector<double> knots(9, -1);
        const auto points_given = points;
        const int head[4] = {0, 0, 0, 0};
        int control_points = -7;
        int status = -1;
        QDB_GEO_X_mp_QDB_GEO_INTERCUBIC(head, points.data(), &rows, &n, &control_points, knots.data(), nullptr,
                                        &status);
        EXPECT_EQ(status, 256);
        EXPECT_EQ(control_points, -7);
        EXPECT_EQ(points, points_given);
        EXPECT_EQ(knots, std::vector<double>(9, -1));
    }
}

TEST(ExportedCubicInterpolation, LaysTwoPointsOnTheirChordWhateverTheParameterSteps) {
    // Two points read a chord and a third point beyond the list for the default parameter steps and end
    // condition, and were refused. Each answers the straight cubic, its control points a third of the chord
    // apart, over one parameter step: the chord, its square root, the chord.
    const struct {
        int flags;
        double step;
    } cases[] = {{0, 5}, {8, std::sqrt(5.0)}, {16, 5}, {1, 5}};
    for (const auto [flags, step] : cases) {
        SCOPED_TRACE(flags);
        std::vector<double> points = {0, 0, 0, 3, 4, 0, -1, -1, -1, -1, -1, -1};
        std::vector<double> knots(6, -1);
        const int head[4] = {flags, 0, 0, 0};
        const int rows = 3;
        const int n = 2;
        int control_points = -7;
        int status = -1;
        QDB_GEO_X_mp_QDB_GEO_INTERCUBIC(head, points.data(), &rows, &n, &control_points, knots.data(), nullptr,
                                        &status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(control_points, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(points[static_cast<std::size_t>(3 * i)], i, 1e-12);
            EXPECT_NEAR(points[static_cast<std::size_t>(3 * i + 1)], 4.0 * i / 3, 1e-12);
            EXPECT_NEAR(points[static_cast<std::size_t>(3 * i + 2)], 0, 1e-12);
        }
        for (int k = 0; k < 6; ++k) {
            EXPECT_NEAR(knots[static_cast<std::size_t>(k)], k < 3 ? 0 : step, 1e-12);
        }
    }
}

TEST(ExportedTolerances, AMissingToleranceCountsAsZero) {
    // A missing margin, determinant tolerance or angle was read through, which ended the calling program.
    const float box[] = {0, 0, 0, 1, 1, 1};
    const float beside[] = {2.05f, 0, 0, 1, 1, 1};  // 0.05 apart along x
    const float margin = 0.1f;
    EXPECT_EQ(QDB_GEO_X_mp_QDB_GEOX_BBOX_TEST(box, beside, nullptr), 0);
    EXPECT_EQ(QDB_GEO_X_mp_QDB_GEOX_BBOX_TEST(box, beside, &margin), -1);

    // (x - 1)^2: bit 1 says the last Newton system's determinant, 2, lies below the tolerance.
    const Objective parabola = [](void*, const int*, const double* x, double* value, double* gradient,
                                  double* hessian) {
        *value = (x[0] - 1) * (x[0] - 1);
        gradient[0] = 2 * (x[0] - 1);
        hessian[0] = 2;
        return 0;
    };
    const int unknowns = 1;
    const int options = 0;
    const double limits[] = {-10, 10};
    const double wide = 10;
    for (const auto& [tolerance, bit] : {std::pair{&wide, 1}, std::pair{static_cast<const double*>(nullptr), 0}}) {
        double x = 5;
        double objective = -1;
        int iterations = 0;
        const int status = QDB_GEO_X_mp_QDB_GEOX_SOLVE(parabola, nullptr, &unknowns, &options, &x, limits, tolerance,
                                                       &objective, &iterations);
        EXPECT_EQ(status & 1, bit);
        EXPECT_NEAR(x, 1, 1e-6);
    }

    // An angle of 0 gives min(sine of 5 degrees, relative tolerance): the relative tolerance, 1e-4, at first.
    QDB_GEO_X_mp_QDB_GEOX_SET_ATOL(nullptr);
    EXPECT_EQ(QDB_GEO_X_mp_QDB_GEOX_GET_DATOL(), 0.0001);
    qvx::geo::restore_kernel_tolerances(qvx::geo::KernelTolerances{});
}

TEST(ExportedHermiteShapes, ReportAnArrayOfFewerRowsThanFunctionsAndWriteNothing) {
    // A leading dimension below the function count wrote nothing and said nothing, so the caller went on with
    // whatever its array held. The cubic set at x = 0.3: 2x^3 - 3x^2 + 1, x^3 - 2x^2 + x, -2x^3 + 3x^2, x^3 - x^2.
    const double x = 0.3;
    const double expected[] = {2 * x * x * x - 3 * x * x + 1, x * x * x - 2 * x * x + x, -2 * x * x * x + 3 * x * x,
                               x * x * x - x * x};
    const double scale = 1;
    const int orders = 2;
    const int n = 4;
    for (const int rows : {-1, 0, 3, 4, 6}) {
        SCOPED_TRACE(rows);
        qvx::q::testkit::FreshProcess process;
        constexpr double untouched = -7;
        std::vector<double> h(12, untouched);
        CFUNH(&x, &scale, h.data(), &orders, &n, &rows);
        if (rows < n) {
            EXPECT_EQ(h, std::vector<double>(12, untouched));
            ASSERT_EQ(process.messages().size(), 1u);
            EXPECT_EQ(process.messages()[0].number, -100);
            EXPECT_EQ(process.messages()[0].text, "CFUNH:LDH");
            EXPECT_EQ(process.messages()[0].integers, std::vector<int>{rows});
            continue;
        }
        EXPECT_TRUE(process.messages().empty());
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(h[static_cast<std::size_t>(i)], expected[i], 1e-6) << i;
        }
        // The second column, the slopes, starts a leading dimension on; rows past the functions stay as they were.
        EXPECT_NEAR(h[static_cast<std::size_t>(rows)], 6 * x * x - 6 * x, 1e-6);
        EXPECT_EQ(h[static_cast<std::size_t>(n)], rows > n ? untouched : h[static_cast<std::size_t>(rows)]);
    }
}

}  // namespace
