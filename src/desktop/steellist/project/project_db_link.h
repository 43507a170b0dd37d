#pragma once
// The project database of a steel list, a drawing or a project total: found, opened or created for one
// operation, and closed again when the link ends.
//
//     CProjectDbLink link(databasePath, QString());
//     if (link.IsOpen()) {
//         const int drawing = link.getDwgId(drawingPath);
//         ...
//     }
//
// Paths use "/" as their separator; database files are found whatever the case of their names.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QVX_CProjectDB;

/// Lets the user choose one of the project databases `candidates`, the first preselected; 1 and `chosen` when
/// the user confirms, else 0.
int SelectProjectDatabase(const QStringList& candidates, QString& chosen);

/// The folder above `folder` (which ends with "/"), with its trailing "/"; empty for the root and for a
/// folder without a "/" above it.
QString GetParentFolder(const QString& folder);

/// The key under which the project database `databaseName` keeps the drawing `drawingPath`: the name
/// without extension for a drawing in the database's folder, the upper-cased folder below it followed by the
/// name for one below, else `drawingPath` as it stands.
QString MakeDrawingKey(const QString& drawingPath, const QString& databaseName);

/// The entry of the database's drawing `names` that stands for a drawing: the one stored under its `key`, else the
/// first stored under its `name`; ".dwg" after a stored name is passed over, and case is ignored in every script,
/// a name already lower-cased included, where the database itself ignores it in ASCII letters only; a letter written
/// with its accents apart ("U" and a diaeresis) is the one written composed ("Ü").
std::optional<QString> storedDrawing(const QStringList& names, const QString& key, const QString& name);

class CProjectDbLink {
  public:
    /// Opens the database `databasePath`, looked for from its folder (or from the folder of `drawingPath`,
    /// when given) upwards and created where the user chooses when no folder holds it; a folder on the way that no
    /// longer exists ends the search as a failure (`OpenFailed`). With an empty `databasePath`, the database above
    /// `drawingPath`.
    CProjectDbLink(const QString& databasePath, const QString& drawingPath);
    /// Opens the database named as `databasePath` is, looked for in `folders` in turn (each with a trailing "/"),
    /// and created where the user chooses when none holds it; `folders` empty looks from its folder upwards. A folder
    /// that no longer exists ends the search as a failure (`OpenFailed`), but for the first of `folders`.
    CProjectDbLink(const QString& databasePath, const QStringList& folders);
    /// What a link made from one ".mdb" path does where that file does not exist.
    enum class MissingDatabase { create, leaveClosed };
    /// By the file's type: the database above a ".dwg" drawing; a ".mdb" file, created when it does not exist
    /// unless `missing` says otherwise (a path without extension names one). Any other file leaves the link closed.
    explicit CProjectDbLink(const QString& filePath, MissingDatabase missing = MissingDatabase::create);
    /// Closes the database when it is open.
    ~CProjectDbLink();
    CProjectDbLink(const CProjectDbLink&) = delete;
    CProjectDbLink& operator=(const CProjectDbLink&) = delete;

    /// Whether a database was opened or created.
    bool IsOpen() const { return m_bOpen; }
    /// Whether opening or creating a database was tried and failed; a choice the user cancelled, or no
    /// database found, is no failure.
    bool OpenFailed() const { return m_bOpenFailed; }
    /// The database, for the operations that need no more than it does. Only while the link is open.
    QVX_CProjectDB& database() { return *m_pDatabase; }

    /// Opens the one valid project database in the folder of `drawingPath` or a folder above it, or the one
    /// the user chooses of several; false when there is none or the user cancels.
    bool FindDatabaseForDrawing(const QString& drawingPath);
    /// Opens the database of the link's path; see the two-path constructor.
    bool OpenDatabaseByName();

    /// The database's own name (its file path), or empty while not open.
    QString GetDBName();
    /// The drawing stored for `drawingName` (a path or a key); -1 when there is none or the link is not open.
    int getDwgId(const QString& drawingName);
    /// The drawing's plan with `handle`; -1 when there is none or the link is not open.
    int getPlanId(int drawingId, const QString& handle);
    /// The drawing's steel list `name`; -1 when there is none, 0 while not open.
    int getKOLTID(int drawingId, const QString& name);
    /// The names of the drawing's steel lists; false while not open.
    bool getKOLTNames(int drawingId, QStringList& names);
    /// Registers the steel list `name` of the drawing; its id, -1 on failure or while not open.
    int setKOLTName(int drawingId, const QString& name);

  private:
    /// Attaches a new database object and opens (or creates) `path`; the open flag is the result.
    bool attach(const QString& path, bool create);

    bool m_bOpen = false;
    bool m_bOpenFailed = false;
    std::unique_ptr<QVX_CProjectDB> m_pDatabase;
    QString m_strDatabasePath;
    QString m_strDrawingPath;
    QStringList m_SearchFolders;  ///< the folders the database is looked for in, where not above its own
};
