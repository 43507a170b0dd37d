#pragma once

#include <qvx/qt/combo_box.h>

class StructLineEdit;

/// An editable combo box whose entries stand for the numbers that are their ids ("C30/37" for 30): choosing
/// one shows its number in the line edit's format, or the entry's own text where the field refuses that number
/// typed; a number may also be typed.
class QVX_H_ComboNumber : public QVX_QT4_ComboBox {
    Q_OBJECT

  public:
    QVX_H_ComboNumber(QWidget* parent, const StructLineEdit* rec, const char* name, const QString& toolTip,
                      bool readOnFinish);

    void set(const StructLineEdit* rec, const QString& toolTip, bool readOnFinish);
    /// The typed (or chosen and shown) number, or -99999 with the line edit's error; an entry's id while its
    /// text is current.
    double getVal(int* error);
    void setVal(double value);
    /// The state of every combo box; a typed length is written whole, with the unit it was read in.
    QString writeXMLstring() const override;
    /// A saved typed text that the line edit refuses typed leaves the combo as it was.
    void readXMLstring(const QString& text) override;

  public slots:
    /// Shows the number of the chosen entry.
    void replaceText(int index);
};
