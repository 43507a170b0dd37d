// A steel list's report as the browser shows it. With KOLT_REPORT_SCREENSHOT set to a file name the window is
// saved there as a picture.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <set>

#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_tree.h"
#include "plugin/kolt_module_plugin.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/mdi_area.h"
#include "report_page_view.h"
#include "steel_list_fixture.h"

namespace {

using ReportInTheBrowser = SteelListTest;

TEST_F(ReportInTheBrowser, ShowsTheListsPagesWithTheirHeads) {
    useShippedProfile();
    const QString list = folder.filePath("full.klt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_TEST_SOURCE_DIR "/data/full-list.klt"), list));
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();

    ReportPageView page;
    ASSERT_TRUE(page.open(folder.filePath("full.rpq")));
    RpqView& view = *page.view;
    QStringList firstPage;
    for (const auto& line : view.pageLines(1)) firstPage << line.text;
    EXPECT_FALSE(firstPage.filter("B\u00fcrohaus Nord").isEmpty()) << firstPage.join('\n').toStdString();
    EXPECT_TRUE(firstPage.contains("Date     : 29.12.2026")) << firstPage.join('\n').toStdString();
    if (const QString picture = qEnvironmentVariable("KOLT_REPORT_SCREENSHOT"); !picture.isEmpty())
        view.grab().save(picture);
    plugin->closeFile(list);
    delete plugin;
}

/// The first page on which a line of the entry that choosing `node` shows stands (for a module, its first
/// entry), counted from 1; 0 when none does.
int firstPageOf(const RpqView& view, const RpqNode* node) {
    while (node && !node->lines && !node->children.empty()) node = node->children.front().get();
    if (!node || !node->lines) return 0;
    std::set<const RpqLine*> own;
    for (const RpqLine& line : node->lines->lines) own.insert(&line);
    for (int page = 1; page <= view.pageCount(); ++page)
        for (const RpqPageLine& line : view.pageLines(page))
            if (own.count(line.source)) return page;
    return 0;
}

TEST_F(ReportInTheBrowser, AClickOnEachEntryOfTheChapterTreeShowsThePageItStartsOn) {
    useShippedProfile();
    const QString list = folder.filePath("full.klt");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_TEST_SOURCE_DIR "/data/full-list.klt"), list));
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();

    pgrInit.setViewFlag(ViewFlag::textFirst | ViewFlag::treeOnText);
    pgrInit.setPageFromPrinter(2480, 3508, 300, 300, 96, 96);
    {
        QVX_QT_MainWindow host;
        host.setMdiArea(new QVX_QT_MdiArea(&host, "mdi_area"));
        host.setCentralWidget(host.getMdiArea());
        host.resize(1200, 900);
        auto* window = new PgrWindow(nullptr, folder.filePath("full.rpq"), host.getMdiArea(), "pgr_window");
        host.addSubWindow(window);
        host.show();
        auto* report = qobject_cast<PgrView*>(window->getView());
        ASSERT_TRUE(report);
        report->slotToggleTree(PgrView::textPage);
        RpqTree* tree = report->resultTree();
        auto* view = dynamic_cast<RpqView*>(report->currentTextView());
        ASSERT_TRUE(tree && view);
        tree->expandAll();
        // The view lays out its pages once it was first painted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        view->viewport()->repaint();
        QTest::qWait(10);
        std::vector<QModelIndex> rows;
        for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index))
            rows.push_back(index);
        ASSERT_GE(rows.size(), 2u);
        ASSERT_GT(view->pageCount(), 1) << "the list fills more than a page";
        for (auto index = rows.rbegin(); index != rows.rend(); ++index) {
            SCOPED_TRACE(tree->nodeOf(*index)->displayText().toStdString());
            tree->scrollTo(*index);
            const QRect rect = tree->visualRect(*index);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              QPoint(std::min(rect.left() + 40, rect.right() - 2), rect.center().y()));
            QTest::qWait(10);
            const int page = firstPageOf(*view, tree->nodeOf(*index));
            ASSERT_GE(page, 1);
            EXPECT_EQ(view->currentPage(), page);
        }
        EXPECT_EQ(view->currentPage(), 1) << "the list's module starts on the first page";
    }
    plugin->closeFile(list);
    delete plugin;
}

}  // namespace
