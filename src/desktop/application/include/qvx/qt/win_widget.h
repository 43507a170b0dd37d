#pragma once
// A Qt widget that stands for a native window as the parent of Qt dialogs.
//
// When the native window is one of this process's Qt windows, it becomes the widget's ordinary Qt parent;
// a window of another program becomes the transient parent of the widget's window and of every window
// shown on the widget, so that the window manager keeps dialogs above it (and a modal one modal for it).
// While any modal window is shown on the widget, neither the pointer nor the keyboard reaches the native
// window: the keyboard goes back to that modal window, or to a modal window shown over it. When a window shown on the
// widget hides with none left blocking, the keyboard focus goes back to the native window that had it before the
// widget or that window was shown (else to the native window); when it closes, the native window is activated again.

#include <QWidget>
#include <memory>

namespace qvx::qt::platform {
class NativeInputBlocker;
}

class QWinWidget : public QWidget {
    Q_OBJECT

  public:
    QWinWidget(WId parentWindow, QObject* parent = nullptr, Qt::WindowFlags flags = {});
    ~QWinWidget() override;

    /// Remembers which native window has the keyboard focus and shows the widget where it is.
    void show();
    /// Places the widget, 0 x 0, at the centre of the native window, remembers the focus and shows it.
    void showCentered();
    /// Places the widget, 0 x 0, at the centre of the native window.
    void center();
    WId parentWindow() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

  private:
    void save_focus();
    void reset_focus();
    /// Takes the keyboard back into the modal window in front where the native window it blocks has it.
    void keep_keyboard();
    /// The modal window the user answers first while the native window is blocked; null when none blocks it.
    const QWidget* front_modal() const;
    void block_parent(const QObject* modal);
    /// Blocks the native window for a modal window still shown on the widget other than `gone`, if any.
    void block_for_shown_modal(const QObject* gone);
    void unblock_parent();
    void activate_parent();

    WId parent_window_;
    std::unique_ptr<QWindow> foreign_parent_;
    // The native window that had the keyboard focus before a window was shown on the widget; 0 when none is
    // remembered.
    WId previous_focus_ = 0;
    // The modal window shown on the widget and what keeps input from a foreign native window meanwhile.
    const QObject* blocking_child_ = nullptr;
    std::unique_ptr<qvx::qt::platform::NativeInputBlocker> blocker_;
    // Takes the keyboard back while a foreign native window is blocked.
    QMetaObject::Connection keyboard_guard_;
};
