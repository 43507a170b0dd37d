#include "qvx/h/sections/section_save.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

#include "qvx/h/save_section.h"
#include "qvx/h/sections/reference_loading.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"
#include "section_fixtures.h"

namespace qvx::h::sections {
namespace {

using namespace fixtures;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class SectionSave : public ::testing::Test {
  protected:
    q::testkit::FreshProcess process;
    std::unique_ptr<ReferenceState> state = std::make_unique<ReferenceState>();
    SaveRecords save;

    int copy(int options, int source_section, int target_section, int source_index = 0, int target_index = 0) {
        OND_SAVE_TEMPLATE(*state, options, target_index, target_section, source_index, source_section, save.info,
                          save.geometry);
        return save.info.words[0];
    }
    std::vector<q::Record> target(int section, int index = 0) const {
        return q::databases().find(index)->records({section_key_high, section});
    }
    /// The locations of the messages issued, each of which is the one of an item of zero size.
    std::vector<std::string> zero_size_locations() const {
        std::vector<std::string> locations;
        for (const q::Message& message : process.messages()) {
            EXPECT_EQ(message.number, 10512);
            locations.push_back(message.routine);
        }
        return locations;
    }
    static std::vector<Word> types(const std::vector<q::Record>& records) {
        std::vector<Word> found;
        for (const q::Record& record : records) {
            found.push_back(record[0]);
        }
        return found;
    }
};

std::vector<q::Record> fixture_section() {
    q::Record long_header = header(7, 8);
    long_header.resize(12, 5);
    q::Record long_kind = kind_record(4, 6);
    long_kind.resize(12, 1);
    return {long_header,
            long_kind,
            words({1, 1, 1}),
            words({2, 1}),
            words({3}),
            words({5, 0}),
            words({8, 0, 0}),
            words({13}),
            words({17}),
            words({6, 0, 5}),
            words({6, 0, 7}),
            point("P1", 1, 2),
            vertex(1, 0, "V1", -3, 0),
            vertex(1, 0, "V2", 3, 4),
            circle("C0", 50, 50, 0.00005f),
            circle("C1", 0, 0, 1, 2),
            item(190, 0, 0, "N", {1, 2, 3}),
            item(110, 0, 0, "X", {}),
            plate("W1", 0, 0, 2, 0, 0.25f, 1, 3)};
}

TEST_F(SectionSave, ARawCopyCutsTheHeadAndDropsAuxiliaryRecords) {
    store_section(0, 1, fixture_section());
    const int source = 0;
    const int section = 1;
    const int copied = 2;
    EXPECT_EQ(qvx_h_save_section_raw(&source, &section, &copied), 0);
    const std::vector<q::Record> records = target(2);
    EXPECT_THAT(types(records), ElementsAre(0, 4, 100, 101, 101, 102, 190, 103));
    EXPECT_THAT(records[0], ElementsAre(0, 7, 8));
    EXPECT_EQ(records[1].size(), 8u);
    EXPECT_THAT(records[6], ElementsAre(190, 0, 0, name_word("NEFF"), std::bit_cast<Word>(1.0f),
                                        std::bit_cast<Word>(2.0f), std::bit_cast<Word>(3.0f), 0, 0));
    int result = -1;
    OND_REF_SAVE_RAW(*state, source, section, 3, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(target(3), records);
    const TEMPLATE_INFO& info = state->raw_save.info;
    EXPECT_EQ(info.words[info_word::circles], 2) << "the tiny circle counts";
    EXPECT_EQ(info.words[info_word::value_record], 5) << "the first type-6 value";
    EXPECT_EQ(info.words[3], 6 + 128);
    EXPECT_EQ(info.words[info_word::points], 1);
    EXPECT_EQ(info.words[info_word::polygons], 1);
    EXPECT_EQ(info.words[info_word::plates], 1);
    EXPECT_EQ(info.words[info_word::material_count], 2);
    EXPECT_EQ(info.words[info_word::flags_and_level] & 7, 4);
    const TEMPLATE_GEOM& geometry = state->raw_save.geometry;
    EXPECT_EQ(geometry.values[geom_word::least_y], -3.0f);
    EXPECT_EQ(geometry.values[geom_word::greatest_y], 3.0f) << "the tiny circle is not in the range";
    EXPECT_EQ(geometry.values[geom_word::greatest_z], 4.0f);
    EXPECT_EQ(geometry.values[geom_word::thinnest_plate], 0.25f);
    EXPECT_EQ(geometry.values[geom_word::widest_plate], 3.0f);
}

TEST_F(SectionSave, OptionsDropTheHeadAndKeepAuxiliaryRecordsOnRequest) {
    store_section(0, 1, fixture_section());
    EXPECT_EQ(copy(save_option::keep_everything, 1, 2), 0);
    EXPECT_THAT(types(target(2)), ElementsAre(100, 101, 101, 102, 190, 110, 103));
    EXPECT_EQ(copy(save_option::merge, 1, 2), 0);
    EXPECT_EQ(target(2).size(), 7u + 6u) << "merged behind the records there";
}

TEST_F(SectionSave, GeneratedVerticesWithoutRadiusOrAfterACornerAreDropped) {
    store_section(0, 1,
                  {vertex(1, 0, "V1", 0, 0), vertex(1, 64, "V2", 1, 0, -0.0f), vertex(1, 64, "V3", 2, 0, 1),
                   vertex(1, 64, "V4", 3, 0, 1), vertex(1, 0, "V5", 4, 0)});
    EXPECT_EQ(copy(0, 1, 2), 0);
    std::vector<std::string> names;
    for (const q::Record& record : target(2)) {
        names.push_back(q::word_text(record[3]));
    }
    EXPECT_THAT(names, ElementsAre("V1  ", "V3  ", "V5  ")) << "a radius of -0 is none; V4 follows a corner";
    EXPECT_EQ(save.info.words[info_word::polygons], 1);
}

TEST_F(SectionSave, ZeroSizeItemsAreReportedOnRequest) {
    store_section(0, 1, {circle("C0", 0, 0, 0), plate("W1", 1, 1, 1, 1, 1), weld("S1", 2, 2, 2, 2.00005f, 1)});
    EXPECT_EQ(copy(save_option::report_zero_size, 1, 2), 0);
    EXPECT_THAT(target(2), IsEmpty());
    std::vector<std::string> locations;
    for (const q::Message& message : process.messages()) {
        EXPECT_EQ(message.number, 10512);
        EXPECT_THAT(message.integers, ElementsAre(message.integers[0], 2));
        locations.push_back(message.routine);
    }
    EXPECT_THAT(locations, ElementsAre("OND_SAVE_TEMPLATE:CIRC", "OND_SAVE_TEMPLATE:PLATE", "OND_SAVE_TEMPLATE:WELD"));
}

// A size that is no number is no size: such a circle, plate or weld is dropped and reported as one of zero size, and
// neither counts its NaN into the range or the plate extremes. A span with an end that is no number has no length
// either, though the other coordinate of that end runs out to infinity.
TEST_F(SectionSave, ItemsWhoseSizeIsNoNumberAreDroppedAsZeroSize) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    store_section(0, 1,
                  {circle("C0", 0, 0, nan), plate("W1", 1, 1, nan, 1, 1), weld("S1", 2, 2, 2, nan, 1),
                   point("P1", 1, 2), plate("W2", 0, 0, inf, nan, 1), weld("S2", nan, 0, 0, -inf, 1)});
    EXPECT_EQ(copy(save_option::report_zero_size, 1, 2), 0);
    EXPECT_THAT(types(target(2)), ElementsAre(100));
    EXPECT_EQ(save.geometry.values[geom_word::greatest_y], 1.0f) << "only the point is in the range";
    EXPECT_THAT(zero_size_locations(),
                ElementsAre("OND_SAVE_TEMPLATE:CIRC", "OND_SAVE_TEMPLATE:PLATE", "OND_SAVE_TEMPLATE:WELD",
                            "OND_SAVE_TEMPLATE:PLATE", "OND_SAVE_TEMPLATE:WELD"));
}

// An infinite size is no size either, as one that is no number: such a circle, plate or weld is dropped and reported
// as one of zero size. An item kept at an infinite place, or a plate of infinite thickness or width, counts as it
// stands but puts none of its infinite values into the range or the plate extremes, as a value of no number.
TEST_F(SectionSave, ItemsOfInfiniteSizeAreDroppedAndInfiniteValuesStayOutOfTheRange) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float largest = std::numeric_limits<float>::max();
    store_section(
        0, 1,
        {circle("C0", 0, 0, inf), circle("C1", 0, 0, -inf), plate("W1", 1, 1, inf, 1, 1), weld("S1", 2, 2, 2, -inf, 1),
         plate("W2", -largest, 0, largest, 0, 1), point("P1", 1, 2), point("P2", inf, 2), vertex(1, 0, "V1", -inf, 5),
         circle("C2", inf, -inf, 1), plate("W3", 0, 0, 1, 0, inf, 1, -inf), plate("W4", 0, 0, 1, 0, 0.25f, 1, 3)});
    EXPECT_EQ(copy(save_option::report_zero_size, 1, 2), 0);
    EXPECT_THAT(types(target(2)), ElementsAre(100, 100, 101, 102, 103, 103));
    const auto& values = save.geometry.values;
    EXPECT_EQ(values[geom_word::least_y], 0.0f);
    EXPECT_EQ(values[geom_word::greatest_y], 1.0f);
    EXPECT_EQ(values[geom_word::least_z], 0.0f);
    EXPECT_EQ(values[geom_word::greatest_z], 5.0f);
    EXPECT_EQ(values[geom_word::thinnest_plate], 0.25f);
    EXPECT_EQ(values[geom_word::widest_plate], 3.0f);
    EXPECT_EQ(save.info.words[info_word::points], 2);
    EXPECT_EQ(save.info.words[info_word::circles], 3) << "a circle of zero size counts";
    EXPECT_THAT(zero_size_locations(),
                ElementsAre("OND_SAVE_TEMPLATE:CIRC", "OND_SAVE_TEMPLATE:CIRC", "OND_SAVE_TEMPLATE:PLATE",
                            "OND_SAVE_TEMPLATE:WELD", "OND_SAVE_TEMPLATE:PLATE"));
}

// An axis-parallel line whose z words hold no number is refused as other items with an end of no number are, in
// every mode: the reference mode took it as a horizontal one and wrote its start's NaN over its end.
TEST_F(SectionSave, AnAxisParallelLineWithAZOfNoNumberIsDropped) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr Word axis_parallel = 1 << 17;
    for (const int mode : {0, save_option::reference_mode}) {
        SCOPED_TRACE(mode);
        state = std::make_unique<ReferenceState>();
        store_section(0, 1,
                      {header(), kind_record(), item(301, 0, axis_parallel, "L1", {1, nan, 1, 4}),
                       item(301, 0, axis_parallel, "L2", {not_given, 3, not_given, nan}),
                       item(301, 0, axis_parallel, "L3", {not_given, 3, not_given, 3}),
                       item(301, 0, axis_parallel, "L4", {2, 0, 2, 5})});
        int status = 0;
        OND_REF_LOAD(*state, 0, 1, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(copy(mode | save_option::report_zero_size, 1, 2), 0);
        std::vector<std::string> names;
        for (const q::Record& record : target(2)) {
            if (record[0] == 301) {
                names.push_back(q::word_text(record[3]));
                EXPECT_FALSE(std::isnan(std::bit_cast<float>(record[5]))) << names.back();
                EXPECT_FALSE(std::isnan(std::bit_cast<float>(record[7]))) << names.back();
            }
        }
        EXPECT_THAT(names, ElementsAre("L3  ", "L4  "));
        EXPECT_EQ(save.info.words[info_word::lines], 4) << "every line counts";
    }
    EXPECT_THAT(zero_size_locations(), ElementsAre("OND_SAVE_TEMPLATE:LINE", "OND_SAVE_TEMPLATE:LINE",
                                                   "OND_SAVE_TEMPLATE:LINE", "OND_SAVE_TEMPLATE:LINE"))
        << "two lines in each mode";
}

TEST_F(SectionSave, AFailedReadOrWriteLeavesTheTargetAsItWas) {
    const std::vector<q::Record> before = {header(), point("OLD", 1, 1)};
    store_section(0, 2, before);
    EXPECT_EQ(copy(0, 9, 2), 3) << "no source section";
    EXPECT_EQ(target(2), before);
    EXPECT_EQ(copy(0, 1, 2, 7), 5) << "no database under the source index";
    EXPECT_EQ(target(2), before);
    store_section(0, 1, fixture_section());
    {
        q::testkit::InjectedFaults faults(q::databases().work(), {-1, 0});
        EXPECT_EQ(copy(0, 1, 2), save_result::write_failed);
    }
    EXPECT_EQ(target(2), before);
}

// The joined plate keeps the thickness and width its first half gives, also where its second half is a
// record too short to hold them.
TEST_F(SectionSave, ASplitPlateKeepsTheValuesOfItsFirstHalf) {
    q::Record first = plate("W1", 1, 2, 5, 2, 0.3f);
    first[2] = 2 << 8;
    first.resize(21);
    first[19] = std::bit_cast<Word>(0.7f);
    first[20] = std::bit_cast<Word>(0.9f);
    for (const std::size_t length : {10u, 19u, 20u, 21u, 24u}) {
        SCOPED_TRACE(length);
        q::Record second = plate("W1", 9, 9, 5, 6, 0.3f);
        second[2] = 1 << 8;
        second.resize(length, std::bit_cast<Word>(99990.0f));
        store_section(0, 1, {first, second});
        const int source = 0;
        const int section = 1;
        const int copied = 2;
        ASSERT_EQ(qvx_h_save_section_raw(&source, &section, &copied), 0);
        const std::vector<q::Record> records = target(2);
        ASSERT_EQ(records.size(), 1u);
        const q::Record& joined = records[0];
        ASSERT_GE(joined.size(), 21u);
        EXPECT_EQ(joined.size(), std::max<std::size_t>(length, 21));
        EXPECT_EQ(std::bit_cast<float>(joined[4]), 1.0f) << "the start of the first half";
        EXPECT_EQ(std::bit_cast<float>(joined[19]), 0.7f);
        EXPECT_EQ(std::bit_cast<float>(joined[20]), 0.9f);
    }
}

// A second half joins the first half just before it, once: a second half left without one, in the same
// section or in the next one saved, keeps the start it holds rather than take another plate's; so does one after a
// first half left at the end of the section saved before.
TEST_F(SectionSave, ASecondPlateHalfTakesNoOtherPlatesStart) {
    const auto half = [](Word part, float y0, float z0, float y1, float z1) {
        q::Record record = plate("W1", y0, z0, y1, z1, 0.3f);
        record[2] = part << 8;
        record.resize(21);
        record[19] = std::bit_cast<Word>(part == 2 ? 0.7f : 0.4f);
        return record;
    };
    store_section(0, 1, {half(2, 1, 2, 5, 2), half(1, 5, 2, 5, 6), half(1, 9, 9, 9, 12)});
    store_section(0, 3, {half(1, 7, 8, 7, 11)});
    store_section(0, 5, {half(2, 5, 2, 5, 6)});
    store_section(0, 7, {half(1, 7, 8, 7, 11)});
    const int source = 0;
    const struct {
        int section;
        int copied;
        std::vector<float> starts;
        std::vector<float> thicknesses;
    } saves[] = {{1, 2, {1, 9}, {0.7f, 0.4f}}, {3, 4, {7}, {0.4f}}, {5, 6, {}, {}}, {7, 8, {7}, {0.4f}}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.section);
        ASSERT_EQ(qvx_h_save_section_raw(&source, &save.section, &save.copied), 0);
        std::vector<float> starts;
        std::vector<float> thicknesses;
        for (const q::Record& record : target(save.copied)) {
            starts.push_back(std::bit_cast<float>(record[4]));
            thicknesses.push_back(std::bit_cast<float>(record[19]));
        }
        EXPECT_EQ(starts, save.starts);
        EXPECT_EQ(thicknesses, save.thicknesses);
    }
}

