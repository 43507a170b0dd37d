#pragma once
// A QTextBrowser with an object name that reads pages, pictures and style sheets only from plain files.

#include <QTextBrowser>

class QTextCodec;

/// The text of a page's `bytes`: in the encoding that its byte-order mark or its charset line names; else UTF-8 where
/// the bytes are whole UTF-8, as every text in ASCII is and a text in Latin-1 with letters above 127 practically never
/// is, or are so but for a character cut at the end (shown as U+FFFD); else in `otherwise`, Latin-1 where none is
/// given. Latin-1 is read as windows-1252, whose quotes, dashes and euro sign stand where Latin-1 has control
/// characters.
QString qvx_qt_pageText(const QByteArray& bytes, QTextCodec* otherwise = nullptr);

class QVX_QT_TextBrowser : public QTextBrowser {
    Q_OBJECT

  public:
    QVX_QT_TextBrowser(QWidget* parent, const char* name);

    /// A page, picture or style sheet, as the text browser finds it along its search paths, read only where that is
    /// a plain file: a named pipe under its name would wait for a writer, a device would never end. What cannot be read
    /// is empty: a page as a missing one, a picture as a broken one. A page is read by qvx_qt_pageText.
    QVariant loadResource(int type, const QUrl& name) override;
};
