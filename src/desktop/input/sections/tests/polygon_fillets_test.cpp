#include "qvx/h/sections/polygon_fillets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "qvx/h/sections/section_save.h"
#include "qvx/q/testkit/fresh_process.h"
#include "section_fixtures.h"

namespace qvx::h::sections {
namespace {

using namespace fixtures;
using ::testing::ElementsAre;

struct Written {
    Word flags;
    float y;
    float z;
    Word material;
};

class PolygonFilletSave : public ::testing::Test {
  protected:
    q::testkit::FreshProcess process;
    std::unique_ptr<ReferenceState> state = std::make_unique<ReferenceState>();
    SaveRecords save;

    std::vector<Written> save_polygon(const std::vector<q::Record>& vertices, float maximum_segment = 0) {
        store_section(0, 1, vertices);
        save.geometry.values[geom_word::maximum_segment] = maximum_segment;
        OND_SAVE_TEMPLATE(*state, save_option::fillets, 0, 2, 0, 1, save.info, save.geometry);
        EXPECT_EQ(save.info.words[0], 0);
        std::vector<Written> written;
        for (const q::Record& record : q::databases().work().records({section_key_high, 2})) {
            written.push_back(
                {record[2] & 255, std::bit_cast<float>(record[4]), std::bit_cast<float>(record[5]), record[1]});
        }
        return written;
    }
};

MATCHER_P3(VertexAt, flags, y, z, "") {
    return arg.flags == flags && std::abs(arg.y - y) < 1e-4f && std::abs(arg.z - z) < 1e-4f;
}

// The fillet points of radius 10 at the corner (100, 0), computed independently: the tangent points (90, 0)
// and (100, 10) around the centre (90, 10), ten steps of 9 degrees, the inner points moved out by the factor
// 1.002266 that balances the chords.
constexpr std::array<std::array<float, 2>, 11> quarter_fillet = {{{90.0f, 0.0f},
                                                                  {91.5679f, 0.1007f},
                                                                  {93.0972f, 0.4679f},
                                                                  {94.5502f, 1.0697f},
                                                                  {95.8912f, 1.8915f},
                                                                  {97.0871f, 2.9129f},
                                                                  {98.1085f, 4.1088f},
                                                                  {98.9303f, 5.4498f},
                                                                  {99.5321f, 6.9028f},
                                                                  {99.8993f, 8.4321f},
                                                                  {100.0f, 10.0f}}};

TEST_F(PolygonFilletSave, ACornerRadiusBecomesAFilletOfElevenPoints) {
    const auto written =
        save_polygon({vertex(1, 0, "A", 0, 0), vertex(1, 32, "K", 100, 0, 10), vertex(1, 0, "C", 100, 100)});
    ASSERT_EQ(written.size(), 15u);
    EXPECT_THAT(written[0], VertexAt(0, 0, 0));
    EXPECT_THAT(written[1], VertexAt(32, 100, 0)) << "the corner as it was";
    for (std::size_t index = 0; index < quarter_fillet.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_THAT(written[2 + index], VertexAt(64, quarter_fillet[index][0], quarter_fillet[index][1]));
    }
    EXPECT_THAT(written[13], VertexAt(32 | 64, 100, 0)) << "the corner record after its fillet";
    EXPECT_THAT(written[14], VertexAt(0, 100, 100));
    EXPECT_NEAR(state->segment_factor, 1.002266f, 1e-6f);

    double area = 0;
    std::vector<std::array<double, 2>> fan = {{90, 10}};
    for (std::size_t index = 2; index < 13; ++index) {
        fan.push_back({written[index].y, written[index].z});
    }
    for (std::size_t index = 0; index < fan.size(); ++index) {
        const auto& a = fan[index];
        const auto& b = fan[(index + 1) % fan.size()];
        area += a[0] * b[1] - b[0] * a[1];
    }
    EXPECT_NEAR(std::abs(area) / 2, 78.5366, 1e-3) << "the quarter disc is 78.5398";
}

TEST_F(PolygonFilletSave, ANegativeRadiusCutsTheCorner) {
    const auto written =
        save_polygon({vertex(1, 0, "A", 0, 0), vertex(1, 32, "K", 100, 0, -5), vertex(1, 0, "C", 100, 100)});
    ASSERT_EQ(written.size(), 6u);
    EXPECT_THAT(written[2], VertexAt(64, 95, 0));
    EXPECT_THAT(written[3], VertexAt(64, 100, 5));
    EXPECT_THAT(written[4], VertexAt(32 | 64, 100, 0));
}

TEST_F(PolygonFilletSave, LongEdgesAreSubdivided) {
    const std::vector<q::Record> edge = {vertex(1, 0, "A", 0, 0), vertex(1, 0, "B", 25, 0)};
    const auto divided = save_polygon(edge, 11);
    ASSERT_EQ(divided.size(), 4u);
    EXPECT_THAT(divided[1], VertexAt(64, 25.0f / 3, 0));
    EXPECT_THAT(divided[2], VertexAt(64, 50.0f / 3, 0));
    EXPECT_EQ(save_polygon(edge, 30).size(), 2u);
}

// An edge far longer than its pieces is divided into no more than a bounded number of them; the outline then
// has pieces longer than asked for, which the save says with the count of pieces. An edge within the bound, or
// one whose bounded pieces are just as long as asked for, says nothing.
TEST_F(PolygonFilletSave, SaysWhereAnEdgeGetsFewerPiecesThanItsSegmentLengthAsks) {
    const struct {
        float edge;
        float maximum_segment;
        std::size_t written;
        bool reported;
    } cases[] = {{1e6f, 1, 10002, true},         {1, 1e-6f, 10002, true},
                 {1e4f, 1, 10002, false},        {10001, 1, 10002, false},
                 {10002, 1, 10002, true},        {20002, 2, 10002, false},
                 {20002.5f, 2, 10002, true},     {25, 11, 4, false},
                 {3e38f, 1e-38f, 10002, true},   {5, std::numeric_limits<float>::quiet_NaN(), 2, false},
                 {1e5f, 9.99999f, 10002, false}, {100010, 10, 10002, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        const std::size_t before = process.messages().size();
        const auto written = save_polygon({vertex(1, 0, "A", 0, 0), vertex(1, 0, "B", c.edge, 0)}, c.maximum_segment);
        EXPECT_EQ(written.size(), c.written);
        ASSERT_EQ(process.messages().size() - before, c.reported ? 1u : 0u);
        if (c.reported) {
            const q::Message& message = process.messages().back();
            EXPECT_EQ(message.number, 10513);
            EXPECT_THAT(message.integers, ElementsAre(10001, 2)) << "the pieces and the target section";
        }
    }
}

TEST_F(PolygonFilletSave, EdgesAfterAFilletAreDividedFromTheVertexThatEndsThem) {
    const auto written = save_polygon({vertex(1, 0, "A", 0, 0, 0, 1), vertex(1, 32, "K", 100, 0, 10, 2),
                                       vertex(1, 0, "C", 100, 100, 0, 3)},
                                      11);
    ASSERT_EQ(written.size(), 31u) << "A, K, 8 divisions, 11 fillet points, 8 divisions, the corner record, C";
    for (std::size_t index = 2; index < 10; ++index) {
        EXPECT_THAT(written[index], VertexAt(64, 10.0f * static_cast<float>(index - 1), 0));
        EXPECT_EQ(written[index].material, 2);
    }
    for (std::size_t index = 10; index < 21; ++index) {
        EXPECT_EQ(written[index].material, 2) << "fillet points copy the corner";
    }
    for (std::size_t index = 21; index < 29; ++index) {
        EXPECT_THAT(written[index], VertexAt(64, 100, 10.0f * static_cast<float>(index - 19)));
        EXPECT_EQ(written[index].material, 3) << "the edge after the fillet copies its end vertex";
    }
    EXPECT_THAT(written[29], VertexAt(32 | 64, 100, 0));
    EXPECT_EQ(written[29].material, 2);
}

TEST_F(PolygonFilletSave, AnEdgeMarkerBecomesAnArcThroughItsVertices) {
    const auto written = save_polygon({vertex(1, 0, "A", 0, 0), vertex(1, 64, "M", 5, 0, 5), vertex(1, 0, "B", 10, 0)});
    ASSERT_EQ(written.size(), 21u) << "19 inner points of 9 degrees, the marker gone";
    const float factor = (std::sqrt(0.15707964f / std::sin(0.15707964f)) - 1) * (1.0f / 20 + 1) + 1;
    for (std::size_t index = 1; index < 20; ++index) {
        EXPECT_NEAR(std::hypot(written[index].y - 5, written[index].z), 5 * factor, 1e-4);
        EXPECT_LT(written[index].z, 0.0f);
    }
    EXPECT_THAT(written[10], VertexAt(64, 5, -5 * factor));
    EXPECT_EQ(save_polygon({vertex(1, 0, "A", 0, 0), vertex(1, 64, "M", 5, 0, 4), vertex(1, 0, "B", 10, 0)}).size(), 2u)
        << "a chord longer than the diameter loses the marker";
}

TEST_F(PolygonFilletSave, ARadiusTooLargeForItsEdgesShortensTheArc) {
    const auto written =
        save_polygon({vertex(1, 0, "A", 0, 0), vertex(1, 32, "K", 4, 0, 10), vertex(1, 0, "C", 4, 100)});
    ASSERT_GE(written.size(), 5u);
    EXPECT_THAT(written[2], VertexAt(64, 0, 0)) << "the arc starts at the shorter edge's length from the corner";
    const Written& last = written[written.size() - 3];
    EXPECT_NEAR(std::hypot(last.y - 4, last.z), 4.0f, 1e-3f);
}

// A radius that is not a number or infinite rounds nothing: the corner stays sharp and a marker is dropped, so
// the outline keeps finite vertices only.
TEST_F(PolygonFilletSave, ANonFiniteRadiusLeavesTheOutlineSharp) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float radius : {nan, inf, -inf}) {
        SCOPED_TRACE(radius);
        const auto corner =
            save_polygon({vertex(1, 0, "A", 0, 0), vertex(1, 32, "K", 100, 0, radius), vertex(1, 0, "C", 100, 100)});
        ASSERT_EQ(corner.size(), 5u);
        EXPECT_THAT(corner[2], VertexAt(64, 100, 0)) << "the sharp corner";
        EXPECT_THAT(corner[3], VertexAt(32 | 64, 100, 0));
        const auto marker =
            save_polygon({vertex(1, 0, "A", 0, 0), vertex(1, 64, "M", 5, 0, radius), vertex(1, 0, "B", 10, 0)});
        ASSERT_EQ(marker.size(), 2u);
        EXPECT_THAT(marker[1], VertexAt(0, 10, 0));
    }
}

// An edge to a vertex at infinity has no finite pieces: it is kept as it stands rather than divided into
// thousands of vertices at infinity.
TEST_F(PolygonFilletSave, AnEdgeOfInfiniteLengthIsNotSubdivided) {
    const float inf = std::numeric_limits<float>::infinity();
    const auto written =
        save_polygon({vertex(1, 0, "A", 0, 0), vertex(1, 0, "B", inf, 0), vertex(1, 0, "C", 100, 100)}, 5);
    EXPECT_EQ(written.size(), 3u);
}

// A corner next to an edge of no finite length, to a vertex at infinity or longer than a real holds, has no
// direction to round or cut along: it stays sharp instead of taking fillet or chamfer points at NaN.
TEST_F(PolygonFilletSave, ACornerOnAnEdgeOfInfiniteLengthStaysSharp) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        std::array<float, 2> start, corner, end;
    };
    const Row rows[] = {{"to a vertex at infinity", {0, 0}, {100, 0}, {inf, 100}},
                        {"from a vertex at minus infinity", {-inf, 0}, {100, 0}, {100, 100}},
                        {"longer than a real holds", {-3e38f, 0}, {3e38f, 0}, {3e38f, 3e38f}}};
    for (const Row& row : rows) {
        for (const float radius : {10.0f, -10.0f}) {
            SCOPED_TRACE(std::string(row.what) + " with radius " + std::to_string(radius));
            const auto written = save_polygon({vertex(1, 0, "A", row.start[0], row.start[1]),
                                               vertex(1, 32, "K", row.corner[0], row.corner[1], radius),
                                               vertex(1, 0, "C", row.end[0], row.end[1])});
            ASSERT_EQ(written.size(), 5u);
            EXPECT_THAT(written[2], VertexAt(64, row.corner[0], row.corner[1])) << "the sharp corner";
            EXPECT_THAT(written[3], VertexAt(32 | 64, row.corner[0], row.corner[1]));
        }
    }
}

// An edge marker beside a vertex that is not a number has no chord to bend: it is dropped, as one between
// vertices too far apart is, instead of adding a vertex at NaN. The vertices given stay as they are.
TEST_F(PolygonFilletSave, AnEdgeMarkerBesideAVertexOfNoNumberIsDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::array<std::array<float, 2>, 2> ends[] = {
        {{{0, 0}, {nan, 0}}}, {{{nan, 0}, {10, 0}}}, {{{0, 0}, {10, nan}}}};
    for (const auto& [a, b] : ends) {
        SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " to " << b[0] << " " << b[1]);
        const auto written =
            save_polygon({vertex(1, 0, "A", a[0], a[1]), vertex(1, 64, "M", 5, 0, 5), vertex(1, 0, "B", b[0], b[1])});
        ASSERT_EQ(written.size(), 2u) << "the marker is dropped and no vertex is added";
        EXPECT_EQ(written[0].flags, 0);
        EXPECT_EQ(written[1].flags, 0);
    }
}

}  // namespace
}  // namespace qvx::h::sections
