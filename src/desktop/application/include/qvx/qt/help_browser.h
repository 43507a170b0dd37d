#pragma once
// A small window "Manual about <title>" that shows a help text in HTML, with a Close button. It deletes
// itself when it is closed: callers create it and forget it. Both constructors show it.

#include <qvx/qt/dialog.h>

#include <QFile>

class QVX_QT_HelpBrowser : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// Shows the file's text; a file that cannot be opened, or what is no plain file (a named pipe, a device or a
    /// folder under its name), is reported in a warning box, and the window opens empty. `file` stays closed.
    QVX_QT_HelpBrowser(QWidget* parent, QFile& file, const QString& title);
    QVX_QT_HelpBrowser(QWidget* parent, const QString& html, const QString& title);

  private:
    void set_up(const QString& html, const QString& title);
};
