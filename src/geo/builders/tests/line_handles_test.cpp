// Line items behind handles: ownership and release, the members read and written directly, secondary axes,
// and the forwarding of set-ups, writes and evaluations.

#include "qvx/geo/builders/line_handles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"
#include "test_files.h"

extern "C" int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_REVERTSENSE(qvx::geo::Line* line);

namespace qvx::geo {
namespace {

constexpr int axis_kind = line_kind::axis;
constexpr int axis_number = 1000011;

Line& item(QvxLineHandle handle) {
    return *static_cast<Line*>(handle);
}

/// A private item that is released at the end of the scope.
struct Handle {
    QvxLineHandle value = nullptr;
    Handle() { Y_QDB_GEO_GLN_ALLOCATE(&value); }
    Handle(const Handle&) = delete;
    ~Handle() { Y_QDB_GEO_GLN_FREE(value); }
    std::weak_ptr<Line> watch() const { return item(value).weak_from_this(); }
};

int set_up_straight(QvxLineHandle handle, const std::array<double, 3>& start, const std::array<double, 3>& end) {
    const int kind = 0;
    const double zero[3] = {};
    const double stations[2] = {};
    return Y_QDB_GEO_GLN_SETUPARC(handle, &kind, start.data(), end.data(), zero, zero, stations);
}

/// The quarter of the circle of radius 10 about the origin from (10, 0, 0) to (0, 10, 0).
int set_up_quarter_circle(QvxLineHandle handle) {
    const int through_points = 3;
    const double start[] = {10, 0, 0}, end[] = {0, 10, 0}, on_arc[] = {6, 8, 0}, zero[3] = {};
    const double stations[2] = {};
    return Y_QDB_GEO_GLN_SETUPARC(handle, &through_points, start, end, on_arc, zero, stations);
}

int add_secondary(QvxLineHandle primary, char letter, const std::string& name = "DY", double dy = 0.5) {
    const double dz = 0;
    return Y_QDB_GEO_GLN_ADD_SECONDARY_AXIS(primary, letter, &dy, &dz, name.data(), static_cast<int>(name.size()),
                                            "", 0);
}

/// The count, degree and plane code the handle reports.
std::vector<int> counts_of(QvxLineHandle handle) {
    std::vector<int> values(3);
    Y_QDB_GEO_GLN_IAG(handle, values.data());
    return values;
}

/// The point at `station` of the line; empty where it cannot be evaluated.
std::vector<double> point_at(QvxLineHandle handle, double station) {
    const int mode = 0;
    std::vector<double> point(3);
    if (Y_QDB_GEO_GAXIS_8(handle, &mode, &station, point.data(), nullptr, nullptr, nullptr, nullptr) != 0) {
        return {};
    }
    return point;
}

/// Writes `follower` as structural line `copy` of `slot`, frees it, and checks that the line read back is the
/// quarter circle of `set_up_quarter_circle`: half a radian along at station 5.
void expect_written_as_quarter_circle(QvxLineHandle follower, int slot, int copy) {
    const int structural = line_kind::structural;
    EXPECT_EQ(Y_QDB_GEO_GLN_WRITE(follower, &slot, &structural, &copy), 0);
    Y_QDB_GEO_GLN_FREE(follower);
    QvxLineHandle written = nullptr;
    Y_QDB_GEO_GET_GLN(&slot, &structural, &copy, &written, 0);
    const std::vector<double> point = point_at(written, 5);
    Y_QDB_GEO_GLN_FREE(written);
    ASSERT_EQ(point.size(), 3u);
    EXPECT_NEAR(point[0], 10 * std::cos(0.5), 1e-9);
    EXPECT_NEAR(point[1], 10 * std::sin(0.5), 1e-9);
    EXPECT_NEAR(point[2], 0, 1e-12);
}

/// Appends to the axis `axis_number` of `database` the record of secondary axis 'A': `dy` to the side with the
/// variable `name`, or defined by axis `line` where that is not 0.
void store_letter_a(q::Database& database, float dy, const std::string& name, int line = 0) {
    q::Record record(15, 0);
    record[0] = 104;
    record[1] = 1;
    record[2] = line;
    std::memcpy(&record[5], &dy, sizeof dy);
    q::pack_text(name, 16, std::span(record.data() + 7, 4));
    q::pack_text("", 16, std::span(record.data() + 11, 4));
    database.append({axis_kind, axis_number}, record);
}

/// The straight from (0, 0, 0) to (10, 0, 0) and its secondary axis 'A', one to its left.
struct StraightAndSecondary {
    Handle primary;
    Handle secondary;
    StraightAndSecondary() {
        EXPECT_EQ(set_up_straight(primary.value, {0, 0, 0}, {10, 0, 0}), 0);
        EXPECT_EQ(add_secondary(primary.value, 'A', "DY", 1), 1);
        EXPECT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(primary.value, secondary.value, 'A'), 1);
    }
};

class LineHandles : public ::testing::Test {
  protected:
    LineHandles() { geometry_store().reset(); }
    ~LineHandles() override { geometry_store().reset(); }
    q::testkit::FreshProcess process_;
};

TEST_F(LineHandles, AllocatesPrivateUndefinedItemsAndReleasesThem) {
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(nullptr), 0);
    std::weak_ptr<Line> watched;
    {
        Handle handle;
        EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(handle.value), line_type::undefined);
        EXPECT_EQ(item(handle.value).options, 0);
        watched = handle.watch();
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_TRUE(watched.expired());
    Y_QDB_GEO_GLN_FREE(nullptr);
}

TEST_F(LineHandles, KeepsAFreedPrimaryForItsSecondaryAndCountsTheReference) {
    QvxLineHandle primary = nullptr;
    Y_QDB_GEO_GLN_ALLOCATE(&primary);
    ASSERT_EQ(set_up_straight(primary, {0, 0, 0}, {10, 0, 0}), 0);
    ASSERT_EQ(add_secondary(primary, 'b'), 1);
    const std::weak_ptr<Line> watched = item(primary).weak_from_this();

    Handle secondary;
    EXPECT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(primary, secondary.value, 'B'), 2);
    EXPECT_EQ(item(primary).ref_count, 1);
    EXPECT_EQ(item(secondary.value).secondary, 2);
    EXPECT_EQ(item(secondary.value).type, line_type::straight);

    Y_QDB_GEO_GLN_FREE(primary);
    ASSERT_FALSE(watched.expired());
    // The secondary still evaluates through the primary: the straight moved by 0.5 along its local y axis.
    const int mode = 0;
    const double station = 4;
    double point[3] = {};
    EXPECT_LT(Y_QDB_GEO_GAXIS_8(secondary.value, &mode, &station, point, nullptr, nullptr, nullptr, nullptr), 128);
    EXPECT_NEAR(point[0], 4, 1e-12);
    EXPECT_NEAR(std::hypot(point[1], point[2]), 0.5, 1e-12);

    Y_QDB_GEO_GLN_FREE(secondary.value);
    secondary.value = nullptr;
    EXPECT_TRUE(watched.expired());
}

