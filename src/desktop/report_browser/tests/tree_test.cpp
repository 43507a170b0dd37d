/*
 * Feeds mouse and key events to a report tree widget and checks the entries' active flags, the
 * signals the tree sends and the properties dialog built for an entry. The fixture shows and
 * expands the tree first, because the click points are computed from the rectangles of laid-out
 * rows. Several tests write page numbers, positions or flags straight into a node and then build
 * the dialog, so those writes have to come before makePropertiesDialog. Reading further files and
 * dragging rows go through the model, and the dialog is then checked against the new arrangement.
 */
#include <bounded_wait.h>
#include <held_key.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <cmath>

#include "../tree/properties_dialog.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/rpq_file.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_proxy.h"
#include "pgrview/rpq_tree.h"
#include "qvx/qt/dialog.h"
#include "report_tree.h"

namespace {

using namespace pgrview_test;

// Lists the top-level rows only, as rowCount() is asked without a parent; entries below a module
// do not show up here.
QStringList titles(const RpqModel& model) {
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.index(row, 0).data().toString();
    return list;
}

class ChapterTree : public ReportTreeTest {
  protected:
    // A row inside a collapsed parent has an empty visual rectangle, so everything is expanded
    // before a test asks iconOf or textOf for a point.
    ChapterTree() : ReportTreeTest("tree", {"PROGA - first", "PROGB - second"}) {
        tree.resize(400, 600);
        tree.show();
        tree.expandAll();
    }
    // Gives a point 4 pixels into the row at half its height, which lies on the icon; the row's
    // rectangle starts after the indentation, so this holds at any depth.
    QPoint iconOf(const QModelIndex& index) {
        const QRect rect = tree.visualRect(index);
        return {rect.left() + 4, rect.center().y()};
    }
    // Goes 60 pixels into the row to land past the icon and its gap. This works while an icon
    // stays narrower than that and the text reaches that far.
    QPoint textOf(const QModelIndex& index) {
        const QRect rect = tree.visualRect(index);
        return {rect.left() + 60, rect.center().y()};
    }
};

TEST_F(ChapterTree, AClickOnTheIconSwitchesTheEntryAndItsSubEntries) {
    const QModelIndex first = model().indexOf(module(0));
    QSignalSpy changed(&tree, &RpqTree::signalTreeChanged);
    QSignalSpy clicked(&tree, &RpqTree::signalTreeClicked);
    // The click flips the state, so the checks for "inactive" below mean something only if the
    // module starts active.
    ASSERT_TRUE(RpqModel::isActive(module(0)));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, iconOf(first));
    EXPECT_FALSE(RpqModel::isActive(module(0)));
    for (RpqNode* entry = module(0)->firstEntry(); entry; entry = entry->nextEntry())
        EXPECT_FALSE(RpqModel::isActive(entry));
    EXPECT_TRUE(RpqModel::isActive(module(1)));
    // One signal stands for the whole switch, although the module and its sub-entries all changed.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<RpqNode*>(), module(0));

    // The module is inactive by now, so a right click that toggled would make it active again and
    // fail the check.
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, iconOf(first));
    EXPECT_FALSE(RpqModel::isActive(module(0))) << "a right click changes nothing";

    // The earlier clicks may have been recorded too; clearing the spy makes sure that a recorded
    // signal stems from the click on the text.
    clicked.clear();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, textOf(model().indexOf(module(1))));
    EXPECT_TRUE(RpqModel::isActive(module(1))) << "a click on the text only shows the entry";
    EXPECT_FALSE(clicked.isEmpty());
}

/// The first column, in the viewport, where the row of `index` shows ink after the gap that ends its icon: where
/// its text begins as drawn; -1 where none is found.
int drawnTextStart(RpqTree& tree, const QModelIndex& index) {
    const QRect row = tree.visualRect(index);
    const QImage picture = tree.viewport()->grab(row).toImage();
    // The top right pixel serves as background, so the row's text must not reach the right end of
    // the row.
    const QRgb background = picture.pixel(picture.width() - 1, 0);
    // A column counts as inked as soon as one pixel differs from the background, so soft edges of
    // letters count as well.
    const auto inked = [&](int x) {
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) != background)
                return true;
        return false;
    };
    // Three scans share x, each going on where the last one stopped. With an icon in columns 2 to
    // 17 and text from column 22, x stops at 2, at 18 and at 22, and the result is row.left() +
    // 22.
    int x = 0;
    while (x < picture.width() && !inked(x)) ++x;  // before the icon
    while (x < picture.width() && inked(x)) ++x;   // the icon
    while (x < picture.width() && !inked(x)) ++x;  // the gap
    // Reaching the picture's width means one of the scans ran out of columns, as in a row without
    // text.
    return x < picture.width() ? row.left() + x : -1;
}

