// The exported curve operations as a caller of the C face sees them: lines by address, lists as an address
// with their extents, absent lists as null.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "curve_fixtures.h"
#include "qvx/geo/curves/line_from_points.h"

using qvx::geo::Line;

extern "C" {
// These declarations repeat the exported signatures by hand. C linkage carries no parameter types,
// so the linker does not notice a difference: a change to an exported signature must be made here
// too. The matrix is 16 values row by row, with the translation in the fourth column.
void QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS(Line* line, const double* matrix);
// `m` is nine values column by column, unlike the 16 row by row above. Either shift may be null
// and then adds nothing.
void QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS_0(Line* line, const double* m, const double* a, const double* b);
void QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SHIFT(Line* line, const double* at_start, const double* at_end);
int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_REVERTSENSE(Line* line);
// The stations come by address like the other scalars, so a caller needs variables for them and
// cannot pass literals.
int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRIM(const Line* line, Line* result, const double* from, const double* to);
// `points` holds rows * columns values, one column for each point. Without knots both `knots` and
// `knot_count` are null.
int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SETUPNURBS(Line* line, const int* options, const int* degree, const double* points,
                                            const int* rows, const int* columns, const double* knots,
                                            const int* knot_count);
int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SPLINEINTER(Line* line, const int* flags, const int* mode, const double* points,
                                             const int* rows, const int* columns, const double* parameters,
                                             const int* parameter_count);
// Points and tangents are not const here: the points are compacted in the caller's own memory, so
// a caller who needs the list afterwards must keep a copy.
int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_LOCALINTER(Line* line, const int* flags, double* points, const int* rows,
                                            const int* columns, double* tangents, const int* tangent_rows,
                                            const int* tangent_columns, const double* parameters,
                                            const int* parameter_count);
}

namespace qvx::geo {
namespace {

constexpr int failed = 128;

// The steps build on each other: the shift undoes the translation, and the reversal is checked on
// the line as it was at the start.
TEST(CurveExports, MoveShiftAndReverseALine) {
    const LineHandle line = testing::sample_cubic();
    // Moves by (1, 2, 3), the last value of each of the first three rows, so the control point (2,
    // 4, 0) goes to (3, 6, 3).
    const std::vector<double> translation = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS(line.get(), translation.data());
    EXPECT_EQ(testing::control_point(*line, 1), (Vec3{3, 6, 3}));
    const double back[3] = {-1, -2, -3};
    // With the same shift at both ends each point moves by that amount, wherever it lies along the
    // chord.
    QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SHIFT(line.get(), back, back);
    testing::expect_near(testing::control_point(*line, 1), {2, 4, 0});
    EXPECT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_REVERTSENSE(line.get()), 0);
    testing::expect_near(testing::control_point(*line, 0), {10, 0, 0});
    // Reversing mirrors the knots within 0 to 10. The inner knot goes to 10 - 5 = 5, so this list
    // is symmetric and stays the same.
    EXPECT_EQ(line->knot, (std::vector<double>{0, 0, 0, 5, 10, 10, 10}));

    // The two moves return nothing, so for a null line it is only checked that they come back. The
    // reversal has an answer and must give the failure.
    QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS(nullptr, translation.data());
    QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SHIFT(nullptr, back, back);
    EXPECT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_REVERTSENSE(nullptr), failed);
}

TEST(CurveExports, ShiftALineWhoseChordsSquareOverflows) {
    // The chord's length went through its square: beyond about 1e154 it was infinite, every point's share of
    // the chord came out 0, and the whole line moved by the shift at its start.
    const LineHandle line = testing::sample_cubic();
    // Stretches the chord from 10 to 1e191. Its square would be 1e382, far beyond the largest
    // double of about 1.8e308, although each coordinate is still well within range.
    const std::vector<double> scale = {1e190, 0, 0, 0, 0, 1e190, 0, 0, 0, 0, 1e190, 0, 0, 0, 0, 1};
    QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS(line.get(), scale.data());
    const double none[3] = {0, 0, 0};
    const double lift[3] = {0, 0, 1e190};
    QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SHIFT(line.get(), none, lift);
    // The point lies at 2e190 of a chord of 1e191, a share of 0.2, so it is lifted by 0.2 * 1e190
    // = 2e189. The tolerance is absolute and has to grow with the coordinates: 1e175 is 1e-15 of
    // 1e190.
    testing::expect_near(testing::control_point(*line, 1), {2e190, 4e190, 2e189}, 1e175);
    testing::expect_near(line->geo.front().p0, {0, 0, 0}, 1e175);
    // The ends show the two limits of the share: the start has 0 and stays, the end has 1 and
    // takes the whole lift.
    testing::expect_near(line->geo.back().p1, {1e191, 0, 1e190}, 1e175);
}

