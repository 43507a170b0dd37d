#include <qvx/qt/desktop_links.h>
#include <qvx/qt/log_browser.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/win_widget.h>
#include <sys/stat.h>

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "logs/log_text_browser.h"
#include "platform/private_file.h"

namespace {

constexpr int icon_size = 16;

// A plain file of the folder whose name is `name` but for the case of its letters; empty where none is.
QString file_cased_otherwise(const QDir& dir, const QString& name) {
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const QString& file) { return file.compare(name, Qt::CaseInsensitive) == 0; });
    return found == files.end() ? QString() : *found;
}

// The log's file in the log's folder, which the browser searches. The programs name it in lower case, and where
// cases are one any file of that name is the log. In a folder that tells cases apart, a plain file under the
// lower-case name comes first, then one under the run's name as given, then one cased otherwise.
// The name is a path alone, so that a "#", "?" or "%" in a run's name stays part of it.
QUrl log_source(const QString& baseName, const QString& folder) {
    const QString lower = baseName.toLower() + ".htm";
    const QDir dir(folder);
    QString name = lower;
    if (!QFileInfo(dir, lower).isFile()) {
        const QString given = baseName + ".htm";
        const QString other = QFileInfo(dir, given).isFile() ? given : file_cased_otherwise(dir, lower);
        name = other.isEmpty() ? lower : other;
    }
    QUrl source;
    source.setPath(name, QUrl::DecodedMode);
    return source;
}

// Why nothing could be read from a log at `refused`'s file, to be told in the page.
QString why_unread(const qvx::qt::platform::RefusedOpen& refused) {
    const auto said = [](const char* text) { return QCoreApplication::translate("QVX_QT_LogBrowser", text); };
    if (refused.error == ENOENT || refused.error == ENOTDIR)
        return said("there is no such file.");
    switch (refused.kind) {
        case S_IFDIR:
            return said("it is a folder, not a file.");
        case S_IFIFO:
            return said("it is a named pipe, not a file.");
        case S_IFCHR:
        case S_IFBLK:
            return said("it is a device, not a file.");
        case S_IFSOCK:
            return said("it is a socket, not a file.");
        default:
            break;
    }
    return said("it cannot be read (%1).").arg(QString::fromLocal8Bit(std::strerror(refused.error)));
}

// The page that names the log at `path` and tells why it cannot be shown; empty where it is a file that can be read.
QString unshown_log_page(const QString& path) {
    QFile file;
    qvx::qt::platform::RefusedOpen refused;
    if (qvx::qt::platform::open_plain_for_reading(file, path, {}, &refused))
        return QString();
    return "<p>" +
           QCoreApplication::translate("QVX_QT_LogBrowser", "The log %1 cannot be shown: %2")
               .arg(QDir::toNativeSeparators(path).toHtmlEscaped(), why_unread(refused).toHtmlEscaped()) +
           "</p>";
}

}  // namespace

struct QVX_QT_LogBrowser::Private {
    QClipboard* clipboard = QApplication::clipboard();
    myTextBrowser* browser = nullptr;
    QLineEdit* find = nullptr;
    QString baseName;
    QString searchText;
    int previousLength = 0;
};

QVX_QT_LogBrowser::QVX_QT_LogBrowser(QWidget* parent, const QString& baseName, const QString& folder)
    : QVX_QT_Dialog(parent, nullptr, Qt::WindowFlags()), d_(std::make_unique<Private>()) {
    set_up(baseName, folder);
}

QVX_QT_LogBrowser::QVX_QT_LogBrowser(QWidget* parent, const QString& baseName, const QString& folder, const char* name)
    : QVX_QT_Dialog(parent, name, false), d_(std::make_unique<Private>()) {
    set_up(baseName, folder);
}

QVX_QT_LogBrowser::QVX_QT_LogBrowser(const QString& baseName, const QPixmap& /*pixmap*/, const QString& folder)
    : QVX_QT_Dialog(nullptr, nullptr, Qt::WindowFlags()), d_(std::make_unique<Private>()) {
    set_up(baseName, folder);
}

QVX_QT_LogBrowser::~QVX_QT_LogBrowser() = default;

void QVX_QT_LogBrowser::set_up(const QString& baseName, const QString& folder) {
    d_->baseName = baseName;
    setCaption(tr("Log File") + " " + baseName.toUpper());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(make_view(folder), 1);
    layout->addLayout(make_row());
    connect(d_->find, SIGNAL(textChanged(const QString&)), this, SLOT(slotSearchInstantly(const QString&)));
    connect(d_->find, SIGNAL(editingFinished()), this, SLOT(slotSearchEditingFinished()));

    d_->browser->moveCursor(QTextCursor::Start);
    restoreGeometry(1000, 600);
    d_->find->setFocus();
    show();
}

QWidget* QVX_QT_LogBrowser::make_view(const QString& folder) {
    d_->browser = new myTextBrowser(this);
    d_->browser->setOpenLinks(false);
    d_->browser->setSearchPaths({folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder});
    show_log();
    connect(d_->browser, SIGNAL(anchorClicked(const QUrl&)), this, SLOT(slotOpenLink(const QUrl&)));
    return d_->browser;
}