TEST_F(SectionSave, ASectionCopiedOntoItselfIsCleaned) {
    store_section(0, 1, fixture_section());
    EXPECT_EQ(copy(0, 1, 1), 0);
    EXPECT_THAT(types(target(1)), ElementsAre(0, 4, 100, 101, 101, 102, 190, 103));
}

TEST_F(SectionSave, ManyGroupsAndLongValueRecordsStayInTheirWords) {
    std::vector<q::Record> records;
    q::Record values = RecordBuilder(3).integer(0, 6).integer(2, -1).record();
    for (int index = 0; index < 20; ++index) {
        values.push_back(std::bit_cast<Word>(static_cast<float>(index + 1)));
    }
    records.push_back(values);
    for (int group_number = 1; group_number <= 40; ++group_number) {
        records.push_back(group(group_number, group_number * 10));
        records.push_back(point("P" + std::to_string(group_number), 0, 0, group_number));
    }
    store_section(0, 1, records);
    std::fill(save.info.words.begin(), save.info.words.end(), 77);
    save.geometry.values[19] = 0.5f;
    EXPECT_EQ(copy(0, 1, 2), 0);
    EXPECT_EQ(save.geometry.values[50], 1.0f);
    EXPECT_EQ(save.geometry.values[63], 14.0f);
    EXPECT_EQ(save.geometry.values[19], 0.5f) << "words below 32 keep their contents";
    EXPECT_EQ(save.info.words[info_word::group_count], 30);
    EXPECT_EQ(save.info.words[info_word::material_count], 31);
    EXPECT_EQ(save.info.words[info_word::material_list], 1);
    EXPECT_EQ(save.info.words[info_word::material_list + 1], 1 << 1) << "material 1 of group index 1";
    EXPECT_EQ(save.info.words[info_word::group_table + 2 * 31], 40) << "the last group pair";
    EXPECT_EQ(save.info.words[321], 77) << "words from 321 keep their contents";
    EXPECT_EQ(save.info.words[100], 77);
}

