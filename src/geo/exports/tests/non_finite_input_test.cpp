// The exported routines that take points, stations or values, called as a caller in another language
// calls them, with numbers that are not finite (or so large that their results overflow): each answers
// its error, and leaves what it would have written as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/builders/area_definition.h"
#include "qvx/geo/classes/flat_functions.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/q/testkit/fresh_process.h"

extern "C" {
typedef void* QvxLineHandle;
void CSPLI(const int* type, int* flags, float* table, int* n, int* status);
int QDB_GEO_X_mp_QDB_GEOX_GAXINTER(int* head, double* points, const int* rows, const int* columns, double* knots,
                                   const int* knot_places, const double* tangents);
void QDB_GEO_X_mp_QDB_GEO_INTERCUBIC(const int* head, double* points, const int* rows, const int* n,
                                     int* control_points, double* knots, const double* tangents, int* status);
int QDB_GEO_X_mp_QDB_GEOX_DCENTER2(const double* p1, const double* p2, const double* t1, double* centre,
                                   double* normal);
int QDB_GEO_X_mp_QDB_GEOX_DCENTER3(const double* p1, const double* p2, const double* normal, const double* radius,
                                   double* centre);
int QDB_GEO_X_mp_QDB_GEOX_DCENTER4(const double* p1, const double* p2, const double* t1, const double* t2,
                                   const double* radius, const double* normal, double* centre);
int QDB_GEO_X_mp_QDB_GEOX_DCENTER5(const double* p1, const double* p2, const double* p3, double* centre,
                                   double* radius);
int QDB_GEO_X_mp_QDB_GEOX_LDIST1(const double* a1, const double* a2, const double* b1, const double* b2, double* s,
                                 double* squared_distance, const double* tolerance, double* sine);
int QDB_GEO_X_mp_QDB_GEOX_LPLSCT1(const double* a, const double* b, const double* plane_point, const double* normal,
                                  double* parameter, double* point, const double* tolerance);
void DSOL2(double* a, double* b, const int* n, const int* nrhs, const int* mode, int* info);
int QDB_GEO_X_mp_GEOX_GAUSS(const int* n, double* a, const double* b, double* x, double* determinant);
using qvx_geo_objective = int (*)(void* context, const int* n, const double* x, double* value, double* gradient,
                                  double* hessian);
int QDB_GEO_X_mp_QDB_GEOX_SOLVE(qvx_geo_objective evaluate, void* context, const int* n, const int* options, double* x,
                                const double* limits, const double* determinant_tolerance, double* objective,
                                int* iterations);
void QDB_GEO_GAXB8(const int* slot, const int* kwh, const int* kwl, const int* options, double* input,
                   const int* default_axis_code, int* status);
int Y_QDB_GEO_GLN_ADD_SECONDARY_AXIS(QvxLineHandle primary, char letter, const double* offset1, const double* offset2,
                                     const char* name, int name_length, const char* text, int text_length);
int Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(QvxLineHandle primary, QvxLineHandle secondary, int letter);
int Y_QDB_GEO_GLN_POLYAPPROX(QvxLineHandle handle, const int* mode, int* flags, double* points, int* count,
                             double* start, const double* tolerance, const double* range);
int QDB_GEO_1_mp_QDB_GEO_GAXSCT8(const void* item1, const void* item2, const int* options, double* rows, int* count,
                                 const double* tolerance, const double* range1, const double* range2);
int QDB_GEO_2_mp_QDB_GEO_GARGLN1(const int* area, const int* area_length, const int* line, const int* line_length,
                                 const int* options, float* rows, int* count, const float* tolerance);
int Y_QDB_GEO_GLN_WRITE(QvxLineHandle handle, const int* slot, const int* kind, const int* number);
int QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE2(const void* item, const float* stations, const int* count, float* results,
                                       const int* rows, const int* columns, const int* order, float* points,
                                       const int* point_rows, const int* point_columns, float* tangents,
                                       const int* tangent_rows, const int* tangent_columns);
int QDB_GEO_0_mp_QDB_GEO_GAXIS5(const void* item, float* points, const int* capacity, int* count, const float* start,
                                const float* end);
void Y_QDB_GEO_GLN_ALLOCATE(QvxLineHandle* handle);
void Y_QDB_GEO_GLN_FREE(QvxLineHandle handle);
int Y_QDB_GEO_GLN_TYPE(QvxLineHandle handle);
int Y_QDB_GEO_GLN_SETUPARC(QvxLineHandle handle, const int* kind, const double* point1, const double* point2,
                           const double* point3, const double* normal, const double* stations);
int Y_QDB_GEO_GLN_SETUPNURBS(QvxLineHandle handle, const int* type, const int* degree, const double* points,
                             const int* rows, const int* count, const double* knots, const int* knot_count);
int Y_QDB_GEO_GAXIS_8(QvxLineHandle handle, const int* mode, const double* station, double* point, double* tangent,
                      double* second, double* length, double* axes);
int Y_QDB_GEO_GAXLOT_8(QvxLineHandle handle, const int* mode, const double* point, double* station, double* distance);
int Y_QDB_GEO_GAXPLANE_8(QvxLineHandle handle, const int* mode, const double* plane_point, const double* normal,
                         double* station, double* distance);
int QDB_GEO_X_mp_QDB_GEOX_GARINTER(int* head, double* points, const int* rows, const int* columns, const int* layers,
                                   double* u, const int* u_places, double* v, const int* v_places);
}

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double non_finite[] = {nan, inf, -inf};

/// Whether two arrays hold the same bits (a NaN left in place counts as left).
template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

/// One call of an exported routine with one number of its input replaced by `bad`: its answer, and whether
/// everything it may write is as the Parts leave it on a failure.
struct Call {
    int answer;
    bool left_as_it_was;
};

struct Row {
    const char* what;
    int refusal;
    std::function<Call(double bad)> call;
};

