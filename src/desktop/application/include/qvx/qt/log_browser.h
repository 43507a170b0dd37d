#pragma once
// The window that shows the HTML log of a calculation program (`<base name>.htm`, in lower case, in the
// project folder), with an incremental find field, Find Previous, Find Next (F3), copies of the log as plain
// text ("Text") or formatted ("HTML"), and Close. Links open in the desktop's default handler while the
// window stays on the log. A log that is missing, or no file that can be read, is named in the view with the
// reason. Every constructor shows the window, non-modal.

#include <qvx/qt/dialog.h>

#include <QPixmap>
#include <memory>

class QBoxLayout;
class QUrl;

class QVX_QT_LogBrowser : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// An empty folder means the program's folder.
    QVX_QT_LogBrowser(QWidget* parent, const QString& baseName, const QString& folder);
    QVX_QT_LogBrowser(QWidget* parent, const QString& baseName, const QString& folder, const char* name);
    /// Without parent; the pixmap is kept for callers and not shown.
    QVX_QT_LogBrowser(const QString& baseName, const QPixmap& pixmap, const QString& folder);
    ~QVX_QT_LogBrowser() override;

  private slots:
    void slotSearchEditingFinished();
    void slotSearchInstantly(const QString& text);
    void slotFindNext();
    void slotFindPrev();
    void slotCopy2ClipboardHTML();
    void slotCopy2ClipboardTEXT();
    void slotOpenLink(const QUrl& url);

  private:
    void set_up(const QString& baseName, const QString& folder);
    /// The view on the log.
    QWidget* make_view(const QString& folder);
    /// Shows the log in the view, or a page that names it and tells why it cannot be shown.
    void show_log();
    /// The find field and the buttons below the log.
    QBoxLayout* make_row();
    void mark_field(const QColor& colour);

    struct Private;
    std::unique_ptr<Private> d_;
};

/// Opens the log in a window named "logbrowser" that goes when the user closes it; returns at once.
void qvx_qt_showLogFile(QWidget* parent, const QString& baseName, const QString& folder);
/// The same over a native window of a program without Qt, centred on it.
void qvx_qt_showLogFile(WId window, const QString& baseName, const QString& folder);
