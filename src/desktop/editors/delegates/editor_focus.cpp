#include "qvx/editors/editor_focus.h"

#include <QApplication>
#include <QWidget>

namespace qvx::qt {

bool focusWindowIsPartOf(const QWidget& editor) {
    const QWidget* window = QApplication::activeWindow();
    if (!window || window == editor.window()) {
        return false;
    }
    for (const QWidget* at = window->parentWidget(); at; at = at->parentWidget()) {
        if (at == &editor) {
            return true;
        }
    }
    return false;
}

}  // namespace qvx::qt
