#pragma once
// A result view of lines in memory, for the tests and the benchmark of the result table.

#include <qvx/dbo/column_prop.h>
#include <qvx/dbo/result_prop.h>

#include <vector>

/// A result view of lines in memory; its columns are its own.
class MemoryResult : public QVX_DBO_ResultProp {
  public:
    void add_column(const QString& name, const QString& title, int dim, int precision) {
        strcColumnId id;
        id.itemId.setFromString(name);
        id.result = this;
        QVX_DBO_ColumnProp column(id, columns_++, 1, 0, 0, -10000000, -10000000, 0, 0, 0, 0, 0);
        column.setDim(dim);
        column.setPrec(precision);
        column.setShortNameDef(title);
        column.setLongNameDef(title + " long");
        column.setOutputOrder(columns_ - 1);
        setProp(column);
    }
    void reserve(std::size_t lines) { lines_.reserve(lines); }
    void add_line(std::vector<dboReadVal> cells) {
        lines_.push_back(std::move(cells));
        increaseUpdateNoResult();
    }
    int sizeLines() override { return static_cast<int>(lines_.size()); }
    int initOutput() override {
        ++output_requests;
        return QVX_DBO_ResultProp::initOutput();
    }
    /// How often the list of output columns was asked for.
    int output_requests = 0;
    const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column) override {
        if (line < 0 || line >= sizeLines() || column.getPos() >= columns_) return nullptr;
        return &lines_[static_cast<std::size_t>(line)][static_cast<std::size_t>(column.getPos())];
    }

  private:
    int columns_ = 0;
    std::vector<std::vector<dboReadVal>> lines_;
};
