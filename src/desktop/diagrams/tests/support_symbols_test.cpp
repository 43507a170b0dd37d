/*
 * Checks what qvx_DrawBoundaryCond draws for a tagAuflager support record and what it writes back
 * into that record. The tests fill a record through support(), pass it on together with a
 * RecordingDraw, and compare the recorded calls, picked by name, with expected points, labels and
 * counts. The record's kind selects the notation: 1 solids, 2 flat symbols, 3 arrows, 4 a text
 * label. In fixity, the low six bits are group 1 (three translations, then three rotations), 0x40
 * is a marker, and the six bits from 0x80 up are group 2 in the same order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "qvx/g/symbols.h"
#include "qvx/g/testkit/recording_draw.h"
#include "symbol_test_support.h"

using qvx::g::testkit::DrawCall;
using qvx::g::testkit::RecordingDraw;
using namespace qvx::g::symbols::test;
using ::testing::ElementsAre;

namespace {

// Size 1 lets the tests state expected coordinates as plain fractions of the symbol. Fields not
// set here keep what tagAuflager's own construction gives them, so a test that needs a box, axes
// or a mode sets them afterwards.
tagAuflager support(int kind, int fixity, std::uint32_t flags = 0) {
    tagAuflager r;
    r.kind = kind;
    r.fixity = fixity;
    r.flags = flags;
    r.size = 1;
    return r;
}

// Takes the record by value, so whatever the call writes back is lost to the caller. Tests that
// look at the cleaned position or the measured box call qvx_DrawBoundaryCond directly instead.
std::vector<DrawCall> draw(tagAuflager r, RecordingDraw& d) {
    EXPECT_EQ(qvx_DrawBoundaryCond(&r, &d), 0);
    return d.calls();
}

TEST(SupportSolids, DrawTheSolidOfEachHeldCombination) {
    // 0x10000 asks for filled faces, which arrive as Shell calls; without it they are outlined as
    // polylines. 0x1 keeps the symbol's direction as selected.
    constexpr std::uint32_t filled_upright = 0x10000 | 0x1;
    struct Row {
        int fixity;
        // 0x3F holds everything and gives a block standing on the node. 0x7 leaves the rotations
        // free and gives a pyramid with its tip at the node. 0x2F lacks only 0x10, the rotation
        // about axis 2, so the tip widens into a ridge along y, from -0.25 to 0.25.
        std::vector<QVX_Point3d> corners;
    } rows[] = {
        {0x3F,
         {{0.5, 0.5, 0},
          {-0.5, 0.5, 0},
          {-0.5, -0.5, 0},
          {0.5, -0.5, 0},
          {0.5, 0.5, 1},
          {-0.5, 0.5, 1},
          {-0.5, -0.5, 1},
          {0.5, -0.5, 1}}},
        {0x7, {{0.5, 0.5, 1}, {-0.5, 0.5, 1}, {0.5, -0.5, 1}, {-0.5, -0.5, 1}, {0, 0, 0}}},
        {0x2F, {{0.5, 0.5, 1}, {0.5, -0.5, 1}, {-0.5, 0.5, 1}, {-0.5, -0.5, 1}, {0, 0.25, 0}, {0, -0.25, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixity);
        RecordingDraw d;
        draw(support(1, row.fixity, filled_upright), d);
        const auto shells = d.calls("Shell");
        ASSERT_FALSE(shells.empty());
        EXPECT_TRUE(points_near(shells[0].points, row.corners));
        // All three translations are held in these rows, so there are no sliding rails, whose
        // drawing would change the line width.
        EXPECT_TRUE(d.calls("setLineWidth").empty());
    }
}

/// The centre of the base of the first solid drawn (its first four corners), which lies along the symbol axis.
QVX_Point3d base_centre(const std::vector<DrawCall>& shells) {
    // at(0) throws when no solid was drawn, which fails the test instead of reading past the end.
    // The result shows a direction only for solids whose first four corners lie away from the
    // node: the pyramid of 0x7 gives (0, 0, 1), while the block of 0x3F would give the origin
    // either way round.
    const auto& p = shells.at(0).points;
    return {(p[0].x + p[1].x + p[2].x + p[3].x) / 4, (p[0].y + p[1].y + p[2].y + p[3].y) / 4,
            (p[0].z + p[1].z + p[2].z + p[3].z) / 4};
}

TEST(SupportSolids, TheSymbolPointsAwayFromTheStructure) {
    constexpr std::uint32_t keep = 0x1, reverse = 0x2, no_reversal_on_preferred = 0x80;
    const QVX_Point3d above[2] = {{-1, -1, 2}, {1, 1, 4}};
    const QVX_Point3d below[2] = {{-1, -1, -4}, {1, 1, -2}};
    const QVX_Point3d around[2] = {{-1, -1, -1}, {1, 1, 1}};
    // Far out, where the sum of its corners lies beyond the floats: the symbol pointed into it.
    const QVX_Point3d far_above[2] = {{-1, -1, 2e38f}, {1, 1, 3e38f}};
    // An unreversed pyramid has its base at z = 1. With the structure at z 2 to 4 it would reach
    // towards it, so the base is expected at -1. For the far box, adding the corners gives 2e38 +
    // 3e38 = 5e38, above the float limit of about 3.4e38, yet the side must still come out as
    // above.
    struct Row {
        const char* name;
        std::uint32_t flags;
        const QVX_Point3d* box;
        // A one-based axis number whose sign gives the direction, 0 meaning no preference: -3 puts
        // the base at z = -1 without any box.
        int preferred;
        QVX_Point3d base;
    } rows[] = {
        {"no structure given", 0, nullptr, 0, {0, 0, 1}},
        {"structure above", 0, above, 0, {0, 0, -1}},
        {"structure below", 0, below, 0, {0, 0, 1}},
        {"structure far above", 0, far_above, 0, {0, 0, -1}},
        {"support inside the structure's box", 0, around, 0, {0, 0, 1}},
        {"kept as selected", keep, above, 0, {0, 0, 1}},
        {"reversed by flag", reverse, nullptr, 0, {0, 0, -1}},
        {"the preferred axis is not reversed", no_reversal_on_preferred, above, 3, {0, 0, 1}},
        {"another axis is", no_reversal_on_preferred, above, 0, {0, 0, -1}},
        {"a negative preferred axis", 0, nullptr, -3, {0, 0, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The filled flag is added to all rows because base_centre reads Shell calls.
        tagAuflager r = support(1, 0x7, row.flags | 0x10000);
        r.preferredAxis = row.preferred;
        if (row.box) {
            // Mode bit 0x1 goes with a structure box in drawing coordinates; the local box in the
            // next test goes with 0x2. Rows without a box leave the mode alone.
            r.mode = 0x1;
            r.structMin = row.box[0];
            r.structMax = row.box[1];
        }
        RecordingDraw d;
        draw(r, d);
        EXPECT_TRUE(points_near({base_centre(d.calls("Shell"))}, {row.base}));
    }
}

TEST(SupportSolids, ALocalStructureBoxIsCarriedIntoDrawingCoordinatesByTheAxes) {
    // Axis 1 points along y; the box lies along local x, so in drawing coordinates along +y as well.
    tagAuflager r = support(1, 0x7, 0x10000);
    r.axes[0] = {0, 1, 0};
    r.axes[1] = {-1, 0, 0};
    r.preferredAxis = 1;
    // The local box has its centre at (3, 0, 0). Carried over by axis 1 = (0, 1, 0) that becomes
    // (0, 3, 0), on the side where the base would stand, so the symbol turns to (0, -1, 0). Read
    // without the axes, the centre would lie square to the symbol.
    r.mode = 0x2;
    r.localMin = {2, -1, -1};
    r.localMax = {4, 1, 1};
    RecordingDraw d;
    draw(r, d);
    EXPECT_TRUE(points_near({base_centre(d.calls("Shell"))}, {{0, -1, 0}}));
}

TEST(SupportSolids, GroupTwoIsDrawnAboutItsOwnAxes) {
    // The second 0x7 is shifted by 7, past the six bits of group 1 and the marker bit, so both
    // groups hold their three translations and two pyramids are due.
    tagAuflager r = support(1, 0x7 | 0x7 << 7, 0x10000);
    r.axes2[0] = {0, 1, 0};
    r.axes2[1] = {0, 0, 1};
    r.axes2[2] = {1, 0, 0};
    // Group 1 turns to z = -1, while group 2 stays on the positive side of its own third axis, (1,
    // 0, 0).
    r.preferredAxis = -3;
    RecordingDraw d;
    draw(r, d);
    const auto shells = d.calls("Shell");
    ASSERT_EQ(shells.size(), 2u);
    EXPECT_TRUE(points_near({base_centre(shells)}, {{0, 0, -1}}));
    // base_centre looks at the first solid of its list, so the second one is wrapped in a list of
    // its own.
    EXPECT_TRUE(points_near({base_centre({shells[1]})}, {{1, 0, 0}})) << "a negative preferred axis turns group 1 only";
}

TEST(SupportSolids, RailsStandBesideTheBaseWhereTheSupportSlides) {
    RecordingDraw d;
    // 0x4 holds axis 3 alone and leaves x and y free, so rails are due along all four sides of the
    // base: 0.1 outside its edge at 0.5, and 0.2 beyond its plane at z = 1.
    draw(support(1, 0x4, 0x1), d);
    const auto widths = d.calls("setLineWidth");
    // The width is raised to 3 for the rails and set to 1 after that, so later drawing does not
    // inherit the thick line.
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0].numbers[0], 3.0);
    EXPECT_EQ(widths[1].numbers[0], 1.0);
    const auto lines = d.calls("Polyline");
    const std::vector<std::vector<QVX_Point3d>> rails = {{{0.5, 0.6, 1.2}, {-0.5, 0.6, 1.2}},
                                                         {{-0.5, -0.6, 1.2}, {0.5, -0.6, 1.2}},
                                                         {{0.6, 0.5, 1.2}, {0.6, -0.5, 1.2}},
                                                         {{-0.6, -0.5, 1.2}, {-0.6, 0.5, 1.2}}};
    // The rails are the last four polylines, after the outlines of the solid. With fewer than four
    // lines the unsigned size() - 4 below would wrap round to a huge index, so the test has to
    // stop here.
    ASSERT_GE(lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(points_near(lines[lines.size() - 4 + i].points, rails[i])) << i;
    }
}

TEST(SupportSolids, MarkerBitAloneDrawsAStarAcrossTheFallbackAxis) {
    RecordingDraw d;
    draw(support(1, 0x40), d);
    const auto lines = d.calls("Polyline");
    ASSERT_EQ(lines.size(), 4u);
    // Both rays have x = 0, so the star lies square to the x axis.
    EXPECT_TRUE(points_near(lines[0].points, {{0, 0.5, 0}, {0, -0.5, 0}}));
    EXPECT_TRUE(points_near(lines[1].points, {{0, 0, 0.5}, {0, 0, -0.5}}));
}

TEST(SupportSolids, OutlinesEachFaceWithoutTheFilledFlag) {
    RecordingDraw d;
    draw(support(1, 0x7, 0x1), d);
    EXPECT_TRUE(d.calls("Shell").empty());
    const auto faces = d.calls("Polyline");
    // Four sides and the base make five faces. Each outline repeats its first point to close,
    // which is why the four-cornered base, drawn last, has five points.
    ASSERT_EQ(faces.size(), 5u);
    EXPECT_EQ(faces[4].points.size(), 5u);
    EXPECT_TRUE(points_near({faces[0].points.front()}, {faces[0].points.back()}));
}

TEST(SupportPlan, DrawsTheFlatNotation) {
    struct Row {
        int fixity;
        int preferred;
        // For 0x7 the triangle is followed by its base line and five hatch strokes, starting at x
        // = -0.5 and then every 0.25, each running 0.125 back and 0.3 out. For 0x5, which leaves
        // axis 2 free, a separate line stands 0.2 beyond the triangle, parallel to the free
        // direction.
        std::vector<std::vector<QVX_Point3d>> lines;  // the first lines drawn
    } rows[] = {
        {0x7,
         0,
         {{{0.5, 1, 0}, {0, 0, 0}, {-0.5, 1, 0}},
          {{-0.5, 1, 0}, {0.5, 1, 0}},
          {{-0.5, 1, 0}, {-0.625, 1.3, 0}},
          {{-0.25, 1, 0}, {-0.375, 1.3, 0}},
          {{0, 1, 0}, {-0.125, 1.3, 0}},
          {{0.25, 1, 0}, {0.125, 1.3, 0}},
          {{0.5, 1, 0}, {0.375, 1.3, 0}}}},
        {0x3F, 0, {{{-0.5, 0, 0}, {0.5, 0, 0}}, {{-0.5, 0, 0}, {-0.625, 0.5, 0}}}},
        {0x3F,
         3,
         {{{0.5, 0.5, 0}, {0.5, -0.5, 0}, {-0.5, -0.5, 0}, {-0.5, 0.5, 0}, {0.5, 0.5, 0}, {-0.5, -0.5, 0}},
          {{0.5, -0.5, 0}, {-0.5, 0.5, 0}}}},
        {0x5, 0, {{{1, -0.5, 0}, {0, 0, 0}, {1, 0.5, 0}, {1, -0.5, 0}}, {{1.2, 0.5, 0}, {1.2, -0.5, 0}}}},
        {0x38, 0, {{{-0.4, 0, 0}, {-0.4, -0.2, 0}, {0.4, -0.2, 0}, {0.4, 0, 0}, {-0.4, 0, 0}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.fixity << " preferred " << row.preferred);
        RecordingDraw d;
        tagAuflager r = support(2, row.fixity);
        r.preferredAxis = row.preferred;
        draw(r, d);
        const auto lines = d.calls("Polyline");
        // Rows may list just the leading lines, so more are allowed here; the full clamp alone is
        // counted exactly below.
        ASSERT_GE(lines.size(), row.lines.size());
        for (std::size_t i = 0; i < row.lines.size(); ++i) {
            EXPECT_TRUE(points_near(lines[i].points, row.lines[i])) << i;
        }
        // Seen from the side, the clamp is one line and five strokes, of which the row lists the
        // line and the first stroke, hence 2 + 4 = 6. Seen along axis 3 it is the crossed square
        // and nothing more, 2 lines.
        if (row.fixity == 0x3F) {
            EXPECT_EQ(lines.size(), row.lines.size() + (row.preferred == 0 ? 4 : 0));
        }
    }
}

TEST(SupportPlan, PinAboutAxesTwoAndThreeScalesWithTheSizeOnce) {
    RecordingDraw d;
    tagAuflager r = support(2, 0x30, 0x10000);
    // A size other than 1 is needed to show a factor applied twice. The half width is 0.1 of the
    // size: 10 gives 1, whereas scaling twice would give 10 and not at all 0.1.
    r.size = 10;
    draw(r, d);
    const auto shells = d.calls("Shell");
    ASSERT_EQ(shells.size(), 1u);
    const Box box = box_of(shells[0].points);
    EXPECT_NEAR(box.min.x, -1, 1e-5);
    EXPECT_NEAR(box.max.x, 1, 1e-5);
    EXPECT_NEAR(box.max.y, 0.1, 1e-5);
}

TEST(SupportLabel, WritesTheCodesOfTheHeldDegreesOfFreedom) {
    // Three held translations shorten to PP and three rotations to MM; single ones are named by
    // axis, as MXX for 0x8. In 0x81 the same direction is held in both groups, and group 2 writes
    // it as PX where group 1 writes PXX. The shift binds tighter than the bar, so the last row is
    // translations of group 1 with rotations of group 2. The blank after F belongs to the expected
    // text.
    const std::pair<int, const char*> rows[] = {
        {0x1F80, "F "}, {0x0F, "PP,MXX"}, {0x81, "PXX,PX"}, {0x40, "?"}, {0x7 | 0x38 << 7, "PP,MM"}};
    for (const auto& [fixity, text] : rows) {
        RecordingDraw d;
        draw(support(4, fixity), d);
        const auto texts = d.calls("Text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, text);
    }
}

TEST(SupportLabel, AlignsAndShiftsByTheLabelFlagsAndDrawsTheStar) {
    RecordingDraw d;
    draw(support(4, 0x1, 0x400 | 0x8 | 0x10), d);
    EXPECT_EQ(d.calls("setTextAlignment")[0].numbers, (std::vector<double>{1, 4}));
    // The label moves by half the size in x and y, while the star stays centred on the node.
    EXPECT_TRUE(points_near(d.calls("Text")[0].points, {{0.5, 0.5, 0}}));
    const auto rays = d.calls("Polyline");
    ASSERT_EQ(rays.size(), 4u);
    EXPECT_TRUE(points_near(rays[2].points, {{0.28, 0.28, 0}, {-0.28, -0.28, 0}}));
}

// A finite label whose shift by half its size lies beyond the floats is left out, never written at infinity; the
// same label of every other flag stays.
TEST(SupportLabel, ALabelShiftedBeyondTheFloatsIsLeftOut) {
    // Half the size is 1.5e38. 0x400 moves the label to x = 4.5e38 and 0x4 to y = -4.5e38, both
    // out of float range; under 0x20 and 0x8 the place stays finite and one label is due.
    for (const auto& [flags, labels] :
         {std::pair(0x400u, 0u), std::pair(0x4u, 0u), std::pair(0x20u, 1u), std::pair(0x8u, 1u)}) {
        SCOPED_TRACE(flags);
        tagAuflager r = support(4, 0x7, flags);
        r.position = {3e38f, -3e38f, 0};
        r.size = 3e38f;
        RecordingDraw d;
        draw(r, d);
        EXPECT_TRUE(all_finite(d.calls()));
        EXPECT_EQ(d.calls("Text").size(), labels);
    }
}

TEST(SupportArrows, HeadsSitAtTheNodeAndARotationIsADoubleHead) {
    RecordingDraw d;
    // 0x9 holds the translation along axis 1 and the rotation about it. The two arrows are chained
    // along x rather than laid over each other: the first runs from 0 to 1, the second from 1 to
    // 2.
    draw(support(3, 0x9, 0x1 | 0x10000), d);
    const auto lines = d.calls("Polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(points_near(lines[0].points, {{0, 0, 0}, {1, 0, 0}}));
    EXPECT_TRUE(points_near(lines[1].points, {{1, 0, 0}, {2, 0, 0}}));
    const auto cones = d.calls("Shell");
    ASSERT_EQ(cones.size(), 3u);
    // The first cone belongs to the translation; the pair at 1 and 1.2 is the double head of the
    // rotation.
    const float apexes[] = {0, 1, 1.2f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(points_near({cones[i].points[0]}, {{apexes[i], 0, 0}})) << i;
        EXPECT_EQ(cones[i].numbers[1], 41);
    }
}

TEST(SupportArrows, ShaftsRunAwayFromTheStructureAndGroupTwoIsNeverReversed) {
    struct Row {
        const char* name;
        int fixity;
        std::uint32_t flags;
        float box_z;  // the structure's box spans z from box_z to box_z + 2
        QVX_Point3d shaft_end;
    } rows[] = {
        {"structure above", 0x4, 0, 2, {0, 0, -1}},
        {"structure below", 0x4, 0, -4, {0, 0, 1}},
        {"reversed by flag", 0x4, 0x2, -4, {0, 0, -1}},
        {"group 2 with the reversing flag", 0x4 << 7, 0x2, -4, {0, 0, 1}},
        {"group 2 under the structure", 0x4 << 7, 0, 2, {0, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tagAuflager r = support(3, row.fixity, row.flags);
        r.mode = 0x1;
        r.structMin = {-1, -1, row.box_z};
        r.structMax = {1, 1, row.box_z + 2};
        RecordingDraw d;
        draw(r, d);
        const auto lines = d.calls("Polyline");
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(points_near(lines[0].points, {{0, 0, 0}, row.shaft_end}));
    }
}

TEST(SupportRecord, CompletesAndFiltersTheHeldDegreesOfFreedom) {
    struct Row {
        int fixity;
        std::uint32_t flags;
        int show_all;
        // 0x100 completes one held rotation to all three, in group 2 as well (0x1000 is its last
        // bit), and 0x200 does the same for translations. Under 0x40000 with showAll 0, the exact
        // pin 0x7 keeps its label, while more (0x3F) or less (0x3) ends as a question mark.
        const char* label;  // drawn through kind 4, which shows the whole value
    } rows[] = {
        {0x20, 0x100, 1, "MM"},  {0x4, 0x200, 1, "PP"},  {0x3F, 0x40000, 0, "?"},
        {0x7, 0x40000, 0, "PP"}, {0x3, 0x40000, 0, "?"}, {0x1000, 0x100, 1, "MM"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixity);
        RecordingDraw d;
        tagAuflager r = support(4, row.fixity, row.flags);
        r.showAll = row.show_all;
        draw(r, d);
        EXPECT_EQ(d.calls("Text")[0].text, row.label);
    }
}

TEST(SupportRecord, CleansACurrentRecordAndResetsAnUnknownPreferredAxis) {
    RecordingDraw d;
    tagAuflager r = support(1, 0x7);
    r.preferredAxis = 5;
    r.position = {1e-6f, 2e-5f, 0};
    // Called directly, because the values written back are the point here. 1e-6 counts as noise
    // and becomes exactly 0, whereas 2e-5 must survive unchanged.
    EXPECT_EQ(qvx_DrawBoundaryCond(&r, &d), 0);
    EXPECT_EQ(r.preferredAxis, 0);
    EXPECT_EQ(r.position.x, 0);
    EXPECT_EQ(r.position.y, 2e-5f);

    // With nothing held the call still succeeds, but the unknown preferred axis is left at 5.
    tagAuflager empty = support(1, 0);
    empty.preferredAxis = 5;
    // Mode 0x10000 asks for the extent in boxMin and boxMax. With no symbol to measure, both
    // corners fall on the position.
    empty.mode = 0x10000;
    empty.position = {1e-6f, 3, 4};
    EXPECT_EQ(qvx_DrawBoundaryCond(&empty, &d), 0);
    EXPECT_EQ(empty.preferredAxis, 5);
    EXPECT_TRUE(points_near({empty.boxMin, empty.boxMax}, {empty.position, empty.position}));
}

// Also where its size is not finite: the answer for an unknown kind does not depend on it.
TEST(SupportRecord, AnUnknownKindIsRefused) {
    for (const int kind : {5, -1}) {
        // For a known kind, a size that is not finite is answered with 0, so the kind has to be
        // judged before the numbers.
        for (const float size : {1.0f, std::nanf(""), INFINITY}) {
            SCOPED_TRACE(std::to_string(kind) + " of size " + std::to_string(size));
            RecordingDraw d;
            tagAuflager r = support(kind, 0x7);
            r.size = size;
            EXPECT_EQ(qvx_DrawBoundaryCond(&r, &d), -1);
        }
    }
}

TEST(SupportRecord, OlderLayoutsAreReadWithinTheirOwnBytesAndGetOnlyTheBoxBack) {
    for (int version = 1; version <= 3; ++version) {
        SCOPED_TRACE(version);
        tagAuflager full = support(1, 0x7);
        full.version = version;
        full.mode = 0x10000;
        full.position = {1e-6f, 0, 0};
        // Versions count from 1 and the size table from 0. The block holds just the bytes of that
        // layout, so fields added by later versions must not be touched through old.
        const std::size_t own = tagAuflager_version_sizes[static_cast<std::size_t>(version - 1)];
        const auto block = exact_block(full, own);
        auto* old = reinterpret_cast<tagAuflager*>(block.get());
        RecordingDraw d;
        EXPECT_EQ(qvx_DrawBoundaryCond(old, &d), 0);
        EXPECT_TRUE(d.calls().empty());
        // A current record would have had this 1e-6 cleaned to 0; in an older one the caller's
        // position stays as it was.
        EXPECT_EQ(old->position.x, 1e-6f);
        // The box is that of the 0x7 pyramid, from its tip at the node to its base at z = 1.
        // Measuring it sends nothing to the drawer.
        EXPECT_NEAR(old->boxMax.z, 1, 1e-6);
        EXPECT_NEAR(old->boxMin.x, -0.5, 1e-6);
    }
}

TEST(SupportRecord, KeepingTheAttributesSetsNone) {
    for (int kind : {1, 2, 3, 4}) {
        // The values include cases that otherwise set attributes, such as the rails of 0x4 in kind
        // 1, which change the line width.
        for (const int fixity : {0x3F, 0x4, 0x5, 0x8, 0x38, 0x40}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " fixity " << fixity);
            for (const std::uint32_t filled : {0u, 0x10000u}) {
                RecordingDraw d;
                draw(support(kind, fixity, 0x20000 | 0x10 | filled), d);
                const bool marker_only = fixity == 0x40;  // a symbol of its own in kinds 1 and 4 only
                // Also guards the loop below, which would pass without checking anything if no
                // call had been recorded.
                EXPECT_EQ(d.calls().empty(), marker_only && (kind == 2 || kind == 3));
                for (const DrawCall& call : d.calls()) {
                    EXPECT_TRUE(call.name == "Polyline" || call.name == "Shell" || call.name == "Text") << call.name;
                }
            }
        }
    }
}

}  // namespace

// A support whose place, axes or size is not finite has no symbol: nothing reaches the drawer, in any kind.
TEST(SupportSymbols, ARecordOfNumbersThatAreNotFiniteDrawsNothing) {
    for (const float bad : {std::nanf(""), INFINITY}) {
        for (int field = 0; field < 3; ++field) {
            for (const int kind : {0, 1, 2, 3, 4}) {
                SCOPED_TRACE(std::to_string(bad) + " in field " + std::to_string(field) + " kind " +
                             std::to_string(kind));
                // 0x1fff sets both groups and the marker, so all parts of a symbol are asked for.
                // The conditional below yields the chosen field itself, so the assignment spoils
                // exactly one number per round.
                tagAuflager r = support(kind, 0x1fff);
                (field == 0 ? r.size : field == 1 ? r.position.x : r.axes[0].y) = bad;
                RecordingDraw d;
                EXPECT_EQ(qvx_DrawBoundaryCond(&r, &d), 0);
                EXPECT_TRUE(all_finite(d.calls()));
                // Measured, it answers the box of its place where that is finite, not what the box held before.
                r.mode = 0x10000;
                r.position.y = 2;
                // -7 is a value no answer here can produce, so it tells a box left alone from one
                // written.
                r.boxMin = r.boxMax = {-7, -7, -7};
                EXPECT_EQ(qvx_DrawBoundaryCond(&r, &d), 0);
                // With a spoilt size or axis the position is still finite and the box shrinks to
                // it, at y = 2. With a spoilt position.x there is no place to report, so the old
                // -7 must remain.
                const QVX_Point3d expected = field == 1 ? QVX_Point3d{-7, -7, -7} : r.position;
                EXPECT_TRUE(points_near({r.boxMin, r.boxMax}, {expected, expected}));
            }
        }
    }
}
