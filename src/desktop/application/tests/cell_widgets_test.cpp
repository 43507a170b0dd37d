#include <gtest/gtest.h>
#include <qvx/qt/table_view.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/table_widget_button.h>
#include <qvx/qt/table_widget_combo_box.h>

#include <QSignalSpy>
#include <QTest>

namespace {

TEST(TableWidgetButton, ReportsTheCellOfItsItemWhenClicked) {
    QVX_QT_TableWidget table(3, 3, nullptr, "t");
    auto* item = new QTableWidgetItem("bar");
    table.setItem(2, 1, item);
    auto* button = new QVX_QT_TableWidgetButton(nullptr, item, QVX_QT_TableWidgetButton::TextModus);
    table.setCellWidget(2, 1, button);
    EXPECT_EQ(button->objectName(), "edit...");
    EXPECT_EQ(button->text(), "...");
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button->maximumWidth(), button->minimumSizeHint().width());
    QSignalSpy clicked(button, &QVX_QT_TableWidgetButton::buttonClicked);
    button->init();  // connects no second time
    button->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0), QVariantList({2, 1}));

    button->setButtonMode(QVX_QT_TableWidgetButton::IconModus);
    EXPECT_TRUE(button->icon().isNull()) << "the look changes at the next init";
    button->init();
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->getButtonMode(), QVX_QT_TableWidgetButton::IconModus);

    QVX_QT_TableWidgetButton loose(nullptr, QVX_QT_TableWidgetButton::AlternateIconModus);
    EXPECT_FALSE(loose.icon().isNull());
    EXPECT_EQ(loose.getRow(), -99999);
    EXPECT_EQ(loose.getCol(), -99999);
    QSignalSpy loose_clicked(&loose, &QVX_QT_TableWidgetButton::buttonClicked);
    loose.click();
    EXPECT_EQ(loose_clicked.count(), 0);
}

TEST(TableWidgetComboBox, ReportsTheCellAndTheChosenId) {
    QVX_QT_TableWidget table(2, 2, nullptr, "t");
    auto* item = new QTableWidgetItem();
    table.setItem(1, 0, item);
    auto* combo = new QVX_QT_TableWidgetComboBox(nullptr, item, {{"C25/30", 25}, {"C30/37", 30}, {"C35/45", 35}}, 30);
    table.setCellWidget(1, 0, combo);
    EXPECT_EQ(combo->objectName(), "tablecombobox");
    EXPECT_EQ(combo->getCurrentId(), 30);
    EXPECT_EQ(combo->focusPolicy(), Qt::NoFocus);
    QSignalSpy changed(combo, &QVX_QT_TableWidgetComboBox::signal_comboIdChanged);
    combo->setCurrentIndex(2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0), QVariantList({1, 0, 35}));
}

TEST(TableView, TakesItsName) {
    EXPECT_EQ(QVX_QT_TableView(nullptr, "results").objectName(), "results");
}

}  // namespace
