/*
 * Opens reports written to temporary files in a test main window and checks that the commands,
 * status bar and picture list, which are static members of PgrView and shared by all report
 * windows, act on and describe the current one. A report goes from a TemporaryReport through the
 * host to a PgrWindow, whose view leads to the document, its model and the picture proxy. Text
 * pages are fakes that record calls, so their maker has to be set before the first window opens.
 * The global pgrInit carries view flags, command line and animation pause into the windows, and
 * tests that change it for longer put it back.
 */
#include <gtest/gtest.h>
#include <modal_answer.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSignalMapper>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <tuple>
#include <vector>

#include "fake_text_view.h"
#include "message_box_answers.h"
#include "pgrview/jvx_view.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_tl.h"
#include "pgrview/pgr_view.h"
#include "pgrview/pgr_window.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_proxy.h"
#include "pgrview/rpq_tree.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/qt/action.h"
#include "qvx/qt/application_interface.h"
#include "qvx/qt/busy_dialog.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/command_line.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/int_edit.h"
#include "qvx/qt/mdi_area.h"
#include "qvx/t/page_layout.h"
#include "qvx/qt/menu.h"
#include "qvx/qt/print_info.h"
#include "qvx/qt/printer.h"
#include "qvx/qt/settings.h"
#include "qvx/qt/slider.h"
#include "qvx/t/clipboard.h"
#include "qvx/qt/stacked_widget.h"
#include "qvx/qt/status_label.h"
#include "qvx/qt/tab_widget.h"
#include "qvx/qt/tab_widget.h"
#include "qvx/qt/tool_bar.h"
#include "qvx/t/actions.h"
#include "report_files.h"
#include "sample_report.h"
#include "test_host.h"

namespace {

using namespace pgrview_test;

// Writes one module with a header, two text lines and the given number of pictures. The tree shows
// the part of the title before " - ", so "PROGA - first" appears as "PROGA" in the checks.
void writeModule(qvx::report::ReportWriter& writer, const char* title, int pictures) {
    writer.start_module();
    writer.write(moduleHeader(203, 991231, title));
    writer.write(textLine(2, "Results"));
    writer.write(textLine(1, "a line of text"));
    for (int picture = 0; picture < pictures; ++picture)
        drawPicture(writer, {"Picture"});
}

/// Report windows in a test host, with text views that only record what the window asks of them.
class ReportWindow : public ::testing::Test {
  protected:
    // Everything set here is read when a window opens, so it has to be in place before the first
    // call of open().
    ReportWindow() {
        PgrView::setTextSplitterMaker(
            [](PgrDoc* document, QWidget* parent) { return new FakeTextSplitter(document, parent); });
        pgrInit.setViewFlag(ViewFlag::textFirst | ViewFlag::treeOnText);
        // This report holds 2 + 1 = 3 pictures in two modules, the numbers behind "Picture 2 / 3"
        // and the picture list of three entries in the tests below.
        EXPECT_TRUE(pictures.write([](auto& writer) {
            writeModule(writer, "PROGA - first", 2);
            writeModule(writer, "PROGB - second", 1);
        }));
        EXPECT_TRUE(plain.write([](auto& writer) { writeModule(writer, "PROGC - text only", 0); }));
    }
    // The windows are closed while the maker is still set. The reports are members, so their files
    // go only after this body has run.
    ~ReportWindow() override {
        host.reset();
        PgrView::setTextSplitterMaker({});
    }

    // Gives null when the window's view is not a PgrView; a window must have been made, as it is
    // used unchecked.
    PgrView* openIn(TestHost& on, const TemporaryReport& report) {
        PgrWindow* window = on.open(report.qpath());
        return qobject_cast<PgrView*>(window->getView());
    }
    // Makes the host on first use, so `flags` has an effect only in the call that creates it. A
    // test that needs other options assigns `host` beforehand.
    PgrView* open(const TemporaryReport& report, int flags = 1) {
        if (!host)
            host = std::make_unique<TestHost>(QStringList(), flags);
        return openIn(*host, report);
    }
    /// Opens `plain` with `further`, written as one module "PROGD", named twice as a further file.
    PgrView* openWithFurtherNamedTwice(TemporaryReport& further) {
        // The file has to be written before the host and the window exist, because the option
        // naming it is read on opening. The names in "-rpqs:" are separated by ";".
        EXPECT_TRUE(further.write([](auto& writer) { writeModule(writer, "PROGD - before", 0); }));
        host = std::make_unique<TestHost>(QStringList{"-rpqs:" + further.qpath() + ";" + further.qpath()}, 1);
        return open(plain);
    }
    // The cast holds because the maker set in the constructor builds each splitter as a
    // FakeTextSplitter. The result is the top pane, the one shown while the pages are not split.
    static FakeTextView* textView(PgrView* window) {
        return static_cast<FakeTextSplitter*>(window->textSplitter())->top();
    }

