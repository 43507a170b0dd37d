#pragma once
// A file that a writer put in place, known by what it is as well as by its name: another program may put something
// else under any of its names afterwards, and the file is to be shown, not whatever a name leads to by then.

#include <QString>
#include <cstdint>
#include <optional>

struct QVX_QT_PlacedFile {
    /// The name it was put in place under, with no links that another program could turn elsewhere.
    QString path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    /// The file open as `descriptor`, put in place under `path`; nothing where it cannot be looked at.
    static std::optional<QVX_QT_PlacedFile> of(int descriptor, const QString& path);
};

/// The name to show `placed` by: `named` where that is the file itself, else the name it was put in place under,
/// else `named` through its links. Empty where another program has put something else under each of them since.
QString qvx_qt_nameOfPlacedFile(const QVX_QT_PlacedFile& placed, const QString& named);
