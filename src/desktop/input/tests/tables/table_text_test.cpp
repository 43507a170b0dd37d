/*
 * Checks the text form in which a table stores its cells, by writing tables to text and reading
 * them back. Most tests fill one table, pass its text to readXMLstring of a second table or of the
 * same one, and compare the cells by column id. The first test pins the exact text, so a change of
 * the format shows up there. The others cover reordered columns, broken input, cell texts that
 * contain the format's own markers, and a state text shared with another control.
 */
#include <gtest/gtest.h>

#include "../tests/library/qstring_printing.h"
#include "table_fixture.h"

#include <qvx/qt/line_edit.h>

using namespace qvx::h::testing;

namespace {

// Each cell is written as column id, payload and item kind, joined by "==". The second row holds a
// number only: its check and combo cells have no item and so leave no trace in the text.
const QString example =
    "\n loads(\n(TableInfo) QVX_H_TableWidgetVersion(1) NumRows(2) NumCols(3)(EndeTableInfo)\n"
    "10==2.5==ITEM_SimpleLE (CELL_END) 11====0==1==2==ITEM_SimpleCheck (CELL_END) 12==3==ITEM_SimpleCombo "
    "(CELL_END)  (LINE_END)\n"
    "10==4==ITEM_SimpleLE (CELL_END)  (LINE_END)\n)";

// Leaves the check and combo cells of row 1 without items on purpose, to match the short second
// row of the example text.
void fill_example(QVX_H_TableWidget& table) {
    table.setLineEditItemValue(0, number_id, 2.5);
    table.setCheckBoxItemChecked(0, check_id, true);
    // The item is made from this table's own header, since a column refuses items that are not
    // linked to it.
    table.setItemOnColId(0, combo_id, new QVX_H_TwSimpleComboBoxItem(table.horizontalHeaderItemOnColId(combo_id), 3));
    table.setLineEditItemValue(1, number_id, 4);
}

/// Each cell's payload by row and column id, as the table shows them.
std::vector<QString> cells_by_id(QVX_H_TableWidget& table) {
    std::vector<QString> cells;
    for (int row = 0; row < table.rowCount(); ++row)
        for (const int id : {number_id, check_id, combo_id}) {
            // Looked up by id, so the result has the same order however the columns are arranged.
            // A missing item gives "-", which keeps it apart from an item with an empty payload.
            auto* cell = dynamic_cast<QVX_H_TwItem*>(table.item(row, table.getColumnNumber(id)));
            cells.push_back(cell ? cell->writeXmlString() : QString("-"));
        }
    return cells;
}

}  // namespace

TEST(InputTableText, WritesEachCellUnderItsColumnId) {
    const auto table = make_table(2);
    fill_example(*table);
    EXPECT_EQ(table->writeXMLstring(), example);
}

TEST(InputTableText, ReadsCellsBackUnderTheirIdsWhereverTheColumnsStand) {
    const auto written = make_table(2);
    fill_example(*written);
    const std::vector<QString> expected = cells_by_id(*written);
    for (const std::vector<int>& order :
         {std::vector<int>{number_id, check_id, combo_id}, std::vector<int>{combo_id, number_id, check_id}}) {
        // Starts without rows, so the two rows expected below can only come from the text.
        const auto read = make_table(0, order);
        // The leading part belongs to another name; the table has to find its own "loads" part
        // behind it.
        read->readXMLstring("other(x)" + example);
        EXPECT_EQ(read->rowCount(), 2);
        EXPECT_EQ(cells_by_id(*read), expected);
    }
}

TEST(InputTableText, ACellOfAnEmptyTextReadsBackEmpty) {
    const auto table = make_table(1, {number_id, text_id});
    table->setLineEditItemString(0, text_id, "Support A");
    const auto other = make_table(1, {number_id, text_id});
    other->readXMLstring(table->writeXMLstring());
    EXPECT_EQ(other->getLineEditItemString(0, text_id), "Support A");
    table->setLineEditItemString(0, text_id, "");
    // Nothing stands between the two "==", yet the cell is written. Were it left out, the other
    // table would keep "Support A", because reading leaves unmentioned cells alone.
    EXPECT_TRUE(table->writeXMLstring().contains("13====ITEM_SimpleLE"));
    other->readXMLstring(table->writeXMLstring());
    EXPECT_EQ(other->getLineEditItemString(0, text_id), "");
}

TEST(InputTableText, MalformedTextsChangeOnlyWhatTheyName) {
    const auto table = make_table(2);
    fill_example(*table);
    const QString before = table->writeXMLstring();
    // In turn: no text at all, a table info that is never closed, and a part under another name.
    // The first 8 characters of the example are the line break, the space and "loads(", so mid(8)
    // starts right behind the bracket.
    const QString broken[] = {
        "",
        " loads((TableInfo) NumRows(5) 10==9==ITEM_SimpleLE (CELL_END)  (LINE_END)\n)",
        " other(" + example.mid(8),
    };
    for (const QString& text : broken) {
        table->readXMLstring(text);
        EXPECT_EQ(table->writeXMLstring(), before) << text.toStdString();
    }
    // Rows follow the line ends, whatever NumRows says; unknown ids, bad ids and bare entries are passed over,
    // and cells the text does not mention keep their items.
    table->readXMLstring(
        " loads((TableInfo) NumRows(9)(EndeTableInfo)\n10==8==ITEM_SimpleLE (CELL_END) 99==1==ITEM_SimpleLE "
        "(CELL_END) x==2==ITEM_SimpleLE (CELL_END) 12==ITEM_SimpleCombo (CELL_END)  (LINE_END)\n"
        " (LINE_END)\n)");
    EXPECT_EQ(table->rowCount(), 2);
    // Row 0 goes from 2.5 to 8 and ignores the 2 offered under the id x. The second line is empty,
    // so row 1 keeps its 4.
    EXPECT_EQ(numbers(*table), (std::vector<double>{8, 4}));
    EXPECT_EQ(table->itemOnColId(0, combo_id)->text(), "three");
    bool checked = false;
    EXPECT_TRUE(table->isCheckBoxItemChecked(0, check_id, checked));
    EXPECT_TRUE(checked);
}

