#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qvx/g/symbols.h"
#include "qvx/g/testkit/recording_draw.h"
#include "symbol_test_support.h"

using qvx::g::testkit::DrawCall;
using qvx::g::testkit::RecordingDraw;
using namespace qvx::g::symbols::test;

namespace {

tagFeder spring(int type, QVX_Point3d end = {10, 0, 0}) {
    tagFeder r;
    r.type = type;
    r.end = end;
    r.length = 1;
    r.axes[0] = {1, 0, 0};
    r.axes[1] = {0, 1, 0};
    r.axes[2] = {0, 0, 1};
    return r;
}

std::vector<DrawCall> lines_of(tagFeder& r) {
    RecordingDraw d;
    EXPECT_EQ(qvx_DrawFeder(&r, &d), 0);
    return d.calls("Polyline");
}

double distance_to_z_axis(const QVX_Point3d& p) {
    return std::hypot(p.x, p.y);
}

TEST(Springs, ACoilHasEightPointsATurnAroundItsAxis) {
    tagFeder r = spring(0);
    r.direction = {0, 0, 2};
    r.length = 3;
    const auto lines = lines_of(r);
    ASSERT_EQ(lines.size(), 1u);
    const auto& points = lines[0].points;
    ASSERT_EQ(points.size(), 27u);
    EXPECT_NEAR(points[25].z, 3.125, 1e-5);
    EXPECT_NEAR(points[26].z, 3, 1e-5);
    for (std::size_t i = 1; i < 26; ++i) {
        EXPECT_NEAR(distance_to_z_axis(points[i]), 0.5, 0.006) << i;
    }
}

TEST(Springs, TurnsBetweenTwoPointsFollowTheLength) {
    const std::pair<float, std::size_t> rows[] = {{3, 10}, {0, 6}};
    for (const auto& [length, turns] : rows) {
        tagFeder r = spring(1);
        r.length = length;
        const auto lines = lines_of(r);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points.size(), 8 * turns + 3) << length;
    }
}

TEST(Springs, CountsFromLengthsAreTheQuotientsOfTheStoredLengths) {
    // 0.5 / (0.3 / 3), 1 / 0.2 and 1 / 0.1 are whole numbers, although the quotients of the nearest doubles
    // of the stored floats fall just below them.
    tagFeder coil = spring(1, {0.5f, 0, 0});
    coil.length = 0.3f;
    EXPECT_EQ(lines_of(coil).at(0).points.size(), 8u * 5 + 3);

    tagFeder chain = spring(5, {1, 0, 0});
    chain.length = 0.2f;
    EXPECT_EQ(lines_of(chain).size(), 5u);

    tagFeder bedding = spring(9, {1, 0, 0});
    bedding.bedTrans = 1;
    bedding.bedSpacing = 0.1f;
    EXPECT_EQ(lines_of(bedding).size(), 10u);
}

TEST(Springs, DamagedLengthsAndSpacingsDrawNothing) {
    tagFeder tiny = spring(1);
    tiny.length = 1e-30f;
    EXPECT_TRUE(lines_of(tiny).empty());

    tagFeder between = spring(1);
    between.flags = 0x80000;
    between.coilAxis = {1, 0, 0};
    between.coilLength = 1e6f;
    between.length = 1e-3f;
    EXPECT_EQ(lines_of(between).size(), 2u);

    tagFeder unspaced = spring(9);
    unspaced.bedTrans = 1;
    unspaced.bedSpacing = 0;
    EXPECT_TRUE(lines_of(unspaced).empty());

    tagFeder dense = spring(9);
    dense.bedTrans = 1;
    dense.bedCount = 10001;
    EXPECT_TRUE(lines_of(dense).empty());
    dense.bedCount = -2;
    EXPECT_TRUE(lines_of(dense).empty());
}

TEST(Springs, ChainsLinkRingsAndBridgeLongOnes) {
    tagFeder r = spring(5, {100, 0, 0});
    const auto lines = lines_of(r);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_TRUE(points_near(lines[30].points, {{15.5, 0, 0}, {84.5, 0, 0}}));
    tagFeder shortChain = spring(5, {4, 0, 0});
    EXPECT_EQ(lines_of(shortChain).size(), 4u);
}

TEST(Springs, CouplingsLeaveTheDashedLineType) {
    tagFeder r = spring(6);
    RecordingDraw d;
    qvx_DrawFeder(&r, &d);
    EXPECT_EQ(d.calls("setLineType").back().numbers[0], 2);
}

