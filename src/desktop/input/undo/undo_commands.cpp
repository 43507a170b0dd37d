// The undoable changes of tasks and task groups of a project file.

#include "qvx/h/undo_commands.h"

#include "qvx/h/project_file.h"

namespace {

/// Handles on every group and task of a project file. The file finds a group or task by id only while a
/// handle keeps it alive, and a command names its task, group and neighbours by id: while one is listed,
/// every id is found whatever the program holds, also the tasks of a group that an earlier command of the
/// same step put back.
class ListedTree {
  public:
    explicit ListedTree(QVX_H_ProjectFile& file) {
        file.getGroups(groups_);
        std::vector<QVX_H_ProjectTask> of_group;
        for (QVX_H_ProjectTaskGroup& group : groups_) {
            group.getTasks(of_group);
            tasks_.insert(tasks_.end(), of_group.begin(), of_group.end());
        }
    }

  private:
    // Nothing reads these two lists; holding the handles until the object is destroyed is their
    // whole use.
    std::vector<QVX_H_ProjectTaskGroup> groups_;
    std::vector<QVX_H_ProjectTask> tasks_;
};

}  // namespace

QVX_H_UndoRedoCmd::QVX_H_UndoRedoCmd() : QVX_H_UndoRedoCmd(std::make_shared<QVX_H_UndoRedoCmdData>()) {}

// A derived command passes its own wider record here, so the command kind, plugin and parameter
// live in the same object as its task or group data.
QVX_H_UndoRedoCmd::QVX_H_UndoRedoCmd(std::shared_ptr<QVX_H_UndoRedoCmdData> data)
    : QVX_H_UndoRedoCommand(std::move(data)) {}

int QVX_H_UndoRedoCmd::cmd() const {
    return data<QVX_H_UndoRedoCmdData>().command;
}

void QVX_H_UndoRedoCmd::setCmd(int command) {
    data<QVX_H_UndoRedoCmdData>().command = command;
}

QVX_H_Plugin* QVX_H_UndoRedoCmd::getPlugin() const {
    return data<QVX_H_UndoRedoCmdData>().plugin;
}

void QVX_H_UndoRedoCmd::setPlugin(QVX_H_Plugin* plugin) {
    data<QVX_H_UndoRedoCmdData>().plugin = plugin;
}

QVX_H_PluginParameter* QVX_H_UndoRedoCmd::getPluginParameter() const {
    return data<QVX_H_UndoRedoCmdData>().parameter;
}

void QVX_H_UndoRedoCmd::setPluginParameter(QVX_H_PluginParameter* parameter) {
    data<QVX_H_UndoRedoCmdData>().parameter = parameter;
}

// Looked up anew at each call. A command without a plugin parameter has no file, and its undo and
// redo then do nothing, so the parameter must be set before the command is used.
QVX_H_ProjectFile* QVX_H_UndoRedoCmd::projectFile() const {
    const QVX_H_PluginParameter* parameter = getPluginParameter();
    return parameter != nullptr ? parameter->projectFile : nullptr;
}

// Tasks.

QVX_H_UndoRedoCmdTask::QVX_H_UndoRedoCmdTask(QVX_H_ProjectTask& task, int command)
    : QVX_H_UndoRedoCmd(std::make_shared<QVX_H_UndoRedoCmdTaskData>()) {
    QVX_H_UndoRedoCmdTaskData& data = record();
    data.command = command;
    // A change needs a copy of the old content, so the command must be built before the task is
    // altered. The other kinds keep a handle on the task itself.
    data.old_task = command == QVX_H_UndoChange ? task.clone() : task;
    data.old_id = task.id();
    // The place is read at construction: build a removal or a move before it is carried out, but
    // an insertion after it, because its redo puts the task back at this place.
    data.previous_old_id = task.prevSiblingId();
    data.next_old_id = task.nextSiblingId();
    data.old_group_id = task.groupId();
}

void QVX_H_UndoRedoCmdTask::place(const QVX_H_ProjectTask& task, int group_id, int previous_id, int next_id) const {
    if (QVX_H_ProjectFile* file = projectFile())
        file->getGroup(group_id).moveTask(task, previous_id, next_id);
}

// Prefers to write the version into the task the file already holds. Undo and redo of a change
// both end at the old place, as a change does not move the task.
void QVX_H_UndoRedoCmdTask::putBack(QVX_H_ProjectTask& version) const {
    QVX_H_ProjectFile* file = projectFile();
    if (file == nullptr)
        return;
    QVX_H_UndoRedoCmdTaskData& data = record();
    QVX_H_ProjectTask live = file->getTask(data.old_id);
    if (live.isValid() && live.replace(version)) {
        place(live, data.old_group_id, data.previous_old_id, data.next_old_id);
        return;
    }
    // Where the file lacks the task, or the version is the live task itself, the version goes to its place.
    place(version, data.old_group_id, data.previous_old_id, data.next_old_id);
}

