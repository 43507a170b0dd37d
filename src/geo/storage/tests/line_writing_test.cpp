#include "qvx/geo/storage/line_writing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <variant>
#include <vector>

#include "line_fixture.h"
#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/testkit/faults.h"
#include "storage_fixture.h"
#include "test_files.h"

extern "C" {
void QDB_GEO_DATA_mp_QDB_GEO_GET_GLN(qvx::geo::Line** result, const int* slot, const int* kind, const int* number,
                                     const int* options);
int QDB_GEO_DATA_mp_QDB_GEO_WRITE_GLN(const qvx::geo::Line* item);
}

namespace qvx::geo {
namespace {

using namespace line_fixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr double pi = std::numbers::pi;

/// The kinds (word 0) of the records under a key.
std::vector<q::Word> kinds_of(const q::Database& database, q::Key key) {
    std::vector<q::Word> kinds;
    for (const q::Record& record : database.records(key)) {
        kinds.push_back(record.empty() ? 0 : record[0]);
    }
    return kinds;
}

LineHandle new_line(int slot, int kind, int number, int type, std::vector<LineSegment> segments) {
    LineHandle line = QDB_GEO_GLN_ALLOCATE(slot, kind, number);
    line->type = type;
    line->nseg = static_cast<int>(segments.size());
    line->smin = segments.front().s0;
    line->smax = segments.back().s1;
    line->tnorm = {0, 0, 1};
    line->geo = std::move(segments);
    return line;
}

/// Half a circle of radius 10 about the origin from (10, 0, 0) through (0, 10, 0), in four arcs.
std::vector<LineSegment> half_circle() {
    std::vector<LineSegment> arcs;
    constexpr double radius = 10;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double a0 = quarter * pi / 4;
        const double a1 = (quarter + 1) * pi / 4;
        LineSegment arc;
        arc.type = 1;
        arc.radius = radius;
        arc.s0 = radius * a0;
        arc.s1 = radius * a1;
        arc.du = arc.s1 - arc.s0;
        arc.p0 = {radius * std::cos(a0), radius * std::sin(a0), 0};
        arc.p1 = {radius * std::cos(a1), radius * std::sin(a1), 0};
        arc.t0 = {-std::sin(a0), std::cos(a0), 0};
        arc.t1 = {-std::sin(a1), std::cos(a1), 0};
        arcs.push_back(arc);
    }
    return arcs;
}

class LineWriting : public StorageTest {
  protected:
    /// The axis of slot 0 under `key`, read from `records` put there.
    static LineHandle stored_and_read(q::Key key, const std::vector<q::Record>& records) {
        put(key.high, key.low, records);
        return QDB_GEO_GET_GLN(0, key.high, key.low);
    }
};

TEST_F(LineWriting, WritesLinesThatReadBackAfterReopening) {
    const std::filesystem::path file = qvx::testing::fresh_folder("line_writing") / "lines.qdb";
    auto opened = q::databases().open(file, q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int slot = std::get<int>(opened);
    q::Database& database = *q::databases().find(slot);
    database.replace({31, 13}, std::vector<q::Record>{head(1, 2), double_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1)),
                                                      list({10}), reference(99)});

    const LineHandle straight = new_line(slot, 31, 12, line_type::straight, {segment({0, 0, 0}, {10, 0, 0}, 0, 10)});
    const LineHandle half = QDB_GEO_GLN_ALLOCATE(slot, 31, 13);
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*half, arc_setup::through_points | arc_setup::divided, {10, 0, 0}, {-10, 0, 0},
                                   {0, 10, 0}),
              GeoStatus::ok);
    ASSERT_EQ(half->geo.size(), 4u);
    half->plane = -3;
    LineHandle nurbs = new_line(slot, 3, 1000020, line_type::rational_nurbs_7,
                                {segment({0, 0, 0}, {4, 0, 0}, 0, 2), segment({4, 0, 0}, {8, 0, 0}, 2, 4)});
    nurbs->degree = 2;
    nurbs->nseg = 4;
    nurbs->knot = {0, 0, 2, 4, 4};
    nurbs->cpt_rows = 7;
    for (int point = 0; point < 4; ++point) {
        const double x = 2.0 * point + 0.125;
        for (const double value : {2 * x, 2 * (x + 1), 0.0, 2 * 0.5, 2 * 1.5, 2 * 2.5, 2.0}) {
            nurbs->cpt.push_back(value);
        }
    }
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*straight), GeoStatus::ok);
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*half), GeoStatus::ok);
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*nurbs), GeoStatus::ok);

    EXPECT_THAT(kinds_of(database, {31, 12}), ElementsAre(9, 1));
    EXPECT_THAT(kinds_of(database, {31, 13}), ElementsAre(0, 9, -1000013, 998));
    EXPECT_THAT(kinds_of(database, {3, 1000013}), ElementsAre(9, 181, 181, 181, 181));
    EXPECT_THAT(kinds_of(database, {3, 1000020}), ElementsAre(9, 7, 7, 190, 191, 191, 191, 191));
    ASSERT_TRUE(q::databases().close(slot));
    QDB_GEO_DATA_FREE();

    opened = q::databases().open(file, q::Access::read_only);
    ASSERT_EQ(std::get<int>(opened), slot);
    const LineHandle straight_read = QDB_GEO_GET_GLN(slot, 31, 12);
    ASSERT_TRUE(straight_read);
    EXPECT_EQ(straight_read->type, line_type::straight);
    EXPECT_EQ(straight_read->smin, 0);
    EXPECT_EQ(straight_read->smax, 10);
    EXPECT_EQ(straight_read->geo[0].p1, (Vec3{10, 0, 0}));

    const LineHandle half_read = QDB_GEO_GET_GLN(slot, 31, 13);
    ASSERT_TRUE(half_read && half_read->ref);
    const Line& axis = *half_read->ref;
    EXPECT_EQ(axis.nr, 1000013);
    EXPECT_EQ(axis.type, line_type::arcs);
    EXPECT_EQ(axis.plane, -3);
    ASSERT_EQ(axis.geo.size(), 4u);
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(std::memcmp(&axis.geo[index], &half->geo[index], sizeof(LineSegment)), 0) << index;
    }
    EXPECT_NEAR(half_read->smax, 10 * pi, 1e-5);
    EXPECT_THAT(half_read->attr, ElementsAre(1, 2));
    EXPECT_THAT(*half_read->list, ElementsAre(10));

    const LineHandle nurbs_read = QDB_GEO_GET_GLN(slot, 3, 1000020);
    ASSERT_TRUE(nurbs_read);
    EXPECT_EQ(nurbs_read->type, line_type::rational_nurbs_7);
    EXPECT_EQ(nurbs_read->degree, 2);
    EXPECT_EQ(nurbs_read->cpt_rows, 7);
    EXPECT_THAT(nurbs_read->knot, ElementsAreArray(nurbs->knot));
    ASSERT_EQ(nurbs_read->cpt.size(), nurbs->cpt.size());
    for (std::size_t index = 0; index < nurbs->cpt.size(); ++index) {
        EXPECT_NEAR(nurbs_read->cpt[index], nurbs->cpt[index], 1e-12) << index;
    }
    q::databases().close(slot);
}

