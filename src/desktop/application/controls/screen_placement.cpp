#include <qvx/qt/screen_placement.h>

#include <algorithm>

QPoint qvx_qt_placedWithin(const QRect& area, QPoint at, QSize size) {
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    return at;
}
