// The chapter tree of a report window chosen entry by entry as a user does, by mouse clicks on the entries and
// by the arrow keys, and the page that the text view then shows.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_tree.h"
#include "pgrview/rpq_view.h"
#include "qvx/q/testkit/fresh_process.h"
#include "report_files.h"
#include "sample_report.h"
#include "test_host.h"

namespace {

using namespace pgrview_test;

void settle() {
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

/// Three modules, each beginning with text: a heading, lines for more than a page, a picture, a second heading
/// with its lines and a second picture.
bool writePictureReport(const QString& path) {
    return writeModuleReport(path.toStdString(), "PROGA - first", [](qvx::report::ReportWriter& writer) {
        for (const std::string module : {"A", "B", "C"}) {
            if (module != "A") {
                writer.start_module();
                writer.write(moduleHeader(203, 991231, "PROG" + module + " - more"));
            }
            writer.write(textLine(2, "Results " + module));
            for (int line = 1; line <= 70; ++line)
                writer.write(textLine(1, module + " line " + std::to_string(line)));
            drawPicture(writer, {("Plan " + module).c_str()});
            writer.write(textLine(2, "Details " + module));
            for (int line = 1; line <= 20; ++line)
                writer.write(textLine(1, module + " detail " + std::to_string(line)));
            drawPicture(writer, {("Section " + module).c_str()});
        }
    });
}

/// The entry that choosing `node` shows: the node itself, or for a module the first of its entries.
const RpqNode* shownEntry(const RpqNode* node) {
    while (node && !node->lines && !node->children.empty())
        node = node->children.front().get();
    return node;
}

/// The first page on which a line of `entry` stands, counted from 1; 0 when none does.
int firstPageOf(const RpqView& view, const RpqNode& entry) {
    if (!entry.lines)
        return 0;
    std::set<const RpqLine*> own;
    for (const RpqLine& line : entry.lines->lines)
        own.insert(&line);
    for (int page = 1; page <= view.pageCount(); ++page)
        for (const RpqPageLine& line : view.pageLines(page))
            if (own.count(line.source))
                return page;
    return 0;
}

/// A report open in a window of a host, its text pages and chapter tree in front.
class TreeChoice : public ::testing::Test {
  protected:
    TreeChoice() {
        pgrInit.setViewFlag(ViewFlag::textFirst | ViewFlag::treeOnText);
        // A4 pages, as the application's printer gives them.
        pgrInit.setPageFromPrinter(2480, 3508, 300, 300, 96, 96);
        host.show();
    }
    bool open(const QString& path) {
        window = qobject_cast<PgrView*>(host.open(path)->getView());
        if (!window)
            return false;
        window->slotToggleTree(PgrView::textPage);
        settle();
        tree = window->resultTree();
        view = dynamic_cast<RpqView*>(window->currentTextView());
        if (!tree || !view)
            return false;
        tree->expandAll();
        settle();
        return view->pageCount() > 1;
    }
    /// Every entry of the tree from the top, as it shows them.
    std::vector<QModelIndex> rows() const {
        std::vector<QModelIndex> all;
        for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index))
            all.push_back(index);
        return all;
    }
    void click(const QModelIndex& index) {
        tree->scrollTo(index);
        const QRect rect = tree->visualRect(index);
        // On the text, beyond the switch icon at the left.
        const QPoint text(std::min(rect.left() + 40, rect.right() - 2), rect.center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, text);
        settle();
    }
    /// The page shown is the one on which the chosen entry starts, and that page shows it.
    void expectShown(const QModelIndex& index) {
        const RpqNode* node = tree->nodeOf(index);
        ASSERT_TRUE(node);
        SCOPED_TRACE(node->displayText().toStdString());
        const RpqNode* entry = shownEntry(node);
        const int page = firstPageOf(*view, *entry);
        ASSERT_GE(page, 1);
        EXPECT_EQ(view->currentPage(), page);
        EXPECT_FALSE(view->exportLines(page, false).filter(entry->displayText()).isEmpty()) << "the page shows it";
    }

    qvx::q::testkit::FreshProcess process;
    QTemporaryDir folder;
    TestHost host;
    PgrView* window = nullptr;
    RpqTree* tree = nullptr;
    RpqView* view = nullptr;
};

TEST_F(TreeChoice, AClickOnAnyEntryOfAReportWithPicturesShowsThePageItStartsOn) {
    const QString path = folder.filePath("pictures.rpq");
    ASSERT_TRUE(writePictureReport(path));
    ASSERT_TRUE(open(path));
    const auto all = rows();
    ASSERT_GE(all.size(), 15u) << "three modules of two texts and two pictures each";
    for (auto index = all.rbegin(); index != all.rend(); ++index) {
        click(*index);
        expectShown(*index);
    }
}

TEST_F(TreeChoice, ClicksAndArrowKeysThroughALinePrinterReportShowThePageEachEntryStartsOn) {
    // Each module of the line printer begins with text, before any page item.
    const QString path = folder.filePath("list.rpq");
    ASSERT_TRUE(writeThroughTheLinePrinter(path, {"Bending list", "Weights", "Summary"}, 100));
    ASSERT_TRUE(open(path));
    const auto all = rows();
    std::vector<int> modulePages;
    for (auto index = all.rbegin(); index != all.rend(); ++index) {
        click(*index);
        expectShown(*index);
        if (tree->nodeOf(*index)->is(RpqFlag::module))
            modulePages.insert(modulePages.begin(), view->currentPage());
    }
    EXPECT_EQ(modulePages, std::vector<int>({1, 3, 5})) << "a hundred lines fill one A4 page and part of the next";
    tree->setFocus();
    for (auto index = all.begin() + 1; index != all.end(); ++index) {
        QTest::keyClick(tree, Qt::Key_Down);
        settle();
        ASSERT_EQ(tree->currentIndex(), *index);
        expectShown(*index);
    }
}

}  // namespace
