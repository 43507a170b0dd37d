#include "qvx/h/undo_commands.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/tool_bar.h>
#include <qvx/qt/tool_button.h>

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <random>

#include "../library/qstring_printing.h"
#include "../project/project_fixture.h"
#include "../qdb/qdb_fixture.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/project_file.h"
#include "qvx/h/undo_redo.h"
#include "qvx/q/c_api.h"
#include "qvx/q/testkit/faults.h"

namespace {

constexpr int undo_store_kwh = 0x4F444E55;

// A project of three groups of four tasks, a QDB, and a stack whose commands act on them.
class UndoCommands : public QdbFixture {
  protected:
    void SetUp() override {
        project = std::make_unique<QVX_H_ProjectFile>("test", "1");
        for (const char* group_name : {"piers", "decks", "bearings"}) {
            QVX_H_ProjectTaskGroup group = project->newGroup(group_name, -1, -1);
            for (int number = 1; number <= 4; ++number)
                group.newTask(number, QStringLiteral("%1 %2").arg(group_name).arg(number), "sample::qvx_h", -1, -1);
        }
        parameter.projectFile = project.get();
        qdb = newQdb("pier.qdb");
        holdTree();
    }

    /// Holds a handle of every group and task, as a program's task tree does after every change: the project
    /// finds only live objects by id.
    void holdTree() {
        held_tasks = tasks();
        held_groups = groups();
    }

    std::vector<QVX_H_ProjectTaskGroup> groups() {
        std::vector<QVX_H_ProjectTaskGroup> list;
        project->getGroups(list);
        return list;
    }
    std::vector<QVX_H_ProjectTask> tasks() {
        std::vector<QVX_H_ProjectTask> all, of_group;
        for (QVX_H_ProjectTaskGroup& group : groups()) {
            group.getTasks(of_group);
            all.insert(all.end(), of_group.begin(), of_group.end());
        }
        return all;
    }
    /// The names of the groups and their tasks, in document order.
    QStringList outline() {
        QStringList names;
        std::vector<QVX_H_ProjectTask> of_group;
        for (QVX_H_ProjectTaskGroup& group : groups()) {
            names << group.getName() + ":";
            group.getTasks(of_group);
            for (const QVX_H_ProjectTask& task : of_group)
                names << task.getName();
        }
        return names;
    }
    /// The groups section as Python's ElementTree writes it in canonical form (attributes sorted).
    QString savedGroups() {
        const QString file = path("pier.quorvex");
        EXPECT_TRUE(project->saveAs(file));
        QProcess python;
        python.start("python3", {"-c",
                                 "import sys, xml.etree.ElementTree as E\n"
                                 "g = E.parse(sys.argv[1]).getroot().find('groups')\n"
                                 "print(E.canonicalize(E.tostring(g, encoding='unicode')))",
                                 file});
        EXPECT_TRUE(qvx::testing::finishes(python, "python reading the groups"));
        return QString::fromUtf8(python.readAllStandardOutput());
    }
    std::map<int, Records> recordsOf(int kwh) {
        std::map<int, Records> all;
        for (const std::int32_t low : database(qdb).keys(kwh))
            all[low] = get(qdb, kwh, low);
        return all;
    }
    /// Changes the records of one key from `before` to `after` as one step of `on`.
    static void changeInOneStep(QVX_H_UndoRedoStack& on, int index, qvx::q::Key key, const Records& before,
                                const Records& after) {
        put(index, key.high, key.low, before);
        on.push(new QVX_H_UndoRedoCmdQdb(index, key.high, key.low));
        put(index, key.high, key.low, after);
        on.endCmd();
    }
    template <typename Command>
    Command* made(Command* command) {
        command->setPluginParameter(&parameter);
        return command;
    }

