#include "qvx/h/echo_table.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QRadioButton>
#include <QTest>

#include "../tests/library/qstring_printing.h"
#include "qvx/h/table_items.h"
#include "qvx/qt/menu.h"

namespace {

using Value = QVX_H_EchoRowData::DefaultOutputValue;

QVX_H_EchoRowData option(const QString& keyword, int defaultIndex, int language = 0) {
    QStringList texts, words;
    for (const Value value : {QVX_H_EchoRowData::NoOutput, QVX_H_EchoRowData::NormalOutput,
                              QVX_H_EchoRowData::ExtendedOutput, QVX_H_EchoRowData::DefaultOutput})
        QVX_H_EchoRowData::getDralixData(value, language, texts, words);
    return {"Option " + keyword, keyword, texts, words, defaultIndex};
}

int choice_of(QVX_H_EchoTable& table, int row) {
    return dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(table.item(row, 1))->getCurrentId();
}

}  // namespace

TEST(EchoTable, StandardChoicesHaveTheirWordsInBothLanguages) {
    const std::tuple<int, const char*, const char*, const char*, const char*> rows[] = {
        {0, "No output", "NEIN", "NO", ""},        {1, "Normal output", "JA", "YES", ""},
        {2, "Full output", "VOLL", "FULL", ""},    {3, "Extended output", "EXTR", "EXTR", "EXTR"},
        {4, "Default output", "", "", ""},         {5, "Print table", "JA", "YES", ""},
        {6, "Do not print table", "NEIN", "NO", ""}, {7, "", "", "", ""},
    };
    for (const auto& [value, text, german, english, other] : rows) {
        SCOPED_TRACE(value);
        const auto choice = static_cast<Value>(value);
        EXPECT_EQ(QVX_H_EchoRowData::getValueString(choice), text);
        EXPECT_EQ(QVX_H_EchoRowData::getValue(choice, 0), german);
        EXPECT_EQ(QVX_H_EchoRowData::getValue(choice, 1), english);
        EXPECT_EQ(QVX_H_EchoRowData::getValue(choice, 2), other);
    }
}

TEST(EchoTable, TurnsTheChoiceIntoEchoLines) {
    QWidget host;
    QVX_H_Echo echo(&host, {option("K1", 0), option("K2", 0)}, nullptr);
    QVX_H_EchoTable& table = *echo.getEchoTable();
    EXPECT_EQ(table.objectName(), "TableOutput");
    EXPECT_EQ(table.item(1, 0)->text(), "Option K2");
    EXPECT_EQ(table.item(1, 1)->text(), "No output");
    EXPECT_TRUE(table.isEnabled());

    QTest::mouseClick(host.findChild<QRadioButton*>("rbNo"), Qt::LeftButton);
    EXPECT_EQ(echo.getDralix(0), "ECHO K1 NEIN\nECHO K2 NEIN\n");
    EXPECT_EQ(echo.getDralix(1), "ECHO K1 NO\nECHO K2 NO\n");
    EXPECT_FALSE(table.isEnabled());
    echo.setEchoType(QVX_H_Echo::FullOutput);
    EXPECT_EQ(echo.getDralix(0), "ECHO K1 VOLL\nECHO K2 VOLL\n");
    EXPECT_EQ(echo.getDralix(1), "ECHO K1 FULL\nECHO K2 FULL\n");

    // Manual choices: the default choice writes no line, the extended one its word.
    echo.setEchoType(QVX_H_Echo::Manually);
    dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(table.item(0, 1))->setCurrentId(3);
    dynamic_cast<QVX_H_TwSimpleComboBoxItem*>(table.item(1, 1))->setCurrentId(2);
    EXPECT_EQ(echo.getDralix(1), "ECHO K2 EXTR\n");
}

