// A bending list as the browser shows it: bars with hooks, an arc, a free form with its bend angles and
// coordinates, and graduated lengths. With KOLT_BENDING_SCREENSHOT set to a file name the page is saved there
// as a picture.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <iostream>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_view.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "qvx/qt/printer.h"
#include "steel_list_fixture.h"

namespace {

using BendingListInTheBrowser = SteelListTest;

const char bentBars[] =
    "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPROJ Widerlager Nord\nPLNR 4711-W\nDAT 29.12.2026\nN4S DIN\nECHO BGFM JA\n"
    "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n"
    "P 2 6 16 2.90\nBGFM A1 2 - 2.50 0 0 0 0 0.20 0.20\n"
    "P 3 8 10 1.60\nBGFM 13 - - 0.60 0.30 0.40\n"
    "P 4 3 12 4.60\nBGFM X1 - - 1.0 0.71 1.0 1.57 0.5\nBGKO 0 0 0\nBGKO 1.0 0 0\nBGKO 1.5 0.5 0\nBGKO 2.5 0.5 0.4142\n"
    "BGKO 3.5 0.5 0\nBGKO 4.0 0 0\n"
    "P 5 10 12 3.00\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 2 3.5 2.5\nVAXL 3 3.8 2.8\nVAXL 5 4.1 3.1\n"
    "ENDE\n";

/// The first page whose pictures are named `name`, from 1; 0 when none is.
int pageWithPicture(const RpqView& view, int pages, const QString& name) {
    for (int page = 1; page <= pages; ++page)
        if (!view.exportLines(page, false).filter(name).isEmpty())
            return page;
    return 0;
}

TEST_F(BendingListInTheBrowser, ShowsTheBentBarsWithTheirPicturesAndTables) {
    QDir(folder.path()).mkpath("profile");
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    globals->localDataFolder = folder.filePath("profile/");
    globals->supportFolders = QStringList{QStringLiteral(QVX_RUN_DIR "/data/steellist")};
    globals->language = QStringLiteral("english");
    qputenv("TEMP", folder.path().toUtf8());
    const QString list = write("bent.klt", QByteArray("\xFF\xFE", 2) + utf16le(QString::fromUtf8(bentBars)));
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
    CKoltDoc* opened = CKoltDoc::getDocument(list, false);
    ASSERT_NE(opened, nullptr);
    opened->m_Options.m_BendingshapeStab = 1;
    opened->m_Options.m_FormX1dxdyStab = 1;
    ASSERT_TRUE(opened->RebuildReport());

    QVX_QT_Printer printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    pgrInit.setPageFromPrinter(2480, 3508, 300, 300, 96, 96);
    PgrDoc report;
    ASSERT_TRUE(report.openDocument(folder.filePath("bent.rpq")));
    PrintLayout layout(&report, &printer);
    RpqView view(&report, nullptr, "top_rpqview");
    view.resize(1000, 1400);
    view.initView(nullptr, &layout);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(200);
    const int page = pageWithPicture(view, view.pageCount(), QStringLiteral("Picture:"));
    if (page == 0)
        for (int p = 1; p <= view.pageCount(); ++p) std::cerr << view.exportLines(p, false).join('\n').toStdString();
    ASSERT_GT(page, 0);
    if (qEnvironmentVariableIsSet("KOLT_BENDING_DUMP"))
        std::cerr << view.exportLines(page, true).join('\n').toStdString();
    view.gotoPage(page);
    QTest::qWait(200);
    if (const QString picture = qEnvironmentVariable("KOLT_BENDING_SCREENSHOT"); !picture.isEmpty())
        view.grab().save(picture);
    plugin->closeFile(list);
    delete plugin;
}

}  // namespace
