// A small desktop program for the tests: beams and sketches in one main window, one instance per user and
// display. A later start hands its files to the running one.
//   desktop_host [files...] [-move:x,y,w,h] [-printer:landscape] [-task:<n>] [-tile] [-activate:<n>] [-preview]
//                [-menu:<title>] [-taskmenu:<n>] [-print] [-screenshot:<png>] [-quit]
// prints "restored: x y w h" (the geometry it came up with), "recent: <file>" for each recent file and
// "printer: <orientation> bw=<0|1> adjust=<option>" (the stored print options), and with -quit closes once
// the files are open, as the user would, saying "active: <file>" of the active document. It prints
// "opened: <file>" for each document it opens, also for the files that later starts hand over; a later start
// with -quit closes it. -printer:landscape sets landscape, colour and "ask before adjusting". -task:<n> clicks
// the n-th task button. With -screenshot, -taskmenu:<n> and -print take the picture while that button's
// context menu or the print dialog is open. Without files the start page shows.

#include <qvx/qt/application.h>
#include <qvx/qt/command_line.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/task_bar.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>

#include "host_window.h"
#include "mesa_driver.h"

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString printer_text(const QVX_QT_Printer& printer) {
    return QString("printer: %1 bw=%2 adjust=%3")
        .arg(printer.pageLayout().orientation() == QPageLayout::Landscape ? "landscape" : "portrait")
        .arg(printer.printBlackWhite() ? 1 : 0)
        .arg(static_cast<int>(printer.paperSizeAdjustOption()));
}

QString geometry_text(const QWidget& window) {
    const QRect frame = window.geometry();
    return QString("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

// The screen where the window is, so that open menus, dialogs and the window's frame show too.
void save_screen(QWidget& window, const QString& path) {
    const QRect frame = window.frameGeometry();
    window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(path);
    say("screenshot: " + path);
}

// Saves the screen while the menu or dialog that `open` runs is up, then closes it as the user would.
void save_screen_while_open(QWidget& window, const QString& path, const std::function<void()>& open) {
    QTimer::singleShot(500, &window, [&window, path] {
        save_screen(window, path);
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    open();
}

QList<QToolButton*> task_buttons(qvx::host::HostWindow& window) {
    return window.getTaskBar()->findChildren<QToolButton*>(QRegularExpression("^taskbutton_"),
                                                           Qt::FindDirectChildrenOnly);
}

// What the test switches ask for once the window shows.
void act_on_switches(qvx::host::HostWindow& window, QVX_QT_CommandLine& command_line) {
    QString value;
    if (command_line.hasArg("move", value)) {
        const QStringList numbers = value.split(',');
        if (numbers.size() == 4) {
            window.setGeometry(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
        }
    }
    if (command_line.hasArg("printer", value) && value == "landscape") {
        QVX_QT_Printer& printer = *static_cast<QVX_QT_Application*>(QCoreApplication::instance())->getPrinter();
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPrintBlackWhite(false);
        printer.setPaperSizeAdjustOption(QVX_QT_Printer::AskBeforeAdjust);
    }
    if (command_line.hasArg("task", value)) {
        // Clicks the task button of that number, as the user switches documents.
        const QList<QToolButton*> buttons = task_buttons(window);
        const int index = value.toInt();
        if (index >= 0 && index < buttons.size()) {
            QTest::mouseClick(buttons[index], Qt::LeftButton);
        }
    }
    if (command_line.hasArg("activate", value)) {
        const QList<QMdiSubWindow*> windows = window.getMdiArea()->subWindowList(QMdiArea::CreationOrder);
        const int index = value.toInt();
        if (index >= 0 && index < windows.size()) {
            window.getMdiArea()->setActiveSubWindow(windows[index]);
        }
    }
    // After the activation, which shows the kind's dock and so narrows the area.
    if (command_line.hasArg("tile")) {
        window.getMdiArea()->tileHorizontal();
    }
    if (command_line.hasArg("preview")) {
        window.slotPrintPreview();
        QTest::qWait(300);
    }
    if (command_line.hasArg("menu", value)) {
        // Opens a menu of the menu bar by its title, as a click would, for the screenshots.
        for (QAction* entry : window.menuBar()->actions()) {
            if (entry->text().remove('&') == value && entry->menu() != nullptr) {
                window.menuBar()->setActiveAction(entry);
            }
        }
        QCoreApplication::processEvents();
    }
    QString shot;
    const bool screenshot = command_line.hasArg("screenshot", shot);
    if (command_line.hasArg("taskmenu", value) && screenshot) {
        // The context menu of that task button, over the bar.
        const QList<QToolButton*> buttons = task_buttons(window);
        const int index = value.toInt();
        if (index >= 0 && index < buttons.size()) {
            QToolButton* button = buttons[index];
            save_screen_while_open(window, shot, [button] {
                emit button->customContextMenuRequested(button->rect().center());
            });
        }
    } else if (command_line.hasArg("print") && screenshot) {
        save_screen_while_open(window, shot, [&window] { window.slotPrint(); });
    } else if (screenshot) {
        QTest::qWait(200);
        save_screen(window, shot);
    }
    if (command_line.hasArg("quit")) {
        say("closing: " + geometry_text(window));
        say(QString("icons: %1").arg(window.iconSize().width()));
        say("active: " + window.getFileName());
        window.close();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    constexpr int one_instance_per_program = 0x100;
    QVX_QT_Application application("Desktop Host", argc, argv, one_instance_per_program);
    if (!application.isFirstInstance(5000)) {
        say("handed over");
        return 0;
    }
    qvx::host::HostWindow window;
    window.restoreGeometry(100, 100, 1100, 750);
    window.show();
    say("restored: " + geometry_text(window));
    for (const QString& file : application.getRecentFileList()) {
        say("recent: " + file);
    }
    application.restorePrinter();
    say(printer_text(*application.getPrinter()));
    // The program's own start; the window's command line changes with each later start.
    QVX_QT_CommandLine command_line(0);
    command_line.parse();
    // Names are taken against the folder the program was started in: an open document moves the current
    // folder to its own, and the recent-file list must hold names that work from anywhere.
    const QDir start_folder = QDir::current();
    for (int index = 0; index < command_line.getFileNameCount(); ++index) {
        window.openFile(QDir::toNativeSeparators(start_folder.absoluteFilePath(command_line.getFileName(index))), 0);
    }
    if (command_line.getFileNameCount() == 0) {
        window.slotActivateStartUp();
    }
    QTimer::singleShot(300, &window, [&window, &command_line] { act_on_switches(window, command_line); });
    return application.exec();
}
