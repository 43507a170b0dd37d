/*
 * Keeps the current drawing attributes and turns each change and each drawing call into an item
 * that goes at once to the attached sinks. Drawn lines, markers, areas and texts are not kept, so
 * a sink attached later does not get the earlier ones. Attributes and colours are kept, and
 * attribute_items gives them as items to bring such a sink up to date. Sizes, widths and colour
 * components travel as whole thousandths.
 */
#include "qvx/q/gks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvx::q::gks {
namespace {

/// Markers of scale 1 are this share of the window's width across.
constexpr float marker_share_of_window = 0.005f;

/// `value` in thousandths, rounded; what does not fit an integer is cut to its limits, NaN reads 0.
std::int32_t in_thousandths(float value) {
    // The work is done in double because a float cannot hold the largest 32-bit integer exactly.
    // NaN is sorted out first, as std::clamp would let it through, and the limits are applied
    // before the cast, which is undefined for a value out of range. A width of 0.35 becomes 350.
    const double scaled = std::round(static_cast<double>(value) * thousandths);
    if (std::isnan(scaled)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(scaled, lowest, highest));
}

Item value_item(int code, std::vector<std::int32_t> values) {
    Item item;
    item.code = code;
    item.values = std::move(values);
    return item;
}

Item point_item(int code, std::span<const QVX_Point3d> points) {
    Item item;
    item.code = code;
    item.points.reserve(points.size());
    for (const QVX_Point3d& point : points) {
        // Items are flat: the point's z is dropped and the third field is 0.
        item.points.push_back({point.x, point.y, 0});
    }
    return item;
}

// The workstation travels as the identifier; the values are the colour index, then the components
// in thousandths.
Item colour_item(int workstation, int index, const Rgba& colour) {
    Item item = value_item(item_code::colour_representation, {index});
    item.identifier = workstation;
    for (const float component : colour) {
        item.values.push_back(in_thousandths(component));
    }
    return item;
}

}  // namespace

// Sinks are called in the order they were attached. A sink must not attach or detach from within
// its call, since both change the list this loop is walking.
void Layer::send_to_sinks(const Item& item) const {
    for (const auto& [id, sink] : sinks_) {
        sink(item);
    }
}

Item Layer::line_width_item() const {
    // A width in millimetres takes precedence over the factor and travels under its own item code.
    if (attributes_.line_width_mm) {
        return value_item(item_code::line_width_mm, {in_thousandths(*attributes_.line_width_mm)});
    }
    return value_item(item_code::line_width, {in_thousandths(attributes_.line_width)});
}

// The size is turned into a scale relative to the window: in a window 200 wide a marker of scale 1
// is 0.005 * 200 = 1 across, so size 1 is sent as 1000. A window without width counts as 1 wide,
// which avoids a division by zero.
Item Layer::marker_size_item() const {
    const float width = std::fabs(window_.xmax - window_.xmin);
    const float window_width = width > 0 ? width : 1.0f;
    return value_item(item_code::marker_size,
                      {in_thousandths(attributes_.marker_size / (marker_share_of_window * window_width))});
}

Item Layer::text_alignment_item() const {
    constexpr int interface_top = 2;
    constexpr int device_top = 1;
    const TextAlignment& alignment = attributes_.text_alignment;
    // Only the vertical value 2 is translated, to 1; other values pass as they are.
    return value_item(item_code::text_alignment,
                      {alignment.horizontal, alignment.vertical == interface_top ? device_top : alignment.vertical});
}

// The first vector points up along the characters and the second along the line of text, the first
// turned clockwise by a right angle; both are as long as the character height. Upright text of
// height 3 gives (0, 3) and (3, 0).
Item Layer::char_vectors_item() const {
    const float height = attributes_.char_height;
    const auto [up_x, up_y] = item_up_;
    Item item;
    item.code = item_code::char_vectors;
    item.points = {{up_x * height, up_y * height, 0}, {up_y * height, -up_x * height, 0}};
    return item;
}

void Layer::set_line_colour(int index) {
    attributes_.line_colour = index;
    send_to_sinks(value_item(item_code::line_colour, {index}));
}

void Layer::set_line_type(int type) {
    attributes_.line_type = type;
    send_to_sinks(value_item(item_code::line_type, {type}));
}

void Layer::set_line_width(float factor) {
    attributes_.line_width = factor;
    // Without this, line_width_item would go on sending the millimetres and the new factor would
    // have no effect.
    attributes_.line_width_mm.reset();
    send_to_sinks(line_width_item());
}

