#include "job_counter.h"

#include "environment/shared_lock_file.h"

#include <fcntl.h>
#include <qvx/os/file_lock.h>
#include <qvx/os/replace_in_folder.h>
#include <qvx/os/shared_folder_file.h>
#include <qvx/qt/application.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/settings_key_in_file.h>
#include <qvx/qt/wide_string.h>
#include <qvx/t/constants.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// The file that the settings write for `settings`: where its links lead, followed as far as they go, also to a file
// not made yet.
QString written_file(const QString& settings) {
    return QFileInfo(qvx_qt_linksFollowed(settings)).absoluteFilePath();
}

// The file that a run counts in for `settings`: where its links lead, followed once as the system follows them, in
// its folder as the system finds it now, so that a link put on the way meanwhile leads the run to no other file.
// Empty where that folder is missing, or where the links lead to no file by then (a link to a name that only a folder
// can have, which a second walk would read as one to the file of that name).
QString counted_file(const QString& settings) {
    return qvx_qt_fileLinksReach(settings);
}

// Whether the name `settings` leads to a place a settings file may be: a regular file, or a name where none is yet
// that the settings can make one under. Not to a file of another kind (a folder, a named pipe), nor behind more
// links than the system follows, through a file where a folder should be, or by a link to a name that only a
// folder can have, with a "/" or "/." after it, nor by one that the settings would follow to another file than the
// system does (a ".." after a link to a folder).
bool leads_to_a_settings_file(const QString& settings) {
    struct stat entry {};
    const bool there = ::stat(QFile::encodeName(settings).constData(), &entry) == 0;
    return (there ? S_ISREG(entry.st_mode) : errno == ENOENT) && !qvx_qt_isLinkToAFolderName(settings) &&
           !qvx_qt_isLinkThatSavesElsewhere(settings);
}

// The counter's lock file for `counted_in`, the file that the settings write.
QString lock_file_of(const QString& counted_in) {
    return counted_in + QStringLiteral(".counter.lock");
}

// The counter's lock, held, and the file it is kept for: the one the settings file's links led to as it was taken.
struct CounterLock {
    qvx::os::FileLock held;
    QString counted_in;
};

// The lock that keeps programs sharing the settings file `settings` from counting at the same moment, beside the
// file they write, where its links lead: programs whose settings files are links to one file count in it alike.
// The run reads and writes its counter in that file, which another program may meanwhile link under the name
// in place of another file.
// Nothing where there is no settings file to share. A run that counted without it could write its number back
// late, over the higher ones counted meanwhile, and every number since would be given twice. The system gives
// the lock up as its holder ends, also one that is killed; the empty lock file stays. A lock file that is a
// link is not followed, since opening a link to nothing would create the file it names. Where that file lies in no
// folder this user may write (one missing, or one that may only be read), no counter can be stored, and no lock is
// made there.
std::optional<CounterLock> counter_lock(const QString& settings) {
    if (settings.isEmpty())
        return std::nullopt;
    QDir().mkpath(QFileInfo(settings).absolutePath());
    // No counter can be stored there, and a lock would be left beside what is no settings file.
    if (!leads_to_a_settings_file(settings))
        throw qvx_t_parser::JobCounterNotStored(settings);
    const QString counted_in = counted_file(settings);
    const QFileInfo folder(QFileInfo(counted_in).absolutePath());
    if (counted_in.isEmpty() || !folder.isDir() || !folder.isWritable())
        throw qvx_t_parser::JobCounterNotStored(settings);
    // Another user's link in a settings folder every user may write could name any file of this user's.
    if (qvx::os::strays_from(QFile::encodeName(settings).toStdString(), QFile::encodeName(counted_in).toStdString()))
        throw qvx_t_parser::JobCounterNotStored(settings);
    // A user who may only read the settings would leave a lock of their own, which those who may write them could
    // not take.
    if (qvx_qt_whyNotRenamedOver(counted_in))
        throw qvx_t_parser::JobCounterNotStored(settings);
    const QString name = lock_file_of(counted_in);
    const QFileInfo file(name);
    if (file.isSymLink() || (file.exists() && !file.isFile()))
        throw qvx_t_parser::JobCounterLocked(name);
    qvx::t::share_lock_file(name, counted_in);
    std::optional<qvx::os::FileLock> lock;
    try {
        lock = qvx::os::FileLock::try_acquire_for(QFile::encodeName(name).toStdString(),
                                                  qvx_t_parser::job_counter_patience);
    } catch (const std::system_error&) {
        // A lock file this user may not open, or one that cannot be made: no run can count here.
    }
    if (!lock)
        throw qvx_t_parser::JobCounterLocked(name);
    return CounterLock{std::move(*lock), counted_in};
}

