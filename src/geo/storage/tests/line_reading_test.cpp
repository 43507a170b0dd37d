#include "qvx/geo/storage/line_reading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "line_fixture.h"
#include "qvx/geo/evaluation/line_coordinate_systems.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/printer.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/record_builder.h"
#include "storage_fixture.h"

namespace qvx::geo {
namespace {

using namespace line_fixture;
using ::testing::DoubleNear;
using ::testing::ElementsAre;

/// The records of a NURBS axis of unit weights.
std::vector<q::Record> nurbs_axis(int degree, const std::vector<double>& knot_values, const std::vector<Vec3>& points) {
    LineSegment span = segment({0, 0, 0}, {10, 0, 0}, 0, 10);
    span.type = line_type::nurbs;
    std::vector<q::Record> records{single_segment(span, 23), knots(degree, knot_values)};
    for (const Vec3& point : points) {
        records.push_back(control_point(1, point));
    }
    return records;
}

class LineReading : public StorageTest {
  protected:
    static LineHandle line(int number, int options = line_option::defaults) {
        return QDB_GEO_GET_GLN(0, number > axis_number_base ? line_kind::axis : line_kind::structural, number, options);
    }
};

TEST_F(LineReading, ReadsAStraightLineWithItsDomainAndBox) {
    QDB_GEO_DATA_INIT(0);
    put(31, 12, {head(1, 2), single_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    const LineHandle straight = line(12);
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight->type, line_type::straight);
    EXPECT_EQ(straight->nseg, 1);
    EXPECT_EQ(straight->smin, 0);
    EXPECT_EQ(straight->smax, 10);
    EXPECT_THAT(straight->attr, ElementsAre(1, 2));
    EXPECT_EQ(straight->orient, 15);
    EXPECT_EQ(straight->plane, 3);
    EXPECT_EQ(straight->tnorm, (Vec3{0, 0, 1}));
    EXPECT_EQ(straight->cbox.centre, (Vec3{5, 0, 0}));
    EXPECT_EQ(straight->cbox.half_extents, (Vec3{5, 0, 0}));
    EXPECT_EQ(straight->geo[0].extra2, 0);
    EXPECT_EQ(straight, line(12)) << "a kept line is found again";
    EXPECT_THAT(octree_keys(0), ElementsAre(std::array<std::int32_t, 2>{31, 12}));
}

TEST_F(LineReading, TypesSegmentsByTheirRecords) {
    LineSegment with_parameter = segment({0, 0, 0}, {10, 0, 0}, 0, 10);
    with_parameter.u0 = 0.5;
    LineSegment spiral = segment({10, 0, 0}, {20, 0, 0}, 10, 20);
    spiral.type = 4;
    put(31, 1, {single_segment(with_parameter)});
    put(31, 2, {double_segment(spiral), single_segment(segment({20, 0, 0}, {30, 0, 0}, 20, 30))});
    put(31, 3, {single_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10, 25))});

    const LineHandle second_type = line(1);
    EXPECT_EQ(second_type->type, 2);
    EXPECT_EQ(second_type->geo[0].type, 2);
    const LineHandle mixed = line(2);
    EXPECT_EQ(mixed->type, 4);
    EXPECT_EQ(mixed->geo[0].type, 4);
    EXPECT_EQ(mixed->smax, 30);
    EXPECT_EQ(line(3)->type, line_type::arcs);
}

TEST_F(LineReading, SkipsShortLineSegmentsAndReadsTheMissingWordsOfSinglePrecisionAxisSegmentsAsZero) {
    q::Record short_segment = single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1));
    short_segment.resize(21);
    put(31, 4, {short_segment});
    EXPECT_FALSE(line(4)) << "no segment is left";

    q::Record short_axis_segment = single_segment(segment({0, 0, 0}, {4, 0, 0}, 0, 4), 23);
    short_axis_segment.resize(13);  // the end station and all after it are missing
    put(3, 1000004, {short_axis_segment});
    const LineHandle axis = line(1000004);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->geo[0].s1, 0);
    EXPECT_EQ(axis->geo[0].p1, (Vec3{}));
}

/// `record` cut to `words` words.
q::Record cut(q::Record record, std::size_t words) {
    record.resize(words);
    return record;
}

/// A main point in single precision (kind 101) of `words` words, its reals 1, 2, ... and its label last.
q::Record single_alignment_entry(std::size_t words) {
    q::testkit::RecordBuilder record(24);
    record.integer(0, 101).integer(1, 3).integer(2, 1).integer(23, 77);
    for (int value = 0; value < 20; ++value) {
        record.real(3 + value, static_cast<float>(value + 1));
    }
    return cut(record.record(), words);
}

TEST_F(LineReading, PassesOverOrRefusesDoublePrecisionAxisRecordsCutShortOfTheirValues) {
    const q::Record whole_segment = double_segment(segment({0, 0, 0}, {4, 0, 0}, 0, 4));
    const q::Record next_segment = double_segment(segment({4, 0, 0}, {8, 0, 0}, 4, 8));
    q::Record alignment_entry(records::alignment_words, 0);
    alignment_entry[0] = kind::alignment;
    alignment_entry[45] = 77;
    q::Record vertical_entry(records::vertical_words, 0);
    vertical_entry[0] = kind::vertical;
    const q::Record single_point = q::testkit::RecordBuilder(8).integer(0, 91).real(1, 1).real(2, 10).record();
    auto nurbs = [](int type, std::vector<q::Record> points) {
        LineSegment span = segment({0, 0, 0}, {10, 0, 0}, 0, 10);
        span.type = type;
        std::vector<q::Record> records{single_segment(span, 23), knots(1, {0, 10})};
        records.insert(records.end(), points.begin(), points.end());
        return records;
    };
    const q::Record point = control_point(1, {10, 0, 0}, {1, 2, 3});
    struct Row {
        const char* what;
        std::vector<q::Record> records;
        bool reads;
        std::size_t segments;
        std::size_t alignment_entries;
        std::size_t vertical_entries;
    };
    const Row rows[] = {
        {"a whole segment", {whole_segment, next_segment}, true, 2, 0, 0},
        {"a segment without its last value", {whole_segment, cut(next_segment, 44)}, true, 1, 0, 0},
        {"the only segment cut", {cut(whole_segment, 45)}, false, 0, 0, 0},
        {"whole entries", {whole_segment, alignment_entry, vertical_entry}, true, 1, 1, 1},
        {"no label, no last value", {whole_segment, cut(alignment_entry, 44), cut(vertical_entry, 13)}, true, 1, 1, 0},
        {"an entry cut before its last real", {whole_segment, cut(alignment_entry, 43)}, true, 1, 0, 0},
        {"an older entry without its unread word", {whole_segment, single_alignment_entry(23)}, true, 1, 1, 0},
        {"an older entry cut before its last real", {whole_segment, single_alignment_entry(22)}, true, 1, 0, 0},
        {"a bare control point", {q::Record{190}, q::Record{191, 0, 0}, whole_segment}, false, 0, 0, 0},
        {"a point cut before its z", nurbs(5, {control_point(1, {}), cut(point, 9)}), false, 0, 0, 0},
        {"a point without further values", nurbs(6, {control_point(1, {}), cut(point, 10)}), true, 1, 0, 0},
        {"a seven-row point without them", nurbs(7, {control_point(1, {}), cut(point, 15)}), false, 0, 0, 0},
        {"a seven-row point whole", nurbs(7, {control_point(1, {}), point}), true, 1, 0, 0},
        {"an older point up to its z", nurbs(5, {control_point(1, {}), cut(single_point, 5)}), true, 1, 0, 0},
        {"an older point cut before its z", nurbs(5, {control_point(1, {}), cut(single_point, 4)}), false, 0, 0, 0},
    };
    int number = 1000020;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        put(3, ++number, row.records);
        const LineHandle axis = line(number);
        ASSERT_EQ(static_cast<bool>(axis), row.reads);
        if (!axis) {
            continue;
        }
        EXPECT_EQ(axis->geo.size(), row.segments);
        ASSERT_EQ(axis->atb.size(), row.alignment_entries);
        EXPECT_EQ(axis->vtb.size(), row.vertical_entries);
        if (!axis->atb.empty()) {
            EXPECT_EQ(axis->atb[0][0], kind::alignment);
        }
        if (!axis->cpt.empty()) {
            EXPECT_EQ(axis->cpt_at(0, 1), 10) << "the second point's x";
        }
    }
}

