#include <gtest/gtest.h>
#include <qvx/qt/bold_label.h>
#include <qvx/qt/hbox.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/status_label.h>
#include <qvx/qt/vbox.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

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

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