    // Declared first, so it is constructed before the reports and the host and destroyed after
    // them.
    qvx::q::testkit::FreshProcess process;
    TemporaryReport pictures{"window_pictures"};
    TemporaryReport plain{"window_plain"};
    std::unique_ptr<TestHost> host;
};

TEST_F(ReportWindow, MakesOneCommandSetForAllReportWindowsOfAMainWindow) {
    open(pictures);
    ASSERT_TRUE(PgrView::actionsAvailable());
    // The pointers are kept from before the second window opens; equal addresses afterwards show
    // that the set was reused, not built again.
    QVX_QT_Action* save = PgrView::actionFileSave;
    QVX_T_QuorvexActions* environment = PgrView::actions;
    open(plain);
    EXPECT_EQ(PgrView::actionFileSave, save);
    EXPECT_EQ(PgrView::actions, environment);
    EXPECT_EQ(PgrView::actionPageSetup, PgrView::actionPrinterSetup);
    EXPECT_EQ(PgrView::actionSearchText->shortcuts(),
              (QList<QKeySequence>{QKeySequence("F3"), QKeySequence("Ctrl+F3"), QKeySequence("Ctrl+L")}));
    EXPECT_EQ(PgrView::zoomSlider->minimum(), 50);
    EXPECT_EQ(PgrView::zoomSlider->maximum(), 200);
    // This command has no parent while Save belongs to the host, so Qt's parent-child cleanup does
    // not reach it and the set has to delete it itself.
    EXPECT_EQ(PgrView::actionZoom->parent(), nullptr);
    EXPECT_EQ(PgrView::actionFileSave->parent(), host.get());
    EXPECT_TRUE(PgrView::actionFramePage->isChecked());
    EXPECT_FALSE(PgrView::actionAnimationStop->isEnabled());
}

TEST_F(ReportWindow, FreesTheCommandSetWithItsMainWindow) {
    open(pictures);
    // A QPointer turns null when its object is deleted, so the checks after the reset read no
    // freed memory.
    const QPointer<QAction> zoom = PgrView::actionZoom;
    const QPointer<QAction> framePage = PgrView::actionFramePage;
    const QPointer<QAction> save = PgrView::actionFileSave;
    host.reset();
    EXPECT_FALSE(PgrView::actionsAvailable());
    EXPECT_TRUE(zoom.isNull()) << "the commands without a parent go with their set too";
    EXPECT_TRUE(framePage.isNull());
    EXPECT_TRUE(save.isNull());
    // The host is null here, so open() makes a new one and with it a new command set.
    open(plain);
    EXPECT_TRUE(PgrView::actionFramePage->isChecked()) << "the next main window makes a fresh set";
}

// The window opened last is the current one: each triggered command must change the second
// window's zoom and leave the first as it was.
TEST_F(ReportWindow, RoutesCommandsToTheCurrentReportWindow) {
    PgrView* first = open(pictures);
    PgrView* second = open(plain);
    PgrView::actionZoomPageWidth->trigger();
    EXPECT_EQ(second->activeView()->zoom(), ZoomMode::fitWidth);
    EXPECT_NE(first->activeView()->zoom(), ZoomMode::fitWidth);
    PgrView::actionZoomPageHeight->trigger();
    EXPECT_EQ(second->activeView()->zoom(), ZoomMode::fitHeight);
    PgrView::actionOpenTemplate->trigger();
    EXPECT_EQ(host->templatesOpened, 1);
}

TEST_F(ReportWindow, LeavesOpenAndCloseToAHostThatOpensFilesItself) {
    struct Case {
        int flags;
        bool openAndClose;
        int fileEntries;
    };
    // The third number is the count of entries the file menu gets: none for 0, twelve for 1 and a
    // single one for 5, although 5 has Open and Close as well.
    for (const Case& row : {Case{0, false, 0}, Case{1, true, 12}, Case{5, true, 1}}) {
        SCOPED_TRACE(row.flags);
        // The host is made here with the row's flags, so open() finds it and does not use its own
        // flags argument.
        host = std::make_unique<TestHost>(QStringList(), row.flags);
        open(pictures, row.flags);
        EXPECT_EQ(PgrView::actionFileOpen != nullptr, row.openAndClose);
        EXPECT_EQ(PgrView::actionFileClose != nullptr, row.openAndClose);
        QVX_QT_Menu menu(nullptr, "file");
        // The return value tells whether the menu got any entry, so it has to agree with the count
        // in the next line.
        EXPECT_EQ(PgrView::addToMenuStatic(&menu, 1, row.flags), row.fileEntries > 0);
        EXPECT_EQ(menu.actions().size(), row.fileEntries);
        const QList<QAction*> tools = PgrView::toolBar->actions();
        EXPECT_EQ(tools.front(), row.openAndClose ? PgrView::actionFileOpen : PgrView::actionFilePrint);
        // Ends the round's command set before the next one is made. Assigning a new host over the
        // old one would construct the new while the old still lives.
        host.reset();
    }
}

// Switches one window to the graphic pages and back. Each page kind shows its own commands, menu
// title and status field, so both directions are checked on the same widgets.
TEST_F(ReportWindow, ShowsTheCommandsOfThePageKindShown) {
    PgrView* window = open(pictures);
    window->slotToggleTree(PgrView::graphicPage);
    EXPECT_EQ(window->viewStack()->currentIndex(), PgrView::graphicPage);
    EXPECT_EQ(window->activeView(), window->currentGraphicView());
    EXPECT_FALSE(PgrView::actionSearch->isVisible());
    EXPECT_FALSE(PgrView::actionSearchErrors->isVisible());
    EXPECT_FALSE(PgrView::actionToggleEcho->isVisible());
    EXPECT_FALSE(PgrView::actionZoomPageWidth->isVisible());
    EXPECT_TRUE(PgrView::actionNextPicture->isVisible());
    EXPECT_FALSE(PgrView::pictStatus->isHidden());
    EXPECT_EQ(PgrView::menuSpezial->title(), "&Animation");
    EXPECT_EQ(PgrView::actionViewRegister->text(), "Toggle to &Results");
    EXPECT_EQ(PgrView::actionGoto->text(), "Go to Picture");
    // Three entries, one for each picture of both modules.
    EXPECT_EQ(PgrView::boxPictures->count(), 3);

    window->slotToggleTree(PgrView::textPage);
    EXPECT_TRUE(PgrView::actionSearch->isVisible());
    EXPECT_FALSE(PgrView::actionNextPicture->isVisible());
    EXPECT_TRUE(PgrView::pictStatus->isHidden());
    EXPECT_EQ(PgrView::menuSpezial->title(), "&Document");
    EXPECT_EQ(PgrView::actionGoto->text(), "Go to Page");
}

TEST_F(ReportWindow, StartsAReportWithoutPicturesOnItsTextPages) {
    // A window is open before the flag changes, so the next one is not the first of its main
    // window; the test after this covers that case.
    open(plain);
    // Puts the graphic pages first for the windows opened from here on. A report with pictures
    // starts there, one without falls back to its text pages and has the graphic tab and the
    // toggle command disabled.
    pgrInit.setViewFlag(ViewFlag::treeOnGraphic);
    PgrView* withPictures = open(pictures);
    EXPECT_EQ(withPictures->viewStack()->currentIndex(), PgrView::graphicPage);
    EXPECT_EQ(withPictures->getTree(), withPictures->graphicTree());
    PgrView* without = open(plain);
    EXPECT_EQ(without->viewStack()->currentIndex(), PgrView::textPage);
    EXPECT_EQ(without->getTree(), without->resultTree());
    EXPECT_FALSE(without->treeArea()->tabWidget()->isTabEnabled(PgrView::graphicPage));
    EXPECT_FALSE(PgrView::actionViewRegister->isEnabled());
    EXPECT_TRUE(without->treeArea()->isHidden()) << "the tree shows on text pages only with bit 2";
}

// Tab, page stack, active view, tree and shared commands must agree on the graphic page right
// after opening, without any switch by the user.
TEST_F(ReportWindow, TheFirstReportWindowStartsOnTheGraphicPagesWhenTheyComeFirst) {
    pgrInit.setViewFlag(ViewFlag::treeOnGraphic);
    PgrView* window = open(pictures);
    EXPECT_EQ(window->treeArea()->tabWidget()->currentIndex(), PgrView::graphicPage);
    EXPECT_EQ(window->viewStack()->currentIndex(), PgrView::graphicPage) << "the page the tab shows";
    EXPECT_EQ(window->activeView(), window->currentGraphicView());
    EXPECT_EQ(window->getTree(), window->graphicTree());
    EXPECT_EQ(PgrView::menuSpezial->title(), "&Animation");
    EXPECT_TRUE(PgrView::actionNextPicture->isVisible());
}

TEST_F(ReportWindow, ThePictureListNamesThePicturesOfTheCurrentReportWindow) {
    TemporaryReport single{"window_single_picture"};
    ASSERT_TRUE(single.write([](auto& writer) { writeModule(writer, "PROGD - one picture", 1); }));
    PgrView* first = open(pictures);
    QMdiSubWindow* firstWindow = host->getActiveSubWindow();
    first->slotToggleTree(PgrView::graphicPage);
    // Chosen because the second window's list has a single entry: an index carried over from one
    // window to the other would show at once.
    first->currentGraphicView()->setPicture(3);
    PgrView* second = open(single);
    second->slotToggleTree(PgrView::graphicPage);
    ASSERT_EQ(PgrView::boxPictures->count(), 1);
    EXPECT_EQ(first->currentGraphicView()->currentPage(), 3) << "another window's list moves no picture here";
    host->getMdiArea()->setActiveSubWindow(firstWindow);
    ASSERT_EQ(host->getActiveSubWindow(), firstWindow);
    EXPECT_EQ(PgrView::boxPictures->count(), 3);
    // The list counts from 0 and the pictures from 1, so picture 3 is index 2.
    EXPECT_EQ(PgrView::boxPictures->currentIndex(), 2);
    EXPECT_EQ(first->currentGraphicView()->currentPage(), 3) << "nor does refilling it";
}

// The animation's Start and Stop are shared as well: a window made current kept those of the window before, so
// that beside an animation playing elsewhere its own could not be started, nor a playing one stopped from another.
TEST_F(ReportWindow, StartAndStopFollowTheAnimationOfTheCurrentWindow) {
    TemporaryReport more{"window_more_pictures"};
    ASSERT_TRUE(more.write([](auto& writer) { writeModule(writer, "PROGD - three pictures", 3); }));
    // A short pause between pictures; pgrInit is global, so the value is set again at the end.
    pgrInit.setAnimationPause(50);
    PgrView* first = open(pictures);
    QMdiSubWindow* firstWindow = host->getActiveSubWindow();
    first->slotToggleTree(PgrView::graphicPage);
    PgrView::actionAnimationStart->trigger();
    ASSERT_TRUE(first->currentGraphicView()->isAnimating());
    // The new window becomes current while the first goes on playing, so the commands must switch
    // to the idle state of the second.
    PgrView* second = open(more);
    QMdiSubWindow* secondWindow = host->getActiveSubWindow();
    second->slotToggleTree(PgrView::graphicPage);
    ASSERT_TRUE(first->currentGraphicView()->isAnimating()) << "the other window plays on";
    EXPECT_TRUE(PgrView::actionAnimationStart->isEnabled());
    EXPECT_FALSE(PgrView::actionAnimationStop->isEnabled());
    PgrView::actionAnimationStart->trigger();
    EXPECT_TRUE(second->currentGraphicView()->isAnimating()) << "Start does what it offers";
    // Leaves only the first window's animation running, the opposite of what the second window
    // shows.
    second->currentGraphicView()->stopAnimation();
    host->getMdiArea()->setActiveSubWindow(firstWindow);
    ASSERT_EQ(host->getActiveSubWindow(), firstWindow);
    EXPECT_FALSE(PgrView::actionAnimationStart->isEnabled());
    EXPECT_TRUE(PgrView::actionAnimationStop->isEnabled());
    PgrView::actionAnimationStop->trigger();
    EXPECT_FALSE(first->currentGraphicView()->isAnimating()) << "Stop does what it offers";
    // Started at the view and not through the command, with the first window current; activating
    // the second must then offer Start again.
    first->currentGraphicView()->animate();
    host->getMdiArea()->setActiveSubWindow(secondWindow);
    EXPECT_TRUE(PgrView::actionAnimationStart->isEnabled());
    EXPECT_FALSE(PgrView::actionAnimationStop->isEnabled());
    first->currentGraphicView()->stopAnimation();
    pgrInit.setAnimationPause(500);
}

// So is the status bar: a window made current showed the page, picture and zoom of the window before.
TEST_F(ReportWindow, TheStatusBarShowsThePageAndZoomOfTheCurrentWindow) {
    TemporaryReport more{"window_more_pictures"};
    // This report has three pictures like the first one, so only the picture number, 2 or 3, tells
    // the two windows apart in the status text.
    ASSERT_TRUE(more.write([](auto& writer) { writeModule(writer, "PROGD - three pictures", 3); }));
    PgrView* first = open(pictures);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    QMdiSubWindow* firstWindow = host->getActiveSubWindow();
    first->slotToggleTree(PgrView::graphicPage);
    first->currentGraphicView()->setPicture(2);
    // Commands act on the current window, so each zoom is triggered right after its own window was
    // opened and before the next one is.
    PgrView::actionZoom200->trigger();
    PgrView* second = open(more);
    QMdiSubWindow* secondWindow = host->getActiveSubWindow();
    second->slotToggleTree(PgrView::graphicPage);
    second->currentGraphicView()->setPicture(3);
    PgrView::actionZoom50->trigger();
    open(plain);
    QMdiSubWindow* third = host->getActiveSubWindow();
    // Visits the text window between the graphic ones and returns to the first at the end, so
    // every step changes page text and zoom, and the kept state of a window seen before is checked
    // too.
    for (const auto& [window, page, zoom] : {std::tuple{firstWindow, "Picture 2 / 3", 200},
                                             std::tuple{third, "Page", 100},
                                             std::tuple{secondWindow, "Picture 3 / 3", 50},
                                             std::tuple{firstWindow, "Picture 2 / 3", 200}}) {
        SCOPED_TRACE(page);
        host->getMdiArea()->setActiveSubWindow(window);
        ASSERT_EQ(host->getActiveSubWindow(), window);
        EXPECT_TRUE(PgrView::pageStatus->text().startsWith(page)) << PgrView::pageStatus->text().toStdString();
        // The label, the slider and the view have to agree: a zoom of 200 reads "200 %" and sets
        // the slider to 200.
        EXPECT_EQ(PgrView::zoomStatus->text(), QStringLiteral("%1 %").arg(zoom));
        EXPECT_EQ(PgrView::zoomSlider->value(), zoom);
    }
}

TEST_F(ReportWindow, EnablesCopyAndRotationByTheTextCursor) {
    PgrView* window = open(plain);
    FakeTextView* view = textView(window);
    struct Case {
        int selection;
        bool onPicture;
        bool copy;
        bool excel;
        bool rotate;
    };
    // A text selection enables both kinds of copy; a picture enables plain copy and rotation. In
    // the last row both hold and the picture wins: the Excel copy stays disabled although
    // something is selected.
    for (const Case& row : {Case{0, false, false, false, false}, Case{0, true, true, false, true},
                            Case{3, false, true, true, false}, Case{4, true, true, false, true}}) {
        SCOPED_TRACE(row.selection * 10 + row.onPicture);
        // The fake only stores these values. The commands follow when slotUpdateGUI asks the view,
        // so the order of these lines matters.
        view->selection = row.selection;
        view->onPicture = row.onPicture;
        window->slotUpdateGUI();
        EXPECT_EQ(PgrView::actionEditCopy->isEnabled(), row.copy);
        EXPECT_EQ(PgrView::actionExcelCopy->isEnabled(), row.excel);
        EXPECT_EQ(PgrView::actionRotateLeft->isEnabled(), row.rotate);
        EXPECT_EQ(PgrView::actionRotateRight->isEnabled(), row.rotate);
    }
}

TEST_F(ReportWindow, ChecksTheZoomPresetOfTheViewsZoom) {
    PgrView* window = open(plain);
    struct Case {
        int zoom;
        QVX_QT_Action* checked;
    };
    // The table is built after open(), because the static command pointers it stores are set only
    // then. 125 matches no preset, -1 and -2 stand for fitting the width and the height.
    for (const Case& row : {Case{125, nullptr}, Case{-1, PgrView::actionZoomPageWidth},
                            Case{-2, PgrView::actionZoomPageHeight}, Case{75, PgrView::actionZoom75}}) {
        SCOPED_TRACE(row.zoom);
        window->activeView()->setZoom(row.zoom);
        window->slotUpdateGUI();
        // Checks the whole group, so a preset left checked from the row before is found. For 125
        // the expected pointer is null and no preset may be checked.
        for (QAction* preset : PgrView::actionGroupZoom->actions())
            EXPECT_EQ(preset->isChecked(), preset == row.checked) << preset->objectName().toStdString();
    }
}

TEST_F(ReportWindow, FollowsTheDisplaySwitchesOfTheTextView) {
    PgrView* window = open(plain);
    FakeTextView* view = textView(window);
    // Echo is left out on purpose, to see an unchecked switch beside the checked ones. The
    // contents flag also decides which of inserting and removing the contents is offered.
    view->flags = DisplayFlag::errors | DisplayFlag::legends | DisplayFlag::contents;
    // Marks are present but no modification is, so removing marks is enabled while undoing
    // modifications is not.
    view->marks = 2;
    window->slotUpdateGUI();
    EXPECT_TRUE(PgrView::actionToggleErrors->isChecked());
    EXPECT_TRUE(PgrView::actionToggleLegend->isChecked());
    EXPECT_FALSE(PgrView::actionToggleEcho->isChecked());
    EXPECT_FALSE(PgrView::actionInsertContents->isEnabled());
    EXPECT_TRUE(PgrView::actionRemoveContents->isEnabled());
    EXPECT_TRUE(PgrView::actionRemoveAllMarks->isEnabled());
    EXPECT_FALSE(PgrView::actionUndoAllModifications->isEnabled());
}

TEST_F(ReportWindow, ShortensLongCaptionsInTheSelectMenu) {
    PgrView* window = open(plain);
    RpqModel* model = window->document()->rpqModel();
    RpqNode* module = model->moduleList().front();
    RpqNode* page = module->firstEntry();
    ASSERT_NE(page, nullptr);
    page->setDisplayText(QString(40, 'c'));
    window->resultTree()->setCurrentIndex(model->indexOf(page));
    // The menu texts are made when the actions are prepared, so this call has to follow each
    // change of the display text or of the current entry.
    window->slotPrepareActions();
    const QString caption = PgrView::actionSelectCaption->text();
    // The prefix "Caption: " takes 9 places, which leaves 23 of the 40 letters up to the cut at
    // 32; three dots make 35.
    EXPECT_EQ(caption, "Caption: " + QString(23, 'c') + "...");
    EXPECT_EQ(caption.size(), 35);
    // A character of two halves, a letter and its accent, or a thumb and its skin tone across the 32nd place is left
    // out whole.
    const struct {
        // The letters before the character, chosen so that the cut falls inside it. 9 + 22 = 31
        // puts a character of two units on places 32 and 33; 9 + 21 = 30 puts the thumb on 31 and
        // 32 and its skin tone on 33 and 34.
        int before;
        const char* character;
    } across[] = {{22, "\xF0\x9F\x98\x80"}, {22, "e\xCC\x81"}, {21, "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"}};
    for (const auto& [before, character] : across) {
        SCOPED_TRACE(character);
        page->setDisplayText(QString(before, 'c') + QString::fromUtf8(character) + "tail");
        window->slotPrepareActions();
        EXPECT_EQ(PgrView::actionSelectCaption->text(), "Caption: " + QString(before, 'c') + "...");
    }
    EXPECT_TRUE(PgrView::actionSelectModul->text().startsWith("Modul: "));

    // A text within the limit is taken whole and gets no dots.
    page->setDisplayText("short");
    window->slotPrepareActions();
    EXPECT_EQ(PgrView::actionSelectCaption->text(), "Caption: short");
}

TEST_F(ReportWindow, TogglesASpecialTextInEveryVisiblePane) {
    PgrView* window = open(plain);
    auto* splitter = static_cast<FakeTextSplitter*>(window->textSplitter());
    window->slotSplitHorizontal();
    ASSERT_EQ(splitState(*splitter), SplitState::aboveEachOther);
    // The panes start out different: echo on above, off below. Both must flip, so each pane
    // toggles its own switch and neither takes over the other's state.
    splitter->top()->flags = DisplayFlag::echo;
    window->slotToggleEcho();
    EXPECT_EQ(splitter->top()->flags, 0);
    EXPECT_EQ(splitter->bottom()->flags, DisplayFlag::echo);
    EXPECT_TRUE(splitter->top()->calls.contains("formatPages"));
    EXPECT_TRUE(splitter->bottom()->calls.contains("formatPages"));

    window->slotCloseSplitter();
    // Both records are emptied and the split is closed, so the next toggle meets one visible and
    // one hidden pane.
    splitter->top()->calls.clear();
    splitter->bottom()->calls.clear();
    window->slotToggleWarnings();
    // Adds up the switch of both panes: one changed pane gives the value of the bit once, two
    // would give it twice and none would give 0. It does not matter which pane stayed visible.
    const int changed =
        (splitter->top()->flags & DisplayFlag::warnings) + (splitter->bottom()->flags & DisplayFlag::warnings);
    EXPECT_EQ(changed, DisplayFlag::warnings) << "a hidden pane keeps its switches";
}

// Only the pane that was current was laid out anew after a change of the report's pages, so that the other pane
// kept the page count of before.
TEST_F(ReportWindow, EveryVisiblePaneFollowsAChangeOfThePages) {
    PgrView* window = open(pictures);
    window->slotToggleTree(PgrView::textPage);
    auto* splitter = static_cast<FakeTextSplitter*>(window->textSplitter());
    window->slotSplitHorizontal();
    ASSERT_EQ(splitState(*splitter), SplitState::aboveEachOther);
    RpqNode* module = window->document()->rpqModel()->moduleList().front();
    RpqNode* picture = nullptr;
    // Keeps the first picture found; the flattened list holds the module's nodes on all levels.
    for (RpqNode* node : rpqFlatten(module))
        if (!picture && node->is(RpqFlag::picture)) picture = node;
    ASSERT_TRUE(picture);
    // `followed` is the call that each pane must have recorded after the change. The record
    // "formatAndShow" is accepted in its place for any step.
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* followed;
    };
    const std::vector<Step> steps{
        {"an entry switched in the tree", [&] { window->slotTreeChanged(module->firstEntry(), nullptr); },
         "formatPages"},
        {"the model changed", [&] { window->slotModelChanged(module); }, "formatPages"},
        {"a picture turned",
         [&] {
             // Clears the selection first, so the rotation applies to this picture and nothing
             // left selected.
             window->resultTree()->selectionModel()->select(window->resultTree()->indexOf(picture),
                                                            QItemSelectionModel::ClearAndSelect);
             window->slotRotateLeft();
         },
         "formatPages"},
        {"the views updated", [&] { window->slotUpdateViews(); }, "relayout"},
        {"the options changed", [&] { window->slotOptionsChanged(); }, "relayout"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The records are emptied before each step; otherwise a call from an earlier step would
        // pass for a reaction to this one.
        splitter->top()->calls.clear();
        splitter->bottom()->calls.clear();
        step.change();
        for (FakeTextView* pane : {splitter->top(), splitter->bottom()})
            EXPECT_TRUE(pane->calls.contains(step.followed) || pane->calls.contains("formatAndShow"))
                << pane->objectName().toStdString() << ": " << pane->calls.join(", ").toStdString();
    }
}

TEST_F(ReportWindow, KeepsTheTreesExpansionOverAModelReset) {
    PgrView* window = open(pictures);
    RpqModel* model = window->document()->rpqModel();
    const QModelIndex first = model->indexOf(model->moduleList()[0]);
    const QModelIndex second = model->indexOf(model->moduleList()[1]);
    // Sets both states explicitly, one module closed and one open, so neither a tree fully
    // expanded nor one fully collapsed by the reset would pass.
    window->resultTree()->collapse(first);
    window->resultTree()->expand(second);
    // A reset around an empty change: the nodes stay, but the model's indexes become invalid,
    // which is why the lines below ask for new ones.
    model->resetAround([] {});
    EXPECT_FALSE(window->resultTree()->isExpanded(model->indexOf(model->moduleList()[0])));
    EXPECT_TRUE(window->resultTree()->isExpanded(model->indexOf(model->moduleList()[1])));

    // The contents are inserted in the model, and after the reset the text view must have taken
    // over the flag and the command to insert them must be disabled.
    model->insertTableOfContents();
    model->resetAround([] {});
    EXPECT_TRUE(textView(window)->flags & DisplayFlag::contents);
    EXPECT_FALSE(PgrView::actionInsertContents->isEnabled());
}

TEST_F(ReportWindow, StoresThePageKindAndTreeAreaInTheViewFlags) {
    PgrView* window = open(plain);
    // 0x200 is a bit that storing must not touch; both tree bits are set so that hiding the area
    // has something to clear.
    pgrInit.setViewFlag(0x200 | ViewFlag::treeOnText | ViewFlag::treeOnGraphic);
    window->treeArea()->hide();
    window->slotSaveToPgr(nullptr);
    // With the tree area hidden both tree bits go, and the shown text page sets textFirst. Showing
    // the area again sets both tree bits, whatever the page kind.
    EXPECT_EQ(pgrInit.viewFlag(), 0x200 | ViewFlag::textFirst);
    window->treeArea()->show();
    window->slotSaveToPgr(window->document()->pgrTL());
    EXPECT_EQ(pgrInit.viewFlag(), 0x200 | ViewFlag::textFirst | ViewFlag::treeOnText | ViewFlag::treeOnGraphic);
}

TEST_F(ReportWindow, HidingTheTreeAreaOffersToShowItAgain) {
    PgrView* window = open(plain);
    // Uses the area's own button, not the command, so the command's text has to follow a change
    // made elsewhere.
    window->treeArea()->findChild<QToolButton*>("button_hide")->click();
    EXPECT_TRUE(window->treeArea()->isHidden());
    EXPECT_EQ(PgrView::actionViewContents->text(), "Show &Contents");
    window->slotToggleContents();
    EXPECT_EQ(PgrView::actionViewContents->text(), "Hide &Contents");
}

// Every report window shares the command: it kept the words of the window whose area was hidden last, so that in
// another window, its contents shown, "Show Contents" hid them. It names what it does in the window made current.
TEST_F(ReportWindow, TheContentsCommandNamesWhatItDoesInTheCurrentWindow) {
    PgrView* first = open(pictures);
    QMdiSubWindow* firstWindow = host->getActiveSubWindow();
    PgrView* second = open(plain);
    QMdiSubWindow* secondWindow = host->getActiveSubWindow();
    ASSERT_NE(firstWindow, secondWindow);
    // The area is hidden in the second window only, so the two windows need opposite texts from
    // the one command.
    second->treeArea()->findChild<QToolButton*>("button_hide")->click();
    for (const auto& [window, view, text] : {std::tuple{firstWindow, first, "Hide &Contents"},
                                             std::tuple{secondWindow, second, "Show &Contents"},
                                             std::tuple{firstWindow, first, "Hide &Contents"}}) {
        SCOPED_TRACE(text);
        host->getMdiArea()->setActiveSubWindow(window);
        ASSERT_EQ(host->getActiveSubWindow(), window);
        EXPECT_EQ(PgrView::actionViewContents->text(), text);
        const bool hidden = view->treeArea()->isHidden();
        PgrView::actionViewContents->trigger();
        EXPECT_NE(view->treeArea()->isHidden(), hidden) << "the command does what it says";
        // Triggered twice, the command leaves the area as it was, so the first window still
        // expects "Hide" when it is visited again.
        PgrView::actionViewContents->trigger();
    }
}

// The command that toggles between the results and the graphic is shared too: it kept the words of the window
// toggled last, so that in a window showing its graphic it offered "Toggle to Graphic" and showed the results.
TEST_F(ReportWindow, TheToggleCommandNamesThePageItShowsInTheCurrentWindow) {
    PgrView* first = open(pictures);
    QMdiSubWindow* firstWindow = host->getActiveSubWindow();
    QTabBar* tabs = first->treeArea()->tabWidget()->tabBar();
    // Switches the page by a real click on the tab, the way that does not go through the toggle
    // command itself.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PgrView::graphicPage).center());
    ASSERT_EQ(first->shownPage(), PgrView::graphicPage);
    open(plain);
    QMdiSubWindow* secondWindow = host->getActiveSubWindow();
    ASSERT_NE(firstWindow, secondWindow);
    // The second report has no pictures and stays on its text page, so each activation has to
    // change the command's text.
    for (const auto& [window, text] : {std::tuple{firstWindow, "Toggle to &Results"},
                                       std::tuple{secondWindow, "Toggle to &Graphic"},
                                       std::tuple{firstWindow, "Toggle to &Results"}}) {
        SCOPED_TRACE(text);
        host->getMdiArea()->setActiveSubWindow(window);
        ASSERT_EQ(host->getActiveSubWindow(), window);
        EXPECT_EQ(PgrView::actionViewRegister->text().toStdString(), text);
    }
    // The last visit left the first window current, so the command switches it from the graphic to
    // the results.
    PgrView::actionViewRegister->trigger();
    EXPECT_EQ(first->shownPage(), PgrView::textPage) << "the command does what it said";
    EXPECT_EQ(PgrView::actionViewRegister->text(), "Toggle to &Graphic");
}

// The display switches are shared as well: in a window made current they kept the check marks of the window before,
// so that a switch on in the current window showed as off.
TEST_F(ReportWindow, TheDisplaySwitchesShowTheStateOfTheCurrentWindow) {
    PgrView* first = open(pictures);
    QMdiSubWindow* firstWindow = host->getActiveSubWindow();
    // Both commands act on the first window, the only one open so far; the window opened next
    // starts with the two switches off.
    PgrView::actionToggleStatistics->trigger();
    PgrView::actionToggleLegend->trigger();
    const int switched = DisplayFlag::statistics | DisplayFlag::legends;
    // Compared through the mask, since other display switches may be on as well.
    ASSERT_EQ(first->currentTextView()->displayFlags() & switched, switched);
    PgrView* second = open(plain);
    QMdiSubWindow* secondWindow = host->getActiveSubWindow();
    ASSERT_EQ(second->currentTextView()->displayFlags() & switched, 0);
    for (const auto& [window, view] : {std::pair{firstWindow, first}, std::pair{secondWindow, second},
                                       std::pair{firstWindow, first}}) {
        SCOPED_TRACE(window == firstWindow ? "the report with pictures" : "the report of text");
        host->getMdiArea()->setActiveSubWindow(window);
        ASSERT_EQ(host->getActiveSubWindow(), window);
        // The expectation is read from the view itself, so the check marks are tested against the
        // real state of the window made current.
        const int shown = view->currentTextView()->displayFlags();
        EXPECT_EQ(PgrView::actionToggleStatistics->isChecked(), bool(shown & DisplayFlag::statistics));
        EXPECT_EQ(PgrView::actionToggleLegend->isChecked(), bool(shown & DisplayFlag::legends));
    }
}

TEST_F(ReportWindow, ModelsStaySoundThroughRefreshes) {
    PgrView* window = open(pictures);
    PgrDoc* document = window->document();
    // These testers stay attached during the refreshes and abort the run at the first signal or
    // index that breaks the rules for item models.
    QAbstractItemModelTester fullTester(document->rpqModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester pictureTester(document->rpqProxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int rows = document->rpqModel()->rowCount();
    // An empty name and the report's own path are both tried; in either case rows are replaced and
    // not added, so the row count stays.
    window->slotRefreshRpq(QString(), document->pgrTL());
    window->slotRefreshRpq(pictures.qpath(), document->pgrTL());
    EXPECT_EQ(document->rpqModel()->rowCount(), rows);
    // Both modules of the report hold pictures, so both are listed by the proxy.
    EXPECT_EQ(document->rpqProxy()->pictureModules().size(), 2u);
    EXPECT_TRUE(textView(window)->calls.contains("saveScrollPosition"));
}

// A file reloaded after it changed on disk that no longer opens as a report, a folder or a file of a report's
// signature put under its name, is named in a message: its modules do not vanish without a word.
TEST_F(ReportWindow, NamesAReloadedFileThatNoLongerOpens) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder);
        TemporaryReport report{"window_reloaded"};
        ASSERT_TRUE(report.write([](auto& writer) { writeModule(writer, "PROGA - first", 0); }));
        PgrView* window = open(report);
        PgrDoc* document = window->document();
        ASSERT_EQ(document->rpqModel()->moduleList().size(), 1u);
        QFile::remove(report.qpath());
        // Either a folder or a file of five bytes takes the report's name, so the path exists and
        // the failure comes from opening it as a report.
        if (folder) {
            ASSERT_TRUE(QDir().mkdir(report.qpath()));
        } else {
            QFile broken(report.qpath());
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("dSKG\x01") == 5);
        }
        // The messages arrive on standard output in this program, so the output is captured just
        // around the refresh.
        testing::internal::CaptureStdout();
        window->slotRefreshRpq(report.qpath(), document->pgrTL());
        const std::string messages = testing::internal::GetCapturedStdout();
        EXPECT_NE(messages.find((report.qpath() + "\n\nOpen file for reading failed.").toStdString()), std::string::npos)
            << messages;
        // Closes the window while its TemporaryReport still exists; the next round writes a new
        // report under the same name and opens it in the same host.
        delete host->getActiveSubWindow();
        if (folder) QDir().rmdir(report.qpath());
    }
}

