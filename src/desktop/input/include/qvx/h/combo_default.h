#pragma once

#include <qvx/qt/combo_box.h>

class QVX_H_LineEdit;
class StructLineEdit;

/// An editable combo box of a "default" entry (id -1) and further entries (ids 0, 1, ...), whose typed text
/// a typed line edit checks. The default entry stands for no value (-99999).
class QVX_H_ComboDefault : public QVX_QT4_ComboBox {
    Q_OBJECT

  public:
    /// `entries` is a run of bracketed items "(default)(C20/25)(C30/37)", the first the default; a text
    /// without brackets is the one default entry.
    QVX_H_ComboDefault(QWidget* parent, const char* name, const StructLineEdit* rec, const QString& toolTip,
                       const QString& entries);
    /// With the one entry "default".
    QVX_H_ComboDefault(QWidget* parent, const char* name, const StructLineEdit* rec, const QString& toolTip);
    QVX_H_ComboDefault();

    void init(const StructLineEdit* rec, const QString& toolTip, const QString& entries);

    /// -99999 with error 0 for the default entry; else the line edit's value, or -99999 with its error.
    double getVal(int* error);
    bool validateInput() override;
    void setVal(double value);

    /// The text for the input language: "-" for no value or an error, else the current text.
    QString getDRALIX();
    using QVX_QT4_ComboBox::writeXMLstring;
    /// As `getDRALIX`, with an empty text for "-"; a length is written whole, with the unit it was read in, and a
    /// chosen number entry as the length it stands for.
    QString writeXMLstring();
    /// An empty text or a blank selects the default entry; any other becomes the typed text.
    void readXMLstring(const QString& text) override;

  private:
    QVX_H_LineEdit* edit() const;
};
