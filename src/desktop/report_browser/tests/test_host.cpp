/*
 * Builds a main window that hosts report windows in a document area. The constructor creates that
 * area before it becomes the central widget, joins the arguments with blanks into one command
 * line, and saves it in pgrInit before a "kolt" argument loads the steel-list plug-in. open()
 * gives each report its own sub-window, and the slots act on nextFile, the active sub-window or a
 * counter.
 */
#include "test_host.h"

#include "pgrview/kolt_plugin.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "qvx/qt/command_line.h"
#include "qvx/qt/mdi_area.h"
#include "qvx/qt/status_bar.h"

namespace pgrview_test {

TestHost::TestHost(const QStringList& arguments, int flags) {
    setSupportFlag(flags);
    setMdiArea(new QVX_QT_MdiArea(this, "mdi_area"));
    setCentralWidget(getMdiArea());
    addProgressBar("progress");
    QVX_QT_CommandLine commandLine(0);
    commandLine.parse(arguments.join(QLatin1Char(' ')));
    pgrInit.saveParameter(commandLine);
    if (commandLine.hasArg(QStringLiteral("kolt")))
        loadSteelList();
    resize(1200, 800);
}

void TestHost::loadSteelList() {
    KOLT_Plugin* steelList = getPgrKoltPlugin(steelListModulePath());
    if (!steelList)
        return;
    // A child made after the report area, the plug-in goes after the reports, which tell it of their closing;
    // then the process has no steel-list module again.
    steelList->setParent(this);
    // koltPlugin is static and outlives the host, so without this reset a later host in the same
    // process would meet a dangling pointer.
    connect(steelList, &QObject::destroyed, [] { PgrView::koltPlugin = nullptr; });
}

TestHost::~TestHost() = default;

PgrWindow* TestHost::open(const QString& path) {
    auto* window = new PgrWindow(nullptr, path, getMdiArea(), "pgr_window");
    addSubWindow(window);
    window->show();
    return window;
}

void TestHost::slotFileOpen() {
    if (!nextFile.isEmpty())
        open(nextFile);
}

void TestHost::slotFileClose() {
    if (QMdiSubWindow* current = getMdiArea()->activeSubWindow())
        current->close();
}

void TestHost::slotOpenTemplate() {
    ++templatesOpened;
}

}  // namespace pgrview_test
