#include <qvx/log/log.h>
#include <qvx/qt/command_line.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/task_bar.h>
#include <qvx/qt/tool_bar.h>

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <optional>
#include <sstream>

namespace {

constexpr double reference_dpi = 96.0;
constexpr int base_icon_size = 16;

// A scale that no icon can follow: no positive number, or one that makes icons larger than any widget.
bool is_no_scale(double scale) {
    return !std::isfinite(scale) || scale <= 0 || scale * base_icon_size > QWIDGETSIZE_MAX;
}

// The "scale" switch of the process's command line (0 without one, or with one that is no scale), read once:
// it does not change while the process runs, and the windows ask on every paint.
double scale_switch() {
    static std::optional<double> scale;
    if (!scale && QCoreApplication::instance() != nullptr) {
        QVX_QT_CommandLine command_line(0);
        command_line.parse();
        QString value;
        const double given = command_line.hasArg("scale", value) && !value.isEmpty() ? value.toDouble() : 0.0;
        scale = is_no_scale(given) ? 0.0 : given;
    }
    return scale.value_or(0.0);
}

}  // namespace

double QVX_QT_MainWindow::displayScale(const QWidget* widget) {
    const double scale = scale_switch();
    if (scale != 0.0) {
        return scale;
    }
    const QScreen* screen = nullptr;
    if (widget != nullptr && widget->window()->windowHandle() != nullptr) {
        screen = widget->window()->windowHandle()->screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->logicalDotsPerInchX() / reference_dpi : 1.0;
}

void QVX_QT_MainWindow::checkDisplayScale() {
    const double scale = displayScale(this);
    const int icon_size = static_cast<int>(scale * base_icon_size);
    if (icon_size != iconSize().width()) {
        emit dpiChanged({scale, icon_size});
    }
}

void QVX_QT_MainWindow::onDpiChanged(const DpiEventInfo& info) {
    std::ostringstream scale;
    scale << info.scale;
    QVX_LOG(0) << "QVX_QT_MainWindow: dpiChanged scale=" << scale.str() << " icon_size=" << info.icon_size;
    setIconSize(QSize(info.icon_size, info.icon_size));
    getTaskBar()->setIconSize(QSize(info.icon_size, info.icon_size));
}

bool QVX_QT_MainWindow::event(QEvent* event) {
    const bool paint = event->type() == QEvent::Paint;
    if (paint) {
        checkDisplayScale();
    }
    const bool handled = QMainWindow::event(event);
    if (paint) {
        QVX_QT_MdiArea* area = getMdiArea();
        const QMdiSubWindow* active = area != nullptr ? area->activeSubWindow() : nullptr;
        if (active != nullptr && active->isMaximized()) {
            if (QWidget* corner = menuBar()->cornerWidget(Qt::TopLeftCorner)) {
                corner->hide();
            }
        }
    }
    return handled;
}