TEST_F(LineWriting, WritesAStraightHeldWithSegmentKindZeroOrOneSoThatItReadsBack) {
    // The evaluation takes a segment of kind 0 as a straight, like kind 1; the records know only kind 1.
    for (const int held_kind : {0, 1}) {
        SCOPED_TRACE(held_kind);
        LineSegment straight = segment({1, 2, 0}, {11, 2, 0}, 0, 10);
        straight.type = held_kind;
        const int number = 40 + held_kind;
        const LineHandle line = new_line(0, 31, number, line_type::straight, {straight});
        const LineHandle axis = new_line(0, 3, axis_number_base + number, line_type::straight, {straight});
        EXPECT_EQ(QDB_GEO_WRITE_GLN(*line), GeoStatus::ok);
        EXPECT_EQ(QDB_GEO_WRITE_GLN(*axis), GeoStatus::ok);
        EXPECT_THAT(kinds_of(work(), {31, number}), ElementsAre(9, 1));
        EXPECT_THAT(kinds_of(work(), {3, axis_number_base + number}), ElementsAre(9, 181));
        QDB_GEO_DATA_FREE(0);
        for (const auto& [kind, read_number] : {std::pair{31, number}, std::pair{3, axis_number_base + number}}) {
            SCOPED_TRACE(kind);
            const LineHandle read = QDB_GEO_GET_GLN(0, kind, read_number);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->type, line_type::straight);
            ASSERT_EQ(read->geo.size(), 1u);
            const LineSegment& back = read->geo[0];
            EXPECT_EQ(back.type, 1);
            EXPECT_EQ(back.p0, straight.p0);
            EXPECT_EQ(back.p1, straight.p1);
            EXPECT_EQ(back.t0, straight.t0);
            EXPECT_EQ(back.s0, straight.s0);
            EXPECT_EQ(back.s1, straight.s1);
        }
    }
}

TEST_F(LineWriting, ALineReferringToAnAxisWritesNoAxis) {
    put(3, 1000007, {double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    const q::Record properties = q::testkit::RecordBuilder(std::size_t{26}).integer(0, 101).record();
    put(31, 7, {head(3, 4), properties, reference(1000007)});
    const LineHandle line = QDB_GEO_GET_GLN(0, 31, 7);
    ASSERT_TRUE(line);
    line->secondary = 3;
    const auto axis_before = work().records({3, 1000007});
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*line), GeoStatus::ok);
    EXPECT_THAT(kinds_of(work(), {31, 7}), ElementsAre(0, 9, -1000007, 101));
    EXPECT_EQ(work().records({31, 7})[2][1], 3) << "the line's own secondary letter";
    EXPECT_EQ(work().records({3, 1000007}), axis_before);
}

TEST_F(LineWriting, LinesKeptUnderTheKeysWrittenAreFetchedAsWritten) {
    // Line 13 refers to line 12, which refers to the straight axis 1000012; all three were kept when line 13
    // was fetched. Writing a half circle as line 12 rewrites both keys of line 12, and the kept three went on
    // along the straight.
    put(3, 1000012, {double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    put(31, 12, {head(3, 4), reference(1000012)});
    put(31, 13, {head(3, 4), reference(12)});
    ASSERT_TRUE(QDB_GEO_GET_GLN(0, 31, 13));
    const LineHandle half = new_line(0, 31, 12, line_type::arcs, half_circle());
    ASSERT_EQ(QDB_GEO_WRITE_GLN(*half), GeoStatus::ok);
    for (const auto& [kind, number] : {std::pair{31, 13}, std::pair{31, 12}, std::pair{3, 1000012}}) {
        SCOPED_TRACE(number);
        const LineHandle fetched = QDB_GEO_GET_GLN(0, kind, number);
        ASSERT_TRUE(fetched);
        const LineSegment& last = chain_end(*fetched).geo.back();
        EXPECT_NEAR(last.p1.x, -10, 1e-6);
        EXPECT_NEAR(last.s1, 10 * pi, 1e-5);
    }
}

TEST_F(LineWriting, LinesKeptUnderTheKeysWrittenLiveOnUntilTheSlotIsReleased) {
    // A caller of the getter that keeps lines holds them as the slot's; writing one freed it, and the
    // caller's next use of the line it had written read freed memory.
    put(3, 1000012, {double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    put(31, 13, {head(3, 4), reference(1000012)});
    const int slot = 0;
    const int axis_kind = 3;
    const int axis_number = 1000012;
    const int line_kind = 31;
    const int line_number = 13;
    const int keep = -1;
    Line* line = nullptr;
    Line* axis = nullptr;
    QDB_GEO_DATA_mp_QDB_GEO_GET_GLN(&line, &slot, &line_kind, &line_number, &keep);
    QDB_GEO_DATA_mp_QDB_GEO_GET_GLN(&axis, &slot, &axis_kind, &axis_number, &keep);
    ASSERT_TRUE(line && axis);
    const std::weak_ptr<Line> line_held = line->shared_from_this();
    const std::weak_ptr<Line> axis_held = axis->shared_from_this();
    axis->geo[0].p1 = {20, 0, 0};
    axis->geo[0].s1 = axis->smax = 20;
    axis->geo[0].du = 20;
    for (int write = 0; write < 2; ++write) {
        ASSERT_EQ(QDB_GEO_DATA_mp_QDB_GEO_WRITE_GLN(axis), 0);
        ASSERT_FALSE(axis_held.expired());
        ASSERT_FALSE(line_held.expired()) << "the line that refers to the axis written";
        EXPECT_EQ(axis->geo.size(), 1u);
        EXPECT_EQ(line->ref.get(), axis);
    }
    // The next fetch reads what was written.
    const LineHandle fetched = QDB_GEO_GET_GLN(0, 3, 1000012);
    ASSERT_TRUE(fetched);
    EXPECT_NE(fetched.get(), axis);
    EXPECT_EQ(fetched->smax, 20);
    QDB_GEO_DATA_FREE(0);
    EXPECT_TRUE(axis_held.expired());
    EXPECT_TRUE(line_held.expired());
}

TEST_F(LineWriting, KeepsTheAxisRecordsItDoesNotWrite) {
    const q::Record placement = q::testkit::RecordBuilder(std::size_t{47}).integer(0, 107).record();
    put(3, 1000012,
        {q::testkit::RecordBuilder(std::size_t{23}).integer(0, 0).integer(1, 77).record(), placement,
         secondary_axis(1, 2, 0), double_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1)), variable("W", 0, 1),
         q::Record{121}, q::Record{400, 1}});
    const LineHandle line = new_line(0, 31, 12, line_type::arcs,
                                     {segment({0, 0, 0}, {5, 0, 0}, 0, 5), segment({5, 0, 0}, {5, 5, 0}, 5, 10)});
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*line), GeoStatus::ok);
    // The one-word alignment entry is cut short of its values, so it too stays as it is.
    EXPECT_THAT(kinds_of(work(), {3, 1000012}), ElementsAre(0, 9, 181, 181, 107, 104, 110, 121, 400));
    EXPECT_EQ(work().records({3, 1000012})[0][1], 77);
}

/// `record` cut to `words` words.
q::Record cut(q::Record record, std::size_t words) {
    record.resize(words);
    return record;
}

