/*
 * Checks a dock widget whose own title bar appears with init(): its extra widgets, float and close
 * buttons, minimum height, title width and legibility. DockedWindow supplies a shown main window
 * for the tests that float or draw the dock, while the others use a dock without a parent. The
 * title is found by its object name, and its contrast is measured on pixels grabbed from the dock.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/dock_widget.h>
#include <screenshots.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <algorithm>
#include <cstdlib>

namespace {

QWidget* title_text(QDockWidget& dock) {
    // Needs init() to have run, as titleBarWidget() is null before that.
    return dock.titleBarWidget()->findChild<QWidget*>("titleTextLabel");
}

// The largest difference in grey between the bar's colour at the title text's free right end and any
// pixel of the text.
int title_contrast(QDockWidget& dock) {
    const QImage picture = dock.grab().toImage();
    QWidget* text = title_text(dock);
    // The grabbed picture has the dock's top left corner as its origin, so the label's position is
    // mapped to the dock.
    const QRect area(text->mapTo(&dock, QPoint(0, 0)), text->size());
    // Samples the bar one pixel inside the right edge at mid height, which only works while the
    // text leaves that end free. A label at x 10 with width 100 has right() 109 and is sampled at
    // 108.
    const int bar = qGray(picture.pixel(area.right() - 1, area.center().y()));
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            most = std::max(most, std::abs(qGray(picture.pixel(x, y)) - bar));
        }
    }
    return most;
}

// A main window, shown, with a dock of our own on its left.
struct DockedWindow {
    DockedWindow() : dock(new QVX_QT_DockWidget("Properties", &window, "properties")) {
        dock->setWidget(new QLabel("content"));
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        dock->init();
        window.resize(400, 300);
        window.show();
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(qvx::testing::exposed(&window));
    }

    // Must stay declared before dock, whose initializer passes this window on as the parent.
    QMainWindow window;
    QVX_QT_DockWidget* dock;  ///< owned by the window
};

}  // namespace

TEST(DockWidget, ShowsQtsTitleBarUntilInit) {
    QVX_QT_DockWidget dock("Properties", nullptr, "properties");
    dock.setTitle("Changed");
    // Before init() there is no title bar to take the label, so it gets the dock as parent and is
    // freed with it.
    dock.addIntoTitleWidget(new QLabel("x", &dock), Qt::AlignLeft);
    EXPECT_EQ(dock.titleBarWidget(), nullptr);
    dock.init();
    ASSERT_NE(dock.titleBarWidget(), nullptr);
    EXPECT_EQ(dock.objectName(), "properties");
}

TEST(DockWidget, PutsEachExtraTitleWidgetBeforeTheOnesAddedEarlier) {
    QVX_QT_DockWidget dock("Properties", nullptr, "properties");
    dock.init();
    QLabel* a = new QLabel("A");
    QLabel* b = new QLabel("B");
    QLabel* c = new QLabel("C");
    for (QLabel* label : {a, b, c}) {
        dock.addIntoTitleWidget(label, Qt::AlignLeft);
    }
    // Each label goes in directly behind the title: A, then B A, then C B A. With the widget in
    // front of the title that makes at least five.
    auto* layout = static_cast<QHBoxLayout*>(dock.titleBarWidget()->layout());
    QList<QWidget*> order;
    for (int index = 0; index < layout->count(); ++index) {
        // Spacers in the layout have no widget and are skipped, so the indexes below count widgets
        // only.
        if (QWidget* widget = layout->itemAt(index)->widget()) {
            order << widget;
        }
    }
    ASSERT_GE(order.size(), 5);
    EXPECT_EQ(order[1], title_text(dock));
    EXPECT_EQ(order.mid(2, 3), QList<QWidget*>({c, b, a}));
}

TEST(DockWidget, HidesTheFloatButtonWhileFloating) {
    DockedWindow docked;
    QVX_QT_DockWidget* dock = docked.dock;
    // The buttons come in the order of the bar's children: float first, close second.
    const auto buttons = dock->titleBarWidget()->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    QAbstractButton* float_button = buttons[0];
    EXPECT_FALSE(float_button->isHidden());
    dock->slot_toggleTopLevel();
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(float_button->isHidden());
    // The floating minimum is the bar plus 35 pixels, so a bar of 25 gives 60.
    EXPECT_EQ(dock->minimumHeight(), dock->titleBarWidget()->height() + 35);
    QTest::mouseClick(buttons[1], Qt::LeftButton);  // close
    EXPECT_TRUE(dock->isHidden());
    dock->show();
    // Closing only hid the dock, which is still floating, so this toggle docks it again and brings
    // the float button back.
    dock->slot_toggleTopLevel();
    EXPECT_FALSE(float_button->isHidden());
}

// A window's stored layout floats the dock before its title bar has been laid out: the minimum height still follows
// the bar's own height.
TEST(DockWidget, KeepsTheFloatingMinimumHeightWhenTheLayoutIsRestored) {
    QByteArray layout;
    {
        DockedWindow docked;
        docked.dock->slot_toggleTopLevel();
        ASSERT_TRUE(qvx::testing::exposed(docked.dock));
        layout = docked.window.saveState();
    }
    QMainWindow window;
    // restoreState() matches docks by object name, so this dock needs the same name as the saved
    // one and must exist before the call.
    auto* dock = new QVX_QT_DockWidget("Properties", &window, "properties");
    dock->setWidget(new QLabel("content"));
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->init();
    ASSERT_TRUE(window.restoreState(layout));
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(dock));
    ASSERT_TRUE(dock->isFloating());
    EXPECT_EQ(dock->minimumHeight(), dock->titleBarWidget()->height() + 35);
}

TEST(DockWidget, WidensTheTitleWithItsText) {
    QVX_QT_DockWidget dock("P", nullptr, "properties");
    dock.init();
    const QFontMetrics metrics(title_text(dock)->font());
    const QString longer = "Properties of the selected beam";
    dock.setTitle(longer);
    // The expected width is the text's width times 1.2, cut to a whole number: 151 pixels give
    // 181.
    EXPECT_EQ(title_text(dock)->minimumWidth(), static_cast<int>(metrics.boundingRect(longer).width() * 1.2));
}

// The title stands out from the bar beneath it, docked and floating alike.
TEST(DockWidget, DrawsItsTitleInAColourThatStandsOutFromItsBar) {
    DockedWindow docked;
    QVX_QT_DockWidget* dock = docked.dock;
    // In grey levels from 0 to 255.
    constexpr int legible = 100;
    EXPECT_GT(title_contrast(*dock), legible);
    EXPECT_TRUE(qvx::testing::save_screenshot(docked.window, "dock_docked.png"));

    dock->slot_toggleTopLevel();
    ASSERT_TRUE(dock->isFloating());
    // Floating turns the dock into a window of its own, so its exposure is awaited again before
    // its pixels are read.
    ASSERT_TRUE(qvx::testing::exposed(dock));
    EXPECT_GT(title_contrast(*dock), legible);
    EXPECT_TRUE(qvx::testing::save_screenshot(*dock, "dock_floating.png"));
}
