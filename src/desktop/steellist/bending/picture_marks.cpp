// The marks of a shape picture beyond its segment labels: the radius of the round bend, angle marks, the bend
// angles of free forms, overlapping legs moved apart, and the mandrel symbol.

#include <cmath>

#include "bending/bending_list.h"
#include "bending/shape_picture.h"
#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"
#include "reader/angles.h"
#include "reader/numbers.h"

namespace kolt {

namespace {

constexpr int auxiliaryLayer = 25;
constexpr int labelLayer = 19;
/// Edges closer than this, in display units, overlap; an overlapping edge moves by as much.
constexpr float overlap = 5.0f;
// Forty chords of pi / 20 each add up to one full turn, so these two constants must change
// together or the circle stays open or overruns.
constexpr int mandrelChords = 40;
constexpr double mandrelChordAngle = 0.15707963705062866;  // pi / 20

double degreesOf(double radians) {
    return radians * 180.0 / M_PI;
}

}  // namespace

// Gives the table index where the round bend starts. Start hook type 4 is tested first and
// outweighs the kind of the third point. The index can lie past the end of a short table, so both
// callers check that it and the next index exist before using them.
int ShapePicture::roundBendStart() const {
    if (shape_.startHookType == 4)
        return 3;
    return points_.size() > 2 && points_[2].kind == 4 ? 1 : 2;
}

void ShapePicture::placeSpecialLabels() {
    const int number = shape_.shapeNumber;
    if (number == 5)
        placeRoundBendRadius();
    if (number == 17)
        placeDoubleHairpinLabel();
    // Either of the two labels above leaves the auxiliary layer selected, so the label layer is
    // set again before the marks that follow.
    koltDxf().g_DxfLayer = labelLayer;
    placeAngleMarks();
    if (number == 29 && points_.size() > 14) {
        const PlanePoint a = at(14), b = at(2);
        const double radius = roundedAsWritten(doc_.inListUnit(value(2)), 2);
        addLabel((a.x + b.x) / 2, (a.y + b.y) / 2, 0, 1, QString::asprintf("r=%1.2f", radius), 2, 1);
    }
    if (isFreeFormShape(number) && doc_.m_Options.m_XEisenLaengeWinkel && points_.size() >= 3)
        placeFreeFormBendAngles();
}

// Puts the radius at the corner where the two lines of drawRoundBendLines meet. Both methods
// choose that corner by the same test on the direction of the start point, so a change to one has
// to be made in the other.
void ShapePicture::placeRoundBendRadius() {
    const int start = roundBendStart();
    if (start + 1 >= int(points_.size()))
        return;
    float radius = value(int(radiusValueIndex(doc_.m_Norm)));
    // Up to this file format number the value is reduced by one bar diameter, brought to the
    // value's unit by 0.001: 0.500 with a diameter of 12 gives 0.488.
    if (fileFormatNumber() <= outsideRadiusVersion)
        radius -= request_.barDiameter * 0.001f;
    const SegmentLabel label = FormatSegmentLabel(radius, 0, 1, 0);
    // Formatting chose the label layer; the radius stands with the auxiliary lines.
    koltDxf().g_DxfLayer = auxiliaryLayer;
    const PlanePoint from = at(start), to = at(start + 1);
    if (std::abs(points_[std::size_t(start)].direction) <= 0.001f)
        addLabel(from.x, to.y, 0, 1, label.text, 3, 5);
    else
        addLabel(to.x, from.y, 0, 1, label.text, 1, 5);
}

void ShapePicture::placeDoubleHairpinLabel() {
    // The points are counted from the bar's first, after those of its start hook.
    const int first = geometry_.table.startHookPoints;
    // The highest index read below is first + 6, hence at least seven points after the start hook.
    if (points_.size() < std::size_t(first) + 7)
        return;
    const int corner = first + 1;
    const SegmentLabel label = FormatSegmentLabel(value(1), points_[std::size_t(first) + 6].label, 1, 0);
    koltDxf().g_DxfLayer = auxiliaryLayer;
    const PlanePoint a = at(corner), b = at(corner + 1);
    // Coordinates times 100 * scale_ give display units, so H_ / (200 * scale_) is half a
    // character height on paper at whatever scale. Half of value 1 is added unscaled because it is
    // already in the unit of the coordinates.
    const float x = a.x + float(H_) / (200.0f * scale_) + value(1) / 2;
    addLabel(x, (a.y + b.y) / 2, halfPi, 0, label.text, 2, 1);
}

void ShapePicture::PlaceAngleMark(double degrees, float x, float y, float fx, float fy, int mode) {
    const QString text = doc_.FormatAngle(0, degrees);
    const PageGeometry& page = koltPage();
    const float width = float(text.size() * page.g_CharWidth) / 100.0f / scale_;
    const float height = float(page.g_CharHeight) / 100.0f / scale_;
    addLabel(x + fx * width, y + fy * height, 0, mode, text, 2, 1);
}

void ShapePicture::placeAngleMarks() {
    const int number = shape_.shapeNumber;
    const auto free = [&](int first, int second) { return flag(first) == 0 && flag(second) == 0; };
    const int special = request_.specialPoint;
    // A special point outside the table, such as a negative one, suppresses the mark of the shapes
    // that rely on it instead of indexing past the points.
    const bool hasSpecial = special >= 0 && special < int(points_.size());
    switch (number) {
    case 13: {
        const auto corner = std::ranges::find_if(points_, [](const BIEGEPUNKT& point) { return point.kind == 3; });
        // If no point has kind 3, first equals the table's size, and the check below returns for
        // that case as well as for a missing second corner.
        const int first = int(corner - points_.begin());
        if (first + 1 >= int(points_.size()))
            return;
        if (value(0) != 0 && free(0, 1))
            PlaceAngleMark(degreesOf(std::atan(value(1) / value(0))), at(first).x, at(first).y, -1, 1, 1);
        if (value(3) != 0 && free(3, 1))
            PlaceAngleMark(degreesOf(std::atan(value(1) / value(3))), at(first + 1).x, at(first + 1).y, 1, 1, 1);
        return;
    }
    case 19:
        if (hasSpecial && value(1) != 0 && free(1, 2))
            PlaceAngleMark(degreesOf(std::atan(value(2) / value(1))), at(special).x, at(special).y, 0.5f, 1, -1);
        return;
    case 20:
        // Here value 0 is the slanted length, so the angle comes from the arcsine: 0.25 over 0.50
        // gives 30 degrees. Shape 19 divides two legs and takes the arctangent instead.
        if (hasSpecial && value(0) != 0 && free(0, 2))
            PlaceAngleMark(degreesOf(std::asin(value(2) / value(0))), at(special).x, at(special).y, 0.5f, 1, -1);
        return;
    case 23:
        if (hasSpecial && value(1) != 0 && free(1, 2))
            PlaceAngleMark(degreesOf(std::atan(value(2) / value(1))), at(special).x, at(special).y, 0.1f, 1, -1);
        return;
    case 24:
        if (hasSpecial && value(1) != 0 && free(2, 3))
            PlaceAngleMark(degreesOf(std::asin(value(3) / value(1))), at(special).x, at(special).y, 0.1f, 1, -1);
        return;
    case 28:
    case 29:
        // Value 3 of these shapes is passed on as the angle in degrees, with nothing to derive and
        // no flags to test.
        if (points_.size() > 1)
            PlaceAngleMark(value(3), at(1).x, at(1).y, 0.5f, 1, -1);
        return;
    default: return;
    }
}

// Marks each inner point that has a bend angle, offset at right angles to the mean direction of
// the bar there. beta lives outside the loop: a point whose directions are not set, or whose
// incoming segment is hardly longer than nothing, reuses the direction of the point before, and at
// first lastAngle_.
void ShapePicture::placeFreeFormBendAngles() {
    const PageGeometry& page = koltPage();
    double beta = lastAngle_;
    for (int k = 1; k + 1 < int(points_.size()); ++k) {
        const BIEGEPUNKT& point = points_[std::size_t(k)];
        if (point.pointNumber == 0 || points_[std::size_t(k) + 1].pointNumber == 0)
            continue;
        if (point.bendAngle == 0 || point.bendAngle == notSet)
            continue;
        const BIEGEPUNKT& before = points_[std::size_t(k) - 1];
        const BIEGEPUNKT& after = points_[std::size_t(k) + 1];
        if (before.value > 0.01f && point.direction != notSet && after.direction != notSet) {
            // A bulge is the tangent of a quarter of the arc's angle, so 2 * atan(bulge) is the
            // angle between chord and end tangent. Adding it gives the direction in which the bar
            // arrives, subtracting it the one in which it leaves; a straight segment has bulge 0
            // and keeps its own direction.
            const double in = point.direction + 2 * std::atan(before.bulge);
            const double out = after.direction - 2 * std::atan(point.bulge);
            double turn = std::round(degreesOf(out - in));
            beta = (in + out) / 2;
            // The plain mean points backwards when the two directions lie on either side of the
            // half turn: 170 and -170 degrees average to 0, and the half turn taken off here makes
            // that -180, the true direction between them.
            if (turn <= -180) {
                beta -= M_PI;
                turn += 360;
            }
            if (turn > 180)
                beta += M_PI;
        }
        // The offset (sin, -cos) points to the right of the bar's direction, and a negative bend
        // angle swaps the side. For a bar running along x, a positive angle gives a rise of -0.5
        // heights, below the corner, and a negative one 1.5 heights, above it.
        const double side = point.bendAngle < 0 ? beta + M_PI : beta;
        const QString text = doc_.FormatAngle(0, point.bendAngle);
        const float width = float(text.size() * page.g_CharWidth) * 0.006f / scale_;
        const float height = float(page.g_CharHeight) * 0.006f / scale_;
        const PlanePoint corner = at(k);
        const float rise = height * float(0.5 - std::cos(side));
        // A mark that would cover another moves away from the bar, up or down as it stands to the bend.
        addLabel(corner.x + width * float(std::sin(side)), corner.y + rise, 0, rise >= 0 ? 2 : -2, text, 2, 1);
    }
}

// Picks the end of the first segment that is neither an arc nor part of a hook, translated from
// table point to outline vertex through segmentEnds. Vertex 0 stands for no symbol. The radius
// takes the scale_ valid at this call, so a later change of scale would not reach it.
void ShapePicture::chooseMandrelVertex() {
    mandrelVertex_ = 0;
    mandrelRadius_ = 0;
    if (request_.mandrelRadius == 0 || !request_.mandrelWanted)
        return;
    const std::vector<int>& ends = geometry_.segmentEnds;
    const int last = int(points_.size()) - 1;
    for (int i = 1; i <= last && i < int(ends.size()); ++i) {
        if (points_[std::size_t(i) - 1].bulge != 0 || points_[std::size_t(i) - 1].hookType != 0)
            continue;
        // The symbol needs an edge on both sides of its vertex; the outline's last vertex has none
        // after it, so the one before is taken.
        mandrelVertex_ = i == last ? ends[std::size_t(i)] - 1 : ends[std::size_t(i)];
        mandrelRadius_ = request_.mandrelRadius * scale_;
        return;
    }
}

// Compares each pair of edges that do not share a vertex, edge e running from vertex e - 1 to e. A
// pair counts as overlapping if the directions agree, the lines are close and an end of one lies
// within the other. Moves act on the outline at once, so later pairs see the shifted vertices.
void ShapePicture::separateOverlappingLegs() {
    Outline& outline = geometry_.outline;
    const int last = outline.last();
    if (last < 2)
        return;
    const auto& v = outline.vertices();
    const auto vertex = [&](int k) { return v[std::size_t(k)]; };
    const auto edgeLength = [&](int edge) { return outline.OutlinePointDistance(std::size_t(edge) - 1, std::size_t(edge)); };
    // Whether vertex k lies between the ends of edge e.
    const auto between = [&](int k, int e) {
        // A point on the edge splits its length exactly: for an edge of 100, distances of 40 and
        // 61 miss by 1 and count as between, while 30 and 130 miss by 60 and do not.
        return std::abs(edgeLength(e) - outline.OutlinePointDistance(std::size_t(k), std::size_t(e) - 1) -
                        outline.OutlinePointDistance(std::size_t(k), std::size_t(e))) < overlap;
    };
    const auto distance = [&](int k, int e) {
        return outline.DistanceToOutlineLine(vertex(k).x, vertex(k).y, std::size_t(e));
    };
    for (int i = 1; i <= last; ++i) {
        for (int j = i + 2; j <= last; ++j) {
            if (v[std::size_t(i)].direction == notSet ||
                std::abs(v[std::size_t(i)].direction - v[std::size_t(j)].direction) > 1e-5f)
                continue;
            if (std::abs(distance(i, j)) >= overlap)
                continue;
            if (!between(i - 1, j) && !between(i, j) && !between(j - 1, i) && !between(j, i))
                continue;
            // Edge j gives way if the edge before i comes from off j's line; otherwise edge i
            // moves. j is at least 3, so only i - 2 needs a guard.
            if (i >= 2 && distance(i - 2, j) != 0)
                moveEdge(j, distance(j - 2, i) > 0 ? -overlap : overlap);
            else
                moveEdge(i, i + 2 <= last && distance(i + 2, j) > 0 ? -overlap : overlap);
        }
    }
}

// Shifts the edge's line and then recomputes the vertices at both its ends from the neighbouring
// lines. An outer edge has no neighbour at its free end, so its end line is set before the
// intersections.
void ShapePicture::moveEdge(int edge, float offset) {
    Outline& outline = geometry_.outline;
    outline.lineAt(std::size_t(edge)).c += offset;
    if (edge == 1)
        outline.SetOutlineEndLine(1, false);
    if (edge == outline.last())
        outline.SetOutlineEndLine(std::size_t(edge), true);
    outline.IntersectOutlineEdges(std::size_t(edge));
    outline.IntersectOutlineEdges(std::size_t(edge) + 1);
}

void ShapePicture::drawRoundBendLines() {
    if (shape_.shapeNumber != 5)
        return;
    const int start = roundBendStart();
    if (start + 1 >= int(points_.size()))
        return;
    DxfContext& dxf = koltDxf();
    dxf.g_DxfLayer = auxiliaryLayer;
    doc_.SetLineWidth(false);
    const float toDisplay = 100.0f * scale_;
    const PlanePoint from = at(start), to = at(start + 1);
    const bool horizontal = std::abs(points_[std::size_t(start)].direction) <= 0.001f;
    const PlanePoint corner = horizontal ? PlanePoint{from.x, to.y} : PlanePoint{to.x, from.y};
    plot(PictureEntry::move, from.x * toDisplay, from.y * toDisplay);
    plot(PictureEntry::draw, corner.x * toDisplay, corner.y * toDisplay);
    plot(PictureEntry::draw, to.x * toDisplay, to.y * toDisplay);
    dxf.g_DxfLayer = labelLayer;
}

// Draws a circle that touches both edges at the chosen vertex. Outline vertices are plotted as
// they are, without the display factor that drawRoundBendLines applies to table points.
void ShapePicture::drawMandrelSymbol() {
    const auto& v = geometry_.outline.vertices();
    const int k = mandrelVertex_;
    if (k <= 0 || k + 1 >= int(v.size()) || !doc_.m_Options.m_BiegeRollenDurchmesserSymbol)
        return;
    doc_.SetLineWidth(false);
    const PlanePoint before{v[std::size_t(k) - 1].x, v[std::size_t(k) - 1].y};
    const PlanePoint corner{v[std::size_t(k)].x, v[std::size_t(k)].y};
    const PlanePoint after{v[std::size_t(k) + 1].x, v[std::size_t(k) + 1].y};
    NormalLine in = MakeLine(before, corner), out = MakeLine(corner, after);
    // Each edge line moves towards the far end of the other edge, into the bend.
    const float inwardIn = SignedDistanceToLine(after, in) > 0 ? -mandrelRadius_ : mandrelRadius_;
    const float inwardOut = SignedDistanceToLine(before, out) > 0 ? -mandrelRadius_ : mandrelRadius_;
    in = ParallelLine(inwardIn, in);
    out = ParallelLine(inwardOut, out);
    // Both lines have moved inwards by the radius, so their intersection is that far from each
    // edge. Parallel edges have none, and no symbol is drawn.
    const std::optional<PlanePoint> centre = IntersectLines(in, out);
    if (!centre)
        return;
    plot(PictureEntry::move, centre->x + mandrelRadius_, centre->y);
    for (int j = 1; j <= mandrelChords; ++j) {
        const double angle = j * mandrelChordAngle;
        plot(PictureEntry::draw, centre->x + mandrelRadius_ * float(std::cos(angle)),
             centre->y + mandrelRadius_ * float(std::sin(angle)));
    }
    // A second shift by the radius puts the text beyond the circle: at a right angle with radius
    // 10 the centre is 10 from both edges and the text 20, while the circle reaches only about 17
    // along that diagonal.
    const std::optional<PlanePoint> text = IntersectLines(ParallelLine(inwardIn, in), ParallelLine(inwardOut, out));
    if (!text)
        return;
    drawAt(text->x, text->y, request_.mandrelText + QStringLiteral("ds"), 2, text->y > centre->y ? 5 : 1);
}

}  // namespace kolt