// An icon that also holds pictures larger than the tree draws it at was measured at its largest: a click on the
// first letters of an entry's text, right of the icon as drawn, switched the entry instead of showing it.
TEST_F(ChapterTree, AClickOnTheFirstLetterOfAnEntryShowsItAndSwitchesNothing) {
    for (RpqNode* node : {module(0), module(0)->firstEntry()}) {
        SCOPED_TRACE(node->displayText().toStdString());
        const QModelIndex index = model().indexOf(node);
        const int text = drawnTextStart(tree, index);
        // This also rejects the -1 of a failed search, since the row's left edge is not negative
        // in a tree that is not scrolled sideways.
        ASSERT_GT(text, tree.visualRect(index).left());
        // Made anew for each node, so the spy holds no click of the round before.
        QSignalSpy clicked(&tree, &RpqTree::signalTreeClicked);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, {text + 1, tree.visualRect(index).center().y()});
        EXPECT_TRUE(RpqModel::isActive(node));
        EXPECT_FALSE(clicked.isEmpty());
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, iconOf(index));
        EXPECT_FALSE(RpqModel::isActive(node)) << "the icon still switches it";
        // Switches the entry back on. The click on the module's icon also switched its sub-entries
        // off, and the next round expects the first of them to be active.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, iconOf(index));
    }
}

TEST_F(ChapterTree, AnIconClickWithSeveralEntriesSelectedSwitchesAllToTheOpposite) {
    // Makes the selection mixed: the clicked module is active, the other is not. Both must end
    // inactive, which shows that the opposite of the clicked entry's state goes to all, rather
    // than each entry being flipped.
    module(1)->flags &= ~RpqFlag::active;
    const QModelIndex first = model().indexOf(module(0));
    const QModelIndex second = model().indexOf(module(1));
    tree.selectionModel()->select(second, QItemSelectionModel::Select);
    // With Control held the second module stays selected; in Qt's extended selection a plain click
    // would replace the selection by the clicked row.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, iconOf(first));
    EXPECT_FALSE(RpqModel::isActive(module(0)));
    EXPECT_FALSE(RpqModel::isActive(module(1)));
}

TEST_F(ChapterTree, SpaceSwitchesTheCurrentChapterAndAnnouncesItAlone) {
    tree.setCurrentIndex(model().indexOf(module(1)));
    QSignalSpy changed(&tree, &RpqTree::signalTreeChanged);
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_FALSE(RpqModel::isActive(module(1)));
    EXPECT_TRUE(RpqModel::isActive(module(0)));
    // The signal carries the first and the last entry changed; both being module 1 means that
    // nothing else is announced.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<RpqNode*>(), module(1));
    EXPECT_EQ(changed[0][1].value<RpqNode*>(), module(1));
}

TEST_F(ChapterTree, AHeldSpaceSwitchesTheChapterOnce) {
    tree.setCurrentIndex(model().indexOf(module(1)));
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "repeats marked" : "repeats Qt did not mark");
        // Read anew in each round, because the first round leaves the chapter in the other state.
        const bool before = RpqModel::isActive(module(1));
        QSignalSpy changed(&tree, &RpqTree::signalTreeChanged);
        qvx::testing::hold_key(tree, Qt::Key_Space, " ", 5, marked);
        // The flag alone would miss an odd number of switches, as three also end in the opposite
        // state; the signal count below rules that out.
        EXPECT_NE(RpqModel::isActive(module(1)), before);
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST_F(ChapterTree, RemovesOnlyWhatTheUserMayRemove) {
    // The rows are counted below the module, since the entry to be removed is its child and the
    // top level would not show the loss.
    const int rows = model().rowCount(model().indexOf(module(0)));
    tree.setCurrentIndex(model().indexOf(module(0)->firstEntry()));
    tree.slotRemove();
    EXPECT_EQ(model().rowCount(model().indexOf(module(0))), rows);
}

