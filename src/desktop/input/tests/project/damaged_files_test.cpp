// Project files damaged or written by hand: each is read with a message or refused, and the file on disk stays
// as it was until a save.

#include <functional>

#include "project_fixture.h"
#include "qvx/h/project_file.h"

namespace {

const QString program = QStringLiteral("Project Test");

QByteArray task(const QByteArray& name, const QByteArray& id_attribute, const QByteArray& file = {}) {
    return "<task><name>" + name + "</name><function " + id_attribute + ">x::y</function>" + file + "</task>";
}

QByteArray project(const QByteArray& groups) {
    return "<project><info/><accesses/><qdbase/><groups>" + groups + "</groups></project>";
}

QByteArray group(int id, const QByteArray& name, const QByteArray& tasks) {
    return "<group><name id=\"" + QByteArray::number(id) + "\">" + name + "</name><tasks>" + tasks + "</tasks></group>";
}

struct Listed {
    std::vector<int> group_ids;
    std::vector<std::pair<QString, int>> tasks;  // name and id
    std::vector<QString> files;
};

Listed listed(QVX_H_ProjectFile& file) {
    Listed seen;
    std::vector<QVX_H_ProjectTaskGroup> groups;
    file.getGroups(groups);
    for (QVX_H_ProjectTaskGroup& each : groups) {
        seen.group_ids.push_back(each.id());
        std::vector<QVX_H_ProjectTask> tasks;
        each.getTasks(tasks);
        for (const QVX_H_ProjectTask& one : tasks) {
            seen.tasks.emplace_back(one.getName(), one.id());
            seen.files.push_back(one.getFile());
        }
    }
    return seen;
}

// Two tasks of one id would share a data file, so saving one task's data would overwrite the other's.
TEST(DamagedProjectFiles, GiveRepeatedAndMissingIdsNewIdsAndDataFilesOfTheirOwn) {
    QTemporaryDir folder;
    const QString path = folder.filePath("pier.quorvex");
    const QByteArray bytes =
        project(group(1, "West", task("a", "id=\"3\"") + task("b", "id=\"3\"") + task("c", "id=\"-5\"")) +
                group(1, "East",
                      task("d", "") + task("e", "id=\"9\"", "<file name=\"x.dat\"/>") +
                          task("f", "id=\"3\"", "<file name=\"x.dat\"/>") +
                          task("g", "id=\"3\"", "<file name=\"own.dat\"/>")));
    writeBytes(path, bytes);
    BoxRecorder boxes;
    boxes.answerNext();
    QVX_H_ProjectFile file(path, program, "1");
    EXPECT_EQ(fileBytes(path), bytes) << "loading writes nothing";
    ASSERT_EQ(boxes.texts.size(), 1);
    for (const char* named : {"\"East\" (1 -> 10)", "\"b\" (3 -> 11, pier_011.dat)", "\"c\" (-5 -> 12",
                              "\"d\" (0 -> 13", "\"f\" (3 -> 14, pier_014.dat)", "\"g\" (3 -> 15, own.dat)"})
        EXPECT_TRUE(boxes.texts[0].contains(named)) << named << " in " << boxes.texts[0].toStdString();

    const Listed seen = listed(file);
    EXPECT_EQ(seen.group_ids, (std::vector<int>{1, 10}));
    EXPECT_EQ(seen.tasks, (std::vector<std::pair<QString, int>>{
                              {"a", 3}, {"b", 11}, {"c", 12}, {"d", 13}, {"e", 9}, {"f", 14}, {"g", 15}}));
    EXPECT_EQ(seen.files, (std::vector<QString>{"pier_003.dat", "pier_011.dat", "pier_012.dat", "pier_013.dat",
                                                "x.dat", "pier_014.dat", "own.dat"}));
    EXPECT_EQ(file.newGroup("New", 0, 0).id(), 16) << "new ids above every id";

    ASSERT_TRUE(file.save());
    EXPECT_EQ(pythonReads(path, "[(f.get('id'), t.find('file').get('name') if t.find('file') is not None else None) "
                                "for t in r.iter('task') for f in [t.find('function')]]"),
              "[('3', None), ('11', 'pier_011.dat'), ('12', 'pier_012.dat'), ('13', 'pier_013.dat'), "
              "('9', 'x.dat'), ('14', 'pier_014.dat'), ('15', 'own.dat')]");
    QVX_H_ProjectFile again(path, program, "1");
    EXPECT_EQ(listed(again).files, seen.files) << "read back without a message";
}

TEST(DamagedProjectFiles, RefuseNewIdsWhenNoneIsLeft) {
    QTemporaryDir folder;
    const QString path = folder.filePath("full.quorvex");
    writeBytes(path, project(group(1, "G", task("last", "id=\"2147483647\"") + task("twin", "id=\"2147483647\""))));
    BoxRecorder boxes;
    boxes.answerNext();
    QVX_H_ProjectFile file(path, program, "1");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("\"twin\" (2147483647 -> 1, full_001.dat)")) << boxes.texts[0].toStdString();
    std::vector<QVX_H_ProjectTaskGroup> groups;
    file.getGroups(groups);
    std::vector<QVX_H_ProjectTask> tasks;
    groups[0].getTasks(tasks);
    ASSERT_EQ(tasks.size(), 2u);

    const std::pair<const char*, std::function<bool()>> makers[] = {
        {"group", [&] { return file.newGroup("New", 0, 0).isValid(); }},
        {"task", [&] { return groups[0].newTask("New", "x::y", 0, 0).isValid(); }},
        {"copy", [&] { return groups[0].newTask(tasks[0], 0, 0).isValid(); }},
    };
    for (const auto& [made, make] : makers) {
        SCOPED_TRACE(made);
        BoxRecorder refusal;
        refusal.answerNext();
        EXPECT_FALSE(make());
        EXPECT_EQ(refusal.texts.size(), 1);
    }
    file.getGroups(groups);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].getTaskCount(), 2);
}

}  // namespace
