/*
 * Paints one frame of a scene into a caller's image: a temporary view takes its size from the
 * image and copies of the scene's groups and settings, then draws through a QPainter.
 */
#include "paint.h"

#include <QImage>
#include <QPainter>

#include "qvx/gs/vg/qpainter_renderer.h"
#include "qvx/gs/vg/view.h"
#include "qvx/model/cad/picture_support.h"

namespace qvx::model::cad {
namespace {

namespace vg = gs::vg;

vg::Group axes_group() {
    vg::Path path;
    path.axes = vg::Axes{{0.1f, 0.1f}, {1, 0}, {0, 1}, "X", "Y", 10};
    vg::Group group;
    group.paths.push_back(std::move(path));
    return group;
}

}  // namespace

bool wants_jpeg(const std::string& image_format) {
    return image_format == "jpg" || image_format == "jpeg";
}

void paint_scene(const vg::Scene& scene, QImage& image, bool show_coordinate_system) {
    // Comes before any painting, since Qt needs a running application object to draw text.
    ensure_painting_application();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    vg::QPainterRenderer renderer(&painter);
    vg::CommonRendererImpl view;
    view.viewport.width = static_cast<float>(image.width());
    view.viewport.height = static_cast<float>(image.height());
    view.viewport.pixel_ratio = 1;
    view.scene.groups = scene.groups;
    view.scene.settings = scene.settings;
    if (show_coordinate_system) {
        // Added to the view's copy, so the caller's scene never gains the symbol.
        view.scene.groups.push_back(axes_group());
    }
    // Set after the settings are copied, which would otherwise bring back the scene's own rulers
    // and grid.
    view.scene.settings.enable_horizontal_ruler = false;
    view.scene.settings.enable_vertical_ruler = false;
    view.scene.settings.enable_grid = false;
    view.zoom_extents_pending = true;
    view.render_one_frame(&renderer);
    painter.end();
}

}  // namespace qvx::model::cad