QBoxLayout* QVX_QT_LogBrowser::make_row() {
    auto* row = new QHBoxLayout;
    const auto add = [&](const QIcon& icon, const QString& text, const char* name, const char* slot) {
        auto* button = new QVX_QT_PushButton(icon, text, this, name);
        connect(button, SIGNAL(clicked()), this, slot);
        row->addWidget(button);
        return button;
    };
    row->addWidget(new QLabel(tr("Find:"), this));
    d_->find = new QLineEdit(this);
    d_->find->setFixedWidth(fontMetrics().horizontalAdvance("__Torsionsbiegeschwingung__"));
    row->addWidget(d_->find);
    QPushButton* previous =
        add(QIcon(qvx_qt_pixmap(2048, icon_size)), tr("Find Previous"), "btn_prev", SLOT(slotFindPrev()));
    QPushButton* next = add(QIcon(qvx_qt_pixmap(2047, icon_size)), tr("Find Next"), "btn_next", SLOT(slotFindNext()));
    next->setShortcut(Qt::Key_F3);
    row->addStretch();
    add(qvx_qt_icon(1101, icon_size), tr("Text"), "btn_copytext", SLOT(slotCopy2ClipboardTEXT()));
    add(qvx_qt_icon(1101, icon_size), tr("HTML"), "btn_copyhtml", SLOT(slotCopy2ClipboardHTML()));
    row->addStretch();
    QPushButton* close = add(qvx_qt_icon(1204, icon_size), tr("Close"), "btn_close", SLOT(accept()));
    for (QPushButton* button : {previous, next, close}) {
        button->setFixedSize(button->sizeHint());
    }
    // Return in the find field finds the next match; no other button is pressed by it.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(button == next);
    }
    next->setDefault(true);
    return row;
}

void QVX_QT_LogBrowser::mark_field(const QColor& colour) {
    QPalette palette;
    palette.setColor(d_->find->backgroundRole(), colour);
    d_->find->setPalette(palette);
}

void QVX_QT_LogBrowser::slotSearchEditingFinished() {}

void QVX_QT_LogBrowser::slotSearchInstantly(const QString& text) {
    d_->searchText = text;
    // The search starts again where the previous match began, so a longer text grows the same match.
    QTextCursor cursor = d_->browser->textCursor();
    cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, text.size());
    d_->browser->setTextCursor(cursor);
    if (d_->browser->find(text)) {
        mark_field(Qt::white);
    } else if (!text.isEmpty()) {
        mark_field(Qt::red);
        if (text.size() >= d_->previousLength) {
            QApplication::beep();
        }
    }
    d_->previousLength = text.size();
}

void QVX_QT_LogBrowser::slotFindNext() {
    if (!d_->browser->find(d_->searchText)) {
        d_->browser->moveCursor(QTextCursor::Start);
        d_->browser->find(d_->searchText);
    }
}

void QVX_QT_LogBrowser::slotFindPrev() {
    if (!d_->browser->find(d_->searchText, QTextDocument::FindBackward)) {
        d_->browser->moveCursor(QTextCursor::End);
        d_->browser->find(d_->searchText, QTextDocument::FindBackward);
    }
}

void QVX_QT_LogBrowser::slotCopy2ClipboardHTML() {
    auto* data = new QMimeData;
    data->setHtml(d_->browser->document()->toHtml());
    data->setText(d_->browser->document()->toPlainText());
    d_->clipboard->setMimeData(data);
}

void QVX_QT_LogBrowser::slotCopy2ClipboardTEXT() {
    d_->clipboard->setText(d_->browser->document()->toPlainText());
}

void QVX_QT_LogBrowser::slotOpenLink(const QUrl& url) {
    // A link to another file beside the log, or to a place in it, is read against the log's folder, made whole:
    // the desktop knows nothing of the browser's search path, nor of our working folder.
    const QUrl folder = QUrl::fromLocalFile(QDir(d_->browser->searchPaths().value(0)).absolutePath() + '/');
    qvx_qt_openOnDesktop(url.isRelative() ? folder.resolved(url) : url);
    show_log();
}

void QVX_QT_LogBrowser::show_log() {
    const QString folder = d_->browser->searchPaths().value(0);
    const QUrl source = log_source(d_->baseName, folder);
    // A log that is missing or no file to be read would leave the page blank, as if the run had logged nothing.
    const QString unshown = unshown_log_page(QDir(folder).absoluteFilePath(source.path()));
    if (unshown.isEmpty())
        d_->browser->setSource(source);
    else
        d_->browser->setHtml(unshown);
}

void qvx_qt_showLogFile(QWidget* parent, const QString& baseName, const QString& folder) {
    auto* browser = new QVX_QT_LogBrowser(parent, baseName, folder, "logbrowser");
    browser->setAttribute(Qt::WA_DeleteOnClose);
}

void qvx_qt_showLogFile(WId window, const QString& baseName, const QString& folder) {
    auto* host = new QWinWidget(window);
    host->center();
    auto* browser = new QVX_QT_LogBrowser(host, baseName, folder, "logbrowser");
    browser->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(browser, &QObject::destroyed, host, &QObject::deleteLater);
}