/// Puts the graphic on the clipboard, as its program does, and pastes it at the report's first module.
void pasteGraphic(PgrView* window, const QString& graphic) {
    PgrDoc* document = window->document();
    auto* data = new QMimeData;
    // The clipboard holds two lines in the local 8-bit encoding: the path of the graphic and the
    // name of the report's database, formed from its input file name with the extension "qdb".
    data->setData(QString::fromLatin1(qvx_t_rpq_clipboard_format),
                  (graphic + "\n" + qvx_qt_changeExtension(document->datFileName(), QStringLiteral("qdb")))
                      .toLocal8Bit());
    QApplication::clipboard()->setMimeData(data);
    // Pasting works at the current entry, so the first module is made current before the slot is
    // called.
    window->resultTree()->setCurrentIndex(document->rpqModel()->indexOf(document->rpqModel()->moduleList().front()));
    window->slotEditPaste();
}

/// The display texts of the report's modules, in order, each followed by a blank.
std::string moduleTexts(RpqModel* model) {
    // The trailing blank is part of the result: two modules give "PROGC PROGD ", and an empty
    // report gives an empty text.
    std::string texts;
    for (RpqNode* module : model->moduleList()) texts += module->displayText().toStdString() + " ";
    return texts;
}

// A pasted graphic whose file is gone when the report is refreshed loses its modules, as a further file does, and
// its file is no longer among the report's, which "Save as" would offer.
TEST_F(ReportWindow, RefreshingAReportWhosePastedGraphicIsGoneLeavesNoFileOfIt) {
    PgrView* window = open(plain);
    PgrDoc* document = window->document();
    TemporaryReport graphic{"window_pasted"};
    ASSERT_TRUE(graphic.write([](auto& writer) { writeModule(writer, "PROGD - pasted", 1); }));
    pasteGraphic(window, graphic.qpath());
    // Checks that the graphic really came in as a second module and a second file; otherwise its
    // absence at the end would prove nothing.
    ASSERT_EQ(document->rpqModel()->moduleList().size(), 2u);
    ASSERT_TRUE(document->isReport(graphic.qpath()));
    QFile::remove(graphic.qpath());
    testing::internal::CaptureStdout();
    document->slotFileRefresh();
    const std::string messages = testing::internal::GetCapturedStdout();
    EXPECT_NE(messages.find((graphic.qpath() + "\n\nOpen file for reading failed.").toStdString()), std::string::npos)
        << messages;
    EXPECT_EQ(document->rpqModel()->moduleList().size(), 1u);
    // Modules, file records and the document's own test for its reports are checked apart, since
    // the entries could go while the file stayed listed.
    EXPECT_EQ(document->rpqModel()->files().size(), 1u);
    EXPECT_FALSE(document->isReport(graphic.qpath()));
}

