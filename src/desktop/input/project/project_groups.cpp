// The groups of a project file: listing, placing and removing them, and the group handle.

#include "project_data.h"
#include "qvx/h/project_file.h"

using namespace qvx::h::project;

namespace {

using GroupData = QVX_H_ProjectTaskGroupData;
using TaskData = QVX_H_ProjectTaskData;

/// Where a task element goes: behind the task `after_id` of `group`, else in front of `before_id`, else at the
/// end of the group. Reference tasks of other groups are passed over.
void placeTask(GroupData& group, QDomElement element, int after_id, int before_id) {
    QDomElement tasks = group.tasksElement();
    const auto file = group.liveFile();
    const auto reference = [&](int id) -> std::shared_ptr<TaskData> {
        if (!file || id == 0)
            return nullptr;
        auto task = file->liveTask(id);
        return task && task->element.parentNode() == tasks ? task : nullptr;
    };
    if (const auto after = reference(after_id))
        tasks.insertAfter(element, after->element);
    else if (const auto before = reference(before_id))
        tasks.insertBefore(element, before->element);
    else
        tasks.appendChild(element);
}

/// The live task that `after_id`, else `before_id`, names and that has a group, with whether the new place is
/// behind it; null when neither does.
std::pair<std::shared_ptr<TaskData>, bool> referenceTask(const QVX_H_ProjectFileData* file, int after_id,
                                                         int before_id) {
    for (const auto& [id, after] : {std::pair{after_id, true}, std::pair{before_id, false}}) {
        auto reference = file && id != 0 ? file->liveTask(id) : nullptr;
        if (reference && reference->group)
            return {reference, after};
    }
    return {nullptr, false};
}

/// Puts `task` behind or in front of `reference`, into the reference's group.
void placeBeside(const std::shared_ptr<TaskData>& task, const TaskData& reference, bool after) {
    QDomElement tasks = reference.group->tasks;
    if (after)
        tasks.insertAfter(task->element, reference.element);
    else
        tasks.insertBefore(task->element, reference.element);
    task->group = reference.group;
}

/// Points the live tasks of `group` at the task elements of the same id in its (new) tasks element.
void rebindTasks(const std::shared_ptr<GroupData>& group) {
    const auto file = group->liveFile();
    if (!file)
        return;
    const QDomNodeList elements = group->tasks.elementsByTagName(tag::task);
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        const auto task = file->liveTask(intAttribute(firstChild(element, tag::function), tag::id));
        if (task && task->group && task->group->id == group->id)
            task->element = element;
    }
}

int siblingGroupId(const std::shared_ptr<GroupData>& group, const QDomNode& sibling) {
    if (sibling.isNull() || !sibling.isElement())
        return 0;
    if (const auto file = group->liveFile())
        return GroupData::forElement(file, sibling.toElement())->id;
    return intAttribute(firstChild(sibling.toElement(), tag::name), tag::id);
}

/// A copy whose file entry names a data file that a task of this project uses gets one of its own: sharing the file,
/// saving the copy's data would overwrite the original's. The default of the copied task's id, as loading writes it
/// for a task it renumbers, becomes the default of the copy's id.
void giveOwnDataFile(const QVX_H_ProjectFileData* file, int copied_id, const TaskData& copy) {
    QDomElement entry = firstChild(copy.element, tag::file);
    const QString named = entry.attribute(tag::name);
    if (!file || named.isEmpty())
        return;
    const QString wanted = named == defaultDataFile(*file, copied_id) ? defaultDataFile(*file, copy.id) : named;
    entry.setAttribute(tag::name, dataFileNoTaskUses(*file, wanted, copy.id));
}

/// Whether a task of `file` other than `task` holds the id of `task`: one of the document, or a live one.
bool heldByAnotherTask(const QVX_H_ProjectFileData& file, const TaskData& task) {
    if (const auto live = file.liveTask(task.id); live && live.get() != &task)
        return true;
    const QDomNodeList elements = file.groups.elementsByTagName(tag::task);
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        if (element != task.element && intAttribute(firstChild(element, tag::function), tag::id) == task.id)
            return true;
    }
    return false;
}

