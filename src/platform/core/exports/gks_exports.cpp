// The drawing layer's C face: forwarders to the process's layer.

#include <span>

#include "forward.h"
#include "qvx/q/gks.h"
#include "qvx/q/gks_c_api.h"

using namespace qvx::q::gks;
using qvx::q::exports::guarded_void;

namespace {

std::span<const QVX_Point3d> points_of(const QVX_GksPointList* list) {
    if (!list || !list->points || list->count <= 0) {
        return {};
    }
    return {list->points, static_cast<std::size_t>(list->count)};
}

template <class Value>
void answer(Value* target, Value value) {
    if (target) {
        *target = value;
    }
}

}  // namespace

extern "C" {

void gks_inq_line_colour(int* index) {
    answer(index, layer().attributes().line_colour);
}

void gks_inq_line_width(float* factor) {
    answer(factor, layer().attributes().line_width);
}

void gks_inq_fill_colour(int* index) {
    answer(index, layer().attributes().fill_colour);
}

void gks_inq_fill_style(int* style) {
    answer(style, layer().attributes().fill_style);
}

void gks_inq_text_colour(int* index) {
    answer(index, layer().attributes().text_colour);
}

void gks_inq_char_height(float* height) {
    answer(height, layer().attributes().char_height);
}

void gks_inq_text_align(int* alignment) {
    if (alignment) {
        alignment[0] = layer().attributes().text_alignment.horizontal;
        alignment[1] = layer().attributes().text_alignment.vertical;
    }
}

void gks_set_line_colour(int index) {
    guarded_void([&] { layer().set_line_colour(index); });
}

void gks_set_line_width(float factor) {
    guarded_void([&] { layer().set_line_width(factor); });
}

void gks_set_line_width_mm(float millimetres) {
    guarded_void([&] { layer().set_line_width_mm(millimetres); });
}

void gks_set_line_type(int type) {
    guarded_void([&] { layer().set_line_type(type); });
}

void gks_set_marker_colour(int index) {
    guarded_void([&] { layer().set_marker_colour(index); });
}

void gks_set_marker_size(float size) {
    guarded_void([&] { layer().set_marker_size(size); });
}

void gks_set_marker_type(int type) {
    guarded_void([&] { layer().set_marker_type(type); });
}

void gks_set_text_colour(int index) {
    guarded_void([&] { layer().set_text_colour(index); });
}

void gks_set_char_height(float height) {
    guarded_void([&] { layer().set_char_height(height); });
}

void gks_set_char_up(const float* up) {
    if (up) {
        guarded_void([&] { layer().set_char_up(up[0], up[1]); });
    }
}

void gks_set_text_align(const int* alignment) {
    if (alignment) {
        guarded_void([&] { layer().set_text_alignment({alignment[0], alignment[1]}); });
    }
}

void gks_set_fill_colour(int index) {
    guarded_void([&] { layer().set_fill_colour(index); });
}

void gks_set_fill_style(int style) {
    guarded_void([&] { layer().set_fill_style(style); });
}

void gks_set_colour_rep(int workstation, int index, const float* rgba) {
    if (rgba) {
        guarded_void([&] { layer().set_colour_representation(workstation, index, {rgba[0], rgba[1], rgba[2], rgba[3]}); });
    }
}

void gks_polyline(const QVX_GksPointList* points) {
    guarded_void([&] { layer().polyline(points_of(points)); });
}

void gks_marker(const QVX_GksPointList* points) {
    guarded_void([&] { layer().polymarker(points_of(points)); });
}

void gks_fill_area(const QVX_GksPointList* points) {
    guarded_void([&] { layer().fill_area(points_of(points)); });
}

void gks_text(const QVX_Point3d* position, const char* text) {
    if (position && text) {
        guarded_void([&] { layer().text(*position, text); });
    }
}

void gks_escape(int function, int, const void*) {
    guarded_void([&] { layer().escape(function); });
}
}
