#pragma once

// A view of the lines of its reference in the order of one or more sort columns, each ascending or
// descending and optionally by magnitude. Undefined values come last ascending and first descending; equal
// lines keep the reference's order.

#include <list>
#include <vector>

#include "qvx/dbo/result.h"

class QVX_DBO_ResultSort : public QVX_DBO_Result {
  public:
    /// Bits of a sort column's mode.
    static constexpr int ascending_bit = 1;
    static constexpr int absolute_bit = 2;

    explicit QVX_DBO_ResultSort(QVX_DBO_Result* reference = nullptr);
    ~QVX_DBO_ResultSort() override;

    /// Sets the reference; a change of it removes the sort columns.
    void setReferenceResult(QVX_DBO_Result* reference) override;
    int sizeLines() override;
    const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column) override;
    int lineFromRef(int line) const override;
    int lineToRef(int line) const override;

    /// Adds a sort column, the least significant (a mode below 1 sorts descending): 0, -1 when the column
    /// sorts already and its mode changed, 2 when it sorts with this mode, 3 when the view has no such column.
    virtual int addColumn(const strcColumnId& id, int mode);
    /// Removes sort column `index`, or all with a negative index (or index 0 of a single one); answers how
    /// many were removed.
    virtual int clearColumn(int index);
    /// The id and mode of sort column `index` (all with a negative index); answers how many were given.
    virtual int getColumn(int index, std::list<strcColumnId>* ids, int* mode);
    /// 1 when the view sorts by a column, else 0.
    virtual int checkColumn();
    /// Whether the lines are sorted (there is a sort column).
    virtual bool isSortActive();

  protected:
    void resetLocalData() override;

  private:
    struct SortColumn {
        strcColumnId id;
        int mode;
    };

    void sort_lines(int lines);

    std::vector<SortColumn> columns_;
    std::vector<int> sorted_;   ///< position to reference line
    std::vector<int> inverse_;  ///< reference line to position
    int lines_ = -1;            ///< -1: not sorted yet, every line maps to itself
    bool valid_ = false;
    int seenUpdateNoResult_ = -1;
};
