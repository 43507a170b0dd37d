#include "qvx/h/line_edit_list.h"

#include <algorithm>
#include <cmath>

QVX_H_LineEditList::QVX_H_LineEditList(QWidget* parent, const StructLineEdit* rec, const char* name,
                                       const QString& tooltip, const QString& label, bool readOnFinish,
                                       const std::vector<double>* excluded, double tolerance)
    : QVX_H_LineEdit(parent, rec, name, tooltip, label, readOnFinish) {
    setExcluded(excluded, tolerance);
}

QVX_H_LineEditList::~QVX_H_LineEditList() = default;

// A value that is no finite number is within no tolerance of any number, so it refuses nothing; left out, it
// cannot spoil the order that the search for a taken value relies on.
void QVX_H_LineEditList::setExcluded(const std::vector<double>* excluded, double tolerance) {
    tolerance_ = tolerance;
    excludedVals_.clear();
    if (excluded)
        std::copy_if(excluded->begin(), excluded->end(), std::back_inserter(excludedVals_),
                     [](double taken) { return std::isfinite(taken); });
    std::sort(excludedVals_.begin(), excludedVals_.end());
}

// The taken values near `val` are found by a search in their order: a list of many values is checked against many
// taken ones in time of the list. The one before the first found is looked at too, in case `val - tolerance`
// rounded past it.
bool QVX_H_LineEditList::checkVal(int, double* val, QString*, bool* changed) {
    if (changed)
        *changed = false;
    if (!val || !(tolerance_ > 0))
        return true;
    const double value = *val;
    const auto near = [this, value](double taken) { return std::fabs(taken - value) < tolerance_; };
    auto at = std::lower_bound(excludedVals_.begin(), excludedVals_.end(), value - tolerance_);
    if (at != excludedVals_.begin())
        --at;
    for (; at != excludedVals_.end() && *at <= value + tolerance_; ++at)
        if (near(*at))
            return false;
    return true;
}
