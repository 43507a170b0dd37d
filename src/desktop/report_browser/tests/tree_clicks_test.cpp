// A report window used as a user does: the chapter tree chosen entry by entry by mouse clicks and by the arrow
// keys, and the page that the text view then shows; chapter settings made there, the window closed and the
// report opened again.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <set>

#include "pgrview/entry_commands.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_proxy.h"
#include "pgrview/rpq_tree.h"
#include "pgrview/rpq_view.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/action.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/line_edit.h"
#include "qvx/qt/text_edit.h"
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

/// Waits until the view has laid out its pages, which it does once it was first painted.
bool laidOut(RpqView& view) {
    if (!qvx::testing::exposed(&view))
        return false;
    view.viewport()->repaint();
    settle();
    return true;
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
        frame = host.open(path);
        window = qobject_cast<PgrView*>(frame->getView());
        if (!window)
            return false;
        window->slotToggleTree(PgrView::textPage);
        settle();
        tree = window->resultTree();
        view = dynamic_cast<RpqView*>(window->currentTextView());
        if (!tree || !view)
            return false;
        tree->expandAll();
        return laidOut(*view);
    }
    /// Every entry of the tree from the top, as it shows them.
    std::vector<QModelIndex> rows() const {
        std::vector<QModelIndex> all;
        for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index))
            all.push_back(index);
        return all;
    }
    /// Clicks the entry's text, or the switch icon at its left.
    void click(const QModelIndex& index, bool icon = false) {
        tree->scrollTo(index);
        const QRect rect = tree->visualRect(index);
        const QPoint text(icon ? rect.left() + 4 : std::min(rect.left() + 40, rect.right() - 2), rect.center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, text);
        settle();
    }
    QModelIndex rowOf(const QString& title) const {
        for (const QModelIndex& index : rows())
            if (tree->nodeOf(index)->displayText() == title)
                return index;
        return {};
    }
    /// The first page, from 1, that shows a line of `text`; 0 for none.
    int pageWith(const QString& text) const {
        for (int page = 1; page <= view->pageCount(); ++page)
            if (!view->exportLines(page, false).filter(text).isEmpty())
                return page;
        return 0;
    }
    /// Clicks the line of `text` on the page shown.
    void clickLine(const QString& text) {
        const int page = view->currentPage();
        const auto& lines = view->pageLines(page);
        const auto at =
            std::find_if(lines.begin(), lines.end(), [&](const RpqPageLine& line) { return line.text == text; });
        ASSERT_NE(at, lines.end()) << text.toStdString();
        PrintLayout& print = *window->printObject();
        const int top = view->scaled(static_cast<int>(std::lround(print.mmToY(print.useableTopMM()))));
        const int y = view->lineOffset(page, static_cast<int>(at - lines.begin())) + 20 + top + 2 -
                      view->verticalScrollBar()->value();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(400, y));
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
    /// Closes the report's window, as its close button does.
    void closeWindow() {
        frame->close();
        settle();
    }

    PgrWindow* frame = nullptr;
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

// Return and a double click on an entry switch it as Space does, but the pages went on showing it as it was: an
// entry switched on by Return stayed off the pages, one switched off by a double click stayed on them, until the
// tree was updated by hand.
TEST_F(TreeChoice, ThePagesFollowAnEntrySwitchedByReturnOrADoubleClick) {
    const QString path = folder.filePath("pictures.rpq");
    ASSERT_TRUE(writePictureReport(path));
    ASSERT_TRUE(open(path));
    const QModelIndex entry = rowOf("Results B");
    ASSERT_TRUE(entry.isValid());
    // What the window system gives for a double click: a press, a release, a double click in place of the
    // second press, and its release.
    const auto doubleClick = [&](int x) {
        tree->scrollTo(entry);
        settle();
        const QRect rect = tree->visualRect(entry);
        const QPoint at(rect.left() + x, rect.center().y());
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &second);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    };
    const struct {
        const char* way;
        std::function<void()> act;
        bool switches;
    } ways[] = {
        {"Return", [&] { QTest::keyClick(tree, Qt::Key_Return); }, true},
        {"a double click on the text", [&] { doubleClick(40); }, true},
        {"Return again", [&] { QTest::keyClick(tree, Qt::Key_Return); }, true},
        // Its click switches the entry, and the double click switches it back.
        {"a double click on the icon", [&] { doubleClick(4); }, false},
    };
    for (const auto& [way, act, switches] : ways) {
        SCOPED_TRACE(way);
        tree->setFocus();
        tree->setCurrentIndex(entry);
        settle();
        const bool before = RpqModel::isActive(tree->nodeOf(entry));
        act();
        settle();
        ASSERT_TRUE(laidOut(*view));
        const bool after = RpqModel::isActive(tree->nodeOf(entry));
        EXPECT_EQ(after, switches ? !before : before);
        EXPECT_EQ(pageWith("B line 1") != 0, after) << "the pages show the entry as the tree does";
    }
}

