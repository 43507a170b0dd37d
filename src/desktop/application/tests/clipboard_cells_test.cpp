#include "qvx/qt/clipboard_cells.h"

#include <gtest/gtest.h>

namespace {

using qvx::qt::clipboard_cells;
using qvx::qt::clipboard_text;
using qvx::qt::ClipboardCells;
using qvx::qt::pasted_cells;
using qvx::qt::PastedRows;

ClipboardCells cells_of(std::initializer_list<std::initializer_list<const char*>> rows) {
    ClipboardCells cells;
    for (const auto& row : rows) {
        cells.emplace_back();
        for (const char* cell : row) {
            cells.back().push_back(QString::fromUtf8(cell));
        }
    }
    return cells;
}

// What spreadsheets put on the clipboard, and plain text of other programs, read as the cells they show.
TEST(ClipboardCells, ReadsQuotedCellsAsSpreadsheetsWriteThem) {
    struct Row {
        const char* text;
        ClipboardCells cells;
    };
    const Row rows[] = {
        {"", cells_of({{""}})},
        {"a\tb\r\nc\t\n", cells_of({{"a", "b"}, {"c", ""}})},
        {"a\n\n", cells_of({{"a"}, {""}})},
        {"\"a\tb\"\t\"two\nlines\"\n", cells_of({{"a\tb", "two\nlines"}})},
        {"\"say \"\"hi\"\"\"\tx", cells_of({{"say \"hi\"", "x"}})},
        {"\"\"\t\"\"\"\"", cells_of({{"", "\""}})},
        {"\"a\r\nb\"\r\n", cells_of({{"a\r\nb"}})},
        // Quotes that do not enclose a whole cell are the cell's own.
        {"5\" pipe\t\"open\tx", cells_of({{"5\" pipe", "\"open", "x"}})},
        {"\"ab\"c\td", cells_of({{"\"ab\"c", "d"}})},
        {"\"never closed\nnext", cells_of({{"\"never closed"}, {"next"}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(clipboard_cells(QString::fromUtf8(row.text)), row.cells);
    }
}

TEST(ClipboardCells, AnyCellTextComesBackAsItWas) {
    const ClipboardCells cells = cells_of(
        {{"plain", "a\tb", "\"", "\"quoted\""}, {"", "two\nlines", "cr\r", "5\" pipe"}, {"ü😀", "\r\n", "\"\"", " "}});
    const QString text = clipboard_text(cells);
    EXPECT_TRUE(text.startsWith(QStringLiteral("plain\t\"a\tb\"\t\"\"\"\"\t\"\"\"quoted\"\"\"\n")));
    EXPECT_EQ(clipboard_cells(text), cells);
}

// A single cell copied alone pastes back as it was, also where its copy is quoted; other single texts are
// taken as they are written.
TEST(ClipboardCells, ASingleCellPastesBackAsItWasCopied) {
    for (const char* cell : {"\"quoted\"", "\"", "\"\"", "cr\r", "a\tb", "two\nlines", "plain"}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(pasted_cells(clipboard_text(cells_of({{cell}}))), cells_of({{cell}}));
    }
    for (const char* text : {"5\" pipe\n", "\"open", "\"ab\"c"}) {
        SCOPED_TRACE(text);
        QString single = QString::fromUtf8(text);
        EXPECT_EQ(pasted_cells(single), ClipboardCells{{single.remove(QLatin1Char('\n'))}});
    }
}

// A paste reads a text one row at a time; a copy of the reader reads ahead and leaves the original where it was.
TEST(ClipboardCells, ReadsAPasteRowByRow) {
    PastedRows rows(QStringLiteral("a\t\"b\nc\"\r\nd\n"));
    PastedRows ahead = rows;
    EXPECT_EQ(ahead.next(), cells_of({{"a", "b\nc"}}).front());
    EXPECT_FALSE(ahead.atEnd());
    EXPECT_EQ(ahead.next(), cells_of({{"d"}}).front());
    EXPECT_TRUE(ahead.atEnd());
    EXPECT_EQ(ahead.next(), std::nullopt);
    EXPECT_EQ(rows.next(), cells_of({{"a", "b\nc"}}).front()) << "the original reads from its start";

    PastedRows wide(QStringLiteral("a\t\"b\tc\"\td\ne"));
    EXPECT_EQ(wide.next(2), cells_of({{"a", "b\tc"}}).front()) << "the cells past the first two read over";
    EXPECT_EQ(wide.cellsOfLastRow(), 3u);
    EXPECT_EQ(wide.next(2), cells_of({{"e"}}).front());

    PastedRows single(QStringLiteral("\"quoted\"\n"));
    EXPECT_EQ(single.next(), cells_of({{"quoted"}}).front());
    EXPECT_TRUE(single.atEnd());
}

}  // namespace
