#pragma once
// The undoable changes of a project file's tasks and task groups and of a range of QDB records. A program makes
// the command at the change (a change or a move before it, a removal before removing, an insertion after
// inserting, a QDB command before the records change), gives it the plug-in call data and pushes it.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "qvx/h/plugin.h"
#include "qvx/h/project_task.h"
#include "qvx/h/undo_redo.h"

/// The command codes of the task and task-group commands.
enum QVX_H_UndoRedoCode { QVX_H_UndoChange = 1, QVX_H_UndoRemoval = 2, QVX_H_UndoInsertion = 3, QVX_H_UndoMove = 4 };

struct QVX_H_UndoRedoCmdData : QVX_H_UndoRedoCommandData {
    int command = -1;
    QVX_H_Plugin* plugin = nullptr;
    QVX_H_PluginParameter* parameter = nullptr;  ///< its project file is where the task commands act
};

/// A command with the call data of the plug-in that made the change.
class QVX_H_UndoRedoCmd : public QVX_H_UndoRedoCommand {
  public:
    QVX_H_UndoRedoCmd();

    int cmd() const;
    void setCmd(int command);
    QVX_H_Plugin* getPlugin() const;
    void setPlugin(QVX_H_Plugin* plugin);
    QVX_H_PluginParameter* getPluginParameter() const;
    void setPluginParameter(QVX_H_PluginParameter* parameter);

  protected:
    explicit QVX_H_UndoRedoCmd(std::shared_ptr<QVX_H_UndoRedoCmdData> data);
    /// The project file of the plug-in parameter; null without one.
    QVX_H_ProjectFile* projectFile() const;
};

struct QVX_H_UndoRedoCmdTaskData : QVX_H_UndoRedoCmdData {
    QVX_H_ProjectTask old_task;  ///< a detached copy for a change, else the task itself
    QVX_H_ProjectTask new_task;  ///< for a change: a detached copy of the changed task, taken at the first undo
    int old_id = 0;
    int previous_old_id = 0;
    int next_old_id = 0;
    int previous_new_id = 0;  ///< for a move: the new place, taken at the first undo
    int next_new_id = 0;
    int old_group_id = 0;
    int new_group_id = 0;
};

/// A change (1), removal (2), insertion (3) or move (4) of one task.
class QVX_H_UndoRedoCmdTask : public QVX_H_UndoRedoCmd {
  public:
    QVX_H_UndoRedoCmdTask(QVX_H_ProjectTask& task, int command);

    void undo() override;
    void redo() override;
    /// Covers a following command of the same task and code.
    bool join(QVX_H_UndoRedoCommand* previous) override;

    QVX_H_ProjectTask* getOrgTask() const;
    QVX_H_ProjectTask* getNewTask() const;
    int getNextOrgTaskId() const;
    int getPreviousOrgTaskId() const;
    int getNextNewTaskId() const;
    int getPreviousNewTaskId() const;
    int getOrgTaskGroupId() const;
    int getNewTaskGroupId() const;

  private:
    QVX_H_UndoRedoCmdTaskData& record() const { return data<QVX_H_UndoRedoCmdTaskData>(); }
    /// Puts `task` into the group `group_id` between the tasks `previous_id` and `next_id`.
    void place(const QVX_H_ProjectTask& task, int group_id, int previous_id, int next_id) const;
    /// Puts `version` of a changed task back: the live task takes a copy of it, so that the program's handles of
    /// the task and of its dialogs and pages go on to reach the task in the file, and goes back to its place.
    void putBack(QVX_H_ProjectTask& version) const;
    void refreshOldTask() const;
};

struct QVX_H_UndoRedoCmdTaskGroupData : QVX_H_UndoRedoCmdData {
    QVX_H_ProjectTaskGroup old_group;  ///< a detached copy for a change, else the group itself
    QVX_H_ProjectTaskGroup new_group;  ///< for a change: a copy of the changed group, taken at the first undo
    QVX_H_ProjectTaskGroup live_group;
    int old_id = 0;
    int previous_old_id = 0;
    int next_old_id = 0;
    int previous_new_id = 0;
    int next_new_id = 0;
};

/// A change (1), removal (2), insertion (3) or move (4) of one task group.
class QVX_H_UndoRedoCmdTaskGroup : public QVX_H_UndoRedoCmd {
  public:
    QVX_H_UndoRedoCmdTaskGroup(QVX_H_ProjectTaskGroup& group, int command);

    void undo() override;
    void redo() override;
    /// Covers a following command of the same group and code.
    bool join(QVX_H_UndoRedoCommand* previous) override;

    QVX_H_ProjectTaskGroup* getOrgGroup() const;
    QVX_H_ProjectTaskGroup* getNewGroup() const;
    int getNextOrgGroupId() const;
    int getPreviousOrgGroupId() const;
    int getNextNewGroupId() const;
    int getPreviousNewGroupId() const;

  private:
    QVX_H_UndoRedoCmdTaskGroupData& record() const { return data<QVX_H_UndoRedoCmdTaskGroupData>(); }
};

struct QVX_H_UndoRedoCmdQdbData : QVX_H_UndoRedoCmdData {
    /// Key low and store number of each saved key.
    using Saved = std::vector<std::pair<int, int>>;
    int index = 0;
    /// The database open under `index` at construction (`qvx::q::Database::identity`), 0 where none was: a file
    /// opened there after it was closed is another.
    std::uint64_t database = 0;
    int kwh = 0;
    int first_kwl = 0;
    int last_kwl = 0;
    int store_index = 0;         ///< the core library's work database
    int store_kwh = 0x4F444E55;  ///< "UNDO", packed
    /// Taken at construction; nothing when the records could not be taken whole.
    std::optional<Saved> before;
    /// Taken at the first undo; nothing before it, and while the records could not be taken whole.
    std::optional<Saved> after;
    ~QVX_H_UndoRedoCmdQdbData() override;
};

/// The records of the low keys `first` to `last` of one high key of a QDB, as before and after the change;
/// the copies lie in the core library's work database.
class QVX_H_UndoRedoCmdQdb : public QVX_H_UndoRedoCmd {
  public:
    QVX_H_UndoRedoCmdQdb(int index, int kwh, int kwl);
    /// A range whose `last_kwl` is below `first_kwl` holds no key.
    QVX_H_UndoRedoCmdQdb(int index, int kwh, int first_kwl, int last_kwl);

    /// The first undo takes the records as they are then; every undo puts back those taken at construction.
    /// Records that could not be read whole, at either time, are not put back: the range keeps what it holds.
    void undo() override;
    void redo() override;
    /// Covers a following command of the same database and range.
    bool join(QVX_H_UndoRedoCommand* previous) override;
    /// Once its database is closed, or where none was open at construction (a file opened under the index since
    /// is another), and where the records could not be taken at construction.
    bool outlived() const override;

    int indexFrom() const;
    int kwhFrom() const;
    int kwlFrom() const;

  private:
    QVX_H_UndoRedoCmdQdbData& record() const { return data<QVX_H_UndoRedoCmdQdbData>(); }
};