TEST_F(LineReading, DamagesCutSecondaryAxesPassesOverCutVariablesAndTakesNoNormalOrBoxFromACutHeader) {
    // These records read their missing words as zeros: a secondary axis cut before its offsets lay on the main
    // axis, a variable cut before its coefficients was 0, and a header cut within its normal or box gave a
    // normal turned towards the axes that remained, or a box too small for its line. A cut secondary axis is
    // now damaged as one whose offsets are no number: the axis is read without it only where that is asked.
    const q::Record straight = double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10));
    q::Record by_line = secondary_axis(3, 0, 0);
    by_line[2] = 1000005;
    const Vec3 tilted{0.6, 0, 0.8};
    struct Row {
        const char* what;
        std::vector<q::Record> records;
        std::vector<int> letters;
        std::size_t variables;
        Vec3 normal;
        std::vector<int> left_out{};
    };
    const Row axes[] = {
        {"whole",
         {header(tilted, {}, {}, "", 23), straight, secondary_axis(2, 1.5, 2.5), variable("W", 0, 4)},
         {2},
         1,
         tilted},
        {"no names", {straight, cut(secondary_axis(2, 1.5, 2.5), 7)}, {2}, 0, {0, 0, 1}},
        {"no dz", {straight, cut(secondary_axis(2, 1.5, 2.5), 6)}, {}, 0, {0, 0, 1}, {2}},
        {"letter only", {straight, cut(secondary_axis(2, 1.5, 2.5), 2)}, {}, 0, {0, 0, 1}, {2}},
        {"by a line, cut before it", {straight, cut(by_line, 2)}, {}, 0, {0, 0, 1}, {3}},
        {"by a line, up to it", {straight, cut(by_line, 3)}, {3}, 0, {0, 0, 1}},
        {"no formulas", {straight, cut(variable("W", 0, 4), 11)}, {}, 1, {0, 0, 1}},
        {"no last coefficient", {straight, cut(variable("W", 0, 4), 10)}, {}, 0, {0, 0, 1}},
        {"a header up to its normal", {cut(header(tilted, {}, {}, "", 23), 11), straight}, {}, 0, tilted},
        {"a header without the normal's z", {cut(header(tilted, {}, {}, "", 23), 10), straight}, {}, 0, {0, 0, 1}},
    };
    int number = 1000040;
    for (const Row& row : axes) {
        SCOPED_TRACE(row.what);
        put(3, ++number, row.records);
        std::vector<int> left_out;
        const LineHandle whole = read_axis_without_damaged_secondary_axes(0, number, left_out);
        EXPECT_EQ(static_cast<bool>(line(number)), left_out.empty());
        const LineHandle axis = left_out.empty() ? line(number) : whole;
        ASSERT_TRUE(axis);
        EXPECT_EQ(left_out, row.left_out);
        std::vector<int> letters;
        for (const SecondaryAxis& secondary : axis->sec) {
            letters.push_back(secondary.id);
            EXPECT_EQ((secondary.ref_nr == 0 ? Vec3{secondary.dy, secondary.dz, 0} : Vec3{}),
                      (secondary.ref_nr == 0 ? Vec3{1.5, 2.5, 0} : Vec3{}));
        }
        EXPECT_EQ(letters, row.letters);
        EXPECT_EQ(axis->var.size(), row.variables);
        if (row.variables > 0 && !axis->var.empty()) {
            EXPECT_EQ(axis->var[0].coef[0], 4);
        }
        EXPECT_NEAR(length(axis->tnorm - row.normal), 0, 1e-7);
    }

    const q::Record line_segment = single_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10));
    const q::Record line_header = header(tilted, {1, 2, 3}, {20, 30, 40});
    struct LineRow {
        std::size_t words;
        Vec3 normal;
        Vec3 half_extents;
    };
    const LineRow lines[] = {
        {22, tilted, {20, 30, 40}},
        {20, tilted, {20, 30, 40}},
        {19, tilted, {5, 0, 0}},
        {10, {0, 0, 1}, {5, 0, 0}},
    };
    number = 60;
    for (const LineRow& row : lines) {
        SCOPED_TRACE(row.words);
        put(31, ++number, {cut(line_header, row.words), line_segment});
        const LineHandle structural = line(number);
        ASSERT_TRUE(structural);
        EXPECT_NEAR(length(structural->tnorm - row.normal), 0, 1e-7);
        EXPECT_EQ(structural->cbox.half_extents, row.half_extents);
    }
}

TEST_F(LineReading, DamagesASecondaryAxisCutWithinAVariableName) {
    // A name cut within its words was read in part: "WIDTH" cut after its fourth character varied the offset by
    // the variable "WIDT", also for a secondary axis that follows a line (999 here), which takes its offsets
    // from its variables where that line does not exist. A name held whole, or missing whole, still reads.
    const q::Record straight = double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10));
    struct Row {
        q::Word line;
        std::size_t words;
        std::optional<Vec3> point;  ///< at station 4; none where the secondary axis is damaged
    };
    const Row rows[] = {{0, 15, Vec3{4, 5, 7}},  {0, 14, {}},  {0, 12, {}}, {0, 11, Vec3{4, 5, 0.25}},
                        {0, 10, {}},             {0, 8, {}},   {0, 7, Vec3{4, 1.5, 0.25}},
                        {999, 15, Vec3{4, 5, 7}}, {999, 12, {}}, {999, 11, Vec3{4, 5, 0}},
                        {999, 8, {}},            {999, 7, Vec3{4, 0, 0}}};
    int number = 1000700;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.line << ", " << row.words);
        q::Record secondary = secondary_axis(2, 1.5, 0.25, "WIDTH", "HEIGHT");
        secondary[2] = row.line;
        put(3, ++number,
            {straight, cut(secondary, row.words), variable("WIDTH", 0, 5), variable("WIDT", 0, 99),
             variable("HEIGHT", 0, 7)});
        std::vector<int> left_out;
        const LineHandle without_damaged = read_axis_without_damaged_secondary_axes(0, number, left_out);
        ASSERT_TRUE(without_damaged);
        EXPECT_EQ(static_cast<bool>(line(number)), row.point.has_value());
        if (!row.point) {
            EXPECT_THAT(left_out, ElementsAre(2));
            EXPECT_TRUE(without_damaged->sec.empty());
            continue;
        }
        EXPECT_TRUE(left_out.empty());
        LinePoint at;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line(number).get(), 2), Options(), 4, {}, at), 0);
        EXPECT_EQ(at.point, *row.point);
    }
}