TEST_F(LineHandles, RefusesUnknownLettersAndLeavesTheSecondaryCleared) {
    Handle primary;
    Handle secondary;
    ASSERT_EQ(set_up_straight(primary.value, {0, 0, 0}, {1, 0, 0}), 0);
    ASSERT_EQ(set_up_straight(secondary.value, {0, 0, 0}, {1, 0, 0}), 0);
    EXPECT_EQ(add_secondary(primary.value, '1'), -1);
    ASSERT_EQ(add_secondary(primary.value, 'a'), 1);
    EXPECT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(primary.value, secondary.value, 'C'), -1);
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(secondary.value), line_type::undefined);
    EXPECT_EQ(item(primary.value).ref_count, 0);
    EXPECT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(nullptr, secondary.value, 'A'), -1);
}

TEST_F(LineHandles, ASecondaryAxisRefusedAnewNoLongerFollowsNorKeepsItsPrimary) {
    // Cleared by the refusal, the secondary still referred to its primary: it handed out the primary's control
    // points, and kept the primary alive once its owner had freed it.
    QvxLineHandle primary = nullptr;
    Y_QDB_GEO_GLN_ALLOCATE(&primary);
    ASSERT_EQ(set_up_quarter_circle(primary), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_TONURBS(primary), 0);
    ASSERT_EQ(add_secondary(primary, 'A'), 1);
    Handle secondary;
    ASSERT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(primary, secondary.value, 'A'), 1);
    const std::weak_ptr<Line> watched = item(primary).weak_from_this();
    EXPECT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(primary, secondary.value, 'Z'), -1);
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(secondary.value), line_type::undefined);
    const double* points = nullptr;
    int rows = -1;
    int count = -1;
    Y_QDB_GEO_GLN_GET_CPT(secondary.value, &points, &rows, &count);
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(count, 0);
    Y_QDB_GEO_GLN_FREE(primary);
    EXPECT_TRUE(watched.expired());
}

TEST_F(LineHandles, RefusesALineAsItsOwnSecondaryAndKeepsIt) {
    Handle line;
    ASSERT_EQ(set_up_straight(line.value, {0, 0, 0}, {3, 4, 0}), 0);
    ASSERT_EQ(add_secondary(line.value, 'A'), 1);
    EXPECT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(line.value, line.value, 'A'), -1);
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(line.value), line_type::straight);
    EXPECT_EQ(item(line.value).sec.size(), 1u);
    const int mode = 0;
    const double station = 5;
    double point[3] = {};
    ASSERT_LT(Y_QDB_GEO_GAXIS_8(line.value, &mode, &station, point, nullptr, nullptr, nullptr, nullptr), 128);
    EXPECT_NEAR(point[0], 3, 1e-12);
    EXPECT_NEAR(point[1], 4, 1e-12);
}

TEST_F(LineHandles, RefusesAsSecondaryTheLineThePrimaryFollowsAndKeepsBoth) {
    // B follows A's secondary axis 'A', 0.5 across the straight; A as B's secondary would clear A and leave
    // B, which takes its geometry from A, without any.
    Handle a;
    ASSERT_EQ(set_up_straight(a.value, {0, 0, 0}, {10, 0, 0}), 0);
    ASSERT_EQ(add_secondary(a.value, 'A'), 1);
    Handle b;
    ASSERT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(a.value, b.value, 'A'), 1);
    EXPECT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(b.value, a.value, 'A'), -1);
    const int mode = 0;
    const double station = 5;
    const struct {
        QvxLineHandle line;
        double y;
    } lines[] = {{a.value, 0}, {b.value, 0.5}};
    for (const auto& [line, y] : lines) {
        double point[3] = {};
        ASSERT_LT(Y_QDB_GEO_GAXIS_8(line, &mode, &station, point, nullptr, nullptr, nullptr, nullptr), 128);
        EXPECT_NEAR(point[0], 5, 1e-12);
        EXPECT_NEAR(std::fabs(point[1]), y, 1e-12);
    }
}

TEST_F(LineHandles, TakesTheLetterOfAFollowerFromTheLineWhoseGeometryItEvaluates) {
    // A letter defined on a secondary axis itself was taken, and the axis following it read on the straight
    // with no offset, answer 0: a secondary is evaluated with the letters of the end of its chain.
    const StraightAndSecondary lines;
    const QvxLineHandle secondary = lines.secondary.value;
    ASSERT_EQ(add_secondary(secondary, 'C', "DY", 2), 1);
    Handle follower;
    EXPECT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(secondary, follower.value, 'C'), -1);
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(follower.value), line_type::undefined);
    ASSERT_EQ(add_secondary(lines.primary.value, 'C', "DY", 3), 2);
    EXPECT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(secondary, follower.value, 'C'), 3);
    EXPECT_EQ(point_at(follower.value, 5), (std::vector<double>{5, 3, 0}));
}

