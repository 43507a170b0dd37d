#include <qvx/qt/settings.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <mutex>
#include <set>
#include <utility>

namespace {

/// The folder in which Qt keeps the settings files of `format` in `scope`. Qt names it only through a settings
/// object; one of an organisation that has no file opens nothing.
QString settings_folder(QSettings::Format format, QSettings::Scope scope, QString* extension) {
    const QString probe = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString file = QSettings(format, scope, probe, QString()).fileName();
    const QString folder = QFileInfo(file).absolutePath() + "/";
    *extension = file.mid(folder.size() + probe.size());
    return folder;
}

/// The files that a settings object reads, as Qt names them: the program's own, then the organisation's, and for
/// the user's settings the machine's two after them.
QStringList settings_files(QSettings::Format format, QSettings::Scope scope, const QString& organisation,
                           const QString& program) {
    QStringList files;
    for (const QSettings::Scope each : {QSettings::UserScope, QSettings::SystemScope}) {
        if (each == QSettings::SystemScope || scope == QSettings::UserScope) {
            QString extension;
            const QString folder = settings_folder(format, each, &extension);
            if (!program.isEmpty()) {
                files << folder + organisation + "/" + program + extension;
            }
            files << folder + organisation + extension;
        }
    }
    return files;
}

/// Holds a writer open on `path` for the rest of the run when it is a named pipe, once for each pipe. The pipe is
/// told by its device and number: a writer held on it keeps that number from being given to another.
void hold_writer_on_pipe(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISFIFO(status.st_mode)) {
        return;
    }
    static std::mutex mutex;
    static std::set<std::pair<dev_t, ino_t>> held;
    const std::lock_guard lock(mutex);
    if (held.contains({status.st_dev, status.st_ino})) {
        return;
    }
    // Opened to read and write, a pipe waits for no other end.
    if (::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC) >= 0) {
        held.insert({status.st_dev, status.st_ino});
    }
}

}  // namespace

QSettings::Format qvx_qt_settingsFilesReady(QSettings::Format format, QSettings::Scope scope,
                                            const QString& organisation, const QString& program) {
    for (const QString& file : settings_files(format, scope, organisation, program)) {
        hold_writer_on_pipe(file);
    }
    return format;
}
