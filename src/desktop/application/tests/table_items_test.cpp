/*
 * Checks the format data that table items carry, first on single items and then through the
 * table's column calls, which are expected to reach the item in the column's header. Two helpers
 * work as a pair: one asserts the format a new item starts with, the other moves an item away from
 * it, so that a clone or an assignment can be told from a fresh item. The scaling test puts cell
 * texts in and reads the resulting minimum and maximum back from the header item.
 */
#include <gtest/gtest.h>
#include <qvx/qt/table_header_item.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/table_widget_item.h>

#include <memory>

namespace {

// Serves for a new item and for a clone alike, so a changed default of the class has one place to
// be changed here.
void expect_initial_format(const QVX_QT_TableWidgetItem& item) {
    EXPECT_EQ(item.getMin(), 0);
    EXPECT_EQ(item.getMax(), 0);
    EXPECT_EQ(item.getRangeMin(), 0);
    EXPECT_EQ(item.getRangeMax(), 0);
    EXPECT_TRUE(item.getUseMin());
    EXPECT_TRUE(item.getUseMax());
    EXPECT_FALSE(item.isRangeActive());
    EXPECT_FALSE(item.getShowWithInRange());
    EXPECT_EQ(item.getFormat(), QVX_QT_TableWidget::NoFormat);
    EXPECT_EQ(item.getColorPos(), QColor(0, 0, 255, 150));
    EXPECT_EQ(item.getColorNeg(), QColor(Qt::red));
}

// Each value differs from the initial one, so a setting that is lost or reset shows up. The use of
// the maximum is left as it was.
void format(QVX_QT_TableWidgetItem& item) {
    item.setMinMax(-3, 9);
    item.setRange(1, 4, true);
    item.setRangeActive(true);
    item.setUseMin(false);
    item.setFormat(QVX_QT_TableWidget::RightBar);
    item.setColor(Qt::green, Qt::black);
}

TEST(TableWidgetItem, CopiesKeepTheTextAndStartTheFormatAfresh) {
    QVX_QT_TableWidgetItem item("12.5");
    expect_initial_format(item);
    format(item);
    EXPECT_EQ(item.getMax(), 9);
    EXPECT_EQ(item.getRangeMax(), 4);
    EXPECT_TRUE(item.getShowWithInRange());
    EXPECT_FALSE(item.getUseMin());

    const std::unique_ptr<QTableWidgetItem> copy(item.clone());
    EXPECT_EQ(copy->text(), "12.5");
    // The cast to a reference throws std::bad_cast if clone() made a plain QTableWidgetItem, so
    // the type of the copy is checked along with its format.
    expect_initial_format(dynamic_cast<const QVX_QT_TableWidgetItem&>(*copy));

    // Assignment differs from clone(): the format comes along with the text, here a minimum of -3
    // and the right bar.
    QVX_QT_TableWidgetItem assigned("other");
    assigned = item;
    EXPECT_EQ(assigned.text(), "12.5");
    EXPECT_EQ(assigned.getFormat(), QVX_QT_TableWidget::RightBar);
    EXPECT_EQ(assigned.getColorPos(), QColor(Qt::green));
    EXPECT_EQ(assigned.getMin(), -3);
}

TEST(TableWidgetItem, EnablesOnlyTogetherWithEditing) {
    QVX_QT_TableWidgetItem item("x");
    item.setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    // Disabling takes the editable flag away as well and leaves the selectable one; enabling
    // brings both back.
    item.setEnabled(false);
    EXPECT_EQ(item.flags(), Qt::ItemIsSelectable);
    item.setEnabled(true);
    EXPECT_EQ(item.flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    EXPECT_EQ(item.tableWidget(), nullptr);
}

TEST(TableHeaderItem, KeepsItsIdButRefusesMinusOne) {
    QVX_QT_TableHeaderItem title(7, "As", "Area of steel", Qt::AlignRight);
    EXPECT_EQ(title.toolTip(), "Area of steel");
    EXPECT_EQ(title.textAlignment(), static_cast<int>(Qt::AlignRight));
    EXPECT_FALSE(title.setId(-1));
    EXPECT_EQ(title.getId(), 7);
    // Another negative id is taken, so -1 is refused as a single value and not for its sign.
    EXPECT_TRUE(title.setId(-99999));
    EXPECT_EQ(title.getId(), -99999);
    const QVX_QT_TableHeaderItem copy(title);
    EXPECT_EQ(copy.getId(), -99999);
    EXPECT_EQ(copy.text(), "As");
    EXPECT_EQ(QVX_QT_TableHeaderItem(3).getId(), 3);
}

QVX_QT_TableWidgetItem& column_format(QVX_QT_TableWidget& table, int column) {
    return dynamic_cast<QVX_QT_TableWidgetItem&>(*table.horizontalHeaderItem(column));
}

TEST(TableWidget, KeepsAColumnsFormatInItsHeaderItem) {
    QVX_QT_TableWidget table(1, 2, nullptr, "t");
    table.setHorizontalHeaderItem(0, new QVX_QT_TableWidgetItem("As"));
    table.setHorizontalHeaderItem(1, new QTableWidgetItem("plain"));
    QVX_QT_TableWidgetItem& title = column_format(table, 0);

    // Where the bounds have both signs, the larger magnitude sets the maximum: -8 and 5 give 8,
    // while -2 and 5 keep 5.
    table.setMinMaxInCol(0, -8, 5);
    EXPECT_EQ(title.getMin(), -8);
    EXPECT_EQ(title.getMax(), 8);
    table.setMinMaxInCol(0, -2, 5);
    EXPECT_EQ(title.getMax(), 5);
    table.setFormatInCol(0, QVX_QT_TableWidget::FillColor);
    table.setRange(0, 1, 2, true);
    table.setRangeActive(0, true);
    table.setUseMin(0, false);
    table.setUseMax(0, false);
    table.setColorInCol(0, Qt::green, Qt::yellow);
    EXPECT_EQ(title.getFormat(), QVX_QT_TableWidget::FillColor);
    EXPECT_EQ(title.getRangeMin(), 1);
    EXPECT_TRUE(title.isRangeActive() && title.getShowWithInRange());
    EXPECT_FALSE(title.getUseMin() || title.getUseMax());
    EXPECT_EQ(title.getColorNeg(), QColor(Qt::yellow));

    for (const int column : {1, 5})
        table.setFormatInCol(column, QVX_QT_TableWidget::CenterBar);  // no format item: nothing happens
}

TEST(TableWidget, ScalesAColumnToItsValues) {
    // The minimum is 0 where no value is negative; otherwise both bounds take the largest
    // magnitude, so 2 and -9.5 give -9.5 and 9.5. A missing item and a text such as "x" are passed
    // over.
    const struct {
        QStringList values;  // "-" for a row without item
        double min;
        double max;
    } cases[] = {
        {{"3", "-7", "5"}, -7, 7},
        {{"2", "4"}, 0, 4},
        {{"2", "-", "x", "-9.5"}, -9.5, 9.5},
        // A value that is not finite has no place on a scale: it would shrink every bar to nothing.
        {{"3", "inf", "-7", "nan", "-inf", "1e999"}, -7, 7},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.values.join(' ').toStdString());
        QVX_QT_TableWidget table(row.values.size(), 1, nullptr, "t");
        table.setHorizontalHeaderItem(0, new QVX_QT_TableWidgetItem("As"));
        for (int i = 0; i < row.values.size(); ++i) {
            if (row.values[i] != "-")
                table.setItem(i, 0, new QTableWidgetItem(row.values[i]));
        }
        // The current row must hold an item for the column to be scaled, as the last check of this
        // test shows.
        table.setCurrentCell(0, 0);
        table.updateMinMax(0);
        EXPECT_EQ(column_format(table, 0).getMin(), row.min);
        EXPECT_EQ(column_format(table, 0).getMax(), row.max);
    }

    QVX_QT_TableWidget table(2, 1, nullptr, "t");
    table.setHorizontalHeaderItem(0, new QVX_QT_TableWidgetItem("As"));
    table.setItem(0, 0, new QTableWidgetItem("5"));
    table.setCurrentCell(1, 0);
    table.updateMinMax(0);
    EXPECT_EQ(column_format(table, 0).getMax(), 0) << "the current row has no item";
}

}  // namespace
