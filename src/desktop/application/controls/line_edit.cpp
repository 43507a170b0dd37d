/*
 * Keeps a text field free of lone surrogates, the halves of a character that UTF-16 stores in two
 * units. User edits are repaired after the fact through textEdited, while stored state passes the
 * validator first and then goes through the same repair.
 */
#include <qvx/qt/line_edit.h>
#include <qvx/qt/xml_string.h>

#include <algorithm>
#include <limits>

namespace qvx::qt {

QString whole_characters(const QString& text) {
    QString whole;
    whole.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // A pair is copied in one step, so its low half is never met alone: "a", high, low stays
        // whole, while "a", high becomes "a".
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            whole += text[i];
            whole += text[++i];
        } else if (!text[i].isSurrogate()) {
            whole += text[i];
        }
    }
    return whole;
}

void drop_half_characters(QLineEdit& field) {
    const QString shown = field.text();
    const QString whole = whole_characters(shown);
    if (whole == shown) {
        return;
    }
    // Read before setText, which moves the cursor to the end; the shorter text may no longer reach
    // the old position.
    const int cursor = field.cursorPosition();
    field.setText(whole);
    field.setCursorPosition(std::min(cursor, static_cast<int>(whole.size())));
}

void set_whole_text(QLineEdit& field, const QString& text) {
    field.setText(text);
    drop_half_characters(field);
}

// Must run before the text is set, as setText cuts at the maximum.
void lift_maximum_for(QLineEdit& field, const QString& text) {
    if (text.size() > field.maxLength()) {
        field.setMaxLength(std::numeric_limits<int>::max());
    }
}

}  // namespace qvx::qt

// A paste or drop cut to the maximum length can leave half of a character: the field keeps whole ones.
QVX_QT_LineEdit::QVX_QT_LineEdit(const QString& text, QWidget* parent, const char* name) : QLineEdit(text, parent) {
    setObjectName(QString::fromUtf8(name));
    // setText does not emit textEdited, so the repair cannot trigger itself.
    connect(this, &QLineEdit::textEdited, this, [this] { qvx::qt::drop_half_characters(*this); });
}

QVX_QT_LineEdit::QVX_QT_LineEdit(const QString& text, const QString& input_mask, QWidget* parent, const char* name)
    : QVX_QT_LineEdit(text, parent, name) {
    setInputMask(input_mask);
}

QVX_QT_LineEdit::QVX_QT_LineEdit(QWidget* parent, const char* name) : QVX_QT_LineEdit(QString(), parent, name) {}

void QVX_QT_LineEdit::setReturnTo(QVX_QT_LineEdit* next) {
    connect(this, SIGNAL(returnPressed()), next, SLOT(slotReturnTo()));
}

void QVX_QT_LineEdit::slotReturnTo() {
    selectAll();
    setFocus();
}

QString QVX_QT_LineEdit::writeXMLstring() const {
    return qvx_qt_writeXMLpart(qvx_qt_encodeXMLvalue(text()), partName(*this, "edit"));
}

void QVX_QT_LineEdit::readXMLstring(const QString& text) {
    const QString stored = qvx_qt_readXMLpart(text, 0, partName(*this, "edit"));
    const QString value = qvx_qt_decodeXMLvalue(stored);
    // An empty stored part or a refused value leaves the field as it was.
    if (!stored.isEmpty() && !refusedByValidator(*this, value)) {
        qvx::qt::set_whole_text(*this, value);
    }
}

QVX_QT_StatefulControl::StateKind QVX_QT_LineEdit::stateKind() const {
    return StateKind::lineEdit;
}

void QVX_QT_LineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit editingActivated();
}