TEST(Springs, PerAxisSpringsDrawACoilOrASpiral) {
    tagFeder r = spring(7);
    r.transValues[0] = 1;
    r.rotValues[2] = 5;
    const auto lines = lines_of(r);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points.size(), 27u);
    EXPECT_EQ(lines[1].points.size(), 20u);
    EXPECT_TRUE(points_near({lines[1].points.back()}, {{0, 0, 0}}));
}

// The spiral of a rotational spring between two points turns about the direction however long it is given: a
// direction whose product with the line between the points lay beyond the floats drew nothing.
TEST(Springs, RotationalSpringsBetweenPointsTurnAboutADirectionOfAnyLength) {
    tagFeder unit = spring(3);
    unit.direction = {0, 0.6f, 0.8f};
    const auto expected = lines_of(unit);
    ASSERT_EQ(expected.size(), 1u);
    for (const float scale : {1e30f, 1e38f, std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(scale);
        tagFeder r = spring(3);
        r.direction = {0, 0.6f * scale, 0.8f * scale};
        const auto lines = lines_of(r);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(points_near(lines[0].points, expected[0].points));
    }
}

TEST(Springs, CoilsAndChainsSpanEndsFurtherApartThanAFloatHolds) {
    // From -2e38 to 2e38 along x, the same symbol as from -1 to 1 with all lengths scaled: drawn nothing before, as
    // the line between the ends was taken as infinite.
    const float scale = 2e38f;
    for (const int type : {1, 5}) {
        SCOPED_TRACE(type);
        tagFeder unit = spring(type, {1, 0, 0});
        unit.start = {-1, 0, 0};
        unit.length = 0.5f;
        const auto expected = lines_of(unit);
        tagFeder r = spring(type, {scale, 0, 0});
        r.start = {-scale, 0, 0};
        r.length = 0.5f * scale;
        const auto lines = lines_of(r);
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::vector<QVX_Point3d> shrunk;
            for (const QVX_Point3d& p : lines[i].points) {
                shrunk.push_back({p.x / scale, p.y / scale, p.z / scale});
            }
            EXPECT_TRUE(points_near(shrunk, expected[i].points)) << i;
        }
    }
}

/// The points of every line and shell a record draws, in order, each divided by `scale` and moved by `shift`.
std::vector<QVX_Point3d> drawn_points(tagFeder r, float scale = 1, QVX_Point3d shift = {}) {
    RecordingDraw d;
    EXPECT_EQ(qvx_DrawFeder(&r, &d), 0);
    std::vector<QVX_Point3d> points;
    for (const DrawCall& call : d.calls()) {
        if (call.name == "Polyline" || call.name == "Shell") {
            for (const QVX_Point3d& p : call.points) {
                points.push_back({p.x / scale + shift.x, p.y / scale + shift.y, p.z / scale + shift.z});
            }
        }
    }
    return points;
}

/// The symbols that take two ends, with lengths from L; each draws at least one line or shell.
std::vector<std::pair<const char*, tagFeder>> two_end_symbols(QVX_Point3d start, QVX_Point3d end, float L) {
    std::vector<std::pair<const char*, tagFeder>> records;
    for (const int type : {1, 3}) {
        tagFeder r = spring(type, end);
        r.start = start;
        r.length = L;
        r.direction = {0, 0, 1};
        records.emplace_back(type == 1 ? "coil" : "spiral", r);
        r.flags = 0x80000;
        r.coilAxis = {1, 0, 0};
        r.coilLength = 2 * L;
        records.emplace_back(type == 1 ? "coil between lines" : "spiral between lines", r);
    }
    for (const int code : {0x1, 0x10, 0x80}) {
        tagFeder r = spring(8, end);
        r.start = start;
        r.length = L;
        r.endCodeA = r.endCodeB = code;
        records.emplace_back(code == 0x1 ? "diamonds" : code == 0x10 ? "discs" : "cubes", r);
    }
    tagFeder bedding = spring(9, end);
    bedding.start = start;
    bedding.length = L / 4;
    bedding.bedSpacing = 3 * L;
    bedding.bedTrans = 1;
    records.emplace_back("bedding by spacing", bedding);
    return records;
}

