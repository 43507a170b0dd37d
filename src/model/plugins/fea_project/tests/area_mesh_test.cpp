// Display meshes of structural areas, made from nodes and elements without a database.

#include <area_mesh.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace quorvex::model::fea;
using quorvex::model::geometry::Mesh;
using quorvex::model::geometry::Point3d;
using testing::ElementsAre;

// Every node lies in the plane z = 0, which lets triangle_area below work from x and y alone.
FENode node(std::int32_t number, double x, double y) {
    FENode made;
    made.number = number;
    made.position = {x, y, 0};
    return made;
}

// Corners are given as node numbers, not as positions in the node list. A triangle is written with
// 0 or -1 in the fourth place, or by repeating its first node there.
FEQuad element(std::int32_t node0, std::int32_t node1, std::int32_t node2, std::int32_t node3) {
    FEQuad made;
    made.node0 = node0;
    made.node1 = node1;
    made.node2 = node2;
    made.node3 = node3;
    return made;
}

// Numbered anticlockwise from the origin. Each number is the position in the list plus one, so
// node 4 is expected at index 3 in the shell mesh.
const std::vector<FENode> unit_square = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1)};

// Nodes 1 to 16 on a 4 x 4 grid of unit spacing, row by row, and its 3 x 3 quads without the centre one.
struct GridWithHole {
    std::vector<FENode> nodes;
    std::vector<FEQuad> elements;

    GridWithHole() {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                // The column is x and the row is y: row 2, column 1 gives node 10 at (1, 2).
                nodes.push_back(node(row * 4 + column + 1, column, row));
            }
        }
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Leaving out the quad of nodes 6, 7, 11 and 10 gives the mesh a second boundary,
                // the inner loop of four nodes.
                if (row == 1 && column == 1) {
                    continue;
                }
                // The corner is the quad's node of lowest x and y. Row 1, column 2 gives 7 and the
                // quad 7, 8, 12, 11, anticlockwise like the others.
                const int corner = row * 4 + column + 1;
                elements.push_back(element(corner, corner + 1, corner + 5, corner + 4));
            }
        }
    }
};

// Half the cross product in x and y. The absolute value makes the result independent of the
// winding, so triangles turned either way add up instead of cancelling.
double triangle_area(const Point3d& a, const Point3d& b, const Point3d& c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// The quad is cut along the diagonal 1-3 into the triangles 1, 2, 3 and 3, 4, 1. Triangles share
// no vertices, so the nodes on the diagonal own two vertices each, as node_to_vertices shows.
TEST(VertexBufferMesh, MakesTwoTrianglesOfAQuadAndItsOutline) {
    const FEQuad quad[] = {element(1, 2, 3, 4)};
    const Mesh mesh = vertex_buffer_mesh(unit_square, quad, "test");
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(mesh.vertices[3], (Point3d{1, 1, 0}));  // node 3 opens the second triangle
    EXPECT_EQ(mesh.node_to_vertices,
              (std::map<std::int32_t, std::vector<std::int32_t>>{{1, {0, 5}}, {2, {1}}, {3, {2, 3}}, {4, {4}}}));
    // One entry per vertex. The ones stand at vertices 1 and 4, nodes 2 and 4, the two corners
    // that are not on the diagonal.
    EXPECT_THAT(mesh.edge_exclude, ElementsAre(0, 1, 0, 0, 1, 0));
    EXPECT_EQ(mesh.baryo.size(), 6u);
    EXPECT_EQ(mesh.baryo[4], (Point3d{0, 1, 0}));
    EXPECT_TRUE(mesh.inner_edges.empty());
    // The loop holds node numbers and does not repeat its first node at the end. The expectation
    // also fixes node 2 as the start, so a change in where the walk begins fails here.
    EXPECT_THAT(mesh.outlines, ElementsAre(ElementsAre(2, 3, 4, 1)));
    EXPECT_TRUE(mesh.indices.empty());
}

// Eight quads of two triangles make 48 vertices, and their area is the 3 x 3 square less the hole,
// 9 - 1 = 8. The quads have 32 sides, of which 12 lie on the outer and 4 on the inner boundary;
// the other 16 pair up into 8 inner edges.
TEST(VertexBufferMesh, FindsTheOuterAndInnerLoopsOfAGridWithAHole) {
    const GridWithHole grid;
    const Mesh mesh = vertex_buffer_mesh(grid.nodes, grid.elements, "test");
    ASSERT_EQ(mesh.vertices.size(), 48u);
    double area = 0;
    for (std::size_t corner = 0; corner < mesh.vertices.size(); corner += 3) {
        area += triangle_area(mesh.vertices[corner], mesh.vertices[corner + 1], mesh.vertices[corner + 2]);
    }
    EXPECT_DOUBLE_EQ(area, 8);
    ASSERT_EQ(mesh.outlines.size(), 2u);
    std::vector<std::size_t> loop_sizes = {mesh.outlines[0].size(), mesh.outlines[1].size()};
    // Sorted because the test does not fix which of the two loops comes first.
    std::ranges::sort(loop_sizes);
    EXPECT_THAT(loop_sizes, ElementsAre(4, 12));
    EXPECT_EQ(mesh.inner_edges.size(), 8u);
    for (const auto& shared : mesh.inner_edges) {
        // An inner edge is named with its smaller node number first, whichever way its elements
        // run along it.
        EXPECT_LT(shared.first, shared.second);
    }
}

// The first quad runs along the shared edge from 2 to 5 and the second from 5 to 2, yet both must
// count as one edge. Of the eight sides two are used up by it, which leaves six for the outline.
TEST(VertexBufferMesh, TwoQuadsSharingAnEdgeHaveOneOutlineOfSixNodes) {
    const std::vector<FENode> nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 2, 0),
                                       node(4, 2, 1), node(5, 1, 1), node(6, 0, 1)};
    const FEQuad quads[] = {element(1, 2, 5, 6), element(2, 3, 4, 5)};
    const Mesh mesh = vertex_buffer_mesh(nodes, quads, "test");
    ASSERT_EQ(mesh.inner_edges.size(), 1u);
    EXPECT_EQ(mesh.inner_edges[0].first, 2);
    EXPECT_EQ(mesh.inner_edges[0].second, 5);
    ASSERT_EQ(mesh.outlines.size(), 1u);
    EXPECT_EQ(mesh.outlines[0].size(), 6u);
}

