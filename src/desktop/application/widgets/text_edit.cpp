/*
 * Text edit constructors that forward to QTextEdit and set the object name from UTF-8 text.
 */
#include <qvx/qt/text_edit.h>

QVX_QT_TextEdit::QVX_QT_TextEdit(QWidget* parent, const char* name) : QTextEdit(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_TextEdit::QVX_QT_TextEdit(const QString& text, QWidget* parent, const char* name) : QTextEdit(text, parent) {
    setObjectName(QString::fromUtf8(name));
}