    std::unique_ptr<QVX_H_ProjectFile> project;
    std::vector<QVX_H_ProjectTask> held_tasks;
    std::vector<QVX_H_ProjectTaskGroup> held_groups;
    QVX_H_PluginParameter parameter;
    QVX_H_UndoRedoStack stack;
    int qdb = 0;
};

TEST_F(UndoCommands, SwapTheTwoVersionsOfAChangedTaskNamedAfterTheChange) {
    QVX_H_ProjectTask task = tasks()[1];
    auto* command = made(new QVX_H_UndoRedoCmdTask(task, QVX_H_UndoChange));
    command->setText("rename");
    task.setName("renamed pier");
    stack.push(command);
    stack.endCmd();
    const QStringList changed = outline();
    stack.undo();
    EXPECT_EQ(project->getTask(task.id()).getName(), "piers 2");
    EXPECT_EQ(command->textRedo(), "renamed pier");
    stack.redo();
    EXPECT_EQ(outline(), changed);
    stack.undo();
    stack.redo();
    EXPECT_EQ(outline(), changed);
}

// A program keeps the handles of a task and of its pages across undo and redo. Undoing a change of the task left
// them on the changed version, out of the file: they read the values undone, and what they wrote reached no save
// until a redo brought it back into the changed version.
TEST_F(UndoCommands, KeepTheHandlesOfAChangedTaskOnTheTaskInTheFile) {
    QVX_H_ProjectTask task = tasks()[1];
    QVX_H_ProjectDialogPage page = task.getDialog("Main").getDialogPage("one");
    page.setEntry("v", "1");
    stack.push(made(new QVX_H_UndoRedoCmdTask(task, QVX_H_UndoChange)));
    task.setName("renamed pier");
    page.setEntry("v", "2");
    stack.endCmd();
    QVX_H_ProjectTaskGroup group = groups()[0];
    stack.push(made(new QVX_H_UndoRedoCmdTaskGroup(group, QVX_H_UndoChange)));
    group.setName("renamed piers");
    stack.endCmd();
    const auto saved = [&] {
        EXPECT_TRUE(project->saveAs(path("pier.quorvex")));
        return pythonReads(path("pier.quorvex"),
                           "[(t.find('name').text, [e.text for e in t.iter('entry')]) for t in r.iter('task') "
                           "if t.find('function').get('id') == '" +
                               QString::number(task.id()) + "']");
    };

    stack.undo();
    stack.undo();
    EXPECT_EQ(task.getName(), "piers 2");
    EXPECT_EQ(page.getEntry("v", ""), "1");
    page.setEntry("v", "3");
    EXPECT_EQ(saved(), "[('piers 2', ['3'])]");
    stack.redo();
    stack.redo();
    EXPECT_EQ(task.getName(), "renamed pier");
    EXPECT_EQ(page.getEntry("v", ""), "2");
    page.setEntry("v", "4");
    EXPECT_EQ(saved(), "[('renamed pier', ['4'])]");
    // An undo puts back the version taken when the change was made.
    stack.undo();
    stack.undo();
    EXPECT_EQ(page.getEntry("v", ""), "1");
    EXPECT_EQ(saved(), "[('piers 2', ['1'])]");
}

TEST_F(UndoCommands, UndoAMoveAndAChangeOfOneTaskInOneStep) {
    const QStringList before = outline();
    QVX_H_ProjectTask task = tasks()[0];
    stack.push(made(new QVX_H_UndoRedoCmdTask(task, QVX_H_UndoMove)));
    groups()[2].moveTask(task, 0, 0);
    stack.push(made(new QVX_H_UndoRedoCmdTask(task, QVX_H_UndoChange)));
    task.setName("moved and renamed");
    stack.push(made(new QVX_H_UndoRedoCmdTask(task, QVX_H_UndoChange)));
    task.setName("renamed again");
    stack.endCmd();
    EXPECT_EQ(stack.undoTexts(9).size(), 1);
    stack.undo();
    EXPECT_EQ(outline(), before);
}

TEST_F(UndoCommands, UndoTheChangeOfATaskAndTheRemovalOfItsGroupInOneStep) {
    const QStringList before = outline();
    {
        QVX_H_ProjectTask task = tasks()[0];
        stack.push(made(new QVX_H_UndoRedoCmdTask(task, QVX_H_UndoChange)));
        task.setName("renamed pier");
        QVX_H_ProjectTaskGroup group = groups()[0];
        stack.push(made(new QVX_H_UndoRedoCmdTaskGroup(group, QVX_H_UndoRemoval)));
        project->deleteGroup(group);
        stack.endCmd();
    }
    holdTree();  // the tasks still shown
    const QStringList after = outline();
    stack.undo();
    holdTree();
    EXPECT_EQ(outline(), before);
    stack.redo();
    EXPECT_EQ(outline(), after);
}

TEST_F(UndoCommands, KeepQdbRecordsOfTheFirstCommandOfAStep) {
    put(qdb, 5, 1, {{1}, {1, 1}});
    put(qdb, 5, 3, {{3}});
    put(qdb, 5, 9, {{9}});
    stack.push(new QVX_H_UndoRedoCmdQdb(qdb, 5, 1, 4));
    put(qdb, 5, 1, {{10}});
    put(qdb, 5, 3, {});
    put(qdb, 5, 2, {{2}});
    stack.push(new QVX_H_UndoRedoCmdQdb(qdb, 5, 1, 4));  // joins: the records before the first stay
    put(qdb, 5, 4, {{4}});
    stack.endCmd();
    const auto after = recordsOf(5);
    stack.undo();
    EXPECT_EQ(recordsOf(5), (std::map<int, Records>{{1, {{1}, {1, 1}}}, {3, {{3}}}, {9, {{9}}}}));
    stack.redo();
    EXPECT_EQ(recordsOf(5), after);

    stack.push(new QVX_H_UndoRedoCmdQdb(qdb, 6, 1));
    put(qdb, 6, 1, {{61}});
    stack.endCmd();
    stack.undo();
    EXPECT_TRUE(get(qdb, 6, 1).empty()) << "a range without keys: undo only empties it";
    stack.redo();
    EXPECT_EQ(get(qdb, 6, 1), Records({{61}}));
}

// A read that fails once while the records are taken leaves a command that cannot put them back: it must then
// leave the range as it is rather than empty it.
TEST_F(UndoCommands, KeepQdbRecordsThatCouldNotBeTakenWhole) {
    const std::map<int, Records> changed{{1, {{1}, {1, 1}}}, {2, {{20}}}, {3, {{3}}}};
    for (const bool failsAtUndo : {false, true}) {
        for (const int readsBefore : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << (failsAtUndo ? "at the first undo" : "at the change") << ", "
                                            << readsBefore << " reads before the fault");
            put(qdb, 5, 1, {{1}, {1, 1}});
            put(qdb, 5, 2, {{2}});
            put(qdb, 5, 3, {});
            std::optional<qvx::q::testkit::InjectedFaults> faults;
            const qvx::q::testkit::FaultPlan once{readsBefore, -1, 1};
            if (!failsAtUndo) faults.emplace(database(qdb), once);
            QVX_H_UndoRedoCmdQdb command(qdb, 5, 1, 3);
            if (!failsAtUndo) {
                EXPECT_EQ(faults->failures(), 1);
                faults.reset();
            }
            put(qdb, 5, 2, {{20}});
            put(qdb, 5, 3, {{3}});
            if (failsAtUndo) faults.emplace(database(qdb), once);
            command.undo();
            if (failsAtUndo) {
                EXPECT_EQ(faults->failures(), 1);
                faults.reset();
            }
            EXPECT_EQ(recordsOf(5), changed) << "undo changed nothing";
            command.redo();
            EXPECT_EQ(recordsOf(5), changed) << "redo changed nothing";
        }
    }
}

