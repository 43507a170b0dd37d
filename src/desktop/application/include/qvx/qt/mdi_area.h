#pragma once
// The multiple-document area of the main window: places each new sub-window 20 to the right and 22 below
// the one before at 80 % of its own size, and switches sub-windows with Ctrl+Tab and Ctrl+Shift+Tab.

#include <QMdiArea>
#include <memory>

class QVX_QT_MdiArea : public QMdiArea {
    Q_OBJECT

  public:
    explicit QVX_QT_MdiArea(QWidget* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_MdiArea() override;

    /// Adds `widget` in a sub-window, placed but hidden; it shows on the next turn of the event loop, as the
    /// stored show status of the sub-windows says (maximised, or cascaded with the others). Null when Qt
    /// refuses the widget.
    QMdiSubWindow* addSubWindow(QWidget* widget, Qt::WindowFlags flags = {});
    /// Stacks all sub-windows top to bottom, each as wide as the area.
    void tileHorizontal();

  signals:
    void signalShowSubWindow(QMdiSubWindow* w);

  public slots:
    void slotShowSubWindow(QMdiSubWindow* w);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