// The summary keeps 31 materials and 32 group indices, the last of them for the pair that closes the last group
// with a second value; a section of more says so once, naming the target.
TEST_F(SectionSave, ASummaryThatCannotHoldEveryMaterialOrGroupSaysSo) {
    const struct {
        int groups;
        int materials;
        bool seconds;  // the group records give a second value
        std::vector<int> told;
    } cases[] = {{30, 31, true, {}},      {31, 1, true, {10517}}, {31, 1, false, {}},
                 {32, 1, false, {10517}}, {1, 32, true, {10516}}, {40, 40, true, {10516, 10517}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups) + " groups, " + std::to_string(c.materials) + " materials" +
                     (c.seconds ? ", second values" : ""));
        std::vector<q::Record> records;
        for (int index = 1; index <= std::max(c.groups, c.materials); ++index) {
            if (index <= c.groups) {
                records.push_back(group(index, c.seconds ? index * 10 : 0));
            }
            records.push_back(point("P", 0, 0, std::min(index, c.materials)));
        }
        store_section(0, 1, records);
        const std::size_t before = process.messages().size();
        EXPECT_EQ(copy(0, 1, 2), 0);
        EXPECT_EQ(save.info.words[info_word::material_count], std::min(c.materials, 31));
        std::vector<int> told;
        for (std::size_t index = before; index < process.messages().size(); ++index) {
            const q::Message& message = process.messages()[index];
            told.push_back(message.number);
            EXPECT_FALSE(message.text.empty());
            EXPECT_EQ(message.integers.back(), 2) << "the target section";
        }
        std::sort(told.begin(), told.end());
        EXPECT_EQ(told, c.told);
    }
}