TEST_F(LineReading, PassesOverAFormulaVariableCutWithinItsFormula) {
    // A formula segment cut within its formula was read with the formula's missing characters left out:
    // "10000" cut after its fourth character gave 1000 along the secondary axis it varies.
    records::AxisVariable formula{};
    formula.kind = records::axis_kind::variable;
    q::pack_text("W", 16, formula.name);
    formula.type = records::variable_type::first_formula_kind;
    formula.start = 5;
    q::pack_text("10000", 40, formula.value_formula);
    const q::Record straight = double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10));
    struct Row {
        std::size_t words;
        double offset;
    };
    const Row rows[] = {{36, 10000}, {26, 10000}, {25, 3}, {17, 3}, {12, 3}};
    int number = 1000600;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words);
        put(3, ++number,
            {straight, secondary_axis(2, 0, 0, "W"), variable("W", 0, 3), cut(records::record_of(formula), row.words)});
        const LineHandle axis = line(number);
        ASSERT_TRUE(axis);
        LinePoint at;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(axis.get(), 2), Options(), 7, {}, at), 0);
        EXPECT_EQ(at.point, (Vec3{7, row.offset, 0}));
    }
}

TEST_F(LineReading, AReferringLineTakesItsBasesGeometryAndItsOwnDomain) {
    put(3, 1000007, {header({0, 0, 1}, {}, {}, "", 23), double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    put(31, 7, {reference(1000007, 2, 2, 8), head(5, 6), list({3, 4})});
    put(31, 8, {reference(8), single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});

    const LineHandle referring = line(7);
    ASSERT_TRUE(referring);
    const LineHandle base = referring->ref.handle();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->nr, 1000007);
    EXPECT_EQ(base->ref_count, 1);
    EXPECT_EQ(base, line(1000007));
    EXPECT_EQ(referring->type, line_type::straight);
    EXPECT_EQ(referring->cbox, base->cbox);
    EXPECT_EQ(referring->secondary, 2);
    EXPECT_EQ(referring->smin, 2);
    EXPECT_EQ(referring->smax, 8);
    EXPECT_TRUE(referring->geo.empty());
    EXPECT_THAT(*referring->list, ElementsAre(3, 4));

    const LineHandle self_referring = line(8);
    EXPECT_FALSE(self_referring->ref) << "a reference to itself is passed over";
    EXPECT_EQ(self_referring->smax, 1);
}

TEST_F(LineReading, ABaseReleasedBeforeItsReferrerLivesOnUntilTheReferrerGoes) {
    const long long lines_before = geometry_store().counts.lines;
    put(3, 1000007, {double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    put(31, 7, {reference(1000007)});
    ASSERT_TRUE(line(7));
    QDB_GEO_FREE_GLN(0, line_kind::axis, 1000007);
    EXPECT_FALSE(geometry_store().slot(0)->axes.find_raw(1000007));
    const LineHandle referring = line(7);
    ASSERT_TRUE(referring->ref);
    EXPECT_EQ(referring->ref->geo.at(0).p1.x, 10);
    EXPECT_EQ(geometry_store().counts.lines, lines_before + 2);
    QDB_GEO_FREE_GLN(0);
    EXPECT_EQ(geometry_store().counts.lines, lines_before + 2) << "held here";
    EXPECT_EQ(line(1000007)->geo.at(0).p1.x, 10) << "read again, a new item";
}

TEST_F(LineReading, AReferenceCycleFailsTheReadAndLeavesNothingBehind) {
    const long long lines_before = geometry_store().counts.lines;
    put(31, 1, {reference(2)});
    put(31, 2, {reference(3)});
    put(31, 3, {reference(1)});
    EXPECT_FALSE(line(1));
    EXPECT_FALSE(line(2, 0));
    EXPECT_TRUE(geometry_store().slot(0)->lines.empty());
    EXPECT_EQ(geometry_store().counts.lines, lines_before);
}

TEST_F(LineReading, AReferenceChainLongerThanAnyDrawingMakesFailsTheReadAndEndsNothing) {
    // Each reference was read within the one before it, so a damaged file of 20,000 lines each referring to the
    // next ended the program when the stack ran out. A chain of 30 still leads to its base.
    const auto chain = [](int first, int links) {
        for (int i = 0; i < links; ++i) {
            put(31, first + i, {reference(first + i + 1)});
        }
        put(31, first + links, {single_segment(segment({0, 0, 0}, {4, 0, 0}, 2, 6))});
    };
    chain(1, 30);
    const LineHandle short_chain = line(1, 0);
    ASSERT_TRUE(short_chain);
    EXPECT_EQ(short_chain->smin, 2);
    EXPECT_EQ(short_chain->smax, 6);
    chain(100, 20000);
    EXPECT_FALSE(line(100, 0));
    EXPECT_FALSE(line(100));
    EXPECT_TRUE(geometry_store().slot(0)->lines.empty());
}

TEST_F(LineReading, ItemsReadWithoutKeepingBelongToTheCaller) {
    put(31, 5, {single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});
    const LineHandle first = line(5, 0);
    const LineHandle second = line(5, 0);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(geometry_store().slot(0)->lines.empty());
    EXPECT_TRUE(octree_keys(0).empty());
}

TEST_F(LineReading, TakesTheRecordsOfItsProperties) {
    q::Record properties = q::testkit::RecordBuilder(26)
                               .integer(0, records::line_record::properties)
                               .real(11, 7.9f)
                               .real(22, 1.5f)
                               .real(23, 0)
                               .real(24, 3)
                               .real(25, 4)
                               .record();
    q::Record attributes = q::testkit::RecordBuilder(42).integer(0, 100).integer(4, 0).integer(5, 9).record();
    put(31, 6,
        {head(1, 2), attributes, properties, header({0, 1, 0}, {1, 2, 3}, {4, 5, 6}),
         single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});
    const LineHandle item = line(6);
    EXPECT_THAT(item->attr, ElementsAre(1, 9));
    EXPECT_EQ(item->orient, 7);
    EXPECT_EQ(item->orient_value, 1.5);
    EXPECT_EQ(item->orient_dir, (Vec3{0, 0.6, 0.8}));
    EXPECT_EQ(item->tnorm, (Vec3{0, 1, 0}));
    EXPECT_EQ(item->cbox, (ItemBox{{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(LineReading, TakesARotationOrReferenceDirectionThatIsNotFiniteAsNoneGiven) {
    // Both were taken as they stood, so the beam frames of such a line came out of NaN with answer 0: a turn of
    // NaN or infinitely many turns (rule 31, turned by the value), or a hint of NaN (rule 13, y towards it).
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* damage;
        float rule;
        float rotation;
        std::array<float, 3> direction;
    } cases[] = {
        {"a rotation of NaN", 31, nan, {0, 0, 1}},     {"a rotation of inf", 31, inf, {0, 0, 1}},
        {"a rotation of -inf", 31, -inf, {0, 0, 1}},   {"a direction of NaN", 13, 0, {0, nan, 1}},
        {"an infinite direction", 13, 0, {0, inf, 0}},
    };
    const auto put_line = [&](int number, float rule, float rotation, const std::array<float, 3>& direction) {
        const q::Record properties = q::testkit::RecordBuilder(26)
                                         .integer(0, records::line_record::properties)
                                         .real(11, rule)
                                         .real(22, rotation)
                                         .real(23, direction[0])
                                         .real(24, direction[1])
                                         .real(25, direction[2])
                                         .record();
        put(31, number, {properties, single_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    };
    const auto frame_of = [&](int number) {
        LinePoint evaluated;
        EXPECT_EQ(QDB_GEO_GAXIS8(view_line(line(number).get()), Options(0), 5, LineRequest{.frame = true}, evaluated),
                  0);
        Vec3 point;
        Frame beam;
        EXPECT_EQ(QDB_GEO_EVAL_GLN(line(number).get(), Options(0), 5, point, nullptr, &beam), 0);
        return std::pair{evaluated.frame, beam};
    };
    int number = 80;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        put_line(++number, c.rule, c.rotation, c.direction);
        const LineHandle read = line(number);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->orient, static_cast<int>(c.rule));
        EXPECT_TRUE(std::isfinite(read->orient_value));
        EXPECT_TRUE(std::isfinite(read->orient_dir.x) && std::isfinite(read->orient_dir.y) &&
                    std::isfinite(read->orient_dir.z));
        const bool rotation_damaged = !std::isfinite(c.rotation);
        put_line(number + 100, c.rule, rotation_damaged ? 0 : c.rotation,
                 rotation_damaged ? c.direction : std::array<float, 3>{0, 0, 0});
        EXPECT_EQ(frame_of(number), frame_of(number + 100)) << "the frame of the same line given none";
    }
}

TEST_F(LineReading, TakesNoReferenceDirectionFromAPropertyRecordCutWithinIt) {
    // The components left were taken as the direction, so a record cut before its z turned the beam frames of
    // a line of rule 13 (y towards the direction) towards the horizontal.
    const auto put_line = [](int number, std::size_t words, Vec3f direction) {
        const q::Record properties = q::testkit::RecordBuilder(26)
                                         .integer(0, records::line_record::properties)
                                         .real(11, 13)
                                         .real(23, direction.x)
                                         .real(24, direction.y)
                                         .real(25, direction.z)
                                         .record();
        put(31, number, {cut(properties, words), single_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    };
    const auto beam_frame = [](int number) {
        Vec3 point;
        Frame beam;
        EXPECT_EQ(QDB_GEO_EVAL_GLN(line(number).get(), Options(0), 5, point, nullptr, &beam), 0);
        return beam;
    };
    const Vec3f direction{0.36f, 0.48f, 0.8f};
    put_line(90, 26, {0, 0, 0});
    const Frame none_given = beam_frame(90);
    put_line(91, 26, direction);
    ASSERT_NE(beam_frame(91), none_given) << "the whole record turns the frame";
    for (const std::size_t words : {24u, 25u}) {
        SCOPED_TRACE(words);
        put_line(92 + static_cast<int>(words), words, direction);
        const LineHandle read = line(92 + static_cast<int>(words));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->orient_dir, (Vec3{}));
        EXPECT_EQ(beam_frame(92 + static_cast<int>(words)), none_given);
    }
}

TEST_F(LineReading, ChoosesTheKindByTheNumberAndFallsBackToTheAxis) {
    put(31, 1000000, {single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});
    put(3, 1000001, {double_segment(segment({0, 0, 0}, {2, 0, 0}, 0, 2))});
    put(3, 1000005, {double_segment(segment({0, 0, 0}, {3, 0, 0}, 0, 3))});

    const int structural[] = {1000000};
    const int axis[] = {1000001};
    const int fallback[] = {5};
    const int by_kind[] = {0, 1000001};
    EXPECT_EQ(QDB_GEO_GET_GLN_ITEM(structural)->kind, line_kind::structural);
    EXPECT_EQ(QDB_GEO_GET_GLN_ITEM(axis)->kind, line_kind::axis);
    EXPECT_EQ(QDB_GEO_GET_GLN_ITEM(by_kind)->nr, 1000001);
    const LineHandle fallen_back = QDB_GEO_GET_GLN_ITEM(fallback);
    ASSERT_TRUE(fallen_back);
    EXPECT_EQ(fallen_back->nr, 1000005);
    EXPECT_EQ(fallen_back->orient, 15);
    EXPECT_FALSE(QDB_GEO_GET_GLN_ITEM({}));
    EXPECT_FALSE(QDB_GEO_GET_GLN(100, 31, 1));
    EXPECT_FALSE(QDB_GEO_GET_GLN(0, 30, 1));
    EXPECT_FALSE(QDB_GEO_GET_GLN(0, 31, 0));
    const LineHandle outside = QDB_GEO_GLN_ALLOCATE(100, 31, 1000000);
    EXPECT_EQ(READ_GLN_31(*outside), GeoStatus::failed);
    EXPECT_EQ(READ_GLN_03(*outside), GeoStatus::failed);
}

TEST_F(LineReading, ReadsARationalAxisInHomogeneousForm) {
    LineSegment span = segment({0, 0, 0}, {10, 0, 0}, 0, 10);
    span.type = line_type::rational_nurbs;
    put(3, 1000002,
        {header({0, 0, 2}, {}, {}, "-2", 23), single_segment(span, 23), knots(2, {0, 0, 10, 10}),
         control_point(1, {0, 0, 0}), control_point(0.5, {5, 5, 0}), control_point(0, {10, 0, 0})});
    const LineHandle axis = line(1000002);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->type, line_type::rational_nurbs);
    EXPECT_EQ(axis->nseg, 3);
    EXPECT_EQ(axis->degree, 2);
    EXPECT_EQ(axis->plane, -2);
    EXPECT_EQ(axis->tnorm, (Vec3{0, 0, 1}));
    EXPECT_EQ(axis->cpt_rows, 4);
    EXPECT_THAT(axis->cpt, ElementsAre(0, 0, 0, 1, 2.5, 2.5, 0, 0.5, 10, 0, 0, 1)) << "a zero weight reads as 1";
    EXPECT_THAT(axis->knot, ElementsAre(0, 0, 10, 10));
    EXPECT_EQ(axis->smin, 0);
    EXPECT_EQ(axis->smax, 10);
    EXPECT_EQ(axis->cbox.centre, (Vec3{5, 2.5, 0}));
    EXPECT_EQ(axis->cbox.half_extents.z, QDB_GEOX_GET_DLTOL());
}

TEST_F(LineReading, BoxesAWholeCircleAndItsOffsetAxis) {
    // The box held the Bezier points of the cubic through each segment's ends: those of a whole circle lie on its
    // tangent, so the box of a circle of radius 3 about (10, -4, 2) was a line from (13, -10.3, 2) to (13, 2.3, 2),
    // for an axis, its secondary axis 4 below and a structural line that stores no box.
    const double radius = 3;
    LineSegment circle = segment({13, -4, 2}, {13, -4, 2}, 0, 2 * std::numbers::pi * radius, radius);
    circle.t0 = circle.t1 = {0, 1, 0};
    circle.k0 = circle.k1 = 1 / radius;
    put(3, 1000901, {header({0, 0, 1}, {}, {}, "", 23), double_segment(circle)});
    put(3, 1000902, {header({0, 0, 1}, {}, {}, "", 23), double_segment(circle), secondary_axis(1, 0, -4)});
    put(31, 901, {header({0, 0, 1}), double_segment(circle)});
    for (const int number : {1000901, 1000902, 901}) {
        SCOPED_TRACE(number);
        const LineHandle axis = line(number);
        ASSERT_TRUE(axis);
        const ItemBox& box = axis->cbox;
        const Vec3 low = box.centre - box.half_extents;
        const Vec3 high = box.centre + box.half_extents;
        EXPECT_LE(low.x, 7);
        EXPECT_GE(high.x, 13);
        EXPECT_LE(low.y, -7);
        EXPECT_GE(high.y, -1);
        EXPECT_LE(low.z, number == 1000902 ? -2 : 2);
        EXPECT_GE(high.z, 2);
        EXPECT_LE(high.x - low.x, 2 * radius * 2);  // and not much larger than the circle
    }
}

TEST_F(LineReading, ConvertsSinglePrecisionAxisRecords) {
    q::Record knots_single{90, 1};
    for (const float knot : {0.0f, 4.0f}) {
        knots_single.push_back(std::bit_cast<q::Word>(knot));
    }
    q::Record point_single = q::testkit::RecordBuilder(8).integer(0, 91).real(1, 1).real(2, 4).record();
    q::Record first_point = q::testkit::RecordBuilder(8).integer(0, 91).real(1, 1).record();
    LineSegment span = segment({0, 0, 0}, {4, 0, 0}, 0, 4);
    span.type = 2;
    put(3, 1000003, {single_segment(span, 23), knots_single, first_point, point_single});
    const LineHandle axis = line(1000003);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->type, 2);
    EXPECT_THAT(axis->knot, ElementsAre(0, 4));
    EXPECT_THAT(axis->cpt, ElementsAre(0, 0, 0, 4, 0, 0));
}

TEST_F(LineReading, LinksSecondaryAxesToTheirVariables) {
    put(3, 1000006,
        {double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10)), variable("WIDTH", 5, 2), variable("DEPTH", 0, 1),
         variable("WIDTH", 0, 3), secondary_axis(records::letter_text_base + 2, 1, 0, "WIDTH", "NONE"),
         secondary_axis(1, 0, -4)});
    const LineHandle axis = line(1000006);
    ASSERT_TRUE(axis);
    ASSERT_EQ(axis->var.size(), 3u);
    // By name as signed words ("WIDT" before "DEPT"), then by start station.
    EXPECT_EQ(q::unpack_text(axis->var[2].name, 16), "DEPTH           ");
    EXPECT_EQ(axis->var[0].vs0, 0);
    EXPECT_EQ(axis->var[1].vs0, 5);
    ASSERT_EQ(axis->sec.size(), 2u);
    const SecondaryAxis& b = axis->sec[0];
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.var1_first, 1);
    EXPECT_EQ(b.var1_last, 2);
    EXPECT_EQ(b.var2_first, 0);
    EXPECT_EQ(q::unpack_text(b.text2, 16), std::string(16, ' '));
    EXPECT_EQ(axis->sec[1].id, 1);
    EXPECT_EQ(axis->sec[1].dz, -4);
    // The offset curves widen the box: y up to 3 (the width's value at the start), z down to -4.
    EXPECT_NEAR(axis->cbox.centre.z, -2, 1e-12);
    EXPECT_NEAR(axis->cbox.half_extents.z, 2, 1e-12);
}

// Another program may pad a name with zero bytes where this library pads with blanks: a variable padded either way,
// and a secondary axis naming it either way, are the one variable.
TEST_F(LineReading, LinksSecondaryAxesToVariablesWhateverTheirNamesArePaddedWith) {
    const auto zero_padded = [](q::Word* name) {
        char bytes[16];
        std::memcpy(bytes, name, sizeof bytes);
        for (int at = 15; at >= 0 && bytes[at] == ' '; --at)
            bytes[at] = '\0';
        std::memcpy(name, bytes, sizeof bytes);
    };
    records::AxisVariable late = records::layout_of<records::AxisVariable>(variable("WIDTH", 5, 2));
    zero_padded(late.name);
    records::SecondaryAxisRecord named =
        records::layout_of<records::SecondaryAxisRecord>(secondary_axis(1, 0, 0, "", "WIDTH"));
    zero_padded(named.variable_z);
    put(3, 1000007,
        {double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10)), records::record_of(late), variable("WIDTH", 0, 3),
         secondary_axis(2, 0, 0, "WIDTH"), records::record_of(named)});
    const LineHandle axis = line(1000007);
    ASSERT_TRUE(axis);
    ASSERT_EQ(axis->var.size(), 2u);
    EXPECT_EQ(axis->var[0].vs0, 0) << "one variable, by start station";
    EXPECT_EQ(axis->var[1].vs0, 5);
    ASSERT_EQ(axis->sec.size(), 2u);
    EXPECT_EQ(axis->sec[0].var1_first, 1);
    EXPECT_EQ(axis->sec[0].var1_last, 2);
    EXPECT_EQ(axis->sec[1].var2_first, 1);
    EXPECT_EQ(axis->sec[1].var2_last, 2);
}

TEST_F(LineReading, RefusesAxesWithAnEccentricityThatIsNotFinite) {
    // Damaged records: such an eccentricity was read as it stood, and the secondary axis answered NaN or an
    // infinite point as success, where adding one refuses it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    int number = 1000210;
    for (const auto& [dy, dz] : {std::pair{nan, 0.0f}, std::pair{0.0f, -inf}, std::pair{inf, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << dy << " " << dz);
        put(3, ++number, {double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10)), secondary_axis(1, dy, dz)});
        EXPECT_FALSE(line(number));
    }
}

