/*
 * Ties one metafile on disk to the reader workstation that opens it. The sign of the workstation
 * number holds the open state: negative while closed, positive while open. Stamps of the disk
 * state answer two separate questions: whether the file differs from the last look at it, and
 * whether it is still the one last read. For the second, open has to come before markRead, which
 * adopts the stamp that open took.
 */
#include "pgrview/rpq_file.h"

#include <QFileInfo>

#include "pgrview/item_reading.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/file_names.h"
#include "qvx/report/c_api.h"

namespace {

/// The workstation type of the report reader.
constexpr int reader_type = 120;

/// The stamp of the file at `path`; of no times and size 0 for a file that does not exist.
RpqFile::Stamp diskState(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? RpqFile::Stamp{info.lastModified(), info.metadataChangeTime(), info.size()}
                         : RpqFile::Stamp{QDateTime(), QDateTime(), 0};
}

}  // namespace

RpqFile::RpqFile(const QString& path, unsigned flags) : flags(flags), workstation_(-rpqNextWorkstationId()) {
    init(path);
}

RpqFile::~RpqFile() {
    close();
}

bool RpqFile::init(const QString& filePath) {
    const QFileInfo info(filePath);
    path = info.absoluteFilePath();
    size = 0;
    time = QDateTime();
    seen_change_time_ = QDateTime();
    if (!info.exists()) return false;
    size = info.size();
    if (size == 0) return false;
    time = info.lastModified();
    seen_change_time_ = info.metadataChangeTime();
    return true;
}

// The old path has to be judged before init replaces it. If that file was still as read, the
// copy's own stamp becomes the read stamp, so the copy counts as read too.
bool RpqFile::initAsCopy(const QString& copy) {
    const bool asRead = isAsRead();
    const bool taken = init(copy);
    read_ = asRead ? diskState(path) : Stamp{};
    return taken;
}

bool RpqFile::open() {
    if (workstation_ > 0) {
        qvx_qt_errorMessage(tr("Open Metafile Workstation failed !"));
        return false;
    }
    // Taken before the reader opens the file: one replaced while it is opened counts as changed, never as read.
    opened_ = diskState(path);
    workstation_ = -workstation_;
    const QByteArray name = path.toUtf8();
    if (gks_metafile_open_ws(workstation_, name.constData(), reader_type) != 0) {
        workstation_ = -workstation_;
        return false;
    }
    // When activation fails, the workstation is already open, so it is closed before the sign goes
    // back to negative.
    if (gks_metafile_activate_ws(workstation_) != 0) {
        gks_metafile_close_ws(workstation_);
        workstation_ = -workstation_;
        return false;
    }
    return true;
}

bool RpqFile::close() {
    if (workstation_ <= 0) return true;
    // Both results are stored first, so a failed deactivation doesn't keep the workstation from
    // being closed.
    const bool deactivated = gks_metafile_deactivate_ws(workstation_) == 0;
    const bool closed = gks_metafile_close_ws(workstation_) == 0;
    workstation_ = -workstation_;
    return deactivated && closed;
}

// Takes over the new disk state, so each change is reported once; the read stamp stays untouched.
bool RpqFile::changed() {
    if (flags & TemporaryCopy) return false;
    const Stamp now = diskState(path);
    if (now == Stamp{time, seen_change_time_, size}) return false;
    time = now.time;
    seen_change_time_ = now.changeTime;
    size = now.size;
    return true;
}

void RpqFile::markRead() {
    read_ = opened_;
}

bool RpqFile::isAsRead() const {
    if (flags & TemporaryCopy) return true;
    return diskState(path) == read_;
}

bool RpqFile::isFile(const QString& other) const {
    return qvx_qt_compareFileName(path, other, qvx_qt_as_written) || qvx_qt_isSameFile(path, other, qvx_qt_as_written);
}