// A write that fails while an undo or a redo puts records back must leave each key with what it held, not empty.
TEST_F(UndoCommands, AFailedWriteWhilePuttingRecordsBackEmptiesNoKey) {
    const std::map<int, Records> before{{1, {{1}, {1, 1}}}, {2, {{2}}}};
    const std::map<int, Records> changed{{1, {{10}}}, {2, {{20}}}, {3, {{3}}}};
    for (const bool atRedo : {false, true}) {
        for (const int writesBefore : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << (atRedo ? "at the redo" : "at the undo") << ", " << writesBefore
                                            << " writes before the fault");
            put(qdb, 5, 1, {{1}, {1, 1}});
            put(qdb, 5, 2, {{2}});
            put(qdb, 5, 3, {});
            QVX_H_UndoRedoCmdQdb command(qdb, 5, 1, 3);
            put(qdb, 5, 1, {{10}});
            put(qdb, 5, 2, {{20}});
            put(qdb, 5, 3, {{3}});
            if (atRedo) command.undo();
            const std::map<int, Records>& from = atRedo ? before : changed;
            const std::map<int, Records>& to = atRedo ? changed : before;
            {
                qvx::q::testkit::InjectedFaults faults(database(qdb), {-1, writesBefore, -1, 1});
                atRedo ? command.redo() : command.undo();
                if (faults.failures() == 0) continue;
            }
            for (const int low : {1, 2}) {
                SCOPED_TRACE(low);
                const Records now = recordsOf(5)[low];
                EXPECT_TRUE(now == from.at(low) || now == to.at(low)) << "a key holding records in both is never empty";
            }
            put(qdb, 5, 1, {});
            put(qdb, 5, 2, {});
            put(qdb, 5, 3, {});
        }
    }
}