// Spline tables: five points, tensions 1 and slopes 0.5 in place; field `field` (0 station, 1 value,
// 2 slope, 4 tension) of point `point` (from 1) replaced.
Call spline_table(int type, int point, int field, double bad) {
    std::vector<float> table = {0, 0, 0.5f, 0, 1, 1, 1, 0, 0, 1, 2, 0, 0, 0, 1, 3, 1, 0, 0, 1, 4, 0, 0.5f, 0, 1};
    table[static_cast<std::size_t>(5 * (point - 1) + field)] = static_cast<float>(bad);
    std::vector<int> flags(5, 1);
    const auto table_given = table;
    const auto flags_given = flags;
    int n = 5;
    int status = -1;
    CSPLI(&type, flags.data(), table.data(), &n, &status);
    return {status, same_bits(table, table_given) && same_bits(flags, flags_given) && n == 5};
}

// Points (i, i², 0.5 i) with room for the cubic's control points and knots; coordinate `row` of point
// `point` (from 1) replaced, or with `knot` >= 0 that given parameter (bit 32).
struct CurveInput {
    std::vector<double> points;
    std::vector<double> knots;
    int rows = 3;
    int columns;
    int knot_places;
    CurveInput(int count) : columns(count + 2), knot_places(count + 4) {
        for (int i = 0; i < columns; ++i) {
            points.insert(points.end(), {double(i), double(i * i), 0.5 * i});
        }
        for (int i = 0; i < knot_places; ++i) {
            knots.push_back(i);
        }
    }
};

Call curve(int count, int flags, int point, int row, int knot, double bad) {
    CurveInput input(count);
    if (knot >= 0) {
        input.knots[static_cast<std::size_t>(knot)] = bad;
    } else {
        input.points[static_cast<std::size_t>(3 * (point - 1) + row)] = bad;
    }
    const auto points_given = input.points;
    const auto knots_given = input.knots;
    int head[4] = {flags, count, -7, -7};
    const int status = QDB_GEO_X_mp_QDB_GEOX_GAXINTER(head, input.points.data(), &input.rows, &input.columns,
                                                      input.knots.data(), &input.knot_places, nullptr);
    // Two and three points give their header before any check; four and more keep it on a failure.
    const std::array<int, 4> header_left = count == 2   ? std::array{flags, 2, 2, 1}
                                           : count == 3 ? std::array{flags, 3, 4, 2}
                                                        : std::array{flags, count, -7, -7};
    return {status, same_bits(input.points, points_given) && same_bits(input.knots, knots_given) &&
                        std::equal(header_left.begin(), header_left.end(), head)};
}

Call curve_with_tangents(int end, double bad) {
    CurveInput input(5);
    const auto points_given = input.points;
    const auto knots_given = input.knots;
    double tangents[6] = {1, 0, 0, 1, 0, 0};
    tangents[3 * end + 1] = bad;
    int head[4] = {2, 5, -7, -7};
    const int status = QDB_GEO_X_mp_QDB_GEOX_GAXINTER(head, input.points.data(), &input.rows, &input.columns,
                                                      input.knots.data(), &input.knot_places, tangents);
    return {status, same_bits(input.points, points_given) && same_bits(input.knots, knots_given) && head[1] == 5};
}

Call cubic(int point, double bad) {
    CurveInput input(5);
    input.points[static_cast<std::size_t>(3 * (point - 1) + 2)] = bad;
    const auto points_given = input.points;
    const auto knots_given = input.knots;
    const int head[4] = {0, 5, 0, 0};
    const int n = 5;
    int control_points = -7;
    int status = -1;
    QDB_GEO_X_mp_QDB_GEO_INTERCUBIC(head, input.points.data(), &input.rows, &n, &control_points, input.knots.data(),
                                    nullptr, &status);
    return {status,
            same_bits(input.points, points_given) && same_bits(input.knots, knots_given) && control_points == -7};
}

// A grid of `count` x `count` points (i, j, i j) with room for the control net; the height of point
// (`i`, `j`) (from 0) replaced.
Call surface(int count, int i, int j, double bad) {
    const int control = count < 4 ? count : count + 2;
    const int rows = 3;
    const int knot_places = control + 2;
    std::vector<double> points(static_cast<std::size_t>(rows * control * control));
    for (int b = 0; b < control; ++b) {
        for (int a = 0; a < control; ++a) {
            double* p = &points[static_cast<std::size_t>(rows * (a + control * b))];
            p[0] = a;
            p[1] = b;
            p[2] = a * b;
        }
    }
    points[static_cast<std::size_t>(rows * (i + control * j) + 2)] = bad;
    std::vector<double> u(static_cast<std::size_t>(knot_places), 1.0);
    std::vector<double> v(static_cast<std::size_t>(knot_places), 2.0);
    const auto points_given = points;
    const auto u_given = u;
    const auto v_given = v;
    std::array<int, 16> head{};
    head.fill(-7);
    head[0] = 0;
    head[1] = head[2] = count;
    const int status = QDB_GEO_X_mp_QDB_GEOX_GARINTER(head.data(), points.data(), &rows, &control, &control, u.data(),
                                                      &knot_places, v.data(), &knot_places);
    const bool header_cleared = std::all_of(head.begin() + 1, head.end(), [](int word) { return word == 0; });
    return {status,
            same_bits(points, points_given) && same_bits(u, u_given) && same_bits(v, v_given) && header_cleared};
}

/// A line behind a handle of the bridge the curve classes use, released at the end of the scope.
struct LineHandle {
    QvxLineHandle value = nullptr;
    LineHandle() { Y_QDB_GEO_GLN_ALLOCATE(&value); }
    LineHandle(const LineHandle&) = delete;
    ~LineHandle() { Y_QDB_GEO_GLN_FREE(value); }
};

