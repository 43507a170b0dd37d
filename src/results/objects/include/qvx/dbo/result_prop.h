#pragma once

// A view that shows its reference's lines and cells unchanged and lets its user override the display
// properties of columns, hide columns and add columns of its own.

#include <map>
#include <memory>

#include "qvx/dbo/result.h"

class QVX_DBO_ResultProp : public QVX_DBO_Result {
  public:
    explicit QVX_DBO_ResultProp(QVX_DBO_Result* reference = nullptr);
    ~QVX_DBO_ResultProp() override;

    /// Sets the reference; a change of it deletes every override.
    void setReferenceResult(QVX_DBO_Result* reference) override;
    /// The override of the column, else the reference's property.
    const QVX_DBO_ColumnProp* getProp(const strcColumnId& id) const override;
    /// The reference's runs of cells; a view derived from this one hands out its cells one at a time unless it
    /// overrides this too.
    dboCellRun getCellRun(int line, const QVX_DBO_ColumnProp& column) override;
    /// The reference's columns with the overrides in their place; a hidden override leaves its column out of
    /// the visible columns, an override of a column the reference lacks adds it.
    int sizeColumns(bool visibleOnly, ColumnMap* columns) const override;

    /// Overrides the display fields of a column: 0 when its override took them, 1 when the ids did not match
    /// (nothing changes), -1 for a new override of a column the view knows, -2 for a new column.
    virtual int setProp(const QVX_DBO_ColumnProp& column);
    /// Deletes the override of a column: 0, or 1 when there is none.
    virtual int delProp(const strcColumnId& id);
    /// Deletes every override; answers how many there were.
    virtual int clearProp();

  private:
    void columns_changed();

    std::map<strcColumnId, std::unique_ptr<QVX_DBO_ColumnProp>> overrides_;
};