TEST_F(UndoCommands, GuardNoKeyInARangeThatEndsBeforeItStarts) {
    put(qdb, 5, 1, {{1}});
    put(qdb, 5, 4, {{4}});
    stack.push(new QVX_H_UndoRedoCmdQdb(qdb, 5, 3, 2));
    put(qdb, 5, 1, {{10}});
    stack.endCmd();
    stack.undo();
    EXPECT_EQ(recordsOf(5), (std::map<int, Records>{{1, {{10}}}, {4, {{4}}}}));
    stack.redo();
    EXPECT_EQ(recordsOf(5), (std::map<int, Records>{{1, {{10}}}, {4, {{4}}}}));
}

// A program may close the database a command guards while the command stays on its stack, and open another file,
// which the core library gives the same index: an undo or redo must not put the first file's records into it, nor
// a command on the second take the place of one on the first.
TEST_F(UndoCommands, PutNoRecordsIntoAnotherDatabaseOpenedUnderTheGuardedIndex) {
    QVX_H_QDBDoc first;
    ASSERT_TRUE(first.newQDBase(path("first.qdb")));
    const int index = first.index();
    put(index, 5, 1, {{1}});
    QVX_H_UndoRedoCmdQdb command(index, 5, 1, 2);
    put(index, 5, 1, {{10}});
    ASSERT_TRUE(first.close());
    QVX_H_QDBDoc second;
    ASSERT_TRUE(second.newQDBase(path("second.qdb")));
    ASSERT_EQ(second.index(), index);
    put(index, 5, 1, {{7}});
    put(index, 5, 2, {{8}});
    command.undo();
    EXPECT_EQ(get(index, 5, 1), Records({{7}})) << "after the undo";
    EXPECT_EQ(get(index, 5, 2), Records({{8}})) << "after the undo";
    command.redo();
    EXPECT_EQ(get(index, 5, 1), Records({{7}})) << "after the redo";
    EXPECT_EQ(get(index, 5, 2), Records({{8}})) << "after the redo";
    QVX_H_UndoRedoCmdQdb onTheSecond(index, 5, 1, 2);
    EXPECT_FALSE(onTheSecond.join(&command));
}

