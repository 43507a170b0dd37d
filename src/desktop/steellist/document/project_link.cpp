// The project link of a steel list: which project database it belongs to, under which drawing, and how many
// identical plans are built.

#include <QDir>
#include <QFileInfo>

#include "document/kolt_doc.h"
#include "plugin/file_lookup.h"
#include "plugin/kolt_globals.h"
#include "project/project_db_link.h"
#include "reader/line_reader.h"
#include "reader/numbers.h"
#include "reader/record_fields.h"
#include "reader/record_lines.h"
#include "reader/tokens.h"
#include "reader/value_limits.h"

namespace {

constexpr int notASteelList = 240;

QString forwardSlashes(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

/// The file name of `path` without folder and extension.
QString baseName(const QString& path) {
    return QFileInfo(forwardSlashes(path)).completeBaseName();
}

bool isProjectTotalFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mdb") || suffix == QLatin1String("sum");
}

/// The project database's folder and the list's sub folder below it, from the folder `folder` that a "PDAT"
/// record names, against the steel list's folder `base`.
std::pair<QString, QString> projectFolders(const QString& folder, const QString& base) {
    if (base.startsWith(folder))
        return {folder, folder};
    static const QString up = QStringLiteral("../");
    if (!folder.startsWith(up))
        return {};
    int levels = 0;
    while (folder.mid(levels * up.size()).startsWith(up))
        ++levels;
    QStringList parts = base.split(QLatin1Char('/'));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    const int kept = std::max(0, static_cast<int>(parts.size()) - levels);
    QString subFolder;
    for (int at = kept; at < parts.size(); ++at)
        subFolder += parts[at] + QLatin1Char('/');
    return {parts.mid(0, kept).join(QLatin1Char('/')) + QLatin1Char('/'), subFolder};
}

/// `folder`, with a trailing separator, from the root: one named from the folder the program was started in is taken
/// as its whole path names it, where the list is read from.
QString wholeFolder(const QString& folder) {
    if (QDir::isAbsolutePath(folder))
        return folder;
    const QString whole = wholePath(folder);
    return whole.endsWith(QLatin1Char('/')) ? whole : whole + QLatin1Char('/');
}

/// The project folders `named` by a list's "ACPROJECTNAME" record; one named relative to the list is one of the list's
/// folder `listFolder`, wherever the program was started, taken from the root as the list's own folder is.
QStringList projectFoldersOfList(const QStringList& named, const QString& listFolder) {
    QStringList folders;
    for (const QString& folder : named)
        folders << (QDir::isAbsolutePath(forwardSlashes(folder)) ? folder
                                                                 : wholePath(listFolder + forwardSlashes(folder)));
    return folders;
}

/// Whether `key` starts a line that only the project link reads; the steel list's reader leaves it to this one.
bool isProjectLinkLine(const QString& key) {
    return key == QLatin1String("DWG") || key == QLatin1String("ACPROJECTNAME") || key == QLatin1String("PDAT");
}

}  // namespace

// The name is kept where it still leads to the folder read: a project database is looked for above it, not above
// the folder a link inside the project leads to.
QString CKoltDoc::folderAsRead(const QString& named, const QString& read) {
    return read.isEmpty() || reachedFolder(named) == read ? named : read;
}

bool CKoltDoc::ReadProjectLink(const QString& path) {
    const QString file = forwardSlashes(path);
    const QString folder = file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
    QVX_KoltGlobals& globals = *QVX_KoltGlobals::instance();
    // Known before the catalogue is looked for: a total named without a folder finds it in the folder it lies in.
    m_ProjectTotal = isProjectTotalFile(file);
    if (m_ProjectTotal) {
        globals.currentProjectFile = path;
        m_strProjectFolder = folder;
        m_strProjectDbName = baseName(file);
        m_ProjectNumber = m_strProjectDbName;
        return true;
    }
    m_PlanMultiplier = 1;
    // A list named from another folder finds the project database above that folder and is stored under the same
    // names as by its whole path.
    m_strDocFolder = wholeFolder(folder);
    m_strReadFolder = reachedFolder(m_strDocFolder);
    m_ReadFoldersAbove.clear();
    for (QString above = GetParentFolder(m_strDocFolder); !above.isEmpty(); above = GetParentFolder(above))
        m_ReadFoldersAbove << reachedFolder(above);
    m_SteelListBaseName = baseName(file);
    m_DrawingName = m_SteelListBaseName;
    std::optional<kolt::LineReader> lines = kolt::LineReader::open(path);
    if (!lines)
        return true;
    bool programSeen = false;
    bool projectDatabaseRead = false;
    std::optional<QString> firstProjectLine;
    while (const std::optional<QString> line = lines->line()) {
        if (line->isEmpty())
            continue;
        QString fields = programSeen ? *line : line->toUpper();
        const QString key = kolt::getNextToken(fields).toUpper();
        // Their words are read up to a NUL, as those of every other line are, and named where it cuts one.
        if (programSeen && isProjectLinkLine(key))
            kolt::nameWordsCutAtNul(fields, lines->lineNumber());
        if (!programSeen) {
            if (key != QLatin1String("PROG"))
                continue;
            if (kolt::getNextToken(fields).toUpper() != QLatin1String("KOLT")) {
                if (globals.batchFlag == 0)
                    kolt::fields::showMessage(notASteelList);
                return true;
            }
            programSeen = true;
        } else if (key == QLatin1String("DWG")) {
            m_DrawingName = baseName(kolt::getNextToken(fields));
        } else if (key == QLatin1String("ACPROJECTNAME")) {
            globals.projectFolders =
                projectFoldersOfList(kolt::SplitAtSemicolons(kolt::getNextToken(fields)), m_strDocFolder);
        } else if (key == QLatin1String("PDAT")) {
            try {
                readProjectDatabaseRecord(fields);
            } catch (const kolt::UnusableValue& unusable) {
                kolt::showUnusableValue(unusable, kolt::RefusedList::steelList, lines->lineNumber(), *line);
                return false;
            }
            projectDatabaseRead = true;
        } else if (key == QLatin1String("PROJ") && !firstProjectLine) {
            firstProjectLine = fields;
        }
    }
    // The list's own project line is read only after its link, so a database named by no "PDAT" file name
    // takes it from here.
    if (projectDatabaseRead && m_strProjectDbName.isEmpty() && firstProjectLine)
        m_strProjectDbName = *firstProjectLine;
    m_strReadProjectFolder = reachedFolder(m_strProjectFolder);
    return true;
}

void CKoltDoc::readProjectDatabaseRecord(QString& fields) {
    const QVX_KoltGlobals& globals = *QVX_KoltGlobals::instance();
    QString token = kolt::getNextToken(fields);
    if (!globals.projectDatabase.isEmpty())
        token = QStringLiteral("./") + globals.projectDatabase;
    token = forwardSlashes(token);
    const QString ending = token.right(4).toLower();
    if (ending == QLatin1String(".sum") || ending == QLatin1String(".mdb"))
        token.chop(4);
    QString name = token;
    QString folder;
    const int separator = token.lastIndexOf(QLatin1Char('/'));
    if (separator > 0) {
        name = token.mid(separator + 1);
        folder = token.left(separator + 1);
    }
    if (name.isEmpty())
        name = m_ProjectTexts[0];
    m_strProjectDbName = name;
    std::tie(m_strProjectFolder, m_strProjectSubFolder) = projectFolders(folder, m_strDocFolder);
    if (!fields.trimmed().isEmpty())
        m_PlanMultiplier = kolt::requirePlanCopies(fields);
}
