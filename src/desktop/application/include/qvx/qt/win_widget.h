#pragma once
// A Qt widget that stands for a native window as the parent of Qt dialogs.
//
// When the native window is one of this process's Qt windows, it becomes the widget's ordinary Qt parent;
// a window of another program becomes the transient parent of the widget's window and of every window
// shown on the widget, so that the window manager keeps dialogs above it (and a modal one modal for it).
// When a window shown on the widget closes, the native window is activated again.

#include <QWidget>
#include <memory>

class QWinWidget : public QWidget {
    Q_OBJECT

  public:
    QWinWidget(WId parentWindow, QObject* parent = nullptr, Qt::WindowFlags flags = {});
    ~QWinWidget() override;

    /// Shows the widget where it is.
    void show();
    /// Places the widget, 0 x 0, at the centre of the native window, and shows it.
    void showCentered();
    /// Places the widget, 0 x 0, at the centre of the native window.
    void center();
    WId parentWindow() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

  private:
    WId parent_window_;
    std::unique_ptr<QWindow> foreign_parent_;
};
