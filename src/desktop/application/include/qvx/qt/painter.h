#pragma once
// The painter that views receive to print or preview a page: it knows whether it paints for printing, draws
// an empty sheet on screen, aligns text at a point and places two or four pages on one sheet.

#include <QPainter>

class QVX_QT_Painter : public QPainter {
  public:
    /// Not printing.
    QVX_QT_Painter();
    /// Begins painting on `device`, as QPainter does; not printing.
    explicit QVX_QT_Painter(QPaintDevice* device);

    bool isPrinting() const;
    void setPrinting(bool printing);

    /// An empty white sheet with a black shadow 4 pixels wide below and to the right of it.
    void drawPage(const QRect& rect);

    using QPainter::drawText;
    /// Draws `text` with its base line at `point`, first moved by the current font's metrics: Qt::AlignHCenter
    /// by half the width to the left, Qt::AlignVCenter down by the strike-out position, Qt::AlignTop down by
    /// the overline position, Qt::AlignRight by the width to the left, Qt::AlignBottom up by the underline
    /// position. Several flags add up; the others leave the point.
    void drawText(const QPointF& point, const QString& text, Qt::Alignment flags);
    void drawText(const QPoint& point, const QString& text, Qt::Alignment flags);
    void drawText(int x, int y, const QString& text, Qt::Alignment flags);
    void drawText(float x, float y, const QString& text, Qt::Alignment flags);
    /// The coordinates pass through single precision.
    void drawText(double x, double y, const QString& text, Qt::Alignment flags);

    /// Prepares the painter for the logical page `index` (from 0) of a sheet of `pagesPerSheet` pages. Call it
    /// before each page with the indexes in order, without resetting the transformation in between. Two pages
    /// are turned by 90 degrees and shrunk to halves of the sheet; four are halved and placed top left, top
    /// right, bottom left, bottom right; each is clipped to its place. One page changes nothing; other counts
    /// only clip to the viewport.
    void scalePagePerPages(int index, int pagesPerSheet);

  private:
    void scale_for_two(int index, int width, int height);
    void scale_for_four(int index, int width, int height);

    bool printing_ = false;
};
