/*
 * Runs a hook or end-treatment script in a Lua state of its own, where it fills a QPainterPath,
 * and wraps that path in a draw item painted later. The path is checked for size and cut to a
 * finite square while the item is built; its placement in pixels waits until the painter and the
 * surface are known. Script failures leave here with the script's path in their message.
 */
#include <QPainter>
#include <cmath>
#include <lua.hpp>

#include "angles.h"
#include "bindings.h"
#include "qvx/lua/binder.h"
#include "qvx/lua/budget.h"
#include "qvx/model/cad/drawing_cost.h"
#include "qvx/model/cad/picture_support.h"
#include "qvx/model/cad/v1/script_state.h"
#include "scripts.h"

namespace quorvex::model::cad::v1 {

std::optional<std::filesystem::path> find_script(const std::string& code, const char* folder,
                                                 const std::string& name) {
    auto path = qvx::model::cad::script_path(code, folder, name);
    if (!path || std::filesystem::status(*path).type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    return path;
}

void naming_script(const std::filesystem::path& script, const std::function<void()>& run) {
    // Handlers are tried in order, so the budget error comes first and keeps its type; exceptions
    // of other kinds pass through unchanged.
    try {
        run();
    } catch (const qvx::lua::LimitExceeded& exceeded) {
        throw qvx::lua::LimitExceeded(qvx::model::cad::script_failure(script, exceeded.what()));
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(qvx::model::cad::script_failure(script, error.what()));
    }
}

std::optional<DrawItem> symbol_item(const std::optional<std::filesystem::path>& script, const qvx::geo::Point3d& at,
                                    const qvx::geo::Vector3d& direction, const std::optional<HookGlobals>& hook) {
    if (!script) {
        return std::nullopt;
    }
    QPainterPath path;
    {
        // The state holds a reference to the path, so the path is declared outside this block and
        // outlives it.
        ScriptState lua;
        register_path_module(lua);
        qvx::lua::push_reference(lua, path);
        lua_setglobal(lua, "p");
        lua.run_string(symbol_glue);
        // Without a hook, ANGLE and TYPE stay nil in the script.
        if (hook) {
            lua_pushnumber(lua, hook->angle);
            lua_setglobal(lua, "ANGLE");
            lua_pushlstring(lua, hook->type.data(), hook->type.size());
            lua_setglobal(lua, "TYPE");
        }
        naming_script(*script, [&] { lua.run_file(*script); });
    }
    qvx::model::cad::require_drawable({static_cast<std::size_t>(path.elementCount()), 0}, *script,
                                      qvx::lua::Budget{}.memory_bytes);
    // The painter leaves out a line reaching some 1e18 cm out, though it crosses the picture. No picture that can be
    // made (2^31 pixels at 72 dpi, 7.6e7 cm) reaches this far from the bar's end, so what lies beyond is cut away.
    constexpr double farthest_cm = 1e9;
    path = cut_to(path, QRectF(QPointF(-farthest_cm, -farthest_cm), QPointF(farthest_cm, farthest_cm)));
    // Only x and y count: direction (0, 1) gives 90 degrees, and a zero vector gives 0.
    const double angle = std::atan2(direction.y(), direction.x()) * radians_to_degrees;
    const QPointF point(at.x(), at.y());
    return DrawItem{std::nullopt, [path, point, angle](QPainter& painter, const Surface& surface,
                                                       const QTransform& view, const QTransform& to_image) {
                        const double per_cm = surface.pixels(1);
                        const QPointF end = to_image.map(point);
                        // Qt applies the left factor first: turn, scale, then shift. At 90
                        // degrees, 40 pixels per cm and an end at (100, 50), the point (1, 0)
                        // becomes (0, 1), (0, 40) and finally (100, 90).
                        const QTransform place = QTransform().rotate(angle) * QTransform::fromScale(per_cm, per_cm) *
                                                 QTransform::fromTranslate(end.x(), end.y());
                        painter.setPen(line_pen(surface));
                        // The path is mapped instead of the painter, so the scale does not widen
                        // the pen.
                        painter.drawPath(place.map(view.map(path)));
                    }};
}

}  // namespace quorvex::model::cad::v1
