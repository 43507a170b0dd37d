/*
 * Checks the rules that tie a project's tasks to one another and to the records of a qdb: which
 * tasks a new project receives, which one is reported missing, and where a task may be inserted,
 * moved or deleted. The qdb tests create a database with given keys and attach a document to it;
 * the position and deletion tests need only the order of the kinds in a project. Their case tables
 * name tasks by index into the list that fill returns, so reordering a row's kinds changes what
 * its indices mean.
 */
#include "qvx/h/task_rules.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../qdb/qdb_fixture.h"
#include "qvx/h/plugin.h"
#include "qvx/h/project_file.h"
#include "qvx/h/project_task.h"
#include "qvx/q/c_api.h"

namespace {

using Key = std::pair<int, int>;
using Kinds = std::vector<QVX_H_Task>;

class TaskRules : public QdbFixture {
  protected:
    // Creates a database with one record under each key and returns its index for attach. The
    // records are alike, so the tests can differ only in which keys exist. The counter gives every
    // database its own file name, starting with keys1.qdb.
    int qdbWith(const std::vector<Key>& keys) {
        const int index = newQdb(QString("keys%1.qdb").arg(++count_));
        for (const auto& [high, low] : keys)
            put(index, high, low, {qvx::q::Record(4, 1)});
        return index;
    }

    /// A project of one group holding tasks of `kinds`, in order.
    std::vector<QVX_H_ProjectTask> fill(QVX_H_ProjectFile& project, const Kinds& kinds) {
        // Not 90001, the internal id of the group that the default tasks get: a group of 90002
        // does not count as fixed.
        QVX_H_ProjectTaskGroup group = project.newGroup(90002, 0, 0);
        std::vector<QVX_H_ProjectTask> tasks;
        for (QVX_H_Task kind : kinds)
            tasks.push_back(group.newTask(kind, 0, 0));
        return tasks;
    }

  private:
    int count_ = 0;
};

// Lists internal ids, the kinds, in the order in which the group holds its tasks.
Kinds kindsOf(QVX_H_ProjectTaskGroup& group) {
    std::vector<QVX_H_ProjectTask> tasks;
    group.getTasks(tasks);
    Kinds kinds;
    for (const QVX_H_ProjectTask& task : tasks)
        kinds.push_back(task.internalID());
    return kinds;
}

// Kinds 1 and 2 are there regardless of the records. Of the others, 3 comes from the key group 9,
// 4 from 2, 9 from 14 and 10 from (200, 6). The keys are given out of order to show that the tasks
// still follow their own sequence.
TEST_F(TaskRules, DefaultTasksFollowTheRecordsOfTheQdb) {
    QVX_H_QDBDoc qdb;
    qdb.attach(qdbWith({{9, 1}, {2, 1}, {14, 5}, {200, 6}}));
    QVX_H_ProjectFile project("Rules Test", "1");
    ASSERT_TRUE(qvx_h_createDefaultTasks(&qdb, &project));

    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].internalID(), 90001);
    EXPECT_TRUE(qvx_h_isGroupFixed(groups[0]));
    EXPECT_EQ(kindsOf(groups[0]), Kinds({1, 2, 3, 4, 9, 10}));
    std::vector<QVX_H_ProjectTask> tasks;
    groups[0].getTasks(tasks);
    for (const QVX_H_ProjectTask& task : tasks) {
        SCOPED_TRACE(task.internalID());
        EXPECT_EQ(task.getSavePosition(), "qdb");
        // The two fixed tasks start as Ok, while those derived from records are merely Created.
        EXPECT_EQ(task.getState(), task.internalID() <= 2 ? QVX_H_ProjectTask::Ok : QVX_H_ProjectTask::Created);
    }
}

// Counterpart to the test above: (14, 5) gives kind 9 there, but (14, 1000) does not, and (200, 7)
// does not stand in for (200, 6).
TEST_F(TaskRules, CombinationKeysFromThousandOnGiveNoSuperpositioning) {
    QVX_H_QDBDoc qdb;
    qdb.attach(qdbWith({{14, 1000}, {200, 7}}));
    QVX_H_ProjectFile project("Rules Test", "1");
    ASSERT_TRUE(qvx_h_createDefaultTasks(&qdb, &project));
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    EXPECT_EQ(kindsOf(groups.at(0)), Kinds({1, 2}));
}

