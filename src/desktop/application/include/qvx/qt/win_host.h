#pragma once
// A Qt widget that hosts a native child window and keeps its size and enabled state with the widget's.

#include <QWidget>

class QWinHost : public QWidget {
    Q_OBJECT

  public:
    explicit QWinHost(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    /// Destroys the hosted window when `createWindow` made it.
    ~QWinHost() override;

    /// Hosts the native window `window`, which the host never destroys: when the host goes or hosts another,
    /// the window is hidden and handed back to the screen. A window that no longer exists is not taken. A
    /// window that `createWindow` made is destroyed when another is hosted. A window that another host shows
    /// leaves that host, which forgets it; one that host made goes back to it when this host lets it go and it
    /// shows nothing then, and is destroyed otherwise, or by this host where its maker went first.
    void setWindow(WId window);
    /// The hosted window; 0 when there is none. One destroyed behind the host's back is forgotten when the
    /// host is polished or given another.
    WId window() const;

  protected:
    /// Makes the native window to host, inside `parent`, when none was set as the host is polished; the host
    /// owns and destroys it. The base makes none (0).
    virtual WId createWindow(WId parent);
    bool event(QEvent* event) override;

  private:
    void host(WId window, QWinHost* maker);
    void let_go(WId window, QWinHost* maker);
    void give_back(WId window, QWinHost& maker);

    WId hosted_ = 0;
    /// The host whose `createWindow` made the hosted window (this one where it owns it); null for a given one.
    QWinHost* maker_ = nullptr;
    QWidget* container_ = nullptr;
};
