#include <qvx/qt/win_widget.h>

#include <QChildEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "platform/native_windows.h"

QWinWidget::QWinWidget(WId parentWindow, QObject* parent, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), parent_window_(parentWindow) {
    if (parent != nullptr) {
        QObject::setParent(parent);
    }
    if (parentWindow == 0) {
        return;
    }
    if (QWidget* own = QWidget::find(parentWindow)) {
        setParent(own, windowFlags() | Qt::Window);
        return;
    }
    // A window of another program: the widget's window stays above it.
    foreign_parent_.reset(QWindow::fromWinId(parentWindow));
    create();
    windowHandle()->setTransientParent(foreign_parent_.get());
}

QWinWidget::~QWinWidget() = default;

void QWinWidget::show() {
    QWidget::show();
}

void QWinWidget::showCentered() {
    center();
    show();
}

void QWinWidget::center() {
    const QWidget* child = findChild<QWidget*>();
    if (child != nullptr && !child->isWindow()) {
        qWarning("QWinWidget::center: Call this function only for QWinWidgets with toplevel children");
    }
    QRect area;
    if (QWidget* own = QWidget::find(parent_window_)) {
        area = own->frameGeometry();
    } else if (foreign_parent_ != nullptr) {
        // The foreign window's own geometry is relative to the frame that its window manager put it in.
        area = qvx::qt::platform::native_window_screen_rect(parent_window_).value_or(foreign_parent_->geometry());
    }
    if (area.isValid()) {
        setGeometry(area.x() + area.width() / 2, area.y() + area.height() / 2, 0, 0);
    }
}

WId QWinWidget::parentWindow() const {
    return parent_window_;
}

void QWinWidget::childEvent(QChildEvent* event) {
    if (event->added() && event->child()->isWidgetType()) {
        event->child()->installEventFilter(this);
    }
    QWidget::childEvent(event);
}

bool QWinWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* child = qobject_cast<QWidget*>(watched);
    // A window is shown after its show event, so the window manager learns of the foreign parent in time.
    if (child != nullptr && child->isWindow() && event->type() == QEvent::Show && foreign_parent_ != nullptr &&
        child->windowHandle() != nullptr) {
        child->windowHandle()->setTransientParent(foreign_parent_.get());
    }
    if (child != nullptr && child->isWindow() && (event->type() == QEvent::Hide || event->type() == QEvent::Close)) {
        // The focus goes back to the native window.
        if (QWidget* own = QWidget::find(parent_window_)) {
            own->activateWindow();
        } else if (foreign_parent_ != nullptr) {
            foreign_parent_->requestActivate();
        }
        if (event->type() == QEvent::Close && child->testAttribute(Qt::WA_DeleteOnClose)) {
            deleteLater();
        }
    }
    return QWidget::eventFilter(watched, event);
}
