#include <qvx/qt/line_edit.h>
#include <qvx/qt/xml_string.h>

QVX_QT_LineEdit::QVX_QT_LineEdit(const QString& text, QWidget* parent, const char* name) : QLineEdit(text, parent) {
    setObjectName(QString::fromUtf8(name));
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
    if (!stored.isEmpty() && !refusedByValidator(*this, value)) {
        setText(value);
    }
}

QVX_QT_StatefulControl::StateKind QVX_QT_LineEdit::stateKind() const {
    return StateKind::lineEdit;
}

void QVX_QT_LineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit editingActivated();
}
