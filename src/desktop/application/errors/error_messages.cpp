#include <fcntl.h>
#include <qvx/os/new_file_beside.h>
#include <qvx/qt/application.h>
#include <qvx/qt/desktop_links.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/win_widget.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "files/names.h"

namespace {

const char* const reserved_characters = "\\/:*?<>|";
constexpr int accepted = 0;

struct CheckMessage {
    int code;
    const char* text;
};

// The texts of the check's codes; there are no drive letters here, so no name gets -1.
constexpr CheckMessage check_messages[] = {
    {-2, QT_TRANSLATE_NOOP("QObject", "The file name contains a directory which does not exist.")},
    {-3, QT_TRANSLATE_NOOP("QObject", "Invalid filename (this name is a reseverd device name).")},
    {-5,
     QT_TRANSLATE_NOOP("QObject", "Invalid filename, a filename cannot contain any of the\nfollowing characters: %1")},
    {-6, QT_TRANSLATE_NOOP("QObject", "Filename includes invalid characters.")},
    {-7, QT_TRANSLATE_NOOP("QObject", "Cannot open file.")},
};

QString check_message(int code) {
    for (const CheckMessage& message : check_messages) {
        if (message.code == code) {
            const QString text = QObject::tr(message.text);
            return code == -5 ? text.arg("\\ / : * ? < > |") : text;
        }
    }
    return QString();
}

// Whether a probe of its own hidden name can be made beside `name`; the probe is removed again.
bool probe_made_beside(const std::filesystem::path& name, std::error_code& failure) {
    try {
        const qvx::os::NewFileBeside probe(name);
        return true;
    } catch (const std::system_error& error) {
        failure = error.code();
        return false;
    }
}

// Whether the folder of `name` takes a new file: a probe made beside the name. Where the probe's name, longer than a
// short name, makes the path longer than the system takes, the folder is reached through the descriptor it is open
// as, so that the probe fits wherever the name's path does.
bool folder_takes_a_file(const std::filesystem::path& name) {
    std::error_code failure;
    if (probe_made_beside(name, failure)) {
        return true;
    }
    if (failure != std::errc::filename_too_long) {
        return false;
    }
    const std::filesystem::path folder = name.parent_path().empty() ? "." : name.parent_path();
    const int opened = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        return false;
    }
    const bool made =
        probe_made_beside(std::filesystem::path("/proc/self/fd") / std::to_string(opened) / name.filename(), failure);
    ::close(opened);
    return made;
}

// Whether a file can be made under `file`, a name without links: the system takes a path that long, the folder a name
// that long and a new file. The name itself is left alone, so that a file another program makes under it at the same
// moment is neither emptied nor removed.
bool can_be_made(const QString& file) {
    const std::filesystem::path name = QFile::encodeName(file).toStdString();
    return !QFileInfo(file).isDir() && name.native().size() < PATH_MAX && qvx::os::leaves_room_beside(name, 0) &&
           folder_takes_a_file(name);
}

int check(const QString& given, int flags) {
    const QString path = qvx::qt::files::stored(given);
    if (path.isEmpty()) {
        return -3;
    }
    const int separator = path.lastIndexOf('/');
    const QString name = path.mid(separator + 1);
    if (separator > 0) {
        if (separator == path.size() - 1) {
            return -3;
        }
        if (!QFileInfo(path.left(separator + 1)).isDir()) {
            return -2;
        }
    }
    if ((flags & QVX_QT_FileNameCheckCharacters) != 0 &&
        std::any_of(name.begin(), name.end(), [](QChar c) { return QString(reserved_characters).contains(c); })) {
        return -5;
    }
    if (qvx_qt_isReservedDeviceName(name) != 0) {
        return -3;
    }
    if (qvx_qt_hasWildcards(path)) {
        return (flags & QVX_QT_FileNameNoWildcards) != 0 ? -6 : 0;
    }
    const QFileInfo file(path);
    if ((flags & QVX_QT_FileNameMustBeCreatable) == 0 || (file.exists() && !file.isDir())) {
        return 0;
    }
    // A folder is no file to be written. A link to a file yet to be made is probed where it leads, and stays.
    const QString reached = qvx_qt_fileLinksReach(path);
    return !reached.isEmpty() && can_be_made(reached) ? 0 : -7;
}

// The command line of a desktop entry file: "Exec" of its "Desktop Entry" group, quotes kept.
QString desktop_entry_command(const QString& entry_file) {
    QFile file(entry_file);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return QString();
    }
    bool in_entry_group = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('[')) {
            in_entry_group = line == "[Desktop Entry]";
        } else if (in_entry_group && line.startsWith("Exec=")) {
            return line.mid(static_cast<int>(std::strlen("Exec=")));
        }
    }
    return QString();
}

// The program that the desktop opens PDF files with, from its desktop entry.
QString default_pdf_application() {
    QProcess query;
    query.start("xdg-mime", {"query", "default", "application/pdf"});
    if (!query.waitForFinished(5000) || query.exitCode() != 0) {
        return QString();
    }
    const QString entry = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    const QString entry_file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    if (entry.isEmpty() || entry_file.isEmpty()) {
        return QString();
    }
    // The program may be quoted, with blanks in its path.
    const QString program = QProcess::splitCommand(desktop_entry_command(entry_file)).value(0);
    return program.isEmpty() ? QString() : QStandardPaths::findExecutable(program);
}

