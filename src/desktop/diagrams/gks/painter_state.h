#pragma once
// The drawing state that the devices on a painter share, and the pen, brush and font they hand the painter.

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "gks/conventions.h"
#include "gks/device_attributes.h"
#include "qvx/g/gks_painter.h"

class QVX_QT_Painter;

namespace qvx::g::gks {

/// The world window: x from xmin to xmax, y from ymin to ymax.
struct PainterWindow {
    float xmin = 0, width = 1, ymin = 0, height = 1, xmax = 1, ymax = 1;
};

/// A rectangle of device pixels as x, width, y, height.
struct PixelBox {
    int x = 0, width = 100, y = 0, height = 100;
};

struct PenKey {
    int type;
    float width;
    int colour;
    bool operator==(const PenKey&) const = default;
};

struct BrushKey {
    int style;
    int index;
    int colour;
    bool operator==(const BrushKey&) const = default;
};

struct FontKey {
    std::uint32_t flags;
    float pixel_size;
    int angle;
    int colour;
    bool operator==(const FontKey&) const = default;
};

}  // namespace qvx::g::gks

struct QVX_G_GksPainter::State : qvx::g::gks::DeviceAttributes {
    QVX_QT_Painter* painter = nullptr;
    int keep_aspect = 0;
    std::array<QRgb, qvx::g::gks::colour_count> colours{};
    qvx::g::gks::PainterWindow window;
    float effective_width = 1;
    float effective_height = 1;
    qvx::g::gks::PixelBox viewport;
    qvx::g::gks::PixelBox used;
    QSizeF picture_size;
    int physical_dpi_x = 0;
    float char_height = 0.01f;
    std::optional<qvx::g::gks::PenKey> current_pen;
    std::optional<qvx::g::gks::BrushKey> current_brush;
    std::optional<qvx::g::gks::FontKey> current_font;
    std::vector<QPointF> mapped;  ///< reused for the points of each primitive

    State() : DeviceAttributes(qvx::g::gks::painter_rules) {}
    ~State();

    /// The attributes, window and viewport of SetDefaults.
    void set_defaults();
    /// Computes the used viewport from the viewport, the window and the rotation; forgets the font.
    void compute_used_viewport();
    /// Whether a primitive can be drawn: a painter and a used viewport of some size.
    bool can_draw() const;
    /// The device pixel of a world point; a coordinate that is no finite number counts as 0.
    QPointF map(double x, double y) const;
    QColor colour(int index) const { return QColor::fromRgba(colours[static_cast<std::size_t>(index)]); }
    /// Sets entry `index` and forgets the pen and brush that use it.
    void set_entry(int index, QRgb value);

    /// Hands the painter a cosmetic pen of `type`, `width` × the width factor and colour `index`; false when
    /// the width is negative.
    bool use_pen(int type, float width, int index);
    /// Hands the painter the brush of a fill style, index and colour, and sets the background mode.
    bool use_brush(int style, int index, int colour_index);
    /// No brush.
    void use_no_brush();
    /// Hands the painter the text font of `flags` and the text pen; false, changing nothing, when the text is
    /// too large for any font.
    bool use_font(std::uint32_t flags);
};
