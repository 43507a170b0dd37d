#pragma once
// What a main window keeps.

#include <qvx/qt/collector.h>
#include <qvx/qt/command_line.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/multiplexer.h>

#include <QPointer>
#include <memory>

class QVX_QT_ProgressBar;
class QVX_QT_StackedWidget;
class QVX_QT_StartUp;
class QVX_QT_TaskBar;

struct QVX_QT_MainWindow::Impl {
    int support_flag = 1;
    QString file_name;
    std::unique_ptr<QVX_QT_Multiplexer> multiplexer;
    std::unique_ptr<QVX_QT_Collector> collector;
    QPointer<QVX_QT_MdiArea> mdi_area;
    QPointer<QVX_QT_TaskBar> task_bar;
    QPointer<QVX_QT_StartUp> start_page;
    QVX_QT_StackedWidget* main_stack = nullptr;
    QVX_QT_ProgressBar* progress_bar = nullptr;
    std::unique_ptr<QVX_QT_CommandLine> command_line;
};