TEST(CurveExports, MoveDefinitionPointsWithAbsentShifts) {
    const LineHandle line = testing::sample_cubic();
    const double turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // column by column
    const double shift[3] = {0, 0, 5};
    // The turn takes (x, y, z) to (-y, x, z), so (2, 4, 0) becomes (-4, 2, 0), and the second
    // shift adds 5 to z.
    QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS_0(line.get(), turn, nullptr, shift);
    EXPECT_EQ(testing::control_point(*line, 1), (Vec3{-4, 2, 5}));
    // Acts on the result of the first move: (-4, 2, 5) turns to (-2, -4, 5), and the first shift
    // brings z to 10. Each of the two shifts has thus been absent once.
    QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS_0(line.get(), turn, shift, nullptr);
    EXPECT_EQ(testing::control_point(*line, 1), (Vec3{-2, -4, 10}));
    QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS_0(nullptr, turn, nullptr, nullptr);
}

TEST(CurveExports, MovesThatWouldLeaveALineNotFiniteLeaveItAsItWas) {
    // The moves have no answer: a line moved by NaN or beyond the largest double no longer evaluated.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    // Finite in each entry, yet 1e308 times a coordinate of 10 overflows. Looking at the matrix
    // alone would not find this; the moved points have to be looked at too.
    const double huge_turn[9] = {0, 1e308, 0, -1e308, 0, 0, 0, 0, 1};
    const double with_nan[9] = {0, 1, 0, -1, 0, nan, 0, 0, 1};
    const double far[3] = {0, -inf, 0};
    const double none[3] = {0, 0, 0};
    const double not_a_number[3] = {nan, 0, 0};
    const std::vector<double> huge_scale = {1e308, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Covers both ways to a bad result: NaN or infinity handed in, and finite values that overflow
    // on the way.
    const std::vector<std::function<void(Line*)>> moves = {
        [&](Line* line) { QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS_0(line, with_nan, nullptr, nullptr); },
        [&](Line* line) { QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS_0(line, huge_turn, nullptr, nullptr); },
        [&](Line* line) { QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS_0(line, turn, far, nullptr); },
        [&](Line* line) { QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SHIFT(line, none, not_a_number); },
        [&](Line* line) { QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SHIFT(line, far, none); },
        [&](Line* line) { QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS(line, huge_scale.data()); },
    };
    for (std::size_t k = 0; k < moves.size(); ++k) {
        SCOPED_TRACE(k);
        // A new line for each move, so that one that did spoil its line would not make the
        // following ones fail too.
        const LineHandle line = testing::sample_cubic();
        // Copies taken before the move. Segments, control points and box are compared separately,
        // because a move that gives up halfway could have changed one and not the others.
        const std::vector<LineSegment> segments = line->geo;
        const std::vector<double> control_points = line->cpt;
        const ItemBox box = line->cbox;
        moves[k](line.get());
        // Exact equality is right, since nothing may have been touched. A NaN left behind also
        // fails, as it does not equal the old value.
        EXPECT_EQ(line->geo, segments);
        EXPECT_EQ(line->cpt, control_points);
        EXPECT_EQ(line->cbox, box);
    }
}

TEST(CurveExports, SetUpAndTrimANurbsLine) {
    const std::vector<double> points = {0, 0, 0, 2, 4, 0, 5, -3, 0, 8, 4, 0, 10, 0, 0};
    const std::vector<double> knots = {0, 0, 0, 5, 10, 10, 10};
    // An option of the set-up here; it only happens to have the same value as the failure status
    // above.
    const int options = 128;
    const int degree = 3;
    const int rows = 3;
    const int columns = 5;
    // Five points at degree 3 take 5 + 3 - 1 = 7 knots.
    const int knot_count = 7;
    const LineHandle line = testing::new_line();
    ASSERT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SETUPNURBS(line.get(), &options, &degree, points.data(), &rows, &columns,
                                                      knots.data(), &knot_count),
              0);
    EXPECT_EQ(line->knot, knots);
    EXPECT_EQ(line->cpt, points);

    const LineHandle part = testing::new_line();
    const double from = 2;
    const double to = 7;
    ASSERT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRIM(line.get(), part.get(), &from, &to), 0);
    // The part keeps the parameters of the whole line. Its new ends 2 and 7 are repeated three
    // times, as often as the degree, and 5 remains as the only old knot between them.
    EXPECT_EQ(part->knot, (std::vector<double>{2, 2, 2, 5, 7, 7, 7}));
    // A null source and a null result are tried separately, each with the other argument sound.
    EXPECT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRIM(nullptr, part.get(), &from, &to), failed);
    EXPECT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRIM(line.get(), nullptr, &from, &to), failed);

    // No knots: uniform ones over [0, 1].
    const LineHandle uniform = testing::new_line();
    ASSERT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SETUPNURBS(uniform.get(), &options, &degree, points.data(), &rows, &columns,
                                                      nullptr, nullptr),
              0);
    // Seven knots again: three at each end leave one inside, which halves the range at 0.5.
    EXPECT_EQ(uniform->knot, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    EXPECT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SETUPNURBS(nullptr, &options, &degree, points.data(), &rows, &columns,
                                                      nullptr, nullptr),
              failed);
}

