#pragma once

// A small result view of cells in memory, for the tests of the views and filters stacked on it.

#include <vector>

#include "qvx/dbo/column_prop.h"
#include "qvx/dbo/result_prop.h"

namespace qvx::dbo::test {

inline strcColumnId column_id(const QString& text, QVX_DBO_Result* view = nullptr) {
    strcColumnId id;
    id.itemId.setFromString(text);
    id.result = view;
    return id;
}

/// A small view of cells in memory: its columns are its own, each cell a float or an integer.
class CellTable : public QVX_DBO_ResultProp {
  public:
    /// Adds a column of `dim`; its cells lie at the next position of each line.
    const QVX_DBO_ColumnProp& add_column(const QString& name, int dim, int order = 0) {
        QVX_DBO_ColumnProp column(column_id(name, this), static_cast<int>(columns_), 1, 0, 0, -10000000, -10000000, 0,
                                  0, 0, 0, 0);
        column.setDim(dim);
        column.setOutputOrder(order);
        ++columns_;
        setProp(column);
        return *getProp(column.getColumnId());
    }
    void add_line(std::vector<dboReadVal> cells) {
        lines_.push_back(std::move(cells));
        increaseUpdateNoResult();
    }
    void change_columns() { increaseUpdateNoColumns(); }

    int sizeLines() override { return static_cast<int>(lines_.size()); }
    const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column) override {
        if (line < 0 || line >= static_cast<int>(lines_.size()) || column.getPos() >= static_cast<int>(columns_)) {
            return nullptr;
        }
        return &lines_[static_cast<std::size_t>(line)][static_cast<std::size_t>(column.getPos())];
    }

  private:
    std::size_t columns_ = 0;
    std::vector<std::vector<dboReadVal>> lines_;
};

}  // namespace qvx::dbo::test
