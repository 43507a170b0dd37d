#include "qvx/geo/builders/record_entries.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/builders/axis_points.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"
#include "test_files.h"

namespace qvx::geo {
namespace {

q::Word bits(float value) {
    return std::bit_cast<q::Word>(value);
}

/// A main point record of the short form at `position` with the identity frame and sizes A and B.
q::Record main_point(Vec3f position, float a, float b, q::Word code = 5, const char* name = "CORNER") {
    q::Record record(36, 0);
    record[1] = code;
    for (int axis = 0; axis < 3; ++axis) {
        record[2 + static_cast<std::size_t>(axis)] = bits(position[axis]);
        record[5 + 4 * static_cast<std::size_t>(axis)] = bits(1);
    }
    record[14] = bits(a);
    record[15] = bits(b);
    record[16] = 0x1234;
    const q::Record text = q::packed_text(name, 8);
    std::copy(text.begin(), text.end(), record.begin() + 19);
    return record;
}

q::Record layer_record(q::Word layer, q::Word section, float d1, float d2, q::Word tag = 0) {
    return {layer, section, bits(d1), bits(d2), 0, tag};
}

/// A section's records, the second giving its extent e1 min, e1 max, e2 min, e2 max in words 4 to 7.
std::vector<q::Record> section_records(float e1_min, float e1_max, float e2_min, float e2_max) {
    q::Record section(8, 0);
    section[4] = bits(e1_min);
    section[5] = bits(e1_max);
    section[6] = bits(e2_min);
    section[7] = bits(e2_max);
    return {q::Record{0}, section};
}

struct Extents {
    float e1_max, e2_max, e1_min, e2_min;
};

void expect_extents(const ExtentLayer& layer, Extents expected) {
    EXPECT_FLOAT_EQ(layer.e1_max, expected.e1_max);
    EXPECT_FLOAT_EQ(layer.e2_max, expected.e2_max);
    EXPECT_FLOAT_EQ(layer.e1_min, expected.e1_min);
    EXPECT_FLOAT_EQ(layer.e2_min, expected.e2_min);
}

class RecordEntries : public ::testing::Test {
  protected:
    RecordEntries() { geometry_store().reset(); }
    ~RecordEntries() override { geometry_store().reset(); }

    static q::Database& work() { return q::databases().work(); }
    /// A new file database in a fresh folder of `folder`'s name, made current.
    static q::Database& new_current_database(const char* folder) {
        const auto opened =
            q::databases().open(qvx::testing::fresh_folder(folder) / "result.qdb", q::Access::read_write);
        const int index = std::get<int>(opened);  // throws, and so fails the test, where no file was made
        EXPECT_TRUE(q::databases().use(index));
        return *q::databases().find(index);
    }
    static void put(q::Key key, const std::vector<q::Record>& records) { work().replace(key, records); }

    int point_geometry(int number, int reference = 0) {
        reference_ = reference;
        return QVX_FLIB_GPT(number, reference_, geometry_, frame_, text_);
    }

    PointGeometry geometry_;
    NodeFrame frame_{};
    std::string text_ = std::string(8, '?');
    int reference_ = 0;

