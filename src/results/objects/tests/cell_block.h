#pragma once

// A small result view whose cells lie in one block, line after line, and which hands out runs of them, as a
// view that holds its cells does.

#include <vector>

#include "cell_table.h"

namespace qvx::dbo::test {

class CellBlock : public QVX_DBO_ResultProp {
  public:
    /// Adds a column of `dim`; its cells lie at the next position of each line.
    const QVX_DBO_ColumnProp& add_column(const QString& name, int dim) {
        QVX_DBO_ColumnProp column(column_id(name, this), width_, 1, 0, 0, -10000000, -10000000, 0, 0, 0, 0, 0);
        column.setDim(dim);
        ++width_;
        setProp(column);
        return *getProp(column.getColumnId());
    }
    /// Adds a line of one cell a column; call after every column is added.
    void add_line(const std::vector<dboReadVal>& line) {
        cells_.insert(cells_.end(), line.begin(), line.end());
        increaseUpdateNoResult();
    }

    int sizeLines() override { return width_ > 0 ? static_cast<int>(cells_.size()) / width_ : 0; }
    const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column) override {
        if (line < 0 || line >= sizeLines() || column.getPos() < 0 || column.getPos() >= width_) {
            return nullptr;
        }
        return &cells_[static_cast<std::size_t>(line * width_ + column.getPos())];
    }
    dboCellRun getCellRun(int line, const QVX_DBO_ColumnProp& column) override {
        const dboReadVal* first = getValuePt(line, column);
        if (!first) {
            return QVX_DBO_ResultProp::getCellRun(line, column);
        }
        ++runs;
        return {first, width_, sizeLines() - line};
    }

    /// The runs handed out.
    int runs = 0;

  private:
    int width_ = 0;
    std::vector<dboReadVal> cells_;
};

}  // namespace qvx::dbo::test
