/*
 * Checks how the report browser runs as a project plug-in and how it hosts the loadable steel list
 * module. A factory call yields a plug-in, and executing it with a parameter opens a report window
 * in an MDI area. The parameter carries that window from one execution to the next, which is how a
 * repeated run finds it. The module tests read the static PgrView::koltPlugin, state shared by the
 * whole process, and a log of calls the loaded module keeps.
 */
#include "qvx/h/plugin.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTemporaryDir>

#include "fake_text_view.h"
#include "pgrview/kolt_plugin.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "qvx/h/project_file.h"
#include "qvx/h/project_task.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/action.h"
#include "qvx/qt/collector.h"
#include "qvx/qt/mdi_area.h"
#include "qvx/qt/menu.h"
#include "qvx/qt/tool_bar.h"
#include "report_files.h"
#include "sample_report.h"
#include "test_host.h"

// C linkage makes this declaration match the factory's unmangled symbol. The caller owns the
// returned plug-in, so tests wrap it in a unique_ptr; an unknown name gives null.
extern "C" QVX_H_Plugin* QVX_H_PluginFactory(const QString& name);

namespace {

using namespace pgrview_test;

bool writeReport(TemporaryReport& report) {
    return report.write([](auto& writer) {
        writer.start_module();
        writer.write(moduleHeader(203, 991231, "PROGA - steel"));
        writer.write(textLine(1, "a line"));
    });
}

/// A project task of the report browser on `report`, its plug-in, and the parameter of its executions in `area`.
struct ReportTask {
    // The project path lies in the report's own folder, and the task gets only the bare file name.
    ReportTask(const TemporaryReport& report, QMdiArea* area)
        : file(report.qpath()),
          project(file.absolutePath() + "/bridge.quorvex", "Report Test", "1"),
          task(project.newGroup("G", 0, 0).newTask("Report", "pgrview", 0, 0)),
          plugin(QVX_H_PluginFactory("pgrview")) {
        task.setFile(file.fileName());
        // Points into this same object, so a copied or moved ReportTask would still refer to the
        // old one's task.
        parameter.task = &task;
        parameter.mdiArea = area;
    }

    // Declaration order matters: the project path is built from file, and the task from project,
    // so each member must be initialised before the next one uses it.
    QFileInfo file;
    QVX_H_ProjectFile project;
    QVX_H_ProjectTask task;
    std::unique_ptr<QVX_H_Plugin> plugin;
    QVX_H_PluginParameter parameter;
};

class Plugins : public ::testing::Test {
  protected:
    Plugins() {
        // The fake text splitter has to be installed before a test opens a window, because views
        // get their splitter from this maker.
        PgrView::setTextSplitterMaker(
            [](PgrDoc* document, QWidget* parent) { return new FakeTextSplitter(document, parent); });
        EXPECT_TRUE(writeReport(report));
    }
    ~Plugins() override {
        // The host and its windows go while the fake maker is still set; only then is the static
        // maker emptied for whatever runs next.
        host.reset();
        PgrView::setTextSplitterMaker({});
    }
    // Dereferences the loaded module, so call it only after checking that koltPlugin is not null.
    // Entries read "name:argument", such as "addToMenu:9".
    QStringList calls() const { return PgrView::koltPlugin->property("calls").toStringList(); }

    qvx::q::testkit::FreshProcess process;
    TemporaryReport report{"plugin"};
    std::unique_ptr<TestHost> host;
};

TEST_F(Plugins, TheTaskFactoryKnowsOnlyTheReportBrowser) {
    const std::unique_ptr<QVX_H_Plugin> plugin(QVX_H_PluginFactory("pgrview"));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->function(QVX_H_Plugin::PossibleActions, nullptr), 7);
    // Names are matched case-sensitively: "pgrview" gives a plug-in, "PgrView" gives null.
    EXPECT_EQ(QVX_H_PluginFactory("PgrView"), nullptr);
    EXPECT_EQ(QVX_H_PluginFactory("other"), nullptr);
}

TEST_F(Plugins, TheProjectFilesLoaderFindsTheReportBrowserByItsIdentifier) {
    const std::unique_ptr<QVX_H_Plugin> plugin(LoadPlugin("pgrview"));
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->function(QVX_H_Plugin::PossibleActions, nullptr), 7);
}

TEST_F(Plugins, OpeningATaskTwiceBringsBackItsWindow) {
    host = std::make_unique<TestHost>();
    ReportTask task(report, host->getMdiArea());
    QVX_H_Plugin* plugin = task.plugin.get();
    QVX_H_PluginParameter& parameter = task.parameter;

    EXPECT_EQ(plugin->function(QVX_H_Plugin::Execute, &parameter), 3);
    auto* window = qobject_cast<PgrWindow*>(parameter.window.data());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getDocument(), nullptr);
    EXPECT_EQ(static_cast<PgrDoc*>(window->getDocument())->plugin(), plugin);
    // The same parameter still holds the window, so this run answers 7 instead of 3 and the area
    // keeps a single subwindow.
    EXPECT_EQ(plugin->function(QVX_H_Plugin::Execute, &parameter), 7);
    EXPECT_EQ(host->getMdiArea()->subWindowList().size(), 1);

    // The raw pointer dangles from here on, so the later check goes through parameter.window. With
    // the window gone, the next run counts as a first opening and returns 3 again.
    delete window;
    EXPECT_EQ(plugin->function(QVX_H_Plugin::Execute, &parameter), 3);
    EXPECT_NE(parameter.window.data(), nullptr);
}

