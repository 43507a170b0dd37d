/*
 * Paints the three hint pictures with QPainter at fixed pixel sizes, without image files. Each
 * function starts from a transparent square, and later shapes cover earlier ones, so the order of
 * the drawing calls matters. The two round signs share one letter routine, which scales with the
 * picture.
 */
#include "dialog_kinds/hint_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace qvx::qt::hints {

namespace {

const QColor information_blue(32, 92, 196);

QPixmap blank(int size) {
    QPixmap picture(size, size);
    // A new QPixmap holds undefined pixels until it is filled; the transparent fill also leaves
    // the corners outside the shapes clear.
    picture.fill(Qt::transparent);
    return picture;
}

// A letter i centred in a square of `size`: its dot and its stem.
void draw_letter_i(QPainter& painter, int size, const QColor& colour) {
    // The letter is laid out on a grid of 16 units. At size 48 a unit is 3 pixels: the dot is
    // centred at (24, 13.8) with radius 3.9, and the stem runs from y 20.4 to 39.
    const qreal unit = size / 16.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(size / 2.0, 4.6 * unit), 1.3 * unit, 1.3 * unit);
    painter.drawRoundedRect(QRectF(size / 2.0 - 1.1 * unit, 6.8 * unit, 2.2 * unit, 6.2 * unit), 0.4 * unit,
                            0.4 * unit);
}

}  // namespace

QPixmap tip_of_the_day_picture() {
    QPixmap picture = blank(48);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(information_blue, 2.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(3, 3, 42, 42));
    draw_letter_i(painter, 48, information_blue);
    return picture;
}

QPixmap did_you_know_picture() {
    QPixmap picture = blank(48);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(24, 19), 23);
    glow.setColorAt(0, QColor(255, 250, 190, 230));
    glow.setColorAt(0.55, QColor(255, 236, 110, 120));
    glow.setColorAt(1, QColor(255, 236, 110, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    // The ellipse has the gradient's centre (24, 19) and radius 23, so the glow fades to nothing
    // at its rim; the part above y 0 is cut off.
    painter.drawEllipse(QRectF(1, -4, 46, 46));
    QPainterPath bulb;
    bulb.addEllipse(QRectF(13, 6, 22, 22));
    bulb.addRect(QRectF(18.5, 24, 11, 8));
    QRadialGradient glass(QPointF(21, 13), 16);
    glass.setColorAt(0, QColor(255, 255, 230));
    glass.setColorAt(1, QColor(250, 204, 20));
    painter.setPen(QPen(QColor(196, 142, 0), 1.2));
    painter.setBrush(glass);
    painter.drawPath(bulb.simplified());
    painter.setPen(QPen(QColor(150, 84, 0), 1.2));
    painter.drawPolyline(QPolygonF({{20, 24}, {22, 18}, {24, 22}, {26, 18}, {28, 24}}));
    painter.setPen(QPen(QColor(90, 90, 96), 1));
    painter.setBrush(QColor(170, 170, 178));
    for (int ring = 0; ring < 3; ++ring) {
        // The rings start at y 32, 35.2 and 38.4 and are 3 high, so the last ends at 41.4, just
        // above the cap at 41.5.
        painter.drawRoundedRect(QRectF(18.5, 32 + 3.2 * ring, 11, 3), 1.2, 1.2);
    }
    painter.setBrush(QColor(90, 90, 96));
    painter.drawEllipse(QRectF(21.5, 41.5, 5, 3));
    return picture;
}

QPixmap warning_picture() {
    QPixmap picture = blank(32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient button(QPointF(12, 10), 22);
    button.setColorAt(0, information_blue.lighter(160));
    button.setColorAt(1, information_blue.darker(120));
    painter.setPen(QPen(information_blue.darker(160), 1));
    painter.setBrush(button);
    painter.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    draw_letter_i(painter, 32, Qt::white);
    return picture;
}

}  // namespace qvx::qt::hints
