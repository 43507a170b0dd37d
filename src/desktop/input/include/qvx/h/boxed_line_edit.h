#pragma once
// A typed line edit with an optional caption beside it, in one horizontal box.

#include <qvx/qt/hbox.h>

#include <QString>
#include <memory>

#include "qvx/h/line_edit_records.h"

class QLabel;
class QVX_H_LineEdit;

/// The description of a boxed line edit. The caller owns it; the box reads it only while it is built.
struct StructBoxedEdit {
    int version = 1;        ///< not read by the box
    int labelSide = 0;      ///< 2 puts the caption after the line edit; any other value before it
    QString label;          ///< the caption; null or empty: none
    QString toolTip;        ///< the line edit's tool tip
    QString text;           ///< the line edit's first text
    QString inputMask;      ///< the line edit's input mask
    StructLineEdit strcLe;  ///< the line edit's description; a kind above 0 adds its unit to the caption
};

/// One typed line edit and its caption. Every value operation goes to the line edit; a box without one (built
/// from a null description) answers status 3, the undefined value -99999 and empty texts.
class QVX_H_BoxedLineEdit : public QVX_QT_HBox {
  public:
    QVX_H_BoxedLineEdit(QWidget* parent, StructBoxedEdit* edit, const char* name);
    ~QVX_H_BoxedLineEdit() override;

    /// Adds a caption (if the description has one) and a line edit named after the box with "_ed"; a null
    /// description adds nothing. A second call adds a further pair, which the accessors then answer.
    void set(StructBoxedEdit* edit);

    QVX_H_LineEdit* lineEdit() const;
    QLabel* label() const;

    /// The line edit's value after checking its text: with a status above 0 (3 without a line edit) -99999.
    double getVal(int* status);
    double getVal();
    /// The line edit's text after checking it: with a status above 0 a null string.
    QString getText(int* status);
    QString getText();
    /// The line edit's text as typed, unchecked; empty without a line edit.
    QString text() const;

    void setText(const QString& text);
    void setVal(const QString& text);
    void setVal(double value);

    /// The line edit's XML state; the caption is not kept. Without a line edit nothing is read and "" written.
    void readXMLstring(const QString& xml);
    QString writeXMLstring() const;

    /// These act on the caption and the line edit; the box keeps its own state.
    void setEnabled(bool on);
    void setDisabled(bool off);
    void setShown(bool on);
    void setHidden(bool off);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
