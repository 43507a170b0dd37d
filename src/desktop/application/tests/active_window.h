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
    // Without a window manager a request for the focus can be lost while the X server is busy; ask again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        if (QTest::qWaitForWindowActive(&window, 1000)) {
            return true;
        }
    }
    return false;
}

}  // namespace qvx::testing
