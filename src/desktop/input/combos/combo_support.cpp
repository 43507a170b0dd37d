#include "combo_support.h"

#include <qvx/qt/combo_box.h>
#include <qvx/qt/xml_string.h>

#include <QFocusEvent>
#include <cmath>

#include "qvx/h/line_edit.h"
#include "qvx/h/line_edit_records.h"

namespace qvx::h::combos {
namespace {

constexpr int typed_text_id = -99999;  // the current text is no entry's

// The part that holds a typed value no unit of the field's kind shows, which no text reads back as.
constexpr const char* unshown_value_part = "comboValue";

// Takes the saved number of a value no unit shows, as the field takes it set by the program; a number that is no
// finite one, or one the field refuses, leaves the combo as it was.
void readUnshownValue(QVX_QT4_ComboBox& combo, QVX_H_LineEdit& edit, const QString& saved) {
    bool isNumber = false;
    const double value = saved.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value) || !qvx_h_takesValue(edit.getStrLineEdit(), value))
        return;
    edit.setVal(value);
    combo.setCurrentText(edit.getText());
}

// Whether the user moved the focus away: with Tab, a click or a shortcut. Opening the combo's list, another window
// taking the focus, the program and the combo's own end move it too, and leave nothing to check.
bool left_by_user(const QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// Tells the combo when the user left it. The combo holds the focus for its line edit and hands the line edit its
// focus events itself, past any filter of the line edit's, so the combo is watched.
class LostFocusWatch : public QObject {
  public:
    explicit LostFocusWatch(QVX_QT4_ComboBox* combo) : QObject(combo), combo_(combo) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (left_by_user(event))
            combo_->slotLostFocus();
        return false;
    }

  private:
    QVX_QT4_ComboBox* combo_;
};

}  // namespace

void keepFocusWhileRefused(QVX_QT4_ComboBox* combo, QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::editingFinished, combo, &QVX_QT4_ComboBox::slotLostFocus);
    combo->installEventFilter(new LostFocusWatch(combo));
}

double readTypedValue(const QVX_QT4_ComboBox& combo, int* error) {
    auto* edit = qobject_cast<QVX_H_LineEdit*>(combo.lineEdit());
    if (edit)
        edit->readValCall();
    // The field's state, not the call's answer: a read it skips (one under way, or the one after a message
    // on focus loss) answers 0 and would pass a refused input as valid. Such a read leaves the state of the last
    // keystroke, which takes a cleared field as unfinished.
    const int code = edit ? edit->finishedState() : nothing_to_read;
    if (error)
        *error = code;
    return edit && code <= 0 ? edit->getVal() : no_value;
}

void readTypedState(QVX_QT4_ComboBox& combo, const QString& text) {
    // The shown entry and text themselves are put back: reading the state written before would leave the
    // refused text shown over an entry still current, or over an empty text, which reads as nothing.
    const int heldIndex = combo.currentIndex();
    const QString heldText = combo.currentText();
    if (readUnshownValueState(combo, text))
        return;
    auto* edit = qobject_cast<QVX_H_LineEdit*>(combo.lineEdit());
    combo.QVX_QT4_ComboBox::readXMLstring(text);
    const bool typed = combo.getCurrentId() == typed_text_id;
    if (!edit || !typed || qvx_h_takesText(*edit, combo.currentText()))
        return;
    combo.setCurrentIndex(heldIndex);
    combo.setEditText(heldText);
}

QString writeTypedState(const QVX_QT4_ComboBox& combo, bool entryReadByField) {
    if (const QString unshown = unshownValueState(combo); !unshown.isNull())
        return unshown;
    auto* edit = qobject_cast<QVX_H_LineEdit*>(combo.lineEdit());
    QString saved = combo.currentText();
    const bool typed = combo.getCurrentId() == typed_text_id;
    if (edit && typed)
        saved = edit->savedText(saved);
    else if (edit && entryReadByField)
        saved = edit->savedEntryText(saved);
    if (saved == combo.currentText())
        return combo.QVX_QT4_ComboBox::writeXMLstring();
    return qvx_qt_writeXMLpart(qvx_qt_encodeXMLvalue(saved), QVX_QT4_ComboBox::partName(combo, "comboEdit"));
}

QString unshownValueState(const QVX_QT4_ComboBox& combo) {
    auto* edit = qobject_cast<QVX_H_LineEdit*>(combo.lineEdit());
    if (!edit || combo.getCurrentId() != typed_text_id || edit->getErrorState() > 0 ||
        !edit->holdsUnshownValue(combo.currentText()))
        return QString();
    return qvx_qt_writeXMLpart(qvx::xml::writeExact(edit->getVal()), QVX_QT4_ComboBox::partName(combo, unshown_value_part));
}

bool readUnshownValueState(QVX_QT4_ComboBox& combo, const QString& text) {
    auto* edit = qobject_cast<QVX_H_LineEdit*>(combo.lineEdit());
    const QString unshown = qvx_qt_readXMLpart(text, 0, QVX_QT4_ComboBox::partName(combo, unshown_value_part));
    if (!edit || unshown.isNull())
        return false;
    readUnshownValue(combo, *edit, unshown);
    return true;
}

QString valueText(double value) {
    return QString::number(value, 'g', 6);
}

}  // namespace qvx::h::combos