/// Writes the report again with the modules "PROGE" and "PROGF" in place of those it had.
bool rewriteAsTwoModules(TemporaryReport& report) {
    // Two names in place of one make a reread copy easy to tell from one that kept its old
    // content.
    return report.write([](auto& writer) {
        writeModule(writer, "PROGE - after", 2);
        writeModule(writer, "PROGF - after", 0);
    });
}

// A graphic pasted twice is two copies of one file, and a refresh reads each of them again: neither keeps the
// graphic as it was before the file changed.
TEST_F(ReportWindow, RefreshingRereadsEveryCopyOfAGraphicPastedTwice) {
    PgrView* window = open(plain);
    RpqModel* model = window->document()->rpqModel();
    TemporaryReport graphic{"window_pasted_twice"};
    ASSERT_TRUE(graphic.write([](auto& writer) { writeModule(writer, "PROGD - before", 1); }));
    pasteGraphic(window, graphic.qpath());
    pasteGraphic(window, graphic.qpath());
    // Both copies are modules of their own with the same text; after the refresh each must show
    // the pair "PROGE PROGF".
    ASSERT_EQ(moduleTexts(model), "PROGC PROGD PROGD ");
    ASSERT_TRUE(rewriteAsTwoModules(graphic));
    window->document()->slotFileRefresh();
    EXPECT_EQ(moduleTexts(model), "PROGC PROGE PROGF PROGE PROGF ");
    // The report itself and one record for each paste, although two of them share a path.
    EXPECT_EQ(model->files().size(), 3u);
}

// A further file named twice is two records of one path. Rewritten on disk and reloaded, each record is read
// again: neither keeps the file as it was before.
TEST_F(ReportWindow, ReloadingAChangedFileNamedTwiceRereadsEachOfItsRecords) {
    TemporaryReport further{"window_further_twice"};
    PgrView* window = openWithFurtherNamedTwice(further);
    RpqModel* model = window->document()->rpqModel();
    // The option named the file twice, so its single module stands in the report twice from the
    // start.
    ASSERT_EQ(moduleTexts(model), "PROGC PROGD PROGD ");
    ASSERT_TRUE(rewriteAsTwoModules(further));
    // With this set the reload goes through without a question, so no answer to a message box is
    // prepared here.
    pgrInit.setForceRefresh(true);
    window->document()->slotRefresh();
    EXPECT_EQ(moduleTexts(model), "PROGC PROGE PROGF PROGE PROGF ");
    EXPECT_EQ(model->files().size(), 3u);
}

/// A link beside `report` to it, which goes with the object.
class LinkTo {
  public:
    // The link's name is the report's path with ".link.rpq" added, so it contains that path as its
    // beginning; tests that count the path in a message count the link as well.
    explicit LinkTo(const TemporaryReport& report) : path_(report.qpath() + ".link.rpq") {
        EXPECT_TRUE(QFile::link(report.qpath(), path_));
    }
    // Removing a symbolic link takes away the link and leaves the file it points to.
    ~LinkTo() { QFile::remove(path_); }
    const QString& path() const { return path_; }

  private:
    QString path_;
};

// A further file named twice, by one name or through a link, and rewritten is one file the user is asked about,
// and each of its records is read again once: what its reading has to say is said once for each.
TEST_F(ReportWindow, AskingToReloadAFileNamedTwiceNamesItOnceAndReadsEachRecordOnce) {
    TemporaryReport further{"window_further_asked"};
    const LinkTo link(further);
    for (const QString& second : {further.qpath(), link.path()}) {
        SCOPED_TRACE(second.toStdString());
        // Closes the windows of the round before, so the file can be written again with a module
        // before it is opened by the new options.
        host.reset();
        ASSERT_TRUE(further.write([](auto& writer) { writeModule(writer, "PROGD - before", 0); }));
        host = std::make_unique<TestHost>(QStringList{"-rpqs:" + further.qpath() + ";" + second}, 1);
        PgrView* window = open(plain);
        RpqModel* model = window->document()->rpqModel();
        ASSERT_EQ(moduleTexts(model), "PROGC PROGD PROGD ");
        // The file is now a report with a started module but no module header, so each reading of
        // it yields a message and no module.
        ASSERT_TRUE(further.write([](auto& writer) {
            writer.start_module();
            writer.write(qvx::report::control_record(5, 0, "no module now"));
        }));
        // Has to exist before slotRefresh opens the message box, and is asked afterwards for the
        // text the box showed.
        const BoxAnswer answer(QMessageBox::Yes);
        testing::internal::CaptureStdout();
        window->document()->slotRefresh();
        const std::string messages = testing::internal::GetCapturedStdout();
        // The link's path begins with the file's path, so naming the file under both names would
        // count 2 here.
        EXPECT_EQ(answer.said().count(further.qpath()), 1) << answer.said().toStdString();
        EXPECT_TRUE(answer.said().contains("This file has been new created.")) << answer.said().toStdString();
        const std::string unread = "Unexpected error while reading file: ";
        std::size_t told = 0;
        // Counts the messages by searching on from one place after the last hit, until nothing
        // more is found.
        for (auto at = messages.find(unread); at != std::string::npos; at = messages.find(unread, at + 1)) ++told;
        // Two records read once each give two messages; a record read twice would give more.
        EXPECT_EQ(told, 2u) << messages;
        EXPECT_EQ(moduleTexts(model), "PROGC ");
    }
}

// "Save As" lists each open file once, also one named twice, by one name or through a link, under the name it was
// first named by: the files to copy from, not the names they were given.
TEST_F(ReportWindow, SaveAsListsAFileNamedTwiceOnce) {
    TemporaryReport further{"window_further_saved"};
    ASSERT_TRUE(further.write([](auto& writer) { writeModule(writer, "PROGD - further", 0); }));
    const LinkTo link(further);
    for (const QString& second : {further.qpath(), link.path()}) {
        SCOPED_TRACE(second.toStdString());
        host.reset();
        host = std::make_unique<TestHost>(QStringList{"-rpqs:" + further.qpath() + ";" + second}, 1);
        PgrView* window = open(plain);
        ASSERT_EQ(moduleTexts(window->document()->rpqModel()), "PROGC PROGD PROGD ");
        QStringList rows;
        {
            // The answer runs while the dialog is open, because slotFileSaveAs returns only after
            // it has closed. It copies the rows, then rejects the dialog so that nothing is saved.
            const qvx::testing::ModalAnswer answer(qvx::testing::answer_as<QDialog>([&](QDialog& dialog) {
                const auto* list = dialog.findChild<QListWidget*>("list_rpqs");
                ASSERT_NE(list, nullptr);
                for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
                dialog.reject();
            }));
            window->document()->slotFileSaveAs();
        }
        // The file opened by the user comes first, then the further file under the first of its
        // two names; the link's name must not appear.
        const QStringList files = {QFileInfo(plain.qpath()).fileName(), QFileInfo(further.qpath()).fileName()};
        EXPECT_EQ(rows.join(" | ").toStdString(), files.join(" | ").toStdString());
    }
}

// A further file that gave no module when the report was opened, rewritten with modules and reloaded, shows them:
// the reload is not answered with nothing.
TEST_F(ReportWindow, ReloadingAFurtherFileThatHadNoModuleShowsTheModulesItHasNow) {
    TemporaryReport further{"window_further_empty"};
    ASSERT_TRUE(further.write([](auto& writer) {
        writer.start_module();
        writer.write(qvx::report::control_record(5, 0, "no module yet"));
    }));
    host = std::make_unique<TestHost>(QStringList{"-rpqs:" + further.qpath()}, 1);
    PgrView* window = open(plain);
    RpqModel* model = window->document()->rpqModel();
    ASSERT_EQ(moduleTexts(model), "PROGC ");
    // The file gave no module but still has its record, and through that record the reload can
    // find it again.
    ASSERT_EQ(model->files().size(), 2u);
    ASSERT_TRUE(rewriteAsTwoModules(further));
    pgrInit.setForceRefresh(true);
    window->document()->slotRefresh();
    EXPECT_EQ(moduleTexts(model), "PROGC PROGE PROGF ");
    // A second refresh must replace the modules that came in late, so the text stays the same and
    // nothing is doubled.
    window->document()->slotFileRefresh();
    EXPECT_EQ(moduleTexts(model), "PROGC PROGE PROGF ") << "and a refresh of all files reads them again once";
}

// A pasted graphic that gives no module when the report is refreshed goes, and the report takes neither its
// title nor its encoding, as when it gave none on pasting.
TEST_F(ReportWindow, RefreshingAPastedGraphicThatNowGivesNoModuleLeavesTheReportsTitle) {
    PgrView* window = open(plain);
    RpqModel* model = window->document()->rpqModel();
    TemporaryReport graphic{"window_pasted_titled"};
    ASSERT_TRUE(graphic.write([](auto& writer) { writeModule(writer, "PROGD - pasted", 1); }));
    pasteGraphic(window, graphic.qpath());
    ASSERT_EQ(model->moduleList().size(), 2u);
    // The file is written again with a title but without a module header, so reading it offers the
    // report a title that must not be taken.
    ASSERT_TRUE(graphic.write([](auto& writer) {
        writer.start_module();
        writer.write(qvx::report::control_record(5, 0, "Title of no module"));
        writer.write(qvx::report::control_record(19, 0, ""));
    }));
    // The refresh may report the unread file; the output is captured to keep it out of the test's
    // log, and its text is not checked.
    testing::internal::CaptureStdout();
    window->document()->slotFileRefresh();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(moduleTexts(model), "PROGC ");
    // The graphic's record goes together with its module, so the next refresh does not look for
    // the file.
    EXPECT_EQ(model->files().size(), 1u);
    EXPECT_FALSE(model->reading.utf8) << "the report's texts are read in the encoding they were";
    EXPECT_TRUE(model->reading.reportTitle.isEmpty()) << model->reading.reportTitle.toStdString();
}

/// Writes a graphic of one module with a picture, "PROGD", that gives a report without a title its own.
bool writeTitledGraphic(TemporaryReport& graphic) {
    return graphic.write([](auto& writer) {
        writer.start_module();
        // The title stands before the module header, in the same module that carries the picture.
        writer.write(qvx::report::control_record(5, 0, "Title of the graphic"));
        writer.write(moduleHeader(203, 991231, "PROGD - pasted"));
        drawPicture(writer, {"Picture"});
    });
}

// A pasted graphic gives a report without a title its own, and takes it with it when the user removes it: the
// report's contents are then named as they were before.
TEST_F(ReportWindow, RemovingAPastedGraphicTakesTheTitleItGaveTheReport) {
    PgrView* window = open(plain);
    RpqModel* model = window->document()->rpqModel();
    // Only a report without a title takes one from a graphic, so this has to hold before pasting.
    ASSERT_TRUE(model->reading.reportTitle.isEmpty());
    TemporaryReport graphic{"window_pasted_title"};
    ASSERT_TRUE(writeTitledGraphic(graphic));
    pasteGraphic(window, graphic.qpath());
    ASSERT_EQ(model->reading.reportTitle, "Title of the graphic");
    ASSERT_EQ(moduleTexts(model), "PROGC PROGD ");
    // The graphic has a single module; removing it also removes the file's record, as the count
    // below shows, and the title goes with the record.
    model->removeEntry(model->indexOf(model->moduleList().back()), true);
    ASSERT_EQ(moduleTexts(model), "PROGC ");
    ASSERT_EQ(model->files().size(), 1u);
    EXPECT_TRUE(model->reading.reportTitle.isEmpty()) << model->reading.reportTitle.toStdString();
    // The heading of inserted contents is a second place where a title left behind would show.
    EXPECT_NE(model->insertTableOfContents()->displayText().toStdString(), "Title of the graphic");
}

