#pragma once
// What a project may hold: the first tasks a new project gets from its QDB, the task its QDB calls for but the
// project lacks, and the order of the bridge-design tasks, whose checks need the superpositioning task before them.

#include "qvx/h/tasks.h"

class QVX_H_QDBDoc;
class QVX_H_PluginParameter;
class QVX_H_ProjectFile;
class QVX_H_ProjectTask;
class QVX_H_ProjectTaskGroup;

/// Whether the group is the "System" group (kind 90001), which stays first and cannot be removed.
bool qvx_h_isGroupFixed(const QVX_H_ProjectTaskGroup& group);

/// Gives a project without groups its "System" group: system information and materials (state "is ok"), and the
/// cross sections, bore profile, work laws, superpositioning and design parameters whose records the QDB holds,
/// all kept in the QDB. False, and nothing changed, when the project has a group already.
bool qvx_h_createDefaultTasks(QVX_H_QDBDoc* qdb, QVX_H_ProjectFile* project);

/// The first kind whose data the parameter block's QDB holds while its project has no task of that kind, in the
/// order variables, materials, cross sections, bore profile, work laws, prestressing systems, combinations and
/// design parameters; 0 if none. A superpositioning task (kind 9) stands for the combinations.
QVX_H_Task qvx_h_checkForMissingTask(QVX_H_PluginParameter* parameter);

/// Whether a new task of `kind` may go between `first` and `second` (either may be null or invalid): a bridge
/// design check (91, 92) needs a superpositioning task (90) at or before its neighbours.
bool qvx_h_TaskPositionAllowed(QVX_H_ProjectFile* project, QVX_H_Task kind, QVX_H_ProjectTask* first,
                               QVX_H_ProjectTask* second);

/// Whether `moved` may go in front of `target`, with `previous` before it: the superpositioning task stays in
/// front of every bridge design check. Staying in place is always allowed.
bool qvx_h_TaskPositionAllowed(QVX_H_ProjectFile* project, QVX_H_ProjectTask* moved, QVX_H_ProjectTask* previous,
                               QVX_H_ProjectTask* target);

/// Whether `task` may be deleted: a superpositioning task not while the project holds a bridge design check.
bool qvx_h_deleteTaskAllowed(QVX_H_ProjectFile* project, QVX_H_ProjectTask* task);
