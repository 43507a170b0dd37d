/*
 * Offers a checkable action that shows and hides the status bar, created on the first request and
 * kept for later ones.
 */
#include <qvx/qt/action.h>
#include <qvx/qt/status_bar.h>

QVX_QT_StatusBar::QVX_QT_StatusBar(QWidget* parent, const char* name) : QStatusBar(parent) {
    setObjectName(QString::fromUtf8(name));
}

QAction* QVX_QT_StatusBar::toggleViewAction() const {
    if (toggle_view_action_ == nullptr) {
        toggle_view_action_ = new QVX_QT_Action(windowTitle(), parent(), nullptr);
        toggle_view_action_->setCheckable(true);
        toggle_view_action_->setText(tr("&Statusbar"));
        // The setChecked below emits toggled but not triggered, so refreshing the check mark does
        // not flip the bar.
        connect(toggle_view_action_, &QAction::triggered, this, &QVX_QT_StatusBar::slotToggleView);
    }
    toggle_view_action_->setChecked(isVisible());
    return toggle_view_action_;
}

void QVX_QT_StatusBar::slotToggleView() {
    setVisible(!isVisible());
}
