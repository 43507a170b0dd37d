/*
 * Turns each drawing call into an entry of one list, in call order, so that a test can compare
 * what was drawn. The overrides pack their arguments into numbers, points and text and hand them
 * to one common method that appends the entry. Pointer arguments are copied, so entries stay valid
 * after the caller's arrays are gone. Apart from the list, only the text height is kept, because
 * measuring a text depends on it.
 */
#include "qvx/g/testkit/recording_draw.h"

#include <QPixmap>
#include <cmath>

namespace qvx::g::testkit {
namespace {

// A null pointer or a count of 0 or less gives no points; callers record the count separately, so
// the argument itself still shows.
std::vector<QVX_Point3d> points_of(int count, const QVX_Point3d* points) {
    if (!points || count <= 0) {
        return {};
    }
    return {points, points + count};
}

// Counts the bytes that do not continue a UTF-8 character: "é" is the two bytes C3 A9, and A9 is
// skipped, so it counts as 1.
std::size_t code_points(const std::string& utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) {
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }
    return count;
}

}  // namespace

// Returns copies, which outlast a later `clear()`. Overloads share a name: a colour set by index
// has one number, one set by components has four.
std::vector<DrawCall> RecordingDraw::calls(const std::string& name) const {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls_) {
        if (call.name == name) {
            found.push_back(call);
        }
    }
    return found;
}

// Const, with a mutable list behind it, because the const `Image` has to record as well.
void RecordingDraw::record(std::string name, std::vector<double> numbers, std::vector<QVX_Point3d> points,
                           std::string text) const {
    calls_.push_back({std::move(name), std::move(numbers), std::move(points), std::move(text)});
}

// The explicit `double` is needed: braces reject an int variable as a narrowing conversion, while
// a float passes as it is.
void RecordingDraw::setLineColor(int index) {
    record("setLineColor", {double(index)});
}

void RecordingDraw::setLineColor(int red, int green, int blue, int alpha) {
    record("setLineColor", {double(red), double(green), double(blue), double(alpha)});
}

void RecordingDraw::setLineType(int type) {
    record("setLineType", {double(type)});
}

void RecordingDraw::setLineWidth(float width) {
    record("setLineWidth", {width});
}

void RecordingDraw::setLineWidth_mm(float millimetres) {
    record("setLineWidth_mm", {millimetres});
}

void RecordingDraw::setMarkerColor(int index) {
    record("setMarkerColor", {double(index)});
}

void RecordingDraw::setMarkerColor(int red, int green, int blue, int alpha) {
    record("setMarkerColor", {double(red), double(green), double(blue), double(alpha)});
}

void RecordingDraw::setMarkerType(int type) {
    record("setMarkerType", {double(type)});
}

void RecordingDraw::setMarkerHeight(float size) {
    record("setMarkerHeight", {size});
}

void RecordingDraw::setTextColor(int index) {
    record("setTextColor", {double(index)});
}

void RecordingDraw::setTextColor(int red, int green, int blue, int alpha) {
    record("setTextColor", {double(red), double(green), double(blue), double(alpha)});
}

void RecordingDraw::setTextAlignment(int horizontal, int vertical) {
    record("setTextAlignment", {double(horizontal), double(vertical)});
}

// The height outlives `clear()`, which empties only the list of calls.
void RecordingDraw::setTextHeight(float height) {
    text_height_ = height;
    record("setTextHeight", {height});
}

void RecordingDraw::setTextNormal(QVX_Point3d normal) {
    record("setTextNormal", {}, {normal});
}

void RecordingDraw::setTextDirection(QVX_Point3d direction) {
    record("setTextDirection", {}, {direction});
}

void RecordingDraw::setFont(int key) {
    record("setFont", {double(key)});
}

// At the default height of 2.5, "abcd" is 4 × 2.5 ÷ 2 = 5 wide. A null text measures 0 across but
// keeps its height. The query is recorded too, with its results as the numbers.
void RecordingDraw::getTextExtents(const char* text, float& width, float& height) {
    const std::string characters = text ? text : "";
    height = std::fabs(text_height_);
    width = static_cast<float>(code_points(characters)) * height / 2;
    record("getTextExtents", {width, height}, {}, characters);
}

void RecordingDraw::setFillareaColor(int index) {
    record("setFillareaColor", {double(index)});
}

void RecordingDraw::setFillareaColor(int red, int green, int blue, int alpha) {
    record("setFillareaColor", {double(red), double(green), double(blue), double(alpha)});
}

void RecordingDraw::setFillareaStyle(int style) {
    record("setFillareaStyle", {double(style)});
}

void RecordingDraw::setFillareaStyleIndex(int index) {
    record("setFillareaStyleIndex", {double(index)});
}

// A null name is recorded as an empty one, since a string cannot be built from null; the two look
// alike in the list.
void RecordingDraw::openSegment(const char* name) {
    record("openSegment", {}, {}, name ? name : "");
}

void RecordingDraw::closeSegment() {
    record("closeSegment");
}

// A count of 3 with null points is recorded as the number 3 and no points.
void RecordingDraw::Polyline(int count, QVX_Point3d* points) {
    record("Polyline", {double(count)}, points_of(count, points));
}

void RecordingDraw::Marker(int count, QVX_Point3d* points) {
    record("Marker", {double(count)}, points_of(count, points));
}

void RecordingDraw::Text(QVX_Point3d position, const char* text) {
    record("Text", {}, {position}, text ? text : "");
}

void RecordingDraw::Fillarea(int count, QVX_Point3d* corners) {
    record("Fillarea", {double(count)}, points_of(count, corners));
}

// The two counts come first, so the face list starts at the third number: 5 points with the
// indices 3, 0, 1, 4 give 5, 4, 3, 0, 1, 4. With null indices only the counts remain.
void RecordingDraw::Shell(int pointCount, QVX_Point3d* points, int indexCount, int* indices) {
    std::vector<double> numbers{double(pointCount), double(indexCount)};
    for (int at = 0; indices && at < indexCount; ++at) {
        numbers.push_back(indices[at]);
    }
    record("Shell", std::move(numbers), points_of(pointCount, points));
}

// The pixels are not kept, so different pixmaps of one size give equal entries.
void RecordingDraw::Image(const QVX_Point3d& position, double width, double height, const QPixmap& pixmap) const {
    record("Image", {width, height, double(pixmap.width()), double(pixmap.height())}, {position});
}

// Recording before the base draws puts the circle ahead of the calls it leads to.
void RecordingDraw::Circle(const QVX_Point3d& centre, const QVX_Point3d& normal) {
    record("Circle", {}, {centre, normal});
    CQvxBaseDraw::Circle(centre, normal);
}

void RecordingDraw::setMetafileESC(ESC_Type escape) {
    record("setMetafileESC", {double(escape)});
}

}  // namespace qvx::g::testkit
