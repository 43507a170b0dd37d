#pragma once
// Groups of tasks and tasks of a project file: value handles on live objects, found by ids unique within one
// project file. A null handle answers 0, false or a null text and changes nothing.

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

#include "qvx/h/tasks.h"

class QVX_H_ProjectFile;
class QVX_H_ProjectDialog;
class QVX_H_ProjectTask;
struct QVX_H_ProjectFileData;
struct QVX_H_ProjectTaskGroupData;
struct QVX_H_ProjectTaskData;

class QVX_H_ProjectTaskGroup {
  public:
    QVX_H_ProjectTaskGroup() = default;

    int id() const;
    QVX_H_Task internalID() const;
    /// Changes the object's kind only, not the document.
    void setInternalID(QVX_H_Task kind);
    QString getName() const;
    void setName(const QString& name);
    bool isOpen() const;
    void setOpen(bool open);

    int getTaskCount() const;
    /// Empties `tasks` and lists the group's tasks in document order.
    void getTasks(std::vector<QVX_H_ProjectTask>& tasks);
    /// The live task with that id anywhere in the project file.
    QVX_H_ProjectTask getTask(int id) const;
    /// A new task after the task `after_id` of this group, else before `before_id`, else at the end.
    QVX_H_ProjectTask newTask(const QString& name, const QString& function, int after_id, int before_id);
    QVX_H_ProjectTask newTask(QVX_H_Task kind, const QString& name, const QString& function, int after_id,
                              int before_id);
    /// With the name and plug-in of the kind's table row.
    QVX_H_ProjectTask newTask(QVX_H_Task kind, int after_id, int before_id);
    /// A copy of `task` under a new id.
    QVX_H_ProjectTask newTask(const QVX_H_ProjectTask& task, int after_id, int before_id);
    /// Moves `task` after the task `after_id` (into its group), else before `before_id`, else to this group's end.
    void moveTask(const QVX_H_ProjectTask& task, int after_id, int before_id);
    /// Removes the task from its own group, whatever group this is.
    void deleteTask(QVX_H_ProjectTask& task);

    int nextSiblingId() const;
    int prevSiblingId() const;
    /// A detached object on a copy of the group, with the same id.
    QVX_H_ProjectTaskGroup clone() const;
    /// Takes the content of `other`, an object of the same id: in the document too, where this group is in it.
    bool replace(QVX_H_ProjectTaskGroup& other);
    bool isValid() const { return d != nullptr; }

  private:
    friend class QVX_H_ProjectFile;
    friend class QVX_H_ProjectTask;
    friend struct QVX_H_ProjectTaskGroupData;
    explicit QVX_H_ProjectTaskGroup(std::shared_ptr<QVX_H_ProjectTaskGroupData> data);
    std::shared_ptr<QVX_H_ProjectTaskGroupData> d;
};

class QVX_H_ProjectTask {
  public:
    /// The low byte of the state word; the bits above it are flags of the callers.
    enum State { Created = 0, Ok = 1, Invalid = 2, Errors = 3, Warnings = 4, ToCalculate = 5 };

    QVX_H_ProjectTask() = default;

    int id() const;
    int groupId() const;
    /// The object's kind, or else the kind of its plug-in in the task table.
    QVX_H_Task internalID() const;
    void setInternalID(QVX_H_Task kind);
    QString getName() const;
    void setName(const QString& name);
    QString getFunction() const;
    bool isOpen() const;
    void setOpen(bool open);

    int getState() const;
    int getStateFlags() const;
    /// A state word other than 0 keeps the flags; 0 removes the word with its flags.
    void setState(int state);
    void addStateFlags(int flags);
    /// Keeps only the state byte without `flags`; the flags above it go.
    void removeStateFlags(int flags);
    /// Where the task keeps its results: "xml" unless set.
    QString getSavePosition() const;
    void setSavePosition(const QString& position);

    /// The data file's name, relative to the project's folder: the name set, else "<base>_<id>.dat".
    QString getFile() const;
    void setFile(const QString& name);
    QString getFileWithPath() const;
    /// Whether a data file was named and exists beside the project.
    bool isFileAvailable() const;
    QString getFileContent() const;
    void setFileContent(const QString& content);
    QDateTime getFileDate() const;
    void setFileDate(const QDateTime& date);

    /// The task's dialog of that name, made when missing.
    QVX_H_ProjectDialog getDialog(const QString& name) const;
    void deleteDialog(const QString& name);

    // Copies of QDB records in the task's dialog "qdbase", one page "high/low" a key. False when no QDB is open
    // under `qdb`, when reading it fails, which leaves the pages as they were, or when writing into it fails,
    // which leaves the key as it was.
    /// Appends the records of every key of `high` to the pages of their keys (found or made).
    bool qdb2xml(int qdb, int high);
    /// Replaces the page of the key by its records; no page when the key holds none.
    bool qdb2xml(int qdb, int high, int low);
    /// Writes every page into the key of its name.
    bool xml2qdb(int qdb);
    /// Writes the pages of the high key.
    bool xml2qdb(int qdb, int high);
    /// Writes the page of the key (made empty when missing, which empties the key).
    bool xml2qdb(int qdb, int high, int low);
    /// Forms without use in a task: nothing is copied, false.
    bool qdb2xml(int qdb, int high, int lowest, int highest);
    bool xml2qdb(int qdb, int high, int lowest, int highest);
    /// Removes the dialog "qdbase" with its pages.
    void deleteQdbaseEntries();

    int nextSiblingId() const;
    int prevSiblingId() const;
    /// A detached object on a copy of the task, with the same id and group.
    QVX_H_ProjectTask clone() const;
    bool replace(QVX_H_ProjectTask& other);
    bool isValid() const { return d != nullptr; }

  private:
    friend class QVX_H_ProjectFile;
    friend class QVX_H_ProjectTaskGroup;
    explicit QVX_H_ProjectTask(std::shared_ptr<QVX_H_ProjectTaskData> data);
    std::shared_ptr<QVX_H_ProjectTaskData> d;
};