TEST_F(LineReading, ASecondaryAxisWhoseVariableGivesNoFiniteEccentricityHasNoPoint) {
    // A stored variable of NaN or infinity moved every point of its secondary axis to NaN with answer 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int code;
    };
    int number = 1000220;
    for (const Case& row : {Case{nan, eval_code::failed}, Case{-inf, eval_code::failed}, Case{2, eval_code::done}}) {
        SCOPED_TRACE(row.value);
        put(3, ++number,
            {double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10)), variable("WIDTH", 0, row.value),
             secondary_axis(1, 1, 0, "WIDTH")});
        const LineHandle axis = line(number);
        ASSERT_TRUE(axis);
        LinePoint point;
        EXPECT_EQ(QDB_GEO_GAXIS8(view_line(axis.get(), 1), Options(), 4, {}, point), row.code);
        EXPECT_EQ(point.point, row.code == eval_code::done ? (Vec3{4, 2, 0}) : Vec3{});
    }
}

TEST_F(LineReading, FallsBackToTheAxisOnlyForAStructuralLineWithoutRecords) {
    // A storage failure in the structural line's own records was taken as a line without records: the axis
    // of the number above 1,000,000, another line, came back in its place.
    put(31, 5, {single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});
    put(3, 1000005, {double_segment(segment({0, 0, 0}, {3, 0, 0}, 0, 3))});
    const int structural[] = {5};
    {
        // Only the first read fails: the axis could be read.
        const q::testkit::InjectedFaults faults(work(), {.reads_before_failure = 0, .read_failures = 1});
        EXPECT_FALSE(QDB_GEO_GET_GLN_ITEM(structural));
        EXPECT_EQ(faults.failures(), 1);
    }
    EXPECT_EQ(geometry_store().slot(0)->state, 4);
    const LineHandle read = QDB_GEO_GET_GLN_ITEM(structural);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, line_kind::structural);
}

