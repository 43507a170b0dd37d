#pragma once
// The library's line edit: it saves its text (part "<name>_edit"), reports when it gets the keyboard focus,
// can hand Return on to the next edit and keeps only whole characters of what the user pastes or drops.

#include <qvx/qt/stateful_control.h>

#include <QLineEdit>

namespace qvx::qt {

/// The text without halves of characters written with two UTF-16 units (unpaired surrogates), which a cut to a
/// field's maximum length or a damaged clipboard can leave.
QString whole_characters(const QString& text);
/// Takes such halves out of the field's text; the cursor stays where it was as far as the text reaches. A text
/// of whole characters is left as it is, with its undo steps.
void drop_half_characters(QLineEdit& field);
/// Sets the field's text, cut to its maximum length between whole characters: a character that the cut would
/// halve is left out.
void set_whole_text(QLineEdit& field, const QString& text);
/// Lifts the field's maximum length where `text` is longer, so that a field given no maximum of its own (Qt's
/// default is 32,767 units) shows the text whole and can be edited at its end.
void lift_maximum_for(QLineEdit& field, const QString& text);

}  // namespace qvx::qt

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