/// Takes a task that comes into `file` from another file's document, or from none, out of the file it comes from,
/// whose calls by id would still reach it, and gives it an id of its own in `file` where another task there holds
/// its id, with a data file of its own: the file's calls by id would reach only one of the two, and both would write
/// one data file. False, with the message shown and the task left where it was, where no id is left.
bool takeInArrival(QVX_H_ProjectFileData& file, const std::shared_ptr<TaskData>& task) {
    const bool held = heldByAnotherTask(file, *task);
    const std::optional<int> id = held ? file.nextId() : task->id;
    if (!id) {
        reportNoIdLeft();
        return false;
    }
    removeTask(task);
    file.meetId(*id);
    if (!held)
        return true;
    const int former = task->id;
    task->id = *id;
    firstChild(task->element, tag::function).setAttribute(tag::id, task->id);
    giveOwnDataFile(&file, former, *task);
    return true;
}

}  // namespace

// The project file's groups and tasks.

void QVX_H_ProjectFile::getGroups(std::vector<QVX_H_ProjectTaskGroup>& groups) {
    groups.clear();
    const QDomNodeList elements = d->groups.elementsByTagName(tag::group);
    for (int i = 0; i < elements.size(); ++i) {
        auto group = GroupData::forElement(d, elements.at(i).toElement());
        nameAfterKind(*group);
        groups.push_back(QVX_H_ProjectTaskGroup(group));
    }
}

QVX_H_ProjectTaskGroup QVX_H_ProjectFile::getGroup(int id) const {
    return QVX_H_ProjectTaskGroup(d->liveGroup(id));
}

QVX_H_ProjectTask QVX_H_ProjectFile::getTask(int id) const {
    return QVX_H_ProjectTask(d->liveTask(id));
}

QVX_H_ProjectTaskGroup QVX_H_ProjectFile::newGroup(const QString& name, int after_id, int before_id) {
    if (!acceptedName(name))
        return {};
    QVX_H_ProjectTaskGroup group = newGroup(QVX_H_Task{0}, after_id, before_id);
    group.setName(name);
    return group;
}

QVX_H_ProjectTaskGroup QVX_H_ProjectFile::newGroup(QVX_H_Task kind, int after_id, int before_id) {
    const std::optional<int> id = d->nextId();
    if (!id) {
        reportNoIdLeft();
        return {};
    }
    auto data = std::make_shared<GroupData>();
    data->file = d;
    data->id = *id;
    data->internal_id = kind;
    QVX_H_ProjectTaskGroup group(data);
    newGroup(group, after_id, before_id);
    group.setName(qvx_h_getTaskName(kind));
    return group;
}

bool QVX_H_ProjectFile::newGroup(QVX_H_ProjectTaskGroup& group, int after_id, int before_id) {
    if (!group.d)
        return false;
    GroupData& data = *group.d;
    const bool fresh = data.element.isNull();
    const bool arriving = !fresh && !inDocumentOf(data.element, d->document);
    if (fresh)
        data.element = d->document.createElement(tag::group);
    else if (data.element.parentNode() == d->groups)
        d->groups.removeChild(data.element);
    if (!data.liveFile())
        data.file = d;
    // A group put back (by an undo, say) is found by its id again, as its tasks expect.
    d->group_registry[data.id] = group.d;
    const auto after = after_id != 0 ? d->liveGroup(after_id) : nullptr;
    const auto before = before_id != 0 ? d->liveGroup(before_id) : nullptr;
    if (after && after->element.parentNode() == d->groups)
        d->groups.insertAfter(data.element, after->element);
    else if (before && before->element.parentNode() == d->groups)
        d->groups.insertBefore(data.element, before->element);
    else
        d->groups.appendChild(data.element);
    if (fresh) {
        QDomElement name = d->document.createElement(tag::name);
        name.appendChild(d->document.createTextNode(QString()));
        name.setAttribute(tag::id, data.id);
        name.setAttribute(tag::internal_id, data.internal_id);
        data.element.appendChild(name);
        data.tasks = d->document.createElement(tag::tasks);
        data.element.appendChild(data.tasks);
    }
    if (arriving)
        d->countArrival();
    return true;
}