TEST_F(LineHandles, StoresSecondaryNamesBlankPaddedToSixteenCharacters) {
    Handle primary;
    ASSERT_EQ(add_secondary(primary.value, 'd', "ECC1"), 1);
    ASSERT_EQ(add_secondary(primary.value, 'e', "ABCDEFGHIJKLMNOPQRST"), 2);
    const auto& axes = item(primary.value).sec;
    EXPECT_EQ(axes[0].id, 4);
    EXPECT_EQ(q::unpack_text(axes[0].text1, 16), "ECC1            ");
    EXPECT_EQ(q::unpack_text(axes[1].text1, 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(q::unpack_text(axes[1].text2, 16), std::string(16, ' '));
}

TEST_F(LineHandles, StoresOnlyWholeCharactersOfALongerSecondaryName) {
    // A name longer than sixteen bytes whose sixteenth byte falls inside a character kept that character's
    // first bytes alone.
    const std::pair<std::string, std::string> cases[] = {
        {"ABCDEFGHIJKLMNO\u00e9", "ABCDEFGHIJKLMNO "},
        {"ABCDEFGHIJKLMN\u20ac", "ABCDEFGHIJKLMN  "},
        {"ABCDEFGHIJKLM\U0001F600", "ABCDEFGHIJKLM   "},
        {"ABCDEFGHIJKL\U0001F600X", "ABCDEFGHIJKL\U0001F600"},
        {"ABCDEFGHIJKLMN\u00e9", "ABCDEFGHIJKLMN\u00e9"},
    };
    Handle primary;
    int position = 0;
    for (const auto& [name, stored] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(add_secondary(primary.value, static_cast<char>('a' + position), name), position + 1);
        EXPECT_EQ(q::unpack_text(item(primary.value).sec[static_cast<std::size_t>(position)].text1, 16), stored);
        ++position;
    }
}

TEST_F(LineHandles, NormalisesTheZReferenceAboveOneMillionth) {
    Handle handle;
    item(handle.value).tnorm = {0, 1, 0};
    const double tiny[3] = {0, 0, 1e-7};
    Y_QDB_GEO_GLN_SET_LOCALZ(handle.value, tiny);
    EXPECT_EQ(item(handle.value).tnorm, (Vec3{0, 1, 0}));
    const double longer[3] = {0, 0, 5};
    Y_QDB_GEO_GLN_SET_LOCALZ(handle.value, longer);
    EXPECT_EQ(item(handle.value).tnorm, (Vec3{0, 0, 1}));
    Y_QDB_GEO_GLN_SET_LOCALZ(nullptr, longer);
}

TEST_F(LineHandles, TurnsTheFrameTowardsAZReferenceOfAnyLengthAndIgnoresOneThatIsNotFinite) {
    // A reference whose length overflowed was stored as zero, and an infinite one as NaN: either turned the
    // frame, so that the secondary axis one along local y went to (5, 0, 1) with answer 0.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double half_root = std::sqrt(0.5);
    const struct {
        const char* name;
        std::array<double, 3> z;
        std::vector<double> secondary_point;
    } cases[] = {{"along y, overflowing", {1e308, 1e308, 0}, {5, 0, -1}},
                 {"down y and z, overflowing", {0, -1e308, -1e308}, {5, -half_root, half_root}},
                 {"infinite up z", {0, 0, inf}, {5, 1, 0}},
                 {"infinite down y", {0, -inf, 1}, {5, 1, 0}},
                 {"no number in x", {std::nan(""), 1, 0}, {5, 1, 0}}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const StraightAndSecondary lines;
        Y_QDB_GEO_GLN_SET_LOCALZ(lines.primary.value, row.z.data());
        const std::vector<double> point = point_at(lines.secondary.value, 5);
        ASSERT_EQ(point.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(point[k], row.secondary_point[k], 1e-12);
        }
    }
}

TEST_F(LineHandles, HandsOutKnotsAndTheRootsControlPoints) {
    Handle curve;
    const double points[15] = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0};
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2};
    const int type = 5, degree = 3, rows = 3, count = 5, knot_count = 7;
    ASSERT_EQ(Y_QDB_GEO_GLN_SETUPNURBS(curve.value, &type, &degree, points, &rows, &count, knots, &knot_count), 0);
    const double* knot_values = nullptr;
    int knot_total = 0;
    item(curve.value).knot.resize(9, 2.0);  // a stored array longer than the curve uses
    Y_QDB_GEO_GLN_GET_KNOTS(curve.value, &knot_values, &knot_total);
    EXPECT_EQ(knot_total, 7);

    ASSERT_EQ(add_secondary(curve.value, 'A'), 1);
    Handle secondary;
    ASSERT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(curve.value, secondary.value, 'A'), 1);
    const double* control = nullptr;
    int control_rows = 0;
    int control_count = 0;
    Y_QDB_GEO_GLN_GET_CPT(secondary.value, &control, &control_rows, &control_count);
    EXPECT_EQ(control, item(curve.value).cpt.data());
    EXPECT_EQ(control_rows, 3);
    EXPECT_EQ(control_count, 5);
    int values[3] = {-1, -1, -1};
    Y_QDB_GEO_GLN_IAG(curve.value, values);
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[1], 3);
}

TEST_F(LineHandles, ConvertsToNurbsOnlyWhereTheTypeBecomesOne) {
    Handle straight;
    ASSERT_EQ(set_up_straight(straight.value, {0, 0, 0}, {3, 4, 0}), 0);
    EXPECT_EQ(Y_QDB_GEO_GLN_TONURBS(straight.value), 0);
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(straight.value), line_type::nurbs);
    EXPECT_EQ(Y_QDB_GEO_GLN_TONURBS(straight.value), 0);
    Handle undefined;
    EXPECT_EQ(Y_QDB_GEO_GLN_TONURBS(undefined.value), 128);
}

TEST_F(LineHandles, ASecondaryAxisTurnedIntoNurbsAnswersAndReadsAsItsPrimaryNow) {
    // The conversion works on the primary; the secondary answered 128 for it and kept the type, count and
    // degree of the half circle it had before.
    Handle primary;
    const int through_points = 3;
    const double first[] = {10, 0, 0}, second[] = {-10, 0, 0}, third[] = {0, 10, 0}, normal[] = {0, 0, 1};
    const double stations[2] = {};
    ASSERT_EQ(Y_QDB_GEO_GLN_SETUPARC(primary.value, &through_points, first, second, third, normal, stations), 0);
    ASSERT_EQ(add_secondary(primary.value, 'A', "DY", 0), 1);
    Handle secondary;
    ASSERT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(primary.value, secondary.value, 'A'), 1);
    EXPECT_EQ(Y_QDB_GEO_GLN_TONURBS(secondary.value), 0);
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(primary.value), line_type::rational_nurbs);
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(secondary.value), line_type::rational_nurbs);
    EXPECT_EQ(counts_of(primary.value)[0], 7);  // two quarter arcs of three control points each, and the start
    EXPECT_EQ(counts_of(primary.value)[1], 3);
    EXPECT_EQ(counts_of(secondary.value), counts_of(primary.value));
    const int mode = 0;
    const double halfway = 5 * std::acos(-1.0);
    double point[3] = {};
    EXPECT_EQ(Y_QDB_GEO_GAXIS_8(secondary.value, &mode, &halfway, point, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_NEAR(point[0], 0, 1e-9);
    EXPECT_NEAR(point[1], 10, 1e-9);
}

TEST_F(LineHandles, ASecondaryOfAStructuralLineTurnedIntoNurbsReadsThePlaneCodeOfItsPrimary) {
    // A structural line is read in plane 3; as NURBS it has none, which the secondary kept.
    Handle line;
    ASSERT_EQ(set_up_straight(line.value, {0, 0, 0}, {3, 4, 0}), 0);
    const int slot = 0, kind = line_kind::structural, number = 11;
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(line.value, &slot, &kind, &number), 0);
    QvxLineHandle primary = nullptr;
    Y_QDB_GEO_GET_GLN(&slot, &kind, &number, &primary, 0);
    ASSERT_NE(primary, nullptr);
    ASSERT_EQ(add_secondary(primary, 'A'), 1);
    Handle secondary;
    ASSERT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(primary, secondary.value, 'A'), 1);
    EXPECT_EQ(counts_of(secondary.value)[2], 3);
    EXPECT_EQ(Y_QDB_GEO_GLN_TONURBS(secondary.value), 0);
    EXPECT_EQ(counts_of(primary)[2], 0);
    EXPECT_EQ(counts_of(secondary.value), counts_of(primary));
    Y_QDB_GEO_GLN_FREE(primary);
}

