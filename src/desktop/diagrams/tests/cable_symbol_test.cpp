/*
 * Checks which circles qvx_DrawCable draws for a cable, given either by layout and strand codes or
 * by a property record. The helpers build the cable, draw it into a RecordingDraw and sort the
 * recorded calls into wires and outlines, whose number, size and position the tests then compare.
 * Other tests call the type lookup and the layer packing directly. Cables with nothing to draw, or
 * with too many circles, must answer 1 and leave the picture empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qvx/g/symbols.h"
#include "qvx/g/testkit/recording_draw.h"
#include "qvx/q/testkit/record_builder.h"
#include "symbols/cable_layout.h"

using qvx::g::testkit::RecordingDraw;
using qvx::q::testkit::RecordBuilder;

namespace {

struct Circle {
    double x, y, r;
};

/// The wire circles drawn (Circle calls) and the strand outlines (the other 37-point polylines).
struct CablePicture {
    std::vector<Circle> wires;
    std::vector<Circle> outlines;
};

// A recorded Circle is followed by the Polyline that draws it, so the first polyline after a
// circle belongs to a wire already counted and is passed over. What remains is taken for an
// outline and needs at least 19 points.
CablePicture picture_of(const RecordingDraw& d) {
    CablePicture picture;
    bool after_circle = false;
    for (const auto& call : d.calls()) {
        if (call.name == "Circle") {
            // The second point is the circle's normal, which here lies along z, so its z is the
            // radius.
            picture.wires.push_back({call.points[0].x, call.points[0].y, call.points[1].z});
            after_circle = true;
        } else if (call.name == "Polyline") {
            if (!after_circle) {
                // A strand outline or a sheath: 37 points around its centre, the first at 10°.
                const auto& p = call.points;
                // Points 0 and 18 are 18 steps of 10° apart, half a turn, so the middle between
                // them is the centre.
                const double cx = (p[0].x + p[18].x) / 2;
                const double cy = (p[0].y + p[18].y) / 2;
                picture.outlines.push_back({cx, cy, std::hypot(p[0].x - cx, p[0].y - cy)});
            }
            after_circle = false;
        }
    }
    return picture;
}

// The cable is taken by value, so what the drawing writes into it is lost here; tests that look at
// those fields call qvx_DrawCable themselves.
CablePicture draw(tagDrawCable cable, int expected = 0) {
    RecordingDraw d;
    EXPECT_EQ(qvx_DrawCable(&cable, &d), expected);
    return picture_of(d);
}

tagDrawCable strand(int code, float diameter = 2) {
    tagDrawCable cable;
    // 1000 plus a number asks for that many strands, here a single one.
    cable.layoutCode = 1001;
    cable.strandCode = code;
    cable.diameter = diameter;
    return cable;
}

/// A cable property record: type number × 256 + kind, nominal diameter, number of strands.
std::vector<int> property_record(int type, int kind, float diameter, float strands) {
    const auto record = RecordBuilder(8).integer(2, type * 256 + kind).real(3, diameter).real(7, strands).record();
    return {record.begin(), record.end()};
}

// The cable keeps a pointer into the vector, so the vector must outlive it; this is why the tests
// hold the record in a local variable.
tagDrawCable from_record(const std::vector<int>& record) {
    tagDrawCable cable;
    cable.cableRecord = record.data();
    return cable;
}

TEST(CableSymbol, AStrandPacksItsLayersWithoutOverlapInsideItsOutline) {
    for (int layers = 2; layers <= 14; ++layers) {
        SCOPED_TRACE(layers);
        const CablePicture picture = draw(strand(10 * layers));
        ASSERT_EQ(picture.outlines.size(), 1u);
        const Circle outline = picture.outlines[0];
        EXPECT_NEAR(outline.r, 1, 1e-5);
        // A centre wire with rings of 6, 12, 18 and so on: 2 layers give 1 + 3 × 2 × 1 = 7 wires,
        // 14 layers give 547.
        ASSERT_EQ(picture.wires.size(), static_cast<std::size_t>(1 + 3 * layers * (layers - 1)));
        for (std::size_t i = 0; i < picture.wires.size(); ++i) {
            const Circle& a = picture.wires[i];
            // The far side of each wire, its centre distance plus its radius, must stay inside the
            // outline.
            EXPECT_LE(std::hypot(a.x - outline.x, a.y - outline.y) + a.r, outline.r + 1e-5);
            for (std::size_t j = i + 1; j < picture.wires.size(); ++j) {
                const Circle& b = picture.wires[j];
                // Two circles do not overlap when their centres are at least the sum of their
                // radii apart; the small allowance lets them touch. ASSERT stops at the first
                // overlap instead of reporting thousands of pairs.
                ASSERT_GE(std::hypot(a.x - b.x, a.y - b.y), a.r + b.r - 1e-5) << i << " " << j;
            }
        }
    }
}

TEST(CableSymbol, SevenWireStrandHasSixWiresAroundACentreWire) {
    const auto record = property_record(1, 0, 3, 1);
    const CablePicture picture = draw(from_record(record));
    ASSERT_EQ(picture.wires.size(), 7u);
    // Three wires lie side by side across the diameter of 3, so each has radius 0.5 and the outer
    // centres lie at 1.
    EXPECT_NEAR(picture.wires[0].r, 0.5, 1e-6);
    EXPECT_NEAR(std::hypot(picture.wires[0].x, picture.wires[0].y), 0, 1e-6);
    for (std::size_t i = 1; i < 7; ++i) {
        EXPECT_NEAR(picture.wires[i].r, 0.5, 1e-6);
        EXPECT_NEAR(std::hypot(picture.wires[i].x, picture.wires[i].y), 1, 1e-6);
    }
}

TEST(CableSymbol, RingLayoutsDrawACoreAndSheathCircles) {
    tagDrawCable cable = strand(1);
    cable.layoutCode = 1102;
    cable.diameter = 10;
    const CablePicture picture = draw(cable);
    // The outlines stand in the order drawn, from the core outwards, and the largest stays within
    // the half diameter of 5.
    ASSERT_EQ(picture.outlines.size(), 3u);
    EXPECT_NEAR(picture.outlines[0].r, 3, 1e-5);
    EXPECT_NEAR(picture.outlines[1].r, 3.75, 1e-5);
    EXPECT_NEAR(picture.outlines[2].r, 4.75, 1e-5);
}

// The same rope gives 6 × 19 + 1 = 115 wires with a wire at its centre and 7 × 19 = 133 with a
// strand there, so the wire count tells which centre was chosen. The kind is checked after drawing
// because the lookup may replace it, as in the row that goes in with 1 and comes out with 6.
TEST(CableSymbol, TypesResolveByRowStandardNumberOrDesignation) {
    struct Row {
        const char* name;
        int type;
        int kind;
        float strands;
        std::size_t wires;
        int kind_after;
    } rows[] = {
        {"1X19", 2, 0, 1, 19, 0},
        {"3053 by its number", 3053, 0, 1, 19, 0},
        {"6X19, centre a wire", 36, 0, 6, 6 * 19 + 1, 0},
        {"6X19, centre a strand", 36, 6, 6, 7 * 19, 6},
        {"VVS-1 makes kind 6", 47, 1, 6, 7 * 19, 6},
        {"1X496 keeps its 469 wires", 12, 0, 1, 469, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto record = property_record(row.type, row.kind, 2, row.strands);
        tagDrawCable cable = from_record(record);
        RecordingDraw d;
        EXPECT_EQ(qvx_DrawCable(&cable, &d), 0);
        EXPECT_EQ(picture_of(d).wires.size(), row.wires);
        EXPECT_EQ(cable.kind, row.kind_after);
    }
}

TEST(CableSymbol, APackedDesignationFindsItsRow) {
    int type = 0;
    const auto packed = qvx::q::packed_text("6X19", 4);
    type = packed[0];
    int kind = qvx::q::packed_text("SEL", 4)[0];
    // A starting value no row is expected to give, so that the 3 below shows the lookup has set
    // it.
    int code = 77;
    qvx::g::symbols::ONDTYP_QKSC(type, kind, code);
    EXPECT_EQ(type, 36);
    EXPECT_EQ(kind, 6);
    EXPECT_EQ(code, 3);

    int unknown = qvx::q::packed_text("ZZZZ", 4)[0];
    const int unknown_before = unknown;
    int plain_kind = 3;
    qvx::g::symbols::ONDTYP_QKSC(unknown, plain_kind, code);
    EXPECT_EQ(unknown, unknown_before);
    EXPECT_EQ(plain_kind, 3);
    // The 3 is still the one left by the lookup above.
    EXPECT_EQ(code, 3) << "no row leaves the code";
}

TEST(CableSymbol, TheRecordHoldsTheLastStrandDrawn) {
    const auto record = property_record(36, 0, 2, 6);
    tagDrawCable cable = from_record(record);
    RecordingDraw d;
    qvx_DrawCable(&cable, &d);
    EXPECT_EQ(cable.strandCode, 3);
    EXPECT_EQ(cable.layoutCode, 3);
    // Six strands around a centre of the same size put three across the rope, so a strand's
    // diameter is 2 / 3. The caller's struct thus no longer describes the whole rope after
    // drawing.
    EXPECT_NEAR(cable.diameter, 2.0 / 3, 1e-6);
}

TEST(CableSymbol, PackingsOfEdgeCodes) {
    using qvx::g::symbols::ONDTYP_QKSD;
    const auto total = [](int code) {
        int n = 0;
        for (const auto& layer : ONDTYP_QKSD(code, 2)) {
            // A layer with a negative count adds no wires and must not reduce the total.
            n += std::max(layer.count, 0);
        }
        return n;
    };
    EXPECT_EQ(total(17), 1);
    EXPECT_EQ(total(19), 1);
    EXPECT_EQ(total(1000), 0);
    EXPECT_EQ(total(0), 0);
    // 15 layers would make 1 + 3 × 15 × 14 = 631 wires; 547 is the count for 14.
    EXPECT_EQ(total(150), 547) << "at most 14 layers";
    EXPECT_EQ(total(8), 1 + 7 + 7 + 7 + 14);
}

TEST(CableSymbol, NothingToDrawIsAnswered) {
    EXPECT_TRUE(draw(strand(30, 0), 1).wires.empty());
    // Strand counts of no int, no number, and below zero, which would otherwise make another layout code: -1
    // a rope of 14 layers of strands, -998 the seven-element strand table.
    for (const float strands : {1e20f, std::nanf(""), -1.0f, -998.0f}) {
        SCOPED_TRACE(strands);
        const auto damaged = property_record(2, 0, 2, strands);
        const CablePicture picture = draw(from_record(damaged), 1);
        EXPECT_TRUE(picture.wires.empty() && picture.outlines.empty());
    }
    for (const float diameter : {std::nanf(""), INFINITY}) {
        SCOPED_TRACE(diameter);
        EXPECT_TRUE(draw(strand(7, diameter), 1).wires.empty()) << "a diameter that is not finite";
    }
}

TEST(CableSymbol, CablesOfMoreCirclesThanCanBeDrawnDrawNothing) {
    tagDrawCable many_strands = strand(1);
    many_strands.layoutCode = 1000 + 2'000'000;
    tagDrawCable many_wires = strand(1000 + 2'000'000);
    // Neither number is large by itself, but 1000 strands of 1000 wires make a million circles, so
    // the limit has to hold for the product.
    tagDrawCable both = strand(1000 + 1000);
    both.layoutCode = 1000 + 1000;
    // 1e9 strands still fit an int, but multiplied by the 19 wires of this type they no longer do.
    const auto damaged = property_record(2, 0, 2, 1e9f);
    for (const tagDrawCable& cable : {many_strands, many_wires, both, from_record(damaged)}) {
        RecordingDraw d;
        // The list's elements are const and the drawing writes to its cable, so it gets a copy.
        tagDrawCable drawn = cable;
        EXPECT_EQ(qvx_DrawCable(&drawn, &d), 1);
        EXPECT_TRUE(d.calls().empty());
    }
    tagDrawCable rope = strand(140);
    rope.layoutCode = 1000 + 99;
    // This is the counterpart that must still be drawn: 99 × 547 + 1 = 54154 wires, so the limit
    // lies above that.
    EXPECT_EQ(draw(rope).wires.size(), 1 + 99u * 547) << "99 strands around a centre wire";
}

}  // namespace
