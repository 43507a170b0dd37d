// Point location in quads and bricks, and the search cubes of single elements.

#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <random>
#include <set>

#include "qvx/d/structure/elements.h"
#include "qvx/d/structure/location.h"
#include "qvx/d/structure/node_tables.h"
#include "qvx/results/record_layouts.h"
#include "structure_test_support.h"

namespace qvx::d::structure::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

using Point = std::array<float, 3>;

/// A quad with identity axes (normal z), one thickness and, for the interpolated ones, `node_thickness`.
q::Record quad(int number, std::array<int, 4> nodes, int options, float thickness = 0.2f, float node_thickness = 0,
               int material = 1) {
    results::records::QuadRecord record{};
    record.number = number;
    std::copy(nodes.begin(), nodes.end(), record.nodes);
    record.material = material;
    record.group_word = options;
    record.thickness = thickness;
    std::fill(std::begin(record.node_thickness), std::end(record.node_thickness), node_thickness);
    // Entries 0, 4 and 8 are the diagonal of the 3 by 3 axes, which the braces above set to zero.
    record.axes[0] = record.axes[4] = record.axes[8] = 1;
    return results::testkit::words_of(record);
}

/// The quad turned upright: local y along z, the normal along -y.
q::Record upright(q::Record record) {
    // The three rows are local x, local y and the normal. The normal is the cross product of the
    // other two, (1, 0, 0) x (0, 0, 1) = (0, -1, 0), so the axes stay right-handed.
    const float axes[] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    for (std::size_t index = 0; index < 9; ++index) {
        // The record is a row of four-byte words, hence the byte offset divided by 4; a float goes
        // in as the word that holds its bits.
        record[offsetof(results::records::QuadRecord, axes) / 4 + index] = real(axes[index]);
    }
    return record;
}

SystemRecord system_of(int nodes, std::array<float, 6> box) {
    SystemRecord record;
    // One value serves for both because the fixtures number their nodes from 1 without gaps.
    record.node_count = record.highest_node = nodes;
    record.box = box;
    return record;
}

// Compares as many entries as the expected value has, each within 1e-5, so the argument must be at
// least that long.
MATCHER_P(NearAll, expected, "") {
    for (std::size_t k = 0; k < expected.size(); ++k) {
        if (std::fabs(arg[k] - expected[k]) > 1e-5f) {
            return false;
        }
    }
    return true;
}

class QuadLocationTest : public StructureTest {
  protected:
    /// The flat square (0, 0)-(2, 2) with five variants of it and a quad with an unknown node.
    int load_squares(int axis_code = 0) {
        SystemRecord system = system_of(5, {0, 0, 0, 2, 2, 1});
        system.axis_code = axis_code;
        StructureFixture fixture;
        fixture.system(system)
            .group({.number = 1, .kind = 200, .count = 7})
            .record(1, 1, {1})
            .node(1, {0, 0, 0})
            .node(2, {2, 0, 0})
            .node(3, {2, 2, 0})
            .node(4, {0, 2, 0})
            .node(5, {2, 0, 5});
        // Quads 2 to 4 cover the same square and differ in their options, so the one found shows
        // which rule applied. Quad 5 is the triangle 1, 2, 3 and quad 6 stands upright on the edge
        // from node 1 to node 2.
        fixture.record(200, 0, quad(1, {1, 2, 999999, 4}, 0))
            .record(200, 0, quad(2, {1, 2, 3, 4}, 0))
            .record(200, 0, quad(3, {1, 2, 3, 4}, 2 * 64))
            .record(200, 0, quad(4, {1, 2, 3, 4}, 0x100, 0.2f, 0.4f))
            .record(200, 0, quad(5, {1, 2, 3, 0}, 3 * 8192))
            .record(200, 0, upright(quad(6, {1, 2, 5, 0}, 3 * 64)))
            .sgrp(1001, 200, {3});
        const int slot = open(fixture);
        // The order matters: the node and quad tables belong to the slot made current here, and
        // the search cubes of the quads are measured from the node coordinates.
        QDB_INI_SYST(-slot);
        QDB_INI_NODEX(node_option::octree);
        QDB_INI_QUAD();
        return slot;
    }
};

