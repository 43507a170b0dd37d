#include "shape_commands.h"

#include <boost/locale/encoding_utf.hpp>
#include <cmath>
#include <locale>
#include <lua.hpp>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "qvx/lua/binder.h"
#include "qvx/units/collection_format_provider.h"
#include "qvx/units/converter.h"
#include "qvx/units/parser.h"
#include "qvx/units/unit_provider.h"

namespace qvx::model::cad {

std::size_t held_extra(const DimensionLine& line) {
    return lua::extra_bytes(line.text);
}

std::size_t held_extra(const SegmentDimensionRequest& request) {
    return lua::extra_bytes(request.text);
}

namespace {

namespace vg = gs::vg;
namespace units = ::qvx::units::v1;
using lua::Loose;
using lua::Whole;

constexpr int geo_length = 1001;
constexpr int feet_and_inches = 215;
constexpr int fractional_inches = 216;

void set_number(lua_State* lua, const char* name, double value) {
    lua_pushnumber(lua, value);
    lua_setglobal(lua, name);
}

void set_parameters(lua_State* lua, const ::quorvex::model::cad::RebarParams& p, const char* suffix) {
    const std::pair<const char*, const bond::nullable<double>*> fields[] = {
        {"A", &p.a}, {"B", &p.b}, {"C", &p.c}, {"D", &p.d}, {"E", &p.e}, {"F", &p.f}, {"R", &p.r}};
    for (const auto& [name, field] : fields) {
        if (field->has_value()) {
            set_number(lua, (std::string(name) + suffix).c_str(), **field);
        }
    }
}

void set_hook_angle(lua_State* lua, const char* name, const bond::nullable<::quorvex::model::cad::Hook>& hook) {
    if (!hook.has_value()) {
        return;
    }
    lua_newtable(lua);
    lua_pushnumber(lua, static_cast<float>(hook->angle * radians_to_degrees));
    lua_setfield(lua, -2, "angle");
    lua_setglobal(lua, name);
}

// Up to this many revolutions the degrees of a turn in radians hold it to well below the floats' steps; beyond,
// the product's rounding alone turns a line by degrees (23 at 1e16 radians).
constexpr double revolutions_held_in_degrees = 1e6;

// Radians in degrees as they are, or within half a revolution, exactly, where the degrees could not hold them, so
// that a turn of any number of revolutions points where it should.
double degrees_of_radians(double radians) {
    if (std::abs(radians) > revolutions_held_in_degrees * 2 * std::numbers::pi)
        return std::atan2(std::sin(radians), std::cos(radians)) * radians_to_degrees;
    return radians * radians_to_degrees;
}

void set_angle_table(lua_State* lua) {
    lua_newtable(lua);
    lua::push_function(lua, "angle.degrees", [](double x) { return x; });
    lua_setfield(lua, -2, "degrees");
    lua::push_function(lua, "angle.radians", [](double x) { return degrees_of_radians(x); });
    lua_setfield(lua, -2, "radians");
    lua_setglobal(lua, "angle");
}

// A form that records into `list`, which counts against the run's memory.
template <class F, class E>
lua::Overload recording(std::vector<E>& list, F form) {
    return lua::appending_for_run(std::move(form), [&list]() -> const std::vector<E>& { return list; });
}

void set_commands(lua_State* lua, ShapeScriptState& state) {
    auto& maker = state.mastercurve;
    auto& segments = maker.curve.segments;
    lua::set_function(lua, "line",
                      recording(segments, [&maker](double length) { maker.line_along(static_cast<float>(length)); }),
                      recording(segments, [&maker](double length, double degrees) {
                          maker.rotate_direction(geo::v2::turn_in_radians(degrees));
                          maker.line_along(static_cast<float>(length));
                      }));
    lua::set_function(lua, "arc", recording(segments, [&maker](double length, double radius) {
                          // The length of a half turn of radius 2e38 is beyond the floats, its turn is not: there it
                          // is taken in double, elsewhere in floats as always.
                          const float in_floats = static_cast<float>(length) / static_cast<float>(radius);
                          const float turn = -(
                              std::isinf(static_cast<float>(length)) ? static_cast<float>(length / radius) : in_floats);
                          maker.arc_along(std::abs(static_cast<float>(radius)), turn);
                      }));
    lua::set_function(lua, "set_base_line", lua::loose([&state](Loose segment) {
                          set_base_line(state, lua::detail::rounded_integer(segment.value));
                      }));
    lua::set_function(
        lua, "linear_dimension",
        recording(state.linear_dimension_requests,
                  [&state](Whole segment, const std::string& text) {
                      state.linear_dimension_requests.push_back({segment.value, text});
                  }),
        recording(state.dimension_lines, [&state](const vg::Point& p1, const vg::Point& p2, const std::string& text) {
            // A point that is no number or lies beyond the floats would leave the dimension out of the picture.
            for (const vg::Point& p : {p1, p2}) {
                geo::v2::require_finite(p.x, "dimension point");
                geo::v2::require_finite(p.y, "dimension point");
            }
            state.dimension_lines.push_back({p1, p2, text});
        }));
    lua::set_function(
        lua, "radial_dimension",
        recording(state.radial_dimension_requests, [&state](std::int32_t segment, const std::string& text) {
            state.radial_dimension_requests.push_back({segment, text});
        }));
    lua::set_function(
        lua, "arc_length_dimension",
        recording(state.arc_length_dimension_requests, [&state](std::int32_t segment, const std::string& text) {
            state.arc_length_dimension_requests.push_back({segment, text});
        }));
    lua::set_function(lua, "fillet",
                      recording(state.fillet_requests, lua::loose([&state](Loose a, Loose b, Loose radius) {
                                    const auto first = lua::detail::rounded_integer(a.value);
                                    const auto second = lua::detail::rounded_integer(b.value);
                                    // Else the corner would be drawn as if no fillet had been asked for.
                                    const auto rounded = static_cast<float>(radius.value);
                                    geo::v2::require_finite(rounded, "fillet radius");
                                    if (rounded < 0) {
                                        throw std::invalid_argument("fillet radius must not be negative");
                                    }
                                    if (static_cast<std::int64_t>(second) == static_cast<std::int64_t>(first) + 1) {
                                        state.fillet_requests.push_back({first, rounded});
                                    }
                                })));
}

std::unique_ptr<units::IParser> length_formatter(const units::IUnitProvider& units_provider,
                                                 const units::IFormatProvider& formats,
                                                 const units::IConverter& converter) {
    const int shown = static_cast<int>(formats.proxy_unit(units::unit_id(geo_length)));
    if (shown == feet_and_inches) {
        return std::make_unique<units::FeetAndFractionalInchesParser>(units_provider, formats, converter);
    }
    if (shown == fractional_inches) {
        return std::make_unique<units::FractionalInchesParser>(units_provider, formats, converter);
    }
    return std::make_unique<units::Parser>(units_provider, formats, converter);
}

}  // namespace

std::string param_to_text(double value, const std::string& text,
                          const ::quorvex::model::cad::CreateImageOptions& options,
                          const ::qvx::units::FormatOptionsCollection& collection) {
    // A value that is not finite has no length to show: the bar's picture keeps the name, as the first picture does,
    // rather than a "nan mm" a bender would read.
    if (options.dim_text_style != ::quorvex::model::cad::UseFormattedValue || !std::isfinite(value)) {
        return text;
    }
    const units::CollectionFormatProvider formats(collection);
    const units::QuorvexUnitProvider units_provider;
    const units::Converter converter(units_provider);
    if (!formats.has_format(units::unit_id(geo_length))) {
        return text;
    }
    const auto formatter = length_formatter(units_provider, formats, converter);
    const std::wstring shown = formatter->format({units::unit_id(geo_length), value}, std::locale());
    return boost::locale::conv::utf_to_utf<char>(shown, boost::locale::conv::skip);
}

void set_shape_globals(lua_State* lua, ShapeScriptState& state, const ::quorvex::model::cad::Rebar& bar,
                       const ::quorvex::model::cad::CreateImageOptions& options,
                       const ::qvx::units::FormatOptionsCollection& formats) {
    set_parameters(lua, bar.parameters_exact, "");
    set_parameters(lua, bar.parameters_rounded, "_rounded");
    const double diameter = bar.standard_bend_diameter < 1e-5 ? 0.01 : bar.standard_bend_diameter;
    set_number(lua, "effective_bend_diameter", diameter);
    set_number(lua, "effective_bend_radius", diameter / 2);
    lua::push_reference(lua, state.mastercurve);
    lua_setglobal(lua, "mastercurve");
    set_angle_table(lua);
    set_hook_angle(lua, "start_hook", bar.start_hook);
    set_hook_angle(lua, "end_hook", bar.end_hook);
    set_commands(lua, state);
    lua::set_function(lua, "param_to_text", lua::loose([&options, &formats](Loose value, const std::string& text) {
                          return param_to_text(value.value, text, options, formats);
                      }));
}

}  // namespace qvx::model::cad