TEST_F(LineWriting, ALineOrAxisSavedOverItsFileKeepsTheRecordsItsReadingPassedOver) {
    // Segments and entries cut short of their values are passed over when a line or axis is read, so the item
    // holds nothing of them, and saving it dropped them from the file without a word.
    const std::filesystem::path file = qvx::testing::fresh_folder("cut_records_saved") / "lines.qdb";
    auto opened = q::databases().open(file, q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int slot = std::get<int>(opened);
    q::Record alignment_entry(records::alignment_words, 0);
    alignment_entry[0] = kind::alignment;
    alignment_entry[4] = 0x3ff00000;  // the high word of 1.0
    q::Record vertical_entry(records::vertical_words, 0);
    vertical_entry[0] = kind::vertical;
    const q::Record older_alignment = q::testkit::RecordBuilder(24).integer(0, 101).real(3, 2.5f).record();
    const q::Record older_vertical = q::testkit::RecordBuilder(8).integer(0, 102).real(3, 1.5f).record();
    const q::Record straight = single_segment(segment({0, 0, 0}, {4, 0, 0}, 0, 4));
    struct Case {
        q::Key key;
        std::vector<q::Record> whole;  ///< read, and written back as they are
        std::vector<q::Record> passed_over;
    };
    const Case cases[] = {
        {{3, 1000040},
         {header({0, 0, 1}, {}, {}, "", 23), double_segment(segment({0, 0, 0}, {4, 0, 0}, 0, 4)),
          double_segment(segment({4, 0, 0}, {8, 0, 0}, 4, 8)), alignment_entry, vertical_entry},
         {cut(double_segment(segment({4, 0, 0}, {6, 0, 0}, 4, 6)), 30), cut(alignment_entry, 20),
          cut(vertical_entry, 9), cut(older_alignment, 10), cut(older_vertical, 5), cut(older_vertical, 1),
          cut(variable("W", 0, 2), 8)}},
        {{31, 40},
         {head(1, 2), straight},
         {cut(straight, 10), cut(double_segment(segment({4, 0, 0}, {6, 0, 0}, 4, 6)), 45)}},
    };
    for (const Case& c : cases) {
        std::vector<q::Record> stored = c.whole;
        stored.insert(stored.begin() + 2, c.passed_over.begin(), c.passed_over.end());
        q::databases().find(slot)->replace(c.key, stored);
    }

    std::vector<q::Record> saved_first[std::size(cases)];
    for (int save = 0; save < 2; ++save) {
        for (const Case& c : cases) {
            ASSERT_TRUE(QDB_GEO_GET_GLN(slot, c.key.high, c.key.low));
            ASSERT_EQ(QDB_GEO_WRITE_GLN(*QDB_GEO_GET_GLN(slot, c.key.high, c.key.low)), GeoStatus::ok);
        }
        ASSERT_TRUE(q::databases().close(slot));
        QDB_GEO_DATA_FREE();
        for (std::size_t index = 0; index < std::size(cases); ++index) {
            const Case& c = cases[index];
            SCOPED_TRACE(::testing::Message() << "save " << save << ", key " << c.key.high << ":" << c.key.low);
            // Read from the file by its own layout, not through the library.
            const std::vector<q::Record> saved = packed_records(
                "stored_records.py", std::to_string(c.key.high) + ":" + std::to_string(c.key.low), file.string());
            for (const q::Record& record : c.passed_over) {
                EXPECT_EQ(std::count(saved.begin(), saved.end(), record), 1) << "a record of kind " << record[0];
            }
            for (const q::Record& record : c.whole) {
                EXPECT_EQ(std::count(saved.begin(), saved.end(), record), record[0] == kind::header ? 0 : 1)
                    << "a record of kind " << record[0];
            }
            if (save == 0) {
                saved_first[index] = saved;
            } else {
                EXPECT_EQ(saved, saved_first[index]) << "saved again as it was read";
            }
        }
        opened = q::databases().open(file, q::Access::read_write);
        ASSERT_EQ(std::get<int>(opened), slot);
    }
    const LineHandle axis = QDB_GEO_GET_GLN(slot, 3, 1000040);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->geo.size(), 2u);
    EXPECT_EQ(axis->atb.size(), 1u);
    EXPECT_EQ(axis->vtb.size(), 1u);
    const LineHandle line = QDB_GEO_GET_GLN(slot, 31, 40);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->geo.size(), 1u);
    EXPECT_THAT(line->attr, ElementsAre(1, 2));
    q::databases().close(slot);
}

/// The records a key holds in `file`, read by the file's own layout rather than through the library.
std::vector<q::Record> stored_under(const std::filesystem::path& file, q::Key key) {
    return packed_records("stored_records.py", std::to_string(key.high) + ":" + std::to_string(key.low),
                          file.string());
}

/// How many of `records` are of `record_kind`.
std::ptrdiff_t count_of_kind(const std::vector<q::Record>& records, q::Word record_kind) {
    return std::count_if(records.begin(), records.end(),
                         [&](const q::Record& record) { return !record.empty() && record[0] == record_kind; });
}

/// Control points of the second form at (x, 7, 7) with weight 3, one for each x.
std::vector<q::Record> second_form_points(std::initializer_list<double> xs) {
    std::vector<q::Record> points;
    for (const double x : xs) {
        q::Record point = control_point(3, {x, 7, 7});
        point[0] = kind::other_control_point;
        points.push_back(point);
    }
    return points;
}