TEST(Springs, SymbolsBetweenTwoEndsAreTheSameWhereverTheEndsLie) {
    // Each symbol from 2e38 to 3e38 along x is the one from -0.5 to 0.5 scaled by 1e38 and moved by 2.5e38, and
    // each from -3e37 to 3.2e38 the one from -0.3 to 3.2 scaled: before, A + B or B - A was taken in floats, and
    // lay beyond them, so that a coil or spiral between lines, a diamond and the bedding by spacing were left out
    // far out on one side, and spirals and joint symbols between ends further apart than a float holds.
    const float scale = 1e38f;
    struct Row {
        QVX_Point3d start, end;  // at scale 1
        QVX_Point3d shift;
    } rows[] = {{{-0.5f, 0, 0}, {0.5f, 0, 0}, {2.5f, 0, 0}},
                {{0, -0.5f, 0}, {0, 0.5f, 0}, {0, 2.7f, 0}},
                {{-0.3f, 0, 0}, {3.2f, 0, 0}, {}}};
    for (const Row& row : rows) {
        const auto near = two_end_symbols(row.start, row.end, 0.13f);
        const QVX_Point3d far_start{(row.start.x + row.shift.x) * scale, (row.start.y + row.shift.y) * scale, 0};
        const QVX_Point3d far_end{(row.end.x + row.shift.x) * scale, (row.end.y + row.shift.y) * scale, 0};
        const auto far = two_end_symbols(far_start, far_end, 0.13f * scale);
        for (std::size_t i = 0; i < near.size(); ++i) {
            SCOPED_TRACE(std::string(near[i].first) + " ending at " + std::to_string(far_end.x + far_end.y));
            const auto expected = drawn_points(near[i].second, 1, row.shift);
            ASSERT_FALSE(expected.empty());
            EXPECT_TRUE(points_near(drawn_points(far[i].second, scale), expected, 1e-5));
        }
    }
}

TEST(Springs, SpiralsAreTheSameForADirectionOfAnyLength) {
    // A direction is used for its sense alone. Before, the axes across it were crossed in floats, which overflowed
    // for a direction with components from about 1.2e38 (here up to 3e38), and the spiral was left out.
    for (const float scale : {1e19f, 1e37f, 1e38f}) {
        SCOPED_TRACE(scale);
        tagFeder at_point = spring(2);
        at_point.direction = {1, 2, 3};
        tagFeder per_axis = spring(7);
        per_axis.direction = per_axis.axes[0] = {1, 2, 3};
        per_axis.rotValues[0] = 1;
        for (tagFeder near : {at_point, per_axis}) {
            SCOPED_TRACE(near.type);
            tagFeder far = near;
            far.direction = {scale, 2 * scale, 3 * scale};
            far.axes[0] = far.direction;
            const auto expected = drawn_points(near);
            ASSERT_FALSE(expected.empty());
            EXPECT_TRUE(points_near(drawn_points(far), expected, 1e-5));
        }
    }
}

TEST(Springs, KeepingTheAttributesSetsNone) {
    for (int type = 0; type <= 9; ++type) {
        SCOPED_TRACE(type);
        tagFeder r = spring(type);
        r.flags = 0x20000;
        r.direction = {0, 0, 1};
        r.transValues[0] = 1;
        r.endCodeA = 0x80;
        r.bedCount = 2;
        r.bedTrans = 1;
        RecordingDraw d;
        EXPECT_EQ(qvx_DrawFeder(&r, &d), 0);
        EXPECT_FALSE(d.calls().empty());
        for (const DrawCall& call : d.calls()) {
            EXPECT_TRUE(call.name == "Polyline" || call.name == "Shell") << call.name;
        }
    }
}

// Also where some number of the record is not finite: the answer for an unknown type does not depend on it.
TEST(Springs, AnUnknownTypeIsRefused) {
    for (const int type : {10, -1, 1000}) {
        for (const float length : {3.0f, std::nanf(""), INFINITY}) {
            SCOPED_TRACE(std::to_string(type) + " of length " + std::to_string(length));
            tagFeder r = spring(type);
            r.length = length;
            RecordingDraw d;
            EXPECT_EQ(qvx_DrawFeder(&r, &d), -1);
        }
    }
}