// A graphic pasted twice, by one name or through a link, gives the report its title once: the title stays while
// either copy is in the report, whichever the user removes first, and goes with the last.
TEST_F(ReportWindow, AGraphicPastedTwiceKeepsItsTitleUntilBothCopiesAreRemoved) {
    TemporaryReport graphic{"window_pasted_title_twice"};
    ASSERT_TRUE(writeTitledGraphic(graphic));
    const LinkTo link(graphic);
    // Crosses the two ways of naming the second copy with the two orders of removal, four cases in
    // all.
    const std::pair<QString, bool> cases[] = {
        {graphic.qpath(), true}, {graphic.qpath(), false}, {link.path(), true}, {link.path(), false}};
    for (const auto& [second, firstCopyFirst] : cases) {
        SCOPED_TRACE(second.toStdString() + (firstCopyFirst ? ", first copy first" : ", second copy first"));
        host.reset();
        PgrView* window = open(plain);
        RpqModel* model = window->document()->rpqModel();
        pasteGraphic(window, graphic.qpath());
        pasteGraphic(window, second);
        ASSERT_EQ(moduleTexts(model), "PROGC PROGD PROGD ");
        ASSERT_EQ(model->reading.reportTitle, "Title of the graphic");
        // The records stand in the order in which they were added: the report first, then the two
        // pastes. The pointer is used before anything is removed.
        const RpqFile* firstCopy = model->files()[1].get();
        // A copy of the list, so it stays as it is when the model changes.
        const auto copies = model->moduleList();
        // Picks the module by its file and not by its place in the tree. If copies[1] belongs to
        // the first copy and the second is to go first, the comparison is true == false, so
        // copies[2] is taken.
        RpqNode* removed = (copies[1]->file == firstCopy) == firstCopyFirst ? copies[1] : copies[2];
        model->removeEntry(model->indexOf(removed), true);
        ASSERT_EQ(moduleTexts(model), "PROGC PROGD ");
        EXPECT_EQ(model->reading.reportTitle, "Title of the graphic") << "the other copy gives it still";
        // Only one copy is left, at the end of the list. With it the last source of the title
        // disappears.
        model->removeEntry(model->indexOf(model->moduleList().back()), true);
        ASSERT_EQ(model->files().size(), 1u);
        EXPECT_TRUE(model->reading.reportTitle.isEmpty()) << model->reading.reportTitle.toStdString();
    }
}

/// The report's chapter groups and modules, each as its text and the name of its file, a group's own after it in
/// brackets.
std::string treeOf(const RpqNode* node) {
    // Descends into chapter groups only and skips pages and pictures. A group "Beams" of a file
    // "x" with one module gives "Beams@x[PROGA@x ] ".
    std::string tree;
    for (const auto& child : node->children) {
        if (!child->is(RpqFlag::module) && !child->is(RpqFlag::chapterGroup)) continue;
        tree += child->displayText().toStdString() + "@" + QFileInfo(child->file->path).baseName().toStdString();
        if (child->is(RpqFlag::chapterGroup)) tree += "[" + treeOf(child.get()) + "]";
        tree += " ";
    }
    return tree;
}

// A refresh reads each file again in place of its own entries: a module moved into a chapter of another file
// stays in the report, and so does the chapter with the modules it still holds.
TEST_F(ReportWindow, RefreshingKeepsModulesMovedIntoTheChaptersOfAnotherFile) {
    TemporaryReport report{"window_chapters"};
    // Both modules of this report fall under one chapter, "Beams"; the graphic below is built the
    // same way with the chapter "Pasted".
    ASSERT_TRUE(report.write([](auto& writer) {
        writer.start_module();
        writer.write(qvx::report::control_record(20, 0, "Beams"));
        writer.write(moduleHeader(203, 991231, "PROGA - first"));
        writeModule(writer, "PROGB - second", 0);
    }));
    TemporaryReport graphic{"window_graphic"};
    ASSERT_TRUE(graphic.write([](auto& writer) {
        writer.start_module();
        writer.write(qvx::report::control_record(20, 0, "Pasted"));
        writer.write(moduleHeader(203, 991231, "PROGD - pasted"));
        writeModule(writer, "PROGE - pasted", 1);
    }));
    PgrView* window = open(report);
    RpqModel* model = window->document()->rpqModel();
    pasteGraphic(window, graphic.qpath());
    // The file part of every entry in the expected texts. It shows from which file a module came,
    // even after it was moved into the other file's chapter.
    const std::string main = "@" + QFileInfo(report.qpath()).baseName().toStdString();
    const std::string other = "@" + QFileInfo(graphic.qpath()).baseName().toStdString();
    const std::string asRead = "Beams" + main + "[PROGA" + main + " PROGB" + main + " ] Pasted" + other + "[PROGD" +
                               other + " PROGE" + other + " ] ";
    ASSERT_EQ(treeOf(model->root()), asRead);
    // Takes places in the module list as it is at the time of the call, and drops the dragged
    // module after the target.
    const auto moved = [model](int dragged, int onto) {
        model->slotDroped(model->indexOf(model->moduleList()[dragged]), model->indexOf(model->moduleList()[onto]),
                          false);
    };
    // The list starts as A, B, D, E. This move gives A, D, B, E, so in the next one place 2 is B
    // and place 3 is E, and the result is A, D, E, B.
    moved(2, 0);  // the pasted PROGD after PROGA
    moved(2, 3);  // PROGB after the pasted PROGE
    const std::string arranged = "Beams" + main + "[PROGA" + main + " PROGD" + other + " ] Pasted" + other +
                                 "[PROGE" + other + " PROGB" + main + " ] ";
    ASSERT_EQ(treeOf(model->root()), arranged);
    window->document()->slotFileRefresh();
    EXPECT_EQ(treeOf(model->root()), asRead) << "each file read again in place of its own rows";
    EXPECT_EQ(model->files().size(), 2u);
    // The refresh undid the moves, so the same two calls lead to the same arrangement again.
    moved(2, 0);
    moved(2, 3);
    ASSERT_EQ(treeOf(model->root()), arranged);
    // Asks for one file only, unlike slotFileRefresh. The graphic's chapter is replaced as a
    // whole, so PROGB, a guest in it, has to be placed outside.
    emit window->document()->signalRefreshRpq(graphic.qpath(), nullptr);
    EXPECT_EQ(treeOf(model->root()), "Beams" + main + "[PROGA" + main + " ] Pasted" + other + "[PROGD" + other +
                                         " PROGE" + other + " ] PROGB" + main + " ")
        << "the graphic read again in place of its chapter, the module moved into it kept after it";
    window->document()->slotFileRefresh();
    ASSERT_EQ(treeOf(model->root()), asRead);
    moved(2, 0);
    moved(2, 3);
    // Takes out both modules of the graphic, so its chapter is kept only by the module of the
    // other file inside it.
    for (const char* removed : {"PROGD", "PROGE"}) {
        // Fetched in each round, because the removal in the round before changed the list.
        const auto modules = model->moduleList();
        const auto found = std::find_if(modules.begin(), modules.end(),
                                        [removed](RpqNode* module) { return module->displayText() == removed; });
        ASSERT_NE(found, modules.end());
        model->removeEntry(model->indexOf(*found), true);
    }
    ASSERT_EQ(treeOf(model->root()), "Beams" + main + "[PROGA" + main + " ] Pasted" + other + "[PROGB" + main + " ] ");
    // PROGB is read back into its own chapter. Nothing of the graphic is left after that, and the
    // document no longer counts it among its reports.
    window->document()->slotFileRefresh();
    EXPECT_EQ(treeOf(model->root()), "Beams" + main + "[PROGA" + main + " PROGB" + main + " ] ")
        << "the graphic's chapter, left empty, goes with its file";
    EXPECT_FALSE(window->document()->isReport(graphic.qpath()));
}

/// The picture pages of the report read from `path`, each as the text of the module holding it.
std::string picturesOf(RpqModel* model, const TemporaryReport& report) {
    // Goes by the file a picture was read from, not by the module it now stands in, so a moved
    // picture appears under its new module. A picture outside any module would show as "-".
    std::string modules;
    for (RpqNode* node : rpqFlatten(model->root())) {
        if (!node->is(RpqFlag::picture) || !node->file || node->file->path != report.qpath()) continue;
        modules += (node->module() ? node->module()->displayText().toStdString() : std::string("-")) + " ";
    }
    return modules;
}

// A file read again alone takes its own pictures back wherever they were moved, once, and keeps the pictures of
// other files moved into its modules.
TEST_F(ReportWindow, RereadingAFileKeepsPicturesMovedBetweenTheModulesOfTwoFiles) {
    PgrView* window = open(pictures);
    RpqModel* model = window->document()->rpqModel();
    // Watches the model during the drops and the refresh and stops the run at the first
    // inconsistency.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    TemporaryReport graphic{"window_graphic_pictures"};
    ASSERT_TRUE(graphic.write([](auto& writer) { writeModule(writer, "PROGD - pasted", 1); }));
    pasteGraphic(window, graphic.qpath());
    ASSERT_EQ(picturesOf(model, pictures), "PROGA PROGA PROGB ");
    ASSERT_EQ(picturesOf(model, graphic), "PROGD ");
    // Finds the first picture within the named module and gives an invalid index if there is none.
    const auto pictureIn = [model](const char* module) {
        for (RpqNode* node : rpqFlatten(model->root()))
            if (node->is(RpqFlag::picture) && node->module()->displayText() == module) return model->indexOf(node);
        return QModelIndex();
    };
    // Moves the graphic's picture behind the one in PROGB, a module that is about to be read
    // again.
    model->slotDroped(pictureIn("PROGD"), pictureIn("PROGB"), false);
    // Moves the first picture of PROGA the other way, behind the first page of the pasted module,
    // which is last in the list. Each file now has a picture in a module of the other.
    model->slotDroped(pictureIn("PROGA"), model->indexOf(model->moduleList().back()->children.front().get()), false);
    ASSERT_EQ(picturesOf(model, pictures), "PROGA PROGB PROGD ");
    ASSERT_EQ(picturesOf(model, graphic), "PROGB ");
    // Only the first file is read again. Its picture in PROGD must return to PROGA and not be
    // there twice.
    emit window->document()->signalRefreshRpq(pictures.qpath(), nullptr);
    EXPECT_EQ(picturesOf(model, pictures), "PROGA PROGA PROGB ") << "each picture of the file read again, once";
    EXPECT_EQ(picturesOf(model, graphic), "PROGB ") << "kept in the module read again in its place";
    for (RpqNode* node : rpqFlatten(model->root())) {
        if (!node->is(RpqFlag::picture) || node->file->path != graphic.qpath()) continue;
        // The list of pictures kept at the top-level entry is separate from the tree; exactly one
        // mention means that the kept picture was neither lost from it nor entered twice.
        const std::vector<RpqNode*>& listed = node->topLevel()->pictures;
        EXPECT_EQ(std::count(listed.begin(), listed.end(), node), 1) << "in its module's picture list";
    }
}

// In a report read as its module tree only, a module of a file read again is loaded on demand as before: a page
// of another file moved into it before does not pass for its content.
TEST_F(ReportWindow, RereadingAModuleTreeKeepsItsModulesLoadableWithPagesMovedIntoThem) {
    // With "-m" opening reads the modules but not their pages, which are then loaded for one
    // module at a time.
    host = std::make_unique<TestHost>(QStringList{"-m"}, 1);
    PgrView* window = open(plain);
    RpqModel* model = window->document()->rpqModel();
    ASSERT_TRUE(model->reading.treeOnly);
    TemporaryReport graphic{"window_graphic_tree_only"};
    ASSERT_TRUE(graphic.write([](auto& writer) { writeModule(writer, "PROGD - pasted", 1); }));
    pasteGraphic(window, graphic.qpath());
    for (RpqNode* module : model->moduleList()) {
        // slotLoadModul works on the current entry, so each module is made current before it is
        // loaded.
        window->resultTree()->setCurrentIndex(model->indexOf(module));
        window->slotLoadModul();
    }
    ASSERT_EQ(picturesOf(model, graphic), "PROGD ");
    RpqNode* own = model->moduleList().front();
    // Searches anew at each call, since a refresh may replace nodes and a kept pointer might then
    // be stale.
    const auto pasted = [&] {
        for (RpqNode* node : rpqFlatten(model->root()))
            if (node->is(RpqFlag::picture) && node->file->path == graphic.qpath()) return node;
        return static_cast<RpqNode*>(nullptr);
    };
    // From here on the report's own module holds a page of another file beside its own pages.
    model->slotDroped(model->indexOf(pasted()), model->indexOf(own->children.front().get()), false);
    ASSERT_EQ(picturesOf(model, graphic), "PROGC ");
    emit window->document()->signalRefreshRpq(plain.qpath(), nullptr);
    ASSERT_NE(pasted(), nullptr) << "the moved picture stays";
    // The module was read again, so its node is fetched again before it is used.
    own = model->moduleList().front();
    window->resultTree()->setCurrentIndex(model->indexOf(own));
    window->slotLoadModul();
    // Collects the text lines of the module's pages; entries without lines, which a picture may
    // be, are passed over.
    const auto texts = [](RpqNode* module) {
        QStringList lines;
        for (const auto& page : module->children)
            if (page->lines)
                for (const RpqLine& line : page->lines->lines) lines << line.text;
        return lines;
    };
    // Only the module's own file contains this text, so finding it proves that the module was
    // loaded although it already had a child.
    EXPECT_TRUE(texts(own).contains("a line of text")) << texts(own).join('|').toStdString();
    // pgrInit outlives the windows of this test, so the command line with "-m" is replaced by an
    // empty one.
    pgrInit.saveParameter(QVX_QT_CommandLine(0));
    pgrInit.hasParameter();
}

