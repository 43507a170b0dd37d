#include "frame/main_window_above.h"

#include <qvx/qt/application.h>
#include <qvx/qt/main_window.h>

namespace qvx::qt::frame {

QVX_QT_MainWindow* main_window_above(const QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (auto* window = qobject_cast<QVX_QT_MainWindow*>(parent)) {
            return window;
        }
    }
    return QVX_QT_Application::mainWindow();
}

}  // namespace qvx::qt::frame
