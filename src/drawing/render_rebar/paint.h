#pragma once
// Painting a scene into an image and encoding it.

#include <string>

#include "qvx/gs/vg/scene.h"

class QImage;

namespace qvx::model::cad {

/// Whether the image format asks for JPEG: exactly "jpg" or "jpeg".
bool wants_jpeg(const std::string& image_format);

/// Fits the scene into the whole image and paints it, with a coordinate-system symbol when asked. Creates
/// the process's Qt application on first use (on the offscreen platform when there is no display).
void paint_scene(const gs::vg::Scene& scene, QImage& image, bool show_coordinate_system);

}  // namespace qvx::model::cad
