#pragma once
// What the canvas paints with QPainter over the OpenGL drawing: texts at their pixel size, the axis triad
// and the navigation cube.

#include <QPainter>

#include "qvx/kit3d/camera.h"
#include "render/renderer.h"

namespace qvx::kit3d::detail {

/// Where and how a text goes on the screen: its anchor pixel, its angle counter-clockwise on the screen in
/// degrees, and its size in pixels.
struct TextPlacement {
    Point anchor;
    float degrees = 0;
    float pixel_size = 12;
    bool visible = true;
};

TextPlacement place_text(const PendingText& text, const Projector& projector);
void paint_text(QPainter& painter, const PendingText& text, const Projector& projector);
/// Three axes of 40 pixels in the lower left corner, x red, y green, z blue, turned with the camera.
void paint_axis_triad(QPainter& painter, const Projector& projector);
/// A cube of labelled faces in the upper right corner, turned with the camera.
void paint_navigation_cube(QPainter& painter, const Projector& projector);

}  // namespace qvx::kit3d::detail