enum class LineForm { straight, arc, nurbs };

// The straight from (0, 0, 0) to (3, 4, 0), the half circle from (1, 0, 0) through (0, 1, 0) to (-1, 0, 0),
// or a cubic NURBS line from (0, 0, 0) to (4, 0, 0).
void set_up(LineHandle& line, LineForm form) {
    const double stations[2] = {};
    if (form == LineForm::nurbs) {
        const double points[15] = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0};
        const double knots[7] = {0, 0, 0, 1, 2, 2, 2};
        const int type = 5, degree = 3, rows = 3, count = 5, knot_count = 7;
        ASSERT_EQ(Y_QDB_GEO_GLN_SETUPNURBS(line.value, &type, &degree, points, &rows, &count, knots, &knot_count), 0);
        return;
    }
    const bool arc = form == LineForm::arc;
    const int kind = arc ? 7 : 0;
    const double first[3] = {arc ? 1.0 : 0.0, 0, 0};
    const double second[3] = {arc ? -1.0 : 3.0, arc ? 0.0 : 4.0, 0};
    const double through[3] = {0, 1, 0};
    const double up[3] = {0, 0, 1};
    ASSERT_EQ(Y_QDB_GEO_GLN_SETUPARC(line.value, &kind, first, second, through, up, stations), 0);
}

bool finite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

Call point_at_station(LineForm form, double bad) {
    LineHandle line;
    set_up(line, form);
    const int mode = 0;
    double point[3] = {7, 7, 7};
    double tangent[3] = {7, 7, 7};
    double length = 7;
    const int status = Y_QDB_GEO_GAXIS_8(line.value, &mode, &bad, point, tangent, nullptr, &length, nullptr);
    return {status, finite(point) && finite(tangent) && std::isfinite(length)};
}

// The foot of (1, `bad`, 0).
Call foot(LineForm form, double bad) {
    LineHandle line;
    set_up(line, form);
    const int mode = 0;
    const double point[3] = {1, bad, 0};
    double station = 7;
    double distance = 7;
    const int status = Y_QDB_GEO_GAXLOT_8(line.value, &mode, point, &station, &distance);
    return {status, distance == 7};
}

// The crossing with the plane through (0.5, 0, 0) normal to x, `which` number of it replaced: 0 to 2 the
// point, 3 to 5 the normal, 6 the start station.
Call plane_crossing(LineForm form, int which, double bad) {
    LineHandle line;
    set_up(line, form);
    std::array<double, 7> input = {0.5, 0, 0, 1, 0, 0, 0.1};
    input[static_cast<std::size_t>(which)] = bad;
    const int mode = which == 6 ? 32 : 0;
    double station = input[6];
    double distance = 7;
    const int status = Y_QDB_GEO_GAXPLANE_8(line.value, &mode, input.data(), input.data() + 3, &station, &distance);
    return {status, distance == 7 && (which != 6 || !std::isfinite(station) || station == bad)};
}

// A straight or an arc through three points, one coordinate of `point` (0 to 2) replaced.
Call arc_set_up(int kind, int point, double bad) {
    LineHandle line;
    std::array<double, 9> points = {1, 0, 0, -1, 0, 0, 0, 1, 0};
    points[static_cast<std::size_t>(3 * point + 1)] = bad;
    const double up[3] = {0, 0, 1};
    const double stations[2] = {};
    const int status =
        Y_QDB_GEO_GLN_SETUPARC(line.value, &kind, points.data(), points.data() + 3, points.data() + 6, up, stations);
    return {status, Y_QDB_GEO_GLN_TYPE(line.value) == -1};
}

// The quarter circle from (1, 0, 0) to (0, 1, 0) about the origin, number `which` of its data replaced:
// 0 to 2 the start point, 3 to 5 the end point, 6 to 8 the start tangent, 9 to 11 the end tangent, 12 to 14
// the normal, 15 the radius, 16 to 18 a third point on it. Answers the status and whether the centre is 0.
Call circle_centre(int routine, int which, double bad) {
    std::array<double, 19> data = {1, 0, 0, 0, 1, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1, 1, std::sqrt(0.5), std::sqrt(0.5), 0};
    data[static_cast<std::size_t>(which)] = bad;
    const double* p1 = data.data();
    const double* p2 = data.data() + 3;
    const double* t1 = data.data() + 6;
    const double* t2 = data.data() + 9;
    const double* normal = data.data() + 12;
    const double* radius = data.data() + 15;
    double centre[3] = {7, 7, 7};
    double extra[3] = {7, 7, 7};
    int status = 0;
    switch (routine) {
        case 2:
            status = QDB_GEO_X_mp_QDB_GEOX_DCENTER2(p1, p2, t1, centre, extra);
            break;
        case 3:
            status = QDB_GEO_X_mp_QDB_GEOX_DCENTER3(p1, p2, normal, radius, centre);
            break;
        case 4:
            status = QDB_GEO_X_mp_QDB_GEOX_DCENTER4(p1, p2, t1, t2, radius, normal, centre);
            break;
        default:
            status = QDB_GEO_X_mp_QDB_GEOX_DCENTER5(p1, p2, data.data() + 16, centre, extra);
            break;
    }
    return {status, finite(centre)};
}

// The lines x and (0.5, t, 1): coordinate `which` of the second line's end (0 to 2) replaced.
Call closest_points(int which, double bad) {
    const double a1[3] = {0, 0, 0};
    const double a2[3] = {1, 0, 0};
    const double b1[3] = {0.5, -1, 1};
    double b2[3] = {0.5, 1, 1};
    b2[which] = bad;
    double s[2] = {7, 7};
    double squared = 7;
    double sine = 7;
    const double tolerance = 1e-6;
    const int status = QDB_GEO_X_mp_QDB_GEOX_LDIST1(a1, a2, b1, b2, s, &squared, &tolerance, &sine);
    return {status, finite(s) && std::isfinite(squared) && std::isfinite(sine)};
}

