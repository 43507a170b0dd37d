// A steel list's report as the browser shows it. With KOLT_REPORT_SCREENSHOT set to a file name the window is
// saved there as a picture.

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_tree.h"
#include "plugin/kolt_module_plugin.h"
#include "qvx/q/gks_items.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/mdi_area.h"
#include "qvx/qt/painter.h"
#include "report_page_view.h"
#include "steel_list_fixture.h"

namespace {

/// The shipped list with several bent bars, opened by the module, which writes its report beside it.
class ReportInTheBrowser : public SteelListTest {
  protected:
    void SetUp() override {
        SteelListTest::SetUp();
        useShippedProfile();
        list = folder.filePath("full.klt");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_TEST_SOURCE_DIR "/data/full-list.klt"), list));
        plugin = KOLT_ModulePlugin::create();
        ASSERT_TRUE(plugin->openFile(list)) << dialogs.messages.join('|').toStdString();
    }
    void TearDown() override {
        if (plugin) {
            plugin->closeFile(list);
            delete plugin;
        }
        SteelListTest::TearDown();
    }
    QString report() const { return folder.filePath("full.rpq"); }

    QString list;
    KOLT_ModulePlugin* plugin = nullptr;
};

/// The list's report in a report window of a host of its own (so without the suite's application and its
/// printer), on A4 pages, its text view laid out.
struct ReportWindow {
    explicit ReportWindow(const QString& report) {
        pgrInit.setPageFromPrinter(2480, 3508, 300, 300, 96, 96);
        host.setMdiArea(new QVX_QT_MdiArea(&host, "mdi_area"));
        host.setCentralWidget(host.getMdiArea());
        host.resize(1200, 900);
        auto* window = new PgrWindow(nullptr, report, host.getMdiArea(), "pgr_window");
        host.addSubWindow(window);
        host.show();
        view = qobject_cast<PgrView*>(window->getView());
        if (!view) return;
        text = dynamic_cast<RpqView*>(view->currentTextView());
        // The view lays out its pages once it was first painted.
        if (!text || !qvx::testing::exposed(text)) return;
        text->viewport()->repaint();
        QTest::qWait(10);
    }
    bool laidOut() const { return text && text->pageCount() > 0; }

    /// Shows the chapter tree beside the text pages, every entry unfolded.
    RpqTree* showTree() {
        view->slotToggleTree(PgrView::textPage);
        RpqTree* tree = view->resultTree();
        if (tree) tree->expandAll();
        QTest::qWait(10);
        return tree;
    }

    QVX_QT_MainWindow host;
    PgrView* view = nullptr;
    RpqView* text = nullptr;
};

/// Every entry of the tree from the top, as it shows them.
std::vector<QModelIndex> rowsOf(const RpqTree& tree) {
    std::vector<QModelIndex> rows;
    for (QModelIndex index = tree.model()->index(0, 0); index.isValid(); index = tree.indexBelow(index))
        rows.push_back(index);
    return rows;
}

/// Clicks the entry's text.
void click(RpqTree& tree, const QModelIndex& index) {
    tree.scrollTo(index);
    const QRect rect = tree.visualRect(index);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(std::min(rect.left() + 40, rect.right() - 2), rect.center().y()));
    QTest::qWait(10);
}

TEST_F(ReportInTheBrowser, ShowsTheListsPagesWithTheirHeads) {
    ReportPageView page;
    ASSERT_TRUE(page.open(report()));
    RpqView& view = *page.view;
    QStringList firstPage;
    for (const auto& line : view.pageLines(1)) firstPage << line.text;
    EXPECT_FALSE(firstPage.filter("B\u00fcrohaus Nord").isEmpty()) << firstPage.join('\n').toStdString();
    EXPECT_TRUE(firstPage.contains("Date     : 29.12.2026")) << firstPage.join('\n').toStdString();
    if (const QString picture = qEnvironmentVariable("KOLT_REPORT_SCREENSHOT"); !picture.isEmpty())
        view.grab().save(picture);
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
    pgrInit.setViewFlag(ViewFlag::textFirst | ViewFlag::treeOnText);
    ReportWindow window(report());
    ASSERT_TRUE(window.laidOut());
    RpqTree* tree = window.showTree();
    ASSERT_TRUE(tree);
    const std::vector<QModelIndex> rows = rowsOf(*tree);
    ASSERT_GE(rows.size(), 2u);
    RpqView& view = *window.text;
    ASSERT_GT(view.pageCount(), 1) << "the list fills more than a page";
    for (auto index = rows.rbegin(); index != rows.rend(); ++index) {
        SCOPED_TRACE(tree->nodeOf(*index)->displayText().toStdString());
        click(*tree, *index);
        const int page = firstPageOf(view, tree->nodeOf(*index));
        ASSERT_GE(page, 1);
        EXPECT_EQ(view.currentPage(), page);
    }
    EXPECT_EQ(view.currentPage(), 1) << "the list's module starts on the first page";
}

