// The live objects behind the group and task handles: how they are made for elements, registered by id and
// named after their kinds.

#include "project_data.h"

#include "qvx/h/constants.h"

using namespace qvx::h::project;

// The registry holds weak pointers, so an entry can outlast its task; lock() then gives null, the
// same answer as for an id that was never registered.
std::shared_ptr<QVX_H_ProjectTaskData> QVX_H_ProjectFileData::liveTask(int id) const {
    const auto entry = task_registry.find(id);
    return entry == task_registry.end() ? nullptr : entry->second.lock();
}

std::shared_ptr<QVX_H_ProjectTaskGroupData> QVX_H_ProjectFileData::liveGroup(int id) const {
    const auto entry = group_registry.find(id);
    return entry == group_registry.end() ? nullptr : entry->second.lock();
}

// A group without a tasks element leaves `tasks` null here; tasksElement() adds one when it is
// first asked for.
void QVX_H_ProjectTaskGroupData::bind(const QDomElement& group_element) {
    element = group_element;
    const QDomElement name = firstChild(element, tag::name);
    id = intAttribute(name, tag::id);
    internal_id = intAttribute(name, tag::internal_id);
    tasks = firstChild(element, tag::tasks);
}

QDomElement& QVX_H_ProjectTaskGroupData::tasksElement() {
    // The element is created once and appended, so later calls answer the same node. A group bound
    // to no element has no document to create it in and gets the null element back.
    if (tasks.isNull() && !element.isNull()) {
        tasks = element.ownerDocument().createElement(tag::tasks);
        element.appendChild(tasks);
    }
    return tasks;
}

std::shared_ptr<QVX_H_ProjectTaskGroupData> QVX_H_ProjectTaskGroupData::forElement(
    const std::shared_ptr<QVX_H_ProjectFileData>& file, const QDomElement& element) {
    const int id = intAttribute(firstChild(element, tag::name), tag::id);
    file->meetId(id);
    // One id means one live object: while group 4 is alive, a second call for id 4 answers it and
    // ignores `element`. Two elements with the same id would therefore share the first one's
    // object.
    if (auto live = file->liveGroup(id))
        return live;
    auto group = std::make_shared<QVX_H_ProjectTaskGroupData>();
    group->file = file;
    group->bind(element);
    file->group_registry[id] = group;
    return group;
}

std::shared_ptr<QVX_H_ProjectTaskData> QVX_H_ProjectTaskData::forElement(
    const std::shared_ptr<QVX_H_ProjectTaskGroupData>& group, const QDomElement& element) {
    const QDomElement function = firstChild(element, tag::function);
    const auto file = group->liveFile();
    // Without a live file the task gets id 0 and stays unregistered, so each call makes a separate
    // object.
    const int id = file ? intAttribute(function, tag::id) : 0;
    if (file) {
        file->meetId(id);
        if (auto live = file->liveTask(id))
            return live;
    }
    auto task = std::make_shared<QVX_H_ProjectTaskData>();
    task->group = group;
    task->element = element;
    task->id = id;
    task->internal_id = intAttribute(function, tag::internal_id);
    // attach() registers under the task's current id, so the id must be set before this.
    if (file)
        task->attach(file, task);
    return task;
}

void QVX_H_ProjectTaskData::attach(const std::shared_ptr<QVX_H_ProjectFileData>& to,
                                   const std::shared_ptr<QVX_H_ProjectTaskData>& self) {
    if (!to)
        return;
    file = to;
    to->task_registry[id] = self;
}

namespace qvx::h::project {

void removeTask(const std::shared_ptr<QVX_H_ProjectTaskData>& task) {
    // The entry is erased only if it leads to this very task, as another may have been registered
    // under the same id since.
    if (const auto file = task->liveFile(); file && file->liveTask(task->id) == task)
        file->task_registry.erase(task->id);
    task->file.reset();
    // removeChild() applies only to a direct child, so a task whose element lies elsewhere leaves
    // the tree unchanged.
    if (task->group && task->element.parentNode() == task->group->tasks)
        task->group->tasks.removeChild(task->element);
}

namespace {

bool unnamed(const QString& name) {
    return name.isEmpty() || name == qvx::h::project_text::no_group_name;
}

}  // namespace

void nameAfterKind(const QVX_H_ProjectTaskGroupData& group) {
    const QDomElement name = firstChild(group.element, tag::name);
    // The group is const, but its QDomElement shares the document's node, so the new name lands in
    // the document.
    if (group.internal_id != 0 && unnamed(elementText(name)))
        setElementText(name, qvx_h_getTaskName(group.internal_id));
}

void nameAfterKind(const QVX_H_ProjectTaskData& task) {
    const QDomElement name = firstChild(task.element, tag::name);
    if (!unnamed(elementText(name)))
        return;
    const QVX_H_Task kind = qvx_h_getTaskIdFromName(elementText(firstChild(task.element, tag::function)));
    // A function text that names no known kind gives 0, and the task stays unnamed.
    if (kind != 0)
        setElementText(name, qvx_h_getTaskName(kind));
}

}  // namespace qvx::h::project