// The x axis from 0 to 1 against the plane x = 0.5, number `which` replaced: 0 to 2 the plane's point,
// 3 to 5 its normal.
Call line_plane(int which, double bad) {
    const double a[3] = {0, 0, 0};
    const double b[3] = {1, 0, 0};
    std::array<double, 6> plane = {0.5, 0, 0, 1, 0, 0};
    plane[static_cast<std::size_t>(which)] = bad;
    double parameter = 7;
    double point[3] = {7, 7, 7};
    const int status = QDB_GEO_X_mp_QDB_GEOX_LPLSCT1(a, b, plane.data(), plane.data() + 3, &parameter, point, nullptr);
    return {status, std::isfinite(parameter) && point[0] == 7};
}

// The system diag(2, 3) x = (1, 1), entry `which` of A (column by column) replaced.
Call linear_system(bool gauss, int which, double bad) {
    std::vector<double> a = {2, 0, 0, 3};
    a[static_cast<std::size_t>(which)] = bad;
    std::vector<double> b = {1, 1};
    const auto a_given = a;
    const auto b_given = b;
    const int order = 2;
    if (gauss) {
        std::vector<double> x = {7, 7};
        double determinant = 7;
        const int status = QDB_GEO_X_mp_GEOX_GAUSS(&order, a.data(), b.data(), x.data(), &determinant);
        return {status, same_bits(a, a_given) && x == std::vector<double>{7, 7}};
    }
    const int one = 1;
    const int mode = 0;
    int info = -1;
    DSOL2(a.data(), b.data(), &order, &one, &mode, &info);
    return {info, same_bits(a, a_given) && same_bits(b, b_given)};
}

/// The exported solver's answer on (x - 1)² from 0, its evaluations and the x it leaves.
struct ParabolaSolve {
    int status;
    int evaluations;
    double x;
};

/// (x - 1)² solved from 0 within `limits`, its value replaced by `later_value` from the second evaluation on
/// where given.
ParabolaSolve solve_parabola(const std::array<double, 2>& limits, std::optional<double> later_value = std::nullopt) {
    struct Context {
        std::optional<double> later_value;
        int calls = 0;
    } context{later_value};
    const auto objective = [](void* data, const int*, const double* x, double* value, double* gradient,
                              double* hessian) {
        auto& c = *static_cast<Context*>(data);
        const double d = x[0] - 1;
        *value = ++c.calls > 1 && c.later_value ? *c.later_value : d * d;
        gradient[0] = 2 * d;
        hessian[0] = 2;
        return 0;
    };
    const int n = 1;
    const int options = 0;
    double x[1] = {0};
    const double determinant_tolerance = 1e-12;
    double value = 7;
    int iterations = 0;
    const int status = QDB_GEO_X_mp_QDB_GEOX_SOLVE(objective, &context, &n, &options, x, limits.data(),
                                                   &determinant_tolerance, &value, &iterations);
    return {status, context.calls, x[0]};
}

// (x - 1)² solved from 0 in [-5, 5], its value replaced by `bad` from the second evaluation on.
Call solve_with_value(double bad) {
    return {solve_parabola({-5, 5}, bad).status, true};
}

// (x - 1)² solved from 0 in [-5, 5], the bound `bound` (0 lower, 1 upper) replaced by `bad`, or both by -bad and
// bad where `both`: refused before anything is evaluated, the start kept.
Call solve_within(int bound, bool both, double bad) {
    std::array<double, 2> limits{-5, 5};
    limits[static_cast<std::size_t>(bound)] = bad;
    if (both) {
        limits[static_cast<std::size_t>(1 - bound)] = -bad;
    }
    const ParabolaSolve solved = solve_parabola(limits);
    return {solved.status, solved.evaluations == 0 && solved.x == 0};
}

/// The work database holding a cylinder of radius 2 about z from z 0 to 5 (u the height, v the arc length from
/// the x axis), built from point records as its users build it.
class WorkDatabase : public testing::Test {
  protected:
    WorkDatabase() {
        qvx::geo::geometry_store().reset();
        float points[6][3] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        int status = -1;
        EXPECT_EQ(qvx_geo_gaxb(0, 3, 1000003, 0, points, 3, status), 0);
        tagQDB_AREA area;
        area.area_type = qvx::geo::area_kind::rotation;
        area.line = 1000003;
        area.vector_1[2] = 1;
        area.v_end = 360;
        EXPECT_EQ(qvx_geo_gara(0, 5, 1000007, area, 0), 0);
    }
    ~WorkDatabase() override { qvx::geo::geometry_store().reset(); }

    static Call point_at(bool along_v, double bad) {
        int cylinder[3] = {0, 5, 1000007};
        double point[3] = {7, 7, 7};
        const int status = qvx_geo_garea(cylinder, 0, along_v ? 1.0 : bad, along_v ? bad : 1.0, point);
        return {status, finite(point)};
    }

    static Call foot(double bad) {
        int cylinder[3] = {0, 5, 1000007};
        double point[3] = {3, bad, 1};
        double u = 7, v = 7, distance = 7;
        const int status = qvx_geo_garlot(cylinder, 0, point, u, v, distance);
        return {status, distance == 7};
    }

    // The plane rectangle 10 x 10 in z = 0, geometric area 13.
    static void define_plane() {
        tagQDB_AREA area;
        area.area_type = qvx::geo::area_kind::plane;
        area.vector_1[0] = 10;
        area.vector_2[1] = 10;
        EXPECT_EQ(qvx_geo_gara(0, 32, 13, area, 0), 0);
    }

    // The foot of (1, `bad`, 1) on the plane, which has a closed form.
    static Call foot_on_plane(double bad) {
        define_plane();
        int plane[3] = {0, 32, 13};
        double point[3] = {1, bad, 1};
        double u = 7, v = 7, distance = 7;
        const int status = qvx_geo_garlot(plane, 0, point, u, v, distance);
        return {status, distance == 7};
    }

