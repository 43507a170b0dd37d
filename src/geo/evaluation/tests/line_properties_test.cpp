// Line types, summary properties and structural-line data.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "qvx/geo/evaluation/line_properties.h"
#include "qvx/geo/storage/record_layouts.h"
#include "query_fixture.h"
#include "qvx/q/testkit/faults.h"

namespace qvx::geo {
namespace {

using q::Record;
using q::testkit::RecordBuilder;

/// A single-precision straight segment of a structural line from (0, 0, 0) to (4, 0, 0).
Record straight_segment() {
    // The tests put this record second, directly after the head, so any records that matter to the
    // properties query start at the third place.
    return RecordBuilder(22)
        .integer(0, 1)
        .real(3, 4)
        .real(5, 0)
        .real(8, 1)
        .real(13, 4)
        .real(14, 4)
        .real(17, 1)
        .record();
}

/// A structural line's reference to the axis `target`, over the axis's own domain.
Record reference_to(int target) {
    // The axis number is stored negated: target 1000001 becomes -1000001. Callers pass the plain
    // positive number.
    return records::record_of(records::LineReference{-target, 0, 0, 0});
}

class LineProperties : public QueryTest {};

TEST_F(LineProperties, SummariseALineInBothPrecisions) {
    // The handle is not used again; the queries below find the arc by its number, 1000001.
    const LineHandle arc = quarter_circle();
    EXPECT_EQ(QDB_GEO_GLN_TYPE1(std::array{1000001}), 1);
    // An unknown line gives -1 here, whereas the property queries below answer 128 for the same
    // number.
    EXPECT_EQ(QDB_GEO_GLN_TYPE1(std::array{1000002}), -1);

    LineSummary<double> wide;
    ASSERT_EQ(QDB_GEO_GLN_PROPERTIES8(std::array{1000001}, wide), 0);
    // A quarter of a circle of radius 5 measures 5 · π/2 = 2.5π, about 7.854.
    EXPECT_NEAR(wide.length, 2.5 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(wide.end_point.y, 5, 1e-12);
    EXPECT_EQ(wide.z_reference, (Vec3{0, 0, 1}));
    EXPECT_EQ(wide.segments, 1);

    std::optional<LineSummary<float>> single;
    ASSERT_EQ(QDB_GEO_GLN_PROPERTIES1(std::array{1000001}, single), 0);
    ASSERT_TRUE(single);
    // Exact equality is intended: the single-precision answer must be the double result narrowed
    // to float, so a separate float calculation that drifts by one rounding step fails here.
    EXPECT_EQ(single->length, static_cast<float>(wide.length));
    EXPECT_EQ(single->end_point, convert<float>(wide.end_point));

    // Without the reset, the summary from the successful call would still be present, and the
    // check that the unknown line leaves it empty would mean nothing.
    single.reset();
    EXPECT_EQ(QDB_GEO_GLN_PROPERTIES1(std::array{1000002}, single), 128);
    EXPECT_FALSE(single);
    EXPECT_EQ(QDB_GEO_GLN_PROPERTIES8(std::array{1000002}, wide), 128);
}

TEST_F(LineProperties, FillTheSummaryButFailForASecondaryAxisTheLineLacks) {
    LineHandle arc = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000001);
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*arc, 1, {5, 0, 0}, {0, 5, 0}, {}, Vec3{0, 0, 1}), GeoStatus::ok);
    ASSERT_EQ(QDB_GEO_WRITE_GLN(*arc), GeoStatus::ok);
    // This gives the axis a secondary axis numbered 2 and no other, so in the four-part keys below
    // a last value of 2 is found, 0 asks for none, and 3 fails.
    work().append({3, 1000001}, RecordBuilder(15).integer(0, 104).integer(1, 2).real(5, 1).record());
    std::optional<LineSummary<float>> summary;
    EXPECT_EQ(QDB_GEO_GLN_PROPERTIES1(std::array{0, 3, 1000001, 2}, summary), 0);
    EXPECT_EQ(QDB_GEO_GLN_PROPERTIES1(std::array{0, 3, 1000001, 0}, summary), 0);
    // Emptied so that the summary found after the failing call can only come from that call. A
    // missing secondary axis still fills it, unlike an unknown line.
    summary.reset();
    EXPECT_EQ(QDB_GEO_GLN_PROPERTIES1(std::array{0, 3, 1000001, 3}, summary), 128);
    ASSERT_TRUE(summary);
    EXPECT_NEAR(summary->length, 2.5 * std::numbers::pi, 1e-5);

