// Notional lanes by the rules of the road codes, lane factors and track gauges.

#include <gmock/gmock.h>

#include <limits>
#include <numeric>

#include "../../loadcases/tests/action_fixture.h"
#include "qvx/d/train_lanes.h"

namespace qvx::d {
// GoogleTest finds this function by argument-dependent lookup, so it has to stand in the namespace
// of LaneEntry and not in the unnamed one below. Otherwise a failed match would print the entry as
// raw bytes.
void PrintTo(const LaneEntry& lane, std::ostream* out) {
    *out << "(" << lane.centre << ", " << lane.upper << ", " << lane.lower << ") " << lane.identifier;
}
}  // namespace qvx::d

namespace qvx::d::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

/// A carriageway between its edges about axis 0, in a cross section of limits +-1.
CrossSection carriageway(float upper_edge, float lower_edge, float axis = 0) {
    // The values follow the member order of CrossSection, so reordering its members would change
    // their meaning without a compile error. The limits of 1 and -1 differ from the edges used
    // below. A result that holds them therefore shows that the section's own limits were taken and
    // not the carriageway edges.
    return {0, 1, -1, axis, upper_edge, lower_edge};
}

LaneDivision divide(std::string_view rule, const CrossSection& section) {
    return QDB_LFT_WIDTH(chars_word(rule), section);
}

std::vector<int> identifiers(const LaneDivision& division) {
    std::vector<int> ids;
    for (const LaneEntry& entry : division.entries) {
        ids.push_back(entry.identifier);
    }
    return ids;
}

// Compares the three positions but not the identifier, which the tests check through
// identifiers(). A NaN in the entry makes a comparison false, so it can't match by accident.
MATCHER_P3(Lane, centre, upper, lower, "") {
    return std::abs(arg.centre - centre) < 1e-5 && std::abs(arg.upper - upper) < 1e-5 &&
           std::abs(arg.lower - lower) < 1e-5;
}
// An entry with a negative identifier is no lane: it separates one arrangement of the lanes from
// the next. Its positions are not compared.
MATCHER(Marker, "") {
    return arg.identifier < 0;
}

class NotionalLanes : public ActionTest {};

TEST_F(NotionalLanes, ListsTheRules) {
    const auto names = QDB_LFT_WIDTH_INFO();
    ASSERT_EQ(names.size(), 17U);
    // Listed names are filled with blanks to eight characters, whereas divide is called with the
    // short form.
    EXPECT_EQ(names.front(), "RQ7.5   ");
    EXPECT_EQ(names.back(), "JRA     ");
}

TEST_F(NotionalLanes, LayOutStandardCrossSections) {
    // The edges of 2 and -2 don't count here: the rule brings its own width of 6.5, with lanes of
    // 3 and a strip of 0.25 on either side.
    const LaneDivision rq9 = divide("RQ9.", carriageway(2, -2));
    EXPECT_THAT(rq9.whole, Lane(0, 3.25f, -3.25f));
    EXPECT_THAT(rq9.entries, ElementsAre(Lane(1.625f, 3, 0), Lane(-1.625f, 0, -3)));
    EXPECT_THAT(identifiers(rq9), ElementsAre(1, 2));
    const LaneDivision rq15 = divide("RQ15", carriageway(6, -6, 1));
    // The axis of 1 shifts the whole layout. The last lane reaches from -1 to -6, yet its centre
    // is -2.75, 1.75 from the inner border and not the middle at -3.5. Centre and limits must
    // therefore be kept apart.
    EXPECT_THAT(rq15.entries, ElementsAre(Lane(4.625f, 6.5f, 2.75f), Lane(0.625f, 2.25f, -1), Lane(-2.75f, -1, -6)));
}

