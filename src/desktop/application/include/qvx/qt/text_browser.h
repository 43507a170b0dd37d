#pragma once
// A QTextBrowser with an object name that reads pages, pictures and style sheets only from plain files.

#include <QTextBrowser>

class QVX_QT_TextBrowser : public QTextBrowser {
    Q_OBJECT

  public:
    QVX_QT_TextBrowser(QWidget* parent, const char* name);

    /// A page, picture or style sheet, as the text browser finds it along its search paths, read only where that is
    /// a plain file: a named pipe under its name would wait for a writer, a device would never end. What cannot be read
    /// is empty: a page as a missing one, a picture as a broken one.
    QVariant loadResource(int type, const QUrl& name) override;
};