TEST_F(QuadLocationTest, FindsPointsWithinTheThicknessOrAlongADirection) {
    load_squares();
    QuadPoint where;
    EXPECT_EQ(IS_INQUAD({1.5f, 1, 0.05f}, &where), 2) << "past the quad with an unknown node";
    // The square has its centre at (1, 1) and half its side is 1, so x = 1.5 gives 0.5. The third
    // value is the distance along the normal in units of length, here within half the thickness,
    // 0.1.
    EXPECT_THAT(where.local, NearAll(Point{0.5f, 0, 0.05f}));
    // The bilinear weights at (0.5, 0): (1 - 0.5) / 4 = 0.125 for the two corners at x = 0 and (1
    // + 0.5) / 4 = 0.375 for those at x = 2.
    EXPECT_THAT(where.shape, NearAll(std::array<float, 4>{0.125f, 0.375f, 0.375f, 0.125f}));

    struct Case {
        Point point;
        int start;
        int found;
    };
    const Case cases[] = {
        {{1.5f, 1, 0.2f}, 1, 3},    // beyond half the thickness; above the normal on quad 3
        {{1.5f, 1, -0.15f}, 3, 4},  // below the normal, where quad 3 has no material; quad 4's 0.4 holds it
        {{1.5f, 1, 0.2f}, 4, 4},    // the interpolated thickness 0.4
        {{1.5f, 1, 0.05f}, 8, 0},   // a start beyond the quads
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.found);
        EXPECT_EQ(IS_INQUAD(expected.point, nullptr, {.start = expected.start}), expected.found);
    }
    // With a direction given, the point is moved along it onto the quad and the thickness is no
    // limit any more. A distance of 5 is accepted and returned as the third local value.
    EXPECT_EQ(IS_INQUAD({1.5f, 1, 5}, &where, {}, Point{0, 0, 1}), 2);
    EXPECT_THAT(where.local, NearAll(Point{0.5f, 0, 5}));
    EXPECT_EQ(IS_INQUAD({1.5f, 1, 0}, nullptr, {}, Point{1, 0, 0}), 0) << "every quad seen edge-on";
}

TEST_F(QuadLocationTest, FiltersByGroupAndMaterialAndTakesATrianglesThirdCornerTwice) {
    load_squares();
    QuadPoint where;
    // A negative group selects by the number stored in the option word from 8192 on, here 3 *
    // 8192, and not by the group of the element number. Without the filter quad 2 would be found
    // first.
    EXPECT_EQ(IS_INQUAD({1, 0.5f, 0}, &where, {.group = -3}), 5);
    // Corner 4 coincides with corner 3 at (2, 2). At (-1/3, -1/2) their weights 1/12 and 1/6 add
    // up to 1/4, so x = 2 * 1/4 + 2 * 1/4 = 1 and y = 2 * 1/4 = 0.5, the point asked for.
    EXPECT_THAT(where.local, NearAll(Point{-1 / 3.0f, -0.5f, 0}));
    EXPECT_THAT(where.shape, NearAll(std::array<float, 4>{0.5f, 0.25f, 1 / 12.0f, 1 / 6.0f}));
    EXPECT_EQ(IS_INQUAD({1, 0.5f, 0}, nullptr, {.material = 2}), 0);
    EXPECT_EQ(IS_INQUAD({1.5f, 1, 0.05f}, nullptr, {.group = 1001}), 3) << "the SGRP's only quad";
    // The triangle covers the half of the square where y is at most x, and 1.5 is above 0.5.
    EXPECT_EQ(IS_INQUAD({0.5f, 1.5f, 0}, nullptr, {.group = -3}), 0) << "outside the triangle";
}

TEST_F(QuadLocationTest, FindsPointsInThePlaneOfAPlaneSystem) {
    load_squares();
    QuadPoint where;
    EXPECT_EQ(IS_INQUAD2D({1.5f, 1}, &where), 2);
    EXPECT_THAT(where.local, NearAll(Point{0.5f, 0, 0}));
    // In space the point would be within the thickness, 0.05 from the plane y = 0. Seen in the x-y
    // plane the quad is only a line and holds no point.
    EXPECT_EQ(IS_INQUAD2D({1.9f, 0.05f}, nullptr, {.start = 6}), 0) << "a quad upright in the x-z plane";
}

