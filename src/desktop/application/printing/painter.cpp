/*
 * Extends QPainter with a printing flag, a sheet with a shadow, text aligned to a point, and the
 * placing of several pages on one sheet. The text overloads all end in the one that takes a
 * QPointF. Placing pages builds on the transform left by the page before, so the indexes must come
 * in order from 0 on the same painter, without a reset of the transform in between.
 */
#include <qvx/qt/painter.h>

#include <QFontMetrics>

namespace {

constexpr int shadow_width = 4;

}  // namespace

QVX_QT_Painter::QVX_QT_Painter() = default;

QVX_QT_Painter::QVX_QT_Painter(QPaintDevice* device) : QPainter(device) {}

bool QVX_QT_Painter::isPrinting() const {
    return printing_;
}

void QVX_QT_Painter::setPrinting(bool printing) {
    printing_ = printing;
}

void QVX_QT_Painter::drawPage(const QRect& rect) {
    // Both strips lie outside the rectangle, so a clip to the page set beforehand would cut them
    // off. For a rectangle at 10, 10 of 100 x 50 they are 14, 60, 100 x 4 and 110, 14, 4 x 46; the
    // lower one also fills the corner.
    fillRect(QRect(rect.left() + shadow_width, rect.bottom() + 1, rect.width(), shadow_width), Qt::black);
    fillRect(QRect(rect.right() + 1, rect.top() + shadow_width, shadow_width, rect.height() - shadow_width), Qt::black);
    fillRect(rect, Qt::white);
}

void QVX_QT_Painter::drawText(const QPointF& point, const QString& text, Qt::Alignment flags) {
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    // Without flags the point is the left end of the baseline. Each flag shifts it independently,
    // so combined flags add up; the vertical ones bring the strike-out, overline or underline
    // position of the font onto the given y.
    QPointF moved = point;
    if (flags.testFlag(Qt::AlignHCenter)) {
        moved.rx() -= width / 2;
    }
    if (flags.testFlag(Qt::AlignVCenter)) {
        moved.ry() += metrics.strikeOutPos();
    }
    if (flags.testFlag(Qt::AlignTop)) {
        moved.ry() += metrics.overlinePos();
    }
    if (flags.testFlag(Qt::AlignRight)) {
        moved.rx() -= width;
    }
    if (flags.testFlag(Qt::AlignBottom)) {
        moved.ry() -= metrics.underlinePos();
    }
    // The base class is named so that the text goes to QPainter and not back into these overloads.
    QPainter::drawText(moved, text);
}

void QVX_QT_Painter::drawText(const QPoint& point, const QString& text, Qt::Alignment flags) {
    drawText(QPointF(point), text, flags);
}

void QVX_QT_Painter::drawText(int x, int y, const QString& text, Qt::Alignment flags) {
    drawText(QPointF(x, y), text, flags);
}

void QVX_QT_Painter::drawText(float x, float y, const QString& text, Qt::Alignment flags) {
    drawText(QPointF(static_cast<double>(x), static_cast<double>(y)), text, flags);
}

void QVX_QT_Painter::drawText(double x, double y, const QString& text, Qt::Alignment flags) {
    drawText(static_cast<float>(x), static_cast<float>(y), text, flags);
}

void QVX_QT_Painter::scalePagePerPages(int index, int pagesPerSheet) {
    if (pagesPerSheet == 1) {
        return;
    }
    const int width = viewport().width();
    const int height = viewport().height();
    // Counts other than 2 and 4 leave the transform alone and are only clipped to a rectangle of
    // the viewport's size.
    QRect clip(0, 0, width, height);
    if (pagesPerSheet == 2) {
        scale_for_two(index, width, height);
        const QTransform placed = combinedTransform();
        // After the turn, logical x runs up the sheet through a negative m12, hence the minus
        // sign, and logical y runs across it through m21.
        const double clip_width = width >= height ? height / -placed.m12() : height * 0.5 / -placed.m12();
        const double clip_height = width >= height ? width / placed.m21() * 0.5 : width / placed.m21();
        clip.setSize(QSize(static_cast<int>(clip_width), static_cast<int>(clip_height)));
    } else if (pagesPerSheet == 4) {
        scale_for_four(index, width, height);
        const QTransform placed = combinedTransform();
        clip.setSize(
            QSize(static_cast<int>(width * 0.5 / placed.m11()), static_cast<int>(height * 0.5 / placed.m22())));
    }
    setClipRect(clip, Qt::ReplaceClip);
    setClipping(true);
}

// The first page is turned by -90 degrees into the lower half (upright sheet) or the left half (sheet lying
// on its side); the second is moved into the other half.
void QVX_QT_Painter::scale_for_two(int index, int width, int height) {
    const QTransform entry = combinedTransform();
    if (index == 0) {
        const double ratio = width >= height ? double(height) / width : double(width) / height;
        // The page is turned first, then scaled, then moved to the lower edge. On an upright 707 x
        // 1000 sheet with no scaling before, the ratio is 0.707, so the turned page is 1000 *
        // 0.707 = 707 across and 500 high, filling the lower half.
        translate(0, height / entry.m22());
        scale(entry.m22() * ratio / entry.m11(), entry.m11() * ratio / entry.m22());
        rotate(-90);
    } else if (width >= height) {
        translate(0, width * 0.5 / entry.m21());
    } else {
        // Logical x points up the sheet here: 1000 * 0.5 / 0.707 is 1414 * 0.5 = 707 units, which
        // moves the page up by 500 pixels.
        translate(height * (-0.5 / entry.m12()), 0);
    }
}

void QVX_QT_Painter::scale_for_four(int index, int width, int height) {
    const QTransform entry = combinedTransform();
    const double across = entry.m11();
    const double down = entry.m22();
    if (index == 0) {
        // Only the first page halves the scale; the later ones inherit it and just move: right,
        // back left and down, then right again.
        scale(0.5, 0.5);
    } else if (index == 1 || index == 3) {
        translate(0.5 / across * width, 0);
    } else if (index == 2) {
        translate(-0.5 / across * width, 0.5 / down * height);
    }
}