TEST_F(LineReading, RefusesAbsurdDegreesAndFailingReads) {
    put(3, 1000008, {knots(std::numeric_limits<int>::max(), {0, 1}), control_point(1, {0, 0, 0})});
    EXPECT_FALSE(line(1000008));
    LineSegment span = segment({0, 0, 0}, {1, 0, 0}, 0, 1);
    span.type = line_type::nurbs;
    for (const float degree : {1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        span.radius = degree;
        put(3, 1000010, {single_segment(span, 23), control_point(1, {0, 0, 0})});
        QDB_GEO_DATA_FREE(0);
        EXPECT_EQ(line(1000010) != nullptr, std::isnan(degree)) << degree;
    }

    put(31, 9, {single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});
    {
        q::testkit::InjectedFaults faults(work(), {.reads_before_failure = 0});
        EXPECT_FALSE(line(9));
    }
    EXPECT_EQ(geometry_store().slot(0)->state, 4);
    EXPECT_TRUE(line(9));
    EXPECT_EQ(geometry_store().slot(0)->state, 0);
}

TEST_F(LineReading, RefusesNurbsAxesWhoseKnotsRunBackwardsOrLeaveNoDomainOrWhoseDegreeReachesTheirPoints) {
    // Damaged records: evaluated, such an axis answered NaN or one point everywhere as success.
    const struct {
        int degree;
        std::vector<double> knots;
        int points;
        bool read;
    } cases[] = {
        {2, {0, 0, 10, 10}, 3, true},
        {2, {10, 0, 5, 0}, 3, false},
        {2, {0, 0, 10}, 3, false},  // the knot filled in after 10 runs back to 0
        {2, {0, std::numeric_limits<double>::quiet_NaN(), 10, 10}, 3, false},
        {10, {0, 1}, 3, false},
        {4, {0, 0, 0, 0, 10, 10}, 3, false},
        // Read, these answered 128 at every station, or one point everywhere as success.
        {3, {0, 0, 0, 10, 10, 10}, 3, false},
        {2, {0, 0, 0, 0}, 3, false},
        {2, {5, 5, 5, 5}, 3, false},
        {2, {0, 0, 5, 5, 10, 10}, 5, true},
        {1, {0, 10}, 2, true},
    };
    int number = 1000100;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "degree " << c.degree << ", " << c.knots.size() << " knots");
        std::vector<Vec3> points;
        for (int k = 0; k < c.points; ++k) {
            points.push_back({5.0 * k, k % 2 == 0 ? 0.0 : 5.0, 0});
        }
        put(3, ++number, nurbs_axis(c.degree, c.knots, points));
        EXPECT_EQ(line(number) != nullptr, c.read);
    }
}