// Once the database of a command is closed, its undo and redo can act no more: the buttons offer only what a click
// still changes, and a step with commands on the closed file and on another acts on the other as one step.
TEST_F(UndoCommands, OfferOnlyStepsWhoseDatabaseIsStillOpen) {
    QMainWindow window;
    auto* bar = new QVX_QT_ToolBar(&window, "undo_bar");
    window.addToolBar(bar);
    QVX_H_UndoRedo buttons;
    buttons.addButton(bar, true, true);
    buttons.addButton(bar, false, true);
    QVX_QT_ToolBar shared_bar(&window, "shared");
    QVX_H_UndoRedoMultiplexer multiplexer(&shared_bar);
    multiplexer.attach(&buttons);
    const auto shared = shared_bar.findChildren<QVX_QT_ToolButton*>();
    ASSERT_EQ(shared.size(), 2);
    auto* undo_button = window.findChild<QVX_QT_ToolButton*>("zpd_undo");
    auto* redo_button = window.findChild<QVX_QT_ToolButton*>("zpd_redo");
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    const auto enabled = [&] {
        QApplication::processEvents();
        return std::array{undo_button->isEnabled(), redo_button->isEnabled(), shared[0]->isEnabled(),
                          shared[1]->isEnabled()};
    };
    const auto click = [](QVX_QT_ToolButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5)); };
    const std::array none{false, false, false, false};
    const std::array undo_only{true, false, true, false};
    const std::array redo_only{false, true, false, true};

    QVX_H_QDBDoc abutment;
    ASSERT_TRUE(abutment.newQDBase(path("abutment.qdb")));
    const int other = abutment.index();
    // A step on the pier alone, then one whose first command changes the abutment and whose second the pier.
    changeInOneStep(buttons, qdb, {5, 1}, {{1}}, {{2}});
    put(other, 6, 1, {{10}});
    buttons.push(new QVX_H_UndoRedoCmdQdb(other, 6, 1));
    put(other, 6, 1, {{20}});
    buttons.push(new QVX_H_UndoRedoCmdQdb(qdb, 5, 1));
    put(qdb, 5, 1, {{3}});
    buttons.endCmd();
    buttons.undoRedoFinished();
    multiplexer.setEnabled();
    EXPECT_EQ(enabled(), undo_only);

    ASSERT_TRUE(abutment.close());
    EXPECT_EQ(enabled(), undo_only) << "the pier's commands stay";
    click(undo_button);
    EXPECT_EQ(get(qdb, 5, 1), Records({{2}})) << "the second step, less its closed file";
    EXPECT_EQ(enabled(), (std::array{true, true, true, true}));
    click(shared[0]);
    EXPECT_EQ(get(qdb, 5, 1), Records({{1}})) << "the first step, by the shared button";
    EXPECT_EQ(enabled(), redo_only);
    click(redo_button);
    EXPECT_EQ(get(qdb, 5, 1), Records({{2}}));

    QVX_H_QDBDoc next;
    ASSERT_TRUE(next.newQDBase(path("next.qdb")));
    ASSERT_EQ(next.index(), other) << "a file opened under the closed one's index";
    put(other, 6, 1, {{7}});
    click(redo_button);
    EXPECT_EQ(get(qdb, 5, 1), Records({{3}}));
    EXPECT_EQ(get(other, 6, 1), Records({{7}})) << "the other file is left alone";
    EXPECT_EQ(enabled(), undo_only);
    EXPECT_EQ(buttons.undoTexts(9).size(), 2);

    // Closing the pier leaves nothing a click could do.
    ASSERT_TRUE(next.close());
    ASSERT_EQ(qvx_qdb_close(qdb), 0) << "closed through the core library's own call";
    EXPECT_EQ(enabled(), none);
    EXPECT_TRUE(buttons.undoTexts(9).isEmpty());
    multiplexer.detach(&buttons);
}

// A change whose records could not be read when it was made can never be undone: it offers no step, and a step
// that holds it besides other changes undoes those.
TEST_F(UndoCommands, OfferNoStepForAChangeWhoseRecordsCouldNotBeTaken) {
    put(qdb, 5, 1, {{1}});
    {
        const qvx::q::testkit::InjectedFaults faults(database(qdb), qvx::q::testkit::FaultPlan{0, -1, 1});
        stack.push(new QVX_H_UndoRedoCmdQdb(qdb, 5, 1));
        ASSERT_EQ(faults.failures(), 1);
    }
    put(qdb, 5, 1, {{2}});
    stack.endCmd();
    EXPECT_FALSE(stack.canUndo());
    EXPECT_TRUE(stack.undoTexts(9).isEmpty());
    {
        const qvx::q::testkit::InjectedFaults faults(database(qdb), qvx::q::testkit::FaultPlan{0, -1, 1});
        stack.push(new QVX_H_UndoRedoCmdQdb(qdb, 5, 1));
    }
    stack.push(new QVX_H_UndoRedoCmdQdb(qdb, 6, 1));
    put(qdb, 5, 1, {{3}});
    put(qdb, 6, 1, {{60}});
    stack.endCmd();
    ASSERT_TRUE(stack.canUndo());
    stack.undo();
    EXPECT_EQ(get(qdb, 5, 1), Records({{3}}));
    EXPECT_TRUE(get(qdb, 6, 1).empty());
    EXPECT_FALSE(stack.canUndo());
}