// Whether the settings file `settings` can be written now, as the settings first check before they write a change:
// the file, a regular one, opened for writing (which an append-only file is not), one that a new file may take the
// place of where it lies, and its folder for the lock and the draft they write beside it; for a file that is a link, also the folder it leads to, where they write it, which
// must be there for a link to nothing. The settings never write a file of another kind, such as a named pipe. A
// counter set in the settings that cannot be stored would stay among their unwritten changes and be written as soon
// as the file can be, by this run's program writing any setting, over the numbers other programs counted meanwhile.
bool can_store(const QString& settings) {
    const QFileInfo file(settings);
    const QString written = written_file(settings);
    QFile opened(settings);
    return QFileInfo(file.absolutePath()).isWritable() && QFileInfo(QFileInfo(written).absolutePath()).isWritable() &&
           (!file.exists() || (file.isFile() && opened.open(QIODevice::ReadWrite) &&
                               qvx::os::may_replace_in_folder(QFile::encodeName(written).toStdString())));
}

// How long a run writes again a counter that could not be stored, and how long it waits between the writes. Long
// enough for a disk full for a moment; short beside the time another run waits for the lock, so that a program whose
// writes keep failing (a disk that stays full) keeps the others from counting only for a moment each run.
constexpr std::chrono::seconds store_patience{2};
constexpr std::chrono::milliseconds store_pause{50};

// The counter that follows the one stored as `stored`, read whole, so that a number beyond int is not taken as its
// wrapped remainder; 1 after one missing or that cannot go on.
int following(const QByteArray& stored) {
    bool number = false;
    const qint64 counter = stored.toLongLong(&number);
    return number && counter >= 0 && counter < std::numeric_limits<int>::max() ? static_cast<int>(counter) + 1 : 1;
}

// Counts on in the settings file `counted_in`, which the settings `named` know by their own name, and answers the new
// counter. The counter is read from the file and written back in one step of its own, not set in a settings object:
// there a counter that could not be stored would stay among the unwritten changes and be written by a later write
// of any setting, or as the object ends, over the numbers other programs counted meanwhile.
int count_in(const QString& named, const QString& counted_in) {
    const QString section = qvx_qt_qstring(c_szSettings);
    const auto deadline = std::chrono::steady_clock::now() + store_patience;
    int counter = 0;
    const auto count = [&counter](const QByteArray& stored) {
        counter = following(stored);
        return QByteArray::number(counter);
    };
    for (;;) {
        switch (qvx_qt_changeKeyInFile(named, counted_in, section, QStringLiteral("Counter"), count,
                                       qvx_t_parser::job_counter_patience)) {
            case QVX_QT_KeyInFile::changed:
                return counter;
            case QVX_QT_KeyInFile::locked:
                throw qvx_t_parser::JobCounterLocked(counted_in + QStringLiteral(".lock"));
            case QVX_QT_KeyInFile::not_stored:
                break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            throw qvx_t_parser::JobCounterNotStored(named);
        std::this_thread::sleep_for(store_pause);
    }
}

}  // namespace

namespace qvx_t_parser {

JobCounterLocked::JobCounterLocked(QString lock_file)
    : std::runtime_error("The job counter's lock cannot be had: " + lock_file.toStdString()),
      lock_file_(std::move(lock_file)) {}

JobCounterNotStored::JobCounterNotStored(QString settings_file)
    : std::runtime_error("The job counter cannot be stored: " + settings_file.toStdString()),
      settings_file_(std::move(settings_file)) {}

int next_job_number() {
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    QVX_QT_Settings* settings = application ? application->getAppSettings() : nullptr;
    if (!settings)
        return 0;
    // Another running program with these settings may count on since they were read, so the counter is read
    // from the file and written back at once, while no other run does so.
    const std::optional<CounterLock> lock = counter_lock(settings->fileName());
    // A counter that the program set itself counts on from where it set it.
    settings->sync();
    if (!lock || !can_store(settings->fileName()))
        throw JobCounterNotStored(settings->fileName());
    // Counted in the file locked, not in whichever a link under the settings' name leads to by now.
    const int counter = count_in(settings->fileName(), lock->counted_in);
    // A run that made the settings file made the lock before it, for this user alone: the lock takes the access of
    // the file as it is now, so that the others who may write it may count there too.
    qvx::t::share_lock_file(lock_file_of(lock->counted_in), lock->counted_in);
    // The program's settings read the file again, and so hold the new counter.
    settings->sync();
    return counter;
}

}  // namespace qvx_t_parser
