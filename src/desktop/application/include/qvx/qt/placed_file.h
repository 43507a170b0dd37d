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

/// The name without links to show `placed` by: the file that `named` reaches, its links followed now, where that is
/// the file itself, else the name it was put in place under. Empty where another program has put something else under
/// both of them since. Hand it on as it is: following `named` again could reach another file.
QString qvx_qt_nameOfPlacedFile(const QVX_QT_PlacedFile& placed, const QString& named);