TEST_F(SectionSave, TracedSavesPrintTheRunAndEveryWrittenRecord) {
    store_section(0, 1, {header(), point("P1", 1.5f, 2), circle("C1", 0, 0, 1)});
    save.geometry.values[19] = 11;
    EXPECT_EQ(copy(save_option::trace_records, 1, 2), 0);
    ASSERT_EQ(process.lines().size(), 3u) << "the run and two records; the header is dropped";
    EXPECT_EQ(process.lines()[0].substr(0, 38), "OND_SAVE_TEMPLATE  0    1 to  0    2 w");
    EXPECT_THAT(process.lines()[0], ::testing::HasSubstr("   11.0000"));
    EXPECT_THAT(process.lines()[1], ::testing::HasSubstr("P1"));
    EXPECT_THAT(process.lines()[1], ::testing::HasSubstr("    1.5000"));
}

TEST_F(SectionSave, PropertiesFillTheSummary) {
    store_section(
        0, 1,
        {property(1, 11), property(2, 12, {1.0f}), property(13, 8 + 1, {4, 5, 6}), property(40, 9), property(0, 3),
         property(-1, 3), property(240, 21, {2.5f}), property(205, 22, {3.5f}), property(93, 23, {4.5f})});
    save.info.words[105] = info_word::preset_property;
    EXPECT_EQ(copy(0, 1, 2), 0);
    EXPECT_EQ(save.info.words[1], 11);
    EXPECT_EQ(save.info.words[2], 0) << "properties 1 to 3 count only without values";
    EXPECT_EQ(save.info.words[13], 9);
    EXPECT_EQ(save.geometry.values[37], 5.0f);
    EXPECT_EQ(save.info.words[40], 9);
    EXPECT_EQ(save.info.words[140], 21);
    EXPECT_EQ(save.geometry.values[239 - 200], 2.5f) << "the real of property 240 shares the thinnest plate's word";
    EXPECT_EQ(save.info.words[105], 22) << "preset to -999";
    EXPECT_EQ(save.geometry.values[4], 3.5f);
    EXPECT_NE(save.info.words[103], 23) << "property 93 is 203, not preset";
    const auto records = target(2);
    EXPECT_EQ(records.size(), 8u) << "a negative property number is dropped, number 0 is written";
    EXPECT_EQ(records[2][2], 1) << "the bit 8 of property 13 is taken off";
}