  private:
    q::testkit::FreshProcess process_;
};

TEST_F(RecordEntries, GivesAPointsFrameRectangleAndText) {
    put({30, 7}, {main_point({1, 2, 3}, 4, 2)});
    ASSERT_EQ(point_geometry(7), 0);
    EXPECT_EQ(geometry_.code, 5);
    EXPECT_EQ(text_, "CORNER  ");
    EXPECT_EQ(geometry_.layers[0].tag, 0x1234);
    for (const ExtentLayer& layer : geometry_.layers) {
        expect_extents(layer, {2, 1, -2, -1});
    }
    EXPECT_EQ(geometry_.counters, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(frame_, (NodeFrame{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}));
}

TEST_F(RecordEntries, GivesOnlyWholeCharactersOfTheTextInAShorterField) {
    // "\u00c9" takes two bytes; a field ending between them got the first alone.
    put({30, 7}, {main_point({1, 2, 3}, 4, 2, 5, "CORNE\u00c9R")});
    for (const auto& [field, expected] : {std::pair{6, "CORNE "}, std::pair{7, "CORNE\u00c9"}}) {
        SCOPED_TRACE(field);
        text_ = std::string(static_cast<std::size_t>(field), '?');
        ASSERT_EQ(point_geometry(7), 0);
        EXPECT_EQ(text_, expected);
    }
}

/// A square point of 2 with two unsectioned sub-records on layer 1 and section 70 on layer 3.
std::vector<q::Record> layered_point() {
    return {main_point({0, 0, 0}, 2, 0, 0), layer_record(1, 0, 1, 3, 0x77), layer_record(1, 0, -2, -1),
            layer_record(3, 70, 0, 0)};
}

/// The geometry of `layered_point` with section 70 of `section_records(-1, 5, -3, 4)`.
void expect_layered_point(const PointGeometry& geometry) {
    EXPECT_EQ(geometry.code, -32768);
    EXPECT_EQ(geometry.counters, (std::array<int, 4>{-2, -2, 0, 70}));
    EXPECT_EQ(geometry.layers[1].tag, 0x77);
    expect_extents(geometry.layers[0], {1, 1, -1, -1});
    expect_extents(geometry.layers[1], {1.414214f, 3, -2, -1.414214f});
    expect_extents(geometry.layers[2], {1.414214f, 3, -2, -1.414214f});
    expect_extents(geometry.layers[3], {5, 4, -2, -3});
}

TEST_F(RecordEntries, EnclosesTheLayersOfSubRecordsAndSections) {
    put({9, 70}, section_records(-1, 5, -3, 4));
    std::vector<q::Record> records = layered_point();
    records.push_back(q::Record{-1});
    put({30, 7}, records);
    ASSERT_EQ(point_geometry(7), 0);
    expect_layered_point(geometry_);

    put({30, 8}, {main_point({0, 0, 0}, 2, 2), layer_record(2, 71, 0, 0)});
    EXPECT_EQ(point_geometry(8), point_geometry::section_missing);
}

TEST_F(RecordEntries, TakesASectionNumberBelowZeroForNone) {
    // A layer's first sub-record naming section -1 or the undefined -99999 started its counter there: one
    // sub-record of full widths 4 x 2 came out as the box of the origin and (4, 2), scaled as a round layer, and
    // the counter -100000 was handed out.
    for (const q::Word section : {0, -1, -99999}) {
        SCOPED_TRACE(section);
        put({30, 7}, {main_point({0, 0, 0}, 1, 1), layer_record(1, section, 4, 2)});
        ASSERT_EQ(point_geometry(7), 0);
        EXPECT_EQ(geometry_.counters[1], -1);
        expect_extents(geometry_.layers[1], {2, 1, -2, -1});
        put({30, 8}, {main_point({0, 0, 0}, 1, 1), layer_record(2, section, 4, 0)});
        ASSERT_EQ(point_geometry(8), 0);
        EXPECT_EQ(geometry_.counters[2], -2);
        expect_extents(geometry_.layers[2], {2, 2, -2, -2});
        put({30, 9}, {main_point({0, 0, 0}, 1, 1), layer_record(3, section, 4, 2), layer_record(3, section, -1, -3)});
        ASSERT_EQ(point_geometry(9), 0);
        EXPECT_EQ(geometry_.counters[3], -2);
        expect_extents(geometry_.layers[3], {4, 2, -1, -3});
    }
}

TEST_F(RecordEntries, ReadsTheLayersOfAPointInTheResultDatabase) {
    // Another database's reads deliver a record with 0 or 1, not with the work database's -2 and -1: a point
    // there was given without its sub-records, its layers all the main record's square.
    q::Database& result = new_current_database("point_layers");
    result.replace({9, 70}, section_records(-1, 5, -3, 4));
    result.replace({30, 7}, layered_point());
    ASSERT_EQ(point_geometry(7), 0);
    expect_layered_point(geometry_);
}

TEST_F(RecordEntries, ReadsAPointOfTheWorkDatabaseLongerThanItsLongFormWhileAnotherIsCurrent) {
    // A main record longer than the 46 words of the long form, read into 46, was answered as cut short and so
    // looked for in the current database instead: the point there, of the same number, was given in its place,
    // or none.
    q::Record longer(50, 0);
    longer[12] = bits(7);
    put({30, 4}, {longer});
    const auto opened = q::databases().open(qvx::testing::fresh_folder("long_point") / "other.qdb",
                                            q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    ASSERT_TRUE(q::databases().use(std::get<int>(opened)));
    PointRecord36 record{};
    EXPECT_EQ(QVX_FLIB_GPTGET(4, record), 1);
    EXPECT_EQ(record[4], bits(7));
    q::databases().find(std::get<int>(opened))->replace({30, 4}, std::vector<q::Record>{main_point({1, 2, 3}, 1, 1)});
    EXPECT_EQ(QVX_FLIB_GPTGET(4, record), 1);
    EXPECT_EQ(record[4], bits(7));
}

TEST_F(RecordEntries, RefusesAPointWhoseSizesOrPlaceAreNoNumbers) {
    // A position, an axis or a size of NaN or infinity, in the main record or in a layer's sub-record, was
    // answered 0 with layers of NaN or infinity, or passed over by the layers' envelope.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    q::Record far_axis = main_point({0, 0, 0}, 2, 1);
    far_axis[6] = bits(inf);
    const std::vector<q::Record> damaged[] = {
        {main_point({nan, 0, 0}, 2, 1)},
        {main_point({0, 0, 0}, inf, 1)},
        {main_point({0, 0, 0}, 2, nan)},
        {far_axis},
        {main_point({0, 0, 0}, 2, 1), layer_record(1, 0, nan, 1)},
        {main_point({0, 0, 0}, 2, 1), layer_record(2, 0, 1, -inf), layer_record(2, 0, 1, 1)},
        // A section's extent near the largest float, enclosed by a round layer, is beyond it.
        {main_point({0, 0, 0}, 2, 1), layer_record(1, 71, 0, 0), layer_record(2, 0, 1, 0)},
    };
    put({9, 71}, section_records(-1, 3e38f, -1, 1));
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(i);
        put({30, 7}, damaged[i]);
        geometry_.layers[2] = {5, 6, 7, 8, 9};
        frame_[9] = 4;
        text_ = "????????";
        EXPECT_EQ(point_geometry(7), 2);
        EXPECT_EQ(geometry_.code, 0);
        EXPECT_EQ(geometry_.layers[2].e1_max, 6);
        EXPECT_EQ(frame_[9], 4);
        EXPECT_EQ(text_, "????????");
    }
    // A section whose extent is no number is one that cannot be read: the layer keeps its own values.
    put({9, 70}, section_records(-1, inf, -3, 4));
    put({30, 7}, {main_point({0, 0, 0}, 2, 1), layer_record(1, 70, 0, 0)});
    EXPECT_EQ(point_geometry(7), point_geometry::section_missing);
    expect_extents(geometry_.layers[1], {1, 0.5f, -1, -0.5f});
}

TEST_F(RecordEntries, LeavesEverythingForAReferenceWithoutItem) {
    put({30, 7}, {main_point({1, 2, 3}, 4, 2)});
    geometry_.code = 99;
    EXPECT_EQ(point_geometry(7, 100), point_geometry::reference_only);
    EXPECT_EQ(geometry_.code, 99);
    EXPECT_EQ(text_, "????????");
    EXPECT_EQ(point_geometry(8), 3);  // no such point
    EXPECT_EQ(geometry_.code, 0);
    put({30, 9}, {q::Record{4, 1}});
    EXPECT_EQ(point_geometry(9), 2);
}

TEST_F(RecordEntries, TrimsTheLayersAgainstAnAxis) {
    std::array<float, axis_input::reals> input{};
    store3(Vec3f{-50, 10, 0}, input.data() + axis_input::start);
    store3(Vec3f{50, 10, 0}, input.data() + axis_input::end);
    input[axis_input::normal + 2] = 1;
    ASSERT_EQ(QDB_GEO_GAXB(0, 31, 40, axis_build::straight, input, 3), 0);
    struct Case {
        float size;
        int status;
        int reference;
        float square;  ///< 0: the layers stay
    };
    // The point lies 10 from the axis: corners 8, 4 and 1 from it, on every layer. Its thickness of 0.25 and
    // the tags of its layers stay as they are, whatever the extents become.
    const q::Word thickness = bits(0.25f);
    for (const Case& row : {Case{4, 0, 0, 0}, Case{12, 0, -40, 6}, Case{18, 1, -40, 0}}) {
        SCOPED_TRACE(row.size);
        q::Record point = main_point({0, 0, 0}, row.size, row.size);
        point[16] = thickness;
        put({30, 7}, {point, layer_record(1, 0, row.size, row.size, 0x71), layer_record(2, 0, row.size, row.size, 0x72),
                      q::Record{-1}});
        EXPECT_EQ(point_geometry(7, -40), row.status);
        EXPECT_EQ(reference_, row.reference);
        EXPECT_EQ(geometry_.layers[0].tag, thickness);
        EXPECT_EQ(geometry_.layers[1].tag, 0x71);
        EXPECT_EQ(geometry_.layers[2].tag, 0x72);
        const float half = row.square != 0 ? row.square : row.size / 2;
        expect_extents(geometry_.layers[0], {half, half, -half, -half});
        if (row.square != 0) {
            EXPECT_NEAR(frame_[0], 0, 1e-6);  // local x towards the axis
            EXPECT_NEAR(frame_[1], 1, 1e-6);
        }
    }
    put({30, 7}, {main_point({0, 0, 0}, 4, 4)});
    // No such axis; the most negative reference, which has no positive counterpart, names none either.
    for (const int missing : {-41, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(point_geometry(7, missing), 0);
        EXPECT_EQ(reference_, 0);
        expect_extents(geometry_.layers[0], {2, 2, -2, -2});
    }
}

TEST_F(RecordEntries, ReadsThePointsThatAxesGenerate) {
    std::array<float, axis_input::reals> input{};
    input[axis_input::end] = 10;
    input[axis_input::normal + 2] = 1;
    const q::Word key = q::packed_text("AX  ", 4).front();
    ASSERT_EQ(QDB_GEO_GAXB(0, 3, key, axis_build::straight, input, 3), 0);
    q::Record placement(47, 0);
    placement[0] = 107;
    placement[16] = bits(4);
    work().append({3, key}, placement);
    ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 0), 0);
    PointRecord36 record{};
    ASSERT_EQ(QVX_FLIB_GPTGET(100, record), 0);
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(std::bit_cast<float>(record[2]), 4);
    EXPECT_EQ(std::bit_cast<float>(record[5]), 1);   // local x
    EXPECT_EQ(std::bit_cast<float>(record[13]), 1);  // local z
    EXPECT_EQ(record[17], 0);
    ASSERT_EQ(point_geometry(100), 0);
    EXPECT_EQ(frame_[9], 4);
}

TEST_F(RecordEntries, ReadsRecordsOfAnyKeyWithTheirStatuses) {
    put({12, 3}, {q::Record{1, 2, 3}, q::Record{-1}});
    std::array<q::Word, 8> buffer{};
    int length = 8;
    EXPECT_EQ(QVX_FLIB_GCDGET(0, 12, 3, buffer, length, 0), -2);
    EXPECT_EQ(length, 3);
    length = 2;
    EXPECT_EQ(QVX_FLIB_GCDGET(0, 12, 3, buffer, length, 0), -1);  // cut to the length given
    length = 8;
    EXPECT_EQ(QVX_FLIB_GCDGET(0, 12, 3, buffer, length, 1), 2);  // the end mark
    put({12, 4}, {q::Record{-1}});
    EXPECT_EQ(QVX_FLIB_GCDGET(0, 12, 4, buffer, length, 0), 3);
    EXPECT_EQ(QVX_FLIB_GCDGET(0, 12, 5, buffer, length, 0), 3);
    length = 8;
    EXPECT_EQ(QVX_FLIB_GCDGET(1, 12, 3, buffer, length, 0), 5);  // no database under index 1
}

/// What the point and record readers answer for point 7 and key (12, 3), read as their callers read them.
struct ReaderAnswers {
    int point_status;
    q::Word point_x;
    int geometry_status;
    float layer_1_width;
    std::vector<std::pair<int, q::Word>> key_records;  ///< the status and first word of each read, to the end

