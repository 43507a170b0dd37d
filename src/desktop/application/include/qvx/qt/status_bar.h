#pragma once
// The main window's status bar, with a checkable action that shows and hides it.

#include <QStatusBar>

class QAction;

class QVX_QT_StatusBar : public QStatusBar {
    Q_OBJECT

  public:
    QVX_QT_StatusBar(QWidget* parent, const char* name);

    /// The action "&Statusbar", owned by the status bar's parent, checked while the bar is visible.
    QAction* toggleViewAction() const;

  public slots:
    void slotToggleView();

  private:
    mutable QAction* toggle_view_action_ = nullptr;
};