TEST_F(SectionSave, ReferenceModeTakesTheEvaluatedPoints) {
    store_section(0, 1,
                  {header(), kind_record(), RecordBuilder().integer(0, 19).integer(2, 1).text(3, 128, "SECT").record(),
                   point("P1", 1, 2), point("P2", -1, -2), property(4, 5), circle("C1", 0, 0, 1)});
    int status = 0;
    OND_REF_LOAD(*state, 0, 1, status);
    ASSERT_EQ(status, 0);
    state->entry(1).current.y = 10;
    state->secant_factor = 2;
    EXPECT_EQ(copy(save_option::reference_mode, 1, 2), 0);
    const auto records = target(2);
    EXPECT_THAT(types(records), ElementsAre(90, 19, 100, 100, 90, 90, 102));
    EXPECT_EQ(q::unpack_text(std::span<const Word>(records[1]).subspan(3), 12), "SECT (1)    ");
    EXPECT_THAT(records[0], ElementsAre(90, 6, 1));
    EXPECT_EQ(std::bit_cast<float>(records[2][4]), 20.0f) << "y times the secant factor";
    EXPECT_EQ(q::word_text(records[4][1]), "INTE");
    EXPECT_EQ(state->scale_factor, 1.0f);
}

// A parametric profile saved with its source number shifts the items after it by the distance its reference point
// moved. A stored reference point that is no finite number gives no distance, nor does a move beyond the largest
// float, so nothing after it moves, as where the other coordinate runs out to infinity.
TEST_F(SectionSave, ReferenceModeShiftsNothingByAProfileReferencePointOfNoFiniteNumber) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float largest = std::numeric_limits<float>::max();
    const struct {
        float stored_y;
        float stored_z;
        float point_y;
        float point_z;
        float current_y = 3;
        float current_z = 4;
    } cases[] = {{0, 0, 4, 6},      {nan, 0, 1, 2}, {0, nan, 1, 2},  {nan, inf, 1, 2},
                 {-inf, nan, 1, 2}, {inf, 0, 1, 2}, {0, -inf, 1, 2}, {largest, 0, 1, 2, -largest, 4}};
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.stored_y << ", " << row.stored_z);
        state = std::make_unique<ReferenceState>();
        RecordBuilder profile(60);
        profile.integer(0, 12).integer(1, 1).integer(2, 0).text(25, 4, "PRF1");
        profile.real(17, row.stored_y).real(18, row.stored_z);
        store_section(0, 1, {header(), kind_record(), profile.record(), point("P1", 1, 2)});
        int status = 0;
        OND_REF_LOAD(*state, 0, 1, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(state->entry(1).type, 12);
        state->entry(1).current.y = row.current_y;
        state->entry(1).current.z = row.current_z;
        ASSERT_EQ(copy(save_option::reference_mode, 1, 2), 0);
        const auto records = target(2);
        const auto saved =
            std::find_if(records.begin(), records.end(), [](const q::Record& record) { return record[0] == 100; });
        ASSERT_NE(saved, records.end());
        EXPECT_EQ(std::bit_cast<float>((*saved)[4]), row.point_y);
        EXPECT_EQ(std::bit_cast<float>((*saved)[5]), row.point_z);
        EXPECT_EQ(save.geometry.values[geom_word::greatest_y], row.point_y) << "the point is in the range";
    }
}

