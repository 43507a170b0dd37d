#pragma once

#include <qvx/qt/combo_box.h>

#include <vector>

class QVX_H_LineEditList;
class StructLineEdit;

/// An editable combo box that proposes round numbers around a default: numbers of the same leading digit at
/// falling and rising powers of ten (0.3, 3, 30 ... around 55), the default text (id 0) in its sorted place
/// and at most 20 numbers more (10 for whole numbers), none of them a taken value. Typed text is checked by a
/// line edit that refuses the taken values.
class QVX_H_ComboList : public QVX_QT4_ComboBox {
    Q_OBJECT

  public:
    /// The default text is the record's `text`.
    QVX_H_ComboList(QWidget* parent, const StructLineEdit* rec, const char* name, const QString& toolTip,
                    bool readOnFinish, const std::vector<double>* excluded, double tolerance);

    void set(const StructLineEdit* rec, const QString& toolTip, bool readOnFinish, const std::vector<double>* excluded,
             double tolerance);
    /// Adds the proposals; nothing when the default text is no number.
    virtual void makeNewList(const std::vector<double>* excluded, double tolerance);

    /// Typed text or a proposal: the line edit's value, the text read in the unit the field shows, or -99999 with
    /// its error. The default entry: -99999 (the default applies), with error 0.
    double getVal(int* error);
    void setVal(double value);
    /// The state of every combo box; a typed length is written whole, with the unit it was read in.
    QString writeXMLstring() const override;
    /// A saved typed text that the line edit refuses typed leaves the combo as it was.
    void readXMLstring(const QString& text) override;

  private:
    QString defaultText_;
};
