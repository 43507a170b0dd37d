/*
 * Checks the buttons that stand beside an input table, through a box that is itself a widget and a
 * manager that lays out on a host widget. Each test hands over a table of one row, has the buttons
 * made, then clicks them and reads the row count to see whether a command ran. The read only state
 * links table and buttons, so it is set both before and after the buttons are made. Tables,
 * buttons and hosts are also deleted early, after which the getters must give null.
 */
#include "qvx/h/table_widget_box.h"

#include <gtest/gtest.h>

#include <memory>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "../tests/library/qstring_printing.h"
#include "table_fixture.h"

using namespace qvx::h::testing;

TEST(InputTableBox, ButtonsBesideTheTableRunItsRowCommands) {
    auto* table = make_table(1).release();
    QVX_H_TableWidgetBox box(table, "Loads", nullptr, "box");
    box.addButton(QVX_H_TableWidgetBox::BtnNew, true);
    // Asking for a button before the layout exists makes none; the lookup finds buttons from
    // createDefaultLayout on.
    EXPECT_EQ(box.getButton(QVX_H_TableWidgetBox::BtnNew), nullptr);
    box.createDefaultLayout(true, true);
    box.show();
    QPushButton* add = box.getButton(QVX_H_TableWidgetBox::BtnNew);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->objectName(), "btnNew");
    EXPECT_EQ(box.getButton(QVX_H_TableWidgetBox::BtnDelete)->text(), "Delete");
    EXPECT_EQ(box.getButton(QVX_H_TableWidgetBox::BtnInsert)->objectName(), "btnInsert");
    EXPECT_EQ(box.getButton(static_cast<QVX_H_TableWidgetBox::Buttons>(3)), nullptr);
    EXPECT_EQ(box.getLayoutMain()->indexOf(table), 0);

    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(table->rowCount(), 2);
    // Delete acts on the selection, so a row is selected first; the count goes from 1 to 2 with
    // New and back to 1 here.
    table->selectRow(0);
    QTest::mouseClick(box.getButton(QVX_H_TableWidgetBox::BtnDelete), Qt::LeftButton);
    EXPECT_EQ(table->rowCount(), 1);

    // These widgets are declared after the box, so they are destroyed before it and leave its
    // child list; otherwise the box would delete objects on the stack.
    QWidget nested(&box);
    QPushButton inner(&nested);
    QPushButton own("own", &box);
    box.setReadOnly(true);
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_FALSE(add->isEnabled());
    // Read only greys direct child buttons, even one the box did not make, but not a button inside
    // a nested widget.
    EXPECT_FALSE(own.isEnabled());
    EXPECT_TRUE(inner.isEnabled());
    box.setReadOnly(false);
    EXPECT_TRUE(add->isEnabled());
}

TEST(InputTableBox, TheManagerLaysOutOnItsHostAndLeavesWiringToTheCaller) {
    QWidget host;
    auto* table = make_table(1).release();
    QVX_H_TableWidgetManager manager(table, &host, "manager", nullptr);
    EXPECT_EQ(manager.objectName(), "manager");
    manager.createDefaultLayout(true, false);
    QPushButton extra("Extra");
    manager.addWidget(&extra);
    manager.finalize();
    EXPECT_EQ(host.layout(), manager.layout());
    EXPECT_EQ(manager.getLayoutOnButtons()->count(), 5);
    host.show();
    QTest::mouseClick(manager.getButton(QVX_H_TableWidgetBox::BtnNew), Qt::LeftButton);
    // The same click adds a row in a box; the manager connects no command, so the count stays 1.
    EXPECT_EQ(table->rowCount(), 1);

    QPushButton* made = manager.createButton(QVX_H_TableWidgetBox::BtnInsert, true);
    EXPECT_EQ(made->parent(), &host);
    // A button made singly is registered too, so the lookup and the read only switch below both
    // reach it.
    EXPECT_EQ(manager.getButton(QVX_H_TableWidgetBox::BtnInsert), made);
    manager.setReadOnly(true, &host);
    EXPECT_FALSE(made->isEnabled());
    EXPECT_TRUE(table->isReadOnly());
}

// A button, a table or a host widget that the program deletes is neither handed out nor used afterwards, as a
// dialog removes a button it does not want; the rest of the column goes on working.
TEST(InputTableBox, UsesNoWidgetTheProgramDeleted) {
    auto* table = make_table(1).release();
    QVX_H_TableWidgetBox box(table, "Loads", nullptr, "box");
    box.createDefaultLayout(true, true);
    delete box.getButton(QVX_H_TableWidgetBox::BtnDelete);
    EXPECT_EQ(box.getButton(QVX_H_TableWidgetBox::BtnDelete), nullptr);
    QPushButton* add = box.getButton(QVX_H_TableWidgetBox::BtnNew);
    ASSERT_NE(add, nullptr);
    delete table;
    EXPECT_FALSE(box.isReadOnly());
    // With the table gone the box reports itself as not read only, yet the switch still greys the
    // remaining buttons.
    box.setReadOnly(true);
    EXPECT_FALSE(add->isEnabled());
    box.show();
    QTest::mouseClick(add, Qt::LeftButton);

    // The host is held by pointer so that it can go before the manager, taking its child widgets
    // and its layout along.
    auto host = std::make_unique<QWidget>();
    QVX_H_TableWidgetManager manager(make_table(1).release(), host.get(), "manager", nullptr);
    manager.createDefaultLayout(true, true);
    host.reset();
    EXPECT_EQ(manager.getButton(QVX_H_TableWidgetBox::BtnNew), nullptr);
    EXPECT_EQ(manager.layout(), nullptr);
    EXPECT_EQ(manager.getLayoutOnButtons(), nullptr);
    EXPECT_FALSE(manager.isReadOnly()) << "the table went with its host";
    manager.addButton(QVX_H_TableWidgetBox::BtnInsert, true);
    EXPECT_EQ(manager.getButton(QVX_H_TableWidgetBox::BtnInsert), nullptr);
    EXPECT_EQ(manager.createButton(QVX_H_TableWidgetBox::BtnInsert, true), nullptr) << "no host to hold it";
    manager.finalize();
}

// Buttons made for a table that is read only already come greyed, as those of a box made read only later do,
// so that no click changes the table's rows.
TEST(InputTableBox, ButtonsMadeForAReadOnlyTableChangeNoRows) {
    auto* table = make_table(1).release();
    QVX_H_TableWidgetBox box(table, "Loads", nullptr, "box");
    box.setReadOnly(true);
    box.createDefaultLayout(true, true);
    QPushButton* made = box.createButton(QVX_H_TableWidgetBox::BtnInsert, true);
    box.show();
    QPushButton* add = box.getButton(QVX_H_TableWidgetBox::BtnNew);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(made->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(table->rowCount(), 1);
    // With a row selected, Delete would have something to remove, so an unchanged count shows that
    // the greyed button blocked it.
    table->selectRow(0);
    QTest::mouseClick(box.getButton(QVX_H_TableWidgetBox::BtnDelete), Qt::LeftButton);
    EXPECT_EQ(table->rowCount(), 1);
    box.setReadOnly(false);
    // The button was made while greyed but is connected all the same: once enabled, its click
    // takes the table from 1 row to 2.
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(table->rowCount(), 2);
}
