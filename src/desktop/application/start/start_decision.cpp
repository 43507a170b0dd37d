// Whether a start of a desktop program goes on running, or hands over to an instance that runs already.

#include <fcntl.h>
#include <qvx/qt/application.h>
#include <qvx/qt/command_line.h>
#include <qvx/qt/file_names.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QWidget>

#include "platform/top_level_windows.h"
#include "platform/window_activation.h"
#include "start/window_titles.h"

namespace {

constexpr int one_instance_per_program = 0x100;
constexpr int one_instance_per_document = 0x200;

QStringList file_names(const QVX_QT_CommandLine& line) {
    QStringList names;
    for (int index = 0; index < line.getFileNameCount(); ++index) {
        names << line.getFileName(index);
    }
    // The run string drops empty arguments.
    names.removeAll(QString());
    return names;
}

// Whether the running instance, reading the run string, finds the same folder and file names as this start.
// The run string has no escape, so a name holding a double quote would reach it as other names.
bool reads_alike(const QVX_QT_CommandLine& sent) {
    QVX_QT_CommandLine received;
    received.parse(sent.getRunstring());
    return received.getCurrentDir() == sent.getCurrentDir() && file_names(received) == file_names(sent);
}

std::optional<qvx::qt::platform::FileIdentity> file_identity_of(const QString& path) {
    struct statx status {};
    if (path.isEmpty() ||
        ::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_INO | STATX_BTIME, &status) != 0) {
        return std::nullopt;
    }
    const std::uint64_t born =
        (status.stx_mask & STATX_BTIME) != 0
            ? static_cast<std::uint64_t>(status.stx_btime.tv_sec) * 1'000'000'000u + status.stx_btime.tv_nsec
            : 0;
    return qvx::qt::platform::FileIdentity{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, born};
}

}  // namespace

void QVX_QT_Application::setShownFile(QWidget* window, const QString& path) {
    // Only a window of the display server has an id there; elsewhere the id might name another program's window.
    if (window != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        qvx::qt::platform::record_shown_file(static_cast<std::uintptr_t>(window->window()->winId()),
                                             file_identity_of(path), QFileInfo(path).canonicalFilePath());
    }
}

WId QVX_QT_Application::findWindow(const QString& programBaseName, const QString& filePath) {
    const pid_t own = ::getpid();
    // A window may show the file under another name: through a link, a second hard link or another spelling of its
    // path. Its title names it in full, each "\\" a character, as a program of this system shows what it opened.
    const auto is_the_file = [&filePath](const QString& shown) {
        return QDir::isAbsolutePath(shown) && qvx_qt_isSameFile(shown, filePath, qvx_qt_as_written);
    };
    // A window that recorded the file it read is judged by that file: the names in its title may lead elsewhere by
    // now. Where a file was put in its place since (saved by renaming a new one over it), the same path without
    // links still names it. A start of a name that leads nowhere keeps the title's rule.
    const std::optional<qvx::qt::platform::FileIdentity> named = file_identity_of(filePath);
    const QString named_path = named ? QFileInfo(filePath).canonicalFilePath() : QString();
    const auto found = qvx::qt::platform::find_top_level_window([&](const qvx::qt::platform::TopLevelWindow& window) {
        if (window.process == own) {
            return false;
        }
        const QString process = qvx::qt::platform::process_base_name(window.process);
        if (window.shown_file && named) {
            const bool same_file =
                *window.shown_file == *named || (!window.shown_path.isEmpty() && window.shown_path == named_path);
            return same_file && process.compare(programBaseName, Qt::CaseInsensitive) == 0;
        }
        return qvx::qt::start::shows_document(window.title, process, programBaseName, filePath, is_the_file);
    });
    return found ? static_cast<WId>(found->id) : 0;
}

WId QVX_QT_Application::findAndactivateWindow(const QString& programBaseName, const QString& filePath) {
    const WId window = findWindow(programBaseName, filePath);
    if (window != 0) {
        qvx::qt::platform::activate_native_window(static_cast<std::uintptr_t>(window));
    }
    return window;
}

bool QVX_QT_Application::isFirstInstance(int timeout) {
    const int flags = getFlags();
    if ((flags & (one_instance_per_program | one_instance_per_document)) == 0) {
        return true;
    }
    QVX_QT_CommandLine command_line;
    command_line.parse();
    if (command_line.hasArg("nosingle")) {
        return true;
    }
    if ((flags & one_instance_per_document) != 0) {
        const QString file = command_line.getFileName();
        if (file.isEmpty()) {
            return true;
        }
        const QString own_base_name = QFileInfo(applicationFilePath()).baseName();
        // "x\\a.dat" names the file of that name where there is one, not the "a.dat" of a folder "x".
        if (findAndactivateWindow(own_base_name, qvx_qt_fullPath(file, qvx_qt_backslashOf(file))) == 0) {
            return true;
        }
        activateWindow();
        if (mainWidget() != nullptr) {
            mainWidget()->setFocus();
        }
        return false;
    }
    if (!isRunning()) {
        return true;
    }
    // A start whose folder or files the run string cannot carry opens them itself rather than hand the
    // running instance other names.
    if (!command_line.addCurrentDir(QString()) || !reads_alike(command_line)) {
        return true;
    }
    const bool delivered = sendMessage(command_line.getRunstring(), timeout);
    activateWindow();
    if (delivered) {
        return false;
    }
    // The running instance may have ended meanwhile; this process then becomes the first.
    isRunning();
    return true;
}