TEST_F(LineHandles, SetsUpAnArcWithoutTheNormalOrTheStationsItMayLeaveOut) {
    // A null normal or station pair, which the set-up may go without, was read through and ended the program.
    const Handle line;
    const int about_centre = 1 | 16;
    const double start[] = {5, 0, 0}, end[] = {0, 5, 0}, centre[] = {0, 0, 0};
    const double stations[] = {100, 100};
    ASSERT_EQ(Y_QDB_GEO_GLN_SETUPARC(line.value, &about_centre, start, end, centre, nullptr, stations), 0);
    // The slot's vertical axis stands for the normal: the quarter circle counter-clockwise about Z.
    EXPECT_EQ(item(line.value).tnorm, (Vec3{0, 0, 1}));
    EXPECT_NEAR(item(line.value).smin, 100, 1e-12);
    EXPECT_NEAR(item(line.value).smax, 100 + 2.5 * std::numbers::pi, 1e-12);
    const double normal[] = {0, 0, -1};
    ASSERT_EQ(Y_QDB_GEO_GLN_SETUPARC(line.value, &about_centre, start, end, centre, normal, nullptr), 0);
    EXPECT_EQ(item(line.value).smin, 0);
    EXPECT_NEAR(item(line.value).smax, 7.5 * std::numbers::pi, 1e-12);
}

TEST_F(LineHandles, ASecondaryAxisSetUpAnewIsTheLineSetUpAndLeavesItsPrimary) {
    // The set-up wrote the item's own geometry, but the item still followed its primary: it answered 0 and
    // was evaluated one across the primary's straight.
    const StraightAndSecondary lines;
    const QvxLineHandle primary = lines.primary.value;
    const QvxLineHandle secondary = lines.secondary.value;
    ASSERT_EQ(set_up_straight(secondary, {0, 0, 5}, {0, 0, 25}), 0);
    EXPECT_EQ(point_at(secondary, 10), (std::vector<double>{0, 0, 15}));
    EXPECT_EQ(point_at(primary, 10), (std::vector<double>{10, 0, 0}));
}

TEST_F(LineHandles, AnArcThroughPointsThatSpanNoCircleLeavesASecondaryAxisFollowing) {
    // Ends that coincide were answered 0 with nothing set up, and the secondary no longer followed: it had
    // no point at all.
    const StraightAndSecondary lines;
    const QvxLineHandle secondary = lines.secondary.value;
    const int through_points = 3;
    const double end[] = {4, 4, 0}, through[] = {6, 4, 0}, normal[] = {0, 0, 1};
    const double stations[2] = {};
    EXPECT_EQ(Y_QDB_GEO_GLN_SETUPARC(secondary, &through_points, end, end, through, normal, stations), -3);
    EXPECT_EQ(point_at(secondary, 5), (std::vector<double>{5, 1, 0}));
}

TEST_F(LineHandles, AnAlignmentThatCannotBeDerivedLeavesASecondaryAxisFollowing) {
    // The derivation refuses an element with 16, the bit that also tells of a record kind put right on an item
    // built: the secondary was taken as built, no longer followed its primary, and had no point.
    for (const double length : {std::nan(""), HUGE_VAL, -5.0}) {
        SCOPED_TRACE(length);
        const StraightAndSecondary lines;
        const QvxLineHandle secondary = lines.secondary.value;
        tagQDB_GAXD_ATB start;
        start.options = alignment_given::station | alignment_given::direction | alignment_given::point;
        start.direction = {1, 0, 0};
        tagQDB_GAXD_ATB straight;
        straight.options = alignment_given::length;
        straight.length = length;
        const tagQDB_GAXD_ATB main_points[] = {start, straight};
        const int count = 2, vertical_count = 0, axis = 3;
        EXPECT_NE(Y_QDB_GEO_GLN_SETUPALIGNMENT(secondary, main_points, &count, nullptr, &vertical_count, &axis), 0);
        EXPECT_EQ(point_at(secondary, 5), (std::vector<double>{5, 1, 0}));
    }
}

TEST_F(LineHandles, SecondaryAxesCutIntoAreThePartsCutAndLeaveTheirPrimaries) {
    // The parts were written into the items, which answered 0 but went on following their primaries: one
    // across the straight along x, where the parts of the straight up z were asked for.
    const StraightAndSecondary trimmed;
    const StraightAndSecondary first;
    const StraightAndSecondary second;
    Handle upwards;
    ASSERT_EQ(set_up_straight(upwards.value, {0, 0, 5}, {0, 0, 25}), 0);
    const double from = 2, to = 8, at = 5;
    ASSERT_EQ(Y_QDB_GEO_GLN_TRIM(upwards.value, trimmed.secondary.value, &from, &to), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_SPLIT(upwards.value, first.secondary.value, second.secondary.value, &at), 0);
    const struct {
        QvxLineHandle part;
        double station;
    } cases[] = {{trimmed.secondary.value, 2},
                 {trimmed.secondary.value, 8},
                 {first.secondary.value, 1},
                 {second.secondary.value, 19}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.station);
        const std::vector<double> point = point_at(row.part, row.station);
        ASSERT_EQ(point.size(), 3u);
        EXPECT_NEAR(point[0], 0, 1e-12);
        EXPECT_NEAR(point[1], 0, 1e-12);
        EXPECT_NEAR(point[2], 5 + row.station, 1e-9);
    }
    EXPECT_EQ(point_at(trimmed.primary.value, 4), (std::vector<double>{4, 0, 0}));
}

TEST_F(LineHandles, ASynchronizedAxisBuiltIntoASecondaryLeavesTheLineItFollowedAsItWas) {
    // The fit rebuilt the end of the target's chain: the straight along x that the target followed became
    // the line up y, and the target read one beside it.
    const StraightAndSecondary lines;
    Handle along_y;
    Handle reference;
    ASSERT_EQ(set_up_straight(along_y.value, {0, 0, 0}, {0, 20, 0}), 0);
    ASSERT_EQ(set_up_straight(reference.value, {3, 0, 0}, {3, 20, 0}), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_CREATE_SYNCHRONIZED(along_y.value, reference.value, lines.secondary.value), 0);
    for (const double station : {0.0, 10.0, 20.0}) {
        SCOPED_TRACE(station);
        const std::vector<double> point = point_at(lines.secondary.value, station);
        ASSERT_EQ(point.size(), 3u);
        EXPECT_NEAR(point[0], 3, 1e-9);
        EXPECT_NEAR(point[1], station, 1e-6);
    }
    EXPECT_EQ(point_at(lines.primary.value, 4), (std::vector<double>{4, 0, 0}));
    double start = -1;
    double end = -1;
    Y_QDB_GEO_GLN_DOMAIN(lines.primary.value, &start, &end);
    EXPECT_EQ(end, 10);
}

