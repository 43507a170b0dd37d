#include <gtest/gtest.h>
#include <qvx/qt/action.h>
#include <qvx/qt/bold_label.h>
#include <qvx/qt/hbox.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/signal_mapper.h>
#include <qvx/qt/status_label.h>
#include <qvx/qt/vbox.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <vector>

namespace {

TEST(Boxes, HoldTheirWidgetsWithoutMargins) {
    QVX_QT_HBox row(nullptr, "row");
    auto* label = new QLabel("inside");
    row.addWidget(label);
    row.resize(200, 40);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    EXPECT_EQ(label->geometry(), row.rect());
    EXPECT_EQ(row.objectName(), "row");

    QVX_QT_VBox column(nullptr, nullptr);
    EXPECT_EQ(column.objectName(), "");
    EXPECT_EQ(column.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    column.addWidget(new QLabel("a"));
    EXPECT_EQ(column.layout()->count(), 1);

    QVX_QT_HBox emptied(nullptr, "emptied");
    delete emptied.layout();
    emptied.addWidget(new QLabel("lost", &emptied));
    EXPECT_EQ(emptied.layout(), nullptr);
}

TEST(Layouts, TakeTheirNameMarginAndSpacing) {
    QWidget parent;
    auto* spaced = new QVX_QT_HBoxLayout(&parent, 5, 3, "spaced");
    EXPECT_EQ(spaced->contentsMargins(), QMargins(5, 5, 5, 5));
    EXPECT_EQ(spaced->spacing(), 3);
    EXPECT_EQ(spaced->objectName(), "spaced");
    QVX_QT_VBoxLayout unnamed(7, nullptr);
    EXPECT_EQ(unnamed.spacing(), 7);
    EXPECT_EQ(unnamed.objectName(), "");
    QWidget other;
    QVX_QT_BoxLayout* box = new QVX_QT_BoxLayout(QBoxLayout::RightToLeft, &other, "box");
    EXPECT_EQ(box->direction(), QBoxLayout::RightToLeft);
    QWidget grid_parent;
    EXPECT_EQ((new QVX_QT_GridLayout(&grid_parent, "grid"))->objectName(), "grid");
}

TEST(Labels, StatusLabelsStayOneLineHighAndReportLeftClicks) {
    QVX_QT_StatusLabel status(nullptr, "status");
    const int height = status.height();
    status.setText("first line\nsecond line\nthird line");
    status.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&status));
    EXPECT_EQ(status.height(), height);
    EXPECT_EQ(status.textFormat(), Qt::PlainText);
    EXPECT_EQ(status.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    QSignalSpy clicked(&status, &QVX_QT_StatusLabel::clicked);
    QTest::mouseClick(&status, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(&status, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    QWidget bar;
    QVX_QT_Label* made = QVX_QT_Label::newStatusLabel(&bar, "made");
    EXPECT_EQ(made->parent(), &bar);
    EXPECT_EQ(made->objectName(), "made");
    EXPECT_EQ(made->textFormat(), Qt::PlainText);
    EXPECT_EQ(made->minimumHeight(), made->maximumHeight());
}

TEST(Labels, BoldLabelsChangeOnlyTheWeight) {
    QLabel plain("plain");
    QVX_QT_BoldLabel bold("bold", nullptr, "bold");
    EXPECT_TRUE(bold.font().bold());
    EXPECT_EQ(bold.font().family(), plain.font().family());
    EXPECT_EQ(bold.font().pointSize(), plain.font().pointSize());
    EXPECT_EQ(bold.objectName(), "bold");

    QLabel buddy;
    QVX_QT_Label rich(&buddy, "<b>x</b>", nullptr, "rich", Qt::RichText);
    EXPECT_EQ(rich.buddy(), &buddy);
    EXPECT_EQ(rich.textFormat(), Qt::RichText);
    EXPECT_EQ(QVX_QT_Label(nullptr, nullptr).objectName(), "");
}

// Presses `keys` in the menu once it is open.
void press_in_menu(QMenu& menu, std::vector<Qt::Key> keys) {
    QTimer::singleShot(200, &menu, [&menu, keys] {
        for (const Qt::Key key : keys) {
            QTest::keyClick(&menu, key);
        }
    });
}

TEST(Menus, ReportTheChosenEntryById) {
    QVX_QT_Menu menu("Edit", nullptr, "edit");
    EXPECT_EQ(menu.actionId(3), nullptr);
    QSignalSpy chosen(&menu, &QVX_QT_Menu::signalTriggeredId);
    QVX_QT_Action* cut = menu.addActionId(qvx_qt_icon(2001, 16), "Cut", 11);
    menu.addActionId("Paste", 12);
    menu.addAction("Plain");
    EXPECT_EQ(menu.actionId(11), cut);
    EXPECT_EQ(cut->getId(), 11);
    EXPECT_EQ(cut->icon().pixmap(24).width(), 24);

    press_in_menu(menu, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    QVX_QT_Action* result = menu.exec(QPoint(100, 100));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getId(), 12);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.front().front().toInt(), 12);

    press_in_menu(menu, {Qt::Key_Escape});
    EXPECT_EQ(menu.exec(QPoint(100, 100)), nullptr);
    press_in_menu(menu, {Qt::Key_Up, Qt::Key_Return});
    EXPECT_EQ(menu.exec(QPoint(100, 100)), nullptr) << "a plain entry is no id entry";
    EXPECT_EQ(chosen.count(), 1);
}

TEST(Menus, ActionsAndMappersCarryIds) {
    QVX_QT_Action action("Open", QKeySequence("Ctrl+O"), nullptr, "open");
    EXPECT_EQ(action.getId(), 0);
    action.setId(7);
    EXPECT_EQ(action.getId(), 7);
    EXPECT_EQ(action.shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(action.objectName(), "open");
    QSignalSpy triggered(&action, &QAction::triggered);
    action.activate();
    EXPECT_EQ(triggered.count(), 1);

    QVX_QT_SignalMapper mapper(nullptr, "mapper");
    QSignalSpy mapped(&mapper, &QSignalMapper::mappedInt);
    mapper.addAction(&action, 42);
    action.trigger();
    ASSERT_EQ(mapped.count(), 1);
    EXPECT_EQ(mapped.front().front().toInt(), 42);
    EXPECT_EQ(QVX_QT_ActionGroup(nullptr, "group").objectName(), "group");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
