#include <qvx/project/server/drawing_key.h>

#include <QVector>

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

// `text` with each character replaced by its one upper-case character, where it has one. A character whose
// upper case is longer ("ß", "ﬁ") stays as it is, so that folders such as "straße" and "strasse" stay apart.
QString upper_case(const QString& text) {
    QVector<uint> codes = text.toUcs4();
    for (uint& code : codes) {
        code = QChar::toUpper(code);
    }
    return QString::fromUcs4(codes.constData(), codes.size());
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
        return upper_case(folder.mid(database_folder.size())) + base;
    }
    return path;
}

}  // namespace qvx::project::server
