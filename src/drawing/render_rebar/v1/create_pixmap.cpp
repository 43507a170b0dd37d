#include "qvx/model/cad/v1/create_pixmap.h"

#include <QImage>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "drawing.h"
#include "qvx/lua/budget.h"
#include "qvx/model/cad/drawing_cost.h"
#include "qvx/model/cad/picture_support.h"
#include "scripts.h"

namespace quorvex::model::cad::v1 {
namespace {

using qvx::geo::Point3d;
using qvx::geo::PolyCurve3d;
using qvx::geo::Vector3d;

struct End {
    Point3d point;
    Vector3d tangent;
};

End end_of(const PolyCurve3d& curve, bool at_start) {
    End end;
    curve.eval(at_start ? curve.domain().start() : curve.domain().end(), end.point, end.tangent);
    return end;
}

// What drawing the dimensions costs.
qvx::model::cad::DrawingCost dimensions_cost(const BarmarkRenderer& renderer) {
    qvx::model::cad::DrawingCost cost;
    for (const DimensionRecord& record : renderer.dimensions().records()) {
        cost += {1, record.text.size()};
    }
    return cost;
}

// What drawing the bar axis, its fillets and the dimensions that a shape script made costs.
qvx::model::cad::DrawingCost drawing_cost(const BarmarkRenderer& renderer) {
    qvx::model::cad::DrawingCost cost{
        static_cast<std::size_t>(renderer.base_curve().size()) + renderer.fillets().size(), 0};
    return cost += dimensions_cost(renderer);
}

qvx::lua::LimitExceeded no_picture(const std::string& shape, const std::string& why) {
    return qvx::lua::LimitExceeded("No picture of shape " + shape + ": " + why);
}

// Builds the bar's axis, and answers the shape script that built it, if one did.
std::optional<std::filesystem::path> build_axis(BarmarkRenderer& renderer, const Rebar& bar, const std::string& code) {
    const std::string shape = bar.shape_code.has_value() ? *bar.shape_code : std::string();
    if (const auto script = find_script(code, "shapes", shape)) {
        try {
            naming_script(*script, [&] { run_shape_script(renderer, bar, *script); });
            qvx::model::cad::require_drawable(drawing_cost(renderer), *script, qvx::lua::Budget{}.memory_bytes);
        } catch (const qvx::lua::LimitExceeded& exceeded) {
            throw no_picture(shape, exceeded.what());
        }
        return script;
    }
    build_from_geometry(renderer, bar);
    return std::nullopt;
}

// The axis with its corners rounded; a fillet of a curve past the axis names the script that asked for it.
std::unique_ptr<PolyCurve3d> rounded_axis(const BarmarkRenderer& renderer, double radius,
                                          const std::optional<std::filesystem::path>& script) {
    try {
        return fillet_base_curve(renderer, radius);
    } catch (const std::out_of_range& error) {
        if (!script) {
            throw;
        }
        throw std::out_of_range(qvx::model::cad::script_failure(*script, error.what()));
    }
}

// The bar axis as a path; a bar that a script built too far out to be drawn names the script. An arc of a large
// radius is drawn as a polyline of up to some 200,000 points, each painted as a segment is, so the points and the
// dimensions are held to the memory the script that built the bar has, as what it handed over is; a bar of stored
// geometry is held to the same.
QPainterPath drawable_path(const BarmarkRenderer& renderer, const PolyCurve3d& bar_curve, const Rebar& bar,
                           const std::optional<std::filesystem::path>& script) {
    const std::size_t memory = qvx::lua::Budget{}.memory_bytes;
    const qvx::model::cad::DrawingCost dimensions = dimensions_cost(renderer);
    const std::size_t left = memory - std::min(memory, qvx::model::cad::drawing_bytes(dimensions));
    try {
        return curve_to_path(bar_curve, left / qvx::model::cad::bytes_per_drawn_segment);
    } catch (const PathBeyondItsPoints& beyond) {
        if (!script) {
            throw std::runtime_error("the bar's arcs would take more than " +
                                     std::to_string(memory / qvx::model::cad::bytes_per_drawn_segment) +
                                     " points to draw: " + std::to_string(beyond.points));
        }
        try {
            qvx::model::cad::require_drawable({beyond.points + dimensions.segments, dimensions.characters}, *script,
                                              memory);
        } catch (const qvx::lua::LimitExceeded& exceeded) {
            throw no_picture(bar.shape_code.has_value() ? *bar.shape_code : std::string(), exceeded.what());
        }
        throw;
    } catch (const std::runtime_error& error) {
        // A bar the script built beyond what a painter can hold.
        if (!script) {
            throw;
        }
        throw std::runtime_error(qvx::model::cad::script_failure(*script, error.what()));
    }
}

void add_symbol(std::vector<DrawItem>& items, std::optional<DrawItem> item) {
    if (item) {
        items.push_back(std::move(*item));
    }
}

void add_hook(std::vector<DrawItem>& items, const Hook& hook, const std::string& code, const End& end, bool at_start) {
    // Skipped silently, as a hook without its script is.
    if (!qvx::model::cad::drawable_hook_angle(hook.angle)) {
        return;
    }
    const HookGlobals globals{at_start ? -hook.angle : hook.angle, hook.type};
    add_symbol(items, symbol_item(find_script(code, "hooks", hook.type), end.point,
                                  at_start ? end.tangent * -1 : end.tangent, globals));
}

std::vector<DrawItem> draw_list(const BarmarkRenderer& renderer, const PolyCurve3d& bar_curve, const Rebar& bar,
                                const std::string& code, const std::optional<std::filesystem::path>& script) {
    std::vector<DrawItem> items;
    if (!bar_curve.empty()) {
        const End start = end_of(bar_curve, true);
        const End end = end_of(bar_curve, false);
        if (bar.end_treatment_start.has_value()) {
            add_symbol(items, symbol_item(find_script(code, "end_treatment", bar.end_treatment_start->type),
                                          start.point, start.tangent, std::nullopt));
        }
        if (bar.end_treatment_end.has_value()) {
            add_symbol(items, symbol_item(find_script(code, "end_treatment", bar.end_treatment_end->type), end.point,
                                          end.tangent * -1, std::nullopt));
        }
        if (bar.start_hook.has_value()) {
            add_hook(items, *bar.start_hook, code, start, true);
        }
        if (bar.end_hook.has_value()) {
            add_hook(items, *bar.end_hook, code, end, false);
        }
    }
    items.push_back(bar_item(drawable_path(renderer, bar_curve, bar, script)));
    for (const DimensionRecord& record : renderer.dimensions().records()) {
        items.push_back(dimension_item(record));
    }
    return items;
}

// The smallest rectangle holding both, also where one is a line or a point, which QRectF::united leaves out.
QRectF enclosing(const QRectF& a, const QRectF& b) {
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

// The union of the items' boxes; raises when there is nothing with an extent to fit into the picture.
QRectF world_bounds(const std::vector<DrawItem>& items) {
    std::optional<QRectF> box;
    for (const DrawItem& item : items) {
        if (item.world_box) {
            box = box ? enclosing(*box, *item.world_box) : *item.world_box;
        }
    }
    if (!box || !(box->width() > 0 || box->height() > 0)) {
        throw std::runtime_error("no world geometry to render");
    }
    return *box;
}

struct Frame {
    QImage image;
    QTransform view;
    QTransform to_image;
    Surface surface;
};

// QTransform takes a turning element of at most this size for no turn at all, and then maps every point of a
// turned picture onto one.
constexpr double smallest_turning_scale = 1e-12;

Frame frame_for(QRectF box, const CreateImageOptions& options) {
    Frame frame;
    const double width_cm = 100 * (options.width > 0.01 ? options.width : 0.01);
    frame.surface.dpi = options.dpi > 72 ? options.dpi : 72;
    frame.surface.dots_per_metre = frame.surface.dpi / 0.0254;
    const auto scale_for = [&](double world_width) { return (width_cm - 0.8) / world_width * frame.surface.pixels(1); };
    // A bar so large that its turned picture could not be mapped is drawn as it lies.
    if (box.height() > box.width() && scale_for(box.height()) > smallest_turning_scale) {
        frame.view.rotate(-90);
        box = frame.view.mapRect(box);
    }
    const double image_width = frame.surface.pixels(width_cm);
    const double image_height = box.height() / box.width() * image_width + frame.surface.pixels(0.8);
    const double scale = scale_for(box.width());
    // A side of more pixels than an integer holds is no picture that can be made.
    constexpr double largest_side = std::numeric_limits<int>::max();
    if (image_width < largest_side && image_height < largest_side) {
        frame.image = QImage(static_cast<int>(image_width), static_cast<int>(image_height), QImage::Format_ARGB32);
    }
    if (frame.image.isNull()) {
        throw std::runtime_error("the picture is too large to be made");
    }
    frame.image.setDotsPerMeterX(static_cast<int>(frame.surface.dots_per_metre));
    frame.image.setDotsPerMeterY(static_cast<int>(frame.surface.dots_per_metre));
    frame.image.fill(Qt::transparent);
    const QPointF shift = QRectF(frame.image.rect()).center() - box.center() * scale;
    frame.to_image = frame.view * QTransform::fromScale(scale, scale) * QTransform::fromTranslate(shift.x(), shift.y());
    return frame;
}

}  // namespace

std::string create_pixmap(const Rebar& bar, const std::string& code, const CreateImageOptions& options) {
    BarmarkRenderer renderer;
    const auto script = build_axis(renderer, bar, code);
    const double radius = bar.standard_bend_diameter < 1e-5 ? 0.005 : bar.standard_bend_diameter / 2;
    const auto bar_curve = rounded_axis(renderer, radius, script);
    const std::vector<DrawItem> items = draw_list(renderer, *bar_curve, bar, code, script);
    Frame frame = frame_for(world_bounds(items), options);
    qvx::model::cad::ensure_painting_application();
    paint_items(frame.image, items, frame.surface, frame.view, frame.to_image);
    return qvx::model::cad::encode(frame.image, false);
}

}  // namespace quorvex::model::cad::v1