TEST_F(LineHandles, ASynchronizedAxisOfALineWithoutPointsIsRefusedAndLeavesASecondaryFollowing) {
    // The samples of a line that cannot be evaluated were taken as points: the fit through them answered 0,
    // and the secondary became a spline lying still at one point, no longer following its primary.
    Handle along_y;
    Handle reference;
    Handle never_set_up;
    Handle cleared;
    Handle point_only;
    ASSERT_EQ(set_up_straight(along_y.value, {0, 0, 0}, {0, 20, 0}), 0);
    ASSERT_EQ(set_up_straight(reference.value, {3, 0, 0}, {3, 20, 0}), 0);
    ASSERT_EQ(set_up_straight(cleared.value, {0, 0, 0}, {0, 20, 0}), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(along_y.value, cleared.value, 'Q'), -1);  // keeps its domain
    ASSERT_EQ(set_up_straight(point_only.value, {1, 1, 1}, {1, 1, 1}), 0);
    const struct {
        const char* name;
        QvxLineHandle primary;
        QvxLineHandle reference;
    } cases[] = {{"primary never set up", never_set_up.value, reference.value},
                 {"reference never set up", along_y.value, never_set_up.value},
                 {"primary cleared", cleared.value, reference.value},
                 {"reference cleared", along_y.value, cleared.value},
                 {"primary of no length", point_only.value, reference.value}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const StraightAndSecondary lines;
        EXPECT_EQ(Y_QDB_GEO_GLN_CREATE_SYNCHRONIZED(row.primary, row.reference, lines.secondary.value), -1);
        EXPECT_EQ(point_at(lines.secondary.value, 5), (std::vector<double>{5, 1, 0}));
    }
}

TEST_F(LineHandles, ASynchronizedAxisWhoseCutsAllFallOnOnePointIsRefusedAndLeavesASecondaryFollowing) {
    // The fit through cut points that all coincide answered 0 with a spline lying still at that point over
    // the stations 0 to 1, whatever the primary's stations were.
    Handle along_y;
    Handle single_point;
    Handle never_cut;
    ASSERT_EQ(set_up_straight(along_y.value, {0, 0, 0}, {0, 20, 0}), 0);
    ASSERT_EQ(set_up_straight(single_point.value, {2, 2, 2}, {2, 2, 2}), 0);
    // Lying in the plane y = 0, the normal planes y = s beyond the primary's start never cut it.
    ASSERT_EQ(set_up_straight(never_cut.value, {-5, 0, 3}, {5, 0, 3}), 0);
    const struct {
        const char* name;
        QvxLineHandle reference;
    } cases[] = {{"reference of one point", single_point.value}, {"reference the planes do not cut", never_cut.value}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const StraightAndSecondary lines;
        EXPECT_EQ(Y_QDB_GEO_GLN_CREATE_SYNCHRONIZED(along_y.value, row.reference, lines.secondary.value), -1);
        EXPECT_EQ(point_at(lines.secondary.value, 5), (std::vector<double>{5, 1, 0}));
    }
}

TEST_F(LineHandles, RefusesToReverseASecondaryAxisWhichItLeavesAsItWas) {
    // The reversal leaves a line that follows another as it is, and answered 0 for it.
    const StraightAndSecondary lines;
    const QvxLineHandle secondary = lines.secondary.value;
    EXPECT_EQ(Y_QDB_GEO_GLN_REVERSE(secondary), 128);
    EXPECT_EQ(point_at(secondary, 2), (std::vector<double>{2, 1, 0}));
    EXPECT_EQ(Y_QDB_GEO_GLN_REVERSE(lines.primary.value), 0);
    EXPECT_EQ(point_at(lines.primary.value, 2), (std::vector<double>{8, 0, 0}));
}

/// An element of `set_up_alignment`: a straight of 100 where the radius is 0, else transitions of 40 of `kind`
/// round an arc of 50 of that radius.
struct TransitionElementRow {
    int kind;
    double radius;
};

/// An alignment from the origin heading `heading` through `elements`; with `cut`, a vertical curve about station
/// 125 cuts the transitions that reach it into pieces.
int set_up_alignment(QvxLineHandle handle, double heading, const std::vector<TransitionElementRow>& elements,
                     bool cut) {
    std::vector<tagQDB_GAXD_ATB> records(1);
    records[0].direction = {std::cos(heading), std::sin(heading), 0};
    for (const TransitionElementRow& element : elements) {
        tagQDB_GAXD_ATB& record = records.emplace_back();
        record.options = alignment_given::length;
        record.length = 100;
        if (element.radius != 0) {
            record.options |= alignment_given::transition_lengths;
            record.transition_kind = element.kind;
            record.entry_transition_length = record.exit_transition_length = 40;
            record.length = 130;
            record.arc_radius = element.radius;
        }
    }
    std::vector<tagQDB_GAXD_VTB> profile(3);
    profile[1].station = 125;
    profile[1].height = 2;
    profile[1].radius = 500;
    profile[2].station = 1000;
    const int count = static_cast<int>(records.size());
    const int vertical_count = cut ? 3 : 0;
    const int axis = 3;
    return Y_QDB_GEO_GLN_SETUPALIGNMENT(handle, records.data(), &count, cut ? profile.data() : nullptr, &vertical_count,
                                        &axis);
}

