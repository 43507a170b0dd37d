#pragma once
// The C face of the drawing layer (qvx/q/gks.h), as the drawing back ends call it. Each call forwards to
// the process's layer; its rules hold. Null pointers are ignored: an inquiry leaves nothing, a setter or an
// output does nothing.

#include "qvx/q/drawing_types.h"

/// A list of points as the outputs take it: the count, then (at the next 8-byte boundary) the first point.
struct QVX_GksPointList {
    int count;
    const QVX_Point3d* points;
};

extern "C" {

#define QVX_Q_GKS_API __attribute__((visibility("default")))

/* Inquiries: the current value into the argument. */
QVX_Q_GKS_API void gks_inq_line_colour(int* index);
QVX_Q_GKS_API void gks_inq_line_width(float* factor);
QVX_Q_GKS_API void gks_inq_fill_colour(int* index);
QVX_Q_GKS_API void gks_inq_fill_style(int* style);
QVX_Q_GKS_API void gks_inq_text_colour(int* index);
QVX_Q_GKS_API void gks_inq_char_height(float* height);
/* alignment[0] horizontal, alignment[1] vertical. */
QVX_Q_GKS_API void gks_inq_text_align(int* alignment);

/* Setters. */
QVX_Q_GKS_API void gks_set_line_colour(int index);
QVX_Q_GKS_API void gks_set_line_width(float factor);
QVX_Q_GKS_API void gks_set_line_width_mm(float millimetres);
QVX_Q_GKS_API void gks_set_line_type(int type);
QVX_Q_GKS_API void gks_set_marker_colour(int index);
QVX_Q_GKS_API void gks_set_marker_size(float size);
QVX_Q_GKS_API void gks_set_marker_type(int type);
QVX_Q_GKS_API void gks_set_text_colour(int index);
QVX_Q_GKS_API void gks_set_char_height(float height);
/* up[0], up[1]: the up vector of texts. */
QVX_Q_GKS_API void gks_set_char_up(const float* up);
QVX_Q_GKS_API void gks_set_text_align(const int* alignment);
QVX_Q_GKS_API void gks_set_fill_colour(int index);
QVX_Q_GKS_API void gks_set_fill_style(int style);
/* rgba: red, green, blue, alpha from 0 to 1. */
QVX_Q_GKS_API void gks_set_colour_rep(int workstation, int index, const float* rgba);

/* Outputs. */
QVX_Q_GKS_API void gks_polyline(const QVX_GksPointList* points);
QVX_Q_GKS_API void gks_marker(const QVX_GksPointList* points);
QVX_Q_GKS_API void gks_fill_area(const QVX_GksPointList* points);
/* text: UTF-8, NUL-terminated. */
QVX_Q_GKS_API void gks_text(const QVX_Point3d* position, const char* text);
/* The escape `function` (300, 301, ...); the other two arguments are not used. */
QVX_Q_GKS_API void gks_escape(int function, int unused_count, const void* unused_data);
}