// Swaps the stored handle for the one the file now finds under the same id, so that deleting and
// reading neighbours act on the task as the file holds it. Call it while a ListedTree is alive, or
// the lookup may find nothing.
void QVX_H_UndoRedoCmdTask::refreshOldTask() const {
    if (QVX_H_ProjectFile* file = projectFile())
        record().old_task = file->getTask(record().old_id);
}

void QVX_H_UndoRedoCmdTask::undo() {
    QVX_H_ProjectFile* file = projectFile();
    if (file == nullptr)
        return;
    // It must be a named object that lives to the end of the method; a temporary would release its
    // handles before the first lookup by id.
    const ListedTree listed(*file);
    QVX_H_UndoRedoCmdTaskData& data = record();
    switch (data.command) {
        case QVX_H_UndoChange:
            // The new content is captured at the first undo, not at construction, and must be
            // cloned before putBack overwrites it. Later undos reuse that copy. The redo text
            // becomes the new name, while the undo text stays.
            if (!data.new_task.isValid()) {
                data.new_task = file->getTask(data.old_id).clone();
                setText(textUndo(), data.new_task.getName());
            }
            putBack(data.old_task);
            break;
        case QVX_H_UndoRemoval:
            place(data.old_task, data.old_group_id, data.previous_old_id, data.next_old_id);
            break;
        case QVX_H_UndoInsertion:
            refreshOldTask();
            file->deleteTask(data.old_task);
            break;
        case QVX_H_UndoMove:
            refreshOldTask();
            // Both ids at zero mean the new place is not recorded yet. It has to be read before
            // deleteTask, while the task still stands among its new neighbours. For a task moved
            // between 7 and 9, this stores 7 and 9 with the group, and redo returns it there.
            if (data.previous_new_id == 0 && data.next_new_id == 0) {
                data.previous_new_id = data.old_task.prevSiblingId();
                data.next_new_id = data.old_task.nextSiblingId();
                data.new_group_id = data.old_task.groupId();
            }
            file->deleteTask(data.old_task);
            place(data.old_task, data.old_group_id, data.previous_old_id, data.next_old_id);
            break;
        default:
            break;
    }
}

// Relies on what undo stored: the new content of a change and the new place of a move. The stack
// keeps to this order, since a command reaches the redo list only after its undo.
void QVX_H_UndoRedoCmdTask::redo() {
    QVX_H_ProjectFile* file = projectFile();
    if (file == nullptr)
        return;
    const ListedTree listed(*file);
    QVX_H_UndoRedoCmdTaskData& data = record();
    switch (data.command) {
        case QVX_H_UndoChange:
            putBack(data.new_task);
            break;
        case QVX_H_UndoRemoval:
            file->deleteTask(data.old_task);
            break;
        case QVX_H_UndoInsertion:
            // For an insertion the old place is the place where it was inserted, so the ids from
            // construction serve here.
            place(data.old_task, data.old_group_id, data.previous_old_id, data.next_old_id);
            break;
        case QVX_H_UndoMove:
            refreshOldTask();
            file->deleteTask(data.old_task);
            place(data.old_task, data.new_group_id, data.previous_new_id, data.next_new_id);
            break;
        default:
            break;
    }
}

// True means that the previous command covers this one, which the stack then deletes. This works
// because the old state is taken at construction and the new one at undo: for a name going from A
// to B to C, the first command holds A, its undo records C, and redo brings C back.
bool QVX_H_UndoRedoCmdTask::join(QVX_H_UndoRedoCommand* previous) {
    const auto* other = dynamic_cast<QVX_H_UndoRedoCmdTask*>(previous);
    // Only the same kind of change is covered: a move followed by a change must undo both.
    return other != nullptr && other->record().old_id == record().old_id && other->cmd() == cmd();
}

// Points into the command's record, so it is usable only as long as that record lives. For a
// change it is the copy of the old content, not the task in the file.
QVX_H_ProjectTask* QVX_H_UndoRedoCmdTask::getOrgTask() const {
    return &record().old_task;
}

// Filled by the first undo of a change; before that, and for the other kinds, this class puts
// nothing in it.
QVX_H_ProjectTask* QVX_H_UndoRedoCmdTask::getNewTask() const {
    return &record().new_task;
}

int QVX_H_UndoRedoCmdTask::getNextOrgTaskId() const {
    return record().next_old_id;
}

int QVX_H_UndoRedoCmdTask::getPreviousOrgTaskId() const {
    return record().previous_old_id;
}

// The new neighbours and the new group are recorded by the undo of a move, so they say nothing
// about the new place before it.
int QVX_H_UndoRedoCmdTask::getNextNewTaskId() const {
    return record().next_new_id;
}

