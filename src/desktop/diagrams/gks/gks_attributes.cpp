// The attributes that both drawing devices keep alike.

#include "qvx/g/gks_attributes.h"

#include "gks/device_attributes.h"

using namespace qvx::g::gks;

void QVX_G_GksAttributes::SetPolylineType(int type) {
    // The getter reports the result of normalised_line_type, which need not be the number passed
    // in.
    attributes_->line_type = normalised_line_type(type);
}

int QVX_G_GksAttributes::GetPolylineType() {
    return attributes_->line_type;
}

void QVX_G_GksAttributes::SetPolylineColor(int word) {
    attributes_->set_line_colour(word);
}

int QVX_G_GksAttributes::GetPolylineColor() {
    return attributes_->line_colour;
}

float QVX_G_GksAttributes::GetPolylineWidth() {
    return attributes_->line_width;
}

void QVX_G_GksAttributes::SetPolymarkerType(int type) {
    attributes_->marker_type = normalised_marker_type(type);
}

int QVX_G_GksAttributes::GetPolymarkerType() {
    return attributes_->marker_type;
}

void QVX_G_GksAttributes::SetPolymarkerColor(int word) {
    attributes_->set_marker_colour(word);
}

int QVX_G_GksAttributes::GetPolymarkerColor() {
    // Unlike the line, fill and text colours, which are read straight from a field, the marker's
    // word comes from a call on the attributes.
    return attributes_->marker_colour_word();
}

void QVX_G_GksAttributes::SetPolymarkerScale(float scale) {
    // Stored unchecked; the device context's Polymarker multiplies it into the marker's half size.
    attributes_->marker_scale = scale;
}

float QVX_G_GksAttributes::GetPolymarkerScale() {
    return attributes_->marker_scale;
}

void QVX_G_GksAttributes::SetFillareaStyle(int style) {
    attributes_->fill_style = style;
}

int QVX_G_GksAttributes::GetFillareaStyle() {
    return attributes_->fill_style;
}

void QVX_G_GksAttributes::SetFillareaStyleIndex(int index) {
    attributes_->fill_index = index;
}

int QVX_G_GksAttributes::GetFillareaStyleIndex() {
    return attributes_->fill_index;
}

void QVX_G_GksAttributes::SetFillareaColor(int word) {
    attributes_->set_fill_colour(word);
}

int QVX_G_GksAttributes::GetFillareaColor() {
    return attributes_->fill_colour;
}

void QVX_G_GksAttributes::SetTextColor(int word) {
    attributes_->set_text_colour(word);
}

int QVX_G_GksAttributes::GetTextColor() {
    return attributes_->text_colour;
}

// In the device context's texts, horizontal 1, 2 and 3 mean left, centre and right; vertical 1 is
// top, 4 the base line, and 2, 3 and 5 hang the text by its bottom. For other values the text path
// decides.
void QVX_G_GksAttributes::SetTextAlignment(int horizontal, int vertical) {
    attributes_->align_horizontal = horizontal;
    attributes_->align_vertical = vertical;
}

void QVX_G_GksAttributes::GetTextAlignment(int& horizontal, int& vertical) {
    horizontal = attributes_->align_horizontal;
    vertical = attributes_->align_vertical;
}

// The device context draws path 0 as it stands, 1 reversed, 2 stacked upwards and 3 stacked
// downwards. With another path it draws no characters.
void QVX_G_GksAttributes::SetTextPath(int path) {
    attributes_->text_path = path;
}

int QVX_G_GksAttributes::GetTextPath() {
    return attributes_->text_path;
}

void QVX_G_GksAttributes::SetCharacterExpansion(float expansion) {
    attributes_->char_expansion = expansion;
}

void QVX_G_GksAttributes::SetCharacterSpacing(float spacing) {
    attributes_->char_spacing = spacing;
}

void QVX_G_GksAttributes::GetCharacterDirection(float&, float&, float&, float&) {}

void QVX_G_GksAttributes::SetClipBox(QRect& box) {
    attributes_->clip_box = box;
}

// At 0.25 mm per pixel, 10 pixels give 2.5 mm. Both result pointers are written without a null
// check, so the caller must supply them.
void QVX_G_GksAttributes::GetMMFromPixel(int px, int py, float* mx, float* my) {
    *mx = static_cast<float>(px) * attributes_->mm_per_pixel_x;
    *my = static_cast<float>(py) * attributes_->mm_per_pixel_y;
}

// The casts drop the fraction towards zero: at 0.25 mm per pixel, 2.6 mm is 10.4 and becomes pixel
// 10.
void QVX_G_GksAttributes::GetPixelFromMM(float mx, float my, int* px, int* py) {
    *px = static_cast<int>(mx / attributes_->mm_per_pixel_x);
    *py = static_cast<int>(my / attributes_->mm_per_pixel_y);
}
