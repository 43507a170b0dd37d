// Copying and renaming files without losing the target or the source on the way.

#include <qvx/os/replace_file.h>
#include <qvx/qt/file_names.h>

#include <filesystem>
#include <fstream>

#include "files/names.h"

using qvx::qt::files::stored;

namespace {

namespace fs = std::filesystem;

fs::path path_of(const QString& name) {
    return fs::path(stored(name).toStdString());
}

bool same_file(const fs::path& first, const fs::path& second) {
    std::error_code error;
    return fs::equivalent(first, second, error);
}

bool target_may_be_written(const fs::path& target, bool overwrite) {
    std::error_code error;
    return overwrite || !fs::exists(fs::symlink_status(target, error));
}

// The target is replaced only once the whole copy is on disk.
bool copy_contents(const fs::path& source, const fs::path& target) {
    try {
        std::ifstream input(source, std::ios::binary);
        if (!input) {
            return false;
        }
        const auto permissions = fs::status(source).permissions();
        qvx::os::FileReplacement replacement(target,
                                             {.mode = static_cast<mode_t>(permissions), .keep_target_mode = false});
        // Inserting a stream buffer that gives no characters counts as a failed write, so an empty
        // source is not inserted at all.
        if (input.peek() != std::ifstream::traits_type::eof()) {
            replacement.stream() << input.rdbuf();
        }
        if (input.bad()) {
            return false;
        }
        replacement.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool qvx_qt_copyFile(const QString& source, const QString& target, bool overwrite) {
    const fs::path from = path_of(source);
    const fs::path to = path_of(target);
    std::error_code error;
    if (!fs::is_regular_file(from, error) || !target_may_be_written(to, overwrite) || same_file(from, to)) {
        return false;
    }
    return copy_contents(from, to);
}

bool qvx_qt_isSameFile(const QString& name, const QString& other) {
    return same_file(path_of(name), path_of(other));
}

bool qvx_qt_renameFile(const QString& source, const QString& target, bool overwrite) {
    const fs::path from = path_of(source);
    const fs::path to = path_of(target);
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
        return copy_contents(from, to) && fs::remove(from, error);
    }
    return !error;
}
