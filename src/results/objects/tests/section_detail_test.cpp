/*
 * Checks how section records, given as plain arrays of words, become stages, groups and elements.
 * General blocks declare the stages, stage blocks then fill one stage part at a time,
 * end_stage_part closes each part, and finish completes the section. The helpers build such
 * records, and built runs the whole sequence for sections with a single part. Stage lookup and the
 * mapping from element kinds to bits and group classes are tested directly.
 */
#include <gmock/gmock.h>

#include <bit>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "dbo_test_support.h"
#include "sections/section_detail.h"

namespace qvx::dbo::test {
namespace {

using sections::Block;
using sections::GroupKey;
using sections::SectionBuilder;
using sections::SectionDetail;
using sections::SectionModel;
using sections::StageKey;

/// A block of `length` words of type `type`, with the words given from word 1 on.
Record block(int type, std::size_t length, std::map<std::size_t, Word> words = {}) {
    // The length must be at least 1, as word 0 takes the type. Words are set through at(), so an
    // index outside the length throws instead of writing past the record.
    Record record(length, 0);
    record[0] = type;
    for (const auto& [w, value] : words) {
        record.at(w) = value;
    }
    return record;
}

Word f(float value) {
    return real_word(value);
}

/// A polygon point of polygon `id` of material 1 at (y, z), named `name` (0 for none).
Record polygon_point(int id, float y, float z, Word name = 0, int flags = 0) {
    // The polygon's id sits above the low eight bits, which hold the flags: id 1 with flag 0x20 is
    // 288. Flags must stay below 256 or they change the id.
    return block(101, 10, {{1, 1}, {2, id * 256 + flags}, {3, name}, {4, f(y)}, {5, f(z)}});
}

Record cut_point(int id, const std::string& name, float y) {
    // Here the id starts at bit 7, not at bit 8 as for polygons: cut 1 is stored as 128.
    return block(300, 10, {{1, 1}, {2, id * 128}, {3, text_word(name)}, {4, f(y)}, {6, 1}});
}

/// Builds a section with a plain general part and every block in stage part 0.
SectionDetail built(const std::vector<Record>& blocks) {
    SectionDetail detail;
    SectionBuilder builder(detail, nullptr);
    // Word 1 is material 3, which a section without elements passes on to its placeholder group.
    // Word 3 is the value 0.15.
    const Record values = block(0, 17, {{1, 3}, {3, f(0.15F)}});
    builder.stage_block(0, values);
    for (const Record& b : blocks) {
        builder.stage_block(0, b);
    }
    builder.end_stage_part();
    builder.finish();
    return detail;
}

const sections::StageRecord& whole(const SectionDetail& detail) {
    // The reference points into detail, so the section has to outlive it. At least one stage must
    // exist; with several, only the first is seen.
    return *detail.stages.begin()->second.record;
}

TEST(SectionDetail, SectionWithoutElementsHasOnePlaceholder) {
    const SectionDetail detail = built({});
    const auto& groups = whole(detail).groups;
    ASSERT_EQ(groups.size(), 1U);
    // The 3 is the material from the general values that built writes first.
    EXPECT_EQ(groups.begin()->first, (GroupKey{3, 0x2000000}));
    ASSERT_EQ(detail.elements.size(), 1U);
    EXPECT_EQ(detail.elements[0]->kind, 1);
    EXPECT_EQ(detail.elements[0]->words.size(), 3U);
}

TEST(SectionDetail, StagePairsStopWhereTheStagesGoBack) {
    SectionDetail detail;
    SectionBuilder builder(detail, nullptr);
    // From word 3 on, this block lists pairs of stages: 0-0, 1-3, 4-6 and 2-2. The last starts at
    // 2, behind the 6 already reached, so it is left out. The type 0 block that follows is the one
    // answered with true.
    EXPECT_FALSE(builder.general_block(block(18, 11, {{3, 0}, {4, 0}, {5, 1}, {6, 3}, {7, 4}, {8, 6}, {9, 2}, {10, 2}})));
    EXPECT_TRUE(builder.general_block(block(0, 17)));
    std::vector<std::pair<StageKey, int>> entries;
    for (const auto& [key, entry] : detail.stages) {
        entries.emplace_back(key, entry.header->index);
    }
    EXPECT_THAT(entries, ::testing::ElementsAre(std::pair{StageKey{0, 0}, 0}, std::pair{StageKey{1, 3}, 1},
                                                std::pair{StageKey{4, 6}, 2}));
}

TEST(SectionDetail, StageLookupsFollowTheStageKeys) {
    SectionModel model;
    // An unread model is answered with -3, before any section is looked up.
    EXPECT_EQ(sections::find_stage(model, 1, 0).result, -3);
    model.read = true;
    model.details[1] = std::make_unique<SectionDetail>();
    model.details[2] = nullptr;
    SectionBuilder builder(*model.details[1], nullptr);
    // In this form a block declares one stage, with its bounds in words 1 and 2, so the two calls
    // give 1-3 and 4-6.
    builder.general_block(block(18, 20, {{1, 1}, {2, 3}}));
    builder.general_block(block(18, 20, {{1, 4}, {2, 6}}));
    struct Case {
        int number, k, result, to;
    };
    // A positive k is looked up inside the ranges: 5 lies in 4-6, and 7 lies in none and gives 0.
    // A negative k counts stages, so -2 is the second and -3 is one too many, answered with -4. An
    // unknown section gives -2 and one stored as null gives -1.
    for (const Case c : {Case{1, 2, 1, 3}, {1, 5, 4, 6}, {1, 7, 0, 0}, {1, 0, 0, 0}, {1, -2, 4, 6}, {1, -3, -4, 0},
                         {1, -1, 1, 3}, {3, 1, -2, 0}, {2, 1, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.number << " " << c.k);
        const auto found = sections::find_stage(model, c.number, c.k);
        EXPECT_EQ(found.result, c.result);
        EXPECT_EQ(found.to, c.to);
    }
    model.details[3] = std::make_unique<SectionDetail>();
    SectionBuilder(*model.details[3], nullptr).general_block(block(18, 20, {{1, 2}, {2, 2}}));
    // With 2-2 as the only stage, 1 lies before it and gives -5, while 5 lies after it and gives
    // 0.
    EXPECT_EQ(sections::find_stage(model, 3, 1).result, -5);
    EXPECT_EQ(sections::find_stage(model, 3, 5).result, 0);
}

TEST(SectionDetail, StagePartsFillTheirOwnRecords) {
    SectionDetail detail;
    SectionBuilder builder(detail, nullptr);
    builder.general_block(block(18, 20, {{1, 1}, {2, 1}}));
    ASSERT_TRUE(builder.general_block(block(0, 17)));
    builder.stage_block(0, block(0, 17, {{1, 5}, {3, f(0.15F)}}));
    builder.stage_block(0, block(1, 17, {{3, f(0.12F)}}));
    builder.stage_block(0, block(4, 25, {{4, f(-0.15F)}}));
    builder.end_stage_part();
    // The type -1 block fills two arrays at once: its word 1 is read back from gross and its word
    // 3 from effective. In part 0, types 0 and 1 fill them separately.
    builder.stage_block(1, block(-1, 17, {{1, 6}, {3, f(0.2F)}}));
    builder.stage_block(1, block(5, 18, {{3, f(7.0F)}}));
    builder.end_stage_part();
    builder.finish();
    const auto& part0 = *detail.stages.at({0, 0}).record;
    EXPECT_EQ(part0.gross[3], f(0.15F));
    EXPECT_EQ(part0.effective[3], f(0.12F));
    EXPECT_EQ(part0.extents[4], f(-0.15F));
    // Part 0 got no type 5 block, so the values sent to part 1 must not show up here.
    EXPECT_EQ(part0.higher_values, (std::array<Word, 18>{}));
    const auto& part1 = *detail.stages.at({1, 1}).record;
    EXPECT_EQ(part1.gross[1], 6);
    EXPECT_EQ(part1.effective[3], f(0.2F));
    EXPECT_EQ(part1.higher_values[3], f(7.0F));
    ASSERT_EQ(part1.groups.size(), 1U);
    // Each part's placeholder takes the part's own material, here the 6 from the type -1 block.
    EXPECT_EQ(part1.groups.begin()->first, (GroupKey{6, 0x2000000}));
}

TEST(SectionDetail, ReinforcementLayersTakeKindAndIndex) {
    const SectionDetail detail =
        built({block(9, 7, {{1, 12}, {2, 214}, {6, f(1)}}),
               block(9, 7, {{1, 12}, {2, 307}, {3, text_word("TOP")}, {4, f(2)}, {5, f(3)}, {6, f(5)}})});
    const auto& layers = whole(detail).layers;
    // Word 2 combines kind and index: 307 is kind 3, index 7, and the code is 3 * 1000000 + 12.
    // The other block's 214 has index 14, outside the ten layers, and leaves no trace, not even in
    // layer 4.
    EXPECT_EQ(layers[7].code, 3000012);
    EXPECT_EQ(layers[7].name, text_word("TOP"));
    EXPECT_FLOAT_EQ(layers[7].total_area, 5);
    EXPECT_FLOAT_EQ(layers[7].lower_area, 2);
    EXPECT_FLOAT_EQ(layers[7].upper_area, 3);
    for (std::size_t i = 0; i < 10; ++i) {
        if (i != 7) {
            EXPECT_EQ(layers[i].code, 0) << i;
        }
    }
}

TEST(SectionDetail, PolygonPointsHoldTheEdgeToTheNextPoint) {
    const SectionDetail detail = built({polygon_point(1, 0, 0), polygon_point(1, 1, 0), polygon_point(1, 1, 1)});
    const auto& groups = whole(detail).groups.at({1, 0x7000000});
    ASSERT_EQ(groups.size(), 1U);
    const auto& points = groups[0]->elements;
    ASSERT_EQ(points.size(), 3U);
    // Each row is a point followed by the end of its edge. The last point has no successor, so its
    // edge ends at itself and the polygon is not closed back to the first point.
    const std::vector<std::array<float, 4>> expected = {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((std::array{points[i]->first.y, points[i]->first.z, points[i]->second.y, points[i]->second.z}),
                  expected[i]);
    }
    // The 256 is still polygon 1 from the record; the lower bits are added while building, and 128
    // appears on the first point but not on the second.
    EXPECT_EQ(points[0]->values[1], 256 | 128 | 0x40);
    EXPECT_EQ(points[1]->values[1], 256 | 0x40);
    EXPECT_EQ(detail.kind_bits, 0x4000000);
    EXPECT_EQ(detail.stages.begin()->second.header->polygon_kinds, 1);
}

TEST(SectionDetail, RepeatedNamedPolygonPointsAreDropped) {
    const Word name = text_word("P1");
    const SectionDetail detail = built({polygon_point(1, 0, 0, name), polygon_point(1, 1, 0, name, 0x20),
                                        polygon_point(1, 1, 1, text_word("P2"), 0x20), polygon_point(2, 5, 5)});
    const auto& groups = whole(detail).groups;
    std::vector<std::size_t> sizes;
    for (const auto& [key, list] : groups) {
        for (const auto* group : list) {
            sizes.push_back(group->elements.size());
        }
    }
    // Polygon 1 keeps one P1 and P2, and polygon 2 keeps its single point. The sizes are compared
    // without regard to group order.
    EXPECT_THAT(sizes, ::testing::UnorderedElementsAre(2U, 1U));
}

TEST(SectionDetail, CutNamesEndingInAStartANewCut) {
    const SectionDetail detail =
        built({cut_point(1, "C1", 0), cut_point(1, "C2", 1), cut_point(1, "C3A", 2), cut_point(1, "C4", 3)});
    const auto& cuts = whole(detail).groups.at({1, 0x8000030});
    // All four points carry cut id 1, so the split comes from the name alone: C1 and C2 form one
    // cut, C3A and C4 the next.
    ASSERT_EQ(cuts.size(), 2U);
    ASSERT_EQ(cuts[0]->elements.size(), 2U);
    ASSERT_EQ(cuts[1]->elements.size(), 2U);
    EXPECT_EQ(cuts[0]->elements[0]->values[1] & 2, 2);
    // Bit 4 marks the first point of the cut opened by C3A, and the point after it does not have
    // it.
    EXPECT_EQ(cuts[1]->elements[0]->values[1] & 4, 4);
    EXPECT_EQ(cuts[1]->elements[1]->values[1] & 4, 0);
}

TEST(SectionDetail, ElementValuesFollowTheirKind) {
    const SectionDetail detail = built({
        block(102, 8, {{1, 4}, {2, 1}, {4, f(0.1F)}, {5, f(0.2F)}, {6, f(-2)}}),
        block(200, 14, {{1, 5}, {2, -13}, {4, f(0.3F)}, {8, f(0.0005F)}}),
        block(210, 11, {{1, 5}, {2, -2}}),
        block(320, 14, {{1, 5}}),
        block(103, 15, {{1, 7}, {4, f(0)}, {6, f(1)}, {8, f(0.01F)}, {12, f(2)}}),
    });
    // Five blocks give three elements: those of types 210 and 320 add none.
    ASSERT_EQ(detail.elements.size(), 3U);
    const auto& circle = *detail.elements[0];
    // The record holds -2, so the sign is dropped.
    EXPECT_FLOAT_EQ(circle.real(2), 2);
    EXPECT_EQ(circle.values[0], 0);
    EXPECT_FLOAT_EQ(circle.first.y, 0.1F);
    const auto& bar = *detail.elements[1];
    // The layer is the last digit of the magnitude: -13 gives 3.
    EXPECT_EQ(bar.values[2], 3);
    EXPECT_FLOAT_EQ(bar.real(3), 0.0005F);
    EXPECT_FLOAT_EQ(bar.real(7), sections::undefined_value);
    const auto& panel = *detail.elements[2];
    EXPECT_FLOAT_EQ(panel.second.y, 1);
    EXPECT_FLOAT_EQ(panel.real(2), 0.01F);
    EXPECT_EQ(detail.kind_bits, 4 | 4096 | 2);
    EXPECT_TRUE(detail.stages.begin()->second.header->shear_resistance);
    EXPECT_TRUE(whole(detail).groups.contains({7, 14}));
}

// Damaged words of the lowest integer, whose magnitude no int holds.
TEST(SectionDetail, TheLowestIntegerGivesTheLayerAndMaterialOfItsMagnitude) {
    // Negating INT_MIN overflows an int, so the magnitude needs a wider type: 2147483648 ends in
    // 8, hence layer 8. As a material the same magnitude is capped at INT_MAX. The layer code
    // would be 3 * 1000000 + INT_MAX and is capped too.
    const SectionDetail detail = built({block(200, 14, {{1, 5}, {2, INT_MIN}, {8, f(0.0005F)}}),
                                        block(101, 10, {{1, INT_MIN}, {2, -256}, {4, f(0)}, {5, f(0)}}),
                                        block(9, 7, {{1, INT_MAX}, {2, 305}})});
    ASSERT_EQ(detail.elements.size(), 2U);
    EXPECT_EQ(detail.elements[0]->values[2], 8) << "2147483648 is layer 8";
    EXPECT_TRUE(whole(detail).groups.contains({INT_MAX, 0x40000})) << "the polygon's material as near as an int holds";
    EXPECT_EQ(whole(detail).layers[5].code, INT_MAX) << "the layer code as near as an int holds";
}

TEST(SectionDetail, UndefinedTemperaturesLeaveTheStageRange) {
    auto point_at = [](float t) { return block(100, 25, {{1, 1}, {24, f(t)}}); };
    // A temperature word holding the integer -99999, whose bits are no number.
    auto cleaned_point = block(100, 25, {{1, 1}, {24, -99999}});
    // The temperature is the last of this record's eight words, whereas the type 100 records keep
    // it in word 24.
    auto cleaned_bar = block(200, 8, {{1, 1}, {7, -99999}});
    const SectionDetail detail =
        built({cleaned_point, point_at(20), point_at(sections::undefined_value), cleaned_bar, point_at(35)});
    const auto& header = *detail.stages.begin()->second.header;
    // The defined values 20 and 35 stand between undefined ones, so an undefined value may neither
    // widen the range nor reset it.
    EXPECT_FLOAT_EQ(header.lowest_temperature, 20);
    EXPECT_FLOAT_EQ(header.highest_temperature, 35);
}

TEST(SectionDetail, KindBitsFoldIntoGroupClasses) {
    struct Case {
        int kind, number, flags, bit, group;
    };
    // The bit depends on more than the kind: 101 gives 0x40000 for a negative number and 0x2000000
    // with flag 0x20, and 311 goes by the sign of its flags. The group class contains that bit and
    // may add related ones: 104 has bit 8 and class 14, which is 8 + 4 + 2.
    for (const Case c : {Case{100, 0, 0, 512, 512}, {100, 1, 0x80, 1024, 1024}, {101, -1, 0, 0x40000, 0x40000},
                         {101, 1, 0x20, 0x2000000, 0x7000000}, {104, 1, 0, 8, 14}, {311, 1, -1, 0x10000000, 0x10000000},
                         {311, 1, 1, 0x8000000, 0x8000030}, {222, 1, 0, 0x100000, 0x380000}, {910, 1, 0, 0x800000, 0xC00000},
                         {210, 1, 0, 0x8000, 0xF000}, {212, 1, 0, 0x20000, 0x30000}, {55, 1, 0, 2048, 2048}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(sections::kind_bit(c.kind, c.number, c.flags), c.bit);
        EXPECT_EQ(sections::group_class(c.bit), c.group);
    }
}

}  // namespace
}  // namespace qvx::dbo::test