    // The foot of (1, `big`, `big`) on the plane, whose distance is √2 · |big|: in double or single precision.
    template <class Real>
    static Call far_foot_on_plane(double big) {
        define_plane();
        int plane[3] = {0, 32, 13};
        Real point[3] = {1, static_cast<Real>(big), static_cast<Real>(big)};
        Real u = 7, v = 7, distance = 7;
        const int status = qvx_geo_garlot(plane, 0, point, u, v, distance);
        return {status, distance == 7};
    }

    // An axis built from points with `options` (0 a straight from P1 to P2, 2 an arc about P0 from P1 towards
    // P2, 3 an arc through P3), real `which` of its input replaced; whether the axis key stayed empty.
    static Call axis_from_points(int options, int which, double bad) {
        std::array<double, 17> input = {0, 0, 0, 2, 0, 0, 0, 2, 0, 1.5, 1.5, 0, 0, 0, 1, 0, 0};
        input[static_cast<std::size_t>(which)] = bad;
        const int slot = 0, kwh = 3, kwl = 1000009, axis_code = 3;
        int status = -1;
        QDB_GEO_GAXB8(&slot, &kwh, &kwl, &options, input.data(), &axis_code, &status);
        int axis[3] = {slot, kwh, kwl};
        return {status, qvx_geo_gln_type(axis) == QVX_GEO_GLN_MISSING};
    }

    // An area defined by a record, one real of it replaced: `field` 0 the rotation axis's z, 1 the end angle,
    // 2 the axis point's x, 3 a plane's second edge y. Whether the area's key stayed empty.
    static Call area_definition(int field, double bad) {
        const float value = static_cast<float>(bad);
        tagQDB_AREA area;
        area.area_type = field == 3 ? qvx::geo::area_kind::plane : qvx::geo::area_kind::rotation;
        area.line = 1000003;
        area.vector_1[field == 3 ? 0 : 2] = 1;
        area.vector_2[1] = field == 3 ? value : 0.0f;
        area.u_end = field == 3 ? 2.0f : 0.0f;
        area.v_end = field == 1 ? value : 360.0f;
        area.origin[0] = field == 2 ? value : 0.0f;
        if (field == 0) {
            area.vector_1[2] = value;
        }
        const int status = qvx_geo_gara(0, 5, 1000011, area, 0);
        int defined[3] = {0, 5, 1000011};
        return {status, qvx_geo_gar_type(defined) == QVX_GEO_GAR_MISSING};
    }

