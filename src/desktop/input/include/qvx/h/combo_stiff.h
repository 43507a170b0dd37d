#pragma once

#include <qvx/qt/combo_box.h>

#include <QStringList>

class QVX_H_LineEdit;

/// An editable combo box of a stiffness: the "Material default" entry (id -1, no value), material entries
/// (ids -2, -3, ...) or a typed value from 0 to 10.
class QVX_H_ComboStiff : public QVX_QT4_ComboBox {
    Q_OBJECT

  public:
    QVX_H_ComboStiff(QWidget* parent, const char* name);
    QVX_H_ComboStiff(const QStringList& entries, const QString& toolTip, bool noDefault, QWidget* parent,
                     const char* name);
    QVX_H_ComboStiff(const QStringList& entries, bool noDefault, QWidget* parent, const char* name);

    /// Without `noDefault` the "Material default" entry comes first.
    void init(const QStringList& entries, bool noDefault);
    /// Appends the entries from position `skip` on, leaving out "Material default"; the entries there stay.
    void setItems(const QStringList& entries, int skip);

    /// -99999 for the material default; a material entry's number when its text is one (else error 9); the
    /// typed value, or -99999 with the line edit's error.
    double getSelection(int* error);
    double getSelection();
    void setSelection(double value);
    /// True for the material default, any material entry (also one named by a word) and a stiffness the field
    /// takes; false for a typed stiffness it refuses, which keeps the focus in the combo.
    bool validateInput() override;

    /// "value|first entry", or the first entry and the second after an error; the material default counts as
    /// an empty first entry.
    using QVX_QT4_ComboBox::writeXMLstring;
    QString writeXMLstring();
    QString getXMLString();
    /// "value|material|material": the value (an empty one the material default) and the entries to add.
    void readXMLstring(const QString& text) override;
    void setXMLString(const QString& text);
    void setXMLString(const QStringList& parts);

  private:
    int nextMaterialId() const;
};