    // A structural line that refers to the axis shares its secondary axes; it has no segments of its own.
    put(31, 1, {reference_to(1000001)});
    EXPECT_EQ(QDB_GEO_GLN_PROPERTIES1(std::array{0, 31, 1, 2}, summary), 0);
    EXPECT_FALSE(summary->segments);
}

/// Which first records give which header values and text, or are refused.
TEST_F(LineProperties, ReadTheHeaderAndTextByTheFormOfTheFirstRecord) {
    struct Case {
        const char* name;
        int kind;
        Record first;
        int code;
        std::array<int, 4> header;
        const char* text;
    };
    // Words 1 to 7 hold 11 to 17, so an expected header value shows which word it was read from:
    // 14 is word 4. The builder is returned unfinished so that a row can overwrite a word or add
    // text.
    const auto numbered = [](std::size_t words, q::Word kind) {
        RecordBuilder record(words);
        record.integer(0, kind);
        for (std::size_t word = 1; word < 8; ++word) {
            record.integer(word, static_cast<q::Word>(10 + word));
        }
        return record;
    };
    // The new form takes its header from words 4 to 7. The old form takes words 1 and 2, then 0,
    // then only the 32768 bit of word 5: 32773 gives 32768, while the plain 15 gives 0. The short
    // key puts words 1 to 3 after a leading 0.
    const Case cases[] = {
        {"new form", 31, numbered(42, 0).text(25, 68, "new").record(), 0, {14, 15, 16, 17}, "new"},
        {"new form of kind 100", 31, numbered(42, 100).text(25, 68, "attributes").record(), 0, {14, 15, 16, 17},
         "attributes"},
        {"kind 100 not of 42 words", 31, numbered(41, 100).record(), 128, {}, ""},
        {"old form", 31, numbered(39, 0).integer(5, 32768 + 5).text(22, 68, "old").record(), 0, {11, 12, 0, 32768},
         "old"},
        {"old form without the flag", 31, numbered(39, 0).text(22, 68, "old").record(), 0, {11, 12, 0, 0}, "old"},
        {"another kind", 31, numbered(39, 9).record(), 128, {}, ""},
        {"short key", 3, numbered(23, 0).text(6, 68, "axis").record(), 0, {0, 11, 12, 13}, "axis"},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ++number;
        // Each row gets its own line number, so no case reads records left by an earlier one. The
        // short-key row is the seventh and becomes 1000007.
        const int line = test.kind == 3 ? 1000000 + number : number;
        put(test.kind, line, {test.first, straight_segment()});
        StructuralLineData data;
        // No row expects -1, so a value still at -1 after a refused record proves that the header
        // was left alone.
        data.header = {-1, -1, -1, -1};
        ASSERT_EQ(QDB_GEO_SLN_PROPERTIES1(std::array{0, test.kind, line}, false, data), test.code);
        if (test.code == 0) {
            EXPECT_EQ(data.header, test.header);
            EXPECT_EQ(q::trim_blanks(unpacked(data.text, 68)), test.text);
        } else {
            EXPECT_EQ(data.header[0], -1);  // nothing written
        }
    }
    StructuralLineData data;
    EXPECT_EQ(QDB_GEO_SLN_PROPERTIES1(std::array{40}, false, data), 128);
}

