/*
 * Drives the print preview as a user would, with clicks, keys and window changes, and checks it by
 * its page label, its scroll bars and what a NumberedView recorded. The view keeps the steps it
 * was told in steps and the pages it painted in painted, so a test can see both what the preview
 * shows and what it asked of the view. The full previews are opened with startPreview() and then
 * found through the application's activePrintPreview(), which returns null again once they have
 * closed. Closing and painting go through Qt's event loop, so the checks on them wait for a
 * condition. The last test uses a page preview directly, without a window.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/application.h>
#include <qvx/qt/page_preview.h>
#include <qvx/qt/preview_widget.h>
#include <qvx/qt/printer.h>
#include <screenshots.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "mesa_driver.h"
#include "qt_tests.h"
#include "tests/numbered_view.h"

namespace {

using qvx::testing::NumberedView;
using ToDo = QVX_QT_PrintInfo::ToDo;

// The cast holds because main() creates a QVX_QT_Application before it runs the tests.
QVX_QT_Application& application() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// Finds the first tool button below the preview whose text is exactly the given one, or returns
// null. The tests use the result without a check, so the text has to be that of an existing
// button.
QToolButton* button(QWidget& preview, const QString& text) {
    for (QToolButton* found : preview.findChildren<QToolButton*>()) {
        if (found->text() == text) {
            return found;
        }
    }
    return nullptr;
}

// The steps of the run itself: the PageStart and PageEnd that each paint of a page is wrapped in, checked to pair
// up, left out.
std::vector<int> run_steps(const std::vector<int>& steps) {
    std::vector<int> run;
    bool in_page = false;
    for (const int step : steps) {
        if (step == ToDo::PageStart || step == ToDo::PageEnd) {
            // A PageEnd is right only inside a page and a PageStart only outside one, so one
            // comparison checks both. For example Prepare, Start, PageStart, PageEnd passes and
            // comes out as Prepare, Start, while two PageStart in a row fail at the second.
            EXPECT_EQ(in_page, step == ToDo::PageEnd) << "pages paired";
            in_page = step == ToDo::PageStart;
        } else {
            run.push_back(step);
        }
    }
    // Catches a last PageStart that no PageEnd followed.
    EXPECT_FALSE(in_page);
    return run;
}

// Shows `window` at the size the previews are tried at and makes it the active window, below which they open.
bool shown_active(QWidget& window) {
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    return qvx::testing::active(&window);
}

// Opens a preview of a ten-page view over window_ before each test. Each test closes it again and
// calls close_and_settle(), after which preview_ may no longer be used.
class FullPreview : public ::testing::Test {
  protected:
    void SetUp() override {
        // The printer is reached through the application, which outlives the fixture, so the
        // settings the tests rely on are made anew each time. With one page per sheet, Next moves
        // the label on by one page.
        application().getPrinter()->setPageSize(QPageSize(QPageSize::A4));
        application().getPrinter()->setPageOrientation(QPageLayout::Portrait);
        application().getPrinter()->setPagesPerPage(1);
        ASSERT_TRUE(shown_active(window_));
        QVX_QT_PreviewWidget::startPreview(&view_);
        preview_ = application().activePrintPreview();
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use
        // preview_ without checking it for null.
        ASSERT_NE(preview_, nullptr);
        // Runs the event loop for a moment, so that pending show and paint events are delivered
        // before a test looks at the preview.
        QTest::qWait(50);
    }

    void close_and_settle() {
        EXPECT_TRUE(qvx::testing::wait_for("the print preview to close",
                                           [] { return application().activePrintPreview() == nullptr; }));
        // Delivers outstanding deleteLater() requests now, which plain event processing may leave
        // waiting. Without it the closed preview could still be found among the children of
        // window_.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString page_label() const { return preview_->findChild<QLabel*>("page_label")->text(); }

    // Has to stay declared before view_, which takes it as its parent. Members are destroyed in
    // reverse order, so view_ leaves its parent first; the other way round window_ would delete a
    // child that is not on the heap.
    QWidget window_;
    NumberedView view_{10, &window_};
    // Not owned here: the preview is a child of window_.
    QWidget* preview_ = nullptr;
};

TEST_F(FullPreview, PagesThroughTheRangeWithItsButtons) {
    EXPECT_EQ(preview_->objectName(), "qvx_qt_previewwidget");
    EXPECT_EQ(preview_->parentWidget(), &window_);
    // How often a page is painted depends on the window system, so the steps are compared without
    // their page pairs.
    EXPECT_EQ(run_steps(view_.steps), (std::vector<int>{ToDo::Prepare, ToDo::Start}));
    EXPECT_EQ(page_label(), "Page 1 of 10");
    EXPECT_FALSE(button(*preview_, "First")->isEnabled());
    EXPECT_FALSE(button(*preview_, "Previous")->isEnabled());
    EXPECT_TRUE(button(*preview_, "Next")->isEnabled());
    ASSERT_TRUE(qvx::testing::save_screenshot(window_, "print_preview.png"));
    // Looks at the last page painted, not the whole list, as the same page may have been painted
    // more than once.
    EXPECT_EQ(view_.painted.back(), 1);

    QTest::mouseClick(button(*preview_, "Next"), Qt::LeftButton);
    EXPECT_EQ(page_label(), "Page 2 of 10");
    QTest::mouseClick(button(*preview_, "Last"), Qt::LeftButton);
    EXPECT_EQ(page_label(), "Page 10 of 10");
    EXPECT_FALSE(button(*preview_, "Next")->isEnabled());
    // A click on the disabled button must change nothing, so the label stays at the last page.
    QTest::mouseClick(button(*preview_, "Next"), Qt::LeftButton);
    EXPECT_EQ(page_label(), "Page 10 of 10");
    // A button's shortcut clicks it a moment later.
    QTest::keyClick(preview_, Qt::Key_Home);
    // Waits for the paint as well as the label, since a queued repaint can come after the label
    // has changed.
    EXPECT_TRUE(qvx::testing::wait_for("the shortcut to turn to the first page and paint it",
                                       [&] { return page_label() == "Page 1 of 10" && view_.painted.back() == 1; }));
    EXPECT_EQ(view_.painted.back(), 1);

    QTest::keyClick(preview_, Qt::Key_Escape);
    close_and_settle();
    EXPECT_EQ(application().activePrintPreview(), nullptr);
    EXPECT_EQ(std::count(view_.steps.begin(), view_.steps.end(), ToDo::Finish), 1);
}

TEST_F(FullPreview, ZoomKeepsTheScrollPlaceAndBackToFullSizeClearsIt) {
    auto* zoom = preview_->findChild<QComboBox*>();
    const auto bars = preview_->findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    zoom->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it itself.
    emit zoom->activated(2);
    for (QScrollBar* bar : bars) {
        EXPECT_GT(bar->maximum(), 0) << bar->orientation();
    }
    // Told apart by orientation, so that the test does not depend on the order in which the bars
    // are found.
    QScrollBar* vertical = bars[0]->orientation() == Qt::Vertical ? bars[0] : bars[1];
    vertical->setValue(vertical->maximum() / 2);
    // The place is a fraction of the range, as the range itself changes with the zoom. The
    // conversion to double comes before the division, which as a whole-number one would give 0.
    const double place = double(vertical->value()) / vertical->maximum();
    zoom->setCurrentIndex(4);
    emit zoom->activated(4);
    // If the place was 0.5 and the new maximum is 1000, values from 450 to 550 pass.
    EXPECT_NEAR(double(vertical->value()) / vertical->maximum(), place, 0.05);
    ASSERT_TRUE(qvx::testing::save_screenshot(window_, "print_preview_zoomed.png"));
    zoom->setCurrentIndex(0);
    emit zoom->activated(0);
    for (QScrollBar* bar : bars) {
        // A maximum of 0 means there is nothing to scroll, so no offset from the zoomed page may
        // be left either.
        EXPECT_EQ(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0);
    }
    preview_->close();
    // A second request straight after close(), with no event loop in between, must still end in
    // one closed preview.
    static_cast<QVX_QT_PreviewWidget*>(preview_)->slotCloseWanted();
    close_and_settle();
}

TEST_F(FullPreview, CoversTheWindowBelowAsItIsResized) {
    EXPECT_EQ(preview_->size(), window_.size());
    window_.resize(700, 500);
    EXPECT_TRUE(qvx::testing::wait_for("the preview to cover the resized window",
                                       [&] { return preview_->size() == QSize(700, 500); }));
    static_cast<QVX_QT_PreviewWidget*>(preview_)->slotCloseWanted();
    close_and_settle();
}

TEST_F(FullPreview, ClosingTheWindowBelowClosesOnlyThePreview) {
    // The request goes to the window below, yet that window must still be visible afterwards.
    window_.close();
    close_and_settle();
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(application().activePrintPreview(), nullptr);
    EXPECT_EQ(view_.steps.back(), ToDo::Finish);
}

TEST_F(FullPreview, PrintLetsTheViewPrintByItselfOrPrintsIt) {
    view_.print_by_itself = true;
    QTest::mouseClick(button(*preview_, "Print"), Qt::LeftButton);
    close_and_settle();
    EXPECT_EQ(application().activePrintPreview(), nullptr);
    // Finish comes before PrintRequest: the preview's own run with the view is over before the
    // view is asked to print.
    EXPECT_EQ(run_steps(view_.steps), (std::vector<int>{ToDo::Prepare, ToDo::Start, ToDo::Finish, ToDo::PrintRequest}));
}

// The document closed from the menu while its preview is shown, as the menu bar's keys still reach the window
// below: the preview closes with the view and never paints or tells the view that has gone.
TEST(FullPreviewOfAView, ClosesWhenItsViewGoes) {
    QWidget window;
    ASSERT_TRUE(shown_active(window));
    auto* view = new NumberedView(3, &window);
    QVX_QT_PreviewWidget::startPreview(view);
    // A QPointer turns null when its widget is destroyed, so the test can watch the preview go
    // without holding a dangling pointer.
    const QPointer<QWidget> preview(application().activePrintPreview());
    ASSERT_NE(preview, nullptr);
    delete view;
    // The preview still has to exist here, after its view was deleted, and must take a repaint and
    // a page key without reaching for that view.
    preview->repaint();
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_TRUE(qvx::testing::wait_for("the preview to close", [&preview] {
        // Delivered at each look, since the preview counts as gone only once its deferred deletion
        // has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return preview.isNull();
    }));
    EXPECT_EQ(application().activePrintPreview(), nullptr);
}

// The preview asked for again while one is shown, as its shortcut still reaches the window below: the one shown stays
// the only one, its view is not prepared twice, and once it closes the application knows of none.
TEST_F(FullPreview, AskedForAgainKeepsTheOneShown) {
    QVX_QT_PreviewWidget::startPreview(&view_);
    EXPECT_EQ(application().activePrintPreview(), preview_);
    EXPECT_EQ(window_.findChildren<QVX_QT_PreviewWidget*>().size(), 1);
    EXPECT_EQ(run_steps(view_.steps), (std::vector<int>{ToDo::Prepare, ToDo::Start}));
    QTest::keyClick(preview_, Qt::Key_Escape);
    close_and_settle();
    EXPECT_TRUE(window_.findChildren<QVX_QT_PreviewWidget*>().isEmpty());
    EXPECT_EQ(run_steps(view_.steps), (std::vector<int>{ToDo::Prepare, ToDo::Start, ToDo::Finish}));
}

// A document that numbers its pages from 0, as a report may: the first page shown is named like every other.
TEST(FullPreviewOfAView, NamesAFirstPageNumberedZero) {
    QWidget window;
    ASSERT_TRUE(shown_active(window));
    NumberedView view(5, &window);
    view.first_page = 0;
    QVX_QT_PreviewWidget::startPreview(&view);
    QWidget* preview = application().activePrintPreview();
    ASSERT_NE(preview, nullptr);
    // The second number is that of the last page, not a count: five pages from 0 end at 4.
    EXPECT_EQ(preview->findChild<QLabel*>("page_label")->text(), "Page 0 of 4");
    EXPECT_FALSE(button(*preview, "First")->isEnabled());
    QTest::mouseClick(button(*preview, "Next"), Qt::LeftButton);
    EXPECT_EQ(preview->findChild<QLabel*>("page_label")->text(), "Page 1 of 4");
    QTest::mouseClick(button(*preview, "Previous"), Qt::LeftButton);
    EXPECT_EQ(preview->findChild<QLabel*>("page_label")->text(), "Page 0 of 4");
    static_cast<QVX_QT_PreviewWidget*>(preview)->slotCloseWanted();
    EXPECT_TRUE(
        qvx::testing::wait_for("the preview to close", [] { return application().activePrintPreview() == nullptr; }));
}

// Print Preview asked for from a floating dock, where the main window's shortcuts still reach: the preview covers the
// view's main window, not the small dock that has the focus.
TEST(FullPreviewOfAView, CoversTheViewsWindowWhenADockHasTheFocus) {
    QMainWindow window;
    auto* view = new NumberedView(3, &window);
    window.setCentralWidget(view);
    auto* dock = new QDockWidget("Spans", &window);
    auto* inside = new QLineEdit(dock);
    dock->setWidget(inside);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    auto* preview_action = new QAction("Print Preview", &window);
    preview_action->setShortcut(QKeySequence("Ctrl+Shift+P"));
    window.addAction(preview_action);
    QObject::connect(preview_action, &QAction::triggered, view, [view] { QVX_QT_PreviewWidget::startPreview(view); });
    ASSERT_TRUE(shown_active(window));
    dock->setFloating(true);
    // Much smaller than the 900 by 700 main window, so the size check below can tell which of the
    // two was covered.
    dock->resize(150, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
    // As the window system does on a click into the dock.
    QApplication::setActiveWindow(dock);
    inside->setFocus();
    // Without the dock active, the preview would cover the main window anyway and the test would
    // show nothing.
    ASSERT_EQ(QApplication::activeWindow(), dock);
    QTest::keyClick(inside, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* preview = application().activePrintPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parentWidget(), &window);
    EXPECT_EQ(preview->size(), window.size());
    static_cast<QVX_QT_PreviewWidget*>(preview)->slotCloseWanted();
    EXPECT_TRUE(
        qvx::testing::wait_for("the preview to close", [] { return application().activePrintPreview() == nullptr; }));
}

// A floating dock is a narrow window of its own: a preview of a view it shows, or of a view that no window shows
// asked for while the dock is active, covers the dock's main window rather than the dock.
TEST(FullPreviewOfAView, CoversTheMainWindowOfAFloatingDock) {
    for (const bool view_in_dock : {true, false}) {
        SCOPED_TRACE(view_in_dock ? "the view in the dock" : "a view no window shows");
        QMainWindow window;
        window.setCentralWidget(new QLineEdit(&window));
        auto* dock = new QDockWidget("Spans", &window);
        auto* dock_view = new NumberedView(2, dock);
        dock->setWidget(dock_view);
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        // Never shown, so its view has no visible window to lead the preview to; the active dock
        // is what remains to go by.
        QWidget unshown;
        auto* unshown_view = new NumberedView(1, &unshown);
        ASSERT_TRUE(shown_active(window));
        dock->setFloating(true);
        dock->resize(150, 200);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
        QApplication::setActiveWindow(dock);
        ASSERT_EQ(QApplication::activeWindow(), dock);
        QVX_QT_PreviewWidget::startPreview(view_in_dock ? static_cast<QVX_QT_View*>(dock_view) : unshown_view);
        QWidget* preview = application().activePrintPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->parentWidget(), &window);
        EXPECT_EQ(preview->size(), window.size());
        static_cast<QVX_QT_PreviewWidget*>(preview)->slotCloseWanted();
        EXPECT_TRUE(qvx::testing::wait_for("the preview to close",
                                           [] { return application().activePrintPreview() == nullptr; }));
    }
}

TEST(PagePreview, FitsThePageIntoItsBorderAndTellsTheViewEachStep) {
    QVX_QT_Printer* printer = application().getPrinter();
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    NumberedView view(10);
    view.current_page = 3;
    {
        // Lives in a block of its own, so that its destruction, which must send the view a Finish,
        // can be checked after it.
        QVX_QT_PagePreview preview(printer, nullptr, "print_preview");
        EXPECT_EQ(preview.objectName(), "print_preview");
        EXPECT_EQ(preview.sizeHint(), QSize(210, 297));
        const QRect port = preview.getPageport(QRect(0, 0, 220, 220));
        // A border of 10 on each side leaves 200 of the 220. An A4 page 200 high is 200 * 210 /
        // 297 = 141.4 wide, cut to 141.
        EXPECT_EQ(port.height(), 200);
        EXPECT_EQ(port.width(), 141);
        EXPECT_EQ(port.center(), QRect(0, 0, 220, 220).center());
        preview.setZoom(200);
        // The fitted page was centred, with its left edge at 39. At this zoom it no longer fits,
        // so it starts at the corner inside the border.
        EXPECT_EQ(preview.getPageport(QRect(0, 0, 220, 220)).topLeft(), QPoint(10, 10));

        preview.setPreview(nullptr);
        EXPECT_EQ(preview.preview(), nullptr);
        preview.setPreview(&view);
        EXPECT_EQ(preview.preview(), &view);
        EXPECT_EQ(preview.info()->curPage(), 3);
        preview.reset();
        // setPreview() gives the first Prepare and Start, and reset() ends that run and begins
        // another. The preview is never shown, so no page steps come between and the list is
        // compared as it is.
        EXPECT_EQ(view.steps, (std::vector<int>{ToDo::Prepare, ToDo::Start, ToDo::Finish, ToDo::Prepare, ToDo::Start}));
    }
    EXPECT_EQ(view.steps.back(), ToDo::Finish);

    NumberedView refusing(10);
    refusing.can_prepare = false;
    QVX_QT_PagePreview preview(printer, nullptr, "print_preview");
    preview.setPreview(&refusing);
    // A view that fails to prepare is not kept, so the preview is left with none.
    EXPECT_EQ(preview.preview(), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    auto* application = new QVX_QT_Application("Print Preview", argc, argv, 0x007);
    const int result = qvx::testing::run_qt_tests(argc, argv);
    // Deleted after the tests, which all reach it through application(), and before main() returns
    // their result.
    delete application;
    return result;
}
