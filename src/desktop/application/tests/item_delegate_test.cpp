/*
 * Paints tables with per-column conditional formats into images and checks the colour of single
 * pixels. A table is filled, sized and switched to conditional formatting, its viewport is grabbed
 * as a QImage, and a probe point inside a cell is sorted into a coarse colour class that the test
 * compares with the expected one. The tests cover the bar and fill formats, values beyond the
 * scale, formatting switched off or limited to a range, and texts that parse to no finite number.
 * An image is a snapshot, so a changed setting shows up only in a new grab.
 */
#include <gtest/gtest.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/table_widget_item.h>
#include <screenshots.h>

#include <QImage>

namespace {

enum class Seen { white, blue, red, other };

// Sorts by margins between channels rather than exact colours, so shades of a gradient still
// count: (150, 150, 255) is blue because 255 > 150 + 60. White is tested first and needs all three
// channels above 235. Red must exceed both other channels, so yellow (255, 255, 0) ends as other.
Seen seen(QRgb pixel) {
    if (qRed(pixel) > 235 && qGreen(pixel) > 235 && qBlue(pixel) > 235)
        return Seen::white;
    if (qBlue(pixel) > qRed(pixel) + 60)
        return Seen::blue;
    if (qRed(pixel) > qBlue(pixel) + 60 && qRed(pixel) > qGreen(pixel) + 60)
        return Seen::red;
    return Seen::other;
}

// Columns of every format over a scale of 10 (the last has no scale); row 0 holds 5, row 1 holds -5.
struct FormattedTable {
    static constexpr int width = 100;
    QVX_QT_TableWidget table{2, 5, nullptr, "formats"};

    FormattedTable() {
        const QVX_QT_TableWidget::Formats formats[] = {QVX_QT_TableWidget::LeftBar, QVX_QT_TableWidget::RightBar,
                                                       QVX_QT_TableWidget::CenterBar, QVX_QT_TableWidget::FillColor,
                                                       QVX_QT_TableWidget::LeftBar};
        for (int column = 0; column < 5; ++column) {
            table.setHorizontalHeaderItem(column, new QVX_QT_TableWidgetItem(QString("c%1").arg(column)));
            table.setFormatInCol(column, formats[column]);
            // Column 4 gets 0 as both minimum and maximum, an empty scale against which no bar
            // length can be worked out; its cells are expected to stay white.
            table.setMinMaxInCol(column, 0, column == 4 ? 0 : 10);
            table.setColumnWidth(column, width);
            table.setItem(0, column, new QTableWidgetItem("5"));
            table.setItem(1, column, new QTableWidgetItem("-5"));
        }
        // Five columns of 100 pixels need 500; the rest leaves room for the row header, so that
        // column 4 still lies within the grabbed viewport.
        table.resize(620, 160);
        table.setConditionalFormatting(true);
    }

    // What the cell shows at `dx` pixels from its left edge, near its top.
    Seen at(const QImage& picture, int row, int column, int dx) const {
        // visualRect() answers in viewport coordinates, so the picture must be a grab of the
        // viewport, not of the whole table with its headers.
        const QRect cell = table.visualRect(table.model()->index(row, column));
        return seen(picture.pixel(cell.left() + dx, cell.top() + 2));
    }
};

TEST(ItemDelegate, DrawsBarsAndFillsByTheColumnsFormat) {
    FormattedTable formatted;
    const QImage picture = formatted.table.viewport()->grab().toImage();
    qvx::testing::save_screenshot(formatted.table, "table_conditional_formats.png");
    // With 5 on a scale of 10, a left bar covers pixel 5 but has ended by pixel 80, while -5 grows
    // from the opposite edge and is seen at 95. In the centre format 5 lies left of the middle
    // (45) and -5 right of it (55). A fill is probed far from one edge, at 90 and at 5.
    const struct {
        int row;
        int column;
        int dx;
        Seen expected;
    } cases[] = {
        {0, 0, 5, Seen::blue},  {0, 0, 80, Seen::white}, {1, 0, 95, Seen::red},  {1, 0, 5, Seen::white},
        {0, 1, 95, Seen::blue}, {0, 1, 5, Seen::white},  {1, 1, 5, Seen::red},   {1, 1, 95, Seen::white},
        {0, 2, 45, Seen::blue}, {0, 2, 55, Seen::white}, {1, 2, 55, Seen::red},  {1, 2, 45, Seen::white},
        {0, 3, 90, Seen::blue}, {1, 3, 5, Seen::red},    {0, 4, 5, Seen::white}, {1, 4, 95, Seen::white},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << "cell " << row.row << "," << row.column << " at " << row.dx);
        EXPECT_EQ(formatted.at(picture, row.row, row.column, row.dx), row.expected);
    }
}