TEST_F(LineHandles, RefusesToReverseALineHoldingACubicParabolaAndLeavesItAsItWas) {
    // A cubic parabola is laid along its start tangent: run from its other end it is another curve, and reversed
    // lines holding one came back up to 1.04 off their points at the mirrored stations, answered 0. Lines of other
    // transitions still reverse onto their own points.
    constexpr int parabola = transition_kind::cubic_parabola;
    constexpr int clothoid = transition_kind::clothoid;
    const struct {
        const char* name;
        std::vector<TransitionElementRow> elements;
        bool refused;
    } layouts[] = {
        {"at the start", {{parabola, 60}, {0, 0}}, true},
        {"in the middle", {{0, 0}, {parabola, -300}, {0, 0}}, true},
        {"at the end", {{0, 0}, {parabola, 60}}, true},
        {"after a clothoid", {{clothoid, 300}, {0, 0}, {parabola, -60}}, true},
        {"clothoids and Bloss curves alone", {{0, 0}, {transition_kind::bloss, 60}, {clothoid, -300}}, false},
    };
    for (const auto& layout : layouts) {
        for (const double heading : {0.0, 2.0, -2.5}) {
            for (const bool cut : {false, true}) {
                SCOPED_TRACE(::testing::Message() << layout.name << ", heading " << heading << (cut ? ", cut" : ""));
                const Handle line;
                ASSERT_EQ(set_up_alignment(line.value, heading, layout.elements, cut), 0);
                const std::vector<LineSegment> before = item(line.value).geo;
                const double end = before.back().s1;
                std::vector<std::vector<double>> points;
                for (int i = 0; i <= 20; ++i) {
                    points.push_back(point_at(line.value, end * i / 20));
                }
                if (layout.refused) {
                    EXPECT_EQ(Y_QDB_GEO_GLN_REVERSE(line.value), 128);
                    EXPECT_EQ(item(line.value).geo, before);
                    item(line.value).geo = before;
                    EXPECT_EQ(QDB_GEO_CGAXC_mp_QDB_GEO_GLN_REVERTSENSE(&item(line.value)), 128);
                    EXPECT_EQ(item(line.value).geo, before);
                    continue;
                }
                ASSERT_EQ(Y_QDB_GEO_GLN_REVERSE(line.value), 0);
                for (int i = 0; i <= 20; ++i) {
                    const std::vector<double> back = point_at(line.value, end * i / 20);
                    const std::vector<double>& there = points[static_cast<std::size_t>(20 - i)];
                    EXPECT_NEAR(std::hypot(back[0] - there[0], back[1] - there[1]), 0, 3e-4);
                }
            }
        }
    }
}

TEST_F(LineHandles, ATransformOfASecondaryAxisLeavesItsBoxAroundTheCurveItFollows) {
    // The transform has no geometry of the secondary to move, and moved its box alone: 100 away from it.
    const StraightAndSecondary lines;
    const QvxLineHandle secondary = lines.secondary.value;
    const double shift[16] = {1, 0, 0, 100, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Y_QDB_GEO_GLN_TRANS(secondary, shift);
    std::array<double, 6> box{};
    ASSERT_EQ(Y_QDB_GEO_GLN_GET_BBOX(secondary, box.data(), box.data() + 3), 0);
    EXPECT_EQ(box, (std::array<double, 6>{5, 0, 0, 5, 0, 0}));
    EXPECT_EQ(point_at(secondary, 5), (std::vector<double>{5, 1, 0}));
}

/// Moves the quarter circle of `set_up_quarter_circle`, or its NURBS form, through `matrix`, and checks that it
/// is left as it was and still moves.
void expect_left_by_the_transform(const std::array<double, 16>& matrix, bool as_nurbs) {
    Handle line;
    ASSERT_EQ(set_up_quarter_circle(line.value), 0);
    ASSERT_EQ(as_nurbs ? Y_QDB_GEO_GLN_TONURBS(line.value) : 0, 0);
    const int type = Y_QDB_GEO_GLN_TYPE(line.value);
    const std::vector<int> counts = counts_of(line.value);
    std::array<double, 6> box{};
    ASSERT_EQ(Y_QDB_GEO_GLN_GET_BBOX(line.value, box.data(), box.data() + 3), 0);
    const std::vector<double> point = point_at(line.value, 5);
    ASSERT_EQ(point.size(), 3u);

    Y_QDB_GEO_GLN_TRANS(line.value, matrix.data());
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(line.value), type);
    EXPECT_EQ(counts_of(line.value), counts);
    std::array<double, 6> box_after{};
    ASSERT_EQ(Y_QDB_GEO_GLN_GET_BBOX(line.value, box_after.data(), box_after.data() + 3), 0);
    EXPECT_EQ(box_after, box);
    EXPECT_EQ(point_at(line.value, 5), point);

    const double lift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1};
    Y_QDB_GEO_GLN_TRANS(line.value, lift);
    const std::vector<double> lifted = point_at(line.value, 5);
    ASSERT_EQ(lifted.size(), 3u);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lifted[axis], point[axis] + (axis == 2 ? 1 : 0), 1e-12);
    }
}

TEST_F(LineHandles, ATransformThatWouldLeaveTheLineNotFiniteLeavesItAsItWas) {
    // The line was moved all the same and no longer evaluated, though the transform has no answer to say so.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::array<double, 16> refused[] = {
        {1, 0, 0, nan, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},        // a translation by NaN
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -inf, 0, 0, 0, 0, 1},       // an infinite scale across the line's plane
        {1e308, 0, 0, 0, 0, 1e308, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},  // beyond the largest double
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, nan, 0, 1},        // a projective row with NaN
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, inf},        // an infinite weight: every point at the origin
    };
    for (const bool as_nurbs : {false, true}) {
        for (const auto& matrix : refused) {
            SCOPED_TRACE(::testing::Message() << (as_nurbs ? "NURBS, matrix " : "arc, matrix ") << &matrix - refused);
            expect_left_by_the_transform(matrix, as_nurbs);
        }
    }
}

