/*
 * Checks symbol drawing from the outside: face lists are counted as plain data, while records go
 * to the draw functions with a RecordingDraw whose stored calls are then compared with expected
 * ones. Supports and springs run through expect_box_holds_drawing, which draws a record, measures
 * it and compares the two extents. The coordinate system tests read the recorded segments, lines,
 * shells and texts directly, for ordinary sizes first and then for values near the limits of
 * float.
 */
#include <gtest/gtest.h>

#include <span>

#include "qvx/g/symbols.h"
#include "qvx/g/testkit/recording_draw.h"
#include "symbol_test_support.h"
#include "symbols/shell_faces.h"

using qvx::g::testkit::RecordingDraw;
using namespace qvx::g::symbols;
using namespace qvx::g::symbols::test;

namespace {

// The expected counts satisfy Euler's formula for a solid without holes, vertices - edges + faces
// = 2, as in 16 - 24 + 10 for the pin. A new row should satisfy it too.
TEST(SymbolShells, EverySolidIsClosed) {
    struct Row {
        const char* name;
        std::span<const int> faces;
        int vertices, edges, face_count;
    } rows[] = {
        {"pyramid", pyramid_faces, 5, 8, 5},
        {"wedge", wedge_faces, 6, 9, 5},
        {"block", block_faces, 8, 12, 6},
        {"pin", pin_faces, 16, 24, 10},
        {"chamfered cube", chamfered_cube_faces, 24, 48, 26},
        {"diamond", diamond_faces, 6, 12, 8},
        {"arrow cone", arrow_cone_faces, 9, 16, 9},
        {"axis head", axis_head_faces, 5, 8, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ShellCounts counts = shell_counts(row.faces);
        EXPECT_EQ(counts.vertices, row.vertices);
        EXPECT_EQ(counts.edges, row.edges);
        EXPECT_EQ(counts.faces, row.face_count);
        EXPECT_TRUE(counts.closed);
    }
}

/// Draws the record, then measures it: measuring makes no drawer call and its box holds all that was drawn.
template <class Record, class Draw>
void expect_box_holds_drawing(Record record, Draw draw_symbol) {
    RecordingDraw drawing;
    // Drawing works on a copy, so nothing it writes into the record can reach the measuring run.
    Record drawn = record;
    draw_symbol(&drawn, &drawing);
    const Box drawn_points = drawn_box(drawing.calls());
    RecordingDraw measuring;
    // This bit in mode turns the call into a measuring one; or-ing it in keeps the bits the caller
    // set.
    record.mode |= 0x10000;
    draw_symbol(&record, &measuring);
    EXPECT_TRUE(measuring.calls().empty());
    // The outer parentheses keep the comma inside the braces from splitting the macro's argument.
    // A record that draws no line or shell passes, because drawn_box then stays inverted at 1e30
    // and -1e30.
    EXPECT_TRUE((Box{record.boxMin, record.boxMax}.holds(drawn_points)));
}

TEST(SymbolBoxes, MeasuringASupportCoversEveryDrawnPoint) {
    // 0x3F, 0x40 and 0x1F80 share no bit and together make up 0x1FFF; the other masks are smaller
    // mixes of the low six bits. With four kinds and three flag values this gives 180 records.
    const int fixities[] = {0x3F, 0x7, 0x4, 0x2F, 0x40, 0x5, 0x38, 0x30, 0x18, 0x28, 0x8, 0x10, 0x20, 0x1F80, 0x1FFF};
    for (int kind = 1; kind <= 4; ++kind) {
        for (const std::uint32_t flags : {0u, 0x10000u, 0x10u}) {
            for (const int fixity : fixities) {
                // The trace prints decimal numbers, so mask 0x3F shows up as 63 and flag 0x10000
                // as 65536.
                SCOPED_TRACE(::testing::Message() << "kind " << kind << " fixity " << fixity << " flags " << flags);
                tagAuflager r;
                r.kind = kind;
                r.fixity = fixity;
                r.flags = flags;
                r.size = 2;
                r.position = {1, 2, 3};
                // Both axes have length 1 (0.36 + 0.64) and are perpendicular (-0.48 + 0.48 = 0),
                // but lie oblique to X and Y, so a box computed as if the symbol were unrotated
                // would not fit.
                r.axes[0] = {0.6f, 0.8f, 0};
                r.axes[1] = {-0.8f, 0.6f, 0};
                expect_box_holds_drawing(r, qvx_DrawBoundaryCond);
            }
        }
    }
}

TEST(SymbolBoxes, MeasuringASpringCoversEveryDrawnPoint) {
    for (int type = 0; type <= 9; ++type) {
        for (const std::uint32_t flags : {0u, 0x80000u, 0x80u}) {
            SCOPED_TRACE(::testing::Message() << "type " << type << " flags " << flags);
            // One record is filled for all ten types, whichever of its fields a given type reads.
            tagFeder r;
            r.type = type;
            r.flags = flags;
            r.start = {1, 1, 1};
            r.end = {7, 3, 1};
            r.direction = {0, 1, 1};
            r.length = 1.5f;
            r.axes[0] = {1, 0, 0};
            r.axes[1] = {0, 1, 0};
            r.axes[2] = {0, 0, 1};
            r.transValues[1] = 1;
            r.rotValues[2] = 1;
            r.coilAxis = {1, 0, 0};
            r.coilLength = 2;
            r.endCodeA = 0x80;
            r.endCodeB = 0x20;
            r.bedSpacing = 2;
            r.bedTrans = r.bedSecond = r.bedRot = 1;
            r.bedDirection = {0, 0, 1};
            expect_box_holds_drawing(r, qvx_DrawFeder);
        }
    }
}

TEST(CoordinateSystem, DrawsEachShownAxisInItsSegment) {
    struct Row {
        // The value is a choice, not a bit mask: 0 shows all three axes, 1 leaves out Z, 2 leaves
        // out X and 3 shows none.
        int shown;
        std::vector<std::string> segments;
    } rows[] = {{0, {"DrawCSRicht_X", "DrawCSRicht_Y", "DrawCSRicht_Z"}},
                {1, {"DrawCSRicht_X", "DrawCSRicht_Y"}},
                {2, {"DrawCSRicht_Y", "DrawCSRicht_Z"}},
                {3, {}}};
    for (const Row& row : rows) {
        tagDrawCoordSys cs;
        cs.axesShown = row.shown;
        cs.textHeight = row.shown % 2 == 0 ? 3 : -3;  // only its magnitude counts
        RecordingDraw d;
        EXPECT_EQ(qvx_DrawCS(cs, &d), 0);
        std::vector<std::string> segments;
        for (const auto& call : d.calls("openSegment")) {
            segments.push_back(call.text);
        }
        EXPECT_EQ(segments, row.segments);
        // The fill style is set before anything else, even when no axis is shown.
        EXPECT_EQ(d.calls()[0].name, "setFillareaStyle");
        // The drawer receives the height as a negative number: 3 and -3 both arrive as -3.
        EXPECT_EQ(d.calls("setTextHeight")[0].numbers[0], -3);
    }
}

TEST(CoordinateSystem, AnArrowIsAShaftAPyramidHeadAndALabel) {
    tagDrawCoordSys cs;
    cs.length = 10;
    cs.coloured = true;
    cs.yLabel = "north";
    RecordingDraw d;
    qvx_DrawCS(cs, &d);
    // At length 10 the shaft ends at 10, where the head's base spreads 1 to each side; the tip
    // lies at 12 and the label at 15.
    EXPECT_TRUE(points_near(d.calls("Polyline")[0].points, {{0, 0, 0}, {10, 0, 0}}));
    EXPECT_TRUE(
        points_near(d.calls("Shell")[0].points, {{10, 1, 0}, {10, 0, 1}, {10, -1, 0}, {10, 0, -1}, {12, 0, 0}}));
    const auto texts = d.calls("Text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(points_near(texts[0].points, {{15, 0, 0}}));
    EXPECT_EQ(texts[0].text, "X");
    EXPECT_EQ(texts[1].text, "north");
    const auto colours = d.calls("setLineColor");
    EXPECT_EQ(colours[0].numbers[0], 2);
    EXPECT_EQ(colours[2].numbers[0], 4);

    // A zero direction still yields a shaft, with both ends at the origin, so the call count does
    // not change.
    cs.xAxis = {};
    cs.coloured = false;
    RecordingDraw collapsed;
    qvx_DrawCS(cs, &collapsed);
    EXPECT_TRUE(points_near(collapsed.calls("Polyline")[0].points, {{0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(collapsed.calls("setLineColor")[0].numbers[0], 1);
}

// A direction may have any length, also one whose square lies beyond the floats: its arrow still points along it.
TEST(CoordinateSystem, ADirectionOfAnyLengthGivesItsArrow) {
    tagDrawCoordSys cs;
    cs.length = 10;
    cs.xAxis = {1e20f, 0, 0};
    // Squaring 3e19 gives 9e38, beyond the float maximum of about 3.4e38. The true length is 5e19,
    // so the direction is (0.6, 0.8) and the shaft ends at (6, 8).
    cs.yAxis = {3e19f, 4e19f, 0};
    cs.zAxis = {0, 0, 3e38f};
    RecordingDraw d;
    qvx_DrawCS(cs, &d);
    const auto shafts = d.calls("Polyline");
    ASSERT_EQ(shafts.size(), 3u);
    EXPECT_TRUE(points_near(shafts[0].points, {{0, 0, 0}, {10, 0, 0}}));
    EXPECT_TRUE(points_near(shafts[1].points, {{0, 0, 0}, {6, 8, 0}}));
    EXPECT_TRUE(points_near(shafts[2].points, {{0, 0, 0}, {0, 0, 10}}));
    // The X arrow's head spreads 1 along the Y direction and 1 along Z.
    EXPECT_TRUE(points_near(d.calls("Shell")[0].points,
                            {{10.6f, 0.8f, 0}, {10, 0, 1}, {9.4f, -0.8f, 0}, {10, 0, -1}, {12, 0, 0}}));
}

// A finite record near the top of the floats: what would lie beyond them is left out, never handed to the drawer
// at infinity, and the rest of each arrow is still drawn.
TEST(CoordinateSystem, WhatWouldLieBeyondTheFloatsIsLeftOut) {
    // Tips lie at 1.2 and labels at 1.5 times the length. For 3e38 the tip would be at 3.6e38, too
    // large; for 2.5e38 the tip at 3e38 fits but the label at 3.75e38 does not. In the second row
    // even the shaft's end, 3e38 + 1e38, is out of range.
    struct Row {
        const char* what;
        QVX_Point3d origin;
        float length;
        std::size_t shafts, heads, labels;
    } rows[] = {{"a length whose heads and labels lie beyond", {0, 0, 0}, 3e38f, 3, 0, 0},
                {"an origin whose arrows reach beyond", {3e38f, 3e38f, 3e38f}, 1e38f, 0, 0, 0},
                {"a label alone beyond", {0, 0, 0}, 2.5e38f, 3, 3, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tagDrawCoordSys cs;
        cs.origin = row.origin;
        cs.length = row.length;
        RecordingDraw d;
        EXPECT_EQ(qvx_DrawCS(cs, &d), 0);
        EXPECT_TRUE(all_finite(d.calls()));
        // Segments are opened for all three axes even if nothing is drawn in them.
        EXPECT_EQ(d.calls("openSegment").size(), 3u);
        EXPECT_EQ(d.calls("Polyline").size(), row.shafts);
        EXPECT_EQ(d.calls("Shell").size(), row.heads);
        EXPECT_EQ(d.calls("Text").size(), row.labels);
    }
}

TEST(CoordinateSystem, AnOlderRecordDrawsNothing) {
    tagDrawCoordSys cs;
    // Version 1 returns 0 like a successful drawing but makes no call at all, not even the fill
    // style.
    cs.version = 1;
    RecordingDraw d;
    EXPECT_EQ(qvx_DrawCS(cs, &d), 0);
    EXPECT_TRUE(d.calls().empty());
}

}  // namespace
