#include "file_time.h"

#include <fcntl.h>

#include <QFile>

namespace {

/// The time of the last change of the file that `entry` describes, in milliseconds, as Qt compares them.
qint64 changed_at(const struct stat& entry) {
    return qint64(entry.st_mtim.tv_sec) * 1000 + entry.st_mtim.tv_nsec / 1000000;
}

}  // namespace

void qvx_qt_changedLater(const QString& file, const struct stat& earlier) {
    struct stat now {};
    const QByteArray name = QFile::encodeName(file);
    if (::stat(name.constData(), &now) != 0 || changed_at(now) > changed_at(earlier))
        return;
    const qint64 later = changed_at(earlier) + 1;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(later / 1000), long(later % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, name.constData(), times, 0);
}
