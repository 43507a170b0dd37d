// Display meshes of structural lines: section outlines swept along the lines, checked by the area and the
// distances from the line that a swept square section must have.

#include <beam_mesh.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using namespace quorvex::model::fea;
using quorvex::model::geometry::Mesh;
using quorvex::model::geometry::Point3d;
using testing::ElementsAreArray;

// The points are kept exactly as given, neither closed nor simplified, so a test can pass in a
// malformed outline.
CrossSectionGeometry outline(std::vector<Point3d> points) {
    CrossSectionGeometry section;
    section.boundary.points = std::move(points);
    return section;
}

// A 0.2 x 0.2 square in the section's (y, z), as the section editors send it.
const CrossSectionGeometry square = outline({{0, -0.1, -0.1}, {0, 0.1, -0.1}, {0, 0.1, 0.1}, {0, -0.1, 0.1}});

// A curve holds a line only once it is emplaced. A default AnyCurve therefore serves below as a
// piece that cannot be swept.
quorvex::model::geometry::AnyCurve straight(const Point3d& from, const Point3d& to) {
    quorvex::model::geometry::AnyCurve curve;
    curve.line.emplace();
    curve.line->from = from;
    curve.line->to = to;
    return curve;
}

// A negative profile leaves the entity without a member, while 0 makes a member that names no
// section. The two are separate cases for beam_mesh. Both ends get the same profile, so the
// section is constant along the line.
std::shared_ptr<Entity> line_entity(std::vector<quorvex::model::geometry::AnyCurve> pieces, std::int32_t profile) {
    auto entity = std::make_shared<Entity>();
    entity->type = 1;
    StructuralLine& line = entity->sln.emplace();
    line.geometry = std::move(pieces);
    if (profile >= 0) {
        line.member.emplace();
        line.member->start.profile = profile;
        line.member->end.profile = profile;
    }
    return entity;
}

qvx::geo::Vector3d between(const Point3d& from, const Point3d& to) {
    return {to.x - from.x, to.y - from.y, to.z - from.z};
}

// Sums half the cross product over each three consecutive vertices. The bound is written as `first
// + 2 < size` because `size - 2` would wrap around for an empty mesh.
double triangle_area(const Mesh& mesh) {
    double area = 0;
    for (std::size_t first = 0; first + 2 < mesh.vertices.size(); first += 3) {
        const auto& a = mesh.vertices[first];
        area +=
            0.5 *
            qvx::geo::crossProduct(between(a, mesh.vertices[first + 1]), between(a, mesh.vertices[first + 2])).length();
    }
    return area;
}

// Leaves out x, which lies outside the section's plane. The pairs are later compared exactly, so
// simplified corners must be copies of the given points and not recomputed ones.
std::vector<std::pair<double, double>> plane_points(const CrossSectionGeometry& section) {
    std::vector<std::pair<double, double>> points;
    for (const Point3d& point : section.boundary.points) {
        points.emplace_back(point.y, point.z);
    }
    return points;
}

// The square has a perimeter of 0.8, so the sides have an area of 0.8 times the length, 4.0 for
// the line to (3, 0, 4); end caps would add to it. Each vertex is a swept corner, at sqrt(0.1² +
// 0.1²) = sqrt(0.02) from the line. Two directions are vertical, up and down, where the section's
// axes need another reference.
TEST(BeamMesh, SweepsASquareSectionAlongLinesOfAnyDirection) {
    const std::map<std::int32_t, CrossSectionGeometry> sections = {{1, square}};
    const struct {
        Point3d to;
        double length;
    } directions[] = {{{3, 0, 4}, 5}, {{0, 0, 2}, 2}, {{0, 0, -3}, 3}, {{0, 5, 0}, 5}, {{-2, 0, 0}, 2}};
    for (const auto& direction : directions) {
        SCOPED_TRACE(testing::Message() << direction.to.x << " " << direction.to.y << " " << direction.to.z);
        const Point3d from{0, 0, 0};
        const std::vector<std::shared_ptr<Entity>> lines = {line_entity({straight(from, direction.to)}, 1)};
        const Mesh mesh = beam_mesh(lines, sections, "test");
        // Four sides of two triangles each, closing side included.
        ASSERT_EQ(mesh.vertices.size(), 4u * 2u * 3u);
        EXPECT_NEAR(triangle_area(mesh), 0.8 * direction.length, 1e-9);
        // Of unit length, so that the cross product's length below is the distance from the line
        // itself. This works because the line starts at the origin from which `vertex` is
        // measured.
        const qvx::geo::Vector3d axis = between(from, direction.to).normal();
        for (const Point3d& vertex : mesh.vertices) {
            EXPECT_NEAR(qvx::geo::crossProduct(between(from, vertex), axis).length(), std::sqrt(0.02), 1e-9);
        }
    }
}

