// The mesh cutting sketch of a list with two mesh grades, in the browser. With KOLT_SKETCH_SCREENSHOT set to
// a file name prefix, each page is saved as a picture with its number and ".png" behind the prefix.

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_view.h"
#include "plugin/kolt_module_plugin.h"
#include "qvx/qt/printer.h"
#include "steel_list_fixture.h"

namespace {

using MeshSketchInTheBrowser = SteelListTest;

const char* const twoGrades =
    "PROG KOLT\n"
    "KLT-FILE-FORMAT 33.1-1\n"
    "PROJ B\u00fcrohaus Nord\n"
    "PLNR 4712-D1\n"
    "ECHO MSK JA\n"
    "M M1 6 Q188A 2.30 3.00\n"
    "M M2 2 Q188A 2.30 4.50\n"
    "M M3 3 Q188A 1.10 1.45\n"
    "M M4 3 Q257A 2.00 2.50\n"
    "M M5 4 Q188A 1.15 6.00 'BST 500 MB'\n"
    "M M6 2 R188A 1.50 3.00 'BST 500 MB'\n"
    "M L1 2 LM1 2.00 5.00 'BST 500 MB' 4.5\n"
    "LILR 0 10 150 8 10D 2 2 25 25\n"
    "LIQU 250 6 6 0 0 25 25\n"
    "ENDE\n";

TEST_F(MeshSketchInTheBrowser, DrawsTheCutMeshesOfEachGrade) {
    useShippedProfile();
    const QString list = writeList("meshes.klt", twoGrades);
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();

    QVX_QT_Printer printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    pgrInit.setPageFromPrinter(2480, 3508, 300, 300, 96, 96);
    PgrDoc report;
    ASSERT_TRUE(report.openDocument(folder.filePath("meshes.rpq")));
    PrintLayout layout(&report, &printer);
    RpqView view(&report, nullptr, "top_rpqview");
    view.resize(1000, 1400);
    view.initView(nullptr, &layout);
    view.show();
    ASSERT_TRUE(qvx::testing::exposed(&view));
    QTest::qWait(200);
    QStringList all;
    int pages = 0;
    for (int page = 1; page < 20 && !view.pageLines(page).empty(); ++page) {
        ++pages;
        for (const auto& line : view.pageLines(page))
            all << line.text;
        if (const QString prefix = qEnvironmentVariable("KOLT_SKETCH_SCREENSHOT"); !prefix.isEmpty()) {
            view.gotoPage(page);
            QTest::qWait(200);
            view.grab().save(prefix + QString::number(page) + ".png");
        }
    }
    // The steel list, then one sketch page for each grade.
    EXPECT_GE(pages, 3) << all.join('\n').toStdString();
    plugin->closeFile(list);
    delete plugin;
}

}  // namespace