TEST_F(LineProperties, TakeSectionAndAxisValuesFromTheFollowingRecords) {
    // Words 1 to 9 count up from the first section, so the second section is always one more: 20
    // gives 21 and 40 gives 41.
    const auto properties = [](q::Word first_section, float axis_code) {
        RecordBuilder record(26);
        record.integer(0, 101);
        for (std::size_t word = 1; word <= 9; ++word) {
            record.integer(word, first_section + static_cast<q::Word>(word) - 1);
        }
        return record.real(11, axis_code).real(22, 0.25f).real(23, 0).real(24, 2).real(25, 0).record();
    };
    // Its 77 may fill the second section only when the 101 record supplies none; the first two
    // rows expect 21 in either order.
    const Record second_section = RecordBuilder(8).integer(0, 102).integer(3, 77).record();
    const Record zero_second = RecordBuilder(26).integer(0, 101).record();
    const Record head = RecordBuilder(39).integer(0, 0).record();
    struct Case {
        const char* name;
        std::vector<Record> records;
        int second;
        int axis_code;
    };
    // The axis code is cut towards zero: 7.9 gives 7, not 8, and -3.5 gives -3, not -4.
    const Case cases[] = {
        {"102 before 101", {head, straight_segment(), second_section, properties(20, 7.9f)}, 21, 7},
        {"102 after 101", {head, straight_segment(), properties(20, 7.9f), second_section}, 21, 7},
        {"102 after a 101 without sections", {head, straight_segment(), zero_second, second_section}, 77, 0},
        {"the later 101 counts", {head, straight_segment(), properties(20, 7.9f), properties(40, -3.5f)}, 41, -3},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        put(31, ++number, test.records);
        StructuralLineData data;
        ASSERT_EQ(QDB_GEO_SLN_PROPERTIES1(std::array{0, 31, number}, true, data), 0);
        EXPECT_EQ(data.sections[1], test.second);
        EXPECT_EQ(data.axis_code, test.axis_code);
        if (test.axis_code != 0) {
            EXPECT_EQ(data.axis_value, 0.25f);
            EXPECT_EQ(data.axis_direction, (Vec3f{0, 2, 0}));  // as stored
        }
        // A fresh object is needed, since the sections filled by the first call would otherwise
        // hide whether this one read them.
        StructuralLineData header_only;
        ASSERT_EQ(QDB_GEO_SLN_PROPERTIES1(std::array{0, 31, number}, false, header_only), 0);
        EXPECT_EQ(header_only.sections[1], 0);  // the following records are not read
    }
}

TEST_F(LineProperties, FailWhereAFollowingRecordCannotBeRead) {
    // A storage failure after the first record ended the walk as if the records had ended: the section and
    // axis values came back empty with answer 0.
    const Record properties = RecordBuilder(26).integer(0, 101).integer(1, 20).real(11, 7).record();
    put(31, 1, {RecordBuilder(39).integer(0, 0).record(), straight_segment(), properties});
    ASSERT_EQ(QDB_GEO_GLN_TYPE1(std::array{0, 31, 1}), line_type::straight);  // the line is held from here on
    for (const int reads_before_failure : {1, 2}) {
        SCOPED_TRACE(reads_before_failure);
        // The faults last for one pass of the loop, so the query after it reads normally again.
        const q::testkit::InjectedFaults faults(work(), {.reads_before_failure = reads_before_failure});
        StructuralLineData data;
        data.axis_code = -5;
        EXPECT_EQ(QDB_GEO_SLN_PROPERTIES1(std::array{0, 31, 1}, true, data), 128);
        EXPECT_EQ(data.axis_code, -5);  // nothing written
        // Shows that an injected failure was really reached, so the 128 does not come from some
        // other refusal.
        EXPECT_GT(faults.failures(), 0);
    }
    StructuralLineData data;
    // The same line must be readable once the faults are gone, so a failed walk may not leave a
    // lasting error or a shortened record list.
    ASSERT_EQ(QDB_GEO_SLN_PROPERTIES1(std::array{0, 31, 1}, true, data), 0);
    EXPECT_EQ(data.sections[0], 20);
    EXPECT_EQ(data.axis_code, 7);
}

}  // namespace
}  // namespace qvx::geo