// A module loaded on demand from a report read as its module tree only, whose file no longer opens, is named in
// a message rather than left empty without a word.
TEST_F(ReportWindow, NamesTheFileOfAModuleLoadedOnDemandThatNoLongerOpens) {
    TemporaryReport report{"window_on_demand"};
    ASSERT_TRUE(report.write([](auto& writer) { writeModule(writer, "PROGA - first", 0); }));
    host = std::make_unique<TestHost>(QStringList(), 1);
    QVX_QT_CommandLine commandLine(0);
    commandLine.parse(QStringLiteral("-m"));
    // Here the option is stored after the host was made and before the window opens, as opening
    // the report reads it.
    pgrInit.saveParameter(commandLine);
    PgrView* window = open(report);
    RpqModel* model = window->document()->rpqModel();
    ASSERT_TRUE(model->reading.treeOnly);
    ASSERT_EQ(model->moduleList().size(), 1u);
    // Nothing of the module is loaded yet, so the call below has to open the file.
    ASSERT_TRUE(model->moduleList().front()->children.empty());
    QFile::remove(report.qpath());
    // A folder under the report's name exists but cannot be read as a file, which makes the
    // loading fail at opening.
    ASSERT_TRUE(QDir().mkdir(report.qpath()));
    window->resultTree()->setCurrentIndex(model->indexOf(model->moduleList().front()));
    testing::internal::CaptureStdout();
    window->slotLoadModul();
    const std::string messages = testing::internal::GetCapturedStdout();
    QDir().rmdir(report.qpath());
    EXPECT_NE(messages.find((report.qpath() + "\n\nOpen file for reading failed.").toStdString()), std::string::npos)
        << messages;
    pgrInit.saveParameter(QVX_QT_CommandLine(0));
    pgrInit.hasParameter();
}

TEST_F(ReportWindow, ClosingASubWindowFreesItsDocumentAfterItsViews) {
    open(pictures);
    // Tracks the document without owning it, so its deletion together with the sub-window can be
    // seen.
    QPointer<PgrDoc> document = qobject_cast<PgrDoc*>(host->getActiveSubWindow()->getDocument());
    ASSERT_TRUE(document);
    delete host->getActiveSubWindow();
    EXPECT_TRUE(document.isNull());

    // A window for a file that does not exist is still made, without document and tree. Its
    // methods have to cope with that, and setRpqName answers false.
    auto* failed = new PgrWindow(nullptr, "/no/such/report.rpq", nullptr);
    EXPECT_EQ(failed->getDocument(), nullptr);
    EXPECT_EQ(failed->getTree(), nullptr);
    EXPECT_FALSE(failed->setRpqName("x.rpq"));
    delete failed;
}

TEST_F(ReportWindow, ADialogBesideAMainWindowLeavesTheMainWindowsCommands) {
    PgrView* window = open(pictures);
    // Remembered from the main window, to see that the very same objects are in use again once the
    // dialog has gone.
    QVX_QT4_ComboBox* search = PgrView::boxSuchen;
    QVX_QT_Action* save = PgrView::actionFileSave;
    {
        PgrDialog dialog(plain.qpath(), nullptr);
        ASSERT_NE(dialog.reportWindow(), nullptr);
        // While the dialog exists the static commands are directed to its report, although a main
        // window has an open report too.
        PgrView::actionZoomPageWidth->trigger();
        EXPECT_EQ(dialog.reportWindow()->activeView()->zoom(), ZoomMode::fitWidth) << "commands act on the dialog";
        EXPECT_NE(window->activeView()->zoom(), ZoomMode::fitWidth);
    }
    EXPECT_TRUE(PgrView::actionsAvailable());
    EXPECT_EQ(PgrView::boxSuchen, search);
    EXPECT_EQ(PgrView::actionFileSave, save);
    // The search box must sit in the main window again, not merely exist.
    EXPECT_EQ(search->parentWidget()->window(), host.get());
    PgrView::actionZoomPageHeight->trigger();
    EXPECT_EQ(window->activeView()->zoom(), ZoomMode::fitHeight) << "commands act on the main window's report again";
    // Opening a further report afterwards has to work with the set that was put back.
    open(plain);
}

TEST_F(ReportWindow, KeepsTheTextsSearchedInThisRunAtTheEnd) {
    open(pictures);
    ASSERT_TRUE(PgrView::boxSuchen);
    // Each text goes in at the top, so the list runs from "text 20" down to "text 1", the latest
    // first.
    for (int at = 1; at <= 20; ++at) PgrView::boxSuchen->insertItem(0, QStringLiteral("text %1").arg(at));
    QVX_QT_ApplicationInterface application(7);
    application.setAppSettings(new QVX_QT_Settings(QStringLiteral("pgrtest-searches")));
    pgrInit.writeSettings(application);
    // Reads one stored search text; a number that was not stored gives the empty default.
    const auto stored = [&](int number) {
        QString value;
        application.getAppSettings(QStringLiteral("Search"), QStringLiteral("SearchText%1").arg(number), value,
                                   QString());
        return value;
    };
    EXPECT_EQ(stored(1), "text 20");
    // Sixteen texts are kept. Number n holds "text (21 - n)", so 16 is "text 5", and 17 was not
    // written.
    EXPECT_EQ(stored(16), "text 5");
    EXPECT_EQ(stored(17), "");
    // A second object starts without the searches of this run, so what it lists comes from the
    // stored settings.
    PgrInit next;
    next.readSettings(application);
    EXPECT_EQ(next.searchTexts().size(), 16);
    // The settings last beyond the test, so the stored texts are removed again.
    for (int number = 1; number <= 16; ++number)
        application.removeAppSettings(QStringLiteral("Search"), QStringLiteral("SearchText%1").arg(number));
}

TEST_F(ReportWindow, ADialogOnItsOwnMakesAFreshCommandSetEachTime) {
    // The second round shows that nothing of the first dialog's set was left behind that the next
    // would reuse.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto dialog = std::make_unique<PgrDialog>(plain.qpath(), nullptr);
        ASSERT_TRUE(PgrView::actionsAvailable());
        // Without a main window the dialog itself is the parent of the commands, so they go when
        // it goes.
        EXPECT_EQ(PgrView::actionFileSave->parent(), dialog.get());
        EXPECT_EQ(dialog->windowTitle().endsWith(plain.qpath()), true);
        const QPointer<QAction> zoom = PgrView::actionZoom;
        const QPointer<QWidget> pictureList = PgrView::boxPictures;
        dialog->show();
        EXPECT_FALSE(pictureList->isVisible()) << "the picture list has no place in the dialog";
        dialog.reset();
        EXPECT_FALSE(PgrView::actionsAvailable());
        EXPECT_TRUE(zoom.isNull());
        EXPECT_TRUE(pictureList.isNull()) << "the hidden picture list is the dialog's too";
    }
    // With a file that cannot be opened the dialog is still made, but holds no report window.
    PgrDialog failed("/no/such/report.rpq", nullptr);
    EXPECT_EQ(failed.reportWindow(), nullptr);
}

// The dialog makes its command set after its report window: the window's state is shown from the first moment.
TEST_F(ReportWindow, TheDialogStartsAReportWithoutPicturesOnItsTextPages) {
    // The second value puts the graphic pages first; a report without pictures must start on its
    // text page with either.
    for (const int flags : {ViewFlag::textFirst | ViewFlag::treeOnText, ViewFlag::treeOnGraphic}) {
        SCOPED_TRACE(flags);
        pgrInit.setViewFlag(flags);
        PgrDialog dialog(plain.qpath(), nullptr);
        PgrView* window = dialog.reportWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->shownPage(), PgrView::textPage);
        EXPECT_EQ(window->activeView(), window->currentTextView());
        EXPECT_FALSE(window->treeArea()->tabWidget()->isTabEnabled(PgrView::graphicPage));
        EXPECT_FALSE(PgrView::actionViewRegister->isEnabled());
    }
    pgrInit.setViewFlag(ViewFlag::treeOnGraphic);
    // The counterpart: the same flags with a report that has pictures lead to the graphic page,
    // with the tab enabled.
    PgrDialog dialog(pictures.qpath(), nullptr);
    EXPECT_EQ(dialog.reportWindow()->shownPage(), PgrView::graphicPage);
    EXPECT_TRUE(dialog.reportWindow()->treeArea()->tabWidget()->isTabEnabled(PgrView::graphicPage));
}

TEST_F(ReportWindow, TheDialogsOkAsksTheDocumentAndCancelDoesNot) {
    // The name is copied first, because QString::replace changes the string it is called on. The
    // settings file lies beside the report with the extension ".pgr".
    const QString settings = QString(plain.qpath()).replace(QStringLiteral(".rpq"), QStringLiteral(".pgr"));
    {
        // The inner block destroys the dialog before the check, so a file written while closing
        // would be noticed too.
        PgrDialog dialog(plain.qpath(), nullptr);
        dialog.slotCancel();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_FALSE(QFile::exists(settings)) << "nothing of the report was stored";
    PgrDialog dialog(plain.qpath(), nullptr);
    dialog.slotOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(settings)) << "closing stored the report's chapter settings";
    // The file was made by the dialog and not by the TemporaryReport, so the test removes it.
    QFile::remove(settings);
}

// A chapter settings file that is there but cannot be read, as a UTF-16 one with a stray last byte or a UTF-32
// one holding a unit that is no character, is named in a message and kept as it was: OK wrote the defaults over
// it, and every chapter switched off in it was lost.
TEST_F(ReportWindow, KeepsAChapterSettingsFileItCannotReadAsItWas) {
    const QString settings = QString(plain.qpath()).replace(QStringLiteral(".rpq"), QStringLiteral(".pgr"));
    const QString text = QStringLiteral("PROG PAGORA 25\r\nSHOW 1 0 0 0 0 0\r\nKAPT 2 8 Results\r\nENDE\r\n");
    // Writes each character as its low byte followed by size - 1 zero bytes: 'P' becomes 50 00
    // with size 2 and 50 00 00 00 with size 4. That is right for the plain ASCII text above; the
    // given bytes, the byte order mark, stay in front.
    const auto units = [&](QByteArray bytes, int size) {
        for (const QChar c : text) {
            bytes.append(char(c.unicode()));
            bytes.append(QByteArray(size - 1, '\0'));
        }
        return bytes;
    };
    // Lengths are passed to QByteArray where a literal contains zero bytes, which would otherwise
    // end it early. The four bytes 00 D8 00 00 form the unit 0xD800 in little-endian order, a
    // surrogate and so no character.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"UTF-16LE, a stray last byte", units(QByteArray("\xFF\xFE", 2), 2) + "z"},
        {"UTF-32LE, a surrogate unit", units(QByteArray("\xFF\xFE\0\0", 4), 4) + QByteArray("\0\xD8\0\0", 4)},
        {"UTF-8, a cut character", QByteArray("\xEF\xBB\xBF") + text.toUtf8() + "\xC3"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        QFile written(settings);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write(file.bytes) == file.bytes.size());
        // Closing flushes the bytes to disk before the dialog reads them.
        written.close();
        // Starts before the dialog is made, since the message may come on opening as well as on
        // OK.
        testing::internal::CaptureStdout();
        {
            PgrDialog dialog(plain.qpath(), nullptr);
            dialog.slotOk();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
        EXPECT_NE(testing::internal::GetCapturedStdout().find(settings.toStdString()), std::string::npos);
        QFile kept(settings);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Compared as hex text, so a difference in unprintable bytes can be read in the failure
        // message.
        EXPECT_EQ(kept.readAll().toHex(), file.bytes.toHex());
    }
    QFile::remove(settings);
}

TEST_F(ReportWindow, OffersOnlyLoadingInTheContextMenuOfAnUnloadedModule) {
    PgrView* window = open(plain);
    RpqModel* model = window->document()->rpqModel();
    RpqNode* module = model->moduleList().front();
    // Imitates a report of which only the module tree was read, by setting the mark and taking
    // away the module's content.
    model->reading.treeOnly = true;
    // The nodes are deleted inside the reset, so no view keeps an index to one of them.
    model->resetAround([&] {
        module->children.clear();
        module->pictures.clear();
    });
    // The proxy keeps pictures of its own, so it has to be told after the nodes are gone.
    window->document()->rpqProxy()->resetPictures();
    RpqTree* tree = window->resultTree();
    tree->setCurrentIndex(model->indexOf(module));
    QStringList entries;
    {
        // Has to be ready before the menu opens. It notes the entries by object name, leaves out
        // separators, and closes the menu so that the slot can return.
        const auto answer = qvx::testing::ModalAnswer::popup(qvx::testing::answer_as<QMenu>([&](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (!action->isSeparator())
                    entries << action->objectName();
            menu.close();
        }));
        tree->slotContextMenuRequested(tree->visualRect(model->indexOf(module)).center());
    }
    // Two entries carry the same object name, so "action_expand" is expected twice; nothing beyond
    // loading and properties follows.
    EXPECT_EQ(entries, (QStringList{"action_expand", "action_expand", "action_loadmodul", "action_properties"}));
}

