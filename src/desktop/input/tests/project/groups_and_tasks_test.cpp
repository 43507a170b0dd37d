#include <QDir>
#include <functional>

#include "project_fixture.h"
#include "qvx/h/project_file.h"

namespace {

const QString program = QStringLiteral("Project Test");

std::vector<QVX_H_ProjectTaskGroup> groupsOf(QVX_H_ProjectFile& project) {
    std::vector<QVX_H_ProjectTaskGroup> groups;
    project.getGroups(groups);
    return groups;
}

std::vector<QVX_H_ProjectTask> tasksOf(QVX_H_ProjectTaskGroup& group) {
    std::vector<QVX_H_ProjectTask> tasks;
    group.getTasks(tasks);
    return tasks;
}

std::vector<int> idsOf(const std::vector<QVX_H_ProjectTask>& tasks) {
    std::vector<int> ids;
    for (const auto& task : tasks)
        ids.push_back(task.id());
    return ids;
}

/// A file with group `group_id` holding the tasks of the given ids, unnamed and of the kind 3.
QByteArray fileWithTasks(int group_id, std::initializer_list<int> ids, const char* group_name = "[-]") {
    QByteArray tasks;
    for (const int id : ids)
        tasks += "<task><name>[-]</name><function id=\"" + QByteArray::number(id) + "\" internal_id=\"0\">" +
                 "section::qvx_a</function></task>";
    return "<project><info/><accesses/><qdbase/><groups><group><name id=\"" + QByteArray::number(group_id) +
           "\" internal_id=\"90001\">" + group_name + "</name><tasks>" + tasks + "</tasks></group></groups></project>";
}

TEST(ProjectTasks, NameTheirDataFilesAfterTheProject) {
    QVX_H_ProjectFile project("/tmp/p/pier.quorvex", program, "1");
    QVX_H_ProjectTaskGroup group = project.newGroup("G", 0, 0);
    QVX_H_ProjectTask task;
    for (int i = 0; i < 6; ++i)
        task = group.newTask("T", "x::y", 0, 0);
    ASSERT_EQ(task.id(), 7);
    EXPECT_EQ(task.getFile(), "pier_007.dat");
    EXPECT_EQ(task.getFileWithPath(), "/tmp/p/pier_007.dat");
    EXPECT_FALSE(task.isFileAvailable());
    EXPECT_TRUE(task.getFileContent().isEmpty());
    task.setFile("own.dat");
    EXPECT_EQ(task.getFile(), "own.dat");
    EXPECT_FALSE(task.isFileAvailable()) << "no such file beside the project";

    QTemporaryDir folder;
    QVX_H_ProjectFile here(folder.filePath("pier.dat"), program, "1");
    QVX_H_ProjectTask other = here.newGroup("G", 0, 0).newTask("T", "x::y", 0, 0);
    other.setFile("data.txt");
    writeBytes(folder.filePath("data.txt"), "1");
    EXPECT_TRUE(other.isFileAvailable());
    const QDateTime date = QDateTime::fromString("2026-03-04T05:06:07", Qt::ISODate);
    other.setFileDate(date);
    other.setFileContent("lines");
    EXPECT_EQ(other.getFileDate(), date);
    EXPECT_EQ(other.getFileContent(), "lines");
    EXPECT_EQ(QVX_H_ProjectTask().getFile(), QString());
}

// A data file is only where a project file has a folder, and only a file is one: a path at the root for a project
// not yet saved, or a folder taken for the data, would be opened or written in place of the task's own data.
TEST(ProjectTasks, FindTheirDataFileOnlyAsAFileBesideASavedProject) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QDir(folder.path()).mkdir("folder.dat");
    writeBytes(folder.filePath("data.dat"), "1");
    QFile::link(folder.filePath("data.dat"), folder.filePath("link.dat"));
    QFile::link(folder.filePath("folder.dat"), folder.filePath("link-to-folder.dat"));
    const QString saved = folder.filePath("pier.quorvex");
    const struct {
        bool savedProject;
        const char* file;
        bool withPath;
        bool available;
    } cases[] = {
        {true, "data.dat", true, true},    {true, "link.dat", true, true},
        {true, "folder.dat", true, false}, {true, "link-to-folder.dat", true, false},
        {true, "", true, false},           {false, "", false, false},
        {false, "data.dat", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.savedProject ? " beside a saved project" : " in a new project"));
        QVX_H_ProjectFile project =
            c.savedProject ? QVX_H_ProjectFile(saved, program, "1") : QVX_H_ProjectFile(program, "1");
        QVX_H_ProjectTask task = project.newGroup("G", 0, 0).newTask("T", "x::y", 0, 0);
        if (*c.file)
            task.setFile(c.file);
        const QString name = *c.file ? QString(c.file) : QStringLiteral("pier_002.dat");
        EXPECT_EQ(task.getFileWithPath(),
                  c.withPath ? QDir::toNativeSeparators(folder.path()) + QDir::separator() + name : QString());
        EXPECT_EQ(task.isFileAvailable(), c.available);
    }
}

