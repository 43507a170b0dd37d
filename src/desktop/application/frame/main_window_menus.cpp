#include <qvx/qt/collector.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/view.h>

#include "frame/main_window_impl.h"

void QVX_QT_MainWindow::menuAboutToShow(int menuId) {
    if (getMdiArea() == nullptr) {
        return;
    }
    QVX_QT_MdiSubWindow* sub = getActiveSubWindow();
    if (sub == nullptr || sub->getChildId() <= 0 || sub->getView() == nullptr) {
        return;
    }
    if (QVX_QT_Menu* menu = getCollector()->getMenu(sub->getChildId(), menuId)) {
        menu->clear();
        sub->getView()->addToMenu(menu, menuId, impl_->support_flag);
    }
}

void QVX_QT_MainWindow::fileMenuAboutToShow() {
    menuAboutToShow(1);
}

void QVX_QT_MainWindow::editMenuAboutToShow() {
    menuAboutToShow(2);
}

void QVX_QT_MainWindow::viewMenuAboutToShow() {
    menuAboutToShow(3);
}

void QVX_QT_MainWindow::specialMenuAboutToShow() {
    menuAboutToShow(4);
}

void QVX_QT_MainWindow::extrasMenuAboutToShow() {
    menuAboutToShow(5);
}

void QVX_QT_MainWindow::quorvexMenuAboutToShow() {
    menuAboutToShow(6);
}

void QVX_QT_MainWindow::windowsMenuAboutToShow() {
    menuAboutToShow(7);
}

void QVX_QT_MainWindow::helpMenuAboutToShow() {
    menuAboutToShow(8);
}

void QVX_QT_MainWindow::extended1MenuAboutToShow() {
    menuAboutToShow(9);
}

void QVX_QT_MainWindow::extended2MenuAboutToShow() {
    menuAboutToShow(10);
}

void QVX_QT_MainWindow::extended3MenuAboutToShow() {
    menuAboutToShow(11);
}

void QVX_QT_MainWindow::extended4MenuAboutToShow() {
    menuAboutToShow(12);
}

void QVX_QT_MainWindow::extended5MenuAboutToShow() {
    menuAboutToShow(13);
}

void QVX_QT_MainWindow::extended6MenuAboutToShow() {
    menuAboutToShow(14);
}

void QVX_QT_MainWindow::extended7MenuAboutToShow() {
    menuAboutToShow(15);
}

void QVX_QT_MainWindow::extended8MenuAboutToShow() {
    menuAboutToShow(16);
}
