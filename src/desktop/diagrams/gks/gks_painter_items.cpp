// The painter device: stored drawing items.

#include <QPoint>
#include <QSizeF>

#include "gks/device_items.h"
#include "gks/painter_state.h"
#include "qvx/g/gks_painter.h"

using namespace qvx::g::gks;

template <>
struct qvx::g::gks::ItemRules<QVX_G_GksPainter> {
    static constexpr bool turns_texts = true;
    static constexpr bool keeps_text_path = false;

    static const QString& drawn_text(const QString& text) { return text; }

    static bool line_width_mm(QVX_G_GksPainter& device, float millimetres) {
        device.SetPolylineWidth_mm(millimetres);
        return true;
    }

    // Reads values[0] to values[3] unconditionally, so at least four must be present; the
    // interpreter checks this before it passes the item on. A fifth value is the alpha, and
    // without it the colour is opaque.
    static void set_colour(QVX_G_GksPainter& device, std::span<const std::int32_t> values) {
        constexpr std::size_t with_alpha = 5;
        const float alpha = values.size() >= with_alpha ? component_of(values[4]) : 1.0f;
        device.SetColor(values[0], component_of(values[1]), component_of(values[2]), component_of(values[3]), alpha);
    }

    static void set_viewport(QVX_G_GksPainter& device, const QVX_G_GksPainter::State& state,
                             const std::array<std::int32_t, 4>& mm) {
        // The values come as x first, x second, y first, y second, so each corner takes one from
        // each pair: mm[0] with mm[2], and mm[1] with mm[3].
        device.SetViewport(QPoint(pixels_of_mm(mm[0], state.mm_per_pixel_x), pixels_of_mm(mm[2], state.mm_per_pixel_y)),
                           QPoint(pixels_of_mm(mm[1], state.mm_per_pixel_x), pixels_of_mm(mm[3], state.mm_per_pixel_y)));
    }

    static bool picture_size(QVX_G_GksPainter::State& state, const std::array<std::int32_t, 4>& mm) {
        // Widened to double before subtracting, because the difference of two 32-bit integers can
        // overflow. {0, 250, 0, 180} gives 250 by 180, the width by which SetPolylineWidth_mm
        // divides.
        state.picture_size = QSizeF(static_cast<double>(mm[1]) - mm[0], static_cast<double>(mm[3]) - mm[2]);
        return true;
    }
};

bool QVX_G_GksPainter::InterpreteItem(int* head, int* values, VDI_Koord* points) {
    DeviceItems<QVX_G_GksPainter> items(*this, *state_);
    return interpret_item(items, head, values, points);
}
