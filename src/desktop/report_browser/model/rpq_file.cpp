#include "pgrview/rpq_file.h"

#include <QFileInfo>

#include "pgrview/item_reading.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/file_names.h"
#include "qvx/report/c_api.h"

namespace {

/// The workstation type of the report reader.
constexpr int reader_type = 120;

/// A file's modification time and size; empty for a file that does not exist.
struct DiskState {
    QDateTime time;
    std::int64_t size = 0;
};

DiskState diskState(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? DiskState{info.lastModified(), info.size()} : DiskState{};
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
    if (!info.exists()) return false;
    size = info.size();
    if (size == 0) return false;
    time = info.lastModified();
    return true;
}

bool RpqFile::initAsCopy(const QString& copy) {
    const bool asRead = isAsRead();
    const bool taken = init(copy);
    const DiskState now = diskState(path);
    read_time_ = asRead ? now.time : QDateTime();
    read_size_ = asRead ? now.size : -1;
    return taken;
}

bool RpqFile::open() {
    if (workstation_ > 0) {
        qvx_qt_errorMessage(tr("Open Metafile Workstation failed !"));
        return false;
    }
    // Taken before the reader opens the file: one replaced while it is opened counts as changed, never as read.
    const DiskState opened = diskState(path);
    opened_time_ = opened.time;
    opened_size_ = opened.size;
    workstation_ = -workstation_;
    const QByteArray name = path.toUtf8();
    if (gks_metafile_open_ws(workstation_, name.constData(), reader_type) != 0) {
        workstation_ = -workstation_;
        return false;
    }
    if (gks_metafile_activate_ws(workstation_) != 0) {
        gks_metafile_close_ws(workstation_);
        workstation_ = -workstation_;
        return false;
    }
    return true;
}

bool RpqFile::close() {
    if (workstation_ <= 0) return true;
    const bool deactivated = gks_metafile_deactivate_ws(workstation_) == 0;
    const bool closed = gks_metafile_close_ws(workstation_) == 0;
    workstation_ = -workstation_;
    return deactivated && closed;
}

bool RpqFile::changed() {
    if (flags & TemporaryCopy) return false;
    const DiskState now = diskState(path);
    if (now.time == time && now.size == size) return false;
    time = now.time;
    size = now.size;
    return true;
}

void RpqFile::markRead() {
    read_time_ = opened_time_;
    read_size_ = opened_size_;
}

bool RpqFile::isAsRead() const {
    if (flags & TemporaryCopy) return true;
    const DiskState now = diskState(path);
    return now.time == read_time_ && now.size == read_size_;
}

bool RpqFile::isFile(const QString& other) const {
    return qvx_qt_compareFileName(path, other) || qvx_qt_isSameFile(path, other);
}
