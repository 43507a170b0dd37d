#pragma once

// A view of the lines of its reference that pass a filter set. Each filter of the set is bound to this view;
// those that find their column decide, and a line passes when their set answers 0.

#include <vector>

#include "qvx/dbo/filter.h"
#include "qvx/dbo/result.h"

class QVX_DBO_ResultFilter : public QVX_DBO_Result {
  public:
    explicit QVX_DBO_ResultFilter(QVX_DBO_Result* reference = nullptr);
    ~QVX_DBO_ResultFilter() override;

    void setReferenceResult(QVX_DBO_Result* reference) override;
    /// The number of lines that pass.
    int sizeLines() override;
    const dboReadVal* getValuePt(int line, const QVX_DBO_ColumnProp& column) override;
    int lineFromRef(int line) const override;
    int lineToRef(int line) const override;

    /// Takes a copy of `filters`; the lines are chosen again at the next refresh.
    virtual void setFilter(const QVX_DBO_FilterSet& filters);
    /// Copies the view's filter set into `filters` (when given); answers its number of members.
    virtual int getFilter(QVX_DBO_FilterSet* filters);
    /// Whether some but not all lines of the reference pass.
    virtual bool isFilterActive();

  protected:
    void resetLocalData() override;

  private:
    void choose_lines(int referenceLines);

    QVX_DBO_FilterSet filters_;
    QVX_DBO_FilterSet active_;
    std::vector<int> kept_;  ///< the passing reference lines, when some but not all pass
    int keptCount_ = -1;     ///< -1: not chosen yet, every line maps to itself
    int referenceLines_ = 0;
    bool valid_ = false;
    int seenUpdateNoResult_ = -1;
};
