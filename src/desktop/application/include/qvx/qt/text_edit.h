#pragma once
// A QTextEdit with an object name.

#include <QTextEdit>

class QVX_QT_TextEdit : public QTextEdit {
    Q_OBJECT

  public:
    QVX_QT_TextEdit(QWidget* parent, const char* name);
    QVX_QT_TextEdit(const QString& text, QWidget* parent, const char* name);
};