TEST_F(ReportWindow, TellsThePrintDriverThePagesOfTheShownView) {
    // The report opened first has no pictures, so page numbers taken from the wrong window would
    // not be 1 to 3.
    open(plain);
    PgrView* window = open(pictures);
    window->slotToggleTree(PgrView::graphicPage);
    window->currentGraphicView()->setPicture(2);
    QVX_QT_Printer pdf(QPrinter::ScreenResolution);
    // Output as PDF makes the test independent of an installed printer.
    pdf.setOutputFormat(QPrinter::PdfFormat);
    QVX_QT_Printer* printer = &pdf;
    QVX_QT_PrintInfo info;
    info.setPrinter(printer);
    // Prepare fills in the range, pages 1 to 3, and the current page, which is the picture shown.
    info.setTodo(QVX_QT_PrintInfo::Prepare);
    EXPECT_TRUE(window->preparePrint(&info));
    EXPECT_EQ(printer->fromPage(), 1);
    EXPECT_EQ(printer->toPage(), 3);
    EXPECT_EQ(info.curPage(), 2);
    // This value makes the view go to the page set in `info`: 9 lies beyond the three pictures, so
    // picture 3 is shown. The value 0 further down is refused.
    info.setTodo(static_cast<QVX_QT_PrintInfo::ToDo>(7));
    info.setCurPage(9);
    EXPECT_TRUE(window->preparePrint(&info));
    EXPECT_EQ(window->currentGraphicView()->currentPage(), 3) << "a page beyond the last shows the last";
    info.setTodo(static_cast<QVX_QT_PrintInfo::ToDo>(0));
    EXPECT_FALSE(window->preparePrint(&info));
}

TEST_F(ReportWindow, ExportsEveryTextPageWithoutPrinterPageBreaks) {
    PgrView* window = open(plain);
    FakeTextView* view = textView(window);
    view->setPageCountForTest(3);
    QTemporaryDir folder;
    const QString name = folder.filePath("report.txt");
    // An empty name is refused with false instead of being asked for.
    EXPECT_FALSE(window->exportToTxt(QString(), false));
    ASSERT_TRUE(window->exportToTxt(name, false));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Blank lines are dropped by the split, but a form feed between pages would stay in a piece
    // and make it differ from the expected line.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"line of page 1", "line of page 2", "line of page 3"}));
    EXPECT_TRUE(view->calls.contains("formatPages"));
}

// A text export never takes the place of the report it shows, under its own name or another.
TEST_F(ReportWindow, ATextExportRefusesToWriteOverTheReport) {
    PgrView* window = open(plain);
    textView(window)->setPageCountForTest(2);
    // Reads the report from disk at each call; a file that cannot be opened gives an empty array,
    // which would differ from the content noted before.
    const auto bytes = [&] {
        QFile file(plain.qpath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    QTemporaryDir folder;
    const QString link = folder.filePath("report.txt");
    // The link has another name and another folder, so comparing file names alone would not
    // recognize the report behind it.
    ASSERT_TRUE(QFile::link(plain.qpath(), link));
    for (const QString& name : {plain.qpath(), link}) {
        SCOPED_TRACE(name.toStdString());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(window->exportToTxt(name, false));
        EXPECT_NE(testing::internal::GetCapturedStdout().find("This file is a report of the document."),
                  std::string::npos);
        // The refusal alone is not enough: the content must be untouched, as a file opened for
        // writing is cut to nothing before a byte is written.
        EXPECT_EQ(bytes(), before);
    }
}

// Nor of the document's input file, through a link under the export's name.
TEST_F(ReportWindow, ATextExportRefusesToWriteOverTheInputFile) {
    PgrView* window = open(plain);
    textView(window)->setPageCountForTest(2);
    // The input file has the report's name with the extension "dat"; a report is recognized apart
    // from it and gives a different message.
    const QString input = qvx_qt_changeExtension(plain.qpath(), QStringLiteral("dat"));
    const QByteArray kept = "PROG TEMPLATE\n";
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(kept), kept.size());
    }
    QTemporaryDir folder;
    const QString link = folder.filePath("input.txt");
    ASSERT_TRUE(QFile::link(input, link));
    // The output is captured because the reason for the refusal is printed and the return value
    // only says that it failed.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(window->exportToTxt(link, false));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("This file holds the input data of the document."),
              std::string::npos);
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
    file.close();
    QFile::remove(input);
}

// The settings and input files the document will write or read are refused before they are made, under any
// spelling of their names and through links to them.
TEST_F(ReportWindow, ATextExportRefusesTheSettingsAndInputFilesBeforeTheyAreMade) {
    PgrView* window = open(plain);
    textView(window)->setPageCountForTest(2);
    const QString settings = qvx_qt_changeExtension(plain.qpath(), QStringLiteral("pgr"));
    const QString input = qvx_qt_changeExtension(plain.qpath(), QStringLiteral("dat"));
    // Both files must be absent, so a check that only compares existing files would find nothing
    // to refuse.
    ASSERT_FALSE(QFileInfo::exists(settings));
    ASSERT_FALSE(QFileInfo::exists(input));
    const QFileInfo report(plain.qpath());
    // The folder has to exist for "sub/.." in the names below to resolve on systems that follow
    // each step of a path.
    ASSERT_TRUE(QDir(report.absolutePath()).mkpath(QStringLiteral("sub")));
    QTemporaryDir folder;
    // Links to files that do not exist yet. Writing through one would create the file it points
    // to.
    ASSERT_TRUE(QFile::link(settings, folder.filePath("settings.txt")));
    ASSERT_TRUE(QFile::link(input, folder.filePath("input.txt")));
    // The same folder spelled by a detour: for a report /a/r.rpq this gives /a/sub/../r, to which
    // each case adds its extension.
    const QString aside = report.absolutePath() + QStringLiteral("/sub/../") + report.completeBaseName();
    const struct {
        QString name;
        const char* message;
    } cases[] = {
        {folder.filePath("settings.txt"), "This file holds the chapter settings of the document."},
        {aside + QStringLiteral(".pgr"), "This file holds the chapter settings of the document."},
        {folder.filePath("input.txt"), "This file holds the input data of the document."},
        {aside + QStringLiteral(".dat"), "This file holds the input data of the document."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name.toStdString());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(window->exportToTxt(row.name, false));
        EXPECT_NE(testing::internal::GetCapturedStdout().find(row.message), std::string::npos);
        // A refused export must not leave an empty settings or input file behind.
        EXPECT_FALSE(QFileInfo::exists(settings));
        EXPECT_FALSE(QFileInfo::exists(input));
    }
    QDir(report.absolutePath()).rmdir(QStringLiteral("sub"));
}

// Another program may put a link under the chosen name while the pages are read: the input file it leads to is
// still not written over.
TEST_F(ReportWindow, ATextExportWritesOverNoInputLinkedUnderItsNameWhileItRuns) {
    PgrView* window = open(plain);
    textView(window)->setPageCountForTest(2);
    const QString input = qvx_qt_changeExtension(plain.qpath(), QStringLiteral("dat"));
    {
        QFile data(input);
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write("input data\n");
    }
    QTemporaryDir folder;
    const QString name = folder.filePath("report.txt");
    // The timer fires when the event loop next runs, which happens inside the export. So at the
    // start the name is free, and the link appears while the pages are read.
    QTimer::singleShot(0, [&] { QFile::link(input, name); });
    testing::internal::CaptureStdout();
    // The target must therefore be checked again late, when the text is put in its place.
    EXPECT_FALSE(window->exportToTxt(name, false));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("This file holds the input data of the document."),
              std::string::npos);
    QFile data(input);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.readAll(), QByteArray("input data\n"));
    data.close();
    QFile::remove(input);
}

// A text export runs the event loop while it works, so user input could reach the window; the test
// looks at what is modal during that time.
TEST_F(ReportWindow, ATextExportTakesNoOtherInputWhileItRuns) {
    PgrView* window = open(plain);
    textView(window)->setPageCountForTest(3);
    QTemporaryDir folder;
    bool busyDialogModal = false;
    // Runs from the export's own event loop. The cast gives null for any other modal widget, or
    // for none, and the flag then becomes false.
    QTimer::singleShot(0, [&] { busyDialogModal = qobject_cast<QVX_QT_BusyDialog*>(QApplication::activeModalWidget()); });
    ASSERT_TRUE(window->exportToTxt(folder.filePath("report.txt"), false));
    EXPECT_TRUE(busyDialogModal) << "the busy dialog holds the input, so no close comes through";
}

TEST_F(ReportWindow, GoesToTheEnteredPictureWithinTheNumbering) {
    open(plain);
    PgrView* window = open(pictures);
    window->slotToggleTree(PgrView::graphicPage);
    for (const auto& [entered, shown] : {std::pair{2, 2}, std::pair{3, 3}}) {
        QString label;
        {
            // `entered` is a structured binding, which a C++17 lambda cannot capture by name, so
            // its value is taken into `value`.
            const qvx::testing::ModalAnswer answer(qvx::testing::answer_as<QDialog>([&, value = entered](QDialog& dialog) {
                label = dialog.findChild<QLabel*>()->text();
                // Values are entered by object name in the dialog's number field, then accepted,
                // so the whole way from the dialog to the shown picture is used.
                dialog.findChild<QVX_QT_IntEdit*>("edit_page")->setValue(value);
                dialog.accept();
            }));
            window->slotGotoPage();
        }
        // The range comes from the picture numbering of the shown page kind, not from the text
        // pages.
        EXPECT_EQ(label, "Picture (1 to 3)");
        EXPECT_EQ(window->currentGraphicView()->currentPage(), shown);
    }
}

