#pragma once
// A project of the desktop programs: one XML document with an information block, the history of its openings,
// copies of QDB records and the groups of tasks that the program runs (docs/project-file.md).

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "qvx/h/project_task.h"

struct QVX_H_ProjectFileData;

/// The text to store for `text`: "[-]" for an empty one, which a written and read document would lose.
QString qvx_h_genXmlText(const QString& text);
/// The text a stored text stands for: empty for "[-]".
QString qvx_h_getXmlText(const QString& text);

/// One opening of a project file: who opened it with which program, and when it was last saved then.
/// A value handle; a default-made one is null and answers "unassigned".
class QVX_H_ProjectAccess {
  public:
    QVX_H_ProjectAccess() = default;

    QString getName() const;
    QString getProgramName() const;
    QString getProgramVersion() const;
    /// The date of the last save of that opening (of the opening itself until then); invalid for a null handle.
    QDateTime getAccess() const;

  private:
    friend class QVX_H_ProjectFile;
    struct Record;
    explicit QVX_H_ProjectAccess(std::shared_ptr<Record> record);
    QString childText(const QString& name) const;
    std::shared_ptr<Record> record_;
};

/// The project document and its parts. Copies share one document; the parts' handles stay usable, detached,
/// after the last copy is gone.
class QVX_H_ProjectFile : public QObject {
    Q_OBJECT

  public:
    /// Loads `file_name`; where there is no file (or a folder) under the name, a new document (written only by a
    /// save). A name that holds no file that can be read (a named pipe, a device, a file this user may not read) and a
    /// file that does not parse are reported and left without sections, and are never written over.
    QVX_H_ProjectFile(const QString& file_name, const QString& program_name, const QString& program_version);
    /// A new document without a file name.
    QVX_H_ProjectFile(const QString& program_name, const QString& program_version);
    QVX_H_ProjectFile(const QVX_H_ProjectFile& other);
    QVX_H_ProjectFile& operator=(const QVX_H_ProjectFile&) = delete;
    ~QVX_H_ProjectFile() override;

    // File names.
    QString getFileName() const;
    /// Stores the absolute form of `name`; writes nothing.
    void setFileName(const QString& name);
    /// The file name made unique for a foreign extension: "pier.dat" gives "pier_dat.dat", "pier" gives "pier_";
    /// a ".quorvex" name is kept.
    QString getExtendedFileName() const;
    /// The extended file name without folder and last extension.
    QString getBaseName() const;

    // The information block.
    QString getInfoTitle() const;
    QString getInfoProgram() const;
    QString getInfoApplication() const;
    QString getInfoMajorVersion() const;
    /// The stored user name, "[-]" not converted.
    QString getInfoName() const;
    QDateTime getInfoFirstaccess() const;
    /// Set the title or program text as given; a missing text node is made.
    void setInfoTitle(const QString& title);
    void setInfoProgram(const QString& program);
    /// Sets the major version to the release year of this build.
    void upgradeInfoMajorVersion();

    /// Empties `accesses` and lists the openings, oldest first (this one last).
    void getAccesses(std::vector<QVX_H_ProjectAccess>& accesses) const;

    // Saving. A failed write reports the file, answers false and leaves the old file as it was.
    /// Saves to the file the file name reached as it was read or named, its links followed then: a link in the name
    /// put elsewhere since leaves the save with the project's own file. False without a file name.
    bool save();
    /// Writes the document to `path`, which becomes the file name.
    bool saveAs(const QString& path);
    /// Writes a trimmed copy: only this opening's access record, dates of now, page "0/99" with its first
    /// entry; with bit 0 of `flags` no other QDB page. Never to the project's own file, by any name of it.
    bool saveAsTemplate(const QString& path, int flags = 0);

    // Groups and tasks.
    /// Empties `groups` and lists the groups in document order.
    void getGroups(std::vector<QVX_H_ProjectTaskGroup>& groups);
    /// The live group or task with that id; null when no handle keeps one alive.
    QVX_H_ProjectTaskGroup getGroup(int id) const;
    QVX_H_ProjectTask getTask(int id) const;
    /// A new group after the group `after_id`, else before `before_id`, else at the end.
    QVX_H_ProjectTaskGroup newGroup(const QString& name, int after_id, int before_id);
    QVX_H_ProjectTaskGroup newGroup(QVX_H_Task kind, int after_id, int before_id);
    /// Places a group object (a new one, or one removed before) in the document; false for a null handle.
    bool newGroup(QVX_H_ProjectTaskGroup& group, int after_id, int before_id);
    void deleteGroup(QVX_H_ProjectTaskGroup& group);
    void deleteTask(QVX_H_ProjectTask& task);
    /// Puts a task after the task `after_id`, else before `before_id`, into that task's group; false when
    /// neither names a live task.
    bool insertTask(const QVX_H_ProjectTask& task, int after_id, int before_id);
    /// Whether a task serves the plug-in of `kind`.
    bool hasTask(QVX_H_Task kind);
    QVX_H_ProjectTask getTaskFromPluginId(QVX_H_Task kind);

    // Copies of QDB records: one page "high/low" a key in the QDB section (docs/project-file.md). `qdb` is the
    // core library's index of an open QDB; false when none is open there, when reading it fails, which leaves the
    // pages as they were, or when writing into it fails, which leaves the key as it was.
    /// Replaces the pages of the high key by the keys of `high` in the database.
    bool qdb2xml(int qdb, int high);
    /// Replaces the page of the key by its records; no page when the key holds none.
    bool qdb2xml(int qdb, int high, int low);
    /// Replaces the pages of the low keys `lowest` to `highest` of `high` by the keys of that range.
    bool qdb2xml(int qdb, int high, int lowest, int highest);
    /// Writes every page into the key of its name.
    bool xml2qdb(int qdb);
    /// Writes the page of the key (made empty when missing, which empties the key).
    bool xml2qdb(int qdb, int high, int low);
    /// Forms without use in a project file: nothing is written, false.
    bool xml2qdb(int qdb, int high);
    bool xml2qdb(int qdb, int high, int lowest, int highest);
    /// Removes every page.
    void deleteQdbaseEntries();
    /// Removes the pages whose names begin with `high` and "/".
    void deleteQdbaseEntries(int high);
    /// Removes every page but those that name a key `kept` answers true for.
    void deleteQdbaseEntriesExcept(const std::function<bool(int high, int low)>& kept);

  private:
    friend class QVX_H_ProjectDialog;
    friend class QVX_H_ProjectDialogPage;
    std::shared_ptr<QVX_H_ProjectFileData> d;
};
