// The picture of a bending-list row: its labels placed, then laid below the row and drawn.

#include "bending/shape_picture.h"

#include <algorithm>
#include <cmath>

#include "bending/bending_list.h"
#include "document/kolt_doc.h"
#include "plugin/ini_access.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"
#include "reader/angles.h"
#include "reader/numbers.h"

namespace kolt {

namespace {

constexpr int outlineLayer = 16;
constexpr int labelLayer = 19;
/// Text directions beyond which a label would read upside down, radians.
constexpr float upsideDownFrom = 1.8325958251953125f;  // 105 degrees
// The bound lies just past 270 degrees (4.712 radians), so a leg pointing straight down is still
// turned despite rounding, and its label reads at 90 degrees.
constexpr float upsideDownTo = 4.713959907889366f;     // 270.09 degrees
/// The smallest value a segment label shows.
constexpr float labelledValue = 0.01f;

}  // namespace

// Geometry, points, shape and labels are references into the document, so placing labels writes
// through to it, and the document must outlive this object. Scale and character height are read
// once, here.
ShapePicture::ShapePicture(CKoltDoc& doc, const PictureRequest& request)
    : doc_(doc),
      request_(request),
      geometry_(doc.m_Geometry),
      points_(doc.m_Geometry.table.points),
      shape_(doc.m_CurrentShape),
      H_(koltPage().g_CharHeight),
      scale_(doc.m_Geometry.fit.scale),
      labels_(doc.m_ShapeLabels) {
    labels_.reset(H_, scale_);
}

// Offsets separate legs that would be drawn on top of each other, as in the double hairpin. Use
// this for positions only; lengths come from the plain x and y.
PlanePoint ShapePicture::at(int i) const {
    const BIEGEPUNKT& point = points_[std::size_t(i)];
    return {point.x + point.offsetX, point.y + point.offsetY};
}

// k counts from 0 while segments and letters count from 1, so segment 1 of a plain shape belongs
// to value(0).
float ShapePicture::value(int k) const {
    return shape_.values[std::size_t(k)];
}

int ShapePicture::flag(int k) const {
    return shape_.flags[std::size_t(k)];
}

int ShapePicture::draw() {
    const BendingListState& state = doc_.m_BendingList;
    PageGeometry& page = koltPage();
    // A hidden picture column still uses up room below the row: one line for bars, two for meshes.
    if (!state.shown(BendingColumn::picture)) {
        page.g_CurrentY -= request_.listKind == BendingListKind::meshes ? 2 * page.g_LineHeight : page.g_LineHeight;
        return 0;
    }
    page.g_CurrentY -= state.valueRowHeight;
    // A free form is drawn even when the option switches pictures off.
    if (doc_.m_Options.m_Bendingshape != 1 && shape_.freeForm != 1)
        return 0;
    const int result = drawNotes();
    // This may shrink the picture, so it comes before the extents are scaled and before any label
    // is sized or placed.
    keepClearOfTable();
    const Extents& fitted = geometry_.fit.extents;
    // A list unit is 100 display units at scale 1, so a width of 1.5 at scale 0.5 takes 75.
    const float toDisplay = 100.0f * scale_;
    extents_ = {fitted.maxX * toDisplay, fitted.maxY * toDisplay, fitted.minX * toDisplay, fitted.minY * toDisplay};
    placeSegmentLabels();
    placeSpecialLabels();
    chooseMandrelVertex();
    if (shape_.shapeFlag == 1)
        separateOverlappingLegs();
    // The origin is computed from extents_, which each placed label is handed, so all placing has
    // to be done by now and all plotting has to follow.
    placePicture();
    DrawShapeLabels();
    drawOutline();
    drawRoundBendLines();
    drawMandrelSymbol();
    drawTableUnder();
    drawConnections();
    if (request_.listKind == BendingListKind::meshes)
        drawMeshBendingAxis();
    return result;
}

void ShapePicture::placeSegmentLabels() {
    koltDxf().g_DxfLayer = labelLayer;
    bool firstLabelled = true;
    for (int i = 1; i < int(points_.size()); ++i) placeSegmentLabel(i, firstLabelled);
}

// Segment i runs from point i - 1 to point i. Its value, bulge, hook type and label shift are
// stored on the start point, its kind, direction, letter and point number on the end point.
void ShapePicture::placeSegmentLabel(int i, bool& firstLabelled) {
    BIEGEPUNKT& point = points_[std::size_t(i)];
    const BIEGEPUNKT& start = points_[std::size_t(i - 1)];
    // Counted from the bar's first point: a hook that the shape does not draw, or draws as no point, moves none.
    const int segment = i - geometry_.table.startHookPoints;
    // Returning here leaves firstLabelled set, so the next segment with a kind still counts as the
    // first.
    if (point.kind == 0)
        return;
    const PlanePoint from = at(i - 1), to = at(i);
    // Taken without the draw offsets, so that the projections show real dimensions.
    point.dx = points_[std::size_t(i)].x - start.x;
    point.dy = points_[std::size_t(i)].y - start.y;
    const NormalLine chord = MakeLine(from, to);
    PlanePoint anchor{(from.x + to.x) / 2, (from.y + to.y) / 2};
    if (start.bulge != 0) {
        // The bulge is the tangent of a quarter of the arc's angle, so a half circle has 1. Above
        // that, value / theta is the radius if the value is the arc's length, and the rise follows
        // exactly. Up to 1 a factor of 0.3 approximates it: length 1 gives 0.3, against 0.318 for
        // a true half circle. A negative bulge gives a negative rise and moves the anchor to the
        // other side.
        const float t = start.bulge;
        const float theta = 4 * std::atan(t);
        const float rise = t > 1 ? start.value / theta * (1 - std::cos(theta / 2)) : std::abs(start.value) * t * 0.3f;
        anchor = IntersectLines(ParallelLine(-rise, chord), PerpendicularLine(chord, anchor)).value_or(anchor);
    }
    // The label goes to the side of the segment away from the bar's other legs.
    const int reference = firstLabelled ? i + 1 : i - 2;
    firstLabelled = false;
    // A single straight bar has no third point to refer to, so its label takes side 1, as it does
    // when the reference lies on the chord itself.
    const bool referenced = reference >= 0 && reference < int(points_.size());
    int side = !referenced || SignedDistanceToLine(at(reference), chord) <= 0 ? 1 : -1;
    const int number = shape_.shapeNumber;
    // In these shapes only a segment whose start point carries a hook type keeps side -1 here.
    if ((number == 13 || (number >= 19 && number <= 24)) && side == -1 && start.hookType == 0)
        side = 1;
    // A drawn start hook of type 4 puts two points before the six of the bar, so i = 2 is the leg
    // joining hook to bar and i = 8 the first leg after the bar.
    if (number == 24 && shape_.startHookType == 4 && (i == 2 || i == 8))
        side = -side;
    float alpha = point.direction == notSet ? 0.0f : point.direction;
    // Turning the text by half a turn also turns its up direction, so the side flips to keep the
    // label on the same side of the leg. A direction of 200 degrees becomes 380 and then 20.
    if (alpha > upsideDownFrom && alpha <= upsideDownTo) {
        alpha += pi;
        side = -side;
    }
    if (alpha >= 2 * pi)
        alpha -= 2 * pi;
    if (std::abs(alpha) < 1e-6f)
        alpha = 0;
    // Stored before the length test, so a segment too short for a label still sets the direction.
    lastAngle_ = alpha;
    // Constructions give 0.005 to segments that must stay unlabelled; this test drops those and
    // negative values, projections included.
    if (start.value < labelledValue)
        return;
    SegmentLabel label = FormatSegmentLabel(start.value, point.label, point.kind, point.pointNumber);
    // Legs 1 and 3 of shape 13 are derived from a run and a height. When either varies, the leg's
    // own length is blanked and its projections carry the letters.
    if (number == 13 && ((segment == 1 && (flag(0) == 1 || flag(1) == 1)) ||
                         (segment == 3 && (flag(1) == 1 || flag(3) == 1))))
        label.text = QStringLiteral(" ");
    // The range test must precede flag(segment - 1): the leg from a one-point start hook to the
    // bar is segment 0 and would index slot -1.
    if (isFreeFormShape(number) && segment >= 1 && segment <= segmentCount && flag(segment - 1) > 0)
        label.text = QStringLiteral("-%1-").arg(segment);
    const float shift = 0.2f * label.height;
    const bool above = side == -1 || (number == 6 && segment == 2);
    const float across = above ? 1.0f : -1.0f;
    // The label moves along the normal of its text direction by a fifth of its height: at 0
    // degrees up or down, at 90 degrees left or right.
    const float x = anchor.x - across * shift * std::sin(alpha);
    const float y = anchor.y + across * shift * std::cos(alpha);
    if (IsSegmentLabelPlaced(segment))
        addLabel(x, y, alpha, start.labelShift, label.text, 2, above ? 5 : 1);
    // A run or height near zero means the leg is practically level or upright, so its own label
    // already gives the dimension.
    if ((point.kind == 2 || point.kind == 3) && std::abs(point.dx) >= labelledValue &&
        std::abs(point.dy) >= labelledValue)
        placeProjections(i, segment, side, label.millimetres, from, to);
}

// Both labels stand at one corner of the rectangle around the leg. Kind 2 uses the start's x and
// the end's y, kind 3 the end's x and the start's y.
void ShapePicture::placeProjections(int i, int segment, int side, int ownMillimetres, PlanePoint from,
                                    PlanePoint to) {
    const BIEGEPUNKT& point = points_[std::size_t(i)];
    const BIEGEPUNKT& start = points_[std::size_t(i - 1)];
    const int number = shape_.shapeNumber;
    const auto shown = [&](bool horizontal) {
        const int letter = projectionLetter(segment, side, horizontal);
        // A run or height is most often one of the shape's values, and is labelled as that value's column shows it.
        const float drawn = std::abs(horizontal ? point.dx : point.dy);
        const float reach = horizontal ? std::max(std::abs(start.x), std::abs(point.x))
                                       : std::max(std::abs(start.y), std::abs(point.y));
        // The marker -51 goes in as 0, because the formatter turns any nonzero number into a
        // letter. The measured length still supplies the millimetres for the comparison below.
        SegmentLabel label = FormatSegmentLabel(shownLength(shape_, drawn, reach), letter > 0 ? letter : 0, 1, 0);
        if (letter == -51)
            label.text = QStringLiteral("---");
        // True when the projection rounds to the leg's own millimetres and would repeat its
        // number: a leg of 2.000 with a height of 0.010 has a run that also shows 2000.
        return std::pair{label, label.millimetres == ownMillimetres};
    };
    if (number != 15 && number != 24) {
        const auto [label, same] = shown(true);
        const float y = (point.kind == 2 ? to.y : from.y) + label.height;
        if (!same)
            placeProjection(label, (from.x + to.x) / 2, y, 0, 1);
    }
    const auto [label, same] = shown(false);
    const float x = point.kind == 2 ? from.x - label.height : to.x;
    if (!same)
        placeProjection(label, x, (from.y + to.y) / 2, halfPi, -2);
}

void ShapePicture::placeProjection(const SegmentLabel& label, float x, float y, double angle, int mode) {
    addLabel(x, y, angle, mode, label.text, 2, 5);
}

int ShapePicture::projectionLetter(int segment, int side, bool horizontal) const {
    // The slot counts from 0 and the letter from 1: when(3, 4) tests the fourth value and gives 4,
    // printed as -d-. Only a flag of exactly 1 yields a letter.
    const auto when = [&](int k, int letter) { return flag(k) == 1 ? letter : 0; };
    switch (shape_.shapeNumber) {
    case 13:
        if (segment == 1)
            return horizontal ? when(0, 1) : when(1, 2);
        if (segment == 3)
            return horizontal ? when(3, 4) : when(1, 2);
        return 0;
    case 15:
        if (horizontal)
            return 0;
        return segment == 1 ? when(3, 4) : segment == 3 ? when(4, 5) : 0;
    case 19:
    case 21:
        if (segment != 2)
            return 0;
        // With side 1 the run takes slot 1 and the height slot 2; with side -1 they swap.
        return (side < 1) == horizontal ? when(2, 3) : when(1, 2);
    case 22:
        if (segment != 2 || flag(3) != 1)
            return 0;
        // One projection gets the letter and the other the dashes: with side 1 the height shows
        // -d- and the run "---", with side -1 the reverse.
        return horizontal ? (side < 0 ? 4 : -51) : (side < 1 ? -51 : 4);
    case 20:
        if (segment != 1 || flag(2) != 1)
            return 0;
        return horizontal ? (side < 0 ? 3 : -51) : (side < 1 ? -51 : 3);
    case 23:
        if (segment == 1)
            return horizontal ? when(0, 1) : 0;
        if (segment == 2)
            return horizontal ? when(1, 2) : when(2, 3);
        if (segment == 5)
            return horizontal ? when(4, 5) : when(2, 3);
        return 0;
    case 24: return !horizontal && segment == 2 ? when(3, 4) : 0;
    default: return 0;
    }
}

// The first matching case wins: letter, point number, inches, millimetres, three decimals, then
// centimetres or metres. Although const, it switches the current drawing layer to the label layer.
SegmentLabel ShapePicture::FormatSegmentLabel(float value, int label, int kind, int pointNumber) const {
    koltDxf().g_DxfLayer = labelLayer;
    const KoltOptionBlock& options = doc_.m_Options;
    SegmentLabel result;
    // Legs round as they were written, as the list's columns do: 0.10249 m is 102 mm, not 103.
    const double d = std::abs(value);
    result.millimetres = roundToInt(1000 * roundedAsWritten(d, 3));
    int characters = 0;
    if (label != 0) {
        result.text = QStringLiteral("-%1-").arg(QChar(u'a' + label - 1));
        // A letter label is measured as one character although its text has three.
        characters = 1;
    } else if (kind >= 4 && !options.m_XEisenLaengeWinkel) {
        result.text = pointNumber != 0 ? QStringLiteral("-%1-").arg(pointNumber) : QStringLiteral(" ");
    } else if (options.m_Inch) {
        result.text = QString::asprintf("%1.1f", roundedAsWritten(doc_.inListUnit(d), 1));
    } else if (options.m_BendingshapeMm) {
        result.text = QString::number(result.millimetres);
    } else if (options.m_NachkommaStelle == 3) {
        result.text = QString::asprintf("%1.3f", result.millimetres / 1000.0);
    } else {
        // Below 1000 mm whole centimetres are shown, from there on metres: 0.254 gives 25 and
        // 1.254 gives 1.25.
        const int centimetres = roundToInt(100 * roundedAsWritten(d, 2));
        result.text = result.millimetres < 1000 ? QString::number(centimetres)
                                                : QString::asprintf("%1.2f", centimetres / 100.0);
    }
    if (characters == 0)
        characters = int(result.text.size());
    const PageGeometry& page = koltPage();
    // Dividing by the scale keeps printed text the same size in every picture: a character height
    // of 40 at scale 0.5 is 0.8 list units, which scales back to 40.
    result.width = float(characters * page.g_CharWidth) * 0.005f / scale_;
    result.height = float(page.g_CharHeight) * 0.01f / scale_;
    return result;
}

bool ShapePicture::IsSegmentLabelPlaced(int segment) const {
    const int number = shape_.shapeNumber;
    // Segments 2, 4 and 6 of shape 17 are its half circles, and segment 2 of shape 5 is its
    // quarter arc.
    if (number == 17 && (segment == 2 || segment == 4 || segment == 6))
        return false;
    if (number == 5 && segment == 2)
        return false;
    // Segment 0 joins a type 4 hook to the bar and has the same value as the hook leg before it.
    if (segment == 0 && shape_.startHookType == 4 && shape_.startHookSide > 0)
        return false;
    // Segments outside 1 to 4 are the hook legs, which stay unlabelled on a closed rectangle.
    if (number == 16 && (segment < 1 || segment > 4)) {
        const auto same = [](float x, float y) {
            // The relative tolerance takes over only for values above 100, where 1e-5 of the value
            // exceeds 0.001.
            return std::abs(x - y) <= 0.001f || std::abs(x - y) <= 1e-5f * std::max(std::abs(x), std::abs(y));
        };
        const bool closedRectangle = same(value(0), value(2)) && same(value(1), value(3)) && std::abs(value(6)) <= 0.001f;
        return !closedRectangle;
    }
    return true;
}

void ShapePicture::addLabel(float x, float y, double angle, int mode, const QString& text, int alignH, int alignV) {
    // The label records the layer current at this moment, so callers set g_DxfLayer before
    // placing.
    labels_.AddShapeLabel(x, y, angle, mode, {text, alignH, alignV, koltDxf().g_DxfLayer}, extents_);
}

// The y axis points up, so the row moves down by the picture's height and the origin is set to put
// minY on the new y. With minY -20, maxY 80 and the row at 500, the row goes to 400 and the origin
// to 420.
void ShapePicture::placePicture() {
    const BendingListState& state = doc_.m_BendingList;
    PageGeometry& page = koltPage();
    extents_.maxY += float(H_);
    const int height = int(extents_.maxY - extents_.minY);
    page.g_CurrentY -= height;
    const int S = state.pictureBefore;
    originX_ = state.x(S) + H_ - int(extents_.minX);
    // A picture that would pass the table's right edge is moved left to end on it.
    if (originX_ + int(extents_.maxX) > page.g_TableWidth)
        originX_ = page.g_TableWidth - int(extents_.maxX);
    originY_ = page.g_CurrentY - int(extents_.minY);
    const int range = geometry_.fit.widthRange;
    // Range 2 lowers picture and row together. Range 3 starts at the first column instead,
    // overriding the shift above, and lowers only the row, which leaves a gap under the picture.
    if (range == 2) {
        originY_ -= H_;
        page.g_CurrentY -= H_;
    } else if (range == 3) {
        originX_ = state.x(0) + 2 * H_ - int(extents_.minX);
        page.g_CurrentY -= H_;
    }
}

void ShapePicture::plot(int kind, float x, float y) {
    doc_.PlotTo(kind, originX_ + int(x), originY_ + int(y));
}

void ShapePicture::drawAt(float x, float y, const QString& text, int alignH, int alignV) {
    doc_.SetTextAlignment(alignH, alignV);
    // DrawText takes only a position; text and alignment reach it through the document and must be
    // set first.
    doc_.m_TextBuffer = text;
    doc_.DrawText(originX_ + int(x), originY_ + int(y));
}

void ShapePicture::DrawShapeLabels() {
    constexpr int showLabelFrames = 32;
    const bool frames = (getIniTestFlag() & showLabelFrames) != 0;
    // The labels are drawn after all are placed, each on the layer it was placed on.
    for (const GEOMBEM& label : labels_.labels()) {
        koltDxf().g_DxfLayer = label.layer;
        doc_.SetTextDirection(label.angle);
        drawAt(float(label.positionX), float(label.positionY), label.text, label.alignHorizontal, label.alignVertical);
        // The direction stays set in the document, so it is put back for whatever text comes next.
        doc_.SetTextDirection(0);
        if (!frames)
            continue;
        // Starting at the last corner closes the frame with four strokes.
        plot(PictureEntry::move, label.x[3], label.y[3]);
        for (std::size_t k = 0; k < 4; ++k) plot(PictureEntry::draw, label.x[k], label.y[k]);
    }
}

void ShapePicture::drawOutline() {
    const auto& vertices = geometry_.outline.vertices();
    // Without vertices, front() below would be undefined.
    if (vertices.empty())
        return;
    koltDxf().g_DxfLayer = outlineLayer;
    doc_.SetLineWidth(true);
    plot(PictureEntry::move, vertices.front().x, vertices.front().y);
    for (std::size_t k = 1; k < vertices.size(); ++k) plot(PictureEntry::draw, vertices[k].x, vertices[k].y);
}

}  // namespace kolt

int CKoltDoc::DrawShapePicture(int listKind, float mandrelRadius, int position, int pointCount, int specialPoint,
                               int mandrelFlag, const QString& mandrelText, float barDiameter) {
    (void)pointCount;
    // The braces fill PictureRequest by position, so their order must match its fields. Only a
    // flag of -1 asks for the mandrel, and the points come from the document, not from pointCount.
    kolt::PictureRequest request{listKind,          mandrelRadius, position,   specialPoint,
                                 mandrelFlag == -1, mandrelText,   barDiameter};
    return kolt::ShapePicture(*this, request).draw();
}