TEST_F(ChapterTree, RereadingAFileReplacesAllItsRowsAfterADrag) {
    TemporaryReport other{"tree_other"};
    ASSERT_TRUE(other.write([](auto& writer) { writeModule(writer, "PROGC - other"); }));
    int at = -1;
    ASSERT_TRUE(model().readFile(model().addFile(other.qpath()), at));
    ASSERT_EQ(titles(model()), (QStringList{"PROGA", "PROGB", "PROGC"}));
    // With true as last argument the dragged row lands before the target: row 2 goes before row 1,
    // so "PROGC" now stands between the two modules of the first file.
    model().slotDroped(model().index(2, 0), model().index(1, 0), true);
    ASSERT_EQ(titles(model()), (QStringList{"PROGA", "PROGC", "PROGB"}));

    EXPECT_TRUE(model().rereadFile(report.qpath()));
    EXPECT_EQ(titles(model()), (QStringList{"PROGA", "PROGB", "PROGC"})) << "the other file's row stays, none twice";
    // A path the model does not hold gives false and leaves the three rows as they are.
    EXPECT_FALSE(model().rereadFile("/no/such/file.rpq"));
    EXPECT_EQ(model().rowCount(), 3);
}

// An entry's dialog opens below the entry at its left, above it where the screen ends first, and never past the
// screen's right edge, however near it the tree is.
TEST_F(ChapterTree, AnEntrysDialogOpensBesideItWithinTheScreen) {
    const QRect screen = tree.screen()->availableGeometry();
    const QModelIndex first = model().indexOf(module(0));
    const auto dialog = makePropertiesDialog(tree, *module(0));
    const QSize size = dialog->sizeHint();
    const struct {
        const char* what;
        // An offset from the top left corner of the screen's usable area, not a global position.
        QPoint tree;
    } cases[] = {
        {"away from the edges", {100, 100}},
        {"at the screen's right edge", {screen.width() - 120, 100}},
        {"at the screen's foot", {100, screen.height() - 60}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        tree.move(screen.topLeft() + each.tree);
        // A window system may carry out a move later, and the entry's global position is right
        // only once the tree has arrived.
        ASSERT_TRUE(qvx::testing::wait_for("the tree to move", [&] { return tree.pos() == screen.topLeft() + each.tree; }));
        const QPoint at = RpqTree::dialogPosition(tree, first, *dialog);
        const QPoint entry = tree.viewport()->mapToGlobal(tree.visualRect(first).bottomLeft());
        EXPECT_TRUE(screen.contains(QRect(at, size))) << at.x() << ", " << at.y() << " (" << size.width() << " x "
                                                      << size.height() << ")";
        // The dialog is expected flush with the entry only where it fits to its right.
        // QRect::right() is one less than left plus width, hence the + 1: on a screen 1920 wide,
        // an entry at 1800 with a dialog of 400 gives 2200 > 1920, and only the containment is
        // checked.
        if (entry.x() + size.width() <= screen.right() + 1) {
            EXPECT_EQ(at.x(), entry.x());
        }
    }
}

/// The texts of a dialog's labels, in the order they were made.
QStringList labels(const QDialog& dialog) {
    // The tests read a value as the text after its caption, texts[indexOf(caption) + 1], so they
    // depend on caption and value being made one after the other.
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST_F(ChapterTree, DescribesAModuleItsShareAndItsFile) {
    RpqNode* first = module(0);
    // Page 5 with a span of 12 ends on page 5 + 12 - 1 = 16, which is the "5 - 16" expected below.
    first->startPage = 5;
    first->pageSpan = 12;
    first->position = 0;
    first->setDisplayText("PROGA : first");
    const std::int64_t total = model().totalSize();
    // The first module reaches from position 0 to the next module's position, so it holds about
    // 1.23 % of all bytes, shown as 1.2.
    module(1)->position = static_cast<int>(total * 0.0123);
    const auto dialog = makePropertiesDialog(tree, *first);
    const QStringList texts = labels(*dialog);
    const int pages = texts.indexOf("Pages:");
    ASSERT_GE(pages, 0);
    EXPECT_TRUE(texts[pages + 1].startsWith(QString("5 - 16  (") + QChar(0x2248) + "1.2 %)"))
        << texts[pages + 1].toStdString();
    EXPECT_TRUE(texts.contains("Calculation:"));
    EXPECT_TRUE(texts.contains(report.qpath()));
    const int info = texts.indexOf("File info:");
    ASSERT_GE(info, 0);
    EXPECT_TRUE(texts[info + 1].contains(" Byte,  "));
    EXPECT_TRUE(texts.contains("PGR Id:"));
    EXPECT_TRUE(texts.contains("<none>"));
    EXPECT_EQ(dialog->findChildren<QGroupBox*>().front()->title(), "PROGA : first");
}

// The rows quote what the report and its disk hold, a file named "<i>" or a module called "&lt;" among them:
// each is shown as written, not taken for markup.
TEST_F(ChapterTree, DescribesAModuleWithTheNamesItQuotesAsWritten) {
    TemporaryReport other{"tree_<i>odd &amp; plain"};
    ASSERT_TRUE(other.write([](auto& writer) { writeModule(writer, "PROGC - a &lt; <b>b</b>"); }));
    int at = -1;
    ASSERT_TRUE(model().readFile(model().addFile(other.qpath()), at));
    // The file was read last, so its module is the last in the list.
    RpqNode* quoting = model().moduleList().back();
    const auto dialog = makePropertiesDialog(tree, *quoting);
    QStringList rich;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        // Collects the labels Qt would draw as markup: those set to rich text, and those left to
        // Qt's own guess whose text looks like it.
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            rich << label->text();
    }
    EXPECT_TRUE(labels(*dialog).contains(other.qpath()));
    EXPECT_TRUE(rich.isEmpty()) << rich.join(" | ").toStdString();
}

TEST_F(ChapterTree, GivesEachModuleOfAReportOfTwoFilesItsShareOfItsOwnFile) {
    TemporaryReport other{"tree_share"};
    ASSERT_TRUE(other.write([](auto& writer) {
        writeModule(writer, "PROGC - other");
        // 400 more lines make the second file much larger than the first, so a share of the wrong
        // file's size would differ clearly.
        for (int line = 0; line < 400; ++line) writer.write(textLine(1, "a longer module than the others"));
    }));
    int at = -1;
    ASSERT_TRUE(model().readFile(model().addFile(other.qpath()), at));
    const std::vector<RpqNode*>& modules = model().moduleList();
    ASSERT_EQ(modules.size(), 3u);
    // Held as double, so that the division in shareText is not an integer one.
    const double first = QFileInfo(report.qpath()).size();
    const double second = QFileInfo(other.qpath()).size();
    const auto shareText = [&](double bytes) {
        // Rounds to a tenth of a percent: 1234 of 10000 bytes give 123.4, rounded 123, shown as
        // 12.3. The 'g' format drops a trailing zero, so 12.0 reads "12".
        return QString(QChar(0x2248)) + QString::number(std::round(bytes * 1000 / (first + second)) / 10, 'g', 6) +
               " %)";
    };
    // Positions count within a module's own file: a module ends where the next one of the same
    // file starts, or at that file's end. The bytes are computed before the drags and serve for
    // both checks.
    const std::pair<RpqNode*, double> expected[] = {
        {modules[0], modules[1]->position - modules[0]->position},
        {modules[1], first - modules[1]->position},
        {modules[2], second - modules[2]->position},
    };
    const auto expectShares = [&] {
        for (const auto& [module, bytes] : expected) {
            SCOPED_TRACE(module->name.toStdString());
            const QStringList texts = labels(*makePropertiesDialog(tree, *module));
            const int pages = texts.indexOf("Pages:");
            ASSERT_GE(pages, 0);
            EXPECT_TRUE(texts[pages + 1].endsWith(shareText(bytes))) << texts[pages + 1].toStdString();
        }
    };
    expectShares();
    // A module dragged elsewhere in the tree keeps the bytes it has in its file.
    RpqNode* firstModule = expected[0].first;
    RpqNode* lastModule = expected[2].first;
    // From A, B, C the first drop puts C before A, the second puts A after B, which gives C, B, A:
    // no module is followed by the one that follows it in its file.
    model().slotDroped(model().indexOf(lastModule), model().indexOf(firstModule), true);
    model().slotDroped(model().indexOf(firstModule), model().indexOf(expected[1].first), false);
    ASSERT_EQ(model().moduleList(), (std::vector<RpqNode*>{lastModule, expected[1].first, firstModule}));
    SCOPED_TRACE("moved");
    expectShares();
}

TEST_F(ChapterTree, DescribesAnEmptyModuleAndAPictureInside) {
    RpqNode* first = module(0);
    first->pageSpan = 0;
    first->setDisplayText("plain");
    RpqNode* picture = nullptr;
    // The loop does not stop at a hit, so the last picture among the module's entries is taken.
    for (RpqNode* entry = first->firstEntry(); entry; entry = entry->nextEntry())
        if (entry->is(RpqFlag::picture))
            picture = entry;
    ASSERT_NE(picture, nullptr);
    // The scale counts tenths of a percent, so 1000 shows as "100 %"; 0 leaves the row out, as
    // checked at the end.
    picture->scale = 1000;
    picture->flags |= RpqFlag::userPicture;
    const auto dialog = makePropertiesDialog(tree, *picture);
    const QStringList texts = labels(*dialog);
    EXPECT_TRUE(texts.filter(QRegularExpression("^Empty")).size() == 1) << texts.join("|").toStdString();
    // A display text without " : " gets the prefix "Module: ", while "PROGA : first" in the test
    // above is used as it stands.
    EXPECT_EQ(dialog->findChildren<QGroupBox*>().front()->title(), "Module: plain");
    const int scaling = texts.indexOf("Scaling");
    ASSERT_GE(scaling, 0);
    EXPECT_EQ(texts[scaling + 1], "100 %");
    EXPECT_TRUE(texts.contains("User inserted picture from clipboard"));
    // The module's own rows come first and may name a file; only a "File name:" after the
    // picture's scaling row would be wrong for a picture from the clipboard.
    EXPECT_FALSE(texts.contains("File name:") && texts.indexOf("File name:") > scaling);
    EXPECT_TRUE(texts.contains("no rotation"));
    EXPECT_TRUE(dialog->findChildren<QGroupBox*>().back()->title().startsWith("Picture: "));

    picture->scale = 0;
    const auto unscaled = makePropertiesDialog(tree, *picture);
    EXPECT_FALSE(labels(*unscaled).contains("Scaling"));
}

TEST_F(ChapterTree, OpensNoContextMenuWithoutTheSharedCommands) {
    tree.setCurrentIndex(model().indexOf(module(0)));
    tree.slotContextMenuRequested(tree.visualRect(model().indexOf(module(0))).center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace

namespace {

// A deep folder or a long caption makes a row far wider than the screen: the dialog stays on the screen with its
// OK button, and every text stays whole, to be scrolled to.
TEST_F(ChapterTree, KeepsItsOkButtonOnTheScreenBesideTextsWiderThanIt) {
    const QRect screen = tree.screen()->availableGeometry();
    RpqNode* first = module(0);
    const QString longTitle = QString(3000, 'W');
    first->setDisplayText(longTitle);
    // An entry's dialog also starts with the box of its module, so the long title stands in front
    // in both rounds.
    for (RpqNode* node : {first, first->firstEntry()}) {
        SCOPED_TRACE(node->displayText().left(20).toStdString());
        const auto dialog = makePropertiesDialog(tree, *node);
        dialog->move(RpqTree::dialogPosition(tree, model().indexOf(node), *dialog));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_LE(dialog->frameGeometry().width(), screen.width());
        const QPushButton* ok = dialog->findChild<QPushButton*>();
        ASSERT_TRUE(ok);
        const QRect button(ok->mapToGlobal(QPoint()), ok->size());
        EXPECT_TRUE(screen.contains(button)) << button.x() << "," << button.y();
        // Compared by its end, since a prefix may stand before the title; the text itself must be
        // there in full length.
        EXPECT_TRUE(dialog->findChildren<QGroupBox*>().front()->title().endsWith(longTitle));
        QTest::mouseClick(const_cast<QPushButton*>(ok), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    // A dialog that fits shows no scroll bar.
    first->setDisplayText("short");
    const auto fitting = makePropertiesDialog(tree, *first);
    fitting->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fitting.get()));
    // The bars exist as children even when they are not needed, so their visibility is what
    // counts.
    for (const QScrollBar* bar : fitting->findChildren<QScrollBar*>()) EXPECT_FALSE(bar->isVisible());
}

}  // namespace