TEST(CurveExports, InterpolatePoints) {
    const std::vector<double> points = {0, 0, 0, 3, 4, 0, 3, 4, 12};
    const int flags = 0x80;
    const int polyline = 1;
    const int rows = 3;
    const int columns = 3;
    const LineHandle line = testing::new_line();
    ASSERT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SPLINEINTER(line.get(), &flags, &polyline, points.data(), &rows, &columns,
                                                       nullptr, nullptr),
              0);
    // Without parameters the knots are the distances added up: 5 from the origin to (3, 4, 0),
    // then 12 more up to (3, 4, 12), which makes 17.
    EXPECT_EQ(line->knot, (std::vector<double>{0, 5, 17}));
    const std::vector<double> parameters = {1, 2, 4};
    const int parameter_count = 3;
    // Uses the same line again, so it also shows that a second set-up replaces the knots of the
    // first.
    ASSERT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SPLINEINTER(line.get(), &flags, &polyline, points.data(), &rows, &columns,
                                                       parameters.data(), &parameter_count),
              0);
    EXPECT_EQ(line->knot, parameters);
    EXPECT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SPLINEINTER(nullptr, &flags, &polyline, points.data(), &rows, &columns,
                                                       nullptr, nullptr),
              failed);

    // The local interpolation compacts the caller's points in place.
    std::vector<double> repeated = {0, 0, 0, 0, 0, 0, 1, 0, 0};
    ASSERT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_LOCALINTER(line.get(), &flags, repeated.data(), &rows, &columns, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(line->nseg, 4);
    // Value 3 is the x of the second point. It was 0 and is now 1, so (1, 0, 0) has moved up by
    // one place in the caller's list.
    EXPECT_EQ(repeated[3], 1);
    std::vector<double> tangents = {0, 1, 0, 0, 1, 0};
    const int two = 2;
    std::vector<double> pair = {0, 0, 0, 1, 0, 0};
    // `two` serves as the column count of both the points and the tangents, since a tangent is
    // needed for each point.
    ASSERT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_LOCALINTER(line.get(), &flags, pair.data(), &rows, &two, tangents.data(),
                                                      &rows, &two, nullptr, nullptr),
              0);
    // The second control point of a cubic lies a third of the start derivative away from the
    // first. From the origin with the tangent (0, 1, 0) this gives y = 1/3; a tangent taken from
    // the chord along x would give 0.
    EXPECT_EQ(line->cpt_at(1, 1), 1.0 / 3);  // the given start tangent, with the chord speed 1
    EXPECT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_LOCALINTER(nullptr, &flags, pair.data(), &rows, &two, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr),
              failed);
}

}  // namespace
}  // namespace qvx::geo