// Scaled without a limit, 50 on a scale of 10 would give a bar of 500 pixels in a cell of 100, and
// 1e12 one of 1e13 pixels, more than a 32-bit int holds.
TEST(ItemDelegate, DrawsAValueBeyondTheScaleAsAFullCellAndNoFurther) {
    QVX_QT_TableWidget table(3, 2, nullptr, "beyond");
    table.setHorizontalHeaderItem(0, new QVX_QT_TableWidgetItem("c0"));
    table.setHorizontalHeaderItem(1, new QTableWidgetItem("c1"));
    table.setFormatInCol(0, QVX_QT_TableWidget::LeftBar);
    table.setMinMaxInCol(0, 0, 10);
    for (int row = 0; row < 3; ++row) {
        table.setItem(row, 0, new QTableWidgetItem(QStringList{"50", "1e12", "-1e12"}[row]));
        // The neighbour has no text and no format, so any colour in it must have spilled over from
        // column 0.
        table.setItem(row, 1, new QTableWidgetItem(""));
    }
    table.setColumnWidth(0, 100);
    table.setColumnWidth(1, 100);
    table.resize(300, 160);
    table.setConditionalFormatting(true);
    const QImage picture = table.viewport()->grab().toImage();
    const auto at = [&](int row, int column, int dx) {
        const QRect cell = table.visualRect(table.model()->index(row, column));
        return seen(picture.pixel(cell.left() + dx, cell.top() + 2));
    };
    // The middle of the cell is reached by a full bar from either edge, so one probe position
    // serves both signs.
    EXPECT_EQ(at(0, 0, 50), Seen::blue);
    EXPECT_EQ(at(1, 0, 50), Seen::blue);
    EXPECT_EQ(at(2, 0, 50), Seen::red);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(at(row, 1, 5), Seen::white) << "the next cell of row " << row;
}

TEST(ItemDelegate, DrawsNothingWhileFormattingIsOffOrOutsideTheRange) {
    FormattedTable formatted;
    formatted.table.setConditionalFormatting(false);
    QImage picture = formatted.table.viewport()->grab().toImage();
    EXPECT_EQ(formatted.at(picture, 0, 0, 5), Seen::white);
    EXPECT_EQ(formatted.at(picture, 1, 3, 5), Seen::white);

    formatted.table.setConditionalFormatting(true);
    // The last argument chooses which side of the range is coloured. With true, column 0 shows 5
    // and hides -5; with false, column 3 does the reverse, so 5 stays white and -5 turns red.
    formatted.table.setRange(0, 0, 10, true);
    formatted.table.setRangeActive(0, true);
    formatted.table.setRange(3, 0, 10, false);
    formatted.table.setRangeActive(3, true);
    picture = formatted.table.viewport()->grab().toImage();
    EXPECT_EQ(formatted.at(picture, 0, 0, 5), Seen::blue) << "inside the range, shown within";
    EXPECT_EQ(formatted.at(picture, 1, 0, 95), Seen::white) << "below the range";
    EXPECT_EQ(formatted.at(picture, 0, 3, 5), Seen::white) << "inside the range, shown outside";
    EXPECT_EQ(formatted.at(picture, 1, 3, 5), Seen::red);
}

// A cell reading "nan" holds no value: no format colours it, in any format, where a fill coloured it as positive.
// Infinities are values beyond every scale, drawn as a full cell of their sign.
TEST(ItemDelegate, ColoursNoCellThatHoldsNoValue) {
    // The order differs from that in FormattedTable: here the fill is column 0 and the right bar
    // column 2, and the probe positions below depend on these indices.
    const QVX_QT_TableWidget::Formats formats[] = {QVX_QT_TableWidget::FillColor, QVX_QT_TableWidget::LeftBar,
                                                   QVX_QT_TableWidget::RightBar, QVX_QT_TableWidget::CenterBar};
    const struct {
        const char* text;
        Seen expected;
    } cells[] = {
        {"nan", Seen::white}, {"-nan", Seen::white}, {"NaN", Seen::white}, {"inf", Seen::blue}, {"-inf", Seen::red}};
    constexpr int rows = static_cast<int>(std::size(cells));
    QVX_QT_TableWidget table(rows, 4, nullptr, "undefined");
    for (int column = 0; column < 4; ++column) {
        table.setHorizontalHeaderItem(column, new QVX_QT_TableWidgetItem(QString("c%1").arg(column)));
        table.setFormatInCol(column, formats[column]);
        table.setMinMaxInCol(column, 0, 10);
        table.setColumnWidth(column, 100);
        for (int row = 0; row < rows; ++row)
            table.setItem(row, column, new QTableWidgetItem(QString::fromLatin1(cells[row].text)));
    }
    table.resize(500, 300);
    table.setConditionalFormatting(true);
    const QImage picture = table.viewport()->grab().toImage();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < rows; ++row) {
            SCOPED_TRACE(::testing::Message() << cells[row].text << " in column " << column);
            const QRect cell = table.visualRect(table.model()->index(row, column));
            // Left and centre bars draw positive values on the left, right bars on the right; each bar is strongest
            // at its anchor: an edge, or the centre.
            const bool positive_left = column != 2;
            // True when the bar is anchored on the left: inf in a left bar, but also -inf in
            // column 2, where both comparisons are false and therefore equal. For a white cell the
            // result goes unused.
            const bool left = (cells[row].expected == Seen::blue) == positive_left;
            const int edge = column == 3 ? 40 : 5;
            // Fills and cells without a value are probed in the middle. Bars are probed close to
            // their anchor: 5 or 95 for the edge formats, 40 or 60 for the centre one, so -inf in
            // column 3 is read at 60.
            const int dx = column == 0 || cells[row].expected == Seen::white ? 50 : left ? edge : 100 - edge;
            EXPECT_EQ(seen(picture.pixel(cell.left() + dx, cell.top() + 2)), cells[row].expected);
        }
    }
}

}  // namespace