// A task whose report does not open yet keeps no empty window, so that the next execution shows the report.
TEST_F(Plugins, ATaskWhoseReportDoesNotOpenOpensItOnceItIsWritten) {
    host = std::make_unique<TestHost>();
    // Only the name exists so far; the report is written further down, after the first execution
    // has failed.
    TemporaryReport later{"later"};
    ReportTask task(later, host->getMdiArea());
    QVX_H_Plugin* plugin = task.plugin.get();
    QVX_H_PluginParameter& parameter = task.parameter;

    testing::internal::CaptureStdout();
    EXPECT_EQ(plugin->function(QVX_H_Plugin::Execute, &parameter), QVX_H_Plugin::NothingDone);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Open file for reading failed."), std::string::npos);
    EXPECT_EQ(parameter.window.data(), nullptr);
    EXPECT_TRUE(host->getMdiArea()->subWindowList().isEmpty());

    ASSERT_TRUE(writeReport(later));
    // Reuses the parameter of the failed run: 3, not 7, shows that the run left no window behind
    // in it.
    EXPECT_EQ(plugin->function(QVX_H_Plugin::Execute, &parameter), 3);
    auto* window = qobject_cast<PgrWindow*>(parameter.window.data());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->getDocument(), nullptr);
    EXPECT_EQ(host->getMdiArea()->subWindowList().size(), 1);
}

TEST_F(Plugins, LoadsTheSteelListModuleOnlyWhenAsked) {
    host = std::make_unique<TestHost>(QStringList());
    EXPECT_EQ(PgrView::koltPlugin, nullptr);
    EXPECT_EQ(getPgrKoltPlugin(QString()), nullptr);
    EXPECT_EQ(getPgrKoltPlugin(), nullptr) << "this program's command line has no \"kolt\"";
    EXPECT_EQ(PgrView::koltPlugin, nullptr);
}

TEST_F(Plugins, HostsTheSteelListModuleWithItsScheduleMenu) {
    // The "-kolt" argument makes the host load the module, in contrast to the empty argument list
    // of the test above.
    host = std::make_unique<TestHost>(QStringList{"-kolt"});
    ASSERT_NE(PgrView::koltPlugin, nullptr) << steelListModuleFile;
    host->open(report.qpath());
    EXPECT_TRUE(calls().contains("createToolBar:"));
    EXPECT_TRUE(calls().contains("activateFile:" + report.qpath())) << calls().join(", ").toStdString();
    ASSERT_NE(host->findChild<QToolBar*>("kolt_toolbar"), nullptr);

    host->getCollector()->showMenuBar(host.get(), reportChildId);
    QVX_QT_Menu* schedule = host->getCollector()->getMenu(reportChildId, 9);
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(schedule->title(), "S&chedule");
    auto* window = qobject_cast<PgrView*>(host->getActiveSubWindow()->getView());
    EXPECT_TRUE(window->addToMenu(schedule, 9, 1));
    EXPECT_TRUE(calls().contains("addToMenu:9"));
    // With the module hosted, the browser withholds some of its own entries: error search and echo
    // in the tool bar, everything in menu 8, and the template run in menu 1.
    EXPECT_FALSE(PgrView::toolBar->actions().contains(PgrView::actionSearchErrors));
    EXPECT_FALSE(PgrView::toolBar->actions().contains(PgrView::actionToggleEcho));
    QVX_QT_Menu help(nullptr, "help");
    PgrView::addToMenuStatic(&help, 8, 1);
    EXPECT_TRUE(help.actions().isEmpty());
    QVX_QT_Menu file(nullptr, "file");
    PgrView::addToMenuStatic(&file, 1, 1);
    EXPECT_FALSE(file.actions().contains(PgrView::actionRunTemplate));

    window->slotFontChanged();
    EXPECT_TRUE(calls().contains("reloadFile:" + report.qpath()));
    // Deleting the subwindow also ends the view held in window, so nothing may use it afterwards.
    // The module outlives it and can still log the closing.
    delete host->getActiveSubWindow();
    EXPECT_TRUE(calls().contains("closeFile:" + report.qpath()));
}

TEST_F(Plugins, ReportsAModuleThatCannotBeLoaded) {
    EXPECT_EQ(getPgrKoltPlugin("/no/such/libkolt.so"), nullptr);
    EXPECT_EQ(PgrView::koltPlugin, nullptr);
}

TEST_F(Plugins, ReportsAModuleCutShortAsOneThatCannotBeLoaded) {
    // The system loader would map the missing pages and end the browser with SIGBUS on the first of them.
    QFile whole(steelListModulePath());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray image = whole.readAll();
    QTemporaryDir folder;
    QFile cut(folder.filePath("libkolt.so"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(image.left(4096));  // the headers, and none of the code or data they map
    // Closing flushes the buffered bytes, so the loader meets a file of exactly the shortened
    // length.
    cut.close();
    EXPECT_EQ(getPgrKoltPlugin(cut.fileName()), nullptr);
    EXPECT_EQ(PgrView::koltPlugin, nullptr);
}

}  // namespace