QString configured_pdf_viewer() {
    QString viewer;
    QVX_QT_ApplicationInterface::getGeneralSettings("Konfiguration", "PdfViewer", viewer, QString());
    return !viewer.isEmpty() && QFileInfo(viewer).isFile() ? viewer : QString();
}

// Whether messages are boxes: in a program built on the application object. Any other program writes them out.
bool shows_boxes() {
    return dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance()) != nullptr;
}

// Shows a message over a native window, on a widget centred on it. A program that shows no boxes, which may have no
// widgets at all, writes the message out.
template <class Show>
void over_native_window(WId window, Show show) {
    if (!shows_boxes()) {
        show(nullptr);
        return;
    }
    QWinWidget host(window);
    host.showCentered();
    show(&host);
}

}  // namespace

void qvx_qt_errorMessage(QWidget* parent, const QString& text, bool prefix) {
    if (!shows_boxes()) {
        std::printf("\n%s", text.toLocal8Bit().constData());
        std::fflush(stdout);
        return;
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const QString title = (prefix ? QString("Quorvex: ") : QString()) + QObject::tr("Error");
    QVX_QT_MessageBox::critical(parent, title, text, QMessageBox::Ok);
    QApplication::restoreOverrideCursor();
}

void qvx_qt_errorMessage(WId window, const QString& text, bool prefix) {
    over_native_window(window, [&](QWidget* host) { qvx_qt_errorMessage(host, text, prefix); });
}

void qvx_qt_errorCanNotExecute(WId window, const QString& program, bool prefix) {
    over_native_window(window, [&](QWidget* host) { qvx_qt_errorCanNotExecute(host, program, prefix); });
}

void qvx_qt_errorNotExist(WId window, const QString& file, bool prefix) {
    over_native_window(window, [&](QWidget* host) { qvx_qt_errorNotExist(host, file, prefix); });
}

void qvx_qt_errorMessage(const QString& text, bool prefix) {
    qvx_qt_errorMessage(nullptr, text, prefix);
}

void qvx_qt_errorCanNotExecute(QWidget* parent, const QString& program, bool prefix) {
    qvx_qt_errorMessage(parent,
                        program + "\n" + QObject::tr("cannot be executed.") + "\n\n" +
                            QObject::tr("Perhaps a DLL is missing or an other component is corrupted."),
                        prefix);
}

void qvx_qt_errorCanNotExecute(const QString& program, bool prefix) {
    qvx_qt_errorCanNotExecute(nullptr, program, prefix);
}

void qvx_qt_errorNotExist(QWidget* parent, const QString& file, bool prefix) {
    qvx_qt_errorMessage(parent,
                        file + "\n" + QObject::tr("does not exist.") + "\n\n" +
                            QObject::tr("Please check if the file exists and if the path is correct."),
                        prefix);
}

void qvx_qt_errorNotExist(const QString& file, bool prefix) {
    qvx_qt_errorNotExist(nullptr, file, prefix);
}

int qvx_qt_fileNameOk(const QString& path, int flags) {
    const int result = check(path, flags);
    if (result == 0 || (flags & QVX_QT_FileNameShowMessage) == 0) {
        return result;
    }
    const QString name = path.isEmpty() ? QString("\" \"") : path;
    qvx_qt_errorMessage(nullptr, name + "\n\n" + check_message(result), true);
    // Holding Control as the message closes accepts the name as it is.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier) ? accepted : result;
}

QString qvx_qt_pdfViewerPath() {
    const QString configured = configured_pdf_viewer();
    return configured.isEmpty() ? default_pdf_application() : configured;
}

int qvx_qt_isPdfViewerInstalled() {
    const QString configured = configured_pdf_viewer();
    if (!configured.isEmpty()) {
        return configured.endsWith("Acrobat.exe", Qt::CaseInsensitive) ? 2 : 1;
    }
    return default_pdf_application().isEmpty() ? 0 : 1;
}

bool qvx_qt_executeAcrobat(const QString& file, int) {
    return qvx_qt_openWithDesktop(file, QStringLiteral("PDF"));
}

bool qvx_qt_openWithDesktop(const QString& file, const QString& kind) {
    // The desktop starts its program on its own, which tells nobody of a file it cannot find.
    const QFileInfo stored(qvx::qt::files::stored(file));
    if (!stored.isFile()) {
        qvx_qt_errorNotExist(QApplication::activeWindow(), file, true);
        return false;
    }
    // The desktop's working folder need not be ours, and its programs may take a ".." for the folder above the name
    // before it: the file is named as the system reaches it.
    return qvx_qt_openReachedWithDesktop(qvx_qt_systemsFile(QDir().absoluteFilePath(stored.filePath())), file, kind);
}

bool qvx_qt_openReachedWithDesktop(const QString& reached, const QString& named, const QString& kind) {
    const bool opened = qvx_qt_openOnDesktop(QUrl::fromLocalFile(reached));
    if (!opened) {
        qvx_qt_errorMessage(QApplication::activeWindow(),
                            named + "\n\n" + QObject::tr("No program to show %1 files could be started.").arg(kind),
                            true);
    }
    return opened;
}
