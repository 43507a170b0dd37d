/*
 * Passes drawing calls on to GKS and keeps the attributes it found. Construction reads line, fill
 * and text attributes into the object and destruction writes them back, so a short-lived object
 * leaves those as they were. Setters and output calls go straight to GKS, whose current attributes
 * hold until changed. The setters that take red, green, blue and alpha share one colour entry:
 * each redefines it and then selects it, so the last definition counts for whatever still selects
 * that index.
 */
#include "qvx/g/gks_draw.h"

#include <QChar>
#include <QString>
#include <QVector>
#include <cmath>
#include <cstring>

#include "interface/vector_math.h"
#include "qvx/q/gks_c_api.h"

namespace {

/// The workstation and colour index that the RGBA setters redefine.
constexpr int rgba_workstation = 2;
constexpr int rgba_colour_index = 15;

/// Text width per byte and character height: texts of numbers are narrower.
constexpr float number_width_share = 0.5f;
constexpr float text_width_share = 0.8f;

void define_rgba_colour(int red, int green, int blue, int alpha) {
    // Components of 0 to 255 become shares of 0 to 1, so 226 gives about 0.886. Nothing is clamped
    // here.
    const float rgba[4] = {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    gks_set_colour_rep(rgba_workstation, rgba_colour_index, rgba);
}

QVX_GksPointList point_list(int count, const QVX_Point3d* points) {
    return {count, points};
}

/// `direction` turned by 90 degrees counter-clockwise, through the rotation by -90 degrees applied as a row
/// vector, so residues of single precision may stand in for 0.
QVX_Point3d turned_up(const QVX_Point3d& direction) {
    // acos(-1) is pi, so the angle is -pi/2, c is almost 0 and s is -1. The direction (1, 0, 0)
    // then becomes about (0, 1, 0).
    const float angle = -std::acos(-1.0f) / 2;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    QVX_Trans rotation;
    rotation.r0 = {c, -s, 0};
    rotation.r1 = {s, c, 0};
    return rotation.map_direction(direction);
}

}  // namespace

CQvxGksDraw::CQvxGksDraw() {
    init();
}

CQvxGksDraw::~CQvxGksDraw() {
    reset();
}

// Calling this again takes the attributes of that moment as the ones to restore, and turns culling
// and filling of shells back on.
void CQvxGksDraw::init() {
    gks_inq_line_colour(&saved_line_colour_);
    gks_inq_line_width(&saved_line_width_);
    gks_inq_fill_colour(&saved_fill_colour_);
    gks_inq_fill_style(&saved_fill_style_);
    gks_inq_text_colour(&saved_text_colour_);
    gks_inq_char_height(&saved_char_height_);
    gks_inq_text_align(saved_text_alignment_);
    cull_shells_ = true;
    fill_shells_ = true;
}

void CQvxGksDraw::reset() {
    gks_set_line_colour(saved_line_colour_);
    gks_set_line_width(saved_line_width_);
    gks_set_fill_colour(saved_fill_colour_);
    gks_set_fill_style(saved_fill_style_);
    gks_set_text_colour(saved_text_colour_);
    gks_set_char_height(saved_char_height_);
    gks_set_text_align(saved_text_alignment_);
}

void CQvxGksDraw::setLineColor(int index) {
    gks_set_line_colour(index);
}

void CQvxGksDraw::setLineColor(int red, int green, int blue, int alpha) {
    define_rgba_colour(red, green, blue, alpha);
    setLineColor(rgba_colour_index);
}

void CQvxGksDraw::setLineType(int type) {
    gks_set_line_type(type);
}

void CQvxGksDraw::setLineWidth(float width) {
    gks_set_line_width(width);
}

void CQvxGksDraw::setLineWidth_mm(float millimetres) {
    gks_set_line_width_mm(millimetres);
}

void CQvxGksDraw::setMarkerColor(int index) {
    gks_set_marker_colour(index);
}

void CQvxGksDraw::setMarkerColor(int red, int green, int blue, int alpha) {
    define_rgba_colour(red, green, blue, alpha);
    setMarkerColor(rgba_colour_index);
}

void CQvxGksDraw::setMarkerType(int type) {
    gks_set_marker_type(type);
}

void CQvxGksDraw::setMarkerHeight(float size) {
    gks_set_marker_size(size);
}

void CQvxGksDraw::setTextColor(int index) {
    gks_set_text_colour(index);
}

void CQvxGksDraw::setTextColor(int red, int green, int blue, int alpha) {
    define_rgba_colour(red, green, blue, alpha);
    setTextColor(rgba_colour_index);
}

void CQvxGksDraw::setTextAlignment(int horizontal, int vertical) {
    const int alignment[2] = {horizontal, vertical};
    gks_set_text_align(alignment);
}

void CQvxGksDraw::setTextHeight(float height) {
    // A negative height, as the page heads pass to their drawer, counts by its magnitude, so
    // getTextExtents() works with a positive one.
    gks_set_char_height(std::fabs(height));
}

void CQvxGksDraw::setTextDirection(QVX_Point3d direction) {
    direction.z = 0;
    // GKS takes the up vector of the characters, not the writing direction, hence the quarter
    // turn. Text running along (0, -1, 0) gets an up vector of about (1, 0).
    const QVX_Point3d up = turned_up(qvx::g::normalised(direction));
    const float vector[2] = {up.x, up.y};
    gks_set_char_up(vector);
}

// The width is reckoned, not measured from a font. At height 4 the text "12.5" is 4 * 4 * 0.5 = 8
// wide and "Page" 4 * 4 * 0.8 = 12.8. A null text has width 0 but still the character height.
void CQvxGksDraw::getTextExtents(const char* text, float& width, float& height) {
    float char_height = 0;
    gks_inq_char_height(&char_height);
    // By code point, so that a digit beyond 16 bits counts as one.
    const QVector<uint> characters = QString::fromUtf8(text ? text : "").toUcs4();
    // The first character alone decides: a text that starts with a minus sign or a digit counts as
    // a number, whatever follows.
    const bool number = !characters.isEmpty() && (characters[0] == '-' || QChar::isNumber(characters[0]));
    // UTF-8 bytes are counted, so a letter stored in two bytes takes twice the width.
    const auto bytes = static_cast<float>(text ? std::strlen(text) : 0);
    height = char_height;
    width = bytes * char_height * (number ? number_width_share : text_width_share);
}

void CQvxGksDraw::setFillareaColor(int index) {
    // The line colour follows the fill colour, so a line colour that should differ has to be set
    // after this call.
    gks_set_fill_colour(index);
    gks_set_line_colour(index);
}

void CQvxGksDraw::setFillareaColor(int red, int green, int blue, int alpha) {
    define_rgba_colour(red, green, blue, alpha);
    setFillareaColor(rgba_colour_index);
}

void CQvxGksDraw::setFillareaStyle(int style) {
    gks_set_fill_style(style);
}

void CQvxGksDraw::Polyline(int count, QVX_Point3d* points) {
    const QVX_GksPointList list = point_list(count, points);
    gks_polyline(&list);
}

void CQvxGksDraw::Marker(int count, QVX_Point3d* points) {
    const QVX_GksPointList list = point_list(count, points);
    gks_marker(&list);
}

void CQvxGksDraw::Text(QVX_Point3d position, const char* text) {
    gks_text(&position, text);
}

void CQvxGksDraw::Fillarea(int count, QVX_Point3d* corners) {
    const QVX_GksPointList list = point_list(count, corners);
    gks_fill_area(&list);
}

void CQvxGksDraw::Shell(int pointCount, QVX_Point3d* points, int indexCount, int* indices) {
    constexpr int outline_colour = 1;
    // The caller's line colour is kept here and put back at the end, because both branches below
    // replace it.
    int line_colour = 0;
    gks_inq_line_colour(&line_colour);
    if (fill_shells_) {
        DrawShellAsFillarea(pointCount, points, indexCount, indices, cull_shells_);
        gks_set_line_colour(outline_colour);
    } else {
        int fill_colour = 0;
        // An unfilled shell shows its fill colour through its lines.
        gks_inq_fill_colour(&fill_colour);
        gks_set_line_colour(fill_colour);
    }
    // The lines come after the areas, so that the areas do not cover them.
    DrawShellAsLines(pointCount, points, indexCount, indices, cull_shells_);
    gks_set_line_colour(line_colour);
}

void CQvxGksDraw::setMetafileESC(ESC_Type escape) {
    constexpr int escape_on = 300;
    constexpr int escape_off = 301;
    if (escape == ESC_On) {
        gks_escape(escape_on, 0, nullptr);
    } else if (escape == ESC_Off) {
        gks_escape(escape_off, 0, nullptr);
    }
}
