// Copying a picture to the system clipboard, from the graphic pages or from a text page.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "pgrview/base_view.h"
#include "pgrview/picture_export.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/rpq_node.h"
#include "qvx/qt/application_interface.h"
#include "qvx/qt/painter.h"
#include "qvx/t/print.h"

namespace {
constexpr double metres_per_inch = 0.0254;

/// `svg` with the size in its header given as the pixels of `raster` measure at its resolution. The generator takes
/// the resolution in whole dots per inch only, which for a large picture, drawn at a low one, is percents off.
QByteArray withRasterSize(const QByteArray& svg, const PictureRaster& raster) {
    static const QRegularExpression header(QStringLiteral("<svg width=\"[^\"]*mm\" height=\"[^\"]*mm\""));
    const auto millimetres = [&](int pixels) { return QString::number(pixels * 1000.0 / raster.dotsPerMetre, 'g', 8); };
    QString text = QString::fromUtf8(svg);
    const QRegularExpressionMatch found = header.match(text);
    if (!found.hasMatch() || raster.dotsPerMetre <= 0)
        return svg;
    text.replace(found.capturedStart(), found.capturedLength(),
                 QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\"")
                     .arg(millimetres(raster.size.width()), millimetres(raster.size.height())));
    return text.toUtf8();
}
}  // namespace

void BaseView::copyPicture(RpqNode* picture) {
    if (!picture) return;
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    if (picture->is(RpqFlag::image)) {
        if (picture->image) clipboard->setImage(*picture->image);
        return;
    }
    const PictureRaster raster = pictureRaster(pictureWidthMM(*picture), pictureHeightMM(*picture));
    const int w = raster.size.width();
    const int h = raster.size.height();
    const auto drawOn = [&](QPaintDevice* device) {
        QVX_QT_Painter painter(device);
        painter.fillRect(QRect(0, 0, w, h), Qt::white);
        if (print_) print_->setPainter(&painter);
        painter.resetTransform();
        drawPicture(painter, QRectF(0, 0, w, h), picture, currentPage_, true);
        if (print_) print_->setPainter(nullptr);
    };
    if (QVX_QT_ApplicationInterface::experimentalOn()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(w, h));
        // The pixels stand for the picture's millimetres, as those of the raster copy do.
        svg.setResolution(std::max(1, static_cast<int>(std::lround(raster.dotsPerMetre * metres_per_inch))));
        svg.setViewBox(QRect(0, 0, w, h));
        drawOn(&svg);
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/svg+xml"), withRasterSize(bytes, raster));
        clipboard->setMimeData(data);
        return;
    }
    clipboard->setImage(renderedPicture(*this, *picture, raster));
}