// The unit tangent is (0.6, 0, 0.8). Crossed with (0, 0, 1) it gives (0, -0.6, 0), which has to be
// scaled to (0, -1, 0): the section point y = 1 lands at (1, 1, 3). The tangent crossed with that
// axis gives (0.8, 0, -0.6) for z. The third point has only x = 1 and moves along the tangent. For
// a vertical tangent the first product would be zero and have no direction, hence the other
// reference axis.
TEST(BeamMesh, PlacesTheSectionAcrossTheTangentOnUnitAxes) {
    const qvx::geo::Point3d origin(1, 2, 3);
    // y along tangent x (0, 0, 1), z along tangent x y; a vertical tangent takes (1, 0, 0) instead.
    const auto ring = place_section_ring(origin, {3, 0, 4}, outline({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}));
    ASSERT_EQ(ring.size(), 3u);
    EXPECT_NEAR(ring[0].distanceTo({1, 1, 3}), 0, 1e-12);
    EXPECT_NEAR(ring[1].distanceTo({1 + 0.8, 2, 3 - 0.6}), 0, 1e-12);
    EXPECT_NEAR(ring[2].distanceTo({1 + 0.6, 2, 3 + 0.8}), 0, 1e-12);
    const auto vertical = place_section_ring(origin, {0, 0, 7}, outline({{0, 1, 0}, {0, 0, 1}}));
    EXPECT_NEAR(vertical[0].distanceTo({1, 3, 3}), 0, 1e-12);
    EXPECT_NEAR(vertical[1].distanceTo({0, 2, 3}), 0, 1e-12);
}