/// The lines of the chapter settings kept beside the report.
QStringList settingsLines(const QString& report) {
    QFile file(qvx_qt_changeExtension(report, QStringLiteral("pgr")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

/// The module names of the settings' module lines ("MODU <flags> 0 <key> <name, maybe with blanks> <stamp>").
QStringList moduleNames(const QStringList& settings) {
    QStringList names;
    for (const QString& line : settings)
        if (line.startsWith(QLatin1String("MODU ")))
            names << line.section(QLatin1Char(' '), 4, -2);
    return names;
}

/// Triggers `insert`, filling the dialog that inserts a text when it comes up, and confirms it.
void insertText(QAction& insert, const QString& title, const QString& text,
                qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    const auto fill_and_confirm = qvx::testing::answer_as<InputDlg>([title, text](InputDlg& dialog) {
        dialog.findChild<QVX_QT_LineEdit*>(QStringLiteral("title"))->setText(title);
        dialog.findChild<QVX_QT_TextEdit*>(QStringLiteral("inputtext"))->setPlainText(text);
        dialog.slotOk();
    });
    const qvx::testing::ModalAnswer answer(fill_and_confirm, where);
    insert.trigger();
}

TEST_F(TreeChoice, ChapterSettingsOfALinePrinterReportOutliveClosingItsWindowAndWritingTheReportAgain) {
    // The steel list's report holds one module; other programs write several in one run.
    for (const auto& headings : {std::vector<const char*>{"Bending list"}, {"Bending list", "Weights", "Summary"}}) {
        SCOPED_TRACE(headings.size());
        const QString path = folder.filePath(QStringLiteral("list%1.rpq").arg(headings.size()));
        const QString first = headings.front();
        const QString off = headings.back();
        // The program writes its report anew each time.
        const auto write = [&] {
            QFile::remove(path);
            return writeThroughTheLinePrinter(path, headings, 100);
        };
        ASSERT_TRUE(write());
        ASSERT_TRUE(open(path));
        click(rowOf(first));
        clickLine(first + " line 20");
        PgrView::actionInsertPageBreak->trigger();
        click(rowOf(first));
        insertText(*PgrView::actionInsertText, QStringLiteral("Checked"), QStringLiteral("by hand"));
        settle();
        click(rowOf(off), true);
        EXPECT_EQ(pageWith(off + " line 1"), 0) << "a chapter switched off is not shown";
        closeWindow();
        const QStringList settings = settingsLines(path);
        EXPECT_EQ(moduleNames(settings).size(), static_cast<int>(headings.size()));
        for (int module = 1; module <= static_cast<int>(headings.size()); ++module)
            EXPECT_EQ(moduleNames(settings).value(module - 1), QStringLiteral("KOLT Stahlliste_%1").arg(module));
        EXPECT_TRUE(settings.contains(QStringLiteral("TEXT 1 0 Checked")));

        ASSERT_TRUE(write());
        ASSERT_TRUE(open(path));
        EXPECT_FALSE(RpqModel::isActive(tree->nodeOf(rowOf(off)))) << "the chapter switched off is still off";
        EXPECT_EQ(pageWith(off + " line 1"), 0);
        const QModelIndex inserted = rowOf(QStringLiteral("Checked"));
        ASSERT_TRUE(inserted.isValid()) << "the inserted text is back";
        click(inserted);
        EXPECT_EQ(view->currentPage(), pageWith(QStringLiteral("by hand")));
        click(rowOf(off), true);
        EXPECT_GT(pageWith(off + " line 1"), 0) << "switched on again";
        EXPECT_EQ(pageWith(first + " line 20"), pageWith(first + " line 19") + 1) << "the page break is back";
        closeWindow();
    }
}

}  // namespace

// A click on a picture's icon in the graphic tree switched it, but the graphic view went on listing it among its
// pictures, as it had been, until a key switched something else.
TEST_F(TreeChoice, TheGraphicViewListsThePicturesAsTheGraphicTreeSwitchesThem) {
    const QString path = folder.filePath("pictures.rpq");
    ASSERT_TRUE(writePictureReport(path));
    ASSERT_TRUE(open(path));
    window->slotToggleTree(PgrView::graphicPage);
    settle();
    RpqTree* graphic = window->graphicTree();
    ASSERT_NE(graphic, nullptr);
    graphic->expandAll();
    settle();
    QModelIndex picture;
    for (QModelIndex index = graphic->model()->index(0, 0); index.isValid(); index = graphic->indexBelow(index))
        if (graphic->nodeOf(index)->displayText() == "Plan B") picture = index;
    ASSERT_TRUE(picture.isValid());
    ASSERT_NE(PgrView::boxPictures, nullptr);
    const auto listed = [] {
        QStringList names;
        for (int item = 0; item < PgrView::boxPictures->count(); ++item) names << PgrView::boxPictures->itemText(item);
        return names;
    };
    ASSERT_EQ(listed().size(), 6) << "two pictures in each of three modules";
    const auto clickIcon = [&] {
        graphic->scrollTo(picture);
        settle();
        const QRect rect = graphic->visualRect(picture);
        QTest::mouseClick(graphic->viewport(), Qt::LeftButton, {}, {rect.left() + 4, rect.center().y()});
    };
    const struct {
        const char* way;
        std::function<void()> act;
    } ways[] = {
        {"a click on the icon", clickIcon},
        {"another click on the icon", clickIcon},
        {"Space", [&] { QTest::keyClick(graphic, Qt::Key_Space); }},
        {"Return", [&] { QTest::keyClick(graphic, Qt::Key_Return); }},
    };
    for (const auto& [way, act] : ways) {
        SCOPED_TRACE(way);
        graphic->setFocus();
        graphic->setCurrentIndex(picture);
        settle();
        const bool before = RpqProxy::isActive(graphic->nodeOf(picture));
        act();
        settle();
        const bool after = RpqProxy::isActive(graphic->nodeOf(picture));
        EXPECT_NE(after, before) << "it switches the picture";
        EXPECT_EQ(listed().contains("Plan B"), after) << listed().join(", ").toStdString();
        EXPECT_EQ(listed().size(), after ? 6 : 5);
    }
}
