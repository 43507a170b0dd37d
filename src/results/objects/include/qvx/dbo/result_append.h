#pragma once

// A view of the lines of a master view followed by the lines of a slave view. Key pairs merge a master column
// with the slave column that holds the same quantity: on the slave's lines it shows the slave column's values.
// Columns without a partner are hidden or shown by the column mode.

#include <map>
#include <optional>
#include <utility>
#include <set>

#include "qvx/dbo/result_paired.h"

/// Which columns without a partner stay visible: bit 1 the master's, bit 2 the slave's.
enum DBO_ColumnsWithJoinOnly_t : int {
    DBO_ColumnsWithJoinOnly_None = 0,
    DBO_ColumnsWithJoinOnly_Master = 1,
    DBO_ColumnsWithJoinOnly_Slave = 2,
    DBO_ColumnsWithJoinOnly_Both = 3,
};

class QVX_DBO_ResultAppend : public QVX_DBO_ResultPaired {
  public:
    QVX_DBO_ResultAppend(QVX_DBO_Result* master, QVX_DBO_Result* slave);
    ~QVX_DBO_ResultAppend() override;

    /// The master's lines and then the slave's.
    int sizeLines() override;
    const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column) override;
    int lineFromRef(int line) const override;
    int lineToRef(int line) const override;

    virtual int lineFromRefSlave(int line) const;
    virtual int lineToRefSlave(int line) const;
    virtual int numbEqualColumns() const;
    virtual void setColumnsWithJoinOnly(DBO_ColumnsWithJoinOnly_t mode);
    virtual DBO_ColumnsWithJoinOnly_t getColumnsWithJoinOnly() const { return mode_; }
    /// Sets the key pairs; false when they are those held. New pairs drop the view's own properties.
    bool setJoin(const DBO_ColumnPairs& pairs) override;

  protected:
    void resetLocalData() override;

  private:
    /// Brings the columns up to date; true when it changed them.
    bool build(int masterLines, int slaveLines);
    void reapply_joined();
    /// The master's line (first) or the slave's (second) shown at a view line; none outside.
    std::optional<std::pair<bool, int>> source(int line) const;

    int masterLines_ = 0;
    int slaveLines_ = 0;
    int total_ = -1;
    bool valid_ = false;
    int seenUpdateNoColumns_ = -1;
    std::map<strcItemId, std::pair<QVX_DBO_ColumnProp, QVX_DBO_ColumnProp>> joined_;
    std::set<strcColumnId> slaveColumns_;
    DBO_ColumnsWithJoinOnly_t mode_ = DBO_ColumnsWithJoinOnly_Master;
};
