// Copying and renaming files without losing the target or the source on the way.

#include <qvx/os/replace_file.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/save_file.h>
#include <sys/stat.h>

#include <QFile>
#include <filesystem>

#include "files/names.h"
#include "platform/private_file.h"

using qvx::qt::files::stored;

namespace {

namespace fs = std::filesystem;

fs::path path_of(const QString& name, QVX_QT_Backslash backslash) {
    return fs::path(stored(name, backslash).toStdString());
}

bool same_file(const fs::path& first, const fs::path& second) {
    std::error_code error;
    return fs::equivalent(first, second, error);
}

bool target_may_be_written(const fs::path& target, bool overwrite) {
    std::error_code error;
    return overwrite || !fs::exists(fs::symlink_status(target, error));
}

// The target is replaced only once the whole copy is on disk. The source is read from what is opened, only
// where that is a plain file: a pipe put under its name after it was checked is not waited on.
bool copy_contents(const QString& source, const fs::path& target,
                   const std::function<bool(const QString&)>& refused = {}) {
    constexpr qint64 block_bytes = 64 * 1024;
    try {
        QFile input;
        struct stat status {};
        if (!qvx::qt::platform::open_plain_for_reading(input, source) || fstat(input.handle(), &status) != 0) {
            return false;
        }
        qvx::os::FileReplacement replacement(
            target, {.mode = static_cast<mode_t>(status.st_mode & 07777), .keep_target_mode = false});
        const QString reached = QFile::decodeName(replacement.target().c_str());
        if ((refused && refused(reached)) || qvx_qt_whyNotRenamedOver(reached)) {
            return false;
        }
        while (!input.atEnd()) {
            const QByteArray block = input.read(block_bytes);
            if (block.isEmpty()) {
                return false;
            }
            replacement.stream().write(block.constData(), block.size());
        }
        replacement.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool qvx_qt_copyFile(const QString& source, const QString& target, bool overwrite,
                     const std::function<bool(const QString&)>& refused, QVX_QT_Backslash backslash) {
    const fs::path from = path_of(source, backslash);
    const fs::path to = path_of(target, backslash);
    std::error_code error;
    if (!fs::is_regular_file(from, error) || !target_may_be_written(to, overwrite) || same_file(from, to)) {
        return false;
    }
    return copy_contents(stored(source, backslash), to, refused);
}

bool qvx_qt_isSameFile(const QString& name, const QString& other, QVX_QT_Backslash backslash) {
    return same_file(path_of(name, backslash), path_of(other, backslash));
}

bool qvx_qt_renameFile(const QString& source, const QString& target, bool overwrite, QVX_QT_Backslash backslash) {
    const fs::path from = path_of(source, backslash);
    const fs::path to = path_of(target, backslash);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(from, error)) || !target_may_be_written(to, overwrite)) {
        return false;
    }
    if (same_file(from, to)) {
        // The file has that name already; removing "the target" would remove the source.
        return true;
    }
    fs::rename(from, to, error);
    if (error == std::errc::cross_device_link) {
        return copy_contents(stored(source, backslash), to) && fs::remove(from, error);
    }
    return !error;
}
