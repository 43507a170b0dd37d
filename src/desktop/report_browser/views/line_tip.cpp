/*
 * Keeps one rich text document and paints it with a frame as the content of a small window. The
 * window watches the events of the whole application, so it learns when the pointer has been on it
 * and has then left a widget, and hides itself.
 */
#include "line_tip.h"

#include <qvx/qt/screen_placement.h>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTextFrame>
#include <QToolTip>

LineTip::LineTip(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setPalette(QToolTip::palette());
    QTextFrameFormat format = document_.rootFrame()->frameFormat();
    format.setBorder(0);
    format.setMargin(2);
    format.setPadding(0);
    format.setBottomMargin(2);
    format.setLeftMargin(2);
    document_.rootFrame()->setFrameFormat(format);
    qApp->installEventFilter(this);
}

LineTip::~LineTip() { qApp->removeEventFilter(this); }

void LineTip::showText(const QString& html, const QPoint& position) {
    document_.setHtml(html);
    size_ = qvx_qt_showTipWithin(*this, document_, parentWidget(), position);
}

bool LineTip::eventFilter(QObject* watched, QEvent* event) {
    if (parentWidget() && parentWidget()->isVisible()) {
        if (event->type() == QEvent::MouseMove && watched == this) {
            pointerWasOver_ = true;
        } else if (event->type() == QEvent::Leave && pointerWasOver_) {
            pointerWasOver_ = false;
            hide();
        }
    }
    // The base filter's result is passed on, so that watching does not keep events from their
    // receivers.
    return QWidget::eventFilter(watched, event);
}

void LineTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    document_.drawContents(&painter);
    // An outline drawn with a thin pen reaches one pixel past the given width and height; without
    // the subtraction its right and bottom sides would fall outside the window.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}
