// The project rules of the task kinds: default tasks from a QDB, missing tasks, and the bridge-design order.

#include "qvx/h/task_rules.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "qvx/h/plugin.h"
#include "qvx/h/project_file.h"
#include "qvx/h/project_task.h"
#include "qvx/h/qdb_doc.h"
#include "qvx/q/c_api.h"

namespace {

constexpr QVX_H_Task system_group = 90001;
constexpr QVX_H_Task superpositioning = 9;
constexpr QVX_H_Task combinations = 65;
constexpr QVX_H_Task bridge_superpositioning = 90;
constexpr QVX_H_Task bridge_beams = 91;
constexpr QVX_H_Task bridge_quads = 92;

const QString in_qdb = QStringLiteral("qdb");

// Key enquiry modes of the core library.
constexpr int first_of_group = -3;
constexpr int next_key = 1;
constexpr int key_found = 0;  // a step that fails (no database, say) leaves the key where it was
constexpr int key_holds_records = 2;

/// A key number that matches every key of its group.
constexpr int any_key = -1;

struct QdbPresence {
    QVX_H_Task kind;
    int group;
    int number;  ///< or `any_key`
};

// The data that calls for a task, in the order the tasks are proposed.
constexpr QdbPresence presence_list[] = {
    {57, 0, 100},      {2, 1, any_key},  {3, 9, any_key}, {4, 2, any_key},
    {5, 173, any_key}, {51, 4, any_key}, {65, 14, 0},     {10, 200, 6},
};

bool isBridgeCheck(QVX_H_Task kind) {
    return kind == bridge_beams || kind == bridge_quads;
}

/// Every task of the project, group by group in file order.
std::vector<QVX_H_ProjectTask> allTasks(QVX_H_ProjectFile& project) {
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    std::vector<QVX_H_ProjectTask> tasks;
    for (QVX_H_ProjectTaskGroup& group : groups) {
        std::vector<QVX_H_ProjectTask> group_tasks;
        group.getTasks(group_tasks);
        tasks.insert(tasks.end(), group_tasks.begin(), group_tasks.end());
    }
    return tasks;
}

bool holdsKind(QVX_H_ProjectFile& project, bool (*matches)(QVX_H_Task)) {
    return std::ranges::any_of(allTasks(project),
                               [&](const QVX_H_ProjectTask& task) { return matches(task.internalID()); });
}

/// Whether `task` is the given task `given`, which counts only when present and valid.
bool isGiven(const QVX_H_ProjectTask& task, const QVX_H_ProjectTask* given) {
    return given && given->isValid() && given->id() == task.id();
}

/// The key number of the first record of `group`, or nothing when the QDB holds none.
std::optional<int> firstKeyOfGroup(int qdb, int group) {
    int high = group;
    int low = 0;
    const bool found = qvx_qdb_kenq_ex(qdb, &high, &low, first_of_group) == key_found;
    return found && high == group ? std::optional<int>(low) : std::nullopt;
}

bool holdsGroup(int qdb, int group) {
    return firstKeyOfGroup(qdb, group).has_value();
}

/// Whether the QDB holds the data of `entry`. A key named by its number is asked for itself: the group may
/// hold other keys before it.
bool isDue(int qdb, const QdbPresence& entry) {
    if (entry.number == any_key)
        return holdsGroup(qdb, entry.group);
    return qvx_qdb_kexist_ex(qdb, entry.group, entry.number) == key_holds_records;
}

/// Whether the key after (200, 5) is (200, 6), the design parameters of area elements.
bool holdsDesignParameters(int qdb) {
    int high = 200;
    int low = 5;
    const bool found = qvx_qdb_kenq_ex(qdb, &high, &low, next_key) == key_found;
    return found && high == 200 && low == 6;
}

}  // namespace

bool qvx_h_isGroupFixed(const QVX_H_ProjectTaskGroup& group) {
    return group.internalID() == system_group;
}

bool qvx_h_createDefaultTasks(QVX_H_QDBDoc* qdb, QVX_H_ProjectFile* project) {
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project->getGroups(groups);
    if (!groups.empty())
        return false;
    QVX_H_ProjectTaskGroup group = project->newGroup(system_group, 0, 0);
    const auto add = [&](QVX_H_Task kind) {
        QVX_H_ProjectTask task = group.newTask(kind, 0, 0);
        task.setSavePosition(in_qdb);
        return task;
    };
    add(1).setState(QVX_H_ProjectTask::Ok);
    add(2).setState(QVX_H_ProjectTask::Ok);
    const int index = qdb->index();
    if (holdsGroup(index, 9))
        add(3);
    if (holdsGroup(index, 2))
        add(4);
    if (holdsGroup(index, 173))
        add(5);
    // Combination keys from 1000 on belong to other programs.
    if (const std::optional<int> number = firstKeyOfGroup(index, 14); number && *number < 1000)
        add(superpositioning);
    if (holdsDesignParameters(index))
        add(10);
    return true;
}

QVX_H_Task qvx_h_checkForMissingTask(QVX_H_PluginParameter* parameter) {
    std::vector<QVX_H_Task> present;
    for (const QVX_H_ProjectTask& task : allTasks(*parameter->projectFile)) {
        present.push_back(task.internalID());
        if (task.internalID() == superpositioning)
            present.push_back(combinations);
    }
    const int index = parameter->qdbDoc->index();
    for (const QdbPresence& entry : presence_list)
        if (std::ranges::find(present, entry.kind) == present.end() && isDue(index, entry))
            return entry.kind;
    return 0;
}

bool qvx_h_TaskPositionAllowed(QVX_H_ProjectFile* project, QVX_H_Task kind, QVX_H_ProjectTask* first,
                               QVX_H_ProjectTask* second) {
    if (!isBridgeCheck(kind))
        return true;
    for (const QVX_H_ProjectTask& task : allTasks(*project)) {
        if (task.internalID() == bridge_superpositioning)
            return true;
        if (isGiven(task, first) || isGiven(task, second))
            return false;
    }
    return false;
}

bool qvx_h_TaskPositionAllowed(QVX_H_ProjectFile* project, QVX_H_ProjectTask* moved, QVX_H_ProjectTask* previous,
                               QVX_H_ProjectTask* target) {
    if (!moved || !moved->isValid())
        return true;
    if (isGiven(*moved, previous) || isGiven(*moved, target))
        return true;
    const QVX_H_Task kind = moved->internalID();
    if (kind == bridge_superpositioning) {
        for (const QVX_H_ProjectTask& task : allTasks(*project)) {
            if (isGiven(task, target))
                return true;
            if (isBridgeCheck(task.internalID()))
                return false;
        }
        return true;
    }
    if (isBridgeCheck(kind)) {
        for (const QVX_H_ProjectTask& task : allTasks(*project)) {
            if (isGiven(task, target))
                return false;
            if (task.internalID() == bridge_superpositioning)
                return true;
        }
        return false;
    }
    return true;
}

bool qvx_h_deleteTaskAllowed(QVX_H_ProjectFile* project, QVX_H_ProjectTask* task) {
    if (!task || task->internalID() != bridge_superpositioning)
        return true;
    return !holdsKind(*project, isBridgeCheck);
}