void Layer::set_line_width_mm(float millimetres) {
    attributes_.line_width_mm = millimetres;
    send_to_sinks(line_width_item());
}

void Layer::set_marker_colour(int index) {
    attributes_.marker_colour = index;
    send_to_sinks(value_item(item_code::marker_colour, {index}));
}

void Layer::set_marker_type(int type) {
    attributes_.marker_type = type;
    send_to_sinks(value_item(item_code::marker_type, {type}));
}

void Layer::set_marker_size(float size) {
    attributes_.marker_size = size;
    send_to_sinks(marker_size_item());
}

void Layer::set_text_colour(int index) {
    attributes_.text_colour = index;
    send_to_sinks(value_item(item_code::text_colour, {index}));
}

void Layer::set_text_alignment(TextAlignment alignment) {
    attributes_.text_alignment = alignment;
    send_to_sinks(text_alignment_item());
}

void Layer::set_char_height(float height) {
    attributes_.char_height = height;
    send_to_sinks(char_vectors_item());
}

// The attribute keeps the vector as given, while the items use its direction at length 1: (3, 4)
// becomes (0.6, 0.8). A vector of length zero or one that is not finite has no usable direction,
// so the items keep the last good one.
void Layer::set_char_up(float x, float y) {
    attributes_.char_up = {x, y};
    const float length = std::hypot(x, y);
    if (length > 0 && std::isfinite(length)) {
        item_up_ = {x / length, y / length};
    }
    send_to_sinks(char_vectors_item());
}

void Layer::set_fill_style(int style) {
    attributes_.fill_style = style;
    send_to_sinks(value_item(item_code::fill_style, {style}));
}

void Layer::set_fill_colour(int index) {
    attributes_.fill_colour = index;
    send_to_sinks(value_item(item_code::fill_colour, {index}));
}

void Layer::set_colour_representation(int workstation, int index, const Rgba& colour) {
    colours_[{workstation, index}] = colour;
    send_to_sinks(colour_item(workstation, index, colour));
}

void Layer::polyline(std::span<const QVX_Point3d> points) {
    send_to_sinks(point_item(item_code::polyline, points));
}

void Layer::polymarker(std::span<const QVX_Point3d> points) {
    send_to_sinks(point_item(item_code::polymarker, points));
}

void Layer::fill_area(std::span<const QVX_Point3d> points) {
    send_to_sinks(point_item(item_code::fill_area, points));
}

// The position is the item's one point, and the values are the text's code points, not its bytes.
void Layer::text(const QVX_Point3d& position, std::string_view text) {
    Item item = point_item(item_code::text, std::span(&position, 1));
    item.values = code_points_of(text);
    send_to_sinks(item);
}

// The function number travels as the identifier. An escape leaves no state behind, so
// attribute_items does not repeat it.
void Layer::escape(int function) {
    Item item;
    item.code = item_code::escape;
    item.identifier = function;
    send_to_sinks(item);
}

// Builds the items from the same helpers as the setters, so a sink given this list stands where
// one that followed the changes stands. Nothing is sent from here.
std::vector<Item> Layer::attribute_items() const {
    std::vector<Item> items = {
        value_item(item_code::line_colour, {attributes_.line_colour}),
        value_item(item_code::line_type, {attributes_.line_type}),
        line_width_item(),
        value_item(item_code::marker_colour, {attributes_.marker_colour}),
        value_item(item_code::marker_type, {attributes_.marker_type}),
        marker_size_item(),
        value_item(item_code::text_colour, {attributes_.text_colour}),
        text_alignment_item(),
        char_vectors_item(),
        value_item(item_code::fill_style, {attributes_.fill_style}),
        value_item(item_code::fill_colour, {attributes_.fill_colour}),
    };
    for (const auto& [key, colour] : colours_) {
        items.push_back(colour_item(key.first, key.second, colour));
    }
    return items;
}

int Layer::attach(Sink sink) {
    const int id = next_sink_id_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void Layer::detach(int id) {
    std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

// Sinks and the id counter go too: each user has to attach again, and an id from before the reset
// must not be used to detach, as it may by then belong to another sink.
void Layer::reset() {
    *this = Layer();
}

Layer& layer() {
    // Made on first use and never destroyed, so it can still be reached while static objects are
    // torn down at exit.
    static auto* const the_layer = new Layer();
    return *the_layer;
}

}  // namespace qvx::q::gks