int QVX_H_UndoRedoCmdTask::getPreviousNewTaskId() const {
    return record().previous_new_id;
}

int QVX_H_UndoRedoCmdTask::getOrgTaskGroupId() const {
    return record().old_group_id;
}

int QVX_H_UndoRedoCmdTask::getNewTaskGroupId() const {
    return record().new_group_id;
}

// Task groups.

QVX_H_UndoRedoCmdTaskGroup::QVX_H_UndoRedoCmdTaskGroup(QVX_H_ProjectTaskGroup& group, int command)
    : QVX_H_UndoRedoCmd(std::make_shared<QVX_H_UndoRedoCmdTaskGroupData>()) {
    QVX_H_UndoRedoCmdTaskGroupData& data = record();
    data.command = command;
    data.old_group = command == QVX_H_UndoChange ? group.clone() : group;
    // For a change old_group is a detached copy, so the group itself is kept separately as the
    // target that undo and redo write into.
    data.live_group = group;
    data.old_id = group.id();
    data.previous_old_id = group.prevSiblingId();
    data.next_old_id = group.nextSiblingId();
}

void QVX_H_UndoRedoCmdTaskGroup::undo() {
    QVX_H_ProjectFile* file = projectFile();
    if (file == nullptr)
        return;
    const ListedTree listed(*file);
    QVX_H_UndoRedoCmdTaskGroupData& data = record();
    switch (data.command) {
        case QVX_H_UndoChange:
            // As with tasks, the new content is copied at the first undo and before the old
            // content replaces it.
            if (!data.new_group.isValid())
                data.new_group = file->getGroup(data.old_id).clone();
            // Only the content is replaced; unlike a changed task, the group is not placed again.
            data.live_group.replace(data.old_group);
            break;
        case QVX_H_UndoRemoval:
            file->newGroup(data.old_group, data.previous_old_id, data.next_old_id);
            break;
        case QVX_H_UndoInsertion:
            file->deleteGroup(data.old_group);
            break;
        case QVX_H_UndoMove:
            // The new neighbours must be read before deleteGroup takes the group out of its place.
            // While both are zero they are read again at each undo.
            if (data.previous_new_id == 0 && data.next_new_id == 0) {
                data.previous_new_id = data.old_group.prevSiblingId();
                data.next_new_id = data.old_group.nextSiblingId();
            }
            file->deleteGroup(data.old_group);
            file->newGroup(data.old_group, data.previous_old_id, data.next_old_id);
            break;
        default:
            break;
    }
}

void QVX_H_UndoRedoCmdTaskGroup::redo() {
    QVX_H_ProjectFile* file = projectFile();
    if (file == nullptr)
        return;
    const ListedTree listed(*file);
    QVX_H_UndoRedoCmdTaskGroupData& data = record();
    switch (data.command) {
        case QVX_H_UndoChange:
            // Needs the copy made by undo, so a redo without an earlier undo has no new content to
            // write.
            data.live_group.replace(data.new_group);
            break;
        case QVX_H_UndoRemoval:
            file->deleteGroup(data.old_group);
            break;
        case QVX_H_UndoInsertion:
            file->newGroup(data.old_group, data.previous_old_id, data.next_old_id);
            break;
        case QVX_H_UndoMove:
            file->deleteGroup(data.old_group);
            file->newGroup(data.old_group, data.previous_new_id, data.next_new_id);
            break;
        default:
            break;
    }
}

// The kind must match as well as the id: a move followed by a change of the same group stays two
// commands, so that undo reverts both.
bool QVX_H_UndoRedoCmdTaskGroup::join(QVX_H_UndoRedoCommand* previous) {
    const auto* other = dynamic_cast<QVX_H_UndoRedoCmdTaskGroup*>(previous);
    return other != nullptr && other->record().old_id == record().old_id && other->cmd() == cmd();
}

// Like the task's counterpart, a pointer into the record; for removal, insertion and move it leads
// to the handle that undo and redo pass to the file.
QVX_H_ProjectTaskGroup* QVX_H_UndoRedoCmdTaskGroup::getOrgGroup() const {
    return &record().old_group;
}

QVX_H_ProjectTaskGroup* QVX_H_UndoRedoCmdTaskGroup::getNewGroup() const {
    return &record().new_group;
}

int QVX_H_UndoRedoCmdTaskGroup::getNextOrgGroupId() const {
    return record().next_old_id;
}

int QVX_H_UndoRedoCmdTaskGroup::getPreviousOrgGroupId() const {
    return record().previous_old_id;
}

// Set by the undo of a move, like the previous id below; the old ids above are known from
// construction on.
int QVX_H_UndoRedoCmdTaskGroup::getNextNewGroupId() const {
    return record().next_new_id;
}

int QVX_H_UndoRedoCmdTaskGroup::getPreviousNewGroupId() const {
    return record().previous_new_id;
}
