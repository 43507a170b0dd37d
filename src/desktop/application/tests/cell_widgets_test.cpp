#include <gtest/gtest.h>
#include <qvx/qt/table_view.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/table_widget_button.h>
#include <qvx/qt/table_widget_combo_box.h>

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <new>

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

// A cell widget stands for the item it was made for. Once that item has gone from the table (replaced, or the
// contents cleared, while the widget stays in its cell) the widget reports no cell and a click tells nothing,
// where it read the freed item and reported a cell that held another one.
TEST(TableWidgetButton, TellsNothingOnceItsItemHasGone) {
    const std::function<void(QTableWidget&)> removals[] = {
        [](QTableWidget& table) { table.setItem(1, 1, new QTableWidgetItem("other")); },
        [](QTableWidget& table) { table.clearContents(); },
        [](QTableWidget& table) { delete table.takeItem(1, 1); },
    };
    for (std::size_t each = 0; each < std::size(removals); ++each) {
        SCOPED_TRACE(each);
        QVX_QT_TableWidget table(3, 3, nullptr, "t");
        auto* item = new QTableWidgetItem("list");
        table.setItem(1, 1, item);
        auto* button = new QVX_QT_TableWidgetButton(&table, item, QVX_QT_TableWidgetButton::TextModus);
        table.setCellWidget(1, 1, button);
        auto* kept = new QTableWidgetItem("kept");
        table.setItem(2, 2, kept);
        auto* combo = new QVX_QT_TableWidgetComboBox(&table, kept, {{"A", 1}, {"B", 2}}, 1);
        table.setCellWidget(2, 2, combo);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        QSignalSpy clicked(button, &QVX_QT_TableWidgetButton::buttonClicked);
        QSignalSpy chosen(combo, &QVX_QT_TableWidgetComboBox::signal_comboIdChanged);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked.takeFirst(), QVariantList({1, 1}));

        removals[each](table);
        // A row moved up under the widgets leaves their items elsewhere: they follow them.
        table.insertRow(0);
        EXPECT_EQ(button->getRow(), -99999);
        EXPECT_EQ(button->getCol(), -99999);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicked.count(), 0);
        combo->setCurrentIndex(1);
        if (each == 1) {
            EXPECT_EQ(chosen.count(), 0) << "the combo's item went with the contents";
        } else {
            ASSERT_EQ(chosen.count(), 1);
            EXPECT_EQ(chosen.at(0), QVariantList({3, 2, 2}));
        }
    }
}

// Once its item has gone, a cell widget tells nothing for a new item that the table holds at the freed item's
// address, in another cell or in its own: a click on the button in one row told of a cell in another row. Nor does
// marking the item tell the table of a change.
TEST(TableWidgetButton, TellsNothingForANewItemMadeWhereItsItemWas) {
    for (const auto& [row, column] : {std::pair{0, 2}, std::pair{1, 1}}) {
        SCOPED_TRACE(::testing::Message() << row << ", " << column);
        QVX_QT_TableWidget table(3, 3, nullptr, "t");
        auto* item = new QTableWidgetItem("list");
        table.setItem(1, 1, item);
        QSignalSpy changed(&table, &QTableWidget::itemChanged);
        auto* button = new QVX_QT_TableWidgetButton(&table, item, QVX_QT_TableWidgetButton::TextModus);
        table.setCellWidget(1, 1, button);
        auto* combo = new QVX_QT_TableWidgetComboBox(&table, item, {{"A", 1}, {"B", 2}}, 1);
        table.setCellWidget(1, 2, combo);
        EXPECT_EQ(changed.count(), 0);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        // The item goes, and a new one is made in its memory, as the allocator does with the next item of its size.
        QTableWidgetItem* taken = table.takeItem(1, 1);
        taken->~QTableWidgetItem();
        auto* fresh = new (taken) QTableWidgetItem("fresh");
        table.setItem(row, column, fresh);
        QSignalSpy clicked(button, &QVX_QT_TableWidgetButton::buttonClicked);
        QSignalSpy chosen(combo, &QVX_QT_TableWidgetComboBox::signal_comboIdChanged);
        QTest::mouseClick(button, Qt::LeftButton);
        combo->setCurrentIndex(1);
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_EQ(chosen.count(), 0);
        EXPECT_EQ(button->getRow(), -99999);
    }
}

TEST(TableView, TakesItsName) {
    EXPECT_EQ(QVX_QT_TableView(nullptr, "results").objectName(), "results");
}

}  // namespace
