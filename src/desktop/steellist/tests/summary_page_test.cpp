// The summary tables of the bar steel as the browser shows them. With KOLT_SUMMARY_SCREENSHOT set to a file
// name the page is saved there as a picture.

#include <gtest/gtest.h>

#include <QTest>

#include "plugin/kolt_module_plugin.h"
#include "report_page_view.h"
#include "settings/options.h"
#include "steel_list_fixture.h"

namespace {

using SummaryTablesInTheBrowser = SteelListTest;

const char twoGrades[] =
    "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPROJ Widerlager Nord\nPLNR 4711-W\nDAT 29.12.2026\nN4S DIN\n"
    "P 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\nP 2 10 16 2.35\nP 3 6 20 4.00 '' B500B\n"
    "A S1 40 DS25 0.0125\nA S2 12 DS30 0.02\nENDE\n";

TEST_F(SummaryTablesInTheBrowser, FollowTheBarScheduleAndTheSpacerList) {
    useShippedProfile();
    const QString list = writeList("sums.klt", twoGrades);
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
    CKoltDoc* opened = CKoltDoc::getDocument(list, false);
    ASSERT_NE(opened, nullptr);
    koltModuleOptions().g_SummeBiegeListe = 1;
    koltModuleOptions().g_SummeBiegeListe2 = 1;
    opened->m_Options.m_Biegeliste = 0;
    ASSERT_TRUE(opened->RebuildReport());

    ReportPageView shown;
    ASSERT_TRUE(shown.open(folder.filePath("sums.rpq")));
    RpqView& view = *shown.view;
    const int pages = view.pageCount();
    // Each grade's summary bending list and weight table, and the spacer table.
    int pictures = 0;
    for (int page = 1; page <= pages; ++page) pictures += int(view.exportLines(page, false).filter("Picture:").size());
    EXPECT_EQ(pictures, 5);
    const int summary = pageWithPicture(view, pages, QStringLiteral("Picture:"));
    ASSERT_GT(summary, 0);
    view.gotoPage(summary);
    QTest::qWait(200);
    if (const QString picture = qEnvironmentVariable("KOLT_SUMMARY_SCREENSHOT"); !picture.isEmpty())
        view.grab().save(picture);
    plugin->closeFile(list);
    delete plugin;
}

}  // namespace
