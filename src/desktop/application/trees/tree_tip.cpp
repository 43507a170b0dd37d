#include "tree_tip.h"

#include <qvx/qt/file_names.h>
#include <qvx/qt/screen_placement.h>

#include <QApplication>
#include <QPainter>
#include <QToolTip>
#include <QTreeView>

namespace {

// Set once the mouse has reached a tip, so that leaving it, clicking or typing hides it. One flag serves every
// tip: only one shows at a time.
bool mouse_reached_tip = false;

bool hides_tip(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Leave:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
    }
}

}  // namespace

TreeTip::TreeTip(QWidget* view, Qt::WindowFlags flags) : QWidget(view, flags) {
    setPalette(QToolTip::palette());
    qApp->installEventFilter(this);
}

QSize TreeTip::sizeHint() const {
    return size_;
}

void TreeTip::showText(const QString& html, const QPoint& position) {
    document_.setHtml(html);
    size_ = qvx_qt_showTipWithin(*this, document_, parentWidget(), position);
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

void TreeTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    document_.drawContents(&painter);
    painter.drawRect(0, 0, size_.width() - 1, size_.height() - 1);
}

bool TreeTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != this || parentWidget() == nullptr || !parentWidget()->isVisible()) {
        return false;
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        mouse_reached_tip = true;
    } else if (mouse_reached_tip && hides_tip(event->type())) {
        mouse_reached_tip = false;
        hide();
    }
    return false;
}

void offerTreeTip(TreeTip& tip, const QTreeView& view, const TreeTipItem& item, const int room, const QPoint& cursor) {
    QPoint position = view.viewport()->mapToGlobal(item.rect.topLeft());
    position += QPoint(item.icon_width, -1);
    if (cursor.x() < position.x()) {
        return;  // over the icon
    }
    const int text_width = view.fontMetrics().horizontalAdvance(item.text);
    if (view.mapToGlobal(QPoint(0, 0)).x() + room - 8 < text_width + position.x()) {
        // The item's text as the tree shows it: markup in a name is no markup, nor may it read files as pictures,
        // and its runs of blanks stay.
        tip.showText(qvx_qt_richTextAsWritten(item.text), position);
    }
}