// The shift after a parametric profile moves the points of the items after it, not their sizes: a circle keeps its
// radius and a plate its thickness, as where nothing moves.
TEST_F(SectionSave, ReferenceModeShiftsThePointsAfterAProfileButNotTheSizes) {
    RecordBuilder profile(60);
    profile.integer(0, 12).integer(1, 1).integer(2, 0).text(25, 4, "PRF1");
    store_section(
        0, 1,
        {header(), kind_record(), profile.record(), circle("C1", 1, 2, 0.5f), plate("W1", 0, 0, 2, 0, 0.25f, 1, 3)});
    int status = 0;
    OND_REF_LOAD(*state, 0, 1, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(state->entry(1).type, 12);
    state->entry(1).current.y = 3;
    state->entry(1).current.z = 4;
    ASSERT_EQ(copy(save_option::reference_mode, 1, 2), 0);
    const auto records = target(2);
    const auto saved = [&records](Word type) {
        const auto found =
            std::find_if(records.begin(), records.end(), [type](const q::Record& record) { return record[0] == type; });
        EXPECT_NE(found, records.end()) << type;
        std::vector<float> reals;
        for (std::size_t word = 4; found != records.end() && word < found->size(); ++word) {
            reals.push_back(std::bit_cast<float>((*found)[word]));
        }
        return reals;
    };
    EXPECT_THAT(saved(102), ElementsAre(4.0f, 6.0f, 0.5f));
    EXPECT_THAT(saved(103), ElementsAre(3.0f, 4.0f, 5.0f, 4.0f, 0.25f, 3.0f));
    EXPECT_EQ(save.geometry.values[geom_word::thinnest_plate], 0.25f);
}

// A record longer than the words a record of a section has room for is copied whole, not cut there, in every mode
// that writes it.
TEST_F(SectionSave, CopiesARecordLongerThanItsRoomWhole) {
    q::Record long_item = item(120, 1, 0, "BIG", {});
    for (Word at = static_cast<Word>(long_item.size()); at < 1500; ++at) {
        long_item.push_back(at);
    }
    for (const int options : {0, save_option::keep_everything, save_option::merge}) {
        SCOPED_TRACE(options);
        store_section(0, 1, {header(), kind_record(), long_item, point("P1", 1, 2)});
        store_section(0, 2, {});
        ASSERT_EQ(copy(options, 1, 2), 0);
        const auto records = target(2);
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records[records.size() - 2], long_item);
        EXPECT_EQ(records.back()[0], 100);
    }
}

