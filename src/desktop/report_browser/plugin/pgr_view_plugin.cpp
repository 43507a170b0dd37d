// The report browser as a task plug-in of the project file: it opens the report of a task in a report
// sub-window, or brings back the one it opened before.

#include <QMdiArea>
#include <QMdiSubWindow>

#include "pgrview/pgr_window.h"
#include "qvx/h/plugin.h"
#include "qvx/h/project_task.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/mdi_area.h"

namespace {

// The task kind of the report browser.
constexpr QVX_H_Task reportBrowserTask = 42;
// Answers of an execution: a window was opened, or the one opened before was brought back (a report that does
// not open answers that nothing was done).
constexpr int windowOpened = 3;
constexpr int windowShownAgain = 7;

class PgrViewPlugin : public QVX_H_Plugin {
  public:
    PgrViewPlugin() : QVX_H_Plugin(reportBrowserTask) {}

    int function(SupportedFunctions code, QVX_H_PluginParameter* parameter) override {
        switch (code) {
            case Execute:
                return openReport(*parameter);
            case PossibleActions:
                return windowShownAgain;
            default:
                return QVX_H_Plugin::function(code, parameter);
        }
    }

  private:
    /// Into the area; through its main window when that holds it, so that the window's commands are made.
    static void place(PgrWindow& window, QMdiArea& area) {
        auto* mainWindow = qobject_cast<QVX_QT_MainWindow*>(area.window());
        if (mainWindow && mainWindow->getMdiArea() == &area)
            mainWindow->addSubWindow(&window);
        else
            area.addSubWindow(&window);
        window.show();
    }

    int openReport(QVX_H_PluginParameter& parameter) {
        if (QWidget* earlier = parameter.window) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(earlier); sub && parameter.mdiArea) {
                parameter.mdiArea->setActiveSubWindow(sub);
            } else {
                earlier->raise();
                earlier->setFocus();
            }
            return windowShownAgain;
        }
        const QString file = parameter.task ? parameter.task->getFileWithPath() : QString();
        auto* window = new PgrWindow(this, file, parameter.mdiArea, "pgr_window");
        if (!window->getDocument()) {
            // The document said why; an empty window kept here would come back in place of the report later.
            delete window;
            return NothingDone;
        }
        if (parameter.mdiArea)
            place(*window, *parameter.mdiArea);
        parameter.window = window;
        return windowOpened;
    }
};

}  // namespace

/// The plug-in of the identifier "pgrview" (exactly so), else null; the caller owns it.
extern "C" __attribute__((visibility("default"))) QVX_H_Plugin* QVX_H_PluginFactory(const QString& name) {
    if (name != QLatin1String("pgrview"))
        return nullptr;
    return new PgrViewPlugin;
}
