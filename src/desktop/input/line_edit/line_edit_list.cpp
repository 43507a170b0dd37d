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

void QVX_H_LineEditList::setExcluded(const std::vector<double>* excluded, double tolerance) {
    tolerance_ = tolerance;
    excludedVals_ = excluded ? *excluded : std::vector<double>();
    std::sort(excludedVals_.begin(), excludedVals_.end());
}

bool QVX_H_LineEditList::checkVal(int, double* val, QString*, bool* changed) {
    if (changed)
        *changed = false;
    if (!val)
        return true;
    return std::none_of(excludedVals_.begin(), excludedVals_.end(),
                        [&](double taken) { return std::fabs(taken - *val) < tolerance_; });
}
