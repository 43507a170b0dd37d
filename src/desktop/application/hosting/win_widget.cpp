#include <qvx/qt/win_widget.h>

#include <QApplication>
#include <QChildEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "platform/input_blocker.h"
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
    save_focus();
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
    if (event->removed() && event->child() == blocking_child_) {
        unblock_parent();
        block_for_shown_modal(event->child());
    }
    QWidget::childEvent(event);
}

bool QWinWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* child = qobject_cast<QWidget*>(watched);
    if (child == nullptr || !child->isWindow()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::Show:
            // A window is shown after its show event, so the window manager learns of the foreign parent in time.
            if (foreign_parent_ != nullptr && child->windowHandle() != nullptr) {
                child->windowHandle()->setTransientParent(foreign_parent_.get());
            }
            save_focus();
            if (child->isModal()) {
                block_parent(child);
            }
            break;
        case QEvent::Hide:
            if (child == blocking_child_) {
                unblock_parent();
                block_for_shown_modal(child);
            }
            reset_focus();
            break;
        case QEvent::Close:
            activate_parent();
            if (child->testAttribute(Qt::WA_DeleteOnClose)) {
                deleteLater();
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void QWinWidget::save_focus() {
    if (previous_focus_ == 0 && foreign_parent_ != nullptr) {
        const WId focus = qvx::qt::platform::native_focus_window();
        previous_focus_ = focus != 0 ? focus : parent_window_;
    }
}

void QWinWidget::reset_focus() {
    if (blocking_child_ != nullptr && foreign_parent_ != nullptr) {
        // The native window is still blocked: the keyboard stays with the modal window in front, and the focus to
        // give back is kept for when the last one hides.
        if (const QWidget* modal = front_modal()) {
            qvx::qt::platform::give_native_focus(modal->winId());
        }
        return;
    }
    if (foreign_parent_ == nullptr) {
        // Our own window takes back its own focus child when it is active again.
        activate_parent();
        return;
    }
    const WId focus = previous_focus_ != 0 && qvx::qt::platform::native_window_exists(previous_focus_) ? previous_focus_
                                                                                                       : parent_window_;
    previous_focus_ = 0;
    // The hidden window must be gone from the display first, or it would take the focus with it.
    QGuiApplication::sync();
    qvx::qt::platform::give_native_focus(focus);
}

// The native window that a modal window blocks takes no input, the keyboard's included: a program that hands
// the keyboard on to one of its windows late, after the modal window had it, would otherwise have the user
// type into the window the dialog blocks.
void QWinWidget::keep_keyboard() {
    const QWidget* modal = front_modal();
    const WId focus = qvx::qt::platform::native_focus_window();
    if (modal != nullptr && focus != 0 && qvx::qt::platform::native_window_within(focus, parent_window_)) {
        qvx::qt::platform::give_native_focus(modal->winId());
    }
}

// A modal window shown over the one that blocks the native window (a message box of that dialog, say) is the
// one the user answers first.
const QWidget* QWinWidget::front_modal() const {
    const auto* blocking = qobject_cast<const QWidget*>(blocking_child_);
    QWidget* front = QApplication::activeModalWidget();
    for (const QWidget* over = front; over != nullptr; over = over->parentWidget()) {
        if (over == blocking) {
            return front;
        }
    }
    return blocking;
}

void QWinWidget::block_parent(const QObject* modal) {
    if (blocking_child_ != nullptr) {
        return;
    }
    blocking_child_ = modal;
    // A window of ours is blocked by the modal window itself.
    if (foreign_parent_ != nullptr) {
        blocker_ = std::make_unique<qvx::qt::platform::NativeInputBlocker>(parent_window_);
        // Whichever of this program's windows had the keyboard when it went elsewhere.
        keyboard_guard_ = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](const QWindow* focus) {
            if (focus == nullptr) {
                keep_keyboard();
            }
        });
    }
}

// Another modal window shown on the widget, such as a second dialog opened beside the first, blocks the native
// window once the first is gone.
void QWinWidget::block_for_shown_modal(const QObject* gone) {
    for (QObject* object : children()) {
        auto* window = qobject_cast<QWidget*>(object);
        if (object != gone && window != nullptr && window->isWindow() && window->isModal() && window->isVisible()) {
            block_parent(window);
            return;
        }
    }
}

void QWinWidget::unblock_parent() {
    blocking_child_ = nullptr;
    blocker_.reset();
    disconnect(keyboard_guard_);
}

void QWinWidget::activate_parent() {
    if (QWidget* own = QWidget::find(parent_window_)) {
        own->activateWindow();
    } else if (foreign_parent_ != nullptr) {
        foreign_parent_->requestActivate();
    }
}