TEST_F(LineReading, RefusesNurbsAxesWithAControlPointThatIsNotFinite) {
    // Damaged records: such a control point was read as it stood, and the axis answered NaN as success.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    int number = 1000200;
    for (const Vec3& bad : {Vec3{5, nan, 0}, Vec3{inf, 5, 0}, Vec3{5, 5, -inf}}) {
        SCOPED_TRACE(testing::Message() << bad.x << " " << bad.y << " " << bad.z);
        put(3, ++number, nurbs_axis(2, {0, 0, 10, 10}, {{0, 0, 0}, bad, {10, 0, 0}}));
        EXPECT_FALSE(line(number));
    }
    put(3, ++number, nurbs_axis(2, {0, 0, 10, 10}, {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}));
    EXPECT_TRUE(line(number));
}

TEST_F(LineReading, RefusesRationalAxesWithAWeightThatIsNotFinite) {
    // A NaN weight was read as 1, as a weight of 0 is, and the damaged axis answered a curve as success.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double weight;
        bool read;
    };
    int number = 1000230;
    for (const Case& row : {Case{nan, false}, Case{-nan, false}, Case{-inf, false}, Case{0, true}, Case{0.5, true}}) {
        SCOPED_TRACE(row.weight);
        LineSegment span = segment({0, 0, 0}, {10, 0, 0}, 0, 10);
        span.type = line_type::rational_nurbs;
        put(3, ++number,
            {single_segment(span, 23), knots(2, {0, 0, 10, 10}), control_point(1, {0, 0, 0}),
             control_point(row.weight, {5, 5, 0}), control_point(1, {10, 0, 0})});
        EXPECT_EQ(line(number) != nullptr, row.read);
    }
}

TEST_F(LineReading, EvaluatesANurbsAxisWhoseDomainStartsAtARepeatedKnotOnTheCurve) {
    // Control points at the knots' Greville means, g(i) = (K(i) + ... + K(i + p - 1)) / p, give x(u) = u on any
    // knots. Where K(p + 1) repeated the domain's start K(p), the first span of length was evaluated as the
    // empty one before it, up to 13 off the curve, answered 0.
    const std::vector<double> knot_sets[] = {{0, 1, 2, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 0, 1, 2, 3, 3, 3}};
    constexpr int degree = 3;
    constexpr int points = 7;
    int number = axis_number_base + 300;
    for (const auto& knot_values : knot_sets) {
        SCOPED_TRACE(knot_values.front() == knot_values[1] ? "clamped" : "open");
        std::vector<Vec3> greville_points;
        for (int i = 0; i < points; ++i) {
            const double greville =
                (knot_values[std::size_t(i)] + knot_values[std::size_t(i + 1)] + knot_values[std::size_t(i + 2)]) /
                degree;
            greville_points.push_back({greville, 1, 0});
        }
        put(3, ++number, nurbs_axis(degree, knot_values, greville_points));
        const LineHandle axis = line(number);
        ASSERT_TRUE(axis);
        const double start = knot_values[degree - 1];
        const double end = knot_values[points - 1];
        // Open knots reach beyond the domain; it was read as from the first knot to the last.
        EXPECT_EQ(axis->smin, start);
        EXPECT_EQ(axis->smax, end);
        for (double u = start; u <= end; u += 0.25) {
            SCOPED_TRACE(u);
            LinePoint found;
            ASSERT_EQ(QDB_GEO_GAXIS6(axis.get(), 0, Options(), u, {}, found), 0);
            EXPECT_NEAR(found.point[0], u, 1e-12);
            EXPECT_NEAR(found.point[1], 1, 1e-12);
        }
    }
}