    // The crossings of the straight from (-5, 0, 2.5) to (5, 0, 2.5) with the cylinder, which it pierces twice,
    // within the tolerance `bad`. Whether the rows and their count stayed.
    /// The crossings of a straight with area 1000007: `bad` as the tolerance (`entry` -1) or as entry `entry`
    /// (u 1, v 2, station 3) of the first row, which the start-value mode starts from.
    static Call area_line_crossings(int entry, double bad) {
        float through[6][3] = {{0, 0, 0}, {-5, 0, 2.5f}, {5, 0, 2.5f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        int status = -1;
        EXPECT_EQ(qvx_geo_gaxb(0, 3, 1000004, 0, through, 3, status), 0);
        const int area[3] = {0, 5, 1000007};
        const int line[3] = {0, 3, 1000004};
        const int three = 3;
        const int options = entry < 0 ? 0 : 32;
        std::vector<float> rows(50, 0.5f);
        float tolerance = 1e-3f;
        (entry < 0 ? tolerance : rows[static_cast<std::size_t>(entry)]) = static_cast<float>(bad);
        const std::vector<float> given = rows;
        int count = 10;
        const int answer =
            QDB_GEO_2_mp_QDB_GEO_GARGLN1(area, &three, line, &three, &options, rows.data(), &count, &tolerance);
        return {answer, count == 10 && same_bits(rows, given)};
    }

    // A straight whose end its owner set to `bad` in the item (a move through a matrix leaves no such line),
    // then written as axis 1000012. Whether the axis key stayed empty.
    static Call edited_line_written(double bad) {
        LineHandle line;
        set_up(line, LineForm::straight);
        static_cast<qvx::geo::Line*>(line.value)->geo.front().p1.z = bad;
        const int slot = 0, kind = 3, number = 1000012;
        const int status = Y_QDB_GEO_GLN_WRITE(line.value, &slot, &kind, &number);
        int axis[3] = {slot, kind, number};
        return {status, qvx_geo_gln_type(axis) == QVX_GEO_GLN_MISSING};
    }

  private:
    qvx::q::testkit::FreshProcess process_;
};

// Length, turning and curvature up to the stations 0, `bad` and 3 of the line (a handle is the line's
// address, as the exported routines take it).
Call integration(LineForm form, double bad) {
    LineHandle line;
    set_up(line, form);
    const float stations[3] = {0, static_cast<float>(bad), 3};
    const int count = 3, rows = 3, columns = 3;
    std::vector<float> results(9, 7.0f);
    const int status =
        QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE2(line.value, stations, &count, results.data(), &rows, &columns, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return {status, results == std::vector<float>(9, 7.0f)};
}

// A secondary axis B offset by `bad` along the line's local y (`across`) or z; whether no axis B was defined.
Call secondary_offset(bool across, double bad) {
    LineHandle line;
    set_up(line, LineForm::straight);
    const double dy = across ? bad : 0.5;
    const double dz = across ? 0.5 : bad;
    const int position = Y_QDB_GEO_GLN_ADD_SECONDARY_AXIS(line.value, 'B', &dy, &dz, "DY", 2, "", 0);
    LineHandle secondary;
    return {position, Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(line.value, secondary.value, 'B') == -1};
}

// The polyline within 0.01 of the line from station 0 over the whole range, `which` replaced: 0 the start,
// 1 the tolerance, 2 the range's end. Whether no point was written.
Call polyline(LineForm form, int which, double bad) {
    LineHandle line;
    set_up(line, form);
    const int mode = 0;
    std::vector<int> flags(20, 7);
    std::vector<double> points(80, 7.0);
    int count = 20;
    double start = which == 0 ? bad : 0.0;
    const double tolerance = which == 1 ? bad : 0.01;
    const double range[2] = {0, which == 2 ? bad : 100.0};
    const int status =
        Y_QDB_GEO_GLN_POLYAPPROX(line.value, &mode, flags.data(), points.data(), &count, &start, &tolerance, range);
    return {status, points == std::vector<double>(80, 7.0)};
}

// The straight x = 0.5 across the lines of `set_up`, from (0.5, -2, 0) to (0.5, 2, 0).
void set_up_across(LineHandle& across) {
    const int straight = 0;
    const double from[3] = {0.5, -2, 0};
    const double to[3] = {0.5, 2, 0};
    const double zero[3] = {};
    const double stations[2] = {};
    ASSERT_EQ(Y_QDB_GEO_GLN_SETUPARC(across.value, &straight, from, to, zero, zero, stations), 0);
}

// The meetings of the line with the straight across it, `which` replaced: 0 the tolerance, 1 the end of
// the line's range. Whether the rows and their count stayed.
Call meetings(LineForm form, int which, double bad) {
    LineHandle line;
    set_up(line, form);
    LineHandle across;
    set_up_across(across);
    const int options = 0;
    std::vector<double> rows(40, 7.0);
    int count = 5;
    const double tolerance = which == 0 ? bad : 1e-6;
    const double range[2] = {0, which == 1 ? bad : 3.0};
    const int status = QDB_GEO_1_mp_QDB_GEO_GAXSCT8(line.value, across.value, &options, rows.data(), &count, &tolerance,
                                                    range, nullptr);
    return {status, count == 5 && rows == std::vector<double>(40, 7.0)};
}

// Points at equal steps from 0 to `bad`.
Call equal_steps(LineForm form, double bad) {
    LineHandle line;
    set_up(line, form);
    std::vector<float> points(30, 7.0f);
    const int capacity = 10;
    int count = -1;
    const float start = 0;
    const float end = static_cast<float>(bad);
    const int status = QDB_GEO_0_mp_QDB_GEO_GAXIS5(line.value, points.data(), &capacity, &count, &start, &end);
    return {status, count == 0 && points == std::vector<float>(30, 7.0f)};
}

void expect_refusals(const std::vector<Row>& rows, std::span<const double> bad_numbers) {
    for (const Row& row : rows) {
        for (const double bad : bad_numbers) {
            SCOPED_TRACE(testing::Message() << row.what << " with " << bad);
            const Call call = row.call(bad);
            EXPECT_EQ(call.answer, row.refusal);
            EXPECT_TRUE(call.left_as_it_was);
        }
    }
}

TEST(NonFiniteInput, IsRefusedByTheKernelsInterpolations) {
    using namespace std::placeholders;
    const std::vector<Row> rows = {
        {"a cubic spline table's station", 3, std::bind(spline_table, 3, 3, 0, _1)},
        {"a cubic spline table's last station", 5, std::bind(spline_table, 3, 5, 0, _1)},
        {"a spline table's value under tension", 2, std::bind(spline_table, 6, 2, 1, _1)},
        {"a spline table's prescribed end slope", 5, std::bind(spline_table, 7, 5, 2, _1)},
        {"a spline table's tension", 4, std::bind(spline_table, 4, 4, 4, _1)},
        {"a segment's end point", 128, std::bind(curve, 2, 0, 2, 0, -1, _1)},
        {"a segment's given parameter", 128, std::bind(curve, 2, 32, 0, 0, 1, _1)},
        {"a quadratic's middle point", 128, std::bind(curve, 3, 0, 2, 1, -1, _1)},
        {"a cubic curve's point", 128, std::bind(curve, 5, 16, 4, 2, -1, _1)},
        {"a cubic curve's given parameter", 128, std::bind(curve, 5, 32, 0, 0, 0, _1)},
        {"a cubic curve's end tangent", 128, std::bind(curve_with_tangents, 1, _1)},
        {"the cubic system's point", 256, std::bind(cubic, 3, _1)},
        {"a 2 x 2 surface grid's point", 128, std::bind(surface, 2, 1, 1, _1)},
        {"a 4 x 4 surface grid's point", 128, std::bind(surface, 4, 2, 3, _1)},
    };
    expect_refusals(rows, non_finite);
}

TEST(NonFiniteInput, IsRefusedByTheKernelsCentresIntersectionsAndSystems) {
    using namespace std::placeholders;
    const std::vector<Row> rows = {
        {"an arc's start point (centre from a tangent)", -5, std::bind(circle_centre, 2, 0, _1)},
        {"an arc's start tangent", -5, std::bind(circle_centre, 2, 7, _1)},
        {"an arc's end point (centre from a radius)", -5, std::bind(circle_centre, 3, 4, _1)},
        {"an arc's radius", -5, std::bind(circle_centre, 3, 15, _1)},
        {"an arc's normal", -5, std::bind(circle_centre, 3, 14, _1)},
        {"an arc's end tangent (centre from two tangents)", -5, std::bind(circle_centre, 4, 10, _1)},
        {"an arc's radius estimate", -5, std::bind(circle_centre, 4, 15, _1)},
        {"a circle's third point", -5, std::bind(circle_centre, 5, 17, _1)},
        {"a line's end (closest points)", 128, std::bind(closest_points, 2, _1)},
        {"a plane's point (line crossing)", 128, std::bind(line_plane, 0, _1)},
        {"a plane's normal (line crossing)", 128, std::bind(line_plane, 5, _1)},
        {"a matrix entry of the second column", 2, std::bind(linear_system, false, 3, _1)},
        {"a matrix entry of the first column", 1, std::bind(linear_system, false, 1, _1)},
        {"a matrix entry (scaled pivoting)", 1, std::bind(linear_system, true, 2, _1)},
    };
    expect_refusals(rows, non_finite);
}

TEST(NonFiniteInput, IsRefusedByTheSolverWhereTheObjectiveIsNotFinite) {
    const double large[] = {nan, inf};
    expect_refusals({{"an objective's value", 128, solve_with_value}}, large);
}

TEST(NonFiniteInput, IsRefusedByTheSolverWhereABoundIsNotFinite) {
    // An infinite bound made the tolerances infinite: the start (0) was answered as the minimum of (x - 1)²
    // with success, and so it was between bounds of -1e308 and 1e308, whose width overflows.
    using namespace std::placeholders;
    expect_refusals({{"a lower bound", 128, std::bind(solve_within, 0, false, _1)},
                     {"an upper bound", 128, std::bind(solve_within, 1, false, _1)}},
                    non_finite);
    const double large[] = {1e308};
    expect_refusals({{"bounds a width beyond the numbers apart", 128, std::bind(solve_within, 1, true, _1)}}, large);
}

TEST_F(WorkDatabase, IsRefusedByTheAreaEvaluationAndFoot) {
    using namespace std::placeholders;
    const std::vector<Row> rows = {
        {"an area's u", 128, std::bind(point_at, false, _1)},
        {"an area's v", 128, std::bind(point_at, true, _1)},
        {"the point of a foot on an area", 128, foot},
        {"the point of a foot on a plane", 128, foot_on_plane},
    };
    expect_refusals(rows, non_finite);
    const double large[] = {1e308};
    expect_refusals({{"the point of a foot on an area", 128, foot}}, large);

    // A distance beyond the numbers of its precision is no answer either; one just within them is.
    const double beyond[] = {1.5e308, -1.7e308};
    expect_refusals({{"a far point of a foot on a plane", 128, far_foot_on_plane<double>}}, beyond);
    const double beyond_single[] = {3e38, -3.4e38};
    expect_refusals({{"a far point of a single-precision foot", 128, far_foot_on_plane<float>}}, beyond_single);
    define_plane();
    int plane[3] = {0, 32, 13};
    double point[3] = {1, 1e308, 1};
    double u = 7, v = 7, distance = 7;
    EXPECT_EQ(qvx_geo_garlot(plane, 0, point, u, v, distance), 4);  // v held at the edge
    EXPECT_DOUBLE_EQ(distance, 1e308);
}

TEST_F(WorkDatabase, IsRefusedByTheCrossingsOfAnAreaAndALineWhereNaN) {
    using namespace std::placeholders;
    expect_refusals({{"the tolerance of an area's crossings", 128, std::bind(area_line_crossings, -1, _1)}},
                    std::array{nan});
    // A start of NaN or infinity found a crossing from nowhere, or at an end, with answer 0.
    expect_refusals({{"the u an area's crossing starts from", 128, std::bind(area_line_crossings, 1, _1)},
                     {"the v an area's crossing starts from", 128, std::bind(area_line_crossings, 2, _1)},
                     {"the station an area's crossing starts from", 128, std::bind(area_line_crossings, 3, _1)}},
                    non_finite);
    // Both piercings are found with a usable tolerance, and one from a usable start.
    EXPECT_EQ(area_line_crossings(-1, 1e-3).answer, 0);
    EXPECT_LT(area_line_crossings(3, 0.5).answer, 128);
}

TEST_F(WorkDatabase, IsRefusedByTheLineWriter) {
    expect_refusals({{"an edited line's geometry", 128, edited_line_written}}, non_finite);
}

TEST_F(WorkDatabase, IsRefusedByTheAxisBuilderFromPoints) {
    using namespace std::placeholders;
    const std::vector<Row> rows = {
        {"a straight's end point", 2, std::bind(axis_from_points, 0, 7, _1)},
        {"an arc's centre", 2, std::bind(axis_from_points, 2, 1, _1)},
        {"an arc's plane normal", 2, std::bind(axis_from_points, 2, 14, _1)},
        {"a three-point arc's middle point", 2, std::bind(axis_from_points, 3, 10, _1)},
        {"a given start station", 2, std::bind(axis_from_points, 16, 15, _1)},
    };
    expect_refusals(rows, non_finite);
    const double large[] = {1e308};
    expect_refusals({{"a straight's end point", 2, std::bind(axis_from_points, 0, 7, _1)}}, large);
}

TEST_F(WorkDatabase, IsRefusedByTheAreaBuilder) {
    using namespace std::placeholders;
    const std::vector<Row> rows = {
        {"an area of rotation's axis", 128, std::bind(area_definition, 0, _1)},
        {"an area of rotation's end angle", 128, std::bind(area_definition, 1, _1)},
        {"an area of rotation's axis point", 128, std::bind(area_definition, 2, _1)},
        {"a plane's second edge", 128, std::bind(area_definition, 3, _1)},
    };
    expect_refusals(rows, non_finite);
}

TEST(NonFiniteInput, IsRefusedByThePolylineAndTheMeetingsOfLinesWhereNaN) {
    using namespace std::placeholders;
    std::vector<Row> rows;
    for (const LineForm form : {LineForm::straight, LineForm::arc, LineForm::nurbs}) {
        rows.push_back({"a polyline's start", 128, std::bind(polyline, form, 0, _1)});
        rows.push_back({"a polyline's tolerance", 128, std::bind(polyline, form, 1, _1)});
        rows.push_back({"a polyline's range", 128, std::bind(polyline, form, 2, _1)});
    }
    for (const LineForm form : {LineForm::straight, LineForm::arc, LineForm::nurbs}) {
        rows.push_back({"the tolerance of two lines' meetings", 128, std::bind(meetings, form, 0, _1)});
        rows.push_back({"the range of two lines' meetings", 128, std::bind(meetings, form, 1, _1)});
    }
    // Infinite bounds reach as far as the line does: no refusal.
    expect_refusals(rows, std::array{nan});
    const Call whole = polyline(LineForm::arc, 2, inf);
    EXPECT_EQ(whole.answer, 0);
    EXPECT_FALSE(whole.left_as_it_was);
}

TEST(NonFiniteInput, ARangeOfTwoLinesMeetingsToInfinityOrBeyondTheLineReachesAsFarAsTheLineDoes) {
    // The straight from (0, 0, 0) to (3, 4, 0) crosses x = 0.5 at (0.5, 2/3, 0): station 5/6 on it, 8/3 on
    // the straight from (0.5, -2, 0) to (0.5, 2, 0).
    LineHandle line;
    set_up(line, LineForm::straight);
    LineHandle across;
    set_up_across(across);
    const int options = 0;
    const double tolerance = 1e-6;
    // Without a station-handling bit the stations are held within the lines, and so are the ranges' ends.
    const double most = std::numeric_limits<double>::max();
    const std::array<double, 2> ranges[] = {{0, inf},   {-inf, inf},   {-inf, 3},    {inf, 0},
                                            {0, 1e308}, {-most, most}, {-1e16, 2.9}, {1e300, -1e300}};
    for (const auto& range : ranges) {
        for (const bool second : {false, true}) {
            SCOPED_TRACE(testing::Message() << range[0] << " " << range[1] << (second ? " on the second" : ""));
            std::vector<double> rows(8, 7.0);  // distance, s1, s2 and the class in a row of four
            int count = 2;
            EXPECT_LT(QDB_GEO_1_mp_QDB_GEO_GAXSCT8(line.value, across.value, &options, rows.data(), &count, &tolerance,
                                                   second ? nullptr : range.data(), second ? range.data() : nullptr),
                      128);
            ASSERT_EQ(count, 1);
            EXPECT_NEAR(rows[1], 5.0 / 6, 1e-9);
            EXPECT_NEAR(rows[2], 8.0 / 3, 1e-9);
        }
    }
}

TEST(NonFiniteInput, IsRefusedByTheLineEvaluations) {
    using namespace std::placeholders;
    std::vector<Row> rows;
    for (const LineForm form : {LineForm::straight, LineForm::arc, LineForm::nurbs}) {
        const std::vector<Row> for_form = {
            {"a station on the line", 128, std::bind(point_at_station, form, _1)},
            {"the point of a foot", 128, std::bind(foot, form, _1)},
            {"a plane's point", 128, std::bind(plane_crossing, form, 0, _1)},
            {"a plane's normal", 128, std::bind(plane_crossing, form, 5, _1)},
            {"the start station of a plane crossing", 128, std::bind(plane_crossing, form, 6, _1)},
            {"a station of an integration", 128, std::bind(integration, form, _1)},
            {"the end of equal steps", 128, std::bind(equal_steps, form, _1)},
        };
        rows.insert(rows.end(), for_form.begin(), for_form.end());
    }
    rows.push_back({"a straight's end point", 128, std::bind(arc_set_up, 0, 1, _1)});
    rows.push_back({"a secondary axis's offset across", -1, std::bind(secondary_offset, true, _1)});
    rows.push_back({"a secondary axis's offset up", -1, std::bind(secondary_offset, false, _1)});
    rows.push_back({"an arc's point", 128, std::bind(arc_set_up, 7, 2, _1)});
    expect_refusals(rows, non_finite);
}

TEST(NonFiniteInput, ResultsThatWouldOverflowAreRefused) {
    using namespace std::placeholders;
    const double largest_single = std::numeric_limits<float>::max();
    const double large[] = {1e308};
    const double large_single[] = {largest_single};
    // A huge value overflows the second derivatives of the whole piece, the first point's record first.
    expect_refusals({{"a spline table's value", 1, std::bind(spline_table, 3, 3, 1, _1)}}, large_single);
    const std::vector<Row> rows = {
        {"a segment's end point", 128, std::bind(curve, 2, 0, 2, 0, -1, _1)},
        {"a quadratic's middle point", 128, std::bind(curve, 3, 0, 2, 1, -1, _1)},
        {"a cubic curve's point", 128, std::bind(curve, 5, 16, 4, 2, -1, _1)},
        {"the cubic system's point", 256, std::bind(cubic, 3, _1)},
        {"a 4 x 4 surface grid's point", 128, std::bind(surface, 4, 2, 3, _1)},
    };
    expect_refusals(rows, large);
    // A point 1e308 out gives a straight and a circle whose length and centre are doubles: they are no overflow.
    EXPECT_EQ(arc_set_up(0, 1, 1e308).answer, 0);
    EXPECT_EQ(circle_centre(5, 17, 1e308).answer, 0);
    // Nor are the closest points of the x axis and a line 1 from it that runs 1e308 along y: only the products
    // that give them are beyond the doubles.
    EXPECT_EQ(closest_points(1, 1e308).answer, 0);

    // The distance of a point 1e308 beside a straight is no overflow: the foot is found at its end.
    LineHandle line;
    set_up(line, LineForm::straight);
    const int mode = 0;
    const double point[3] = {1, 1e308, 0};
    double station = 7;
    double distance = 7;
    EXPECT_EQ(Y_QDB_GEO_GAXLOT_8(line.value, &mode, point, &station, &distance), qvx::geo::foot_code::at_range_end);
    EXPECT_DOUBLE_EQ(station, 5);
    EXPECT_DOUBLE_EQ(distance, 1e308);
}

}  // namespace
