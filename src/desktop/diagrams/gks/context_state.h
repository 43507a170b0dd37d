#pragma once
// The drawing state of a device-context device, and the pens, brushes and fonts it builds for each primitive.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstdint>

#include "gks/conventions.h"
#include "gks/device_attributes.h"
#include "qvx/g/gks_dc.h"

namespace qvx::g::gks {

/// The world window as the device keeps it: x from xmin over width, y from −(−ymax) downwards over height.
struct ContextWindow {
    float xmin = 0, width = 1, minus_ymax = 0, height = 1;
    float ymax() const { return -minus_ymax; }
};

/// What a fill brush needs of the painter besides the brush: the background mode and the composition that
/// merges or masks a transparent pattern into the picture.
struct FillBrush {
    QBrush brush;
    Qt::BGMode background_mode = Qt::TransparentMode;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
};

}  // namespace qvx::g::gks

struct CGksDC::State : qvx::g::gks::DeviceAttributes {
    QPainter* painter = nullptr;
    bool extended = false;
    int keep_aspect = 0;
    unsigned map_mode = GksIsotropic;
    int resolution = 10000;
    std::array<std::uint32_t, qvx::g::gks::colour_count> colours{};  ///< 0x00BBGGRR
    float up_dx = 0, up_dy = -1;  ///< the up direction in device terms, x right and y down
    QString face = QStringLiteral("Courier New");
    qvx::g::gks::ContextWindow window;
    int viewport_x = 0, viewport_width = 10000, viewport_y = 0, viewport_height = -10000;
    double used_x = 0, used_width = 0, used_y = 0, used_height = 0;
    double scale_x = 1, scale_y = 1;  ///< pixels per logical unit
    float char_height = 100;          ///< logical units
    int pen_mode = PenStyleCosmetic;

    State() : DeviceAttributes(qvx::g::gks::context_rules) {}
    ~State();

    bool anisotropic() const { return map_mode == GksAnisotropic; }
    /// The window's extents along x and y as the logical units see them: W, H or the larger of both twice.
    float extent_x() const;
    float extent_y() const;
    /// E of the character height: H (W when turned by a quarter) when anisotropic, the larger of W and H else.
    float height_extent() const;
    /// (W', H'): the window's extents scaled so that the larger is 1.
    std::pair<double, double> scaled_extents() const;

    void set_defaults();
    /// Computes the used viewport and the scale of logical units onto pixels.
    void set_up_mapping();
    bool can_draw() const;
    /// World to logical units (with the rotation) and logical units to pixels, for the primitives: a point far
    /// beyond the window stays on its side, held within the integers.
    QPoint logical(float x, float y) const;
    QPointF pixel(const QPoint& logical_point) const;
    QPointF pixel_of(float x, float y) const { return pixel(logical(x, y)); }
    /// As `pixel_of`, but a point beyond the integers of the logical units is mapped unrounded, in double
    /// precision, so that a line to it keeps its direction; for shapes cut at the far box before they are drawn.
    QPointF far_pixel(float x, float y) const;
    /// The logical point that `WCtoLC` and `WCtoLogical` answer: coordinates above 1e12 in magnitude count as 0.
    QPoint looked_up(float x, float y) const;
    /// World coordinates already mapped to logical units, with the rotation.
    QPoint logical_units(float x, float y) const;
    /// Logical units of the unturned window, turned by the rotation.
    QPointF turned(double lx, double ly) const;

    QColor colour(int index) const;
    void set_entry(int index, std::uint32_t word);

    /// The pen of a line type, width (logical units) and colour by the pen mode.
    QPen pen(int type, float width, int index) const;
    /// The brush of a fill style, index and colour, with its background mode and composition.
    qvx::g::gks::FillBrush fill_brush(int style, int index, int colour_index) const;
    /// The font of `flags` at the character height; on the extended device its characters are two thirds of
    /// the height wide, times the expansion.
    QFont font(std::uint32_t flags) const;
    /// The pixel size of the text font: the character height on the device, at least 1.
    double font_pixels() const;
};