TEST(JointEnds, EachCodeDrawsItsSolidAndTellsWhereTheLineEnds) {
    struct Row {
        int code_a;
        int code_b;
        QVX_Point3d end_a;
        QVX_Point3d end_b;
        std::size_t shell_points;
        Box solid;
    } rows[] = {
        {0x10, 0, {1, 0, 0}, {10, 0, 0}, 8, {{-1, 0, -1}, {1, 0, 1}}},
        {0x1, 0, {1, 0, 0}, {10, 0, 0}, 6, {{0, -0.6f, -0.6f}, {1, 0.6f, 0.6f}}},
        {0, 0x80, {0, 0, 0}, {9, 0, 0}, 24, {{9, -0.5f, -0.5f}, {10, 0.5f, 0.5f}}},
        // At end B the line leaves a disc on the element's side too, not beyond the element's end.
        {0, 0x20, {0, 0, 0}, {9, 0, 0}, 8, {{9, -1, 0}, {11, 1, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code_a + row.code_b);
        tagFeder r = spring(8);
        r.endCodeA = row.code_a;
        r.endCodeB = row.code_b;
        RecordingDraw d;
        EXPECT_EQ(qvx_DrawFeder(&r, &d), 0);
        EXPECT_TRUE(points_near({r.endPointA, r.endPointB}, {row.end_a, row.end_b}));
        const auto shells = d.calls("Shell");
        ASSERT_EQ(shells.size(), 1u);
        EXPECT_EQ(shells[0].points.size(), row.shell_points);
        const Box box = box_of(shells[0].points);
        EXPECT_TRUE(points_near({box.min, box.max}, {row.solid.min, row.solid.max}));
    }
}

// A caller draws the element's line between the two answered points, so they are written also when the joint
// solids cannot be drawn, and a measuring call answers the box of the record's own point.
TEST(JointEnds, ARecordThatCannotBeDrawnStillTellsWhereTheLineRuns) {
    for (const int mode : {0, 0x10000}) {
        for (const int field : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(mode) + " field " + std::to_string(field));
            tagFeder r = spring(8);
            r.start = {1, 2, 3};
            r.end = {11, 2, 3};
            r.mode = mode;
            r.endCodeA = 0x80;
            r.endPointA = r.endPointB = r.boxMin = r.boxMax = {-7, -7, -7};
            (field == 0 ? r.length : field == 1 ? r.axes[0].y : r.transValues[0]) = std::nanf("");
            RecordingDraw d;
            EXPECT_EQ(qvx_DrawFeder(&r, &d), 0);
            EXPECT_TRUE(d.calls("Shell").empty());
            EXPECT_TRUE(points_near({r.endPointA, r.endPointB}, {r.start, r.end}));
            if (mode != 0) {
                EXPECT_TRUE(points_near({r.boxMin, r.boxMax}, {r.start, r.start}));
            }
        }
    }
}

// Finite numbers near the top of the floats whose symbol would lie beyond them: nothing is drawn, and the line
// still runs from the element's own end, never from a point that is not finite. Where the symbol's side on the
// element lies within the floats, the line runs from there.
TEST(JointEnds, ASymbolBeyondTheFloatsStillTellsWhereTheLineRuns) {
    struct Row {
        QVX_Point3d start, end;
        float size;
        int code;
        QVX_Point3d endA, endB;
    } rows[] = {
        // A symbol 3e38 long at each end, in the element's direction of 4e37: beyond the floats at end A, back
        // along the element at end B.
        {{3e38f, 0, 0}, {3.4e38f, 0, 0}, 3e38f, 0x20, {3e38f, 0, 0}, {4e37f, 0, 0}},
        {{3e38f, 0, 0}, {3.4e38f, 0, 0}, 3e38f, 0x80, {3e38f, 0, 0}, {4e37f, 0, 0}},
        // An element longer than the floats: a symbol of 1 leaves the line at the element's ends.
        {{3.3e38f, 0, 0}, {-3.3e38f, 0, 0}, 1, 0x80, {3.3e38f, 0, 0}, {-3.3e38f, 0, 0}},
        {{3.3e38f, 0, 0}, {-3.3e38f, 0, 0}, 1, 0x01, {3.3e38f, 0, 0}, {-3.3e38f, 0, 0}},
    };
    for (const int mode : {0, 0x10000}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(mode) + " code " + std::to_string(row.code));
            tagFeder r = spring(8, row.end);
            r.start = row.start;
            r.length = row.size;
            r.mode = mode;
            r.endCodeA = r.endCodeB = row.code;
            r.endPointA = r.endPointB = {-7, -7, -7};
            RecordingDraw d;
            EXPECT_EQ(qvx_DrawFeder(&r, &d), 0);
            for (const auto& [p, expected] : {std::pair(r.endPointA, row.endA), std::pair(r.endPointB, row.endB)}) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
                EXPECT_NEAR(p.x, expected.x, 1e-6 * std::fabs(expected.x));
                EXPECT_EQ(p.y, 0);
                EXPECT_EQ(p.z, 0);
            }
        }
    }
}

TEST(Bedding, SpringsStandAlongTheLineBySpacingOrByCount) {
    struct Row {
        int count;
        float spacing;
        std::vector<float> positions;
    } rows[] = {{0, 3, {0.5f, 3.5f, 6.5f}}, {4, 0, {1.25f, 3.75f, 6.25f, 8.75f}}, {0, 20, {5}}};
    for (const Row& row : rows) {
        tagFeder r = spring(9);
        r.bedCount = row.count;
        r.bedSpacing = row.spacing;
        r.bedTrans = 1;
        const auto lines = lines_of(r);
        ASSERT_EQ(lines.size(), row.positions.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].points[0].x, row.positions[i], 1e-5);
        }
    }
}

