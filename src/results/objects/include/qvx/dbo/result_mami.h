#pragma once

// A view of the extreme lines of its reference: per column and kind (largest, smallest, largest and smallest
// magnitude) the line, or the best lines, that hold the extreme value, optionally per group of lines with
// equal values in the reference columns. A label column ("__extr") names the extreme each line stands for.
// Undefined cells (in an integer column also the integer -99999) and floats that are not a number take no part.

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "qvx/dbo/result_prop.h"

class QVX_DBO_ResultMami : public QVX_DBO_ResultProp {
  public:
    /// Extreme kinds, the bits of `addColumn`'s kinds.
    static constexpr int largest = 1;
    static constexpr int smallest = 2;
    static constexpr int largest_magnitude = 4;
    static constexpr int smallest_magnitude = 8;

    explicit QVX_DBO_ResultMami(QVX_DBO_Result* reference = nullptr);
    ~QVX_DBO_ResultMami() override;

    /// Sets the reference; a change of it removes the extreme entries.
    void setReferenceResult(QVX_DBO_Result* reference) override;
    int sizeLines() override;
    const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column) override;
    int lineFromRef(int line) const override;
    int lineToRef(int line) const override;

    /// Adds an entry for each kind (keeping `count` lines, at least 1): 0 when entries were added, -1 when only
    /// counts changed, 3 when nothing changed, 2 for a column the view does not have.
    virtual int addColumn(const strcColumnId& id, int kinds, int count);
    /// Removes entry `index`, or all (a negative index, or index 0 of a single one); with the last entry the
    /// label column goes too. Answers how many were removed.
    virtual int clearColumn(int index);
    /// The column, kind and count of entry `index` (all ids with a negative index); answers how many.
    virtual int getColumn(int index, std::list<strcColumnId>* ids, int* kind, int* count) const;
    virtual int checkColumn() const;
    /// Groups the lines by the values of a reference column: 0 added, -1 its float replaced, 2 no such column.
    virtual int addColRef(const strcColumnId& id, float value);
    virtual int getColRef(int index, std::list<strcColumnId>* ids, float* value) const;
    /// Whether extreme lines were computed.
    virtual bool isMamiActive();

  protected:
    void resetLocalData() override;

  private:
    struct Entry {
        strcColumnId id;
        int kind;
        int count;
    };
    struct ReferenceColumn {
        strcColumnId id;
        float value;
    };
    struct ViewLine {
        int reference;
        std::size_t entry;
        int rank;  ///< the place among the kept lines of its entry in its group, 0 for the best
    };
    struct Resolved;

    void compute(int lines);
    /// Fills the map from reference lines to the computed lines.
    void map_from_reference();
    void add_label_column();
    QString label_text(int line) const;

    std::vector<Entry> entries_;
    std::vector<ReferenceColumn> references_;
    std::vector<ViewLine> lines_;
    std::vector<std::pair<int, int>> fromReference_;  ///< (reference line, line), by reference line
    bool computed_ = false;  ///< the tables hold the extreme lines
    int total_ = -1;
    int referenceLines_ = -1;
    bool valid_ = false;
    int seenUpdateNoResult_ = -1;
    strcColumnId labelId_{};
    std::vector<dboReadVal> labelCell_;
};
