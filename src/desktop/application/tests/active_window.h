#pragma once
// Shows a window and gives it the keyboard focus. The test X server runs no window manager, which would
// otherwise activate a new window.

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace qvx::testing {

inline bool show_active(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace qvx::testing