TEST(Bedding, SpringsStandBetweenEndsFurtherApartThanAFloatHolds) {
    // By count and by spacing, from -2e38 to 2e38 along x as from -1 to 1: nothing was drawn, the line between
    // the ends taken as infinite.
    const float scale = 2e38f;
    for (const auto& [count, spacing] : {std::pair{4, 0.0f}, std::pair{0, 0.6f}}) {
        SCOPED_TRACE(count);
        tagFeder unit = spring(9, {1, 0, 0});
        unit.start = {-1, 0, 0};
        unit.bedCount = count;
        unit.bedSpacing = spacing;
        unit.bedTrans = 1;
        unit.length = 0.1f;
        const auto expected = lines_of(unit);
        tagFeder r = unit;
        r.start = {-scale, 0, 0};
        r.end = {scale, 0, 0};
        r.length = 0.1f * scale;
        r.bedSpacing = spacing * scale;
        const auto lines = lines_of(r);
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].points[0].x / scale, expected[i].points[0].x, 1e-5) << i;
        }
    }
}

TEST(Bedding, DrawsEachRequestedSymbolAtEverySpring) {
    tagFeder r = spring(9);
    r.bedCount = 2;
    r.bedTrans = 1;
    r.bedSecond = 1;
    r.bedRot = 1;
    const auto lines = lines_of(r);
    ASSERT_EQ(lines.size(), 2u * (1 + 5 + 1));
    EXPECT_TRUE(points_near(lines[2].points, {{2.5f, 0, 0}, {2.5f, 0.31f * 0.5f, 0.95f * 0.5f}}));
    tagFeder none = spring(9);
    none.bedCount = 2;
    EXPECT_TRUE(lines_of(none).empty());
}

TEST(SpringRecord, OlderLayoutsGetTheirBoxAndJointEndsBack) {
    struct Row {
        int version;
        int releases;
        bool end_points;
    } rows[] = {{1, 0, false}, {2, 0x10, true}, {5, 0x10, true}, {7, 0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        tagFeder full = spring(8);
        full.version = row.version;
        full.mode = 0x10000;
        full.releases = row.releases;
        full.start = {1e-6f, 0, 0};
        const auto block = exact_block(full, tagFeder_version_sizes[static_cast<std::size_t>(row.version - 1)]);
        auto* old = reinterpret_cast<tagFeder*>(block.get());
        RecordingDraw d;
        EXPECT_EQ(qvx_DrawFeder(old, &d), 0);
        EXPECT_TRUE(d.calls().empty());
        EXPECT_EQ(old->start.x, 1e-6f);
        EXPECT_NEAR(old->boxMax.x, row.releases ? 1 : 0, 1e-5);
        EXPECT_NEAR(old->boxMin.z, row.releases ? -1 : 0, 1e-5);
        if (row.end_points) {
            EXPECT_NEAR(old->endPointA.x, row.releases ? 1 : 0, 1e-5);
        }
    }
}

}  // namespace

// A spring or a coordinate system whose ends, lengths or sizes are not finite has no symbol: nothing that is
// not finite reaches the drawer, in any type.
TEST(Springs, ARecordOfNumbersThatAreNotFiniteDrawsNothing) {
    for (const float bad : {std::nanf(""), INFINITY}) {
        for (int field = 0; field < 4; ++field) {
            for (int type = 0; type < 10; ++type) {
                SCOPED_TRACE(std::to_string(bad) + " in field " + std::to_string(field) + " type " +
                             std::to_string(type));
                tagFeder r = spring(type);
                r.width = 1;
                r.coilLength = 4;
                r.coilAxis = {1, 0, 0};
                (field == 0 ? r.length : field == 1 ? r.width : field == 2 ? r.end.x : r.coilLength) = bad;
                RecordingDraw d;
                EXPECT_EQ(qvx_DrawFeder(&r, &d), 0);
                EXPECT_TRUE(all_finite(d.calls()));
            }
        }
        for (int field = 0; field < 3; ++field) {
            SCOPED_TRACE(std::to_string(bad) + " in field " + std::to_string(field) + " of a coordinate system");
            tagDrawCoordSys system;
            (field == 0 ? system.length : field == 1 ? system.origin.y : system.textHeight) = bad;
            RecordingDraw d;
            EXPECT_EQ(qvx_DrawCS(system, &d), 0);
            EXPECT_TRUE(all_finite(d.calls()));
        }
    }
}