TEST_F(QuadLocationTest, ASearchWithoutASystemLeavesTheMappingAsItWas) {
    const int squares = load_squares();
    const int other = open(StructureFixture().system(system_of(1, {0, 0, 0, 1, 1, 1})));
    QDB_INI_SYST(-other);
    // The current system is now the other slot while the squares are mapped. A search without a
    // slot goes by the mapping, so it finds quads that the current system does not have.
    QDB_MAP(squares);
    EXPECT_EQ(IS_INQUAD({1.5f, 1, 0.05f}), 2) << "the mapped slot's quads";
    EXPECT_EQ(IS_INQUAD2D({1.5f, 1}), 2);
    EXPECT_EQ(IS_INBRIC({1, 1, 0}), 0);
    EXPECT_EQ(mapped_index(), squares);
    EXPECT_EQ(IS_INQUAD({1.5f, 1, 0.05f}, nullptr, {}, std::nullopt, squares), 2);
    // After a search with a slot given, the current system is mapped, and not the slot that was
    // mapped before the call.
    EXPECT_EQ(mapped_index(), other) << "a system given is mapped for the search only";
}

TEST_F(QuadLocationTest, FindsNothingInThePlaneOfADamagedAxisCode) {
    const int slot = load_squares(5);
    ASSERT_EQ(system_slot(slot).IAXIS[2], 5) << "the gravity axis 5 as the file gives it";
    QuadPoint where;
    where.local = {7, 7, 7};
    EXPECT_EQ(IS_INQUAD2D({1.5f, 1}, &where), 0);
    EXPECT_THAT(where.local, NearAll(Point{0, 0, 0}));
}

TEST_F(QuadLocationTest, RecomputesOneElementsCubeAndEntersItIntoTheOctree) {
    const int slot = load_squares();
    C_SYSTEM& system = system_slot(slot);
    C_QUAD element = system.QUAD[1];
    // Clearing the size first proves that the call computes it. Half the side of the square is 1,
    // and 100 tolerances are added as a margin.
    element.R = 0;
    QDB_INI_QUAD_BOX(element);
    EXPECT_FLOAT_EQ(element.R, 1 + 100 * system.TOL);
    EXPECT_THAT(element.XM, NearAll(Point{1, 1, 0}));
    // Bit 4 stands for the octree of the quads. The call above, without a position, only measured
    // the cube; with the position 2 it also enters the cube into the octree.
    system.IOCT |= 4;
    QDB_INI_QUAD_BOX(element, 2);
    geo::OctIterator iterator;
    // The cube of size 10 around the centre takes in the whole square, so the walk has to come
    // upon the entry just made. Its second value is the position of the quad.
    geo::OCT_ITERATE_INIT(system.OCT, iterator, geo::OctCube{10, {1, 1, 0}}, 4);
    std::array<std::int32_t, 2> item{};
    ASSERT_TRUE(geo::OCT_ITERATE(iterator, item));
    EXPECT_EQ(item[1], 2);
    C_QUAD unknown = system.QUAD[0];
    QDB_INI_QUAD_BOX(unknown, 1);
    // The corner 999999 has no coordinates. The size remains 0, which marks an element without a
    // usable cube.
    EXPECT_EQ(unknown.R, 0);
}

// ---- bricks ----

