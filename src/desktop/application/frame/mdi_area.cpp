#include <qvx/qt/mdi_area.h>
#include <qvx/qt/mdi_sub_window.h>

#include <QKeyEvent>
#include <QMdiSubWindow>

namespace {

constexpr double share_of_area = 0.8;
constexpr int step_x = 20;
constexpr int step_y = 22;

QMdiArea* enclosing_area(QObject* watched) {
    if (!watched->isWidgetType()) {
        return nullptr;
    }
    for (QWidget* widget = static_cast<QWidget*>(watched)->parentWidget(); widget != nullptr;
         widget = widget->parentWidget()) {
        if (auto* area = qobject_cast<QMdiArea*>(widget)) {
            return area;
        }
    }
    return nullptr;
}

}  // namespace

struct QVX_QT_MdiArea::Impl {
    int x = 0;
    int y = 0;
};

QVX_QT_MdiArea::QVX_QT_MdiArea(QWidget* parent, const char* name) : QMdiArea(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(this, SIGNAL(signalShowSubWindow(QMdiSubWindow*)), this, SLOT(slotShowSubWindow(QMdiSubWindow*)),
            Qt::QueuedConnection);
}

QVX_QT_MdiArea::~QVX_QT_MdiArea() = default;

QMdiSubWindow* QVX_QT_MdiArea::addSubWindow(QWidget* widget, Qt::WindowFlags flags) {
    QMdiSubWindow* sub = QMdiArea::addSubWindow(widget, flags);
    if (sub == nullptr) {
        return nullptr;
    }
    const int width = qMax(static_cast<int>(share_of_area * this->width()), sub->minimumWidth());
    const int height = qMax(static_cast<int>(share_of_area * this->height()), sub->minimumHeight());
    int& x = impl_->x;
    int& y = impl_->y;
    if (y > 0 && y + height > this->height()) {
        y = 0;
    }
    if (x > 0 && x + width > this->width()) {
        x = 0;
    }
    sub->hide();
    sub->move(x, y);
    sub->resize(width, height);
    x += step_x;
    y += step_y;
    emit signalShowSubWindow(sub);
    return sub;
}

void QVX_QT_MdiArea::slotShowSubWindow(QMdiSubWindow* w) {
    // The show comes from the event loop: a sub-window closed before it is no longer listed, and only its address
    // is left, which must not be followed.
    if (!subWindowList().contains(w) || qobject_cast<QVX_QT_MdiSubWindow*>(w) == nullptr) {
        return;
    }
    if (QVX_QT_MdiSubWindow::getShowStatus() > 0) {
        w->showMaximized();
    } else {
        cascadeSubWindows();
        w->show();
    }
}

void QVX_QT_MdiArea::tileHorizontal() {
    const QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) {
        return;
    }
    const int share = height() / windows.size();
    int top = 0;
    for (QMdiSubWindow* window : windows) {
        if (window->isMaximized()) {
            window->showNormal();
        }
        const int base = window->parentWidget() != nullptr ? window->parentWidget()->baseSize().height() : 0;
        const int height = qMax(share, base + window->minimumHeight());
        window->setGeometry(0, top, width(), height);
        top += height;
    }
}

bool QVX_QT_MdiArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers().testFlag(Qt::ControlModifier) || key->key() == Qt::Key_Control) {
            if (QMdiArea* area = enclosing_area(watched)) {
                if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                    if (event->type() == QEvent::KeyPress) {
                        if (key->key() == Qt::Key_Tab) {
                            area->activateNextSubWindow();
                        } else {
                            area->activatePreviousSubWindow();
                        }
                    }
                    return true;
                }
            }
        }
    }
    return QMdiArea::eventFilter(watched, event);
}