// Loading writes the data file of a task it renumbers into the task's entry. A copy of that task, or of one whose
// entry names a file, that kept the name would share the file, and saving the copy's data would overwrite the
// original's; a copy into another project keeps a name no task there uses.
TEST(ProjectTasks, CopiesTakeADataFileOfTheirOwn) {
    QVX_H_ProjectFile project("/tmp/p/pier.quorvex", program, "1");
    QVX_H_ProjectTaskGroup group = project.newGroup("G", 0, 0);
    QVX_H_ProjectTask written = group.newTask("T", "x::y", 0, 0);
    written.setFile(written.getFile());
    QVX_H_ProjectTask named = group.newTask("T", "x::y", 0, 0);
    named.setFile("own.dat");
    ASSERT_EQ(written.getFile(), "pier_002.dat");

    const QVX_H_ProjectTask copy = group.newTask(written, 0, 0);
    EXPECT_EQ(copy.getFile(), "pier_004.dat");
    EXPECT_EQ(written.getFile(), "pier_002.dat");
    EXPECT_EQ(group.newTask(named, 0, 0).getFile(), "pier_005.dat");
    EXPECT_EQ(named.getFile(), "own.dat");

    QVX_H_ProjectFile other("/tmp/p/other.quorvex", program, "1");
    QVX_H_ProjectTaskGroup there = other.newGroup("G", 0, 0);
    EXPECT_EQ(there.newTask(named, 0, 0).getFile(), "own.dat");
    EXPECT_EQ(there.newTask(named, 0, 0).getFile(), "other_003.dat");
}

