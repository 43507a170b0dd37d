#include "plugin/file_lookup.h"

#include <QDir>
#include <QFileInfo>

QString fileSearchFilter(const QString& name) {
    QString filter = name;
    filter.replace(QLatin1String("["), QLatin1String("[[]"));
    return filter;
}

QString wholePath(const QString& path) {
    QString whole = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    const int lastUp = (whole + QLatin1Char('/')).lastIndexOf(QLatin1String("/../")) + 3;
    if (lastUp >= 3) {
        const QString upTo = whole.left(lastUp);
        const QString reached = QFileInfo(upTo).canonicalFilePath();
        // The names as written are kept where they lead to the same folder, so that links on the way stay named; a
        // ".." above the root is not.
        const QString asWritten = QDir::cleanPath(upTo);
        const bool sameFolder =
            !asWritten.startsWith(QLatin1String("/..")) && QFileInfo(asWritten).canonicalFilePath() == reached;
        if (!reached.isEmpty() && !sameFolder)
            whole = reached + whole.mid(lastUp);
    }
    return QDir::cleanPath(whole);
}

namespace {

/// The entry of `folder` named `name` without regard to case (wildcards allowed for files), or empty. An entry of
/// that very name comes first, so that a name holding a "*" or "?" finds itself, not another the wildcard matches.
QString matchingEntry(const QString& folder, const QString& name, bool last) {
    const QDir directory(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QDir::Filters kinds = (last ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList named = directory.entryList(kinds, QDir::Name);
    if (named.contains(name))
        return name;
    for (const QString& entry : named)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    const QStringList filters{fileSearchFilter(name)};
    const QStringList entries = directory.entryList(filters, kinds | QDir::CaseSensitive, QDir::Name);
    if (!entries.isEmpty())
        return entries.first();
    const QStringList folded = directory.entryList(filters, kinds, QDir::Name);
    return folded.isEmpty() ? QString() : folded.first();
}

}  // namespace

namespace {

/// The existing file, or with `folder` the existing folder, that `path` names, or empty.
QString lookUp(const QString& path, bool folder) {
    QString unified = path;
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder && unified.size() > 1 && unified.endsWith(QLatin1Char('/')))
        unified.chop(1);
    if (unified.isEmpty())
        return {};
    const auto exists = [folder](const QString& candidate) {
        return folder ? QFileInfo(candidate).isDir() : QFileInfo(candidate).isFile();
    };
    if (exists(unified))
        return unified;
    const QStringList parts = unified.split(QLatin1Char('/'));
    QString found = unified.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (int at = 0; at < parts.size(); ++at) {
        if (parts[at].isEmpty() || parts[at] == QLatin1String("."))
            continue;
        const bool last = at == parts.size() - 1;
        const QString candidate = found + parts[at];
        QString name;
        if (parts[at] == QLatin1String("..") || (!last && QFileInfo(candidate).isDir()))
            name = parts[at];
        else
            name = matchingEntry(found, parts[at], last && !folder);
        if (name.isEmpty())
            return {};
        found += name + (last ? QString() : QStringLiteral("/"));
    }
    return exists(found) ? found : QString();
}

}  // namespace

QString lookUpFile(const QString& path) {
    return lookUp(path, false);
}

QString lookUpFolder(const QString& path) {
    return lookUp(path, true);
}

QString reachedFolder(const QString& folder) {
    const QString reached = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    return reached.isEmpty() || reached.endsWith(QLatin1Char('/')) ? reached : reached + QLatin1Char('/');
}
