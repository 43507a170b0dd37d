// The device-context devices: stored drawing items.

#include <QPoint>
#include <QSize>

#include "gks/context_state.h"
#include "gks/device_items.h"
#include "qvx/g/gks_dc.h"
#include "qvx/t/utf16_cut.h"

using namespace qvx::g::gks;

namespace {

/// What the plain and the extended device read alike.
struct ContextItemRules {
    static constexpr bool keeps_text_path = true;

    static bool line_width_mm(CGksDC&, float) { return false; }

    static void set_colour(CGksDC& device, std::span<const std::int32_t> values) {
        // The first value is the colour index, followed by red, green and blue. The span is read
        // without a check, so it must hold at least four values.
        device.SetColor(values[0], component_of(values[1]), component_of(values[2]), component_of(values[3]));
    }

    /// The item's y runs up from the bottom of the clip box.
    static void set_viewport(CGksDC& device, const CGksDC::State& state, const std::array<std::int32_t, 4>& mm) {
        // The four millimetre values are left, right, bottom and top, in this order.
        const int x = pixels_of_mm(mm[0], state.mm_per_pixel_x);
        const int top = pixels_of_mm(mm[3], state.mm_per_pixel_y);
        // QRect::bottom() is the last row inside the box, not the one after it. A null clip box
        // measures from 0.
        const int bottom = state.clip_box.isNull() ? 0 : state.clip_box.bottom();
        device.SetViewport(QPoint(x, extent_between(top, bottom)),
                           QSize(extent_between(x, pixels_of_mm(mm[1], state.mm_per_pixel_x)),
                                 extent_between(pixels_of_mm(mm[2], state.mm_per_pixel_y), top)));
    }

    static bool picture_size(CGksDC::State&, const std::array<std::int32_t, 4>&) { return false; }
};

}  // namespace

// Both specialisations have to stand before DeviceItems is instantiated for their device in the
// methods below.
template <>
struct qvx::g::gks::ItemRules<CGksDC> : ContextItemRules {
    static constexpr bool turns_texts = false;

    // Hands back the caller's own string, so the reference lasts no longer than that argument.
    static const QString& drawn_text(const QString& text) { return text; }
};

template <>
struct qvx::g::gks::ItemRules<CGksDCX> : ContextItemRules {
    static constexpr bool turns_texts = true;

    static QString drawn_text(const QString& text) {
        // Shortens the text to the number of UTF-16 units found for the limit longest_text; left()
        // counts in the same units.
        return text.left(static_cast<int>(qvx_t_wholeUtf16Units(text, longest_text)));
    }
};

int CGksDC::InterpreteItem(int* head, int* values, VDI_Koord* points) {
    DeviceItems<CGksDC> items(*this, *state_);
    return interpret_item(items, head, values, points) ? 1 : 0;
}

int CGksDCX::InterpreteItem(int* head, int* values, VDI_Koord* points) {
    // The body repeats the base method because the device type chooses the ItemRules at compile
    // time.
    DeviceItems<CGksDCX> items(*this, *state_);
    return interpret_item(items, head, values, points) ? 1 : 0;
}