/// A clothoid from a straight into an arc of radius 100 over a length of 50, along x from the origin.
records::SegmentRecord clothoid_record() {
    records::SegmentRecord clothoid{};
    clothoid.kind = 2;
    clothoid.radius = 70.710678f;  // the clothoid parameter, the root of 100 x 50
    clothoid.du = 50;
    clothoid.s1 = 50;
    clothoid.t0[0] = 1;
    clothoid.p1[0] = 49.688403f;
    clothoid.p1[1] = 4.1481024f;
    clothoid.t1[0] = 0.96891242f;
    clothoid.t1[1] = 0.24740396f;
    clothoid.k1 = 0.01f;
    return clothoid;
}

TEST_F(LineReading, ReadsAClothoidAndFindsItsPointsAsFresnelIntegralsDo) {
    put(31, 20, {records::record_of(clothoid_record())});
    put(3, axis_number_base + 20, {records::record_of(clothoid_record())});
    for (const int number : {20, axis_number_base + 20}) {
        SCOPED_TRACE(number);
        const LineHandle read = line(number);
        ASSERT_TRUE(read);
        LinePoint at;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(read.get()), Options(), 30, {}, at), 0);
        // scipy: the integrals of cos and sin of s^2 / (2 x 100 x 50) from 0 to 30
        EXPECT_NEAR(at.point.x, 29.975709110796853, 1e-4);
        EXPECT_NEAR(at.point.y, 0.8994794198975801, 1e-4);
    }
}

TEST_F(LineReading, RefusesLinesAndAxesWhoseSegmentsAreDamaged) {
    // Records were read as they stand: such a segment's points were NaN or wrong (on stations that run
    // backwards every station clamped to the end point), answered as success, or
    // each took the integration a sixth of a second to give up, so that a foot search or a design run that
    // reads an axis at many stations waited for minutes.
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* damage;
        void (*apply)(records::SegmentRecord&);
        bool axes_only = false;
    } cases[] = {
        {"an infinite parameter length far away", [](records::SegmentRecord& r) { r.du = inf, r.s0 = 1e30f; }},
        {"a NaN parameter length", [](records::SegmentRecord& r) { r.du = nan; }},
        {"an infinite end curvature", [](records::SegmentRecord& r) { r.k1 = inf; }},
        {"a NaN start point on a domain of no length", [](records::SegmentRecord& r) { r.p0[1] = nan, r.s1 = 0; }},
        {"an infinite end station", [](records::SegmentRecord& r) { r.s1 = inf; }},
        {"a NaN end station", [](records::SegmentRecord& r) { r.s1 = nan; }},
        {"stations that run backwards", [](records::SegmentRecord& r) { r.s0 = 50, r.s1 = 0; }},
        {"a NaN tangent", [](records::SegmentRecord& r) { r.t0[1] = nan; }},
        {"a parameter length of 1e30", [](records::SegmentRecord& r) { r.du = 1e30f; }},
        {"a parameter length of 1e6 on an element of 50", [](records::SegmentRecord& r) { r.du = 1e6f; }},
        {"a radius of 1e-19", [](records::SegmentRecord& r) { r.radius = 1e-19f; }},
        {"a radius of 1e20", [](records::SegmentRecord& r) { r.radius = 1e20f; }},
        // A structural line's record has no start along the element.
        {"a stretch from before the element", [](records::SegmentRecord& r) { r.extra2 = -10; }, true},
        {"a stretch from beyond the element", [](records::SegmentRecord& r) { r.extra2 = 1e30f; }, true},
        {"an end curvature of 1e30 on an element of 50",
         [](records::SegmentRecord& r) { r.k1 = 1e30f, r.radius = 7.0710678e-15f; }},
        {"a start curvature of -3e38", [](records::SegmentRecord& r) { r.k0 = -3e38f; }},
    };
    int number = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        records::SegmentRecord damaged = clothoid_record();
        c.apply(damaged);
        ++number;
        put(31, number, {records::record_of(damaged)});
        put(3, axis_number_base + number, {records::record_of(damaged)});
        LineSegment wide;
        wide.type = 2;
        wide.radius = damaged.radius;
        wide.du = damaged.du;
        wide.s0 = damaged.s0;
        wide.s1 = damaged.s1;
        wide.p0 = convert<double>(load3(damaged.p0));
        wide.t0 = convert<double>(load3(damaged.t0));
        wide.p1 = convert<double>(load3(damaged.p1));
        wide.t1 = convert<double>(load3(damaged.t1));
        wide.k0 = damaged.k0;
        wide.k1 = damaged.k1;
        wide.extra2 = damaged.extra2;
        put(3, 2 * axis_number_base + number, {double_segment(wide)});
        EXPECT_EQ(line(number) == nullptr, !c.axes_only);
        EXPECT_FALSE(line(axis_number_base + number));
        EXPECT_FALSE(line(2 * axis_number_base + number)) << "in double precision";
    }
}

TEST_F(LineReading, RefusesLinesAndAxesWhoseDomainRunsBackwardsOverTheirSegments) {
    // The domain runs from the first segment's start to the last one's end, so segments stored as 10 to 20 then
    // 0 to 5 gave the domain 10 back to 5 and every station answered one point as success; a segment reaching
    // outside that domain had its stations answered at the domain's end.
    const auto straight = [](double from, double to) { return segment({from, 0, 0}, {to, 0, 0}, from, to); };
    const struct {
        const char* what;
        std::vector<LineSegment> segments;
        bool read;
    } cases[] = {
        {"the last ending before the first starts", {straight(10, 20), straight(0, 5)}, false},
        {"three, the last ending before 0", {straight(0, 10), straight(10, 20), straight(-5, -2)}, false},
        {"stations starting again from 0, as an axis built piece by piece", {straight(0, 10), straight(0, 12)}, true},
        {"a gap between two segments", {straight(0, 10), straight(20, 30)}, true},
        // Segments out of order whose first start and last end leave another outside the domain: the stations
        // of that one were answered at the domain's end, up to 15 off.
        {"0 to 10, 20 to 30, 10 to 20", {straight(0, 10), straight(20, 30), straight(10, 20)}, false},
        {"10 to 20, 0 to 10, 20 to 30", {straight(10, 20), straight(0, 10), straight(20, 30)}, false},
        {"10 to 20, 20 to 30, 0 to 10", {straight(10, 20), straight(20, 30), straight(0, 10)}, false},
        {"20 to 30, 0 to 10, 10 to 20", {straight(20, 30), straight(0, 10), straight(10, 20)}, false},
        {"10 to 20 then 0 to 10, a domain of no length", {straight(10, 20), straight(0, 10)}, false},
        {"a piece in the middle beyond the last end", {straight(0, 10), straight(12, 20), straight(0, 5)}, false},
        {"pieces each starting again from 0", {straight(0, 10), straight(0, 12), straight(0, 5)}, true},
        {"segments that overlap", {straight(0, 10), straight(5, 15)}, true},
    };
    int number = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++number;
        std::vector<q::Record> line_records;
        std::vector<q::Record> axis_records;
        std::vector<q::Record> wide_records;
        for (const LineSegment& each : c.segments) {
            line_records.push_back(single_segment(each));
            axis_records.push_back(single_segment(each, 23));
            wide_records.push_back(double_segment(each));
        }
        put(31, number, line_records);
        put(3, axis_number_base + number, axis_records);
        put(3, 2 * axis_number_base + number, wide_records);
        EXPECT_EQ(line(number) != nullptr, c.read);
        EXPECT_EQ(line(axis_number_base + number) != nullptr, c.read);
        EXPECT_EQ(line(2 * axis_number_base + number) != nullptr, c.read) << "in double precision";
    }
}