/// The settings the browser keeps beside the report.
QString settingsOf(const QString& report) {
    QFile file(report.left(report.lastIndexOf(QLatin1Char('.'))) + ".pgr");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The module names its report module "KOLT Reinforcement schedule_1" (in German "KOLT Stahlliste_1"), with
// blanks; the browser's settings read a module's name as one word, so an entry switched off was on again when
// the report was opened again.
TEST_F(ReportInTheBrowser, AnEntrySwitchedOffByAClickOnItsIconIsOffWhenTheReportIsOpenedAgain) {
    pgrInit.setViewFlag(ViewFlag::textFirst | ViewFlag::treeOnText);
    const auto entryTitled = [](RpqTree& tree, const QString& title) {
        for (const QModelIndex& index : rowsOf(tree))
            if (tree.nodeOf(index)->displayText() == title) return index;
        return QModelIndex();
    };
    QString title;
    {
        ReportWindow window(report());
        ASSERT_TRUE(window.laidOut());
        RpqTree* tree = window.showTree();
        ASSERT_TRUE(tree);
        const std::vector<QModelIndex> rows = rowsOf(*tree);
        ASSERT_GE(rows.size(), 3u);
        const QModelIndex entry = rows.back();
        title = tree->nodeOf(entry)->displayText();
        tree->scrollTo(entry);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          QPoint(tree->visualRect(entry).left() + 4, tree->visualRect(entry).center().y()));
        QTest::qWait(10);
        ASSERT_FALSE(RpqModel::isActive(tree->nodeOf(entry))) << "the click on its icon switches it off";
        for (QMdiSubWindow* frame : window.host.getMdiArea()->subWindowList()) frame->close();
        QTest::qWait(10);
    }
    EXPECT_TRUE(settingsOf(report()).contains(QStringLiteral(" KOLT Reinforcement schedule_1 "))) << settingsOf(report()).toStdString();
    ReportWindow again(report());
    ASSERT_TRUE(again.laidOut());
    RpqTree* tree = again.showTree();
    ASSERT_TRUE(tree);
    const QModelIndex entry = entryTitled(*tree, title);
    ASSERT_TRUE(entry.isValid()) << title.toStdString();
    EXPECT_FALSE(RpqModel::isActive(tree->nodeOf(entry))) << title.toStdString() << " is still off";
    EXPECT_TRUE(RpqModel::isActive(tree->nodeOf(rowsOf(*tree).front()))) << "the rest is as it was";
}

/// The first text a picture draws, as its text primitive carries it (one code point an integer).
QString firstTextOf(const RpqNode& picture) {
    for (const RpqPrimitive& primitive : picture.primitives) {
        if (primitive.kind != qvx::q::gks::item_code::text) continue;
        std::u32string text;
        for (const int character : primitive.integers) text += static_cast<char32_t>(character);
        return QString::fromStdU32String(text).simplified();
    }
    return {};
}

