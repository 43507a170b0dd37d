#pragma once
// The one reading of drawing items for both devices: an item's head, integers and points are checked against
// what its code reads, converted (thousandths to reals, code points to text) and handed to the device's
// target. An item that holds fewer integers or points than its code reads answers false and changes nothing, and
// so do character vectors that are no numbers or whose height is too large for one.

#include <QString>
#include <cstdint>
#include <span>

#include "qvx/g/gks_types.h"

namespace qvx::g::gks {

/// What an item acts on: one device's attribute state and primitives. Each answer is the item's result.
class ItemTarget {
  public:
    virtual ~ItemTarget() = default;

    virtual bool polyline(std::span<const VDI_Koord> points) = 0;
    virtual bool polymarker(std::span<const VDI_Koord> points) = 0;
    virtual bool text(const VDI_Koord& position, const QString& text) = 0;
    virtual bool fill_area(std::span<const VDI_Koord> points) = 0;
    virtual bool gdp(int identifier, std::span<const VDI_Koord> points) = 0;

    virtual void line_type(int value) = 0;
    virtual void line_width(float factor) = 0;
    virtual void line_colour(std::int32_t word) = 0;
    virtual void marker_type(int value) = 0;
    virtual void marker_scale(float scale) = 0;
    virtual void marker_colour(std::int32_t word) = 0;
    virtual void char_expansion(float value) = 0;
    virtual void char_spacing(float value) = 0;
    virtual void text_colour(std::int32_t word) = 0;
    virtual void char_vectors(const VDI_Koord& height, const VDI_Koord& width) = 0;
    virtual void text_path(int path) = 0;
    virtual void text_alignment(int horizontal, int vertical) = 0;
    virtual void fill_style(int style) = 0;
    virtual void fill_style_index(int index) = 0;
    virtual void fill_colour(std::int32_t word) = 0;
    /// Items a device does not interpret answer false: the width in millimetres and the picture size.
    virtual bool line_width_mm(float millimetres) = 0;
    /// `values` holds the index, red, green and blue in thousandths, and alpha where the item has it.
    virtual void colour_representation(std::span<const std::int32_t> values) = 0;
    /// False when the window is refused (no width or no height).
    virtual bool window(const VDI_Koord& min, const VDI_Koord& max) = 0;
    /// xmin, xmax, ymin, ymax in millimetres.
    virtual void viewport(const std::array<std::int32_t, 4>& millimetres) = 0;
    virtual bool picture_size(const std::array<std::int32_t, 4>& millimetres) = 0;
};

/// Interprets one item given as the devices take it: head (code, point count, status, integer count, 0,
/// identifier), integers and points. Sets the status to 0. The counts must not exceed the arrays.
bool interpret_item(ItemTarget& target, int* head, const int* values, const VDI_Koord* points);

}  // namespace qvx::g::gks
