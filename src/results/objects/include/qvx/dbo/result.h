#pragma once

// A result view: a table of lines and columns over a result database. The lowest view of a stack is the
// reading view of a record head; every other view presents the lines and columns of its reference view
// changed in one way (properties, extremes, a filter, an order, appended, joined or extreme-value lines).
// This base forwards everything to its reference.
//
// Views neither own nor watch their reference. A change below travels up by update numbers, which each view
// compares with its reference's at `sizeLines`; nothing is signalled. A reader of a stack calls `sizeLines`
// of the top view (which refreshes the whole stack), `initOutput`, then reads cells per line and output index.

#include <QObject>
#include <cstdint>
#include <map>
#include <vector>

#include "qvx/dbo/column_prop.h"
#include "qvx/dbo/result_values.h"

class QVX_DBO_Result : public QObject {
  public:
    using ColumnMap = std::map<strcColumnId, const QVX_DBO_ColumnProp*>;

    explicit QVX_DBO_Result(QVX_DBO_Result* reference = nullptr);
    ~QVX_DBO_Result() override;

    /// Sets the reference view. Unless the old and the new one are both null, both update numbers increase
    /// (also when the same view is set again) and what the view computed is dropped.
    virtual void setReferenceResult(QVX_DBO_Result* reference);
    /// The property of a column as this view presents it; null when it has no such column.
    virtual const QVX_DBO_ColumnProp* getProp(const strcColumnId& id) const;
    /// The number of lines, after refreshing the view from the views below.
    virtual int sizeLines();
    /// The number of columns (with `visibleOnly`, those of output order 0 or more); `columns` (when given) is
    /// filled with every column and its property.
    virtual int sizeColumns(bool visibleOnly, ColumnMap* columns) const;
    /// The cell of a line and column; null when there is none.
    virtual const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column);
    /// The cells of a column from line `line` on that lie at a fixed spacing in this view's storage, as
    /// `getValuePt` gives them; valid while `getValuePt`'s cells are. A view that holds its cells answers a
    /// long run, so that a reader of a whole column makes one call a run rather than one a cell. Base: the one
    /// cell `getValuePt` gives, a cell of the undefined value where it gives none.
    virtual dboCellRun getCellRun(int line, const QVX_DBO_ColumnProp& column);
    /// Builds the list of output columns (visible ones by output order, then column id) unless it is still
    /// valid, and answers its length, negated when the view has no lines; 0 without visible columns.
    virtual int initOutput();
    /// The property at an output index; null before `initOutput`, outside the list, and once the columns of a
    /// view below changed since the list was built (their properties may be gone) until `initOutput` again.
    virtual const QVX_DBO_ColumnProp* getOutputProp(int index) const;
    /// The first output index whose column matches `id`; -1 when none, before `initOutput` or once the columns
    /// below changed, as for `getOutputProp`.
    virtual int getOutputIndex(const strcColumnId& id) const;
    /// The line of this view that shows line `line` of the reference; -1 when none does.
    virtual int lineFromRef(int line) const;
    /// The line of the reference shown at `line`; -1 outside.
    virtual int lineToRef(int line) const;
    /// Whether the data under the stack changed since it was read.
    virtual bool checkForUpdate(bool reset);
    /// An extension hook; 0.
    virtual int funct(void* data);

    QVX_DBO_Result* getReferenceResult() const { return reference_; }
    int updateNoResult() const { return updateNoResult_; }
    int updateNoColumns() const { return updateNoColumns_; }
    /// The order in which views were made: ids of equal items sort by it.
    std::uint64_t creationNumber() const { return creationNumber_; }

    /// The cell of a line and column, scaled by the column's unit factor for a physical dimension; the
    /// undefined value when there is none. Inline: views read every cell of a column through it.
    dboReadVal getValue(int line, const QVX_DBO_ColumnProp& column) {
        const dboReadVal* cell = getValuePt(line, column);
        return cell ? inUnit(*cell, column) : dboReadVal::undefined();
    }
    /// A cell of a column as `getValue` gives it: a defined float of a physical dimension times the column's
    /// unit factor, every other cell unchanged.
    static dboReadVal inUnit(dboReadVal cell, const QVX_DBO_ColumnProp& column) {
        if (!cell.is_undefined() && column.getDim() > 0) {
            cell.words[0] = dboReadVal::of_real(cell.real() * column.getFacUnit()).words[0];
        }
        return cell;
    }
    dboReadVal getValue(int line, int outputIndex);
    /// The text of a cell into `buffer` of `length` characters; empty for an output index without column.
    void getValueText(char* buffer, int length, int line, const QVX_DBO_ColumnProp& column);
    void getValueText(char* buffer, int length, int line, int outputIndex);

  protected:
    /// Drops what the view computed from its reference.
    virtual void resetLocalData();
    void increaseUpdateNoResult() { ++updateNoResult_; }
    void increaseUpdateNoColumns() { ++updateNoColumns_; }

  private:
    QVX_DBO_Result* reference_;
    int updateNoResult_ = 0;
    int updateNoColumns_ = 0;
    int seenUpdateNoResult_ = -1;
    int seenUpdateNoColumns_ = -1;
    /// Whether the column update number of a view below differs from the one `outputSeen_` holds for it.
    bool outputOutdated() const;

    std::vector<const QVX_DBO_ColumnProp*> output_;
    /// The column update numbers of the views below, from the reference down, when `output_` was built.
    std::vector<int> outputSeen_;
    bool outputValid_ = false;
    std::uint64_t creationNumber_;
};