// Ids in the file count before they are listed: a task made first does not take the id of one in the file.
TEST(ProjectTasks, TakeIdsAboveEveryIdOfTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("ids.quorvex");
    writeBytes(path, fileWithTasks(1, {2, 3, 4, 5, 6, 7, 8, 9}));
    QVX_H_ProjectFile project(path, program, "1");
    EXPECT_FALSE(project.getTask(2).isValid()) << "objects are made by listing";
    QVX_H_ProjectTaskGroup group = project.newGroup("New", 0, 0);
    EXPECT_EQ(group.id(), 10);
    EXPECT_EQ(group.newTask("T", "x::y", 0, 0).id(), 11);
    auto groups = groupsOf(project);
    auto tasks = tasksOf(groups[0]);
    EXPECT_EQ(idsOf(tasks), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(project.getTask(7).getName(), "Cross Sections") << "an unnamed task takes its kind's name";
    EXPECT_EQ(groups[0].getName(), "System") << "a group named [-] with a kind takes the kind's name";
    EXPECT_EQ(project.getTask(7).internalID(), 3) << "the kind of its plug-in";
    tasks.clear();
    groups.clear();
    EXPECT_FALSE(project.getTask(7).isValid()) << "found only while a handle keeps it";
}

// A group element without its tasks element (a file edited by hand) still takes the tasks made or moved there.
TEST(ProjectTasks, GoIntoAGroupThatLacksItsTasksElement) {
    QTemporaryDir folder;
    const QString path = folder.filePath("bare.quorvex");
    writeBytes(path, "<project><info/><accesses/><qdbase/><groups><group><name id=\"1\">Bare</name></group>"
                     "<group><name id=\"2\">Full</name><tasks/></group></groups></project>");
    QVX_H_ProjectFile project(path, program, "1");
    auto groups = groupsOf(project);
    ASSERT_EQ(groups.size(), 2u);
    const QVX_H_ProjectTask made = groups[0].newTask("Made", "x::y", 0, 0);
    const QVX_H_ProjectTask moved = groups[1].newTask("Moved", "x::y", 0, 0);
    QVX_H_ProjectTaskGroup bare = project.getGroup(1);
    bare.moveTask(moved, 0, 0);
    EXPECT_EQ(idsOf(tasksOf(bare)), (std::vector<int>{made.id(), moved.id()}));
    ASSERT_TRUE(project.save());
    EXPECT_EQ(pythonReads(path, "[(g.find('name').text, [t.find('name').text for t in g.iter('task')]) "
                                "for g in r.iter('group')]"),
              "[('Bare', ['Made', 'Moved']), ('Full', [])]");
}

TEST(ProjectTasks, KeepStateFlagsAsTheirRulesSay) {
    QVX_H_ProjectFile project(program, "1");
    QVX_H_ProjectTask task = project.newGroup("G", 0, 0).newTask("T", "x::y", 0, 0);
    struct Step {
        std::function<void()> change;
        int state, flags;
    };
    const Step steps[] = {
        {[&] { task.setState(QVX_H_ProjectTask::Warnings); }, 4, 0},
        {[&] { task.addStateFlags(0x300); }, 4, 0x300},
        {[&] { task.setState(QVX_H_ProjectTask::Ok); }, 1, 0x300},
        {[&] { task.removeStateFlags(0x1); }, 0, 0},
        {[&] { task.setState(0x205); }, 5, 0x200},
        {[&] { task.setState(0); }, 0, 0},
        {[&] { task.setState(0x100); }, 0, 0x100},
        {[&] { task.addStateFlags(0); }, 0, 0},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].change();
        EXPECT_EQ(task.getState(), steps[i].state);
        EXPECT_EQ(task.getStateFlags(), steps[i].flags);
    }
    EXPECT_EQ(task.getSavePosition(), "xml");
    task.setSavePosition("qdb");
    EXPECT_EQ(task.getSavePosition(), "qdb");
    task.setSavePosition("xml");
    EXPECT_EQ(task.getSavePosition(), "xml");
    EXPECT_TRUE(task.isOpen());
    task.setOpen(false);
    EXPECT_FALSE(task.isOpen());
}

TEST(ProjectTasks, ArePlacedAfterBeforeOrAtTheEnd) {
    QTemporaryDir folder;
    const QString path = folder.filePath("order.quorvex");
    QVX_H_ProjectFile project(path, program, "1");
    QVX_H_ProjectTaskGroup first = project.newGroup("First", 0, 0);
    QVX_H_ProjectTaskGroup second = project.newGroup("Second", 0, 0);
    const QVX_H_ProjectTask a = first.newTask(1, 0, 0);
    const QVX_H_ProjectTask b = first.newTask(2, 0, 0);
    const QVX_H_ProjectTask c = first.newTask(3, a.id(), 0);
    const QVX_H_ProjectTask d = first.newTask(4, 0, a.id());
    EXPECT_EQ(idsOf(tasksOf(first)), (std::vector<int>{d.id(), a.id(), c.id(), b.id()}));
    // A reference task of another group leaves the new task in its own group, and in the saved file.
    const QVX_H_ProjectTask e = second.newTask("E", "x::y", a.id(), 0);
    EXPECT_EQ(idsOf(tasksOf(second)), (std::vector<int>{e.id()}));
    EXPECT_EQ(a.nextSiblingId(), c.id());
    EXPECT_EQ(a.prevSiblingId(), d.id());
    EXPECT_EQ(first.nextSiblingId(), second.id());
    EXPECT_EQ(second.nextSiblingId(), 0);
    const QVX_H_ProjectTask copy = second.newTask(c, 0, 0);
    EXPECT_EQ(copy.getName(), c.getName());
    EXPECT_EQ(copy.internalID(), 3);
    second.moveTask(b, 0, e.id());
    EXPECT_EQ(b.groupId(), second.id());
    EXPECT_EQ(idsOf(tasksOf(second)), (std::vector<int>{b.id(), e.id(), copy.id()}));
    EXPECT_TRUE(project.hasTask(3));
    EXPECT_EQ(project.getTaskFromPluginId(3).id(), c.id());
    EXPECT_FALSE(project.hasTask(5));
    ASSERT_TRUE(project.save());
    EXPECT_EQ(pythonReads(path, "[t.find('name').text for g in r.iter('group') for t in g.iter('task')]"),
              "['Bore Profile', 'System Information', 'Cross Sections', 'Materials', 'E', 'Cross Sections']");
}