// Each picture of the list is named in the tree by the first text it draws, which the module hands to the
// report as the picture's name, and not by the entry before it.
TEST_F(ReportInTheBrowser, NamesEachPictureEntryOfTheChapterTreeByThePicturesOwnFirstText) {
    pgrInit.setViewFlag(ViewFlag::textFirst | ViewFlag::treeOnText);
    ReportWindow window(report());
    ASSERT_TRUE(window.laidOut());
    RpqTree* tree = window.showTree();
    ASSERT_TRUE(tree);
    RpqView& view = *window.text;
    QStringList shown;
    int pictures = 0;
    for (const QModelIndex& index : rowsOf(*tree)) {
        const RpqNode* node = tree->nodeOf(index);
        shown << node->displayText();
        if (!node->is(RpqFlag::picture)) continue;
        ++pictures;
        SCOPED_TRACE(node->displayText().toStdString());
        const QString name = firstTextOf(*node);
        ASSERT_FALSE(name.isEmpty()) << "the picture draws texts";
        EXPECT_EQ(node->displayText(), name);
        click(*tree, index);
        const int page = firstPageOf(view, node);
        ASSERT_GE(page, 1);
        EXPECT_EQ(view.currentPage(), page);
    }
    EXPECT_GE(pictures, 2) << shown.join(" | ").toStdString();
    if (const QString picture = qEnvironmentVariable("KOLT_REPORT_SCREENSHOT"); !picture.isEmpty())
        window.host.grab().save(picture + QStringLiteral(".tree.png"));
}

/// A page of a text view painted as the view paints it on screen, one pixel a page unit. With
/// KOLT_REPORT_SCREENSHOT set, the page is saved beside that file too.
QImage paintedPage(RpqView& view, int page) {
    QImage sheet(view.pageWidth(), view.pageHeight(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QVX_QT_Painter painter(&sheet);
    painter.setViewport(sheet.rect());
    painter.setWindow(sheet.rect());
    EXPECT_TRUE(view.printPage(painter, page, nullptr));
    if (const QString picture = qEnvironmentVariable("KOLT_REPORT_SCREENSHOT"); !picture.isEmpty())
        sheet.save(picture + QStringLiteral(".page%1.png").arg(page));
    return sheet;
}

bool darkIn(const QImage& sheet, const QRect& area) {
    const QRect inside = area.intersected(sheet.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(sheet.pixel(x, y)) < 128) return true;
    return false;
}

/// The first dark row at or below `from` in column `x`; -1 for none.
int firstDarkRow(const QImage& sheet, int x, int from) {
    for (int y = std::max(from, 0); y < sheet.height(); ++y)
        if (qGray(sheet.pixel(x, y)) < 128) return y;
    return -1;
}

// A report window of a host without the suite's application (so without its printer) still lays out and
// paints the pages: the bending schedules stand below the list's title lines, which stay, under the head.
TEST_F(ReportInTheBrowser, PaintsThePicturesBelowTheTextOfTheirPagesInAWindowOfItsOwn) {
    ReportWindow window(report());
    ASSERT_TRUE(window.laidOut());
    RpqView& view = *window.text;
    PrintLayout& print = *window.view->printObject();
    int checked = 0;
    for (int page = 1; page <= view.pageCount(); ++page) {
        const auto& lines = view.pageLines(page);
        const auto picture = std::find_if(lines.begin(), lines.end(),
                                          [](const RpqPageLine& line) { return line.code == PageLineCode::picture; });
        if (picture == lines.end() || picture == lines.begin()) continue;
        SCOPED_TRACE(page);
        const QImage sheet = paintedPage(view, page);
        const QPointF origin = print.linePos(0, 0);
        const double width = print.useableWidth();
        EXPECT_GT(width, view.pageWidth() / 2) << "the usable area spans the page";
        EXPECT_GT(origin.y(), 0) << "the text starts below the head";
        for (auto line = lines.begin(); line != picture; ++line) {
            SCOPED_TRACE(line->text.toStdString());
            const double top = origin.y() + print.mmToY(line->y);
            EXPECT_TRUE(darkIn(sheet, QRectF(origin.x(), top, 8 * print.columnWidth(), print.lineHeight()).toRect()))
                << "the line's first columns are drawn";
        }
        // Down the middle of the usable width the first thing drawn under the head is the picture's frame.
        const int pictureTop = static_cast<int>(std::lround(origin.y() + print.mmToY(picture->y)));
        EXPECT_NEAR(firstDarkRow(sheet, static_cast<int>(origin.x() + width / 2), static_cast<int>(origin.y())),
                    pictureTop, 2);
        ++checked;
    }
    EXPECT_GE(checked, 2) << "pictures share pages with the title lines";
}

}  // namespace