TEST(EchoTable, KeepsTheChoicesAsATaggedText) {
    QWidget host;
    QVX_H_Echo echo(&host, {option("K1", 1), option("K2", 0)}, nullptr);
    EXPECT_EQ(echo.writeXMLstring(), " table_data(K1|1;K2|0;) radio_id(0)");

    QWidget other;
    QVX_H_Echo read(&other, {option("K1", 0), option("K2", 0)}, nullptr);
    read.readXMLstring(" table_data(K2|2;K1|1;) radio_id(2)");
    EXPECT_EQ(choice_of(*read.getEchoTable(), 0), 1);
    EXPECT_EQ(choice_of(*read.getEchoTable(), 1), 2);
    EXPECT_EQ(read.getOutputType(), QVX_H_Echo::FullOutput);
    EXPECT_FALSE(read.getEchoTable()->isEnabled());

    // A malformed entry ends the reading; a malformed type leaves the buttons.
    read.readXMLstring(" table_data(K1|3;K2;K1|0;) radio_id(x)");
    EXPECT_EQ(choice_of(*read.getEchoTable(), 0), 3);
    EXPECT_EQ(choice_of(*read.getEchoTable(), 1), 2);
    EXPECT_EQ(read.getOutputType(), QVX_H_Echo::FullOutput);
    // A choice that is no number leaves the row's choice as it was.
    read.readXMLstring(" table_data(K1|x;K2|;)");
    EXPECT_EQ(choice_of(*read.getEchoTable(), 0), 3);
    EXPECT_EQ(choice_of(*read.getEchoTable(), 1), 2);
    // So does a choice that the row does not offer: the table shows what the input text says.
    read.readXMLstring(" table_data(K1|4;K2|-1;)");
    EXPECT_EQ(choice_of(*read.getEchoTable(), 0), 3);
    EXPECT_EQ(choice_of(*read.getEchoTable(), 1), 2);
    EXPECT_EQ(read.getEchoTable()->item(0, 1)->text(), "Default output");
    // A type that no button has is malformed too.
    read.setEchoType(QVX_H_Echo::Manually);
    read.readXMLstring(" radio_id(7)");
    EXPECT_EQ(read.getOutputType(), QVX_H_Echo::Manually);
    EXPECT_TRUE(read.getEchoTable()->isEnabled());
}

TEST(EchoTable, SavedAsAnyTableItWritesTheTableTextForm) {
    QVX_H_EchoTable table(nullptr, "echo", {option("K1", 1)});
    const QVX_QT_TableWidget& anyTable = table;
    EXPECT_TRUE(anyTable.writeXMLstring().startsWith("\n echo(\n(TableInfo)"));
    EXPECT_EQ(table.writeXMLstring(), "K1|1;");
}

TEST(EchoTable, ARefilledTableWritesTheRowsItShows) {
    QVX_H_EchoTable table(nullptr, "echo", {option("K1", 0), option("K2", 1)});
    table.setVector({option("K3", 2)});
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.writeXMLstring(), "K3|2;");
    EXPECT_EQ(table.getDralix(false, ""), "ECHO K3 EXTR\n");
    table.setVector({});
    EXPECT_EQ(table.writeXMLstring(), "");
    EXPECT_EQ(table.getDralix(true, "NO"), "");
}

// Each row is one option with choices of its own, taken by the input text in the rows' order. What the user does
// through the table's menu keeps every choice with its option: a choice filled down reaches only the rows that
// offer it, and no row can be added or deleted, which would give a choice to another option's keyword.
TEST(EchoTable, KeepsEveryChoiceWithItsOwnOption) {
    QStringList texts, words;
    for (const Value value : {QVX_H_EchoRowData::PrintTable, QVX_H_EchoRowData::DoNotPrintTable})
        QVX_H_EchoRowData::getDralixData(value, 0, texts, words);
    QWidget host;
    QVX_H_Echo echo(&host, {option("K1", 2), {"Table", "K2", texts, words, 0}, option("K3", 0)}, nullptr);
    QVX_H_EchoTable& table = *echo.getEchoTable();
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const auto click = [&table](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(table.viewport(), Qt::LeftButton, modifiers, table.visualItemRect(table.item(row, 1)).center());
    };
    click(0, Qt::NoModifier);
    click(2, Qt::ShiftModifier);
    QStringList entries;
    for (QAction* action : table.getContextMenu()->actions())
        entries << action->text();
    EXPECT_FALSE(entries.contains("New"));
    EXPECT_FALSE(entries.contains("Delete"));
    for (QAction* action : table.getContextMenu()->actions())
        if (action->text() == "Fill down") action->trigger();
    EXPECT_EQ(choice_of(table, 1), 0);
    EXPECT_EQ(table.item(1, 1)->text(), "Print table");
    EXPECT_EQ(choice_of(table, 2), 2);
    EXPECT_EQ(echo.getDralix(0), "ECHO K1 EXTR\nECHO K2 JA\nECHO K3 EXTR\n");
}

// A row whose default is none of its choices starts without a choice, not with the choice of the row before it,
// which it starts as a copy of: it writes no line and keeps no choice in the stored text.
TEST(EchoTable, ARowWhoseDefaultItDoesNotOfferStartsWithoutAChoice) {
    QVX_H_EchoTable table(nullptr, "echo", {option("K1", 1), option("K2", 7), option("K3", -1)});
    EXPECT_EQ(table.item(1, 1)->text(), "");
    EXPECT_EQ(table.item(2, 1)->text(), "");
    EXPECT_EQ(table.getDralix(false, ""), "ECHO K1 JA\n");
    EXPECT_EQ(table.writeXMLstring(), "K1|1;K2|-99999;K3|-99999;");
}