constexpr float signs[8][3] = {{-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
                               {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};

std::array<float, 8> trilinear(const Point& local) {
    std::array<float, 8> weights{};
    for (std::size_t k = 0; k < 8; ++k) {
        // A weight is 1 at its own corner and 0 at the other seven, and the eight add up to 1; at
        // the centre each is 1/8.
        weights[k] = (1 + signs[k][0] * local[0]) * (1 + signs[k][1] * local[1]) * (1 + signs[k][2] * local[2]) / 8;
    }
    return weights;
}

/// A mesh of n × n × n bricks on the unit cube, its inner nodes moved by up to `shift` of a cell.
class BrickMesh {
  public:
    BrickMesh(int cells, float shift, unsigned seed) : cells_(cells) {
        // The fixed seed gives the same sequence of random words in every run, so a failing round
        // can be repeated.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> move(-shift, shift);
        const float cell = 1.0f / static_cast<float>(cells);
        for (int k = 0; k <= cells; ++k) {
            for (int j = 0; j <= cells; ++j) {
                for (int i = 0; i <= cells; ++i) {
                    Point point{i * cell, j * cell, k * cell};
                    for (std::size_t axis = 0; axis < 3; ++axis) {
                        const int index = axis == 0 ? i : (axis == 1 ? j : k);
                        // The test is made for each axis on its own. A node on a face of the unit
                        // cube slides within that face but never leaves it, so the mesh fills the
                        // cube whatever the shift.
                        if (index > 0 && index < cells) {
                            point[axis] += move(random) * cell;
                        }
                    }
                    nodes_.push_back(point);
                }
            }
        }
    }

    // Numbers count from 1 with i running fastest. With 2 cells a side, the middle node (1, 1, 1)
    // is 1 + 1 + 3 * (1 + 3) = 14.
    int node(int i, int j, int k) const { return 1 + i + (cells_ + 1) * (j + (cells_ + 1) * k); }
    const Point& point(int node) const { return nodes_[static_cast<std::size_t>(node - 1)]; }

    /// The brick nodes of cell (i, j, k) in element order: the upper face, then the lower one.
    std::array<int, 8> brick(int i, int j, int k) const {
        std::array<int, 8> nodes{};
        for (std::size_t corner = 0; corner < 8; ++corner) {
            // A comparison counts as 1 where the corner is on the positive side, which moves the
            // index to the far node of the cell.
            nodes[corner] = node(i + (signs[corner][0] > 0), j + (signs[corner][1] > 0), k + (signs[corner][2] > 0));
        }
        return nodes;
    }

    StructureFixture fixture() const {
        StructureFixture fixture;
        fixture.system(system_of(static_cast<int>(nodes_.size()), {0, 0, 0, 1, 1, 1}))
            .group({.number = 1, .kind = 300, .count = cells_ * cells_ * cells_})
            .record(1, 1, {1});
        for (std::size_t index = 0; index < nodes_.size(); ++index) {
            fixture.node(static_cast<int>(index + 1), nodes_[index]);
        }
        int number = 0;
        for (int k = 0; k < cells_; ++k) {
            for (int j = 0; j < cells_; ++j) {
                for (int i = 0; i < cells_; ++i) {
                    const auto nodes = brick(i, j, k);
                    q::Record record{++number};
                    record.insert(record.end(), nodes.begin(), nodes.end());
                    // The number has already been raised, so brick 1 has material 1 + 1 = 2, brick
                    // 2 has material 1, and so on in turn.
                    record.push_back(1 + number % 2);
                    fixture.record(300, 0, record);
                }
            }
        }
        return fixture;
    }

    Point place(int position, const Point& local) const {
        // Undoes the numbering of the loops in fixture(), where i runs fastest. Position 64 of a
        // mesh with 4 cells a side is cell 63, which is (3, 3, 3). Both have to change together.
        const int cell = position - 1;
        const auto nodes = brick(cell % cells_, cell / cells_ % cells_, cell / (cells_ * cells_));
        // The nodes weighted this way give the place in space of the local coordinates, also in a
        // distorted brick. It is the map that the search has to invert.
        const auto weights = trilinear(local);
        Point sum{};
        for (std::size_t corner = 0; corner < 8; ++corner) {
            for (std::size_t axis = 0; axis < 3; ++axis) {
                sum[axis] += weights[corner] * point(nodes[corner])[axis];
            }
        }
        return sum;
    }

  private:
    int cells_;
    std::vector<Point> nodes_;
};

class BrickLocationTest : public StructureTest {
  protected:
    int load(const StructureFixture& fixture, bool octree) {
        const int slot = open(fixture);
        QDB_INI_SYST(-slot);
        QDB_INI_NODEX(node_option::octree);
        // Without the octree the search goes through the bricks one after another. The system and
        // the node tables have to be there first.
        QDB_INI_BRIC(std::nullopt, std::nullopt, octree);
        return slot;
    }
};

TEST_F(BrickLocationTest, FindsTheCentreOfTheUnitCube) {
    load(BrickMesh(1, 0, 1).fixture(), false);
    BrickPoint where;
    EXPECT_EQ(IS_INBRIC({0.5f, 0.5f, 0.5f}, &where), 1);
    EXPECT_THAT(where.local, NearAll(Point{0, 0, 0}));
    EXPECT_THAT(where.shape, Pointwise(FloatNear(1e-6), std::array<float, 8>{0.125f, 0.125f, 0.125f, 0.125f, 0.125f,
                                                                             0.125f, 0.125f, 0.125f}));
    EXPECT_EQ(IS_INBRIC({0.5f, 0.5f, 1.00005f}, &where), 1) << "within the tolerance beyond a face";
    // The plain value would be 2 * 1.00005 - 1 = 1.0001, which the matcher would refuse. A point
    // accepted by the tolerance is thus moved back to the face at 1.
    EXPECT_THAT(where.local, NearAll(Point{0, 0, 1}));
    EXPECT_EQ(IS_INBRIC({0.5f, 0.5f, 1.0002f}, &where), 0);
    // The shape values are those of the failed search, cleared, and no longer those of the hit
    // before it.
    EXPECT_THAT(where.shape, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(IS_INBRIC({0.5f, 0.5f, 0.5f}, nullptr, {.material = 1}), 0) << "the brick is of material 2";
}

TEST_F(BrickLocationTest, OctreeAndScanFindTheSameBricksInADistortedMesh) {
    const BrickMesh mesh(4, 0.3f, 5);
    const int slot = load(mesh.fixture(), true);
    C_SYSTEM& system = system_slot(slot);
    // Bit 8 stands for the octree of the bricks. Without this check the comparison below could set
    // one scan against another and still pass.
    ASSERT_TRUE(system.IOCT & 8);
    std::mt19937 random(17);
    // Staying within 0.98 keeps the point off the faces, so exactly one brick holds it. Both the
    // expected position and the last check, that no further brick follows, rest on this.
    std::uniform_real_distribution<float> local(-0.98f, 0.98f);
    std::uniform_int_distribution<int> brick(1, 64);
    for (int round = 0; round < 1000; ++round) {
        const int position = brick(random);
        const Point natural{local(random), local(random), local(random)};
        const Point point = mesh.place(position, natural);
        SCOPED_TRACE(round);
        BrickPoint where;
        const int by_octree = IS_INBRIC(point, &where);
        // Clearing the bit turns the octree off for one search but leaves it in place, so setting
        // the bit again is enough to use it once more.
        system.IOCT &= ~8;
        const int by_scan = IS_INBRIC(point);
        system.IOCT |= 8;
        ASSERT_EQ(by_octree, position);
        ASSERT_EQ(by_scan, position);
        ASSERT_THAT(where.local, Pointwise(FloatNear(1e-4), natural)) << "the inverse map recovers the coordinates";
        ASSERT_EQ(IS_INBRIC(point, nullptr, {.start = by_octree + 1}), 0) << "no further brick";
    }
}

TEST_F(BrickLocationTest, ALaterStartFindsTheFurtherBricksOfASharedNode) {
    const int slot = load(BrickMesh(2, 0, 1).fixture(), true);
    const Point centre{0.5f, 0.5f, 0.5f};
    // Collects hits by starting behind the last one. A hit is never below its start, so the
    // positions rise and the loop ends with the 0 after the last brick.
    const auto all_from = [&](int first) {
        std::vector<int> found;
        for (int position = IS_INBRIC(centre, nullptr, {.start = first}); position > 0;
             position = IS_INBRIC(centre, nullptr, {.start = position + 1})) {
            found.push_back(position);
        }
        return found;
    };
    // The octree has to give at least one brick, in rising order and without repeats. The full
    // list of eight is asked of the scan alone.
    const std::vector<int> by_octree = all_from(1);
    ASSERT_FALSE(by_octree.empty());
    EXPECT_TRUE(std::is_sorted(by_octree.begin(), by_octree.end()));
    EXPECT_EQ(std::adjacent_find(by_octree.begin(), by_octree.end()), by_octree.end()) << "each brick once";
    system_slot(slot).IOCT &= ~8;
    EXPECT_THAT(all_from(1), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8)) << "every brick holds the shared node";
    EXPECT_THAT(all_from(6), ElementsAre(6, 7, 8));
}

TEST_F(BrickLocationTest, ALaterStartSearchesTheOctreeOfItsOwnSlotAsItIsNow) {
    // The centre of the unit cube lies in the one brick of the first slot and in all eight of the second.
    const int one = load(BrickMesh(1, 0, 1).fixture(), true);
    const int eight = load(BrickMesh(2, 0, 1).fixture(), true);
    const Point centre{0.5f, 0.5f, 0.5f};
    ASSERT_EQ(IS_INBRIC(centre, nullptr, {}, std::nullopt, one), 1);
    // The search before it ran in the slot with a single brick. Going on with that one would give
    // 0, since nothing follows brick 1, so a later start must notice that the slot has changed.
    EXPECT_GE(IS_INBRIC(centre, nullptr, {.start = 2}, std::nullopt, eight), 2) << "not the first slot's search";

    // A reload releases the octree that the search walked; a later start then finds what it finds in the
    // octree built anew.
    const int first = IS_INBRIC(centre, nullptr, {}, std::nullopt, eight);
    ASSERT_GT(first, 0);
    QDB_INI_SYST(-eight);
    QDB_INI_NODEX(node_option::octree);
    QDB_INI_BRIC(std::nullopt, std::nullopt, true);
    // This is the first search after the reload, with a start behind 1, so there is no walk in the
    // new octree to go on with. The next two calls make such a walk, and both ways must give the
    // same brick.
    const int after_reload = IS_INBRIC(centre, nullptr, {.start = first + 1}, std::nullopt, eight);
    ASSERT_EQ(IS_INBRIC(centre, nullptr, {}, std::nullopt, eight), first);
    const int continued = IS_INBRIC(centre, nullptr, {.start = first + 1}, std::nullopt, eight);
    EXPECT_EQ(after_reload, continued);
    EXPECT_GT(after_reload, first);

    // The bricks are written again and the node octree is built anew, with the slot still loaded.
    ASSERT_EQ(IS_INBRIC(centre, nullptr, {}, std::nullopt, eight), first);
    q::Database& database = *q::databases().find(eight);
    // The same records are written back, so the bricks and the expected answer stay the same while
    // the tables have to be built again.
    database.replace({300, 0}, database.records({300, 0}));
    QDB_INI_NODEX(node_option::octree);
    QDB_INI_BRIC(std::nullopt, std::nullopt, true);
    ASSERT_TRUE(system_slot(eight).IOCT & 8);
    EXPECT_EQ(IS_INBRIC(centre, nullptr, {.start = first + 1}, std::nullopt, eight), continued);
}

TEST_F(BrickLocationTest, TakesATetrahedronsMissingCornersFromItsFifth) {
    StructureFixture fixture;
    fixture.system(system_of(4, {0, 0, 0, 1, 1, 1}))
        .group({.number = 1, .kind = 300, .count = 1})
        .node(1, {0, 0, 0})
        .node(2, {1, 0, 0})
        .node(3, {0, 1, 0})
        .node(4, {0, 0, 1})
        .record(300, 0, {1, 1, 2, 3, 0, 4, 0, 0, 0, 0});
    const int slot = load(fixture, false);
    // The slanted face is x + y + z = 1: the sum 0.3 lies inside and 1.8 outside, although both
    // points are within the unit cube.
    EXPECT_EQ(IS_INBRIC({0.1f, 0.1f, 0.1f}), 1);
    EXPECT_EQ(IS_INBRIC({0.6f, 0.6f, 0.6f}), 0);
    C_BRIC element = system_slot(slot).BRIC[0];
    element.R = 0;
    QDB_INI_BRIC_BOX(1, element);
    // The centre is the mean of the four nodes, (0 + 0 + 0 + 1) / 4. Counting the apex again for
    // the corners it stands in for would move it higher.
    EXPECT_FLOAT_EQ(element.XM[2], 0.25f);
    EXPECT_GT(element.R, 0);
}

TEST_F(BrickLocationTest, ASlotWithoutBricksFindsNothingAndMapsTheCurrentSystemAgain) {
    const int first = load(BrickMesh(1, 0, 1).fixture(), false);
    StructureFixture empty;
    empty.system({});
    const int second = open(empty);
    QDB_INI_SYST(-second);
    EXPECT_EQ(IS_INBRIC({0.5f, 0.5f, 0.5f}), 0);
    // The slot given is used for this search alone; the current one has no bricks and is mapped
    // again afterwards.
    EXPECT_EQ(IS_INBRIC({0.5f, 0.5f, 0.5f}, nullptr, {}, std::nullopt, first), 1);
    EXPECT_EQ(mapped_index(), second);
}

}  // namespace
}  // namespace qvx::d::structure::test
