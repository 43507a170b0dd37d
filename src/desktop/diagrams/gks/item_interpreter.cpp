/*
 * Turns one stored drawing item, given as an integer head, a value array and a point array, into a
 * call on an ItemTarget. interpret_item clears the status field, view_of wraps the raw arrays in
 * spans sized by the head's counts, and interpret chooses the target call by the item code. Cases
 * that index into values or points check the counts first, so a short item is refused without
 * touching the target. Nothing is kept here between calls; attributes last only as far as the
 * target stores them.
 */
#include "gks/item_interpreter.h"

#include <array>
#include <cmath>

#include "qvx/q/gks_items.h"

namespace qvx::g::gks {
namespace {

namespace code = qvx::q::gks::item_code;

/// Head fields.
constexpr int head_code = 0;
// The fields are positions in the caller's head array, which must hold at least six integers
// because the identifier at position 5 is read for every item.
constexpr int head_points = 1;
constexpr int head_status = 2;
constexpr int head_values = 3;
constexpr int head_identifier = 5;

/// The codes that are accepted and change nothing: workstation control, reserved, cell arrays, bundle
/// indices, fonts, pattern size and reference, aspect sources, clipping and segments.
constexpr int accepted_codes[] = {1, 2, 3, 4, 6, 10, 15, 21, 25, 29, 30, 37, 41, 42, 43, 61, 81, 82, 83, 84};

/// The smallest number of colour-representation values: index, red, green, blue.
constexpr std::size_t colour_values = 4;

// Fractions are stored as whole thousandths: 1500 stands for 1.5.
float real_of(std::int32_t thousandths) {
    return static_cast<float>(thousandths) / qvx::q::gks::thousandths;
}

// The spans borrow the caller's arrays, so a View must not outlive the call that made it.
struct View {
    int code;
    int identifier;
    std::span<const std::int32_t> values;
    std::span<const VDI_Koord> points;

    bool has(std::size_t value_count, std::size_t point_count = 0) const {
        return values.size() >= value_count && points.size() >= point_count;
    }
    // Requires has(4) to have succeeded, as it indexes without a check of its own.
    std::array<std::int32_t, 4> four_values() const { return {values[0], values[1], values[2], values[3]}; }
};

// A zero or negative count, or a null array, becomes an empty span, so has() then refuses items
// that need data. A positive count is taken at its word: the array must really be that long.
View view_of(const int* head, const int* values, const VDI_Koord* points) {
    const auto value_count = head[head_values] > 0 && values ? static_cast<std::size_t>(head[head_values]) : 0;
    const auto point_count = head[head_points] > 0 && points ? static_cast<std::size_t>(head[head_points]) : 0;
    return {head[head_code], head[head_identifier], {values, value_count}, {points, point_count}};
}

bool finite(const VDI_Koord& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

/// Character vectors give a text its direction and, by the height vector's length, its size: both must be
/// numbers, and so must that length, which overflows for components near the largest float.
bool usable_vectors(const VDI_Koord& height, const VDI_Koord& width) {
    return finite(height) && finite(width) && std::isfinite(std::hypot(height.x, height.y));
}

bool is_accepted(int item_code) {
    for (const int accepted : accepted_codes) {
        if (accepted == item_code) {
            return true;
        }
    }
    return false;
}

/// Runs an attribute item that needs `count` values; false when the item has fewer.
template <class Apply>
bool with_values(const View& item, std::size_t count, Apply apply) {
    // Once the count suffices the item is reported as done, whatever the target makes of the
    // values. Surplus values are ignored.
    if (!item.has(count)) {
        return false;
    }
    apply();
    return true;
}

// The result is false for an unknown code or too little data; drawing primitives and a few
// settings pass on the target's own answer.
bool interpret(ItemTarget& target, const View& item) {
    switch (item.code) {
        case code::polyline:
            return target.polyline(item.points);
        case code::polymarker:
            return target.polymarker(item.points);
        case code::text: {
            // Only the position is required. An item without values still reaches the target, with
            // whatever text_of makes of an empty span.
            if (!item.has(0, 1)) {
                return false;
            }
            const std::u32string text = qvx::q::gks::text_of(item.values);
            return target.text(item.points[0], QString::fromUcs4(text.data(), static_cast<int>(text.size())));
        }
        case code::fill_area:
            return target.fill_area(item.points);
        case code::gdp:
            return target.gdp(item.identifier, item.points);
        case code::line_type:
            return with_values(item, 1, [&] { target.line_type(item.values[0]); });
        case code::line_width:
            return with_values(item, 1, [&] { target.line_width(real_of(item.values[0])); });
        case code::line_colour:
            return with_values(item, 1, [&] { target.line_colour(item.values[0]); });
        case code::marker_type:
            return with_values(item, 1, [&] { target.marker_type(item.values[0]); });
        case code::marker_size:
            return with_values(item, 1, [&] { target.marker_scale(real_of(item.values[0])); });
        case code::marker_colour:
            return with_values(item, 1, [&] { target.marker_colour(item.values[0]); });
        case code::char_expansion:
            return with_values(item, 1, [&] { target.char_expansion(real_of(item.values[0])); });
        case code::char_spacing:
            return with_values(item, 1, [&] { target.char_spacing(real_of(item.values[0])); });
        case code::text_colour:
            return with_values(item, 1, [&] { target.text_colour(item.values[0]); });
        case code::char_vectors:
            if (!item.has(0, 2) || !usable_vectors(item.points[0], item.points[1])) {
                return false;
            }
            target.char_vectors(item.points[0], item.points[1]);
            return true;
        case code::text_path:
            return with_values(item, 1, [&] { target.text_path(item.values[0]); });
        case code::text_alignment:
            return with_values(item, 2, [&] { target.text_alignment(item.values[0], item.values[1]); });
        case code::fill_style:
            return with_values(item, 1, [&] { target.fill_style(item.values[0]); });
        case code::fill_style_index:
            return with_values(item, 1, [&] { target.fill_style_index(item.values[0]); });
        case code::fill_colour:
            return with_values(item, 1, [&] { target.fill_colour(item.values[0]); });
        case code::line_width_mm:
            // Unlike the other attributes this returns the target's answer, so a target can
            // decline widths in millimetres.
            return item.has(1) && target.line_width_mm(real_of(item.values[0]));
        case code::colour_representation:
            return with_values(item, colour_values, [&] { target.colour_representation(item.values); });
        case code::window:
            // Two points take precedence over values. In the value form the corners are picked
            // crosswise: {0, 100000, 0, 50000} gives the corners (0, 0) and (100, 50).
            if (item.has(0, 2))
                return target.window(item.points[0], item.points[1]);
            // Report files hold the window as xmin, xmax, ymin and ymax in thousandths.
            return item.has(4) && target.window({real_of(item.values[0]), real_of(item.values[2])},
                                                {real_of(item.values[1]), real_of(item.values[3])});
        case code::viewport:
            return with_values(item, 4, [&] { target.viewport(item.four_values()); });
        case code::picture_size:
            return item.has(4) && target.picture_size(item.four_values());
        default:
            // Separates codes that are deliberately without effect, which succeed, from unknown
            // ones, which fail.
            return is_accepted(item.code);
    }
}

}  // namespace

bool interpret_item(ItemTarget& target, int* head, const int* values, const VDI_Koord* points) {
    if (!head) {
        return false;
    }
    // Cleared before the item is examined, so refused items have status 0 too; failure shows only
    // in the return value.
    head[head_status] = 0;
    return interpret(target, view_of(head, values, points));
}

}  // namespace qvx::g::gks
