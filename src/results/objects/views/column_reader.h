#pragma once

// Reading one column of a view for runs of lines straight from the runs of cells the view hands out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "qvx/dbo/result.h"

namespace qvx::dbo::views {

/// The characters a text cell holds for each word of its column's value length.
constexpr int characters_per_word = 4;

/// The whole text of the text cell of `column` on `line` of `view`, as the view shows it.
inline std::string cell_text(QVX_DBO_Result& view, int line, const QVX_DBO_ColumnProp& column) {
    std::string text(static_cast<std::size_t>(std::max(column.getLenVal(), 1) * characters_per_word) + 1, '\0');
    view.getValueText(text.data(), static_cast<int>(text.size()), line, column);
    text.resize(text.find('\0'));
    return text;
}

/// `getValue` of one column for many lines, at one virtual call a run of cells rather than one a cell. Lines may
/// come in any order; ascending lines make the fewest calls. The view and the column must outlive the reader,
/// and the view must not be read again while the reader is in use.
class ColumnReader {
  public:
    ColumnReader(QVX_DBO_Result& view, const QVX_DBO_ColumnProp& column) : view_(&view), column_(&column) {}

    /// The values of the lines from `first` on, one a line into `values`, as `getValue` gives them.
    void read(int first, std::span<dboReadVal> values) {
        const bool scaled = column_->getDim() > 0;
        for (std::size_t done = 0; done < values.size();) {
            const int line = first + static_cast<int>(done);
            if (!covers(line) && !fetch(line)) {
                values[done++] = dboReadVal::undefined();
                continue;
            }
            const std::size_t offset = static_cast<std::size_t>(line - first_);
            const std::size_t count = std::min(values.size() - done, static_cast<std::size_t>(run_.count) - offset);
            for (std::size_t k = 0; k < count; ++k) {
                const dboReadVal& cell = run_.cells[static_cast<std::ptrdiff_t>(offset + k) * run_.stride];
                values[done + k] = scaled ? QVX_DBO_Result::inUnit(cell, *column_) : cell;
            }
            done += count;
        }
    }

    /// The values of the lines from `first` on, as many as `buffer` holds, as `getValue` gives them: the cells
    /// where the view holds them when one run of its cells holds them all and they need no unit factor, else
    /// copied into `buffer`.
    dboCellRun values(int first, std::span<dboReadVal> buffer) {
        const int count = static_cast<int>(buffer.size());
        if (column_->getDim() <= 0 && (covers(first) || fetch(first)) && covers(first + count - 1)) {
            return cells(first, count);
        }
        read(first, buffer);
        return {buffer.data(), 1, count};
    }

    /// The cells of `count` lines from `first` on, when the run last read holds them all; else an empty run.
    dboCellRun cells(int first, int count) const {
        if (!covers(first) || !covers(first + count - 1)) {
            return {};
        }
        return {run_.cells + static_cast<std::ptrdiff_t>(first - first_) * run_.stride, run_.stride, count};
    }

  private:
    bool covers(int line) const { return line >= first_ && std::int64_t{line} - first_ < run_.count; }

    /// Asks the view for the run from `line` on; false when it hands out no cells.
    bool fetch(int line) {
        run_ = view_->getCellRun(line, *column_);
        first_ = line;
        if (run_.count < 1 || !run_.cells) {
            run_ = {};
            return false;
        }
        return true;
    }

    QVX_DBO_Result* view_;
    const QVX_DBO_ColumnProp* column_;
    dboCellRun run_;
    int first_ = 0;
};

}  // namespace qvx::dbo::views
