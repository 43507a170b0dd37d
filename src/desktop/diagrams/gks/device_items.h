#pragma once
// The one reading of drawing items onto a device. The items that both devices read alike go through the
// device's own setters and primitives, whose rules (line and marker types, colour words, widths) are those of
// the items; where the devices differ, `ItemRules<Device>` decides:
//
// | item                     | painter device             | device context              | extended context     |
// |--------------------------|----------------------------|-----------------------------|----------------------|
// | 13 text                  | drawn whole                | drawn whole                 | at most 1023 units   |
// | 34 character vectors     | height and text angle      | height                      | height and angle     |
// | 35 text path             | ignored                    | kept                        | kept                 |
// | 44 line width in mm      | kept                       | refused (false)             | refused (false)      |
// | 56 colour representation | with alpha (fifth value)   | opaque                      | opaque               |
// | 72 viewport              | y from the top             | y up from the clip box      | y up from the clip box |
// | 73 picture size          | kept                       | refused (false)             | refused (false)      |

#include <algorithm>
#include <cmath>

#include "gks/conventions.h"
#include "gks/item_interpreter.h"

namespace qvx::g::gks {

/// What one kind of device does with the items of the table above; specialised beside each device.
template <class Device>
struct ItemRules;

/// Pixels of a length in millimetres.
inline int pixels_of_mm(std::int32_t millimetres, float mm_per_pixel) {
    return whole_units(static_cast<float>(millimetres) / mm_per_pixel);
}

/// A colour component in thousandths as 0 to 1. The thousandths stand for every value that rounds to them, and
/// the top of that range is taken, so that the devices' truncation to a byte gives back a byte written as
/// byte / 255 (at the nearer end, 125 of the 256 bytes read one lower). A component beyond 0 to 1000 counts as
/// the nearer end: the byte of a larger one would start again from 0.
inline float component_of(std::int32_t thousandths) {
    constexpr double half_thousandth = 0.5;
    constexpr std::int32_t whole = 1000;
    return static_cast<float>((std::clamp(thousandths, 0, whole) + half_thousandth) / whole);
}

template <class Device>
class DeviceItems final : public ItemTarget {
  public:
    using Rules = ItemRules<Device>;
    using State = typename Device::State;

    DeviceItems(Device& device, State& state) : device_(device), state_(state) {}

    bool polyline(std::span<const VDI_Koord> points) override {
        return device_.Polyline(writable(points), size_of(points));
    }
    bool polymarker(std::span<const VDI_Koord> points) override {
        return device_.Polymarker(writable(points), size_of(points));
    }
    bool text(const VDI_Koord& position, const QString& text) override {
        return device_.Text(tagKoord2D{position.x, position.y}, Rules::drawn_text(text), nullptr);
    }
    bool fill_area(std::span<const VDI_Koord> points) override {
        return device_.Fillarea(writable(points), size_of(points));
    }
    bool gdp(int identifier, std::span<const VDI_Koord> points) override {
        return device_.GDP(identifier, writable(points), size_of(points));
    }

    void line_type(int value) override { device_.SetPolylineType(value); }
    void line_width(float factor) override { device_.SetPolylineWidth(factor); }
    void line_colour(std::int32_t word) override { device_.SetPolylineColor(word); }
    void marker_type(int value) override { device_.SetPolymarkerType(value); }
    void marker_scale(float scale) override { device_.SetPolymarkerScale(scale); }
    void marker_colour(std::int32_t word) override { device_.SetPolymarkerColor(word); }
    void char_expansion(float value) override { device_.SetCharacterExpansion(value); }
    void char_spacing(float value) override { device_.SetCharacterSpacing(value); }
    void text_colour(std::int32_t word) override { device_.SetTextColor(word); }
    void char_vectors(const VDI_Koord& height, const VDI_Koord& width) override {
        if constexpr (Rules::turns_texts) {
            device_.SetCharacterUp(height.x, height.y, width.x, width.y);
        }
        device_.SetCharacterHeight(std::hypot(height.x, height.y));
    }
    void text_path(int path) override {
        if constexpr (Rules::keeps_text_path) {
            device_.SetTextPath(path);
        }
    }
    void text_alignment(int horizontal, int vertical) override { device_.SetTextAlignment(horizontal, vertical); }
    void fill_style(int style) override { device_.SetFillareaStyle(style); }
    void fill_style_index(int index) override { device_.SetFillareaStyleIndex(index); }
    void fill_colour(std::int32_t word) override { device_.SetFillareaColor(word); }
    bool line_width_mm(float millimetres) override { return Rules::line_width_mm(device_, millimetres); }
    void colour_representation(std::span<const std::int32_t> values) override {
        Rules::set_colour(device_, values);
    }
    bool window(const VDI_Koord& min, const VDI_Koord& max) override {
        return device_.SetWindow(min.x, max.x, min.y, max.y);
    }
    void viewport(const std::array<std::int32_t, 4>& millimetres) override {
        Rules::set_viewport(device_, state_, millimetres);
    }
    bool picture_size(const std::array<std::int32_t, 4>& millimetres) override {
        return Rules::picture_size(state_, millimetres);
    }

  private:
    // The devices' primitives take writable arrays; they only read them.
    static VDI_Koord* writable(std::span<const VDI_Koord> points) { return const_cast<VDI_Koord*>(points.data()); }
    static int size_of(std::span<const VDI_Koord> points) { return static_cast<int>(points.size()); }

    Device& device_;
    State& state_;
};

}  // namespace qvx::g::gks
