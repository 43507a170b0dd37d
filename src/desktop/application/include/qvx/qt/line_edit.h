#pragma once
// The library's line edit: it saves its text (part "<name>_edit"), reports when it gets the keyboard focus
// and can hand Return on to the next edit.

#include <qvx/qt/stateful_control.h>

#include <QLineEdit>

class QVX_QT_LineEdit : public QLineEdit, public QVX_QT_StatefulControl {
    Q_OBJECT

  public:
    QVX_QT_LineEdit(const QString& text, QWidget* parent, const char* name);
    QVX_QT_LineEdit(const QString& text, const QString& input_mask, QWidget* parent, const char* name);
    QVX_QT_LineEdit(QWidget* parent, const char* name);

    /// Return in this edit selects the whole text of `next` and gives it the focus.
    void setReturnTo(QVX_QT_LineEdit* next);

    /// The text, its brackets made safe for the part (qvx_qt_encodeXMLvalue).
    QString writeXMLstring() const override;
    /// Takes the stored text unless it is empty or the validator refuses it outright.
    void readXMLstring(const QString& text) override;
    StateKind stateKind() const override;

  public slots:
    void slotReturnTo();

  signals:
    void editingActivated();

  protected:
    void focusInEvent(QFocusEvent* event) override;
};