TEST(ProjectTasks, GoAndComeBackThroughDeleteAndInsert) {
    QVX_H_ProjectFile project(program, "1");
    QVX_H_ProjectTaskGroup group = project.newGroup("G", 0, 0);
    QVX_H_ProjectTask a = group.newTask("A", "x::a", 0, 0);
    QVX_H_ProjectTask b = group.newTask("B", "x::b", 0, 0);
    project.deleteTask(a);
    EXPECT_FALSE(project.getTask(a.id()).isValid());
    EXPECT_EQ(group.getTaskCount(), 1);
    EXPECT_FALSE(project.insertTask(a, 0, 99));
    EXPECT_TRUE(project.insertTask(a, 0, b.id()));
    EXPECT_EQ(project.getTask(a.id()).getName(), "A");
    EXPECT_EQ(idsOf(tasksOf(group)), (std::vector<int>{a.id(), b.id()}));
}

// Putting a removed group back registers it again, so its tasks can still be removed and put back.
// A task moved into another project file kept its id there, also where a task of that file held it: the file's
// calls by id reached only one of the two, both wrote one data file, and the file it came from still answered it
// by its id. It now takes an id and a data file of its own where its id is held, and leaves the other file.
TEST(ProjectTasks, TakeAnIdOfTheirOwnInAnotherFile) {
    const auto moves = std::initializer_list<
        std::pair<const char*, std::function<void(QVX_H_ProjectFile&, QVX_H_ProjectTaskGroup&, QVX_H_ProjectTask&)>>>{
        {"moved into a group", [](QVX_H_ProjectFile&, QVX_H_ProjectTaskGroup& group,
                                  QVX_H_ProjectTask& task) { group.moveTask(task, 0, 0); }},
        {"inserted beside a task",
         [](QVX_H_ProjectFile& file, QVX_H_ProjectTaskGroup& group, QVX_H_ProjectTask& task) {
             EXPECT_TRUE(file.insertTask(task, tasksOf(group).at(0).id(), 0));
         }},
    };
    for (const auto& [how, move] : moves) {
        SCOPED_TRACE(how);
        QTemporaryDir folder;
        QVX_H_ProjectFile home(folder.filePath("a.quorvex"), program, "1");
        QVX_H_ProjectTaskGroup group = home.newGroup("G", 0, 0);
        QVX_H_ProjectTask own = group.newTask("Own", "x::y", 0, 0);
        QVX_H_ProjectFile away(folder.filePath("b.quorvex"), program, "1");
        QVX_H_ProjectTask moved = away.newGroup("H", 0, 0).newTask("Moved", "x::y", 0, 0);
        ASSERT_EQ(moved.id(), own.id());
        move(home, group, moved);
        EXPECT_EQ(idsOf(tasksOf(group)), (std::vector<int>{own.id(), 3}));
        EXPECT_EQ(home.getTask(own.id()).getName(), "Own");
        EXPECT_EQ(home.getTask(3).getName(), "Moved");
        EXPECT_FALSE(away.getTask(2).isValid()) << "the file it left";
        EXPECT_EQ(own.getFile(), "a_002.dat");
        EXPECT_EQ(moved.getFile(), "a_003.dat");
        ASSERT_TRUE(home.saveAs(folder.filePath("a.quorvex")));
        EXPECT_EQ(pythonReads(folder.filePath("a.quorvex"), "[f.get('id') for f in r.iter('function')]"), "['2', '3']");
    }
    // A task whose id no task of the file holds keeps it.
    QVX_H_ProjectFile home(program, "1");
    QVX_H_ProjectTaskGroup group = home.newGroup("G", 0, 0);
    QVX_H_ProjectFile away(program, "1");
    QVX_H_ProjectTaskGroup there = away.newGroup("H", 0, 0);
    there.newTask("First", "x::y", 0, 0);
    QVX_H_ProjectTask moved = there.newTask("Moved", "x::y", 0, 0);
    group.moveTask(moved, 0, 0);
    EXPECT_EQ(moved.id(), 3);
    EXPECT_EQ(group.newTask("New", "x::y", 0, 0).id(), 4) << "new ids go above it";
}