TEST_F(LineWriting, AnAxisSavedOverItsFileKeepsTheRecordsOfKindsItsReadingDoesNotTake) {
    // The reading of an axis takes nothing of kinds it does not know and only counts the control points of the
    // second form, so saving the axis dropped them from the file without a word.
    const std::filesystem::path file = qvx::testing::fresh_folder("unread_records_saved") / "lines.qdb";
    auto opened = q::databases().open(file, q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    int slot = std::get<int>(opened);
    std::vector<q::Record> unknown;
    for (const q::Word record_kind : {8, 10, 55, 100, 180, 185, 189, 193, 250, 299}) {
        q::Record record(12, 0x3f800000);  // each word 1.0 in single precision
        record[0] = record_kind;
        unknown.push_back(record);
    }
    const q::Key segments_key{3, 1000041};
    std::vector<q::Record> stored = {header({0, 0, 1}, {}, {}, "", 23),
                                     double_segment(segment({0, 0, 0}, {4, 0, 0}, 0, 4))};
    stored.insert(stored.end(), unknown.begin(), unknown.begin() + 5);
    stored.push_back(double_segment(segment({4, 0, 0}, {8, 0, 0}, 4, 8)));
    stored.insert(stored.end(), unknown.begin() + 5, unknown.end());
    q::databases().find(slot)->replace(segments_key, stored);
    // A rational curve of five control points, of which the second and the last are of the second form, the
    // last in its older kind.
    LineSegment span = segment({0, 0, 0}, {10, 0, 0}, 0, 10, 2);
    span.type = line_type::rational_nurbs;
    const q::Record second_form = second_form_points({7.0}).front();
    const q::Record older_second_form = q::testkit::RecordBuilder(8).integer(0, 92).real(3, 8.0f).record();
    const q::Key nurbs_key{3, 1000042};
    const std::vector<q::Record> nurbs = {header({0, 0, 1}, {}, {}, "", 23),
                                          single_segment(span, records::axis_header_words),
                                          knots(2, {0, 0, 0.3, 0.6, 1, 1}),
                                          control_point(1, {0, 0, 0}),
                                          second_form,
                                          control_point(2, {5, 5, 0}),
                                          control_point(1, {10, 0, 0}),
                                          older_second_form};
    q::databases().find(slot)->replace(nurbs_key, nurbs);
    q::databases().find(slot)->replace({3, 1000043}, nurbs);

    std::vector<q::Record> saved_first[2];
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(::testing::Message() << "save " << save);
        for (const q::Key key : {segments_key, nurbs_key}) {
            ASSERT_TRUE(QDB_GEO_GET_GLN(slot, key.high, key.low));
            ASSERT_EQ(QDB_GEO_WRITE_GLN(*QDB_GEO_GET_GLN(slot, key.high, key.low)), GeoStatus::ok);
        }
        if (save == 0) {
            // Where the item's last points are no longer those read, the item's points are written instead.
            const LineHandle moved = QDB_GEO_GET_GLN(slot, 3, 1000043);
            ASSERT_TRUE(moved);
            ASSERT_EQ(moved->cpt_columns(), 5);
            for (const int column : {3, 4}) {
                moved->cpt_at(0, column) = 1;
                moved->cpt_at(3, column) = 1;
            }
            ASSERT_EQ(QDB_GEO_WRITE_GLN(*moved), GeoStatus::ok);
        }
        ASSERT_TRUE(q::databases().close(slot));
        QDB_GEO_DATA_FREE();
        const std::vector<q::Record> segments_saved = stored_under(file, segments_key);
        for (const q::Record& record : unknown) {
            EXPECT_EQ(std::count(segments_saved.begin(), segments_saved.end(), record), 1)
                << "a record of kind " << record[0];
        }
        const std::vector<q::Record> nurbs_saved = stored_under(file, nurbs_key);
        EXPECT_EQ(count_of_kind(nurbs_saved, kind::control_point), 3);
        EXPECT_EQ(std::count(nurbs_saved.begin(), nurbs_saved.end(), second_form), 1);
        EXPECT_EQ(std::count(nurbs_saved.begin(), nurbs_saved.end(), older_second_form), 1);
        const std::vector<q::Record> moved_saved = stored_under(file, {3, 1000043});
        EXPECT_EQ(count_of_kind(moved_saved, kind::control_point), 5);
        EXPECT_EQ(count_of_kind(moved_saved, kind::other_control_point) + count_of_kind(moved_saved, 92), 0);
        if (save == 0) {
            saved_first[0] = segments_saved;
            saved_first[1] = nurbs_saved;
        } else {
            EXPECT_EQ(segments_saved, saved_first[0]) << "saved again as it was read";
            EXPECT_EQ(nurbs_saved, saved_first[1]) << "saved again as it was read";
        }
        opened = q::databases().open(file, q::Access::read_write);
        slot = std::get<int>(opened);
    }
    const LineHandle axis = QDB_GEO_GET_GLN(slot, segments_key.high, segments_key.low);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->geo.size(), 2u);
    // Read back, the curve has its five points as first read: the second form's at the origin with weight 0.
    const LineHandle curve = QDB_GEO_GET_GLN(slot, nurbs_key.high, nurbs_key.low);
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->cpt_columns(), 5);
    EXPECT_EQ(curve->nseg, 5);
    const std::vector<double> points(curve->cpt.begin(), curve->cpt.end());
    EXPECT_THAT(points, ElementsAreArray<double>({0, 0, 0, 1, 10, 10, 0, 2, 10, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    q::databases().close(slot);
}

TEST_F(LineWriting, AnAxisKeepsThePointsOfTheSecondFormItStillHoldsAsReadWhereItsOtherPointsChange) {
    // The points of the second form are read as points at the origin with weight 0, and come last. Written as
    // points of the first form they read back with weight 1: a real point at the origin, which moves the curve.
    const std::vector<q::Record> second_form = second_form_points({7.0, 8.0, 9.0});
    const auto stored_with = [&](int type, std::size_t second_form_count) {
        LineSegment span = segment({0, 0, 0}, {10, 0, 0}, 0, 10, 2);
        span.type = type;
        std::vector<q::Record> stored = {header({0, 0, 1}, {}, {}, "", 23),
                                         single_segment(span, records::axis_header_words),
                                         knots(2, {0, 0, 0.3, 0.6, 1, 1}), control_point(1, {0, 0, 0})};
        stored.insert(stored.end(), second_form.begin(), second_form.begin() + second_form_count);
        for (std::size_t first_form = 1; first_form < 5 - second_form_count; ++first_form) {
            stored.push_back(control_point(2, {5.0 * first_form, 5, 0}));
        }
        return stored;
    };
    struct Case {
        const char* what;
        int type;
        std::size_t second_form_count;     ///< the last points of five
        std::vector<int> edited;           ///< columns given the point (1, 2, 3) with weight 1
        GeoStatus answer;
        std::size_t second_form_kept;      ///< the last of the stored ones, in their place
        int removed = -1;                  ///< a column removed after the edits
    };
    const Case cases[] = {
        // Some of them held but not all: each reads as the same point, so the item cannot tell which are left.
        // Removing the last or the middle one wrote the first two back as the last two stored and lost the first;
        // making the first one its own is the same to the item as adding a point before them and removing the
        // last.
        {"the first of three edited", line_type::rational_nurbs, 3, {2}, GeoStatus::failed, 0},
        {"the first two of three edited", line_type::rational_nurbs, 3, {2, 3}, GeoStatus::failed, 0},
        {"the last of three removed", line_type::rational_nurbs, 3, {}, GeoStatus::failed, 0, 4},
        {"the middle of three removed", line_type::rational_nurbs, 3, {}, GeoStatus::failed, 0, 3},
        {"the first of three removed", line_type::rational_nurbs, 3, {}, GeoStatus::failed, 0, 2},
        {"the last of three removed, unweighted", line_type::nurbs, 3, {}, GeoStatus::failed, 0, 4},
        {"the only one removed", line_type::rational_nurbs, 1, {}, GeoStatus::ok, 0, 4},
        {"the middle of three edited", line_type::rational_nurbs, 3, {3}, GeoStatus::failed, 0},
        {"the last of two edited", line_type::rational_nurbs, 2, {4}, GeoStatus::failed, 0},
        {"the last of three edited", line_type::rational_nurbs, 3, {4}, GeoStatus::failed, 0},
        {"both of two given", line_type::rational_nurbs, 2, {3, 4}, GeoStatus::ok, 0},
        {"a point before them edited", line_type::rational_nurbs, 2, {1}, GeoStatus::ok, 2},
        // Without weights a point at the origin reads back as it is.
        {"the last of two edited, unweighted", line_type::nurbs, 2, {4}, GeoStatus::ok, 0},
    };
    int number = 1000070;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const q::Key key{3, ++number};
        const std::vector<q::Record> stored = stored_with(each.type, each.second_form_count);
        const LineHandle read = stored_and_read(key, stored);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->cpt_columns(), 5);
        for (const int column : each.edited) {
            for (int row = 0; row < read->cpt_rows; ++row) {
                read->cpt_at(row, column) = row == 3 ? 1 : row + 1;
            }
        }
        if (each.removed >= 0) {
            const auto at = read->cpt.begin() + read->cpt_rows * each.removed;
            read->cpt.erase(at, at + read->cpt_rows);
            read->knot = {0, 0, 0.5, 1, 1};
            read->nseg = read->cpt_columns();
        }
        const std::vector<double> edited = read->cpt;
        const GeoStatus answer = QDB_GEO_WRITE_GLN(*read);
        EXPECT_EQ(answer, each.answer);
        if (answer != each.answer) {
            continue;
        }
        const std::vector<q::Record> written = work().records(key);
        if (each.answer != GeoStatus::ok) {
            EXPECT_EQ(written, stored) << "nothing written";
            continue;
        }
        const std::vector<q::Record> kept(second_form.begin() + static_cast<std::ptrdiff_t>(each.second_form_count -
                                                                                           each.second_form_kept),
                                          second_form.begin() + static_cast<std::ptrdiff_t>(each.second_form_count));
        EXPECT_EQ(count_of_kind(written, kind::other_control_point), static_cast<std::ptrdiff_t>(kept.size()));
        EXPECT_TRUE(std::search(written.begin(), written.end(), kept.begin(), kept.end()) != written.end());
        QDB_GEO_DATA_FREE(0);
        const LineHandle back = QDB_GEO_GET_GLN(0, key.high, key.low);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->cpt, edited) << "read back with the points written";
    }
}

