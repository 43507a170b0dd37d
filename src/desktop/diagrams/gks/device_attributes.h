#pragma once
// The attribute state that both drawing devices keep alike, and the rules in which they read attribute
// values differently.

#include <QRect>
#include <array>
#include <cstdint>

#include "gks/conventions.h"

class QPaintDevice;

namespace qvx::g::gks {

/// Where the devices differ in reading a colour word. Everything else of the attribute setters is shared.
///
/// | rule                        | painter device         | device-context device          |
/// |-----------------------------|------------------------|--------------------------------|
/// | index of a colour word      | low byte, 64 and up 1  | low byte, 255 is 0, 64 and up 1 |
/// | flag 0x400 of a line colour | ignored                | lines draw inverting           |
/// | black and white             | indices above 1 are 1  | not offered                    |
struct DeviceRules {
    int (*colour_index)(std::int32_t word);
    bool line_exclusive_or;
};
inline constexpr DeviceRules painter_rules{painter_colour_index, false};
inline constexpr DeviceRules context_rules{context_colour_index, true};

/// The current attributes of a device. Colours are table indices, normalised when set.
struct DeviceAttributes {
    explicit DeviceAttributes(const DeviceRules& device_rules) : rules(&device_rules) { width_factors.fill(1); }

    const DeviceRules* rules;
    std::array<int, colour_count> width_factors{};
    float mm_per_pixel_x = mm_per_inch / 96;
    float mm_per_pixel_y = mm_per_inch / 96;
    QRect clip_box;
    bool black_white = false;

    int rotation = 0;
    int line_type = 1;
    int line_colour = 1;
    bool line_exclusive_or = false;
    float line_width = 1.0f;
    int marker_type = 1;
    int marker_colour = 1;
    bool marker_exclusive_or = false;
    float marker_scale = 1.0f;
    int fill_style = 0;
    int fill_index = 1;
    int fill_colour = 1;
    int text_colour = 1;
    std::uint32_t text_flags = 0;  ///< the colour word of the text less its index
    int align_horizontal = 0;
    int align_vertical = 0;
    int text_path = 0;
    float char_expansion = 1.0f;
    float char_spacing = 0.0f;
    int text_angle = 0;  ///< tenths of a degree

    /// The attributes of SetDefaults: the rotation and every attribute above but the text angle. The width
    /// factors, resolution and clip box stay.
    void reset_attributes();

    /// Millimetres per pixel from the logical resolution of `device`.
    void take_resolution(const QPaintDevice& device);

    /// A colour index as the colour setters take it, by the device's rule and black and white.
    int colour_of_word(std::int32_t word) const;
    void set_line_colour(std::int32_t word);
    void set_marker_colour(std::int32_t word);
    /// The marker colour with its flag 0x400.
    int marker_colour_word() const;
    void set_fill_colour(std::int32_t word) { fill_colour = colour_of_word(word); }
    void set_text_colour(std::int32_t word);
    /// The text angle of the base vector (bx, by) plus the rotation; a vector not of finite numbers changes nothing.
    void set_text_angle(float bx, float by);
};

}  // namespace qvx::g::gks
