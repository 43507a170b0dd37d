#pragma once
// A Qt widget that hosts a native child window and keeps its size and enabled state with the widget's.

#include <QWidget>

class QWinHost : public QWidget {
    Q_OBJECT

  public:
    explicit QWinHost(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    /// Hosts the native window `window` (not owned); a window that no longer exists is not taken.
    void setWindow(WId window);
    /// The hosted window; 0 when there is none. One destroyed behind the host's back is forgotten when the
    /// host is polished or given another.
    WId window() const;

  protected:
    /// Makes the native window to host when none was set; the base makes none (0).
    virtual WId createWindow(WId parent);
    bool event(QEvent* event) override;

  private:
    void host(QWindow* window);

    WId hosted_ = 0;
    QWidget* container_ = nullptr;
};