TEST_F(LineHandles, ASecondaryAxisInterpolatedThroughReadsAsItsPrimaryOverItsWholeNewLength) {
    // The interpolation rebuilds the primary; the secondary kept the type, count, box and domain of the
    // straight before, so that it ended at station 10 of the quarter circle.
    const StraightAndSecondary lines;
    const QvxLineHandle primary = lines.primary.value;
    const QvxLineHandle secondary = lines.secondary.value;
    constexpr int count = 5;
    std::array<double, 3 * count> on_circle{};
    for (int k = 0; k < count; ++k) {
        const double angle = k * std::acos(-1.0) / 8;
        on_circle[3 * k] = 10 * std::cos(angle);
        on_circle[3 * k + 1] = 10 * std::sin(angle);
    }
    ASSERT_EQ(Y_QDB_GEO_GLN_LOCALINTER(secondary, 0, on_circle.data(), 3, count, nullptr, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(secondary), Y_QDB_GEO_GLN_TYPE(primary));
    EXPECT_EQ(counts_of(secondary), counts_of(primary));
    std::array<double, 6> box_of_primary{};
    std::array<double, 6> box_of_secondary{};
    Y_QDB_GEO_GLN_GET_BBOX(primary, box_of_primary.data(), box_of_primary.data() + 3);
    Y_QDB_GEO_GLN_GET_BBOX(secondary, box_of_secondary.data(), box_of_secondary.data() + 3);
    EXPECT_EQ(box_of_secondary, box_of_primary);
    double start = -1;
    double end = -1;
    Y_QDB_GEO_GLN_DOMAIN(secondary, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_NEAR(end, 5 * std::acos(-1.0), 0.01);  // a quarter of a circle of radius 10
    // One to the left of the quarter circle, its end lies on the circle of radius 9 on the y axis, as near as
    // the end tangent the interpolation estimates allows.
    const std::vector<double> point = point_at(secondary, end);
    ASSERT_EQ(point.size(), 3u);
    EXPECT_NEAR(std::hypot(point[0], point[1]), 9, 1e-3);
    EXPECT_NEAR(point[0], 0, 0.02);
}

TEST_F(LineHandles, WritesUnderTheGivenKeyAndReadsPrivateOrTableItems) {
    Handle line;
    ASSERT_EQ(set_up_straight(line.value, {0, 0, 0}, {3, 4, 0}), 0);
    const int slot = 0, kind = axis_kind, number = axis_number;
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(line.value, &slot, &kind, &number), 0);
    EXPECT_EQ(item(line.value).slot, 0);
    EXPECT_EQ(item(line.value).kind, 0);
    EXPECT_EQ(item(line.value).nr, 0);

    QvxLineHandle own = nullptr;
    Y_QDB_GEO_GET_GLN(&slot, &kind, &number, &own, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Y_QDB_GEO_GLN_TYPE(own), line_type::straight);
    const std::weak_ptr<Line> watched = item(own).weak_from_this();
    Y_QDB_GEO_GLN_FREE(own);
    EXPECT_TRUE(watched.expired());

    QvxLineHandle kept = nullptr;
    Y_QDB_GEO_GET_GLN(&slot, &kind, &number, &kept, 1);
    ASSERT_NE(kept, nullptr);
    const std::weak_ptr<Line> table_item = item(kept).weak_from_this();
    Y_QDB_GEO_GLN_FREE(kept);
    EXPECT_FALSE(table_item.expired());

    const int missing = axis_number + 1;
    QvxLineHandle none = const_cast<int*>(&missing);  // overwritten
    Y_QDB_GEO_GET_GLN(&slot, &kind, &missing, &none, 0);
    EXPECT_EQ(none, nullptr);
}

TEST_F(LineHandles, RefusesToWriteAFollowerWhereItsRecordsWouldReadAsAnotherLine) {
    // Both writes answered 0: the axis went under the number of the line followed, and the structural line
    // referred to a new axis of the primary's geometry that has no secondary axis, so it read one to the right.
    const StraightAndSecondary lines;
    const int slot = 0, axis = axis_kind, structural = line_kind::structural, axis_key = axis_number, line_key = 5;
    EXPECT_EQ(Y_QDB_GEO_GLN_WRITE(lines.secondary.value, &slot, &axis, &axis_key), 128);
    EXPECT_EQ(Y_QDB_GEO_GLN_WRITE(lines.secondary.value, &slot, &structural, &line_key), 128);
    for (const auto& [kind, number] : {std::pair{axis, axis_key}, std::pair{structural, line_key}}) {
        SCOPED_TRACE(kind);
        QvxLineHandle read = nullptr;
        Y_QDB_GEO_GET_GLN(&slot, &kind, &number, &read, 0);
        EXPECT_EQ(read, nullptr);
        Y_QDB_GEO_GLN_FREE(read);
    }

    // A structural line that follows an axis stored in the slot is written as a reference to it.
    Handle arc;
    ASSERT_EQ(set_up_quarter_circle(arc.value), 0);
    const int curved = 9, copy = 10;
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(arc.value, &slot, &structural, &curved), 0);
    QvxLineHandle follower = nullptr;
    Y_QDB_GEO_GET_GLN(&slot, &structural, &curved, &follower, 0);
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(Y_QDB_GEO_GLN_WRITE(follower, &slot, &structural, &copy), 0);
    EXPECT_EQ(Y_QDB_GEO_GLN_WRITE(follower, &slot, &axis, &axis_key), 128);
    Y_QDB_GEO_GLN_FREE(follower);
    QvxLineHandle written = nullptr;
    Y_QDB_GEO_GET_GLN(&slot, &structural, &copy, &written, 0);
    const std::vector<double> point = point_at(written, 5);
    ASSERT_EQ(point.size(), 3u);
    EXPECT_NEAR(point[0], 10 * std::cos(0.5), 1e-9);
    EXPECT_NEAR(point[1], 10 * std::sin(0.5), 1e-9);
    Y_QDB_GEO_GLN_FREE(written);
}

TEST_F(LineHandles, WritesAFollowerOfAStoredAxisOnlyWhereTheAxisIsStoredWithItsSecondaryAxis) {
    // The secondary axis added to the axis read was not among its records: the line written referred to it
    // and read as the axis itself, with answer 0.
    Handle straight;
    ASSERT_EQ(set_up_straight(straight.value, {0, 0, 0}, {10, 0, 0}), 0);
    const int slot = 0, axis = axis_kind, structural = line_kind::structural, added = 5, stored = 6;
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(straight.value, &slot, &axis, &axis_number), 0);
    const auto follow_letter_a = [&](Handle& secondary) {
        QvxLineHandle read = nullptr;
        Y_QDB_GEO_GET_GLN(&slot, &axis, &axis_number, &read, 0);
        EXPECT_EQ(add_secondary(read, 'A', "DY", 1), 1);
        EXPECT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(read, secondary.value, 'A'), 1);
        Y_QDB_GEO_GLN_FREE(read);
    };
    Handle in_memory;
    follow_letter_a(in_memory);
    EXPECT_EQ(Y_QDB_GEO_GLN_WRITE(in_memory.value, &slot, &structural, &added), 128);

    store_letter_a(q::databases().work(), 1, "DY");
    Handle kept;
    follow_letter_a(kept);
    EXPECT_EQ(Y_QDB_GEO_GLN_WRITE(kept.value, &slot, &structural, &stored), 0);
    for (const int number : {added, stored}) {
        SCOPED_TRACE(number);
        QvxLineHandle written = nullptr;
        Y_QDB_GEO_GET_GLN(&slot, &structural, &number, &written, 0);
        EXPECT_EQ(point_at(written, 5), number == stored ? (std::vector<double>{5, 1, 0}) : std::vector<double>{});
        Y_QDB_GEO_GLN_FREE(written);
    }
}