// The source number goes after the whole text, however many words the record gives it: a text of 150 characters
// keeps all of them, and one with a two-byte letter across character 128 keeps the letter. A record longer than the
// routines' buffer holds its text on past it, also where blanks run across the buffer's end.
TEST_F(SectionSave, ReferenceModeKeepsALongSectionTextWhole) {
    std::string letters;
    for (int index = 0; index < 150; ++index) {
        letters += static_cast<char>('a' + index % 26);
    }
    const struct {
        std::string text;
        std::size_t room;
    } cases[] = {{letters, 160},
                 {std::string(127, 'x') + "\xc3\xa9yy", 160},
                 {std::string(4200, 'm'), 4400},
                 {std::string(4095, 'x') + "\xc3\xa9yyy", 4400},
                 {"abc" + std::string(4200, ' ') + "def", 4400}};
    for (const auto& [text, room] : cases) {
        SCOPED_TRACE(text.size());
        state = std::make_unique<ReferenceState>();
        store_section(0, 1,
                      {header(), kind_record(),
                       RecordBuilder().integer(0, 19).integer(2, 1).text(3, room, text).record(), point("P1", 1, 2)});
        int status = 0;
        OND_REF_LOAD(*state, 0, 1, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(copy(save_option::reference_mode, 1, 2), 0);
        const auto records = target(2);
        ASSERT_EQ(records.size(), 3u);
        ASSERT_EQ(records[1][0], 19);
        const std::string saved = q::unpack_text(std::span<const Word>(records[1]).subspan(3), room);
        EXPECT_EQ(std::string(q::trim_blanks(saved)), text + " (1)");
    }
}

// Records shorter than the words their lookups fill (older or damaged ones) keep the evaluated values: a circle
// without its radius word, a plate without its thickness word.
TEST_F(SectionSave, ReferenceModeKeepsEvaluatedValuesPastAShortRecord) {
    struct Case {
        const char* what;
        q::Record record;
        std::size_t value_word;
    };
    const Case cases[] = {
        {"circle", item(102, 1, 0, "C1", {1, 2}), 6},
        {"plate", item(103, 1, 0, "W1", {0, 0, 2, 0}), 8},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        state = std::make_unique<ReferenceState>();
        store_section(0, 1, {header(), kind_record(), row.record});
        int status = 0;
        OND_REF_LOAD(*state, 0, 1, status);
        ASSERT_EQ(status, 0);
        const auto single = std::find_if(state->table.begin(), state->table.begin() + state->entry_count,
                                         [](const ReferenceEntry& entry) { return entry.sub_number == -1; });
        ASSERT_NE(single, state->table.begin() + state->entry_count);
        single->current.y = 0.75f;
        ASSERT_EQ(copy(save_option::reference_mode, 1, 2), 0);
        const auto records = target(2);
        const auto saved = std::find_if(records.begin(), records.end(),
                                        [&row](const q::Record& record) { return record[0] == row.record[0]; });
        ASSERT_NE(saved, records.end());
        EXPECT_EQ(saved->size() > row.value_word ? std::bit_cast<float>((*saved)[row.value_word]) : 0.0f, 0.75f)
            << "saved " << saved->size() << " words";
    }
}

// A parametric profile saved with its source number takes the evaluated dimensions that differ from the stored
// ones, and marks itself changed: also where the stored one is no finite number. An evaluated dimension that is no
// finite number leaves the stored one as it is.
TEST_F(SectionSave, ReferenceModeGivesAProfileDimensionOfNoFiniteNumberItsEvaluatedValue) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    RecordBuilder profile(60);
    profile.integer(0, 12).integer(1, 1).integer(2, 0).text(25, 4, "PRF1");
    for (const std::size_t word : {4, 5, 6, 7, 12, 14, 15, 16, 31, 32, 33, 50}) {
        profile.real(word, 1.0f);
    }
    profile.real(11, nan).real(13, 5.0f).real(14, inf);
    store_section(0, 1, {header(), kind_record(), profile.record(), point("P1", 1, 2)});
    int status = 0;
    OND_REF_LOAD(*state, 0, 1, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(state->entry(1).type, 12);
    auto& evaluated = state->entry(1).current.values;
    evaluated[4] = 7.0f;  // word 11
    evaluated[6] = nan;   // word 13
    evaluated[7] = 3.0f;  // word 14
    evaluated[8] = inf;   // word 15
    evaluated[9] = -inf;  // word 16
    ASSERT_EQ(copy(save_option::reference_mode, 1, 2), 0);
    const auto records = target(2);
    const auto saved =
        std::find_if(records.begin(), records.end(), [](const q::Record& record) { return record[0] == 12; });
    ASSERT_NE(saved, records.end());
    EXPECT_EQ(std::bit_cast<float>((*saved)[11]), 7.0f);
    EXPECT_EQ(std::bit_cast<float>((*saved)[12]), 1.0f);
    EXPECT_EQ(std::bit_cast<float>((*saved)[13]), 5.0f);
    EXPECT_EQ(std::bit_cast<float>((*saved)[14]), 3.0f);
    EXPECT_EQ(std::bit_cast<float>((*saved)[15]), 1.0f);
    EXPECT_EQ(std::bit_cast<float>((*saved)[16]), 1.0f);
    EXPECT_EQ((*saved)[2] & 512, 512) << "changed";
}

// The rules may evaluate a profile's reference point or its other words to no finite number; the profile keeps its
// stored value there, as for the compared dimensions, and only the coordinates that did move shift the items after it.
TEST_F(SectionSave, ReferenceModeKeepsTheProfilesStoredWordsWhereTheRulesGiveNoFiniteNumber) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        std::array<float, 6> evaluated;  // y, z and the values that go to words 4, 5, 6 and 7
        std::array<float, 6> saved;      // words 17, 18, 4, 5, 6 and 7
        float point_y;
        float point_z;
    } cases[] = {{{nan, 4, nan, 2.5f, inf, -inf}, {0, 4, 1, 2.5f, 1, 1}, 1, 6},
                 {{inf, -inf, -inf, nan, 3.5f, nan}, {0, 0, 1, 1, 3.5f, 1}, 1, 2},
                 {{3, nan, 0.5f, -inf, nan, 6}, {3, 0, 0.5f, 1, 1, 6}, 4, 2}};
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.evaluated[0] << ", " << row.evaluated[1]);
        state = std::make_unique<ReferenceState>();
        RecordBuilder profile(60);
        profile.integer(0, 12).integer(1, 1).integer(2, 15).text(25, 4, "PRF1");
        for (const std::size_t word : {4, 5, 6, 7}) {
            profile.real(word, 1.0f);
        }
        store_section(0, 1, {header(), kind_record(), profile.record(), point("P1", 1, 2)});
        int status = 0;
        OND_REF_LOAD(*state, 0, 1, status);
        ASSERT_EQ(status, 0);
        ReferenceEntry& entry = state->entry(1);
        entry.current.y = row.evaluated[0];
        entry.current.z = row.evaluated[1];
        std::copy_n(row.evaluated.begin() + 2, 4, entry.current.values.begin());
        ASSERT_EQ(copy(save_option::reference_mode, 1, 2), 0);
        const auto records = target(2);
        const auto saved =
            std::find_if(records.begin(), records.end(), [](const q::Record& record) { return record[0] == 12; });
        ASSERT_NE(saved, records.end());
        constexpr std::size_t words[] = {17, 18, 4, 5, 6, 7};
        for (std::size_t index = 0; index < std::size(words); ++index) {
            EXPECT_EQ(std::bit_cast<float>((*saved)[words[index]]), row.saved[index]) << "word " << words[index];
        }
        const auto moved =
            std::find_if(records.begin(), records.end(), [](const q::Record& record) { return record[0] == 100; });
        ASSERT_NE(moved, records.end());
        EXPECT_EQ(std::bit_cast<float>((*moved)[4]), row.point_y);
        EXPECT_EQ(std::bit_cast<float>((*moved)[5]), row.point_z);
    }
}

