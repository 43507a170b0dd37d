#include "job_counter.h"

#include <qvx/os/file_lock.h>
#include <qvx/qt/application.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/wide_string.h>
#include <qvx/t/constants.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <optional>
#include <system_error>

namespace {

// The lock beside the settings file `settings` that keeps programs sharing it from counting at the same moment.
// A run waits for it as long as another program holds it: one that counted without it could write its number
// back late, over the higher ones counted meanwhile, and every number since would be given twice. The system
// gives the lock up as its holder ends, also one that is killed; the empty lock file stays. Where no program
// can have the lock (the lock file is a link, a named pipe or a folder, or cannot be opened) runs count without it.
std::optional<qvx::os::FileLock> counter_lock(const QString& settings) {
    if (settings.isEmpty())
        return std::nullopt;
    const QString name = settings + QStringLiteral(".counter.lock");
    QDir().mkpath(QFileInfo(settings).absolutePath());
    const QFileInfo file(name);
    if (file.isSymLink() || (file.exists() && !file.isFile()))
        return std::nullopt;
    try {
        return qvx::os::FileLock::acquire(QFile::encodeName(name).toStdString());
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

}  // namespace

namespace qvx_t_parser {

int next_job_number() {
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    QVX_QT_Settings* settings = application ? application->getAppSettings() : nullptr;
    if (!settings)
        return 0;
    const QString section = qvx_qt_qstring(c_szSettings);
    // Another running program with these settings may count on since they were read, so the counter is read
    // from the file and written back at once, while no other run does so.
    const std::optional<qvx::os::FileLock> lock = counter_lock(settings->fileName());
    settings->sync();
    // Read whole, so that a number beyond int is not taken as its wrapped remainder.
    const qint64 stored = settings->value(section + QStringLiteral("/Counter"), 0).toLongLong();
    const int counter = stored >= 0 && stored < std::numeric_limits<int>::max() ? static_cast<int>(stored) + 1 : 1;
    settings->setCommonKey(QStringLiteral("Counter"), counter, section);
    settings->sync();
    return counter;
}

}  // namespace qvx_t_parser