TEST_F(LineReading, PassesOverAHeaderWhoseNormalOrBoxIsNotFinite) {
    // Such a header was taken as it stood: a structural line kept an infinite normal, or a box of NaN or
    // infinite size under which no search of space could find it; an axis's normal became NaN.
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* damage;
        Vec3 normal;
        Vec3 centre;
        Vec3 half_extents;
    } cases[] = {
        {"an infinite normal", {inf, 0, 1}, {}, {}},
        {"a normal of -inf", {0, -inf, 0}, {}, {}},
        {"a box of infinite size", {0, 0, 1}, {5, 0, 0}, {inf, 1, 1}},
        {"a box about a NaN centre", {0, 0, 1}, {nan, 0, 0}, {1, 1, 1}},
        {"a box of NaN size", {0, 0, 1}, {5, 0, 0}, {1, nan, 1}},
    };
    const LineSegment straight = segment({0, 0, 0}, {10, 0, 0}, 0, 10);
    int number = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        ++number;
        put(31, number, {header(c.normal, c.centre, c.half_extents), single_segment(straight)});
        put(3, axis_number_base + number,
            {header(c.normal, c.centre, c.half_extents, "", 23), single_segment(straight, 23)});
        for (const LineHandle& read : {line(number), line(axis_number_base + number)}) {
            ASSERT_TRUE(read);
            EXPECT_EQ(read->tnorm, (Vec3{0, 0, 1})) << "the slot's third axis, as for a line that gives none";
            EXPECT_EQ(read->cbox.centre, (Vec3{5, 0, 0}));
            EXPECT_THAT(read->cbox.half_extents.x, DoubleNear(5, 1e-3));
        }
    }
}

TEST_F(LineReading, RefusesAReferenceWhoseDomainIsNotFiniteOrRunsBackwards) {
    // The domain was taken as it stood, so a line of stations 0 to infinity was read and then failed at its
    // end; one whose start was NaN silently took its base's domain; one running from 8 back to 2 answered the
    // point at 2 for every station, and one from 2 back to -1e30 a point 1e30 away, both as success.
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    put(31, 10, {single_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    const std::array<std::array<float, 2>, 6> domains{{{0, inf}, {-inf, 5}, {nan, 5}, {5, nan}, {8, 2}, {2, -1e30f}}};
    int number = 60;
    for (const auto& [start, end] : domains) {
        SCOPED_TRACE(testing::Message() << start << " to " << end);
        put(31, ++number, {reference(10, 0, start, end)});
        EXPECT_FALSE(line(number));
    }
    put(31, ++number, {reference(10, 0, 2, 8)});
    ASSERT_TRUE(line(number));
    EXPECT_EQ(line(number)->smax, 8);
}

TEST_F(LineReading, ScansEveryLineOfAKind) {
    put(31, 3, {single_segment(segment({0, 0, 0}, {1, 0, 0}, 0, 1))});
    put(31, 9, {single_segment(segment({0, 0, 0}, {2, 0, 0}, 0, 2))});
    put(3, 1000001, {double_segment(segment({0, 0, 0}, {2, 0, 0}, 0, 2))});
    const LineHandle last = QDB_GEO_GET_GLN(0, line_kind::structural);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->nr, 9);
    EXPECT_EQ(geometry_store().slot(0)->lines.size(), 2);
    EXPECT_TRUE(geometry_store().slot(0)->axes.empty());
}

TEST_F(LineReading, AxesPackedInSingleAndDoublePrecisionReadAlike) {
    for (const char* axis : {"arcs", "nurbs"}) {
        SCOPED_TRACE(axis);
        const auto older = packed_records("line_records.py", std::string("single-") + axis);
        const auto newer = packed_records("line_records.py", std::string("double-") + axis);
        ASSERT_FALSE(older.empty());
        ASSERT_EQ(older.size(), newer.size());
        put(3, 1000001, older);
        put(3, 1000002, newer);
        QDB_GEO_DATA_FREE(0);
        const LineHandle from_single = line(1000001);
        const LineHandle from_double = line(1000002);
        ASSERT_TRUE(from_single && from_double);
        EXPECT_EQ(from_single->type, from_double->type);
        EXPECT_EQ(from_single->nseg, from_double->nseg);
        EXPECT_EQ(from_single->degree, from_double->degree);
        EXPECT_EQ(from_single->plane, 3);
        EXPECT_EQ(from_single->smax, from_double->smax);
        EXPECT_EQ(from_single->cbox, from_double->cbox);
        EXPECT_EQ(from_single->knot, from_double->knot);
        EXPECT_EQ(from_single->cpt, from_double->cpt);
        EXPECT_EQ(from_single->atb, from_double->atb);
        EXPECT_EQ(from_single->vtb, from_double->vtb);
        ASSERT_EQ(from_single->geo.size(), from_double->geo.size());
        for (std::size_t index = 0; index < from_single->geo.size(); ++index) {
            EXPECT_EQ(std::memcmp(&from_single->geo[index], &from_double->geo[index], sizeof(LineSegment)), 0) << index;
        }
        if (from_single->type == 2) {
            EXPECT_EQ(from_single->geo[1].subtype, 3);
            EXPECT_EQ(from_single->atb.at(0)[45], 77);
        } else {
            EXPECT_EQ(from_single->type, line_type::rational_nurbs);
            EXPECT_THAT(std::vector<double>(from_single->cpt.begin() + 4, from_single->cpt.begin() + 8),
                        ElementsAre(2, 2, 0, 0.5));
        }
    }
}

TEST_F(LineReading, DumpsTheSegmentsOfTheChainEnd) {
    put(3, 1000012, {double_segment(segment({0, 0, 0}, {10, 0, 0}, 0, 10))});
    put(31, 12, {reference(1000012)});
    std::vector<std::string> lines;
    const q::LineSink previous = q::set_line_sink([&](std::string_view text) { lines.emplace_back(text); });
    QDB_GEO_DUMP_GLN(line(12).get());
    QDB_GEO_DUMP_GLN(nullptr);
    q::set_line_sink(previous);
    EXPECT_THAT(lines, ElementsAre("GLN: KWH=   31 KWL=      12", "TYP=0", "S=       0.000000      10.000000",
                                   "CURVE HAS REFERENCE KWL=1000012", "SEGMENT   1: S1=     0.000 S2=    10.000",
                                   "  XYZ1=     0.000     0.000     0.000  XYZ2=    10.000     0.000     0.000",
                                   " DXYZ1=     1.000     0.000     0.000 DXYZ2=     1.000     0.000     0.000"));
}

}  // namespace
}  // namespace qvx::geo