// A sub-window is shown from the event loop after it is added: one closed before that, as a report window closed
// in the same turn that opened it, was then shown from its freed memory.
TEST_F(ReportWindow, ClosesAWindowBeforeTheEventLoopHasShownIt) {
    open(plain);
    // Lets the first window be shown, so the event loop has only the second one left to show.
    QTest::qWait(20);
    open(pictures);
    // Deleted in the same turn in which it was opened, with the request to show it still waiting;
    // the wait below runs that request.
    delete host->getActiveSubWindow();
    QTest::qWait(20);
    ASSERT_EQ(host->getMdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(host->getMdiArea()->subWindowList().front()->isHidden()) << "the window left is shown";
}

TEST_F(ReportWindow, ClosesWhileAnAnimationPlays) {
    open(plain);
    PgrView* window = open(pictures);
    window->slotToggleTree(PgrView::graphicPage);
    // The shortest pause used here, so that pictures change while the test waits.
    pgrInit.setAnimationPause(1);
    window->slotAnimationStart();
    ASSERT_TRUE(window->currentGraphicView()->isAnimating());
    EXPECT_FALSE(PgrView::actionAnimationStart->isEnabled());
    QTest::qWait(20);
    delete host->getActiveSubWindow();
    // Gives a timer that survived the window time to fire; it would then reach a deleted view.
    QTest::qWait(20);
    EXPECT_EQ(host->getMdiArea()->subWindowList().size(), 1);
}

TEST_F(ReportWindow, TurnsTheSelectedPicturesOfTheShownPages) {
    open(plain);
    PgrView* window = open(pictures);
    window->slotToggleTree(PgrView::graphicPage);
    RpqTree* tree = window->graphicTree();
    // The first child of the first row in the graphic tree. The next lines make sure that this row
    // is a picture.
    const QModelIndex first = tree->model()->index(0, 0, tree->model()->index(0, 0));
    RpqNode* picture = tree->nodeOf(first);
    ASSERT_TRUE(picture && picture->is(RpqFlag::picture));
    tree->selectionModel()->select(first, QItemSelectionModel::Select);
    // The module holding the picture is selected as well. One right turn must still give 270 and
    // not 180, so the picture is turned once.
    tree->selectionModel()->select(tree->model()->index(0, 0), QItemSelectionModel::Select);
    window->slotRotateRight();
    // The rotation counts left turns in steps of 90: right from 0 gives 270, and two left turns
    // give 450, which is 90 after a full circle.
    EXPECT_EQ(picture->graphicRotation, 270);
    window->slotRotateLeft();
    window->slotRotateLeft();
    EXPECT_EQ(picture->graphicRotation, 90);
    EXPECT_EQ(picture->textRotation, 0) << "graphic pages turn the graphic rotation only";

    window->slotToggleTree(PgrView::textPage);
    // The mark stands for a turn already made to fit the page. The next left turn starts from 90
    // and ends at 180, and the mark is replaced by the one for the user's rotation.
    picture->flags |= RpqFlag::turnedToFit;
    window->resultTree()->selectionModel()->select(window->resultTree()->indexOf(picture), QItemSelectionModel::Select);
    window->slotRotateLeft();
    EXPECT_EQ(picture->textRotation, 180) << "a picture turned to fit turns once more";
    EXPECT_TRUE(picture->is(RpqFlag::userRotated));
    EXPECT_FALSE(picture->is(RpqFlag::turnedToFit));
    EXPECT_TRUE(textView(window)->calls.contains("formatPages"));
}

// The text pages were laid out anew from the module of the picture selected first, so that a picture of an
// earlier module selected after it kept the place of its old turn.
TEST_F(ReportWindow, LaysOutTurnedPicturesFromTheFirstModuleThatHoldsOne) {
    PgrView* window = open(pictures);
    window->slotToggleTree(PgrView::textPage);
    const std::vector<RpqNode*>& modules = window->document()->rpqModel()->moduleList();
    ASSERT_EQ(modules.size(), 2u);
    // Finds the first picture of a module; the typed null pointer at the end gives both returns of
    // the lambda the same type.
    const auto pictureOf = [](RpqNode* module) {
        for (RpqNode* node : rpqFlatten(module))
            if (node->is(RpqFlag::picture)) return node;
        return static_cast<RpqNode*>(nullptr);
    };
    RpqNode* later = pictureOf(modules[1]);
    RpqNode* earlier = pictureOf(modules[0]);
    ASSERT_TRUE(later && earlier);
    QItemSelectionModel* selection = window->resultTree()->selectionModel();
    // The picture of the second module is selected first, so the order of selection is the reverse
    // of the order in the report.
    selection->select(window->resultTree()->indexOf(later), QItemSelectionModel::Select);
    selection->select(window->resultTree()->indexOf(earlier), QItemSelectionModel::Select);
    window->slotRotateLeft();
    EXPECT_EQ(earlier->textRotation, 90);
    EXPECT_EQ(later->textRotation, 90);
    // Pages follow one another, so the layout has to start at the earliest module with a turned
    // picture to place all later ones again.
    EXPECT_EQ(textView(window)->formattedFrom, modules[0]);
}

TEST_F(ReportWindow, SetsThePageFrameByTheChosenStyle) {
    PgrView* window = open(plain);
    struct Case {
        QVX_QT_Action* action;
        int set;
        int clear;
    };
    // For each style the bits that must be set and those that must be clear. The rows follow on
    // each other: the first sets 0x10000, which the second has to clear, and the third adds 0x2000
    // to the second's 0x1003.
    for (const Case& row :
         {Case{PgrView::actionZtvkPage, 0x10000, 0x3003}, Case{PgrView::actionNativePage, 0x1003, 0x12000},
          Case{PgrView::actionFramePage, 0x3003, 0x10000}}) {
        SCOPED_TRACE(row.action->objectName().toStdString());
        row.action->trigger();
        const int flags = window->printObject()->flags();
        // Compared with the whole mask, so that a single bit of several is not enough.
        EXPECT_EQ(flags & row.set, row.set);
        EXPECT_EQ(flags & row.clear, 0);
    }
}

TEST_F(ReportWindow, SplitsTheTextPagesInTurn) {
    PgrView* window = open(plain);
    SplitterView& splitter = *window->textSplitter();
    // One command goes through the states in a circle: single, one above the other, side by side,
    // and single again.
    window->slotSplit();
    EXPECT_EQ(splitState(splitter), SplitState::aboveEachOther);
    window->slotSplit();
    EXPECT_EQ(splitState(splitter), SplitState::sideBySide);
    QVX_QT_Menu menu(nullptr, "windows");
    // Filling the menu updates the commands: side by side is the present state and therefore
    // disabled, while closing the split is offered.
    window->addToMenu(&menu, 7, 1);
    EXPECT_FALSE(PgrView::actionSplitVertical->isEnabled());
    EXPECT_TRUE(PgrView::actionCloseSplitter->isEnabled());
    window->slotSplit();
    EXPECT_EQ(splitState(splitter), SplitState::single);
}

TEST_F(ReportWindow, SplittingOnTheGraphicPagesOnlyEnablesTheSplitCommands) {
    PgrView* window = open(pictures);
    SplitterView& splitter = *window->textSplitter();
    // The split is made before the graphic pages are shown, so there is a state that the later
    // call could wrongly change.
    window->slotSplitVertical();
    ASSERT_EQ(splitState(splitter), SplitState::sideBySide);
    window->slotToggleTree(PgrView::graphicPage);
    // Disabled by hand, to see that slotSplit enables them again although it changes no split
    // here.
    PgrView::actionSplitHorizontal->setEnabled(false);
    PgrView::actionSplitVertical->setEnabled(false);
    window->slotSplit();
    EXPECT_EQ(splitState(splitter), SplitState::sideBySide);
    EXPECT_TRUE(PgrView::actionSplitHorizontal->isEnabled());
    EXPECT_TRUE(PgrView::actionSplitVertical->isEnabled());
}

TEST_F(ReportWindow, EnablesTheDocumentsCommandsAndNamesItsDatabase) {
    PgrView* window = open(plain);
    PgrDoc* document = window->document();
    // A change is marked and the document then sends its signals; the commands follow these
    // signals and not the mark itself.
    document->setModified(true);
    document->emitAllSignals();
    EXPECT_TRUE(PgrView::actionFileSave->isEnabled());
    EXPECT_TRUE(PgrView::actionFilePrint->isEnabled());
    // Running a template stays disabled, as no edit is waiting; a test further down shows the
    // other case.
    EXPECT_FALSE(PgrView::actionRunTemplate->isEnabled());
    document->slotSetQdbName();
    EXPECT_EQ(PgrView::actions->getQdbName(), qvx_qt_changeExtension(document->pgrTL()->getFileName(), ".qdb"));
}

TEST_F(ReportWindow, KeepsTheTreeAreasShareOfTheWidth) {
    PgrView* window = open(plain);
    // The view's parent widget is the splitter that divides the width between the tree area and
    // the pages.
    auto* splitter = static_cast<PgrSplitter*>(window->parentWidget());
    splitter->resize(1000, 400);
    // The width is stored as a share in ten-thousandths: 250 of 1000 pixels give 2500.
    splitter->slotSplitterMoved(250, 1);
    EXPECT_EQ(pgrInit.treeAreaWidth(), 2500);
    // The handle index 0 is not the one beside the tree area, so the position 400 is not stored.
    splitter->slotSplitterMoved(400, 0);
    EXPECT_EQ(pgrInit.treeAreaWidth(), 2500) << "only the handle beside the tree area counts";
}

}  // namespace

namespace {

TEST_F(ReportWindow, SwitchesTreeEntriesByKind) {
    PgrView* window = open(pictures);
    ASSERT_EQ(window->shownPage(), PgrView::textPage);
    RpqModel* model = window->document()->rpqModel();
    // Notes the first and the last entry of every signal, so both the number of signals and the
    // range they name can be checked.
    std::vector<std::pair<RpqNode*, RpqNode*>> told;
    QObject::connect(window->getTree(), &RpqTree::signalTreeChanged,
                     [&told](RpqNode* first, RpqNode* last) { told.emplace_back(first, last); });
    PgrView::actionTreeDeactivateModule->trigger();
    for (RpqNode* module : model->moduleList()) EXPECT_FALSE(module->is(RpqFlag::active));
    // Both modules were switched, yet one signal with the range from the first to the last module
    // announces it.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, model->moduleList().front());
    EXPECT_EQ(told[0].second, model->moduleList().back());
    PgrView::actionTreeActivateAll->trigger();
    for (RpqNode* node : model->flatNodes()) {
        // The flat list may hold null entries, which are passed over.
        if (!node) continue;
        EXPECT_TRUE(node->is(RpqFlag::active));
    }
    // Switching everything on adds one more signal, not one for each entry.
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(ReportWindow, OffersTheTemplateCommandsWhileEditsWait) {
    PgrView* window = open(pictures);
    // Nothing has been edited yet, so there is nothing to save; this is the state that the waiting
    // edit has to change.
    EXPECT_FALSE(PgrView::actionSaveTemplate->isEnabled());
    window->document()->appendModifiedEdit(window->document()->rpqModel()->moduleList().front(),
                                           QStringLiteral("t = <EDIT:T>1</EDIT>"));
    // No call to update the commands follows the edit, so adding it must enable them by itself.
    EXPECT_TRUE(PgrView::actionSaveTemplate->isEnabled());
    EXPECT_TRUE(PgrView::actionRunTemplate->isEnabled());
}

}  // namespace

namespace {

// Go to Page is kept from the user while the page numbers come from the input and a module of the report sets its
// own first page. A refresh decides anew from what the files hold now: an offset the file no longer sets does not
// keep the command away, and one it sets again does.
TEST_F(ReportWindow, GoToPageFollowsTheFirstPagesTheRefreshedFileSets) {
    TemporaryReport report{"window_page_offsets"};
    const auto writeWithOffset = [&](bool offset) {
        return report.write([offset](auto& writer) {
            writeModule(writer, "PROGA - first", 0);
            // The record that sets the module's first page stands between its content and one more
            // line of text.
            if (offset) writer.write(qvx::report::control_record(12, 5, ""));
            writer.write(textLine(1, "numbered on"));
        });
    };
    ASSERT_TRUE(writeWithOffset(true));
    PgrView* window = open(report);
    QVX_T_PageLayout* layout = window->printObject()->pageLayout();
    // The new bit is added to the flags already there, so the other layout settings stay.
    layout->setPageFlag(layout->getPageFlag() | QVX_QT_PageLayout::PageNumbersFromInput);
    window->slotUpdateGUI();
    EXPECT_FALSE(PgrView::actionGoto->isEnabled());
    // Four refreshes: the offset stays, goes, stays away and returns. The repeated value shows
    // that a refresh does not simply flip the command.
    for (const bool offset : {true, false, false, true}) {
        SCOPED_TRACE(offset);
        ASSERT_TRUE(writeWithOffset(offset));
        window->slotRefreshRpq(report.qpath(), window->document()->pgrTL());
        EXPECT_EQ(PgrView::actionGoto->isEnabled(), !offset);
        EXPECT_EQ(PgrView::pageStatus->isEnabled(), !offset);
        bool asked = false;
        // The command is triggered only where it is enabled, and then opens a dialog that must be
        // answered, or the test would wait in it.
        if (!offset) {
            const qvx::testing::ModalAnswer answer(qvx::testing::answer_as<QDialog>([&](QDialog& dialog) {
                asked = true;
                dialog.reject();
            }));
            PgrView::actionGoto->trigger();
        }
        EXPECT_EQ(asked, !offset);
    }
}

}  // namespace

namespace {

/// Sets the page numbers of `window`'s print object to come from the input, as the print dialog's page numbering
/// does.
void numberPagesFromInput(PgrView* window) {
    // A report whose files set no first page keeps Go to Page in spite of this flag; both
    // conditions have to hold before it is withdrawn.
    QVX_T_PageLayout* layout = window->printObject()->pageLayout();
    layout->setPageFlag(layout->getPageFlag() | QVX_QT_PageLayout::PageNumbersFromInput);
    window->slotUpdateGUI();
}

/// Writes one module to `report`, setting its own first page when `offset`.
bool writeModuleSettingFirstPage(TemporaryReport& report, const char* title, bool offset) {
    // The lambda returns the result of the write, so the caller can assert that the file is there.
    return report.write([&](auto& writer) {
        writeModule(writer, title, 1);
        if (offset) writer.write(qvx::report::control_record(12, 5, ""));
    });
}

// The first page a further file set goes with the file: once a new command line has the report read again without
// it, or the user has removed the pasted graphic that set it, Go to Page is offered again.
TEST_F(ReportWindow, GoToPageFollowsTheFilesThatStillSetAFirstPage) {
    TemporaryReport further{"window_further_offset"};
    ASSERT_TRUE(writeModuleSettingFirstPage(further, "PROGD - further", true));
    const QString furtherFiles = "-rpqs:" + further.qpath();
    // The further file is named before the report opens, and the first page it sets disables the
    // command although the report's own file sets none.
    host = std::make_unique<TestHost>(QStringList{furtherFiles}, 1);
    PgrView* window = open(plain);
    numberPagesFromInput(window);
    ASSERT_FALSE(PgrView::actionGoto->isEnabled());
    // The same file and title are written without a first page, so the command can only return if
    // the refresh forgets the old setting.
    ASSERT_TRUE(writeModuleSettingFirstPage(further, "PROGD - further", false));
    QVX_QT_CommandLine commandLine(0);
    commandLine.parse(furtherFiles);
    // Stores the same option as a new command line; slotRefresh then reads the report again with
    // it.
    pgrInit.saveParameter(commandLine);
    window->document()->slotRefresh();
    // The further file is read once more and not added to what was there, so each module appears
    // once.
    ASSERT_EQ(moduleTexts(window->document()->rpqModel()), "PROGC PROGD ");
    window->slotUpdateGUI();
    EXPECT_TRUE(PgrView::actionGoto->isEnabled()) << "after a new command line";
    EXPECT_TRUE(PgrView::pageStatus->isEnabled());
    // Clears the stored command line, so the pasting below starts without a waiting option.
    pgrInit.saveParameter(QVX_QT_CommandLine(0));
    pgrInit.hasParameter();

    TemporaryReport graphic{"window_pasted_offset"};
    ASSERT_TRUE(writeModuleSettingFirstPage(graphic, "PROGE - pasted", true));
    // The pasted graphic brings in a first page again, which must disable the command before its
    // removal can show anything.
    pasteGraphic(window, graphic.qpath());
    RpqModel* model = window->document()->rpqModel();
    ASSERT_EQ(moduleTexts(model), "PROGC PROGD PROGE ");
    window->slotUpdateGUI();
    ASSERT_FALSE(PgrView::actionGoto->isEnabled());
    // Place 2 is the pasted PROGE, the only module left whose file sets a first page.
    model->removeEntry(model->indexOf(model->moduleList().at(2)), true);
    ASSERT_EQ(moduleTexts(model), "PROGC PROGD ");
    window->slotUpdateGUI();
    EXPECT_TRUE(PgrView::actionGoto->isEnabled()) << "after the pasted graphic was removed";
}

}  // namespace