TEST_F(NotionalLanes, DivideByEn1991_2) {
    EXPECT_THAT(divide("EN", carriageway(1.75f, -1.75f)).entries, ElementsAre(Lane(0, 1.75f, -1.75f)));
    // A width of 5 takes one lane, but in three positions: in the middle, then after marker -1
    // against the upper edge (2.5 - 1.5 = 1.0), and after marker -2 against the lower. The limits
    // remain the whole carriageway each time. Width 5.5 already gives two equal lanes of 2.75,
    // though 5.5 / 3 truncates to 1.
    const LaneDivision narrow = divide("EN", carriageway(2.5f, -2.5f));
    EXPECT_THAT(identifiers(narrow), ElementsAre(1, -1, 10, -2, 20));
    EXPECT_THAT(narrow.entries[2], Lane(1.0f, 2.5f, -2.5f));
    EXPECT_THAT(narrow.entries[4], Lane(-1.0f, 2.5f, -2.5f));
    EXPECT_THAT(divide("EN", carriageway(2.75f, -2.75f)).entries,
                ElementsAre(Lane(1.375f, 2.75f, 0), Lane(-1.375f, 0, -2.75f)));
    // Nine metres are exactly three lanes, so nothing is left to shift and no further arrangements
    // follow.
    EXPECT_THAT(divide("EN", carriageway(4.5f, -4.5f)).entries,
                ElementsAre(Lane(3, 4.5f, 1.5f), Lane(0, 1.5f, -1.5f), Lane(-3, -1.5f, -4.5f)));
    const LaneDivision ten = divide("EN", carriageway(5, -5));
    EXPECT_THAT(ten.whole, Lane(0, 5, -5));
    EXPECT_THAT(identifiers(ten), ElementsAre(1, 2, 3, -1, 10, 11, 12, -2, 20, 21, 22));
    // Three lanes fit in 10 m and 1 m is left over. The first arrangement splits it between both
    // outer lanes, the second packs from the upper edge (5, 2, -1) and gives it to the last lane,
    // the third mirrors that. Outer centres stay 1.5 from the inner border, so lane 2 is at 3 and
    // not at 3.25.
    EXPECT_THAT(ten.entries, ElementsAre(Lane(0, 1.5f, -1.5f), Lane(3, 5, 1.5f), Lane(-3, -1.5f, -5), Marker(),
                                         Lane(3.5f, 5, 2), Lane(0.5f, 2, -1), Lane(-2.5f, -1, -5), Marker(),
                                         Lane(-3.5f, -2, -5), Lane(-0.5f, 1, -2), Lane(2.5f, 5, 1)));
    // A wide carriageway of 25 m: eight bands of 3 m in its middle, the outer lanes reaching to the edges.
    const LaneDivision wide = divide("EN", carriageway(12.5f, -12.5f));
    ASSERT_EQ(wide.entries.size(), 8U);
    // The bands fill 12 to -12, so the first centre is 10.5, the middle of 12 and 9. Only the
    // limit moves out to 12.5. A list of eight also means that no shifted arrangements are added
    // at this width.
    EXPECT_THAT(wide.entries.front(), Lane(10.5f, 12.5f, 9));
    EXPECT_THAT(wide.entries[1], Lane(7.5f, 9, 6));
    EXPECT_THAT(wide.entries.back(), Lane(-10.5f, -9, -12.5f));
    EXPECT_EQ(wide.whole.centre, 0);
}

TEST_F(NotionalLanes, CountLanesByWidth) {
    const struct {
        std::string_view rule;
        float width;
        std::size_t lanes;
    } cases[] = {
        {"BS", 7.5f, 2},   {"BS", 7.6f, 3},   {"IRC", 5.3f, 2},  {"IRC", 5.29f, 1}, {"CAN", 6.0f, 1}, {"CAN", 8.0f, 2},
        {"CAN", 12.0f, 3}, {"CAN", 40.0f, 8}, {"AASH", 3.0f, 0}, {"AASH", 7.4f, 2}, {"XY", 10.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << " " << c.width);
        const LaneDivision division = divide(c.rule, carriageway(c.width / 2, -c.width / 2));
        ASSERT_EQ(division.entries.size(), c.lanes);
        std::vector<int> expected(c.lanes);
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_THAT(identifiers(division), ElementsAreArray(expected));
        for (std::size_t lane = 0; lane < c.lanes; ++lane) {
            // The lanes share the width equally, so 40 m in eight lanes makes steps of 5. The
            // division stands inside the loop because the count may be 0.
            const float step = c.width / static_cast<float>(c.lanes);
            EXPECT_NEAR(division.entries[lane].upper, c.width / 2 - static_cast<float>(lane) * step, 1e-5);
        }
    }
}

