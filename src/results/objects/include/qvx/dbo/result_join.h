#pragma once

// A view of the lines of a master view beside the matching lines of a slave view: a master line and a slave
// line match when every key column holds equal values; the first slave line of a key stands for all. The view
// shows every master line, or only those with a partner, with the master's columns and the slave's; the
// slave's key columns are hidden and its other visible columns placed by the order mode.

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "qvx/dbo/result_paired.h"

/// Where the slave's free visible columns go among the master's.
enum DBO_ResultJoin_OrderMode_t : int {
    DBO_ResultJoin_KeepOrders = 0,      ///< their own output orders
    DBO_ResultJoin_BeforeMaster = 1,    ///< before the first master column
    DBO_ResultJoin_BeforeKeys = 2,      ///< before the first key column
    DBO_ResultJoin_AfterKeys = 3,       ///< after the last key column
    DBO_ResultJoin_AfterMaster = 4,     ///< after the last master column
};

class QVX_DBO_ResultJoin : public QVX_DBO_ResultPaired {
  public:
    QVX_DBO_ResultJoin(QVX_DBO_Result* master, QVX_DBO_Result* slave);
    ~QVX_DBO_ResultJoin() override;

    /// Sets master and slave as the paired views do, and drops the view's own properties with them.
    bool setReferenceResult(QVX_DBO_Result* master, QVX_DBO_Result* slave);
    using QVX_DBO_ResultProp::setReferenceResult;

    int sizeLines() override;
    const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column) override;
    int lineFromRef(int line) const override;
    int lineToRef(int line) const override;

    /// The first view line that shows slave line `line`; -1 when none.
    virtual int lineFromRefSlave(int line) const;
    /// The slave line beside view line `line`; -1 when none.
    virtual int lineToRefSlave(int line) const;
    /// The number of key pairs the last build accepted.
    virtual int numbEqualColumns() const;
    virtual void setLinesWithJoinOnly(bool joinOnly);
    virtual bool getLinesWithJoinOnly() const { return joinOnly_; }
    bool setOrderMode(DBO_ResultJoin_OrderMode_t mode);
    int getOrderMode() const { return orderMode_; }

  protected:
    void resetLocalData() override;

  private:
    void build_columns(int masterLines, int slaveLines);
    void place_free_columns(const std::map<int, QVX_DBO_ColumnProp>& free, int lowestKey, int highestKey);
    void build_lines();

    int masterLines_ = 0;
    int slaveLines_ = 0;
    int total_ = -1;
    bool valid_ = false;
    bool joinOnly_ = true;
    std::optional<std::vector<int>> viewToMaster_;
    std::optional<std::vector<int>> masterToSlave_;
    std::optional<std::vector<int>> slaveToView_;
    std::map<strcItemId, std::pair<QVX_DBO_ColumnProp, QVX_DBO_ColumnProp>> joined_;
    std::set<strcColumnId> slaveColumns_;
    DBO_ResultJoin_OrderMode_t orderMode_ = DBO_ResultJoin_AfterKeys;
};