// A vertex outside any polygon (polygon 0) takes its entries in the table's turn like every item: the point after it
// keeps its own entry, where it was saved with the vertex's place.
TEST_F(SectionSave, ReferenceModeGivesTheItemAfterAVertexOfPolygonZeroItsOwnEntry) {
    for (const int polygon : {0, 1}) {
        SCOPED_TRACE(polygon);
        state = std::make_unique<ReferenceState>();
        store_section(
            0, 1,
            {header(), kind_record(), point("P0", 0.5f, 0.5f), vertex(polygon, 0, "X1", 1, 2), point("P9", 7, 8)});
        int status = 0;
        OND_REF_LOAD(*state, 0, 1, status);
        ASSERT_EQ(status, 0);
        for (int index = 1; index <= state->entry_count; ++index) {
            ReferenceEntry& entry = state->entry(index);
            if (entry.number == name_number("X1") && entry.sub_number == 0) {
                entry.current.z = 3;
            }
        }
        ASSERT_EQ(copy(save_option::reference_mode, 1, 2), 0);
        const auto records = target(2);
        ASSERT_THAT(types(records), ElementsAre(100, 101, 100));
        const auto place = [](const q::Record& record) {
            return std::array{std::bit_cast<float>(record[4]), std::bit_cast<float>(record[5])};
        };
        EXPECT_EQ(place(records[0]), (std::array{0.5f, 0.5f}));
        EXPECT_EQ(place(records[1]), (std::array{1.0f, 3.0f}));
        EXPECT_EQ(place(records[2]), (std::array{7.0f, 8.0f}));
    }
}

TEST_F(SectionSave, AMirroredLookupAnswersTwo) {
    const auto three_points = [](Word number) { return item(81, number, 0, "", {0, 0, 1, 2, 3, 4, 5, 6}); };
    store_section(0, 1, {header(), kind_record(), three_points(5)});
    int status = 0;
    OND_REF_LOAD(*state, 0, 1, status);
    store_section(0, 3, {three_points(-5)});
    EXPECT_EQ(copy(save_option::reference_mode, 3, 4), save_result::mirrored);
    EXPECT_EQ(std::bit_cast<float>(target(4)[0][10]), -5.0f) << "the third point, mirrored";
}

}  // namespace
}  // namespace qvx::h::sections