TEST_F(LineWriting, AnAxisKeepsThePointsOfTheSecondFormItHoldsAsReadWherePointsAreAddedOrRemovedBeforeThem) {
    // The points of the second form were looked for at the columns they were read into, so a point removed
    // before them left the first of them written as a point of the first form, read back with weight 1.
    const std::vector<q::Record> second_form = second_form_points({7.0, 8.0});
    LineSegment span = segment({0, 0, 0}, {10, 0, 0}, 0, 10, 2);
    span.type = line_type::rational_nurbs;
    std::vector<q::Record> stored = {header({0, 0, 1}, {}, {}, "", 23),
                                     single_segment(span, records::axis_header_words),
                                     knots(2, {0, 0, 0.3, 0.6, 1, 1}), control_point(1, {0, 0, 0}),
                                     control_point(2, {5, 5, 0}), control_point(2, {10, 5, 0})};
    stored.insert(stored.end(), second_form.begin(), second_form.end());
    const std::vector<double> added{-5, 1, 0, 1};
    struct Case {
        const char* what;
        int at;       ///< the column added or removed
        bool remove;  ///< else a point (-5, 1, 0) is added there
        GeoStatus answer;
    };
    const Case cases[] = {
        {"the first point removed", 0, true, GeoStatus::ok},
        {"the third point removed", 2, true, GeoStatus::ok},
        {"a point added first", 0, false, GeoStatus::ok},
        {"a point added before them", 3, false, GeoStatus::ok},
        // Behind them the points of the second form would have to be written before one of the axis's own.
        {"a point added last", 5, false, GeoStatus::failed},
    };
    int number = 1000080;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const q::Key key{3, ++number};
        const LineHandle read = stored_and_read(key, stored);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->cpt_columns(), 5);
        ASSERT_EQ(read->cpt_rows, 4);
        const auto at = read->cpt.begin() + 4 * each.at;
        if (each.remove) {
            read->cpt.erase(at, at + 4);
            read->knot = {0, 0, 0.5, 1, 1};
        } else {
            read->cpt.insert(at, added.begin(), added.end());
            read->knot = {0, 0, 0.25, 0.5, 0.75, 1, 1};
        }
        read->nseg = read->cpt_columns();
        const std::vector<double> edited = read->cpt;
        ASSERT_EQ(QDB_GEO_WRITE_GLN(*read), each.answer);
        const std::vector<q::Record> written = work().records(key);
        if (each.answer != GeoStatus::ok) {
            EXPECT_EQ(written, stored) << "nothing written";
            continue;
        }
        EXPECT_EQ(count_of_kind(written, kind::other_control_point), 2);
        QDB_GEO_DATA_FREE(0);
        const LineHandle back = QDB_GEO_GET_GLN(0, key.high, key.low);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->cpt, edited) << "read back with the points written";
        QDB_GEO_DATA_FREE(0);
    }
}

TEST_F(LineWriting, ANurbsAxisMadeALineOfSegmentsReadsBackAsTheSegmentsWritten) {
    // A line of segments kept the knots and control points its key held, and read back as the curve of those
    // points: its number of segments, domain and points those of the NURBS line it had been.
    LineSegment span = segment({0, 0, 0}, {10, 0, 0}, 0, 10, 2);
    span.type = line_type::rational_nurbs;
    const q::Record second_form = second_form_points({7.0}).front();
    const std::vector<q::Record> stored = {header({0, 0, 1}, {}, {}, "", 23),
                                           single_segment(span, records::axis_header_words),
                                           knots(2, {0, 0, 0.3, 0.6, 1, 1}),
                                           control_point(1, {0, 0, 0}),
                                           control_point(2, {5, 5, 0}),
                                           control_point(1, {10, 0, 0}),
                                           second_form};
    // With its points left and one segment a point, the line looks as a line of segments read with its key's
    // points does: only the key's form tells them apart.
    const struct {
        const char* what;
        bool points_cleared;
        int segments;
    } cases[] = {{"points cleared", true, 2}, {"points left", false, 2}, {"points left, one segment each", false, 4}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        put(3, 1000090, stored);
        const LineHandle read = QDB_GEO_GET_GLN(0, 3, 1000090);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->cpt_columns(), 4);
        read->type = line_type::arcs;
        read->geo.clear();
        for (int index = 0; index < each.segments; ++index) {
            const double from = 2.5 * index;
            read->geo.push_back(segment({from, 0, 0}, {from + 2.5, 0, 0}, from, from + 2.5));
        }
        read->nseg = each.segments;
        read->smin = 0;
        read->smax = 2.5 * each.segments;
        if (each.points_cleared) {
            read->knot.clear();
            read->cpt.clear();
            read->cpt_rows = 0;
        }
        ASSERT_EQ(QDB_GEO_WRITE_GLN(*read), GeoStatus::ok);
        const std::vector<q::Record> written = work().records({3, 1000090});
        for (const q::Word curve_kind : {kind::knots, kind::control_point, kind::other_control_point}) {
            EXPECT_EQ(count_of_kind(written, curve_kind), 0) << "records of kind " << curve_kind;
        }
        QDB_GEO_DATA_FREE(0);
        const LineHandle back = QDB_GEO_GET_GLN(0, 3, 1000090);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->nseg, each.segments);
        EXPECT_EQ(back->geo.size(), static_cast<std::size_t>(each.segments));
        EXPECT_EQ(back->smax, 2.5 * each.segments);
        EXPECT_TRUE(back->cpt.empty());
        EXPECT_TRUE(back->knot.empty());
        QDB_GEO_DATA_FREE(0);
    }
}

/// What an axis read back holds of its geometry and tables.
struct AxisReading {
    int type;
    int nseg;
    double smin;
    double smax;
    std::vector<double> knots;
    std::vector<double> points;
    std::vector<AlignmentEntry> alignment;
    std::vector<VerticalEntry> vertical;
    friend bool operator==(const AxisReading&, const AxisReading&) = default;
};

std::optional<AxisReading> axis_reading(int slot, q::Key key) {
    const LineHandle axis = QDB_GEO_GET_GLN(slot, key.high, key.low);
    if (!axis) {
        return std::nullopt;
    }
    return AxisReading{axis->type, axis->nseg, axis->smin, axis->smax, axis->knot, axis->cpt, axis->atb, axis->vtb};
}

