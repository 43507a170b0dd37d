#pragma once
// A QTextBrowser with an object name.

#include <QTextBrowser>

class QVX_QT_TextBrowser : public QTextBrowser {
    Q_OBJECT

  public:
    QVX_QT_TextBrowser(QWidget* parent, const char* name);
};
