#pragma once

// What the append and join views share: a master view (the reference) and a slave view, and the pairs of key
// columns that tie them.

#include "qvx/dbo/column_compare.h"
#include "qvx/dbo/result_prop.h"

class QVX_DBO_ResultPaired : public QVX_DBO_ResultProp {
  public:
    QVX_DBO_ResultPaired(QVX_DBO_Result* master, QVX_DBO_Result* slave);
    ~QVX_DBO_ResultPaired() override;

    /// Sets master and slave; the held slave stays when the master did not change and both slaves are set.
    /// Answers whether the views were replaced (the view then counts a change of lines and columns).
    bool setReferenceResult(QVX_DBO_Result* master, QVX_DBO_Result* slave);
    using QVX_DBO_ResultProp::setReferenceResult;
    /// The master; `slave` (when given) receives the slave.
    QVX_DBO_Result* getReferenceResult(QVX_DBO_Result** slave) const;

    /// Sets the key pairs (master column first); false when they are those held.
    virtual bool setJoin(const DBO_ColumnPairs& pairs);
    /// Copies the key pairs into `pairs` (when given); answers their number.
    virtual int getJoin(DBO_ColumnPairs* pairs) const;

  protected:
    QVX_DBO_Result* master() const { return QVX_DBO_ResultProp::getReferenceResult(); }
    QVX_DBO_Result* slave() const { return slave_; }
    const DBO_ColumnPairs& pairs() const { return pairs_; }

    /// Refreshes both views; drops what this view computed when the lines of either changed. Answers the
    /// master's and the slave's number of lines.
    std::pair<int, int> refresh();

    /// The key pairs whose columns both views have and whose converted dimensions agree, in pair order.
    std::vector<std::pair<const QVX_DBO_ColumnProp*, const QVX_DBO_ColumnProp*>> accepted_pairs(
        const ColumnMap& masterColumns, const ColumnMap& slaveColumns, bool preferVisible) const;

  private:
    QVX_DBO_Result* slave_;
    DBO_ColumnPairs pairs_;
    int seenUpdateNoResult_ = -1;
    int seenSlaveUpdate_ = -1;
};