// A group still open whose every command outlived its database is closed: commands pushed after form a step of
// their own, and removing the open group does not reach the step before.
TEST_F(UndoCommands, CloseAnOpenStepWhoseDatabaseWasClosed) {
    QVX_H_QDBDoc abutment;
    ASSERT_TRUE(abutment.newQDBase(path("abutment.qdb")));
    changeInOneStep(stack, qdb, {5, 1}, {{1}}, {{2}});
    stack.push(new QVX_H_UndoRedoCmdQdb(abutment.index(), 6, 1));
    ASSERT_TRUE(abutment.close());
    QApplication::processEvents();
    stack.removeLastCmd();
    EXPECT_TRUE(stack.canUndo()) << "the step before stays";
    changeInOneStep(stack, qdb, {7, 1}, {{70}}, {{71}});
    stack.undo();
    EXPECT_EQ(get(qdb, 7, 1), Records({{70}}));
    EXPECT_EQ(get(qdb, 5, 1), Records({{2}})) << "a step of its own";
    stack.undo();
    EXPECT_EQ(get(qdb, 5, 1), Records({{1}}));
}

// The first command of an undone step may be the one dropped: the step stays one step, redone whole.
TEST_F(UndoCommands, RedoAStepWhoseFirstCommandWasDroppedAsOneStep) {
    QVX_H_QDBDoc abutment;
    ASSERT_TRUE(abutment.newQDBase(path("abutment.qdb")));
    changeInOneStep(stack, qdb, {5, 1}, {{1}}, {{2}});
    stack.push(new QVX_H_UndoRedoCmdQdb(abutment.index(), 6, 1));
    stack.push(new QVX_H_UndoRedoCmdQdb(qdb, 5, 2));
    stack.push(new QVX_H_UndoRedoCmdQdb(qdb, 5, 3));
    put(qdb, 5, 2, {{20}});
    put(qdb, 5, 3, {{30}});
    stack.endCmd();
    stack.undo();
    stack.undo();
    ASSERT_EQ(recordsOf(5), (std::map<int, Records>{{1, {{1}}}}));
    ASSERT_TRUE(abutment.close());
    QApplication::processEvents();
    EXPECT_EQ(stack.redoTexts(9).size(), 2);
    stack.redo();
    EXPECT_EQ(recordsOf(5), (std::map<int, Records>{{1, {{2}}}}));
    stack.redo();
    EXPECT_EQ(recordsOf(5), (std::map<int, Records>{{1, {{2}}}, {2, {{20}}}, {3, {{30}}}}));
    EXPECT_FALSE(stack.canRedo());
}

