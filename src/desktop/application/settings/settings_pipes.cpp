#include <fcntl.h>
#include <qvx/os/paths.h>
#include <qvx/qt/settings.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <exception>
#include <mutex>
#include <set>
#include <utility>

namespace {

/// Points Qt's user settings of `format` at the user's settings folder. Qt takes a relative XDG_CONFIG_HOME as
/// it stands and the root where HOME is unset, which would put the settings in the working folder or lose them.
/// Where no home is known at all, Qt's own folder stays.
void use_users_settings_folder(QSettings::Format format) {
    try {
        QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(qvx::os::settings_folder().string()));
    } catch (const std::exception&) {
    }
}

/// The folders, each ending in "/", in which Qt looks for the settings files of `format` in `scope`, and the
/// extension of those files. Qt names them only through a settings object; one of an organisation that has no file
/// opens nothing. Unless a path of their own was set for them, the machine's settings are looked for in every
/// configuration folder of the desktop's (XDG_CONFIG_DIRS), while a settings object names only the first.
QStringList settings_folders(QSettings::Format format, QSettings::Scope scope, QString* extension) {
    if (scope == QSettings::UserScope) {
        use_users_settings_folder(format);
    }
    const QString probe = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString file = QSettings(format, scope, probe, QString()).fileName();
    const QString name = QFileInfo(file).fileName();
    *extension = name.mid(probe.size());
    QStringList machine = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    if (!machine.isEmpty()) {
        machine.removeFirst();  // the user's own
    }
    // Qt names each file by its clean absolute path, whatever the desktop's text of the folder.
    if (scope != QSettings::SystemScope || machine.isEmpty() ||
        file != QFileInfo(machine.first() + "/" + name).absoluteFilePath()) {
        return {file.left(file.size() - name.size())};
    }
    for (QString& folder : machine) {
        folder += "/";
    }
    return machine;
}


/// Holds a writer open on `path` for the rest of the run when it is a named pipe, once for each pipe. The pipe is
/// told by its device and number: a writer held on it keeps that number from being given to another.
void hold_writer_on_pipe(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISFIFO(status.st_mode)) {
        return;
    }
    // Never ended: a settings object of static lifetime readies its files as it ends, after other statics.
    static auto* const mutex = new std::mutex;
    static auto* const held = new std::set<std::pair<dev_t, ino_t>>;
    const std::lock_guard lock(*mutex);
    if (held->contains({status.st_dev, status.st_ino})) {
        return;
    }
    // Opened to read and write, a pipe waits for no other end.
    if (::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC) >= 0) {
        held->insert({status.st_dev, status.st_ino});
    }
}

}  // namespace

// The program's own, then the organisation's, and for the user's settings the machine's after them. Like Qt, a file
// of a folder given relative to the working folder is named as it is now, so that it stays the same file when the
// program moves to another folder.
QStringList qvx_qt_settingsFiles(QSettings::Format format, QSettings::Scope scope, const QString& organisation,
                                 const QString& program) {
    QStringList files;
    for (const QSettings::Scope each : {QSettings::UserScope, QSettings::SystemScope}) {
        if (each == QSettings::SystemScope || scope == QSettings::UserScope) {
            QString extension;
            for (const QString& folder : settings_folders(format, each, &extension)) {
                if (!program.isEmpty()) {
                    files << QFileInfo(folder + organisation + "/" + program + extension).absoluteFilePath();
                }
                files << QFileInfo(folder + organisation + extension).absoluteFilePath();
            }
        }
    }
    return files;
}

QSettings::Format qvx_qt_settingsFilesReady(QSettings::Format format, const QStringList& files) {
    for (const QString& file : files) {
        hold_writer_on_pipe(file);
    }
    return format;
}

QSettings::Format qvx_qt_settingsFilesReady(QSettings::Format format, QSettings::Scope scope,
                                            const QString& organisation, const QString& program) {
    return qvx_qt_settingsFilesReady(format, qvx_qt_settingsFiles(format, scope, organisation, program));
}