TEST_F(NotionalLanes, ADamagedCarriagewayGivesNoLanes) {
    // No number, infinite, or wider than 10,000 lanes (30 km), where a division would be cut or hold NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The last section has sound edges and a NaN only in its first member; it has to be refused as
    // well, under each rule. Comparisons with NaN are false, so an upper limit on the width alone
    // wouldn't stop it.
    const CrossSection damaged[] = {carriageway(nan, -nan),     carriageway(infinity, -5),    carriageway(5, -5, nan),
                                    carriageway(1e30f, -1e30f), carriageway(50'000, -50'000), {nan, 1, -1, 0, 5, -5}};
    for (const std::string_view rule : {"EN", "AS", "AASH", "BS", "TMH7", "CAN", "IRC", "JRA", "RQ9"}) {
        for (const CrossSection& section : damaged) {
            SCOPED_TRACE(testing::Message() << rule << " " << section.upper_edge << " " << section.axis);
            const LaneDivision division = divide(rule, section);
            EXPECT_TRUE(division.entries.empty());
            EXPECT_EQ(division.whole.upper, 1.0f) << "the cross section as it came";
        }
    }
    // The counterpart to the refused sections: a very wide carriageway below the limit is still
    // divided in full.
    EXPECT_EQ(divide("EN", carriageway(14'000, -14'000)).entries.size(), 9333U)
        << "a carriageway of 28 km: (28,000 - 3) / 3 truncated, and one lane more";
}

TEST_F(NotionalLanes, AddTheExtraLanesOfTmh7) {
    // Lanes of 2.4 m along either edge, as many as fit twice and once more; none beyond the axis.
    const LaneDivision tmh7 = divide("TMH7", carriageway(3.65f, -3.65f));
    EXPECT_THAT(identifiers(tmh7), ElementsAre(1, 2, -3, 11, 12, 19, 18));
    // The first three entries, two lanes and marker -3, are skipped. From the edge at 3.65 the
    // extra lanes run to 1.25 and then to -1.15, which is cut to the axis at 0. The centre stays
    // where the full lane had it, 1.25 - 1.2 = 0.05.
    EXPECT_THAT(std::span(tmh7.entries).subspan(3), ElementsAre(Lane(2.45f, 3.65f, 1.25f), Lane(0.05f, 1.25f, 0),
                                                                Lane(-2.45f, -1.25f, -3.65f), Lane(-0.05f, 0, -1.25f)));
}