// Putting a range back looks at each of its keys once: undoing a change that moved every record of a large range
// to other keys took time in the square of the keys (100,000 keys 3.4 s where 10,000 took 0.12 s).
TEST_F(UndoCommands, PutALargeRangeBackInTimeThatGrowsWithItsKeys) {
    // The time one redo and one undo take on a range whose n records all moved to the keys between.
    const auto secondsToSwap = [this](int keys) {
        for (int at = 0; at < keys; ++at)
            put(qdb, 8, 2 * at, {{at}});
        QVX_H_UndoRedoCmdQdb command(qdb, 8, 0, 2 * keys);
        for (int at = 0; at < keys; ++at) {
            put(qdb, 8, 2 * at, {});
            put(qdb, 8, 2 * at + 1, {{at}});
        }
        command.undo();
        const auto start = std::chrono::steady_clock::now();
        command.redo();
        command.undo();
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(get(qdb, 8, 2 * keys - 2), Records({{keys - 1}}));
        EXPECT_EQ(get(qdb, 8, 2 * keys - 1), Records{});
        for (int low = 0; low <= 2 * keys; ++low)
            put(qdb, 8, low, {});
        return taken.count();
    };
    const double few = secondsToSwap(10'000);
    const double many = secondsToSwap(100'000);
    // Ten times the keys take 8 to 11 times as long; looking through the saved keys for each key took 27 times.
    EXPECT_LT(many, 18 * few) << few << " s and " << many << " s";
}

TEST_F(UndoCommands, ReuseTheStoreNumbersReturnedLastFirst) {
    put(qdb, 7, 1, {{1}});
    put(qdb, 7, 2, {{2}});
    std::map<int, Records> stored;
    {
        QVX_H_UndoRedoCmdQdb first(qdb, 7, 1, 2);
        for (const std::int32_t number : database(0).keys(undo_store_kwh))
            stored[number] = get(0, undo_store_kwh, number);
    }
    put(qdb, 7, 1, {{70}});
    QVX_H_UndoRedoCmdQdb second(qdb, 7, 1);
    int reused = 0;
    for (const std::int32_t number : database(0).keys(undo_store_kwh)) {
        if (get(0, undo_store_kwh, number) == Records({{70}}))
            reused = number;
    }
    ASSERT_NE(reused, 0);
    EXPECT_EQ(stored[reused], Records({{2}})) << "the number of the last key saved by the first command";
}

// Random changes of the tree and the QDB records, pushed as commands.
class RandomChanges : public UndoCommands {
  protected:
    template <typename List>
    auto& pick(List& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    }

    /// Makes one random change of a task, a group or the QDB records and pushes its command; false when the
    /// change drawn was nothing to do.
    bool pushRandomChange(int change) {
        auto all_tasks = tasks();
        auto all_groups = groups();
        int kind = std::uniform_int_distribution<int>(0, 8)(random);
        // Removals while there are few tasks or groups become insertions, and insertions while there are many
        // become removals.
        if (kind == 1 && all_tasks.size() < 4)
            kind = 2;
        if (kind == 5 && all_groups.size() < 3)
            kind = 6;
        if (kind == 2 && all_tasks.size() > crowded)
            kind = 1;
        if (kind == 6 && all_groups.size() > crowded / 4)
            kind = 5;
        if (all_tasks.size() < 2 || all_groups.empty())
            kind = 6;
        QVX_H_ProjectTask task = all_tasks.empty() ? QVX_H_ProjectTask() : pick(all_tasks);
        QVX_H_ProjectTaskGroup group = all_groups.empty() ? QVX_H_ProjectTaskGroup() : pick(all_groups);
        switch (kind) {
            case 0: {
                auto* command = made(new QVX_H_UndoRedoCmdTask(task, QVX_H_UndoChange));
                task.setName(QStringLiteral("changed %1").arg(change));
                task.setState(change % 5);
                stack.push(command);
                return true;
            }
            case 1: {
                auto* command = made(new QVX_H_UndoRedoCmdTask(task, QVX_H_UndoRemoval));
                project->deleteTask(task);
                stack.push(command);
                return true;
            }
            case 2: {
                QVX_H_ProjectTask added =
                    group.newTask(7, QStringLiteral("new %1").arg(change), "sample::qvx_h", pick(all_tasks).id(), 0);
                stack.push(made(new QVX_H_UndoRedoCmdTask(added, QVX_H_UndoInsertion)));
                return true;
            }
            case 3: {
                const QVX_H_ProjectTask& after = pick(all_tasks);
                if (after.id() == task.id())
                    return false;
                auto* command = made(new QVX_H_UndoRedoCmdTask(task, QVX_H_UndoMove));
                group.moveTask(task, after.id(), 0);
                stack.push(command);
                return true;
            }
            case 4: {
                auto* command = made(new QVX_H_UndoRedoCmdTaskGroup(group, QVX_H_UndoChange));
                group.setName(QStringLiteral("group %1").arg(change));
                stack.push(command);
                return true;
            }
            case 5: {
                auto* command = made(new QVX_H_UndoRedoCmdTaskGroup(group, QVX_H_UndoRemoval));
                project->deleteGroup(group);
                stack.push(command);
                return true;
            }
            case 6: {
                const int before = all_groups.empty() ? 0 : pick(all_groups).id();
                QVX_H_ProjectTaskGroup added = project->newGroup(QStringLiteral("added %1").arg(change), 0, before);
                added.newTask(3, "in added group", "sample::qvx_h", 0, 0);
                stack.push(made(new QVX_H_UndoRedoCmdTaskGroup(added, QVX_H_UndoInsertion)));
                return true;
            }
            case 7: {
                auto* command = made(new QVX_H_UndoRedoCmdTaskGroup(group, QVX_H_UndoMove));
                project->deleteGroup(group);
                auto others = groups();
                project->newGroup(group, pick(others).id(), 0);
                stack.push(command);
                return true;
            }
            default: {
                stack.push(new QVX_H_UndoRedoCmdQdb(qdb, 5, 1, 4));
                const int low = std::uniform_int_distribution<int>(1, 4)(random);
                put(qdb, 5, low, change % 3 == 0 ? Records{} : Records{{change}, {low}});
                return true;
            }
        }
    }

    /// The tree as a program lists it: each group and task in document order with what it shows, and the
    /// group and task that the project finds under its id.
    std::string listing() {
        QString shown;
        QTextStream stream(&shown);
        std::vector<QVX_H_ProjectTask> of_group;
        for (QVX_H_ProjectTaskGroup& group : groups()) {
            stream << group.id() << ' ' << group.getName() << (group.isOpen() ? " open" : "") << " found as "
                   << project->getGroup(group.id()).getName() << ":\n";
            group.getTasks(of_group);
            for (const QVX_H_ProjectTask& task : of_group) {
                const QVX_H_ProjectTask found = project->getTask(task.id());
                stream << "  " << task.id() << ' ' << task.getName() << ' ' << task.getFunction() << " state "
                       << task.getState() << " in " << task.groupId() << (task.isOpen() ? " open" : "") << " found as "
                       << found.getName() << " in " << found.groupId() << '\n';
            }
        }
        stream.flush();
        return shown.toStdString();
    }

    /// The groups element of the saved document as Qt's DOM reads it back.
    std::string savedGroupsElement() {
        const QString file = path("steps.quorvex");
        EXPECT_TRUE(project->saveAs(file));
        QFile saved(file);
        QDomDocument document;
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly) && document.setContent(&saved));
        QString text;
        QTextStream stream(&text);
        document.documentElement().firstChildElement("groups").save(stream, 1);
        stream.flush();
        return text.toStdString();
    }

    static constexpr std::size_t crowded = 40;
    std::mt19937 random;
};

