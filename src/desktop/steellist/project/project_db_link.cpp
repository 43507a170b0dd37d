#include "project/project_db_link.h"

#include <qvx/project/database_path.h>
#include <qvx/project/project_db.h>
#include <qvx/project/server/drawing_key.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "plugin/file_lookup.h"
#include "qvx/t/user_dialogs.h"
#include "settings/string_table.h"

namespace {

const QString databaseExtension = QStringLiteral(".mdb");
/// The title of the choice of a new database's folder, and its label with the database's name as "%1".
constexpr int databasePlaceText = 260;
constexpr int databaseFolderText = 261;

QString forwardSlashes(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString folderOf(const QString& path) {
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString suffixOf(const QString& path) {
    return QFileInfo(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)).suffix();
}

bool isSuffix(const QString& suffix, const char* wanted) {
    return suffix.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

/// `folder` and the folders above it, up to and including the root.
QStringList folderChain(QString folder) {
    QStringList chain;
    for (; !folder.isEmpty(); folder = GetParentFolder(folder))
        chain << folder;
    return chain;
}

/// The ".mdb" files of `folder`, in any case, sorted by name.
QStringList databaseFilesIn(const QString& folder) {
    QStringList files;
    const QDir directory(folder);
    const QStringList names =
        directory.entryList({QStringLiteral("*") + databaseExtension}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        files << directory.filePath(name);
    return files;
}

/// Asks in which folder of `folder`'s chain the new database `fileName` is to lie, the deepest offered first;
/// empty when the user cancels. A chain of fewer than two folders leaves nothing to choose.
QString askNewDatabasePath(const QString& folder, const QString& fileName) {
    QVX_T_ChoiceRequest request;
    request.title = koltString(databasePlaceText);
    request.label = koltMessage(databaseFolderText, fileName);
    // A folder named in another case than it is written (a batch keeps its database name in lower case) is
    // offered as it stands on the disk, where the database can be made.
    QString start = lookUpFolder(folder);
    if (start.isEmpty())
        start = folder;
    else if (!start.endsWith(QLatin1Char('/')))
        start += QLatin1Char('/');
    for (const QString& above : folderChain(start))
        request.choices << above + fileName;
    if (request.choices.size() < 2)
        return folder + fileName;
    // The module's own dialog interface, which a host without a user answers too.
    return request.choices.value(qvx_t_userDialogs().choose(request));
}

bool isValidProjectDatabase(const QString& path) {
    const std::unique_ptr<QVX_CProjectDB> database(QVX_CProjectDB::createProjectDB());
    return database && database->Open(path) && database->isValid();
}

}  // namespace

QString GetParentFolder(const QString& folder) {
    QString rest = folder.chopped(std::min<qsizetype>(1, folder.size()));
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    return folderOf(rest);
}

std::optional<QString> storedDrawing(const QStringList& names, const QString& key, const QString& name) {
    const auto withoutDwgExtension = [](const QString& stored) {
        return stored.endsWith(QLatin1String(".dwg"), Qt::CaseInsensitive) ? stored.chopped(4) : stored;
    };
    // Both sides in lower case first: a reader that lower-cased "İ" holds "i" and a combining dot, which the
    // comparison without case, a character for a character, does not take for the one stored. Then composed, so that
    // an "Ü" written as "U" and its diaeresis, as some systems name files, is the "Ü" stored.
    const auto comparable = [](const QString& text) { return text.toLower().normalized(QString::NormalizationForm_C); };
    const auto storedAs = [&](const QString& wanted) {
        return std::find_if(names.cbegin(), names.cend(), [&](const QString& stored) {
            return comparable(withoutDwgExtension(stored)).compare(comparable(wanted), Qt::CaseInsensitive) == 0;
        });
    };
    auto found = storedAs(key);
    if (found == names.cend())
        found = storedAs(name);
    return found == names.cend() ? std::nullopt : std::optional<QString>(*found);
}

QString MakeDrawingKey(const QString& drawingPath, const QString& databaseName) {
    return qvx::project::server::drawing_key(drawingPath, databaseName);
}

CProjectDbLink::CProjectDbLink(const QString& databasePath, const QString& drawingPath)
    : m_strDatabasePath(forwardSlashes(databasePath)), m_strDrawingPath(forwardSlashes(drawingPath)) {
    if (m_strDatabasePath.isEmpty())
        FindDatabaseForDrawing(m_strDrawingPath);
    else
        OpenDatabaseByName();
}

CProjectDbLink::CProjectDbLink(const QString& databasePath, const QStringList& folders)
    : m_strDatabasePath(forwardSlashes(databasePath)), m_SearchFolders(folders) {
    OpenDatabaseByName();
}

CProjectDbLink::CProjectDbLink(const QString& filePath, MissingDatabase missing)
    : m_strDatabasePath(forwardSlashes(filePath)) {
    if (m_strDatabasePath.isEmpty())
        return;
    QString suffix = suffixOf(m_strDatabasePath);
    if (suffix.isEmpty()) {
        m_strDatabasePath += databaseExtension;
        suffix = databaseExtension.mid(1);
    }
    if (isSuffix(suffix, "dwg")) {
        FindDatabaseForDrawing(m_strDatabasePath);
    } else if (isSuffix(suffix, "mdb")) {
        const QString existing = lookUpFile(m_strDatabasePath);
        if (!existing.isEmpty())
            attach(existing, false);
        else if (missing == MissingDatabase::create)
            attach(m_strDatabasePath, true);
    }
}

CProjectDbLink::~CProjectDbLink() {
    if (m_bOpen)
        m_pDatabase->Close();
}

bool CProjectDbLink::attach(const QString& path, bool create) {
    m_pDatabase.reset(QVX_CProjectDB::createProjectDB());
    // A database that another copy of the program made under the name since it was looked for, as two copies closing
    // lists of a new project at once do, is the one to store in: making one is refused where a file stands.
    m_bOpen = m_pDatabase && ((create && m_pDatabase->Create(path)) ||
                              ((!create || QFileInfo::exists(path)) && m_pDatabase->Open(path)));
    m_bOpenFailed = !m_bOpen;
    return m_bOpen;
}

bool CProjectDbLink::OpenDatabaseByName() {
    QString path = m_strDatabasePath;
    QString suffix = suffixOf(path);
    if (!isSuffix(suffix, "mdb")) {
        // Another extension becomes part of the name.
        path += databaseExtension;
        suffix = databaseExtension.mid(1);
    }
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    name.chop(suffix.size() + 1);
    qvx_konvMDBName(&name, false);
    const QString fileName = name + QLatin1Char('.') + suffix;
    const QString folder = folderOf(m_strDrawingPath.isEmpty() ? path : m_strDrawingPath);
    const bool ownFolderFirst = !m_SearchFolders.isEmpty();
    const QStringList folders = ownFolderFirst ? m_SearchFolders : folderChain(folder);
    for (int at = 0; at < folders.size(); ++at) {
        const QString existing = lookUpFile(folders[at] + fileName);
        if (!existing.isEmpty())
            return attach(existing, false);
        // A folder renamed or removed since the list was read is no longer the project's: the folders above its
        // old name may hold another project's database. Only the list's own folder, which a link's target renamed
        // takes away, leaves the folders above its name to look in.
        if (lookUpFolder(folders[at]).isEmpty() && !(ownFolderFirst && at == 0)) {
            m_bOpenFailed = true;
            return false;
        }
    }
    const QString chosen = askNewDatabasePath(folder, fileName);
    if (chosen.isEmpty())
        return false;
    if (!attach(chosen, true))
        return false;
    m_pDatabase->Close();
    m_bOpen = m_pDatabase->Open(chosen);
    m_bOpenFailed = !m_bOpen;
    return m_bOpen;
}

bool CProjectDbLink::FindDatabaseForDrawing(const QString& drawingPath) {
    QStringList candidates;
    for (const QString& folder : folderChain(folderOf(drawingPath))) {
        for (const QString& file : databaseFilesIn(folder)) {
            if (isValidProjectDatabase(file))
                candidates << file;
        }
    }
    m_strDrawingPath = candidates.isEmpty() ? QString() : drawingPath;
    if (candidates.isEmpty())
        return false;
    QString chosen = candidates.first();
    if (candidates.size() > 1 && SelectProjectDatabase(candidates, chosen) != 1)
        return false;
    return attach(chosen, false);
}

QString CProjectDbLink::GetDBName() {
    return m_bOpen ? m_pDatabase->GetDBName() : QString();
}

int CProjectDbLink::getDwgId(const QString& drawingName) {
    return m_bOpen ? m_pDatabase->getDwgId(MakeDrawingKey(drawingName, GetDBName())) : -1;
}

int CProjectDbLink::getPlanId(int drawingId, const QString& handle) {
    return m_bOpen ? m_pDatabase->getPlanId(drawingId, handle) : -1;
}

int CProjectDbLink::getKOLTID(int drawingId, const QString& name) {
    return m_bOpen ? m_pDatabase->getKOLTID(drawingId, name) : 0;
}

bool CProjectDbLink::getKOLTNames(int drawingId, QStringList& names) {
    return m_bOpen && m_pDatabase->getKOLTNames(drawingId, names);
}

int CProjectDbLink::setKOLTName(int drawingId, const QString& name) {
    return m_bOpen ? m_pDatabase->setKOLTName(drawingId, name, QString()) : -1;
}