TEST_F(TaskRules, NoOpenQdbGivesOnlyTheFixedTasksAndNoneMissing) {
    constexpr int never_opened = 77;
    // With the database open, these keys would lead to further tasks. Closing it must make them
    // count for nothing.
    const int closed = qdbWith({{9, 1}, {2, 1}, {173, 1}, {14, 5}});
    qvx_qdb_close(closed);
    // A closed index and one that this test never opened have to behave alike: no failure, just
    // the two fixed tasks.
    for (const int index : {closed, never_opened}) {
        SCOPED_TRACE(index);
        QVX_H_QDBDoc qdb;
        qdb.attach(index);
        QVX_H_ProjectFile project("Rules Test", "1");
        ASSERT_TRUE(qvx_h_createDefaultTasks(&qdb, &project));
        std::vector<QVX_H_ProjectTaskGroup> groups;
        project.getGroups(groups);
        EXPECT_EQ(kindsOf(groups.at(0)), Kinds({1, 2}));

        QVX_H_ProjectFile other("Rules Test", "1");
        fill(other, {1, 2});
        QVX_H_PluginParameter parameter;
        parameter.qdbDoc = &qdb;
        parameter.projectFile = &other;
        EXPECT_EQ(qvx_h_checkForMissingTask(&parameter), 0);
    }
}

// The existing group is empty, yet it is enough to refuse the defaults. The project is left as it
// was, without an added group or task.
TEST_F(TaskRules, AProjectWithAGroupGetsNoDefaultTasks) {
    QVX_H_QDBDoc qdb;
    qdb.attach(qdbWith({{9, 1}}));
    QVX_H_ProjectFile project("Rules Test", "1");
    QVX_H_ProjectTaskGroup group = project.newGroup(90002, 0, 0);
    EXPECT_FALSE(qvx_h_isGroupFixed(group));
    EXPECT_FALSE(qvx_h_createDefaultTasks(&qdb, &project));
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].getTaskCount(), 0);
}

// Where several tasks are missing, a fixed sequence decides. The keys (0, 100) and (9, 3) call for
// 57 and 3: the first row reports 57, and once the project holds 57 the second reports 3. This
// check differs from the default tasks, because (14, 1) alone reports nothing, while (14, 5)
// creates kind 9 there.
TEST_F(TaskRules, TheMissingTaskIsTheFirstWhoseDataTheQdbHolds) {
    struct Case {
        Kinds project;
        std::vector<Key> keys;
        QVX_H_Task missing;
    } const cases[] = {
        {{1, 2}, {{0, 100}, {9, 3}}, 57},
        {{1, 57, 2}, {{0, 100}, {9, 3}}, 3},
        {{1, 2}, {{0, 101}}, 0},  // the variables key is (0, 100) alone
        {{1}, {{14, 0}}, 65},
        {{1, 9}, {{14, 0}}, 0},  // superpositioning stands for the combinations
        {{1}, {{14, 1}}, 0},
        {{1}, {{200, 6}}, 10},
        {{1, 2}, {{1, 5}, {4, 2}}, 51},
        // A key named by number counts even where the group holds other keys before it.
        {{1, 2}, {{0, 5}, {0, 100}}, 57},
        {{1, 2, 57}, {{200, 1}, {200, 6}}, 10},
        {{1, 2, 57}, {{200, 1}, {200, 7}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.project) + " / " + testing::PrintToString(c.keys));
        QVX_H_QDBDoc qdb;
        qdb.attach(qdbWith(c.keys));
        QVX_H_ProjectFile project("Rules Test", "1");
        fill(project, c.project);
        QVX_H_PluginParameter parameter;
        parameter.qdbDoc = &qdb;
        parameter.projectFile = &project;
        EXPECT_EQ(qvx_h_checkForMissingTask(&parameter), c.missing);
    }
}

constexpr int none = -1;  // no task given