void QVX_H_ProjectFile::deleteGroup(QVX_H_ProjectTaskGroup& group) {
    if (!group.d)
        return;
    if (d->liveGroup(group.d->id) == group.d)
        d->group_registry.erase(group.d->id);
    group.d->file.reset();
    if (group.d->element.parentNode() == d->groups)
        d->groups.removeChild(group.d->element);
}

void QVX_H_ProjectFile::deleteTask(QVX_H_ProjectTask& task) {
    if (task.d)
        removeTask(task.d);
}

bool QVX_H_ProjectFile::insertTask(const QVX_H_ProjectTask& task, int after_id, int before_id) {
    if (!task.d)
        return false;
    const auto [reference, after] = referenceTask(d.get(), after_id, before_id);
    if (!reference)
        return false;
    const bool arriving = !inDocumentOf(task.d->element, d->document);
    if (arriving && !takeInArrival(*d, task.d))
        return false;
    placeBeside(task.d, *reference, after);
    task.d->attach(d, task.d);
    if (arriving)
        d->countArrival();
    return true;
}

QVX_H_ProjectTask QVX_H_ProjectFile::getTaskFromPluginId(QVX_H_Task kind) {
    const QString function = QString::fromLatin1(qvx_h_getTaskFunction(kind));
    std::vector<QVX_H_ProjectTaskGroup> groups;
    getGroups(groups);
    std::vector<QVX_H_ProjectTask> tasks;
    for (QVX_H_ProjectTaskGroup& group : groups) {
        group.getTasks(tasks);
        for (const QVX_H_ProjectTask& task : tasks) {
            if (task.getFunction() == function)
                return task;
        }
    }
    return {};
}

bool QVX_H_ProjectFile::hasTask(QVX_H_Task kind) {
    return getTaskFromPluginId(kind).isValid();
}

// The group handle.

QVX_H_ProjectTaskGroup::QVX_H_ProjectTaskGroup(std::shared_ptr<QVX_H_ProjectTaskGroupData> data) : d(std::move(data)) {}

int QVX_H_ProjectTaskGroup::id() const {
    return d ? d->id : 0;
}

QVX_H_Task QVX_H_ProjectTaskGroup::internalID() const {
    return d ? d->internal_id : 0;
}

void QVX_H_ProjectTaskGroup::setInternalID(QVX_H_Task kind) {
    if (d)
        d->internal_id = kind;
}

QString QVX_H_ProjectTaskGroup::getName() const {
    return d ? elementText(firstChild(d->element, tag::name)) : QString();
}

void QVX_H_ProjectTaskGroup::setName(const QString& name) {
    if (d && acceptedName(name))
        setElementText(firstChild(d->element, tag::name), name);
}

bool QVX_H_ProjectTaskGroup::isOpen() const {
    return d && openAttribute(firstChild(d->element, tag::name));
}

void QVX_H_ProjectTaskGroup::setOpen(bool open) {
    if (d)
        setOpenAttribute(firstChild(d->element, tag::name), open);
}

int QVX_H_ProjectTaskGroup::getTaskCount() const {
    return d ? d->tasks.elementsByTagName(tag::task).size() : 0;
}

void QVX_H_ProjectTaskGroup::getTasks(std::vector<QVX_H_ProjectTask>& tasks) {
    tasks.clear();
    if (!d)
        return;
    const QDomNodeList elements = d->tasks.elementsByTagName(tag::task);
    for (int i = 0; i < elements.size(); ++i) {
        auto task = TaskData::forElement(d, elements.at(i).toElement());
        nameAfterKind(*task);
        tasks.push_back(QVX_H_ProjectTask(task));
    }
}

QVX_H_ProjectTask QVX_H_ProjectTaskGroup::getTask(int id) const {
    const auto file = d ? d->liveFile() : nullptr;
    return QVX_H_ProjectTask(file ? file->liveTask(id) : nullptr);
}

QVX_H_ProjectTask QVX_H_ProjectTaskGroup::newTask(const QString& name, const QString& function, int after_id,
                                                  int before_id) {
    return newTask(0, name, function, after_id, before_id);
}