TEST_F(NotionalLanes, DivideFromTheFirstLaneWithoutAbsorbingEdges) {
    // JRA: one lane of the whole cross section up to 5.6 m; beyond, lanes of 5.5 m about the first.
    const LaneDivision narrow = divide("JRA", carriageway(2.5f, -2.5f, 0.5f));
    // The result has the section limits 1 and -1 about the axis, not the edges at 2.5 and -2.5.
    EXPECT_THAT(narrow.whole, Lane(0.5f, 1, -1));
    EXPECT_THAT(narrow.entries, ElementsAre(Lane(0.5f, 1, -1)));
    const LaneDivision jra = divide("JRA", carriageway(6, -6));
    // The strip from 2.75 to 6 is narrower than a lane, so it becomes an entry of its own, centred
    // at 4.375.
    EXPECT_THAT(std::span(jra.entries).first(3),
                ElementsAre(Lane(0, 2.75f, -2.75f), Lane(4.375f, 6, 2.75f), Lane(-4.375f, -2.75f, -6)));
    EXPECT_THAT(identifiers(jra), ElementsAre(1, 2, 3, -1, 10, 11, 12, -2, 20, 21, 22));
    // AS: lanes of 3.2 m about the reference position; a carriageway of whole lanes is divided equally.
    CrossSection section = carriageway(5, -5);
    section.reference = 0.5f;
    const LaneDivision as = divide("AS", section);
    // The first lane is 0.5 plus and minus 1.6. Above it 2.9 m remain, less than a lane, so the
    // centre is the middle, 3.55. Below it 3.9 m remain, so the centre is 1.6 from the inner
    // border: -1.1 - 1.6 = -2.7.
    EXPECT_THAT(std::span(as.entries).first(3),
                ElementsAre(Lane(0.5f, 2.1f, -1.1f), Lane(3.55f, 5, 2.1f), Lane(-2.7f, -1.1f, -5)));
    // Three lanes about the reference, then a marker and four entries from each edge: 10 m holds
    // three lanes of 3.2 and a rest of 0.4.
    EXPECT_EQ(as.entries.size(), 3U + 1 + 4 + 1 + 4);
    EXPECT_THAT(divide("AS", carriageway(4.8f, -4.8f)).entries,
                ElementsAre(Lane(3.2f, 4.8f, 1.6f), Lane(0, 1.6f, -1.6f), Lane(-3.2f, -1.6f, -4.8f)));
}

TEST_F(NotionalLanes, GiveLaneFactors) {
    const struct {
        std::string_view rule;
        int lane, count;
        float L, width, expected;
    } cases[] = {
        {"EN", 3, 3, 10, 3, 1.0f},    {"AASH", 1, 2, 10, 3, 1.0f},   {"AASH", 1, 1, 10, 3, 1.2f},
        {"AASH", 1, 3, 10, 3, 0.85f}, {"AASH", 1, 5, 10, 3, 0.65f},  {"CAN", 9, 9, 10, 3, 0.55f},
        {"CAN", 2, 2, 10, 3, 0.9f},   {"AS", 2, 3, 10, 3, 0.8f},     {"AS", 3, 3, 10, 3, 0.4f},
        {"BS", 1, 2, 10, 3, 0.822f},  {"BS", 1, 2, 30, 3, 0.91105f}, {"BS", 2, 2, 100, 3, 0.71f},
        {"BS", 2, 2, 200, 3, 0.67f},  {"BS", 3, 4, 10, 3, 0.6f},     {"BS", 4, 4, 10, 3, 0.6f * 0.822f},
        {"BS", 2, 6, 10, 3, 0.822f},  {"XY", 2, 2, 10, 3, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << " lane " << c.lane << " of " << c.count << " L " << c.L);
        EXPECT_NEAR(QDB_LFT_WIDTH_FACT(chars_word(c.rule), c.lane, c.count, c.L, c.width), c.expected, 1e-5);
    }
    // The loop has already asked for factors under the earlier code. The reset must come between
    // those calls and the next ones, so that the new country takes effect. With it, lane 2 of 4
    // drops to 0.6 and lane 2 of 6 rises to 1.
    reset_design_code_state();
    use_code(1, 852);
    EXPECT_FLOAT_EQ(QDB_LFT_WIDTH_FACT(chars_word("BS"), 2, 4, 10, 3), 0.6f);
    EXPECT_FLOAT_EQ(QDB_LFT_WIDTH_FACT(chars_word("BS"), 3, 4, 10, 3), 0.4f);
    EXPECT_FLOAT_EQ(QDB_LFT_WIDTH_FACT(chars_word("BS"), 2, 6, 10, 3), 1.0f);
}

TEST_F(NotionalLanes, KnowTheTrackGaugeOfTheCountry) {
    use_code(1, 49);
    EXPECT_FLOAT_EQ(QDB_LFT_TRACK_WIDTH(), 1.435f);
    // Without the reset between the two lookups, the state of the first country could still be in
    // force for the second.
    reset_design_code_state();
    use_code(1, 34);
    EXPECT_FLOAT_EQ(QDB_LFT_TRACK_WIDTH(), 1.668f);
}

}  // namespace
}  // namespace qvx::d::test