TEST(InputTableText, PlainColumnsKeepTextsAndColumnsWithoutIdAreLeftOut) {
    QVX_H_TableWidget table(1, 2, nullptr, "plain");
    // Only column 0 gets a header with an id. Column 1 stays without one, so its "no id" cell must
    // not appear between "free" and the line end.
    table.setHorizontalHeaderItem(0, new QVX_H_TwHeaderItem(5, "Note", "", true, centred));
    table.setItem(0, 0, new QTableWidgetItem("free"));
    table.setItem(0, 1, new QTableWidgetItem("no id"));
    const QString text = table.writeXMLstring();
    EXPECT_TRUE(text.contains("\n5==free==ITEM_UNKNOWN (CELL_END)  (LINE_END)\n)"));
    QVX_H_TableWidget read(0, 2, nullptr, "plain");
    read.setHorizontalHeaderItem(0, new QVX_H_TwHeaderItem(5, "Note", "", true, centred));
    read.readXMLstring(text);
    ASSERT_NE(read.item(0, 0), nullptr);
    EXPECT_EQ(read.item(0, 0)->text(), "free");
}

TEST(InputTableText, TextsHoldingTheFormsMarkersComeBackAsTheyWere) {
    const QString texts[] = {"B) end", "(EndeTableInfo)", "x==y", "a (LINE_END)\nb", "c (CELL_END) d", "ends=",
                             "50%28", "((", "%"};
    const std::vector<int> ids = {number_id, text_id, check_id};
    // One row more than there are texts: the last one holds just the number 99 and shows that
    // reading got past all the awkward texts to the end.
    const auto table = make_table(std::size(texts) + 1, ids);
    for (int row = 0; row < static_cast<int>(std::size(texts)); ++row) {
        table->setLineEditItemValue(row, number_id, row);
        table->setLineEditItemString(row, text_id, texts[row]);
        // The check item carries the same text as its label, so both kinds of payload are tested
        // with each marker.
        table->setItemOnColId(row, check_id, new QVX_H_TwSimpleCheckBoxItem(Qt::Checked, true, texts[row], true));
    }
    table->setLineEditItemValue(std::size(texts), number_id, 99);
    const auto read = make_table(0, ids);
    // Foreign parts stand on both sides, so a bracket inside a cell must neither end the table's
    // part early nor stretch it into "after(y)".
    read->readXMLstring("other(x)" + table->writeXMLstring() + " after(y)");
    ASSERT_EQ(read->rowCount(), table->rowCount());
    for (int row = 0; row < static_cast<int>(std::size(texts)); ++row) {
        SCOPED_TRACE(texts[row].toStdString());
        EXPECT_EQ(read->getLineEditItemString(row, text_id), texts[row]);
        EXPECT_EQ(read->itemOnColId(row, check_id)->text(), texts[row]);
    }
    EXPECT_EQ(numbers(*read).back(), 99);
}

TEST(InputTableText, TablesWrittenBeforeReadAsTheyDid) {
    // A text that looks escaped is kept as it stands in a table of the first version.
    const auto read = make_table(0, {number_id, text_id});
    // Percent decoding would turn this cell into "50( )"; in a text of version 1 it has to stay
    // literal.
    read->readXMLstring(" loads((TableInfo) QVX_H_TableWidgetVersion(1)(EndeTableInfo)\n13==50%28 %29==ITEM_SimpleLE "
                        "(CELL_END)  (LINE_END)\n)");
    ASSERT_EQ(read->rowCount(), 1);
    EXPECT_EQ(read->getLineEditItemString(0, text_id), "50%28 %29");
}

// A dialog saves the table's text and the parts of its other controls in one state text: a cell typed to look
// like another control's part stays the cell's text and leaves that control as it was saved.
TEST(InputTableText, TypedCellsLookingLikeAnotherControlsPartRestoreOnlyThemselves) {
    for (const char* typed : {"x b_edit(evil)", "Note: b_edit(x) (y)", "f(x) = 2"}) {
        SCOPED_TRACE(typed);
        const auto table = make_table(1, {number_id, text_id});
        QVX_QT_LineEdit other(nullptr, "b");
        table->show();
        table->setCurrentCell(0, 1);
        // Opens the real cell editor, so the text takes the way of a user's typing, and Return
        // commits it to the cell.
        table->edit(table->model()->index(0, 1));
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->model()->index(0, 1)));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_EQ(table->getLineEditItemString(0, text_id), typed);
        QTest::keyClicks(&other, "saved");
        // The table's part comes first, so a look-alike inside the cell stands ahead of the line
        // edit's real part in the state.
        const QString state = table->writeXMLstring() + other.writeXMLstring();

        // Both controls are changed before reading; otherwise a read that did nothing would pass.
        other.setText("changed");
        table->setLineEditItemString(0, text_id, "changed");
        other.readXMLstring(state);
        table->readXMLstring(state);
        EXPECT_EQ(other.text(), "saved") << state.toStdString();
        EXPECT_EQ(table->getLineEditItemString(0, text_id), typed) << state.toStdString();
    }
}