TEST_F(LineHandles, AStructuralLineThatFollowsAnAxisOfAnotherSlotIsWrittenWithTheGeometryItFollows) {
    // The reference named the axis of the number followed in the slot written to: the line read as the
    // straight up z stored there under that number.
    const auto opened =
        q::databases().open(qvx::testing::fresh_folder("line_handle_slots") / "other.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int other = std::get<int>(opened);
    const int work = 0, axis = axis_kind, structural = line_kind::structural, curved = 9, copy = 10;
    const int axis_of_curved = axis_number_base + curved;
    Handle upwards;
    ASSERT_EQ(set_up_straight(upwards.value, {0, 0, 0}, {0, 0, 20}), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(upwards.value, &work, &axis, &axis_of_curved), 0);
    Handle arc;
    ASSERT_EQ(set_up_quarter_circle(arc.value), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(arc.value, &other, &structural, &curved), 0);

    QvxLineHandle follower = nullptr;
    Y_QDB_GEO_GET_GLN(&other, &structural, &curved, &follower, 0);
    ASSERT_NE(follower, nullptr);
    expect_written_as_quarter_circle(follower, work, copy);
    EXPECT_EQ(point_at(upwards.value, 5), (std::vector<double>{0, 0, 5}));
}

TEST_F(LineHandles, AStructuralLineIsWrittenWithTheGeometryItFollowsWhereTheSlotStoresAnotherUnderItsAxis) {
    // The reference named the axis the line followed by its number alone: written after its slot had been
    // opened on another database, the line read as the straight up z stored there under that number.
    const auto folder = qvx::testing::fresh_folder("line_handle_reopened");
    const auto first = q::databases().open(folder / "first.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(first));
    const int slot = std::get<int>(first), axis = axis_kind, structural = line_kind::structural, curved = 9;
    const int axis_of_curved = axis_number_base + curved;
    Handle arc;
    ASSERT_EQ(set_up_quarter_circle(arc.value), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(arc.value, &slot, &structural, &curved), 0);
    QvxLineHandle follower = nullptr;
    Y_QDB_GEO_GET_GLN(&slot, &structural, &curved, &follower, 0);
    ASSERT_NE(follower, nullptr);
    ASSERT_TRUE(q::databases().close(slot));
    const auto second = q::databases().open(folder / "second.qdb", q::Access::read_write);
    ASSERT_EQ(std::get<int>(second), slot);
    Handle upwards;
    ASSERT_EQ(set_up_straight(upwards.value, {0, 0, 0}, {0, 0, 20}), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(upwards.value, &slot, &axis, &axis_of_curved), 0);

    const int copy = 10;
    expect_written_as_quarter_circle(follower, slot, copy);
    EXPECT_EQ(point_at(upwards.value, 5), (std::vector<double>{0, 0, 5}));
}

TEST_F(LineHandles, ACopyOfAnAxisOfAnotherSlotFollowsItsSecondaryAxesAlongTheLinesOfThatSlot) {
    // The copy kept the slot of its own, the work database, and its secondary axis defined by a line read
    // the line of that number there: two to the side and seven up, where the axis read is five to the side.
    const auto opened =
        q::databases().open(qvx::testing::fresh_folder("line_handle_copies") / "other.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int other = std::get<int>(opened), work = 0, axis = axis_kind, defining = 4000001;
    Handle primary;
    Handle beside;
    Handle elsewhere;
    ASSERT_EQ(set_up_straight(primary.value, {0, 0, 0}, {10, 0, 0}), 0);
    ASSERT_EQ(set_up_straight(beside.value, {0, 5, 0}, {10, 5, 0}), 0);
    ASSERT_EQ(set_up_straight(elsewhere.value, {0, 2, 7}, {10, 2, 7}), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(primary.value, &other, &axis, &axis_number), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(beside.value, &other, &axis, &defining), 0);
    ASSERT_EQ(Y_QDB_GEO_GLN_WRITE(elsewhere.value, &work, &axis, &defining), 0);
    store_letter_a(*q::databases().find(other), 0, "", defining);

    QvxLineHandle read = nullptr;
    Y_QDB_GEO_GET_GLN(&other, &axis, &axis_number, &read, 0);
    ASSERT_NE(read, nullptr);
    Handle copy;
    Y_QDB_GEO_GLN_COPY(read, copy.value);
    Y_QDB_GEO_GLN_FREE(read);
    Handle secondary;
    ASSERT_EQ(Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(copy.value, secondary.value, 'A'), 1);
    EXPECT_EQ(point_at(secondary.value, 4), (std::vector<double>{4, 5, 0}));
}

TEST_F(LineHandles, AnswersTheNullHandleResults) {
    const int mode = 0, slot = 0, kind = 3, number = 1000001;
    double station = 5, value = 7;
    double vector[3] = {9, 9, 9}, other[3] = {9, 9, 9};
    EXPECT_EQ(Y_QDB_GEO_GAXIS_8(nullptr, &mode, &station, vector, nullptr, nullptr, nullptr, nullptr), 128);
    EXPECT_EQ(Y_QDB_GEO_GAXLOT_8(nullptr, &mode, vector, &station, &value), 128);
    EXPECT_EQ(station, 0);
    EXPECT_EQ(Y_QDB_GEO_GAXPLANE_8(nullptr, &mode, vector, other, &station, &value), 128);
    EXPECT_EQ(Y_QDB_GEO_GLN_WRITE(nullptr, &slot, &kind, &number), 128);
    EXPECT_EQ(Y_QDB_GEO_GLN_REVERSE(nullptr), 128);
    EXPECT_EQ(Y_QDB_GEO_GLN_TONURBS(nullptr), 128);
    EXPECT_EQ(Y_QDB_GEO_GLN_GET_BBOX(nullptr, vector, other), -1);
    EXPECT_EQ(vector[0], 9);
    EXPECT_EQ(add_secondary(nullptr, 'A'), -1);
    EXPECT_EQ(Y_QDB_GEO_GLN_CREATE_SYNCHRONIZED(nullptr, nullptr, nullptr), -1);
    double start = 1, end = 2;
    Y_QDB_GEO_GLN_DOMAIN(nullptr, &start, &end);
    EXPECT_EQ(start, 1);
    const void* records = &start;
    int count = 3;
    Y_QDB_GEO_GLN_GET_ATB(nullptr, &records, &count);
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(LineHandles, ApproximatesInCallsThatGoOnWhereTheCapacityRanOut) {
    Handle line;
    const int kind = 7;
    const double a[3] = {10, 0, 0}, b[3] = {-10, 0, 0}, through[3] = {0, 10, 0}, zero[3] = {};
    const double stations[2] = {};
    ASSERT_EQ(Y_QDB_GEO_GLN_SETUPARC(line.value, &kind, a, b, through, zero, stations), 0);
    const int mode = 0;
    const double tolerance = 0.001;
    double range[2] = {};
    Y_QDB_GEO_GLN_DOMAIN(line.value, &range[0], &range[1]);
    double start = range[0];
    int total = 0;
    for (int call = 0; call < 100 && start < range[1] - 1e-10; ++call) {
        int flags[8] = {};
        double points[32] = {};
        int count = 8;
        ASSERT_EQ(Y_QDB_GEO_GLN_POLYAPPROX(line.value, &mode, flags, points, &count, &start, &tolerance, range), 0);
        ASSERT_GT(count, 0);
        for (int k = 0; k < count; ++k) {
            EXPECT_NEAR(std::hypot(points[4 * k + 1], points[4 * k + 2]), 10, 1e-9);
        }
        total += count;
    }
    EXPECT_GT(total, 16);
    EXPECT_NEAR(start, range[1], 1e-9);
}

}  // namespace
}  // namespace qvx::geo
