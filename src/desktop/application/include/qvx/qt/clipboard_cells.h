#pragma once
// Table cells as tab-separated clipboard text, written and read as spreadsheets exchange them, so that a
// cell holding a tab, a line break or a double quote comes back as the one cell it was.

#include <QString>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace qvx::qt {

/// Rows of cell texts.
using ClipboardCells = std::vector<std::vector<QString>>;

/// The cell as it goes between tabs: in double quotes, each quote in it doubled, where it holds a tab, a line
/// feed or a carriage return or starts with a quote; else as it is.
QString clipboard_cell_text(const QString& cell);

/// The rows as clipboard text: cells joined by tabs, each row, the last one included, ended by a line feed.
QString clipboard_text(const ClipboardCells& rows);

/// Clipboard text as rows of cells: rows end at a line feed or a carriage return and line feed, cells at a
/// tab, and the line end that closes the text starts no further row. A cell that starts with a double quote
/// runs to the quote that closes it, tabs and line breaks included, and reads "" as one quote; a quote that
/// does not close right before a tab, a line end or the end of the text leaves the cell as it is written.
/// An empty text is one row of one empty cell.
ClipboardCells clipboard_cells(const QString& text);

/// Clipboard text as a paste takes it: a text with no tab and no line break but the line end that may close it
/// is one cell without that line end, quotes and all unless the whole text is one quoted cell, as one cell
/// copied alone is written; any other text is read as `clipboard_cells` reads it.
ClipboardCells pasted_cells(const QString& text);

/// Clipboard text read one row at a time, as `pasted_cells` reads it whole, so that a paste reads no more of
/// a large text than the rows it fills. A copy goes on from where the original stands.
class PastedRows {
  public:
    explicit PastedRows(QString text);

    /// The next row, of its first `most` cells: the others are read over, not kept, so that one long line
    /// costs no more than the cells a paste fills. None once every row is read. A text has at least one row.
    std::optional<std::vector<QString>> next(std::size_t most = std::numeric_limits<std::size_t>::max());
    /// How many cells the row read last has, those read over included.
    std::size_t cellsOfLastRow() const { return cells_of_last_row_; }
    /// Whether every row is read.
    bool atEnd() const { return at_ > text_.size(); }

  private:
    QString text_;
    // Where the next row starts; past the end once the last row is read.
    int at_ = 0;
    // The text is one cell, taken whole.
    bool single_ = false;
    std::size_t cells_of_last_row_ = 0;
};

}  // namespace qvx::qt
