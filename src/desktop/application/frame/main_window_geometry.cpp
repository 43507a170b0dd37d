#include <qvx/qt/application.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/status_bar.h>
#include <qvx/qt/task_bar.h>

#include <QApplication>
#include <QDesktopWidget>
#include <QMenu>
#include <QScreen>

#include "frame/main_window_impl.h"
#include "frame/main_window_state.h"

namespace {

const QString geometry_key = "Geometry/main";
const QString state_key = "Geometry/Toolbars";
const QString default_geometry_key = "Geometry/mainDefault";
const QString default_state_key = "Geometry/ToolbarDefault";
const QString show_status_key = "child";
const QString show_status_section = "Geometry/";

QVX_QT_Application* application() {
    return qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

QVX_QT_Settings* settings() {
    QVX_QT_Application* app = application();
    return app != nullptr ? app->getAppSettings() : nullptr;
}

// Restores the tool bars and docks from `state`, unless it is damaged: Qt would end the program on some damaged
// states, so the window then keeps the layout it has.
void restore_layout(QMainWindow& window, const QByteArray& state) {
    if (qvx::qt::frame::is_whole_main_window_state(state)) {
        window.restoreState(state, 0);
    }
}

}  // namespace

void QVX_QT_MainWindow::saveGeometry() {
    if (QVX_QT_Settings* stored = settings()) {
        stored->setValue(geometry_key, QMainWindow::saveGeometry());
        stored->setValue(state_key, saveState(0));
    }
    if (application() != nullptr) {
        if (QVX_QT_Settings* stored = settings()) {
            stored->setCommonKey(show_status_key, QVX_QT_MdiSubWindow::getShowStatus(), show_status_section);
        }
    }
}

void QVX_QT_MainWindow::saveGeometryDefault() {
    QVX_QT_Settings* stored = settings();
    if (stored == nullptr) {
        return;
    }
    if (stored->value(default_geometry_key).toByteArray().isEmpty()) {
        stored->setValue(default_geometry_key, QMainWindow::saveGeometry());
    }
    if (stored->value(default_state_key).toByteArray().isEmpty()) {
        stored->setValue(default_state_key, saveState(0));
    }
}

void QVX_QT_MainWindow::restoreShowStatus() {
    if (QVX_QT_Settings* stored = settings()) {
        QVX_QT_MdiSubWindow::setShowStatus(
            stored->getIntCommonKey(show_status_key, QVX_QT_MdiSubWindow::getShowStatus(), show_status_section));
    }
}

bool QVX_QT_MainWindow::restoreGeometry() {
    if (application() == nullptr) {
        return false;
    }
    restoreShowStatus();
    QVX_QT_Settings* stored = settings();
    if (stored == nullptr || !QMainWindow::restoreGeometry(stored->value(geometry_key).toByteArray())) {
        return false;
    }
    restore_layout(*this, stored->value(state_key).toByteArray());
    return true;
}

bool QVX_QT_MainWindow::restoreGeometry(int x, int y, int w, int h) {
    QVX_QT_Settings* stored = settings();
    if (application() != nullptr) {
        restoreShowStatus();
        if (stored != nullptr) {
            if (!stored->checkVisibility(QApplication::desktop(), x, y, w, h)) {
                return false;
            }
            if (QMainWindow::restoreGeometry(stored->value(geometry_key).toByteArray())) {
                restore_layout(*this, stored->value(state_key).toByteArray());
                return true;
            }
        }
    }
    move(x, y);
    resize(w, h);
    return false;
}

bool QVX_QT_MainWindow::isActiveMainWidget() const {
    return application() != nullptr && QApplication::activeWindow() == QVX_QT_Application::mainWidget() &&
           QVX_QT_Application::mainWidget() == this;
}

void QVX_QT_MainWindow::slotCtrlAltHome() {
    if (!isActiveMainWidget()) {
        return;
    }
    if (isMaximized()) {
        showNormal();
    }
    const int width = minimumWidth() < 300 ? 600 : minimumWidth();
    const int height = minimumHeight() < 200 ? 500 : minimumHeight();
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QRect screen = screens.isEmpty() ? QRect(0, 0, 0, 0) : screens.first()->geometry();
    const int x = qMax(100, screen.left() + screen.width() / 2 - width / 2);
    const int y = qMax(100, screen.top() + screen.height() / 2 - height / 2);
    setGeometry(x, y, width, height);
    if (QVX_QT_Settings* stored = settings()) {
        stored->removeGeometry(static_cast<QMainWindow*>(this));
    }
}

void QVX_QT_MainWindow::slotCtrlShiftHome() {
    if (!isActiveMainWidget()) {
        return;
    }
    if (QVX_QT_Settings* stored = settings()) {
        stored->removeGeometry(static_cast<QMainWindow*>(this));
        stored->remove(state_key);
        QMainWindow::restoreGeometry(stored->value(default_geometry_key).toByteArray());
        restore_layout(*this, stored->value(default_state_key).toByteArray());
    }
}

void QVX_QT_MainWindow::slotRestoreToolbars() {
    if (!isActiveMainWidget()) {
        return;
    }
    if (QVX_QT_Settings* stored = settings()) {
        stored->remove(state_key);
        restore_layout(*this, stored->value(default_state_key).toByteArray());
        if (QVX_QT_StatusBar* bar = getStatusBar()) {
            bar->show();
        }
    }
}

QMenu* QVX_QT_MainWindow::createPopupMenu() {
    QMenu* menu = QMainWindow::createPopupMenu();
    if (menu == nullptr) {
        return nullptr;
    }
    if (impl_->task_bar != nullptr) {
        menu->insertSeparator(impl_->task_bar->toggleViewAction());
    }
    if (QVX_QT_StatusBar* bar = getStatusBar()) {
        menu->addAction(bar->toggleViewAction());
    }
    menu->addSeparator();
    menu->addAction(tr("Restore default"), this, SLOT(slotRestoreToolbars()));
    return menu;
}