TEST_F(LineWriting, AnAxisSavedOverItsFileKeepsItsLaterHeadsAndTheRecordsItsFormWritesNoneOf) {
    // Heads after the first, the control points of a line of segments (which counts them, and so reads them
    // as a curve of that many points) and the tables of a NURBS line were dropped when the axis was saved, and
    // the axis read back as another.
    const std::filesystem::path file = qvx::testing::fresh_folder("axis_forms_saved") / "lines.qdb";
    auto opened = q::databases().open(file, q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    int slot = std::get<int>(opened);
    const q::Record later_head = q::testkit::RecordBuilder(23).integer(0, 0).integer(1, 77).integer(22, 5).record();
    const q::Record short_head = q::testkit::RecordBuilder(3).integer(0, 0).integer(2, 9).record();
    const q::Record second_form = q::testkit::RecordBuilder(16).integer(0, kind::other_control_point).real8(2, 4).record();
    const q::Record older_second_form = q::testkit::RecordBuilder(4).integer(0, 92).real(2, 1.5f).record();
    const q::Record stray_point = control_point(1, {1, 2, 3});
    q::Record alignment(records::alignment_words, 0x01020304);
    alignment[0] = kind::alignment;
    q::Record vertical(records::vertical_words, 0x05060708);
    vertical[0] = kind::vertical;
    LineSegment span = segment({0, 0, 0}, {10, 0, 0}, 0, 10, 2);
    span.type = line_type::rational_nurbs;
    const std::vector<q::Record> curve = {header({0, 0, 1}, {}, {}, "", 23),
                                          single_segment(span, records::axis_header_words),
                                          knots(2, {0, 0, 0.5, 1}),
                                          control_point(1, {0, 0, 0}),
                                          control_point(2, {5, 5, 0}),
                                          control_point(1, {10, 0, 0})};
    const std::vector<q::Record> straights = {header({0, 0, 1}, {}, {}, "", 23),
                                              double_segment(segment({0, 0, 0}, {4, 0, 0}, 0, 4)),
                                              double_segment(segment({4, 0, 0}, {8, 3, 0}, 4, 9))};
    struct Case {
        const char* what;
        std::vector<q::Record> stored;
        std::vector<q::Record> kept;  ///< each found once in the file saved, as stored
    };
    const auto with = [](std::vector<q::Record> records, std::initializer_list<std::pair<std::size_t, q::Record>> added) {
        for (const auto& placed : added) {
            records.insert(records.begin() + static_cast<std::ptrdiff_t>(placed.first), placed.second);
        }
        return records;
    };
    const Case cases[] = {
        {"heads among segments", with(straights, {{0, head(1, 2)}, {2, later_head}, {4, short_head}}),
         {head(1, 2), later_head, short_head}},
        {"heads among control points", with(curve, {{4, later_head}, {6, head(3, 4)}}), {later_head, head(3, 4)}},
        {"a second form point after segments", with(straights, {{3, second_form}}), {second_form}},
        {"an older second form point before segments", with(straights, {{1, older_second_form}}), {older_second_form}},
        {"knots and a point among segments", with(straights, {{2, knots(1, {0, 0.5})}, {1, stray_point}}),
         {knots(1, {0, 0.5}), stray_point}},
        {"tables of a curve", with(curve, {{2, alignment}, {6, vertical}}), {alignment, vertical}},
    };
    std::vector<q::Key> keys;
    for (const Case& each : cases) {
        keys.push_back({3, 1000060 + static_cast<int>(keys.size())});
        q::databases().find(slot)->replace(keys.back(), each.stored);
    }
    std::vector<std::optional<AxisReading>> first_read;
    for (const q::Key key : keys) {
        first_read.push_back(axis_reading(slot, key));
    }
    std::vector<std::vector<q::Record>> saved_first(keys.size());
    for (int save = 0; save < 2; ++save) {
        for (std::size_t index = 0; index < keys.size(); ++index) {
            SCOPED_TRACE(::testing::Message() << cases[index].what << ", save " << save);
            ASSERT_TRUE(first_read[index]);
            const LineHandle axis = QDB_GEO_GET_GLN(slot, keys[index].high, keys[index].low);
            ASSERT_TRUE(axis);
            ASSERT_EQ(QDB_GEO_WRITE_GLN(*axis), GeoStatus::ok);
        }
        ASSERT_TRUE(q::databases().close(slot));
        QDB_GEO_DATA_FREE();
        opened = q::databases().open(file, q::Access::read_write);
        slot = std::get<int>(opened);
        for (std::size_t index = 0; index < keys.size(); ++index) {
            SCOPED_TRACE(::testing::Message() << cases[index].what << ", save " << save);
            const std::vector<q::Record> saved = stored_under(file, keys[index]);
            for (const q::Record& record : cases[index].kept) {
                EXPECT_EQ(std::count(saved.begin(), saved.end(), record), 1) << "a record of kind " << record[0];
            }
            EXPECT_EQ(axis_reading(slot, keys[index]), first_read[index]) << "read back as first read";
            if (save == 0) {
                saved_first[index] = saved;
            } else {
                EXPECT_EQ(saved, saved_first[index]) << "saved again as it was read";
            }
        }
    }
    q::databases().close(slot);
}

TEST_F(LineWriting, RefusesToLoseAnEditOfTheKnotsOrPointsALineOfSegmentsKeepsAsStored) {
    // An axis of two straights that also holds knots and two control points, which it reads as a curve over the
    // knots' domain. It writes no knots or points of its own but keeps those stored, so a point or knot edited
    // in the item was written back as stored and the write answered ok: the edit was lost.
    const std::vector<q::Record> stored = {header({0, 0, 1}, {}, {}, "", 23),
                                           double_segment(segment({0, 0, 0}, {4, 0, 0}, 0, 4)),
                                           double_segment(segment({4, 0, 0}, {8, 3, 0}, 4, 9)),
                                           knots(1, {0, 1}),
                                           control_point(1, {0, 0, 0}),
                                           control_point(1, {8, 3, 0})};
    struct Case {
        const char* what;
        void (*edit)(Line&);
        GeoStatus answer;
    };
    const Case cases[] = {
        {"nothing edited", [](Line&) {}, GeoStatus::ok},
        {"a segment moved", [](Line& axis) { axis.geo[1].p1.y = 4; }, GeoStatus::ok},
        {"a control point edited", [](Line& axis) { axis.cpt_at(1, 1) = 5; }, GeoStatus::failed},
        {"a knot edited", [](Line& axis) { axis.knot[1] = 2; }, GeoStatus::failed},
    };
    int number = 1000100;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const q::Key key{3, ++number};
        const LineHandle read = stored_and_read(key, stored);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->cpt_columns(), 2);
        ASSERT_EQ(read->smax, 1);
        each.edit(*read);
        const std::vector<double> points = read->cpt;
        const std::vector<double> knot_values = read->knot;
        ASSERT_EQ(QDB_GEO_WRITE_GLN(*read), each.answer);
        const std::vector<q::Record> written = work().records(key);
        if (each.answer != GeoStatus::ok) {
            EXPECT_EQ(written, stored) << "nothing written";
            continue;
        }
        QDB_GEO_DATA_FREE(0);
        const LineHandle back = QDB_GEO_GET_GLN(0, key.high, key.low);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->cpt, points);
        EXPECT_EQ(back->knot, knot_values);
        EXPECT_EQ(back->smax, 1) << "the knots' domain kept";
        QDB_GEO_DATA_FREE(0);
    }
}

