#pragma once

#include <vector>

#include "qvx/h/line_edit.h"

/// A typed line edit that refuses values already taken: a value within `tolerance` of one of them gives 9
/// ("is invalid (e.g. may be in use)"). A tolerance of 0 refuses nothing.
class QVX_H_LineEditList : public QVX_H_LineEdit {
    Q_OBJECT

  public:
    QVX_H_LineEditList(QWidget* parent, const StructLineEdit* rec, const char* name, const QString& tooltip,
                       const QString& label, bool readOnFinish, const std::vector<double>* excluded, double tolerance);
    ~QVX_H_LineEditList() override;

    /// Takes new taken values and tolerance.
    void setExcluded(const std::vector<double>* excluded, double tolerance);

    using QVX_H_LineEdit::checkVal;
    bool checkVal(int kind, double* val, QString* text, bool* changed) override;

  private:
    double tolerance_ = 1e-4;
    std::vector<double> excludedVals_;
};
