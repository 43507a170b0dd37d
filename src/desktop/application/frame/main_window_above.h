#pragma once
// The main window that a frame widget belongs to.

class QVX_QT_MainWindow;
class QWidget;

namespace qvx::qt::frame {

/// The nearest main window among the parents of `widget`, else the application's.
QVX_QT_MainWindow* main_window_above(const QWidget* widget);

}  // namespace qvx::qt::frame
