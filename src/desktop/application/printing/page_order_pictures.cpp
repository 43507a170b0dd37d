/*
 * Paints a small pixmap of two identical stacks of overlapping, numbered sheets, where the flag
 * turns round the drawing order and so decides which end of the stack lies in front.
 */
#include "printing/page_order_pictures.h"

#include <QPainter>

namespace qvx::qt {

namespace {

constexpr int picture_width = 78;
constexpr int picture_height = 40;
constexpr int sheet_width = 18;
constexpr int sheet_height = 24;
constexpr int sheet_shift = 5;

// Three sheets from the top left to the bottom right, the one in front drawn last.
void draw_stack(QPainter& painter, int left, bool last_page_first) {
    for (int drawn = 0; drawn < 3; ++drawn) {
        // With last_page_first the sheets are drawn 1, 2, 3, so 3 covers the others; without it
        // they are drawn 3, 2, 1, and 1 ends up in front.
        const int sheet = last_page_first ? drawn : 2 - drawn;
        const QRect place(left + sheet * sheet_shift, 4 + sheet * sheet_shift, sheet_width, sheet_height);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawRect(place);
        painter.drawText(place, Qt::AlignCenter, QString::number(sheet + 1));
    }
}

}  // namespace

QPixmap page_order_picture(bool last_page_first) {
    QPixmap picture(picture_width, picture_height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    draw_stack(painter, 2, last_page_first);
    // A stack is 18 + 2 * 5 = 28 wide, so the first ends near 30 and the second, starting at 39 +
    // 2 = 41, stays clear of it.
    draw_stack(painter, picture_width / 2 + 2, last_page_first);
    return picture;
}

}  // namespace qvx::qt