TEST_F(LineWriting, WritesRationalAndOlderSegmentsSoThatTheyReadBack) {
    // Made rational by a projective map: its spans still carry type 5.
    LineSegment span = segment({0, 0, 0}, {4, 0, 0}, 0, 4);
    span.type = line_type::nurbs;
    LineHandle rational = new_line(0, 3, 1000030, line_type::rational_nurbs, {span});
    rational->degree = 1;
    rational->nseg = 2;
    rational->knot = {0, 4};
    rational->cpt_rows = 4;
    rational->cpt = {0, 0, 0, 2, 8, 0, 0, 2};
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*rational), GeoStatus::ok);
    const LineHandle rational_read = QDB_GEO_GET_GLN(0, 3, 1000030);
    ASSERT_TRUE(rational_read);
    EXPECT_EQ(rational_read->type, line_type::rational_nurbs);
    EXPECT_THAT(rational_read->cpt, ElementsAre(0, 0, 0, 2, 8, 0, 0, 2));

    // A weight that reads back as 1, or an unweighted point beyond the largest number, was written as ok
    // and read back as another line: (4, 2, 0) of weight 1e-7 came back of weight 1, and (1, 0, 0) of weight
    // 1e-310 as infinite. Such a line is refused, its key kept.
    for (const std::array<double, 4> tiny : {std::array{4e-7, 2e-7, 0.0, 1e-7}, std::array{1.0, 0.0, 0.0, 1e-310}}) {
        SCOPED_TRACE(tiny[3]);
        LineHandle kept = QDB_GEO_GLN_ALLOCATE(0, 3, 1000030);
        QDB_GEO_GLN_COPY(*rational, *kept);
        std::copy(tiny.begin(), tiny.end(), kept->cpt.begin() + 4);
        EXPECT_EQ(QDB_GEO_WRITE_GLN(*kept), GeoStatus::failed);
        QDB_GEO_DATA_FREE(0);
        EXPECT_THAT(QDB_GEO_GET_GLN(0, 3, 1000030)->cpt, ElementsAre(0, 0, 0, 2, 8, 0, 0, 2));
    }

    // Every segment type in double precision; the older form 6 is evaluated, and so written, as a cubic.
    LineSegment alignment = segment({0, 0, 0}, {1, 0, 0}, 0, 1);
    alignment.type = 2;
    alignment.subtype = 3;
    LineSegment spiral = segment({1, 0, 0}, {2, 0, 0}, 1, 2);
    spiral.type = 4;
    LineSegment older = segment({2, 0, 0}, {3, 0, 0}, 2, 3);
    older.type = 6;
    const LineHandle with_older =
        new_line(0, 31, 31, 4, {alignment, spiral, older, segment({3, 0, 0}, {4, 0, 0}, 3, 4, 5)});
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*with_older), GeoStatus::ok);
    EXPECT_THAT(kinds_of(work(), {3, 1000031}), ElementsAre(9, 182, 184, 183, 181));
    QDB_GEO_DATA_FREE(0);
    const LineHandle with_older_read = QDB_GEO_GET_GLN(0, 31, 31);
    ASSERT_TRUE(with_older_read && with_older_read->ref);
    EXPECT_EQ(with_older_read->type, 4);
    const std::vector<LineSegment>& read_segments = with_older_read->ref->geo;
    ASSERT_EQ(read_segments.size(), 4u);
    EXPECT_EQ(read_segments[0].subtype, 3);
    std::vector<int> read_types;
    for (const LineSegment& read_segment : read_segments) {
        read_types.push_back(read_segment.type);
    }
    EXPECT_THAT(read_types, ElementsAre(2, 4, 3, 1));
}

TEST_F(LineWriting, SplitsLongKnotVectors) {
    LineSegment span = segment({0, 0, 0}, {1, 0, 0}, 0, 1);
    span.type = line_type::nurbs;
    LineHandle nurbs = new_line(0, 3, 1000040, line_type::nurbs, {span});
    nurbs->degree = 3;
    nurbs->nseg = 298;
    nurbs->cpt_rows = 3;
    nurbs->cpt.assign(3 * 298, 0.0);
    for (int knot = 0; knot < 310; ++knot) {
        nurbs->knot.push_back(knot);
    }
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*nurbs), GeoStatus::ok);
    const auto written = work().records({3, 1000040});
    ASSERT_GT(written.size(), 3u);
    EXPECT_EQ(written[2].size(), 2u + 2 * 256);
    EXPECT_EQ(written[3].size(), 2u + 2 * 44);
    EXPECT_EQ(written[3][1], 3);
}

TEST_F(LineWriting, RefusesANurbsAxisWhoseKnotsOrDegreeDoNotReadBack) {
    // Too few knots for the points, or a degree below 1 or not below the points, were written and answered as
    // written over the axis stored, which then could no longer be read.
    const struct {
        int knots;
        int degree;
        bool written;
    } cases[] = {{14, 3, true}, {20, 3, true}, {10, 3, false}, {0, 3, false},
                 {14, 0, false}, {14, -2, false}, {30, 12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.knots << " knots, degree " << c.degree);
        geometry_store().reset();
        LineSegment span = segment({0, 0, 0}, {1, 0, 0}, 0, 1);
        span.type = line_type::nurbs;
        LineHandle stored = new_line(0, 3, 1000041, line_type::straight, {segment({0, 0, 0}, {5, 0, 0}, 0, 5)});
        ASSERT_EQ(QDB_GEO_WRITE_GLN(*stored), GeoStatus::ok);
        const auto before = work().records({3, 1000041});
        LineHandle nurbs = new_line(0, 3, 1000041, line_type::nurbs, {span});
        nurbs->degree = c.degree;
        nurbs->nseg = 12;
        nurbs->cpt_rows = 3;
        nurbs->cpt.assign(3 * 12, 0.0);
        for (int point = 0; point < 12; ++point) {
            nurbs->cpt[3 * static_cast<std::size_t>(point)] = point;
        }
        for (int knot = 0; knot < c.knots; ++knot) {
            nurbs->knot.push_back(knot);
        }
        EXPECT_EQ(QDB_GEO_WRITE_GLN(*nurbs), c.written ? GeoStatus::ok : GeoStatus::failed);
        if (c.written) {
            const LineHandle read = QDB_GEO_GET_GLN(0, 3, 1000041, 0);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->degree, c.degree);
        } else {
            EXPECT_EQ(work().records({3, 1000041}), before);
        }
    }
}

TEST_F(LineWriting, FailsWithoutTouchingTheKeys) {
    put(31, 5, {head(1, 2)});
    const LineHandle line = new_line(0, 31, 5, line_type::arcs, half_circle());
    {
        q::testkit::InjectedFaults faults(work(), {.writes_before_failure = 0});
        EXPECT_EQ(QDB_GEO_WRITE_GLN(*line), GeoStatus::failed);
    }
    EXPECT_THAT(kinds_of(work(), {31, 5}), ElementsAre(0));
    EXPECT_FALSE(work().contains({3, 1000005}));
    {
        // The line's write fails after its axis's: neither is written.
        q::testkit::InjectedFaults faults(work(), {.writes_before_failure = 1});
        EXPECT_EQ(QDB_GEO_WRITE_GLN(*line), GeoStatus::failed);
    }
    EXPECT_THAT(kinds_of(work(), {31, 5}), ElementsAre(0));
    EXPECT_FALSE(work().contains({3, 1000005}));
    {
        q::testkit::InjectedFaults faults(work(), {.reads_before_failure = 0});
        EXPECT_EQ(QDB_GEO_WRITE_GLN(*line), GeoStatus::failed);
    }

    const LineHandle empty = QDB_GEO_GLN_ALLOCATE(0, 31, 6);
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*empty), GeoStatus::failed);
    const LineHandle other_kind = new_line(0, 30, 6, line_type::straight, {segment({0, 0, 0}, {1, 0, 0}, 0, 1)});
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*other_kind), GeoStatus::failed);
    EXPECT_FALSE(work().contains({31, 6}));
}

