#include <qvx/qt/screen_placement.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>

QPoint qvx_qt_placedWithin(const QRect& area, QPoint at, QSize size) {
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    return at;
}

QSize qvx_qt_tipSizeWithin(QTextDocument& document, const QRect& area) {
    document.setTextWidth(-1);
    if (!area.isValid()) {
        return document.size().toSize();
    }
    // A window wider than any screen would not be made at all.
    if (document.idealWidth() > area.width()) {
        document.setTextWidth(area.width());
    }
    return document.size().toSize().boundedTo(area.size());
}

QSize qvx_qt_showTipWithin(QWidget& tip, QTextDocument& document, const QWidget* over, QPoint at) {
    const QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    const QSize size = qvx_qt_tipSizeWithin(document, area);
    tip.resize(size);
    // In place before the window is mapped, where a window manager would otherwise choose.
    tip.move(area.isValid() ? qvx_qt_placedWithin(area, at, size) : at);
    tip.show();
    return size;
}