    bool operator==(const ReaderAnswers&) const = default;
};

TEST_F(RecordEntries, PassOnAWorkDatabaseFailureRatherThanAnswerAnotherDatabasesRecord) {
    // A read of the work database that failed went on to the current database, and so answered the record of
    // the same number there, another database's point or sub-record, as the one asked for.
    q::Database& other = new_current_database("work_failure");
    other.replace({30, 7}, std::vector<q::Record>{main_point({9, 9, 9}, 6, 6), layer_record(1, 0, 8, 8),
                                                  layer_record(1, 0, 8, 8)});
    other.replace({12, 3}, std::vector<q::Record>{q::Record{7}, q::Record{8}, q::Record{9}});
    put({30, 7}, {main_point({1, 2, 3}, 4, 2), layer_record(1, 0, 1, 3), layer_record(1, 0, 2, 5)});
    put({12, 3}, {q::Record{1}, q::Record{2}, q::Record{-1}});

    const auto answers = [this] {
        ReaderAnswers answers{};
        PointRecord36 record{};
        answers.point_status = QVX_FLIB_GPTGET(7, record);
        answers.point_x = record[2];
        geometry_ = {};
        answers.geometry_status = point_geometry(7);
        answers.layer_1_width = geometry_.layers[1].e1_max;
        for (int position = 0;; position = 1) {
            std::array<q::Word, 4> buffer{};
            int length = static_cast<int>(buffer.size());
            const int status = QVX_FLIB_GCDGET(0, 12, 3, buffer, length, position);
            answers.key_records.emplace_back(status, status < 2 ? buffer[0] : 0);
            if (status >= 2) {
                return answers;
            }
        }
    };
    const ReaderAnswers whole = answers();
    ASSERT_EQ(whole.point_x, bits(1));
    ASSERT_FLOAT_EQ(whole.layer_1_width, 2 * 1.414214F);  // the square of 4 below it, widened
    ASSERT_EQ(whole.key_records, (std::vector<std::pair<int, q::Word>>{{-2, 1}, {-2, 2}, {2, 0}}));

    constexpr int failure = 4;
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        const q::testkit::InjectedFaults faults(work(), {reads_before_failure, -1, 1, -1});
        const ReaderAnswers answered = answers();
        if (faults.failures() == 0) {
            break;
        }
        // Each answer is the work database's whole, or a failure.
        if (answered.point_status != whole.point_status) {
            EXPECT_GE(answered.point_status, failure);
        } else {
            EXPECT_EQ(answered.point_x, whole.point_x);
        }
        if (answered.geometry_status != whole.geometry_status) {
            EXPECT_GE(answered.geometry_status, failure);
        } else {
            EXPECT_FLOAT_EQ(answered.layer_1_width, whole.layer_1_width);
        }
        for (std::size_t k = 0; k < answered.key_records.size(); ++k) {
            if (k < whole.key_records.size() && answered.key_records[k] == whole.key_records[k]) {
                continue;
            }
            EXPECT_GE(answered.key_records[k].first, failure);
            EXPECT_EQ(k + 1, answered.key_records.size());
        }
    }
    EXPECT_EQ(answers(), whole) << "read whole again once the storage has recovered";
}

TEST_F(RecordEntries, GivesALinesRecordsBeamAndGeometryClass) {
    q::Record main(39, 0);
    main[3] = 8;
    q::Record kind_0(39, 0);
    kind_0[2] = 2;
    kind_0[5] = 7;
    q::Record beam(26, 0);
    beam[0] = 101;
    beam[1] = 11;
    beam[2] = 33;
    beam[3] = 4;
    beam[4] = 6;
    beam[5] = 9;
    beam[6] = 1024 + 3;
    beam[7] = 5;
    beam[9] = 1;
    beam[10] = 7;
    beam[17] = bits(1.5f);
    beam[21] = bits(-2);
    put({31, 5}, {main, kind_0, q::Record{1, bits(0), bits(2.5f)}, q::Record{5, bits(9)}, beam, q::Record{102}});
    LineRecordEntry entry;
    ASSERT_EQ(QVX_FLIB_GAXP(5, entry), 0);
    EXPECT_EQ(entry.geometry_class, 3);
    EXPECT_EQ(entry.values, (std::array<float, 2>{0, 2.5f}));
    EXPECT_EQ(entry.records[3], 33);
    EXPECT_EQ(entry.records[39], 0);
    EXPECT_EQ(entry.records[39 + 5], 7 + 2 * 32768);
    EXPECT_EQ(
        (std::vector<q::Word>(entry.beam.begin(), entry.beam.begin() + 11)),
        (std::vector<q::Word>{100, 11, 6004, 9, 5 * 128 + 3 + 16384, 5, bits(1.5f), 0, 0, bits(-2), q::blank_word}));

    // Without beam data, an older main record of 24 words and a reference kind.
    q::Record older(24, 0);
    older[7] = 70;
    older[16] = 16;
    older[23] = 23;
    put({31, 6}, {older, q::Record{-4, 1}});
    ASSERT_EQ(QVX_FLIB_GAXP(6, entry), 1);
    EXPECT_EQ(entry.geometry_class, -4);
    EXPECT_EQ(entry.records[22], 70);
    EXPECT_EQ(entry.records[38], 23);
    EXPECT_EQ(entry.records[16], 0);
    EXPECT_EQ(entry.records[39], -1);
    EXPECT_EQ(entry.beam[0], 0);
    EXPECT_EQ(entry.beam[18], q::blank_word);
    EXPECT_EQ(QVX_FLIB_GAXP(7, entry), 3);

    // Blank words of records written by others combine in 32-bit arithmetic, wrapping as stored words do
    // (the products computed in Python, reduced modulo 2^32).
    q::Record blank_beam(26, q::blank_word);
    blank_beam[0] = 101;
    q::Record blank_kind_0(39, q::blank_word);
    blank_kind_0[0] = 0;
    blank_kind_0[5] = 7;
    put({31, 8}, {main, blank_kind_0, blank_beam});
    ASSERT_EQ(QVX_FLIB_GAXP(8, entry), 0);
    EXPECT_EQ(entry.beam[2], -1650615008);        // 0x20202020 x 1001
    EXPECT_EQ(entry.records[39 + 5], 269484039);  // 7 + 0x20202020 x 32768
}

TEST_F(RecordEntries, PassOnAFailedReadOfALinesSubRecordsRatherThanAnswerWhatWasRead) {
    // A read of the line's sub-records that failed ended them as if there were no more: the line was answered
    // without beam data (1), or with the beam record reset where reading it again failed (0).
    q::Database& result = new_current_database("line_failure");
    q::Record beam(19, 0);
    beam[0] = 100;
    beam[1] = 11;
    result.replace({31, 5}, std::vector<q::Record>{q::Record(39, 0), q::Record(39, 0), q::Record{3, bits(1.5F)}, beam});
    const auto answer = [] {
        LineRecordEntry entry;
        const int status = QVX_FLIB_GAXP(5, entry);
        return std::tuple{status, entry.geometry_class, entry.values[0], entry.beam[1]};
    };
    const auto whole = answer();
    ASSERT_EQ(whole, std::tuple(0, 3, 1.5F, 11));
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        const q::testkit::InjectedFaults faults(result, {reads_before_failure, -1, 1, -1});
        const auto answered = answer();
        if (faults.failures() == 0) {
            break;
        }
        if (answered != whole) {
            EXPECT_GE(std::get<0>(answered), 4);
        }
    }
    EXPECT_EQ(answer(), whole);
}
}  // namespace
}  // namespace qvx::geo
