#pragma once

// Folders and files that a benchmark makes for its work with Qt's calls, each checked: a benchmark whose folder
// or input could not be made ends through fail() with what failed, rather than measure work on nothing.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "qvx/bench/side_by_side.h"

namespace qvx::bench {

/// Ends the program unless `folder` was made.
inline void require_folder(const QTemporaryDir& folder, const std::string& what) {
    if (!folder.isValid()) {
        fail(what + ": no temporary folder: " + folder.errorString().toStdString());
    }
}

/// Makes the folder `path` and the folders above it, unless they are there.
inline void make_folder(const QString& path, const std::string& what) {
    if (!QDir().mkpath(path)) {
        fail(what + ": the folder " + path.toStdString() + " cannot be made");
    }
}

/// Writes `bytes` as the whole of the file `path`.
inline void write_file(const QString& path, const QByteArray& bytes, const std::string& what) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        fail(what + ": " + path.toStdString() + " cannot be written: " + file.errorString().toStdString());
    }
}

}  // namespace qvx::bench