// A fourth node of 0 gives one triangle. Repeating node 1 gives the triangles 1, 2, 3 and 3, 1, 1,
// so node 1 owns vertices 0, 4 and 5.
TEST(VertexBufferMesh, ATriangleAndAQuadRepeatingItsFirstNode) {
    const FEQuad triangle[] = {element(1, 2, 3, 0)};
    const Mesh from_triangle = vertex_buffer_mesh(unit_square, triangle, "test");
    EXPECT_EQ(from_triangle.vertices.size(), 3u);
    EXPECT_THAT(from_triangle.outlines, ElementsAre(testing::SizeIs(3)));

    // Stored with node3 = node0 the element still makes a second, degenerate triangle.
    const FEQuad repeated[] = {element(1, 2, 3, 1)};
    const Mesh from_repeated = vertex_buffer_mesh(unit_square, repeated, "test");
    EXPECT_EQ(from_repeated.vertices.size(), 6u);
    EXPECT_EQ(from_repeated.node_to_vertices.at(1), (std::vector<std::int32_t>{0, 4, 5}));
}

// The shared edge is listed once although three elements use it, and all three quads still get
// their six vertices. The outlines are left unchecked: what matters is that the search for loops
// ends.
TEST(VertexBufferMesh, AnEdgeOfThreeElementsDoesNotStallTheLoops) {
    // Three quads hang on the edge 1-2: it is an inner edge, and the boundary has no closed loop through it.
    const std::vector<FENode> nodes = {node(1, 0, 0),  node(2, 1, 0),  node(3, 1, 1), node(4, 0, 1),
                                       node(5, 1, -1), node(6, 0, -1), node(7, 1, 2), node(8, 0, 2)};
    const FEQuad quads[] = {element(1, 2, 3, 4), element(2, 1, 6, 5), element(1, 2, 7, 8)};
    const Mesh mesh = vertex_buffer_mesh(nodes, quads, "test");
    EXPECT_EQ(mesh.inner_edges.size(), 1u);
    EXPECT_EQ(mesh.vertices.size(), 18u);
}

TEST(AreaMeshes, AreEmptyWithoutElements) {
    EXPECT_EQ(vertex_buffer_mesh({}, {}, "test"), Mesh());
    EXPECT_EQ(shell_mesh({}, {}), Mesh());
}

// The index list is a run of groups, each a corner count followed by that many positions in the
// vertex list. Element 4, 3, 2, 4 becomes 3, 3, 2, 1: unlike in vertex_buffer_mesh, a repeated
// first node makes a plain triangle. Vertices are the nodes themselves, once each and in their
// order.
TEST(ShellMesh, ListsEachElementWithItsCornerCount) {
    const FEQuad elements[] = {element(1, 2, 3, 4), element(4, 3, 2, 4), element(1, 2, 3, -1), element(2, 3, 4, 2)};
    const Mesh mesh = shell_mesh(unit_square, elements);
    EXPECT_EQ(mesh.vertices, (std::vector<Point3d>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    EXPECT_THAT(mesh.indices, ElementsAre(4, 0, 1, 2, 3, 3, 3, 2, 1, 3, 0, 1, 2, 3, 1, 2, 3));
    EXPECT_TRUE(mesh.outlines.empty());
}

// Node 9 stands in the fourth place, where 0 and -1 mean a triangle. A positive number without a
// node is an error there, not a missing corner.
TEST(AreaMeshes, ACornerWithoutItsNodeFails) {
    const FEQuad elements[] = {element(1, 2, 3, 9)};
    EXPECT_THROW(shell_mesh(unit_square, elements), std::out_of_range);
    EXPECT_THROW(vertex_buffer_mesh(unit_square, elements, "test"), std::out_of_range);
}

}  // namespace
