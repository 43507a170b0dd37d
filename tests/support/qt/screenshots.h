#pragma once
// Pictures of windows under build/screenshots/, to be looked at after a change that shows.

#include <QDir>
#include <QWidget>

namespace qvx::testing {

inline bool save_screenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(QVX_RUN_DIR "/../screenshots");
    QDir().mkpath(folder);
    return widget.grab().save(folder + "/" + name);
}

}  // namespace qvx::testing
