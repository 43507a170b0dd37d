#include "qvx/model/cad/create_pixmap.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "insertion.h"
#include "paint.h"
#include "qvx/gs/vg/view.h"
#include "qvx/gs/vg/xform.h"
#include "qvx/log/log.h"
#include "qvx/model/cad/picture_support.h"
#include "script_host.h"
#include "shape_commands.h"
#include "stored_geometry.h"

namespace qvx::model::cad {
namespace {

namespace vg = gs::vg;
namespace model = ::quorvex::model::cad;

// The picture's size on paper and its resolution, with their floors.
struct Resolution {
    double width_cm;
    double dpi;
    double dots_per_metre;
};

Resolution resolution_of(const model::CreateImageOptions& options) {
    const double width = options.width > 0.01 ? options.width : 0.01;
    const double dpi = options.dpi > 72 ? options.dpi : 72;
    return {100 * width, dpi, dpi / 0.0254};
}

// Draws the bar into `state`, setting `script` to the shape script that drew it, if any; false, with the reason
// logged, when it has no picture.
bool draw_shape(ShapeScriptState& state, const model::Rebar& bar, const std::string& code_folder,
                const model::CreateImageOptions& options, const ::qvx::units::FormatOptionsCollection& formats,
                std::optional<std::filesystem::path>& script_used) {
    const std::string code = bar.shape_code.has_value() ? *bar.shape_code : std::string();
    const auto script = script_path(code_folder, "shapes", code);
    auto text = script ? read_script(*script) : nullptr;
    // A script that is there but cannot be read is still run, so that Lua logs why; only a bar without one
    // falls back to its stored geometry.
    if (script && (text || script_exists(*script))) {
        try {
            ScriptRun run;
            set_shape_globals(run.state(), state, bar, options, formats);
            run.run_file(*script, std::move(text));
            require_drawable(drawing_cost(state), *script, script_budget.memory_bytes);
        } catch (const lua::LimitExceeded& exceeded) {
            throw lua::LimitExceeded("No picture of shape " + code + ": " + exceeded.what());
        }
        script_used = script;
        return true;
    }
    if (const auto beyond = beyond_single_precision(bar.geometry)) {
        QVX_LOG(3) << "create_pixmap: no picture of bar " << code << ": its stored length or radius " << *beyond
                   << " reaches beyond single precision, which the picture is drawn in";
        return false;
    }
    if (const auto refused =
            draw_stored_geometry(state, bar.geometry, options.noshape_autogenerate_angle_dimensions_at_kink)) {
        QVX_LOG(3) << "create_pixmap: no picture of bar " << code << ": its stored path reaches beyond single "
                   << "precision, which the picture is drawn in (" << *refused << ")";
        return false;
    }
    return true;
}

// The bar's group: the text-only style, the callout style, the 0.4 mm stroke, then dimensions and curve.
struct BarGroup {
    vg::Group group;
    std::int32_t text_style = 0;
    std::int32_t callout_style = 1;
};

BarGroup bar_group(double dots_per_metre) {
    BarGroup bar;
    vg::DimensionStyle text_only;
    text_only.show_arrows = false;
    text_only.show_dim_line = false;
    text_only.show_extension_lines = false;
    vg::DimensionStyle callout;
    callout.show_arrows = false;
    callout.show_ticks = true;
    callout.arrow_size = 20;
    bar.group.dimstyles = {text_only, callout};
    bar.group.strokes.push_back(vg::Stroke{static_cast<float>(0.0004 * dots_per_metre), vg::RGBA{0, 0, 0, 1}});
    return bar;
}

// The master curve of `state` with its requests resolved into `bar`'s group; a request for a segment past the
// curve names the script that made it.
vg::PolyCurve2d resolved_curve(ShapeScriptState& state, BarGroup& bar, double standard_bend_diameter,
                               const std::optional<std::filesystem::path>& script) {
    try {
        return resolve_requests(state, bar.group, bar.text_style, bar.callout_style, standard_bend_diameter);
    } catch (const std::out_of_range& error) {
        if (!script) {
            throw;
        }
        throw std::out_of_range(script_failure(*script, error.what()));
    }
}

void insert_ends(const InsertionContext& context, const model::Rebar& bar) {
    if (bar.start_hook.has_value()) {
        insert_hook(context, *bar.start_hook, true);
    }
    if (bar.end_hook.has_value()) {
        insert_hook(context, *bar.end_hook, false);
    }
    if (bar.end_treatment_start.has_value()) {
        insert_end_treatment(context, bar.end_treatment_start->type, true);
    }
    if (bar.end_treatment_end.has_value()) {
        insert_end_treatment(context, bar.end_treatment_end->type, false);
    }
}

vg::Box turned_box(const vg::Box& box, const vg::Xform& turn) {
    vg::Box result{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const vg::Point corner : {vg::Point{box.xmin, box.ymin}, vg::Point{box.xmax, box.ymin},
                                   vg::Point{box.xmin, box.ymax}, vg::Point{box.xmax, box.ymax}}) {
        const vg::Point p = vg::apply(turn, corner);
        result = {std::min(result.xmin, p.x), std::min(result.ymin, p.y), std::max(result.xmax, p.x),
                  std::max(result.ymax, p.y)};
    }
    return result;
}

// Whether a drawing within `bounds` is higher than wide, and so turned by a quarter. A square one is not, whatever
// its legs' float steps and a leg of no length left out at its start (1e-8 in a bar of 1 mm) make of its bounds: it
// is drawn the same way at every size and wherever its script starts it. Far from the origin the float steps grow
// with the coordinates, as the bends' tolerance does.
bool taller_than_wide(const vg::Box& bounds) {
    constexpr double square_within = 1e-5;
    constexpr double coordinate_steps_within = 1e-6;
    const double w = static_cast<double>(bounds.xmax) - bounds.xmin;
    const double h = static_cast<double>(bounds.ymax) - bounds.ymin;
    const double largest_coordinate =
        std::max({std::abs(bounds.xmin), std::abs(bounds.xmax), std::abs(bounds.ymin), std::abs(bounds.ymax)});
    return h - w > std::max(square_within * h, coordinate_steps_within * largest_coordinate);
}

// A picture of up to this many bytes is painted into pixels that the thread keeps for its next picture, so
// that each picture does not map and clear fresh memory; a larger one has pixels of its own.
constexpr std::size_t largest_kept_pixels = 16 << 20;

// An uninitialised ARGB32 image, or a null one if it cannot be had. It lives until the thread's next call.
QImage blank_image(int width, int height) {
    constexpr std::size_t bytes_per_pixel = 4;
    if (width <= 0 || height <= 0 ||
        static_cast<std::size_t>(width) > largest_kept_pixels / bytes_per_pixel / static_cast<std::size_t>(height)) {
        return QImage(width, height, QImage::Format_ARGB32);
    }
    const std::size_t bytes = bytes_per_pixel * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    thread_local std::vector<uchar> pixels;
    if (pixels.size() < bytes) {
        pixels.resize(bytes);
    }
    return QImage(pixels.data(), width, height, QImage::Format_ARGB32);
}

}  // namespace

std::string create_pixmap(const model::Rebar& bar, const std::string& code_folder,
                          const model::CreateImageOptions& options,
                          const ::qvx::units::FormatOptionsCollection& formats) {
    QVX_LOG(0) << "create_pixmap: " << (bar.shape_code.has_value() ? *bar.shape_code : std::string());
    const Resolution resolution = resolution_of(options);
    ShapeScriptState state;
    std::optional<std::filesystem::path> script;
    if (!draw_shape(state, bar, code_folder, options, formats, script)) {
        return {};
    }

    vg::Scene scene;
    BarGroup main = bar_group(resolution.dots_per_metre);
    vg::PolyCurve2d curve = resolved_curve(state, main, bar.standard_bend_diameter, script);
    vg::append_curve(main.group, curve, 0);
    scene.groups.push_back(std::move(main.group));

    auto bounds = vg::CommonRendererImpl::scene_bounds(scene.groups);
    if (!bounds) {
        return {};
    }
    double w = static_cast<double>(bounds->xmax) - bounds->xmin;
    double h = static_cast<double>(bounds->ymax) - bounds->ymin;
    const auto scale = static_cast<float>(0.2 * std::max(w, h));
    insert_ends({resolution.dpi, resolution.dots_per_metre, code_folder, scale, scale, std::move(curve),
                 state.mastercurve.curve, &scene},
                bar);

    if (taller_than_wide(*bounds)) {
        const vg::Xform turn = vg::rotation(-1.5707964f);
        for (auto& group : scene.groups) {
            group = vg::CommonRendererImpl::transform_group(group, turn);
        }
        bounds = turned_box(*bounds, turn);
        w = static_cast<double>(bounds->xmax) - bounds->xmin;
        h = static_cast<double>(bounds->ymax) - bounds->ymin;
    }
    if (!(w > 0)) {
        return {};  // a single point has no picture
    }
    const double width_px = resolution.dots_per_metre * resolution.width_cm * 0.01;
    const double height_px = (std::max(0.25, h / w) * resolution.width_cm + 0.4) * resolution.dots_per_metre * 0.01;
    QVX_LOG(0) << "image size " << width_px << "[px] x " << height_px << "[px] with dpi=" << resolution.dpi;

    constexpr double largest_side = std::numeric_limits<int>::max();
    QImage image;
    if (width_px < largest_side && height_px < largest_side) {
        image = blank_image(static_cast<int>(width_px), static_cast<int>(height_px));
    }
    if (image.isNull()) {
        QVX_LOG(3) << "create_pixmap: no picture of " << width_px << " x " << height_px << " pixels can be made";
        return {};
    }
    const int dots = static_cast<int>(resolution.dots_per_metre);
    image.setDotsPerMeterX(dots);
    image.setDotsPerMeterY(dots);
    const bool jpeg = wants_jpeg(options.image_format);
    image.fill(jpeg ? Qt::white : Qt::transparent);
    paint_scene(scene, image, options.show_coordinate_system);
    return encode(image, jpeg);
}

}  // namespace qvx::model::cad
