/*
 * Keeps a device's current attributes in the form that drawing reads. The colour setters pass each
 * word through the device's rules and the black-and-white switch before storing an index. That
 * happens at the time of setting, so a later change of the switch or rules leaves stored colours
 * as they are. The rotation likewise enters the text angle only when the angle is set.
 */
#include "gks/device_attributes.h"

#include <QPaintDevice>
#include <cmath>

namespace qvx::g::gks {

void DeviceAttributes::reset_attributes() {
    char_expansion = 1.0f, char_spacing = 0.0f;
    rotation = 0;
    align_horizontal = align_vertical = 0;
    line_type = 1, line_colour = 1, line_exclusive_or = false, line_width = 1.0f;
    marker_type = 1, marker_colour = 1, marker_exclusive_or = false, marker_scale = 1.0f;
    fill_style = 0, fill_index = 1, fill_colour = 1;
    text_colour = 1, text_flags = 0, text_path = 0;
}

void DeviceAttributes::take_resolution(const QPaintDevice& device) {
    mm_per_pixel_x = mm_per_inch / static_cast<float>(device.logicalDpiX());
    mm_per_pixel_y = mm_per_inch / static_cast<float>(device.logicalDpiY());
}

int DeviceAttributes::colour_of_word(std::int32_t word) const {
    const int index = rules->colour_index(word);
    return black_white && index > 1 ? 1 : index;
}

void DeviceAttributes::set_line_colour(std::int32_t word) {
    line_colour = colour_of_word(word);
    if (rules->line_exclusive_or) {
        // Without this rule the flag is left untouched, not cleared.
        line_exclusive_or = word & colour_flag::exclusive_or;
    }
}

void DeviceAttributes::set_marker_colour(std::int32_t word) {
    marker_colour = colour_of_word(word);
    marker_exclusive_or = word & colour_flag::exclusive_or;
}

int DeviceAttributes::marker_colour_word() const {
    // Setting 0x403 stores index 3 and the flag, and this joins them to 0x403 again.
    return marker_colour | (marker_exclusive_or ? static_cast<int>(colour_flag::exclusive_or) : 0);
}

void DeviceAttributes::set_text_colour(std::int32_t word) {
    text_flags = static_cast<std::uint32_t>(word) & ~0xFFu;
    text_colour = colour_of_word(word);
}

void DeviceAttributes::set_text_angle(float bx, float by) {
    // An infinite component has a direction of its own to atan2 (45 degrees for two), not the one meant.
    if (!std::isfinite(bx) || !std::isfinite(by)) {
        return;
    }
    const double radians = std::atan2(by, bx);
    const auto degrees = static_cast<int>(radians * 180.0 / M_PI);
    // Fractions of a degree are already gone. Vector (0, 1) with rotation 270 gives 900 + 2700 =
    // 3600, so 0; (0, −1) unrotated stays negative at −900.
    text_angle = (degrees * 10 + rotation * 10) % 3600;
}

}  // namespace qvx::g::gks