// Kept corners stay in their given order, and the result starts at the first point that is kept.
// With a start in the middle of a side, (1, 0) lies between (0, 0) and (2, 0), so the list begins
// at (2, 0). The tolerance works on the distance between points: (1.0009, 1) is 0.0009 from (1, 1)
// and goes, as does (0.0008, 0.0002) next to the first point.
TEST(BeamMesh, SimplifiesOutlinesToTheirCorners) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Points = std::vector<std::pair<double, double>>;
    const struct {
        const char* name;
        std::vector<Point3d> points;
        Points corners;
    } cases[] = {
        {"a square closed by its first point",
         {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {0, 0, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"a point on a side, then a corner in line with the start",
         {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 2, 1}, {0, 0, 1}},
         {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
        {"points within 0.001 of the one before and of the first",
         {{0, 0, 0}, {0, 0.0005, 0}, {0, 1, 0}, {0, 1, 1}, {0, 1.0009, 1}, {0, 0.0008, 0.0002}},
         {{0, 0}, {1, 0}, {1, 1}}},
        {"a start point in the middle of a side",
         {{0, 1, 0}, {0, 2, 0}, {0, 2, 1}, {0, 0, 1}, {0, 0, 0}},
         {{2, 0}, {2, 1}, {0, 1}, {0, 0}}},
        {"an L of six corners",
         {{0, 0, 0}, {0, 2, 0}, {0, 2, 1}, {0, 1, 1}, {0, 1, 2}, {0, 0, 2}},
         {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        // An outline with a point at no place has no shape, rather than the shape of its other points.
        {"a square with a corner that is not a number", {{0, 0, 0}, {0, 1, 0}, {0, 1, nan}, {0, 0, 1}}, {}},
        {"a square with an infinite corner", {{0, 0, 0}, {0, 1, 0}, {0, inf, 1}, {0, 0, 1}}, {}},
        {"a first point that is not a number", {{nan, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrossSectionGeometry section = outline(c.points);
        // Changes the section in place, so each case works on its own copy of the points.
        simplify_section_outline(section);
        EXPECT_THAT(plane_points(section), ElementsAreArray(c.corners));
    }
}

// Three rings make two strips of three sides, with two triangles to a side: 2 x 3 x 6 = 36
// vertices. The rings run from x = 0 to 3 around a triangle of perimeter 2 + sqrt(2), which gives
// the expected area whatever the spacing of the rings.
TEST(BeamMesh, JoinsEveryPairOfConsecutiveRingsAndClosesTheOutline) {
    const std::vector<qvx::geo::Point3d> corners = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}};
    std::vector<std::vector<qvx::geo::Point3d>> rings;
    for (const double x : {0.0, 1.0, 3.0}) {
        // The reference is good only until the next emplace_back, which may move the rings; it is
        // used within this pass alone.
        auto& ring = rings.emplace_back(corners);
        for (auto& point : ring) {
            point.x() = x;
        }
    }
    Mesh mesh;
    join_rings(rings, mesh);
    // Two strips of three sides, the side from the last corner back to the first among them.
    ASSERT_EQ(mesh.vertices.size(), 2u * 3u * 6u);
    EXPECT_NEAR(triangle_area(mesh), 3.0 * (2.0 + std::sqrt(2.0)), 1e-12);

    // A ring that repeats its first point at the end is already closed.
    for (auto& ring : rings) {
        // Taken as a corner of its own, the repeated point would add a side of no length to each
        // strip, and the count would be 48 instead of 36.
        ring.push_back(ring.front());
    }
    Mesh closed;
    join_rings(rings, closed);
    EXPECT_EQ(closed.vertices.size(), mesh.vertices.size());
    Mesh single;
    // A strip needs two rings, so a single one gives an empty mesh and no error.
    join_rings(std::span(rings).first(1), single);
    EXPECT_TRUE(single.vertices.empty());
}

// A line that lacks something is passed over without an error and without stopping the others. A
// profile that is named but not among the sections is different: it throws, because leaving the
// line out would hide inconsistent data.
TEST(BeamMesh, PassesOverLinesThatCannotBeSweptAndKeepsTheOrder) {
    std::map<std::int32_t, CrossSectionGeometry> sections = {{1, square}, {2, outline({{0, 0, 0}, {0, 1, 0}})}};
    auto not_a_line = std::make_shared<Entity>();
    const auto piece = straight({0, 0, 0}, {1, 0, 0});
    const std::vector<std::shared_ptr<Entity>> skipped = {
        not_a_line,
        line_entity({piece}, -1),                                // no member
        line_entity({piece}, 0),                                 // no section
        line_entity({piece}, 2),                                 // an outline of two points
        line_entity({quorvex::model::geometry::AnyCurve()}, 1),  // a piece without a line
        line_entity({straight({1, 1, 1}, {1, 1, 1})}, 1),        // a line of no length
    };
    EXPECT_TRUE(beam_mesh(skipped, sections, "test").vertices.empty());

    // Each piece takes 4 sides x 6 = 24 vertices, so the pieces start at vertices 0, 24 and 48, in
    // the order of the entities and of the pieces within them. The coordinate checked is the one
    // along the piece, which the section's offsets across it do not change.
    const std::vector<std::shared_ptr<Entity>> two = {line_entity({piece, straight({1, 0, 0}, {1, 2, 0})}, 1),
                                                      line_entity({straight({5, 5, 5}, {5, 5, 6})}, 1)};
    const Mesh mesh = beam_mesh(two, sections, "test");
    // Three pieces of four sides each; every side's first two vertices lie on the piece's start and end rings.
    ASSERT_EQ(mesh.vertices.size(), 3u * 24u);
    EXPECT_NEAR(mesh.vertices[0].x, 0.0, 1e-12);
    EXPECT_NEAR(mesh.vertices[1].x, 1.0, 1e-12);
    EXPECT_NEAR(mesh.vertices[24].y, 0.0, 1e-12);
    EXPECT_NEAR(mesh.vertices[25].y, 2.0, 1e-12);
    EXPECT_NEAR(mesh.vertices[48].z, 5.0, 1e-12);
    EXPECT_NEAR(mesh.vertices[49].z, 6.0, 1e-12);

    // Profile 7 has no entry in `sections`, whereas the 0 used above stands for no section and is
    // skipped.
    const std::vector<std::shared_ptr<Entity>> unknown = {line_entity({piece}, 7)};
    EXPECT_THROW(beam_mesh(unknown, sections, "test"), std::out_of_range);
}

}  // namespace