TEST(ProjectGroups, AreFoundAgainOncePutBack) {
    QVX_H_ProjectFile project(program, "1");
    QVX_H_ProjectTaskGroup first = project.newGroup("First", 0, 0);
    QVX_H_ProjectTaskGroup group = project.newGroup(QVX_H_Task{90002}, 0, 0);
    EXPECT_EQ(group.getName(), "Linear Analysis");
    QVX_H_ProjectTask task = group.newTask(14, 0, 0);
    project.deleteGroup(group);
    EXPECT_FALSE(project.getGroup(group.id()).isValid());
    EXPECT_EQ(groupsOf(project).size(), 1u);
    EXPECT_TRUE(project.newGroup(group, 0, first.id()));
    EXPECT_TRUE(project.getGroup(group.id()).isValid());
    EXPECT_EQ(groupsOf(project)[0].id(), group.id());
    group.deleteTask(task);
    EXPECT_EQ(group.getTaskCount(), 0);
    group.moveTask(task, 0, 0);
    EXPECT_EQ(project.getTask(task.id()).getName(), "Linear Analysis");
    EXPECT_EQ(group.getTaskCount(), 1);
    QVX_H_ProjectTaskGroup none;
    EXPECT_FALSE(project.newGroup(none, 0, 0));
}

// Undoing a change puts the copy taken before it in the document, and the live tasks follow it.
TEST(ProjectGroups, ReplaceTheirContentInTheDocument) {
    QTemporaryDir folder;
    const QString path = folder.filePath("undo.quorvex");
    QVX_H_ProjectFile project(path, program, "1");
    QVX_H_ProjectTaskGroup group = project.newGroup("Before", 0, 0);
    QVX_H_ProjectTask task = group.newTask("Task", "x::y", 0, 0);
    QVX_H_ProjectTaskGroup saved = group.clone();
    group.setName("After");
    task.setName("Changed");
    EXPECT_TRUE(group.replace(saved));
    EXPECT_EQ(group.getName(), "Before");
    EXPECT_EQ(task.getName(), "Task") << "the live task is bound to the copy's element";
    task.setName("Edited later");
    ASSERT_TRUE(project.save());
    EXPECT_EQ(pythonReads(path, "[(g.find('name').text, [t.find('name').text for t in g.iter('task')]) "
                                "for g in r.iter('group')]"),
              "[('Before', ['Edited later'])]");
    EXPECT_FALSE(group.replace(group));
    QVX_H_ProjectTaskGroup null_group;
    EXPECT_FALSE(group.replace(null_group));
    QVX_H_ProjectTaskGroup other = project.newGroup("Other", 0, 0);
    EXPECT_FALSE(group.replace(other));

    QVX_H_ProjectTask before = task.clone();
    task.setName("Again");
    EXPECT_TRUE(task.replace(before));
    ASSERT_TRUE(project.save());
    EXPECT_EQ(pythonReads(path, "r.find('groups/group/tasks/task/name').text"), "Edited later");
}

// Names are set also where a reload lost an empty name's text.
TEST(ProjectGroups, SetNamesThatLostTheirText) {
    QTemporaryDir folder;
    const QString path = folder.filePath("names.quorvex");
    {
        QVX_H_ProjectFile project(path, program, "1");
        QVX_H_ProjectTaskGroup group = project.newGroup("", 0, 0);
        group.newTask("", "x::y", 0, 0);
        ASSERT_TRUE(project.save());
    }
    QVX_H_ProjectFile project(path, program, "1");
    auto groups = groupsOf(project);
    auto tasks = tasksOf(groups[0]);
    groups[0].setName("Group");
    tasks[0].setName("Task");
    EXPECT_EQ(groups[0].getName(), "Group");
    EXPECT_EQ(tasks[0].getName(), "Task");
}

}  // namespace