TEST_F(LineWriting, RefusesALineWhoseSinglePrecisionRecordsCannotHoldItsValues) {
    // The own straight of a structural line and its stations on an axis are stored in single precision: a
    // finite value beyond the largest float was written as infinite and the line answered written, to be read
    // back as another line. Values that round to a float are written.
    constexpr double beyond = 1e39;
    constexpr double largest = std::numeric_limits<float>::max();
    const auto half_circle_to = [](double end) {
        std::vector<LineSegment> arcs = half_circle();
        arcs.back().s1 = end;
        arcs.back().du = end - arcs.back().s0;
        return arcs;
    };
    struct Case {
        const char* what;
        LineHandle line;
        GeoStatus status;
    };
    const Case cases[] = {
        {"own straight", new_line(0, 31, 7, line_type::straight, {segment({0, 0, 0}, {beyond, 0, 0}, 0, beyond)}),
         GeoStatus::failed},
        {"own straight at the largest float",
         new_line(0, 31, 8, line_type::straight, {segment({0, 0, 0}, {largest, 0, 0}, 0, largest)}), GeoStatus::ok},
        {"stations on its axis", new_line(0, 31, 9, line_type::arcs, half_circle_to(beyond)), GeoStatus::failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const q::Key key{31, c.line->nr};
        put(31, c.line->nr, {head(1, 2)});
        EXPECT_EQ(QDB_GEO_WRITE_GLN(*c.line), c.status);
        if (c.status == GeoStatus::failed) {
            EXPECT_THAT(kinds_of(work(), key), ElementsAre(0));
            EXPECT_FALSE(work().contains({3, 1000000 + c.line->nr}));
        }
    }
}

TEST_F(LineWriting, RefusesAStructuralLineWhoseNumberLeavesNoNumberForItsAxis) {
    // The line's own axis is numbered 1000000 above it: above 2146483647 that sum overflowed and below 0 it
    // fell short of the axes, and the line was answered written although it could not be read back; so was
    // a line numbered 0, which no reader takes, beside an axis numbered 1000000.
    for (const int number :
         {-5, -1000000, 0, std::numeric_limits<int>::min(), 2146483648, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(number);
        const LineHandle line = new_line(0, 31, number, line_type::arcs, half_circle());
        EXPECT_EQ(QDB_GEO_WRITE_GLN(*line), GeoStatus::failed);
        EXPECT_FALSE(work().contains({31, number}));
        EXPECT_TRUE(work().keys(3).empty());
    }
    const int highest = std::numeric_limits<int>::max() - axis_number_base;
    ASSERT_EQ(QDB_GEO_WRITE_GLN(*new_line(0, 31, highest, line_type::arcs, half_circle())), GeoStatus::ok);
    geometry_store().reset();
    const LineHandle read = QDB_GEO_GET_GLN(0, 31, highest);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->smax, 10 * pi, 1e-5);
}

TEST_F(LineWriting, AStructuralLineAboveTheStructuralNumbersLeavesAnotherAxisUnderItsAxisNumberAsItWas) {
    // A curved line numbered above 1000000 keeps its geometry on the axis 1000000 above it, where other axes
    // are numbered (derived lines from 2000001): the other axis there was replaced by the line's geometry, and
    // the write was answered done.
    std::vector<LineSegment> quarter = half_circle();
    quarter.resize(2);
    ASSERT_EQ(QDB_GEO_WRITE_GLN(*new_line(0, 3, 2'500'000, line_type::arcs, quarter)), GeoStatus::ok);
    const std::vector<q::Record> other_axis = work().records({3, 2'500'000});
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*new_line(0, 31, 1'500'000, line_type::arcs, half_circle())), GeoStatus::failed);
    EXPECT_EQ(work().records({3, 2'500'000}), other_axis);
    EXPECT_FALSE(work().contains({31, 1'500'000}));

    // Where its axis number is free, or already its own, the line is written, and written again.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        ASSERT_EQ(QDB_GEO_WRITE_GLN(*new_line(0, 31, 1'500'001, line_type::arcs, half_circle())), GeoStatus::ok);
        geometry_store().reset();
        const LineHandle read = QDB_GEO_GET_GLN(0, 31, 1'500'001);
        ASSERT_TRUE(read);
        EXPECT_NEAR(read->smax, 10 * pi, 1e-5);
    }
}

TEST_F(LineWriting, RefusesALineOrAxisUnderANumberNoLineIsReadUnder) {
    // A straight structural line or an axis numbered below 1 was written and answered written, and then no
    // reader took it back; numbered 1 it is read back.
    for (const int kind : {31, 3}) {
        for (const bool curved : {false, true}) {
            for (const int number : {0, -1, std::numeric_limits<int>::min(), 1}) {
                SCOPED_TRACE(::testing::Message() << kind << " " << curved << " " << number);
                const LineHandle line =
                    curved ? new_line(0, kind, number, line_type::arcs, half_circle())
                           : new_line(0, kind, number, line_type::straight, {segment({0, 0, 0}, {10, 0, 0}, 0, 10)});
                const GeoStatus written = QDB_GEO_WRITE_GLN(*line);
                geometry_store().reset();
                const LineHandle read = QDB_GEO_GET_GLN(0, kind, number);
                EXPECT_EQ(written, number >= 1 ? GeoStatus::ok : GeoStatus::failed);
                ASSERT_EQ(read != nullptr, number >= 1);
                if (read) {
                    EXPECT_NEAR(read->smax, curved ? 10 * pi : 10, 1e-5);
                }
                EXPECT_EQ(work().contains({kind, number}), number >= 1);
                for (const int each : {3, 31}) {
                    for (const int key : work().keys(each)) {
                        work().erase({each, key});
                    }
                }
            }
        }
    }
}

TEST_F(LineWriting, AStructuralLineNotWrittenLeavesItsAxisAsItWas) {
    // The line's axis was written before the line: where the line's own write failed, the axis stayed
    // rewritten, and the line, still referring to it, read as the geometry that was not written.
    const LineHandle written = new_line(0, 31, 5, line_type::arcs, half_circle());
    ASSERT_EQ(QDB_GEO_WRITE_GLN(*written), GeoStatus::ok);
    const std::vector<q::Record> axis = work().records({3, 1000005});
    const std::vector<q::Record> line = work().records({31, 5});
    std::vector<LineSegment> quarter = half_circle();
    quarter.resize(2);
    const LineHandle refused = new_line(0, 31, 5, line_type::arcs, quarter);
    {
        q::testkit::InjectedFaults faults(work(), {.writes_before_failure = 1});
        EXPECT_EQ(QDB_GEO_WRITE_GLN(*refused), GeoStatus::failed);
    }
    EXPECT_EQ(work().records({3, 1000005}), axis);
    EXPECT_EQ(work().records({31, 5}), line);
    geometry_store().reset();
    const LineHandle read = QDB_GEO_GET_GLN(0, 31, 5);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->smax, 10 * pi, 1e-5);
}

}  // namespace
}  // namespace qvx::geo
