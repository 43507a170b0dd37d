// A bending list as the browser shows it: bars with hooks, an arc, a free form with its bend angles and
// coordinates, and graduated lengths; and the pages of a list with a bending list after its mount parts. With
// KOLT_BENDING_SCREENSHOT set to a file name prefix, each page from the first picture on is saved as a picture with its
// number and ".png" behind the prefix.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <algorithm>

#include "pgrview/rpq_page.h"
#include "plugin/kolt_module_plugin.h"
#include "report_page_view.h"
#include "steel_list_fixture.h"

namespace {

using BendingListInTheBrowser = SteelListTest;

const char bentBars[] =
    "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPROJ Widerlager Nord\nPLNR 4711-W\nDAT 29.12.2026\nN4S DIN\nECHO BGFM JA\n"
    "P 1 4 12 3.00\nBGFM A3 - 7 0.5 2.0 0.5\nVERB A G Muffe_M12 B500B\nVERB E A Anker_12 S235\n"
    "P 2 6 16 2.90\nBGFM A1 2 - 2.50 0 0 0 0 0.20 0.20\n"
    "P 3 8 10 1.60\nBGFM 13 - - 0.60 0.30 0.40\n"
    "P 4 3 12 4.60\nBGFM X1 - - 1.0 0.71 1.0 1.57 0.5\nBGKO 0 0 0\nBGKO 1.0 0 0\nBGKO 1.5 0.5 0\nBGKO 2.5 0.5 0.4142\n"
    "BGKO 3.5 0.5 0\nBGKO 4.0 0 0\n"
    "P 5 10 12 3.00\nBGFM C1 - - 1 2 3\nVAX 2\nVAXL 2 3.5 2.5\nVAXL 3 3.8 2.8\nVAXL 5 4.1 3.1\n"
    "ENDE\n";

/// The page head: the lines of the first page before its first list.
QStringList pageHeadLines(const RpqView& view) {
    QStringList head;
    for (const RpqPageLine& line : view.pageLines(1)) {
        if (line.text.contains(QStringLiteral("S C H E D U L E")))
            break;
        head << line.text;
    }
    return head;
}

/// The lines of `page` that are neither empty nor of the page head `head`.
QStringList bodyLines(const RpqView& view, int page, const QStringList& head) {
    QStringList body;
    for (const RpqPageLine& line : view.pageLines(page))
        if (!line.text.trimmed().isEmpty() && !head.contains(line.text))
            body << line.text;
    return body;
}

/// Whether `page` shows a picture.
bool showsPicture(const RpqView& view, int page) {
    const auto& lines = view.pageLines(page);
    return std::any_of(lines.begin(), lines.end(),
                       [](const RpqPageLine& line) { return line.code == PageLineCode::picture; });
}

TEST_F(BendingListInTheBrowser, ShowsTheBentBarsWithTheirPicturesAndTables) {
    useShippedProfile();
    const QString list = writeList("bent.klt", bentBars);
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
    CKoltDoc* opened = CKoltDoc::getDocument(list, false);
    ASSERT_NE(opened, nullptr);
    opened->m_Options.m_BendingshapeStab = 1;
    opened->m_Options.m_FormX1dxdyStab = 1;
    opened->m_Options.m_BiegeRollenDurchmesserSymbol = 1;
    opened->m_Options.m_BLZusatzStab = 1;
    ASSERT_TRUE(opened->RebuildReport());

    ReportPageView shown;
    ASSERT_TRUE(shown.open(folder.filePath("bent.rpq")));
    RpqView& view = *shown.view;
    const int page = pageWithPicture(view, view.pageCount(), QStringLiteral("Picture:"));
    ASSERT_GT(page, 0);
    view.gotoPage(page);
    QTest::qWait(200);
    if (const QString prefix = qEnvironmentVariable("KOLT_BENDING_SCREENSHOT"); !prefix.isEmpty())
        for (int shown = page; shown <= view.pageCount(); ++shown) {
            view.gotoPage(shown);
            QTest::qWait(200);
            view.grab().save(prefix + QString::number(shown) + ".png");
        }
    plugin->closeFile(list);
    delete plugin;
}

// The list above with a component, whose text makes the bending lists' titles wider than the page, and mount
// parts, whose list the bending lists follow. Every page holds a picture or a line of a list, none the page
// head alone: a picture as wide as its title would be printed turned, too tall for the page under the head, and
// go to the next page.
TEST_F(BendingListInTheBrowser, NoPageOfAListWithMountPartsAndBentBarsHoldsItsHeadAlone) {
    useShippedProfile();
    std::string text = bentBars;
    text.insert(text.find("N4S"), "BAUT Decke ueber dem Erdgeschoss, Achsen 1 bis 7\n");
    text.insert(text.rfind("ENDE"),
                "EBT E1 8 Stk Anker_%%c16 Stahl_S235 '' E1-H\nEBT E2 2 Stk Huelse_D50 Kunststoff\n");
    const QString list = writeList("parts.klt", text.c_str());
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();

    ReportPageView shown;
    ASSERT_TRUE(shown.open(folder.filePath("parts.rpq")));
    const RpqView& view = *shown.view;
    const QStringList head = pageHeadLines(view);
    ASSERT_FALSE(head.isEmpty());
    ASSERT_GT(pageWithPicture(view, view.pageCount(), QStringLiteral("Picture:")), 0);
    QStringList mountParts;
    for (int page = 1; page <= view.pageCount(); ++page) {
        SCOPED_TRACE(page);
        const QStringList body = bodyLines(view, page, head);
        EXPECT_TRUE(showsPicture(view, page) || !body.isEmpty()) << "a page of its head alone";
        mountParts << body.filter(QStringLiteral("M O U N T"));
    }
    EXPECT_EQ(mountParts.size(), 1);
    plugin->closeFile(list);
    delete plugin;
}

}  // namespace

// A bending list wider than the page, as on small paper or with wide columns, is printed turned. It stands below the
// page head printed above it, made smaller where it must, and not on the page after a head left alone.
TEST_F(BendingListInTheBrowser, ATurnedBendingListStandsBelowItsPageHead) {
    useShippedProfile();
    const QString list = writeList("wide.klt", bentBars);
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
    CKoltDoc* opened = CKoltDoc::getDocument(list, false);
    ASSERT_NE(opened, nullptr);
    for (const int width : {250, 400}) {
        SCOPED_TRACE(width);
        for (SPALTE& column : opened->m_Layouts[int(LayoutTable::barList)].columns)
            column.m_Breite = width;
        ASSERT_TRUE(opened->RebuildReport());
        ReportPageView shown;
        ASSERT_TRUE(shown.open(folder.filePath("wide.rpq")));
        const RpqView& view = *shown.view;
        const QStringList head = pageHeadLines(view);
        ASSERT_FALSE(head.isEmpty());
        for (int page = 1; page <= view.pageCount(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_TRUE(showsPicture(view, page) || !bodyLines(view, page, head).isEmpty())
                << "a page of its head alone";
        }
    }
    plugin->closeFile(list);
    delete plugin;
}