// Points into the vector, so the vector must not grow while the pointer is in use. The marker has
// to be caught first, as at() would throw for it.
QVX_H_ProjectTask* pick(std::vector<QVX_H_ProjectTask>& tasks, int place) {
    return place == none ? nullptr : &tasks.at(place);
}

// The two indices are the neighbours between which the new task would go; with neither given, the
// whole project counts as lying before it. Kinds 91 and 92 need a 90 ahead of them. In {14, 14,
// 90} a 91 between the first two tasks would precede the 90 and is refused, while kind 14 needs
// nothing.
TEST_F(TaskRules, BridgeChecksNeedTheirSuperpositioningBefore) {
    struct Case {
        Kinds project;
        QVX_H_Task kind;
        int first, second;
        bool allowed;
    } const insertions[] = {
        {{14, 14, 90}, 91, 0, 1, false},  // the superpositioning lies behind the neighbours
        {{90, 14}, 91, 0, 1, true},       // the first neighbour is the superpositioning itself
        {{14, 90}, 92, none, none, true}, {{14}, 92, none, none, false},
        {{}, 91, none, none, false},      {{14}, 14, 0, none, true},
    };
    for (const Case& c : insertions) {
        SCOPED_TRACE(testing::PrintToString(c.project) + " + " + std::to_string(c.kind));
        QVX_H_ProjectFile project("Rules Test", "1");
        std::vector<QVX_H_ProjectTask> tasks = fill(project, c.project);
        EXPECT_EQ(qvx_h_TaskPositionAllowed(&project, c.kind, pick(tasks, c.first), pick(tasks, c.second)), c.allowed);
    }
}

// Judges the order that the move would produce. Moving index 2 of {14, 90, 91} between 0 and 1
// would give 14, 91, 90 and is refused; moving the first 14 of {14, 90, 92, 14} behind the 92
// leaves 90 ahead of it. {91, 90} is already in the wrong order, but a task put in front of itself
// does not move, so that is allowed.
TEST_F(TaskRules, MovesKeepTheSuperpositioningInFrontOfTheBridgeChecks) {
    struct Case {
        Kinds project;
        int moved, previous, target;
        bool allowed;
    } const moves[] = {
        {{90, 91}, 0, 1, none, false},  // behind the beam checks
        {{14, 90}, 1, none, 0, true},   // in front of the first task
        {{90, 91}, 1, none, 0, false},  // a check in front of its superpositioning
        {{14, 90, 91}, 2, none, 0, false}, {{14, 90, 91}, 2, 0, 1, false},
        {{14, 90, 92, 14}, 0, 2, 3, true}, {{14, 90, 91}, 2, 1, none, true},  // stays behind it
        {{91, 90}, 0, none, 0, true},                                         // in front of itself: stays
        {{14, 14}, 0, 1, none, true},
    };
    for (const Case& c : moves) {
        SCOPED_TRACE(testing::PrintToString(c.project) + " moving " + std::to_string(c.moved));
        QVX_H_ProjectFile project("Rules Test", "1");
        std::vector<QVX_H_ProjectTask> tasks = fill(project, c.project);
        EXPECT_EQ(qvx_h_TaskPositionAllowed(&project, &tasks[c.moved], pick(tasks, c.previous), pick(tasks, c.target)),
                  c.allowed);
    }
}

// Deleting a 90 is refused as soon as a 91 or 92 exists, without counting whether another 90 would
// remain. The checks themselves can be deleted, and so can a 90 that has none behind it.
TEST_F(TaskRules, TheSuperpositioningStaysWhileABridgeCheckNeedsIt) {
    struct Case {
        Kinds project;
        int deleted;
        bool allowed;
    } const deletions[] = {
        {{90, 92}, 0, false},
        {{90, 90, 91}, 0, false},  // even one of two
        {{90, 14}, 0, true},
        {{90, 92}, 1, true},
    };
    for (const Case& c : deletions) {
        SCOPED_TRACE(testing::PrintToString(c.project));
        QVX_H_ProjectFile project("Rules Test", "1");
        std::vector<QVX_H_ProjectTask> tasks = fill(project, c.project);
        EXPECT_EQ(qvx_h_deleteTaskAllowed(&project, &tasks[c.deleted]), c.allowed);
    }
}

}  // namespace