class SeededChanges : public RandomChanges, public ::testing::WithParamInterface<unsigned> {
  protected:
    SeededChanges() { random.seed(GetParam()); }
};

// Random changes of tasks, groups and QDB records, one undo step each: undoing all of them gives the first
// saved tree and records, redoing all the last.
TEST_P(SeededChanges, AreUndoneAndRedoneBackToTheFirstAndLastState) {
    put(qdb, 5, 2, {{2}});
    const QString first_tree = savedGroups();
    const auto first_records = recordsOf(5);
    int steps = 0;
    for (int change = 0; change < 60; ++change) {
        if (!pushRandomChange(change))
            continue;
        stack.endCmd();
        holdTree();
        ++steps;
    }
    ASSERT_GE(steps, 40);
    const QString last_tree = savedGroups();
    const auto last_records = recordsOf(5);
    ASSERT_NE(first_tree, last_tree);
    // A step at a time, relisting the tree after each as a program does.
    for (int step = 0; step < steps; ++step) {
        stack.undo();
        holdTree();
    }
    EXPECT_FALSE(stack.canUndo());
    EXPECT_EQ(savedGroups(), first_tree);
    EXPECT_EQ(recordsOf(5), first_records);
    for (int step = 0; step < steps; ++step) {
        stack.redo();
        holdTree();
    }
    EXPECT_EQ(savedGroups(), last_tree);
    EXPECT_EQ(recordsOf(5), last_records);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededChanges, ::testing::Values(2u, 5u, 20260u));

// Steps of several changes each, the caller holding the tasks shown after each change or nothing at all: each
// step undone gives the tree before it, redone the tree after it. The saved document is compared as well on
// every few steps, since saving is slow.
TEST_F(RandomChanges, StepsOfSeveralChangesAreUndoneWhateverTheCallerHolds) {
    constexpr int steps = 1000;
    constexpr int saved_every = 50;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(step);
        const bool holds_shown = std::bernoulli_distribution(0.5)(random);
        const auto release = [&] {
            if (holds_shown) {
                holdTree();
            } else {
                held_tasks.clear();
                held_groups.clear();
            }
        };
        const auto state = [&] {
            release();
            const bool saved = step % saved_every == 0;
            return std::pair(listing() + (saved ? savedGroupsElement() : std::string()), recordsOf(5));
        };
        const auto before = state();
        const int changes = std::uniform_int_distribution<int>(2, 4)(random);
        for (int change = 0; change < changes; ++change) {
            pushRandomChange(step * 10 + change);
            release();
        }
        stack.endCmd();
        const auto after = state();
        stack.undo();
        ASSERT_EQ(state(), before) << "holding " << (holds_shown ? "the tasks shown" : "nothing");
        stack.redo();
        ASSERT_EQ(state(), after) << "holding " << (holds_shown ? "the tasks shown" : "nothing");
    }
}

}  // namespace
