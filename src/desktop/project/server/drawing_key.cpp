#include <qvx/project/server/drawing_key.h>

namespace qvx::project::server {

namespace {

QString with_slashes(const QString& path) {
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normal;
}

// The folder part of `path` with its trailing "/", empty when it has none.
QString folder_of(const QString& path) {
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

QString drawing_key(const QString& name, const QString& database_path) {
    const QString path = with_slashes(name);
    // Compared without case but measured as written: an upper case can be longer than its text ("ß", "SS").
    const QString folder = folder_of(path);
    const QString database_folder = folder_of(with_slashes(database_path));
    QString base = path.mid(folder.size());
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        base.truncate(dot);
    }
    if (folder.compare(database_folder, Qt::CaseInsensitive) == 0) {
        return base;
    }
    if (folder.startsWith(database_folder, Qt::CaseInsensitive)) {
        return folder.mid(database_folder.size()).toUpper() + base;
    }
    return path;
}

}  // namespace qvx::project::server
