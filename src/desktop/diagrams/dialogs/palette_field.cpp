// The palette preview drawn with a device-context device.

#include "dialogs/palette_field.h"

#include <QMouseEvent>
#include <QPainter>

#include "qvx/g/gks_dc.h"

namespace qvx::g {

namespace {

/// The border between the frame and the rows, in pixels.
constexpr float border = 7;

void draw_frame(CGksDC& device, const PaletteRows& rows) {
    tagKoord2D frame[5] = {{rows.left, rows.top},
                           {rows.right, rows.top},
                           {rows.right, rows.bottom},
                           {rows.left, rows.bottom},
                           {rows.left, rows.top}};
    device.SetFillareaStyle(1);
    device.SetFillareaStyleIndex(0);
    device.SetFillareaColor(0);
    device.Fillarea(frame, 5);
    device.SetPolylineColor(1);
    device.SetPolylineWidth(1);
    device.Polyline(frame, 5);
}

void draw_rows(CGksDC& device, const PaletteRows& rows, int selected) {
    const float h = rows.row_height;
    device.SetCharacterHeight(0.75f * h);
    for (int i = 0; i < PaletteField::row_count; ++i) {
        const float y = rows.bottom - border - static_cast<float>(i + 1) * h;
        device.SetTextColor(1);
        device.Text(rows.left + border, y, QStringLiteral("%1").arg(i, 2).toUtf8().constData());
        if (i != selected) continue;
        tagKoord2D box[5] = {{rows.left + 5, y + 0.75f * h},
                             {rows.left + 5, y - 0.2f * h},
                             {rows.right - 5, y - 0.2f * h},
                             {rows.right - 5, y + 0.75f * h},
                             {rows.left + 5, y + 0.75f * h}};
        device.Polyline(box, 5);
    }
}

}  // namespace

PaletteField::PaletteField(std::function<bool(CGksDC&)> loadColours,
                           std::function<void(CGksDC&, const PaletteRows&)> drawSamples, QWidget* parent)
    : QWidget(parent), load_colours_(std::move(loadColours)), draw_samples_(std::move(drawSamples)) {
    setObjectName(QStringLiteral("1001"));
    setMinimumSize(212, 238);
}

void PaletteField::setSelected(int row) {
    selected_ = row;
    update();
}

std::optional<int> PaletteField::rowAt(QSize size, QPoint point) {
    if (point.x() < 0 || point.x() > size.width() || point.y() < 0 || point.y() > size.height()) return {};
    const double row_height = (size.height() - 2 * border) / row_count;
    // Truncated toward zero: the border above the first row belongs to it, the one below the last to none.
    const int row = static_cast<int>((point.y() - border) / row_height);
    if (row < 0 || row >= row_count) return {};
    return row;
}

void PaletteField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CGksDC device;
    device.Attach(&painter, 1);
    // The device puts the lowest window height one pixel below the viewport: the field's last pixel row is the
    // bottom of both, so that the frame's bottom edge is drawn inside the field.
    const auto w = static_cast<float>(width()), h = static_cast<float>(height() - 1);
    device.SetViewport(QPoint(0, 0), QPoint(width(), height() - 1));
    device.SetWindow(0, w, 0, h);
    const PaletteRows rows{0, 0, w, h, (h - 2 * border) / row_count};
    if (!load_colours_(device)) {
        device.Detach();
        return;
    }
    draw_frame(device, rows);
    draw_rows(device, rows, selected_);
    draw_samples_(device, rows);
    device.Detach();
}

void PaletteField::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const auto row = rowAt(size(), event->pos());
    if (row && *row != selected_) emit rowClicked(*row);
}

void PaletteField::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

}  // namespace qvx::g