QVX_H_ProjectTask QVX_H_ProjectTaskGroup::newTask(QVX_H_Task kind, const QString& name, const QString& function,
                                                  int after_id, int before_id) {
    if (!d || !acceptedName(name) || !acceptedText(function))
        return {};
    const auto file = d->liveFile();
    const std::optional<int> id = file ? file->nextId() : 0;
    if (!id) {
        reportNoIdLeft();
        return {};
    }
    auto task = std::make_shared<TaskData>();
    task->group = d;
    task->internal_id = kind;
    task->id = *id;
    task->attach(file, task);
    QDomDocument document = d->element.ownerDocument();
    task->element = document.createElement(tag::task);
    appendTextElement(task->element, tag::name, name);
    QDomElement function_element = appendTextElement(task->element, tag::function, function);
    function_element.setAttribute(tag::id, task->id);
    function_element.setAttribute(tag::internal_id, kind);
    placeTask(*d, task->element, after_id, before_id);
    return QVX_H_ProjectTask(task);
}

QVX_H_ProjectTask QVX_H_ProjectTaskGroup::newTask(QVX_H_Task kind, int after_id, int before_id) {
    return newTask(kind, qvx_h_getTaskName(kind), QString::fromLatin1(qvx_h_getTaskFunction(kind)), after_id,
                   before_id);
}

QVX_H_ProjectTask QVX_H_ProjectTaskGroup::newTask(const QVX_H_ProjectTask& task, int after_id, int before_id) {
    if (!d || !task.d)
        return {};
    const auto file = d->liveFile();
    const std::optional<int> id = file ? file->nextId() : 0;
    if (!id) {
        reportNoIdLeft();
        return {};
    }
    auto copy = std::make_shared<TaskData>();
    copy->group = d;
    copy->internal_id = task.d->internal_id;
    copy->element = d->element.ownerDocument().importNode(task.d->element, true).toElement();
    copy->id = *id;
    copy->attach(file, copy);
    firstChild(copy->element, tag::function).setAttribute(tag::id, copy->id);
    giveOwnDataFile(file.get(), task.d->id, *copy);
    placeTask(*d, copy->element, after_id, before_id);
    return QVX_H_ProjectTask(copy);
}

void QVX_H_ProjectTaskGroup::moveTask(const QVX_H_ProjectTask& task, int after_id, int before_id) {
    if (!d || !task.d)
        return;
    const auto file = d->liveFile();
    const bool arriving = file && !inDocumentOf(task.d->element, file->document);
    if (arriving && !takeInArrival(*file, task.d))
        return;
    if (const auto [reference, after] = referenceTask(file.get(), after_id, before_id); reference) {
        placeBeside(task.d, *reference, after);
        if (!task.d->liveFile())
            task.d->attach(file, task.d);
    } else {
        d->tasksElement().appendChild(task.d->element);
        task.d->attach(file, task.d);
        task.d->group = d;
    }
    if (arriving)
        file->countArrival();
}

void QVX_H_ProjectTaskGroup::deleteTask(QVX_H_ProjectTask& task) {
    if (task.d)
        removeTask(task.d);
}

int QVX_H_ProjectTaskGroup::nextSiblingId() const {
    return d ? siblingGroupId(d, d->element.nextSibling()) : 0;
}

int QVX_H_ProjectTaskGroup::prevSiblingId() const {
    return d ? siblingGroupId(d, d->element.previousSibling()) : 0;
}

QVX_H_ProjectTaskGroup QVX_H_ProjectTaskGroup::clone() const {
    if (!d || !d->liveFile())
        return {};
    auto copy = std::make_shared<GroupData>();
    copy->bind(d->element.cloneNode(true).toElement());
    copy->id = d->id;
    return QVX_H_ProjectTaskGroup(copy);
}

bool QVX_H_ProjectTaskGroup::replace(QVX_H_ProjectTaskGroup& other) {
    if (!d || !other.d || d == other.d || d->id != other.d->id)
        return false;
    const QDomElement copy = d->element.ownerDocument().importNode(other.d->element, true).toElement();
    if (inDocument(d->element))
        d->element.parentNode().replaceChild(copy, d->element);
    d->element = copy;
    d->tasks = firstChild(copy, tag::tasks);
    rebindTasks(d);
    return true;
}
