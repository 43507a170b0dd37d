// The project database on real files, through the factory, as the steel-list module uses it.

#include <bounded_wait.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <qvx/project/com_db.h>
#include <sys/stat.h>
#include <test_child.h>
#include <test_files.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace {

std::unique_ptr<QVX_CProjectDB> new_database() {
    qvx_linkProject();
    return std::unique_ptr<QVX_CProjectDB>(QVX_CProjectDB::createProjectDB());
}

QByteArray sha256_of(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// What `sql` prints through the sqlite3 program, one line a row.
QString sqlite3(const QString& database, const QString& sql) {
    QProcess process;
    process.start("sqlite3", {database, sql});
    EXPECT_TRUE(qvx::testing::finishes(process, "sqlite3"));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The key under which the steel-list module looks a drawing up: the name alone in the database's folder,
// the upper-cased folder below it and the name, else the path as it is.
QString drawing_key(const QString& drawing_path, const QString& database_name) {
    const QString database_folder = database_name.left(database_name.lastIndexOf('/') + 1).toUpper();
    const QString folder = drawing_path.left(drawing_path.lastIndexOf('/') + 1).toUpper();
    QString name = drawing_path.mid(drawing_path.lastIndexOf('/') + 1);
    name = name.left(name.lastIndexOf('.') < 0 ? name.size() : name.lastIndexOf('.'));
    if (folder == database_folder) {
        return name;
    }
    return folder.startsWith(database_folder) ? folder.mid(database_folder.size()) + name : drawing_path;
}

// What closing a steel-list document writes into its project database: the project head, the drawing
// and the steel list, one weight row of 123.4 kg of B500B and one connection device of 2 pieces, each
// quantity times the plan multiplier 3.
void close_steel_list(QVX_CProjectDB& database, const QString& steel_list) {
    const int multiplier = 3;
    const QString folder = steel_list.left(steel_list.lastIndexOf('/') + 1);
    const QString drawing_name = QFileInfo(steel_list).completeBaseName();
    const QString database_name = database.GetDBName();
    const QString database_folder = database_name.left(database_name.lastIndexOf('/') + 1);
    const QString sub_folder = folder.mid(database_folder.size());

    QVX_CProjectData head;
    database.getProjectData(head);
    if (head.getNumber().isEmpty()) {
        head.setNumber("proj");
        head.setDescription("Bridge");
        head.setOwner("Owner");
    }
    database.setProjectData(head);

    const QString key = sub_folder + drawing_name;
    int drawing_id = -1;
    int steel_list_id = -1;
    QStringList drawings;
    database.getDwgNames(drawings);
    bool matched = false;
    for (QString stored : drawings) {
        const QString compared = stored.endsWith(".dwg", Qt::CaseInsensitive) ? stored.chopped(4) : stored;
        if (compared.compare(drawing_name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        matched = true;
        drawing_id = database.getDwgId(drawing_key(stored, database_name));
        QStringList handles;
        if (database.getLayoutHandles(drawing_id, handles) && !handles.isEmpty()) {
            QVX_CDrawingData drawing;
            database.getDrawingData(database.getPlanId(drawing_id, handles.first()), drawing);
            drawing.setDatum("2026-12-29");
            database.setDrawingData(drawing);
        }
        QStringList lists;
        database.getKOLTNames(drawing_id, lists);
        bool known = false;
        for (const QString& list : lists) {
            if (list.compare(key, Qt::CaseInsensitive) == 0) {
                known = true;
                steel_list_id = database.getKOLTID(drawing_id, list);
                database.deleteRCData(steel_list_id);
                database.deleteConDevRef(steel_list_id);
            }
        }
        if (!known) {
            steel_list_id = database.setKOLTName(drawing_id, key, "");
        }
        break;
    }
    if (!matched) {
        QVX_CDrawingData drawing;
        drawing.setDwgFilename(folder + drawing_name);
        drawing.setDatum("2026-12-29");
        drawing.setHandle("0");
        database.setDrawingData(drawing);
        drawing_id = database.getDwgId(drawing_key(folder + drawing_name, database_name));
        steel_list_id = database.setKOLTName(drawing_id, key, "");
    }

    QVX_CRCData row;
    row.setType(QVX_CRCData::RCBarSteel);
    row.setMaterial("B500B");
    row.setWeight(123.4);
    row.setQuantity(multiplier);
    database.setRCData(steel_list_id, row);

    QVX_CConDevData device;
    device.setType(QVX_CConDevData::ConDevKindG);
    device.setPosition("G_12B500Bcoupler");
    device.setDescription("coupler");
    device.setMaterial("B500B");
    const int device_id = database.setConDevData(device);
    database.setConDevRev(database.getKOLTID(drawing_id, key), device_id, 2 * multiplier);
}

TEST(ProjectFile, ClosingSteelListsTwiceReplacesTheirTotals) {
    QTemporaryDir root;
    const QString project = root.filePath("p");
    QDir().mkpath(project + "/sub");
    const QString path = project + "/proj.mdb";
    auto database = new_database();
    ASSERT_TRUE(database->Create(path));
    database->Close();
    ASSERT_TRUE(database->Open(path));
    EXPECT_TRUE(database->isValid());
    EXPECT_TRUE(database->CheckIsQvxiMDB());
    EXPECT_EQ(database->GetDBName(), path);
    for (int round = 0; round < 2; ++round) {
        close_steel_list(*database, project + "/a.klt");
        close_steel_list(*database, project + "/sub/b.klt");
    }
    database->Close();

    EXPECT_EQ(sqlite3(path, "select key from drawing order by id"), "a\nSUB/b");
    EXPECT_EQ(sqlite3(path, "select count(*) from steel_list"), "2");
    EXPECT_EQ(sqlite3(path, "select count(*), round(sum(\"Weight\" * \"Quantity\"), 6) from weight_row"), "2|740.4");
    EXPECT_EQ(sqlite3(path, "select quantity from connection_device_use order by id"), "6\n6");
    EXPECT_EQ(sqlite3(path, "select \"Number\", \"Owner\" from project"), "proj|Owner");

    ASSERT_TRUE(database->Open(path));
    std::vector<QVX_CConDevData> devices;
    EXPECT_TRUE(database->getConDevArrayQuant(devices));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].getQuantity(), 12);
    std::vector<QVX_CRCData> rows;
    EXPECT_TRUE(database->getRCDataArray(QVX_CRCData::RCBarSteel, rows));
    EXPECT_EQ(rows.size(), 2u);
}

TEST(ProjectFile, FilesThatAreNotOursStayAsTheyAre) {
    QTemporaryDir root;
    const QString text_file = root.filePath("notes.mdb");
    {
        QFile file(text_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain text, not a database\n");
    }
    const QString foreign = root.filePath("foreign.mdb");
    sqlite3(foreign, "create table t (x); insert into t values (1);");
    for (const QString& path : {text_file, foreign}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray before = sha256_of(path);
        auto database = new_database();
        EXPECT_TRUE(database->Open(path));
        EXPECT_FALSE(database->isValid());
        EXPECT_FALSE(database->CheckIsQvxiMDB());
        EXPECT_FALSE(database->setProjectData(QVX_CProjectData()));
        EXPECT_EQ(database->setKOLTName(1, "x", ""), -1);
        QStringList names{"x"};
        EXPECT_FALSE(database->getDwgNames(names));
        EXPECT_FALSE(database->Create(path));
        database->Clear();
        database->Close();
        database.reset();
        EXPECT_EQ(sha256_of(path), before);
        EXPECT_FALSE(QFile::exists(path + "-wal"));
    }
    auto database = new_database();
    EXPECT_FALSE(database->Open(root.filePath("missing.mdb")));
    EXPECT_FALSE(QFile::exists(root.filePath("missing.mdb")));
}

// SQLite reads "file:..." as a URI and ":memory:" as a database in memory. A project database of such a name is
// the file of that name, and p.mdb beside it is left as it was.
TEST(ProjectFile, NamesThatSQLiteReadsAsURIsOrMemoryAreFilesOfTheirOwn) {
    QTemporaryDir root;
    const qvx::testing::WorkingFolder working_folder(root.path().toStdString());
    const auto in_root = [&](const QString& name) { return root.path() + '/' + name; };  // Qt's ":..." is a resource
    {
        auto kept = new_database();
        ASSERT_TRUE(kept->Create("p.mdb"));
        close_steel_list(*kept, "a.klt");
    }
    const QByteArray before = sha256_of(in_root("p.mdb"));
    for (const QString name : {"file:p.mdb", "file:p.mdb?mode=memory", ":memory:", "file::memory:"}) {
        SCOPED_TRACE(name.toStdString());
        auto database = new_database();
        ASSERT_TRUE(database->Create(name));
        close_steel_list(*database, "b.klt");
        database->Close();
        EXPECT_TRUE(database->Open(name));
        EXPECT_TRUE(database->CheckIsQvxiMDB());
        database->Close();
        EXPECT_EQ(sqlite3(in_root(name), "select key from drawing"), "b");
    }
    EXPECT_EQ(sha256_of(in_root("p.mdb")), before);

    QVX_CProjectCOMDB generic;
    for (const QString name : {"file:t.db", "file:t.db?mode=memory", ":memory:", "file::memory:"}) {
        SCOPED_TRACE(name.toStdString());
        QFile::remove(in_root(name));
        std::unique_ptr<Qvx_M_Database_Interface> file(generic.createBrenvik_M_DB());
        ASSERT_EQ(file->createDb(name), 0);
        std::unique_ptr<Qvx_M_DbTable_Interface> table(generic.createBrenvik_M_Table());
        ASSERT_EQ(table->openNew(name, "t"), 0);
        ASSERT_EQ(table->appendField("count", 1, 0), 0);
        ASSERT_EQ(table->appendRow(), 0);
        ASSERT_EQ(table->setValue(0, 0, 5), 0);
        table.reset();
        file.reset();
        EXPECT_EQ(sqlite3(in_root(name), "select count from t"), "5");
    }
}

TEST(ProjectFile, AClosedDatabaseAnswersEveryCallWithItsFailureValue) {
    QTemporaryDir root;
    auto database = new_database();
    ASSERT_TRUE(database->Create(root.filePath("closed.mdb")));
    database->setDwgname("a");
    database->Close();
    EXPECT_FALSE(database->isValid());
    QVX_CProjectDB& db = *database;
    QStringList names;
    std::vector<QVX_CEbtData> parts;
    std::vector<QVX_CRCData> rows;
    std::vector<QVX_CConDevData> devices;
    std::vector<QVX_CSCData> items;
    std::vector<QVX_CBoltData> bolts;
    std::vector<QVX_CDirorBarData> bars;
    QVX_CProjectData head;
    QVX_CDrawingData drawing;
    QVX_CIndexData entry;
    QVX_CDozeData mesh;
    QVX_CSCPostype settings;
    QVX_CSCSumData sums;
    bool flag = false;
    double x = 0, y = 0;
    int n = 0;
    QString text;
    const std::vector<std::pair<const char*, std::function<int()>>> calls{
        {"setProjectData", [&] { return int(db.setProjectData(head)); }},
        {"getProjectData", [&] { return int(db.getProjectData(head)); }},
        {"getDwgNames", [&] { return int(db.getDwgNames(names)); }},
        {"getLayoutHandles", [&] { return int(db.getLayoutHandles(1, names)); }},
        {"setDrawingData", [&] { return int(db.setDrawingData(drawing)); }},
        {"getDrawingData", [&] { return int(db.getDrawingData(1, drawing)); }},
        {"setIndexData", [&] { return int(db.setIndexData(1, entry)); }},
        {"getIndexData", [&] { return int(db.getIndexData(1, "A", entry)); }},
        {"getAllIndex", [&] { return int(db.getAllIndex(1, names)); }},
        {"deleteIndizes", [&] { return int(db.deleteIndizes(1)); }},
        {"getEbtArray", [&] { return int(db.getEbtArray(parts)); }},
        {"getEbtArray of a plan", [&] { return int(db.getEbtArray(1, parts)); }},
        {"getEbtArrayQuant", [&] { return int(db.getEbtArrayQuant(parts)); }},
        {"deleteDwg", [&] { return int(db.deleteDwg(1)); }},
        {"deleteDrawings", [&] { return int(db.deleteDrawings(1)); }},
        {"setEbtRef", [&] { return int(db.setEbtRef(1, 1, QVX_CEbtData())); }},
        {"deleteMountParts", [&] { return int(db.deleteMountParts(1)); }},
        {"removeEbt", [&] { return int(db.removeEbt("1")); }},
        {"removeEbtRefData", [&] { return int(db.removeEbtRefData(1, 1)); }},
        {"isUsedEbt", [&] { return int(db.isUsedEbt("1")); }},
        {"removeIndexData", [&] { return int(db.removeIndexData(1, "A")); }},
        {"clearUnusedIndexData", [&] { return int(db.clearUnusedIndexData(1, {})); }},
        {"clearUnusedEbtRef", [&] { return int(db.clearUnusedEbtRef(1, {})); }},
        {"getKOLTNames", [&] { return int(db.getKOLTNames(1, names)); }},
        {"deleteKolt", [&] { return int(db.deleteKolt(1)); }},
        {"setRCData", [&] { return int(db.setRCData(1, QVX_CRCData())); }},
        {"getRCDataArray", [&] { return int(db.getRCDataArray(QVX_CRCData::RCBarSteel, rows)); }},
        {"getRCDataArray of a list", [&] { return int(db.getRCDataArray(1, QVX_CRCData::RCBarSteel, rows)); }},
        {"deleteRCData", [&] { return int(db.deleteRCData(1)); }},
        {"setConDevRev", [&] { return int(db.setConDevRev(1, 1, 1)); }},
        {"getConDevRef", [&] { return int(db.getConDevRef(1, QVX_CConDevData::ConDevKindM, devices)); }},
        {"deleteConDevRef", [&] { return int(db.deleteConDevRef(1)); }},
        {"getConDevArrayQuant", [&] { return int(db.getConDevArrayQuant(devices)); }},
        {"isDozeUsed", [&] { return db.isDozeUsed("m"); }},
        {"getDozeNames", [&] { return db.getDozeNames(names); }},
        {"delDoze", [&] { return db.delDoze("m"); }},
        {"isDirorUsed", [&] { return db.isDirorUsed("d"); }},
        {"getDirorDataBars", [&] { return db.getDirorDataBars(1, bars); }},
        {"getDirorNames", [&] { return db.getDirorNames(names); }},
        {"delDiror", [&] { return db.delDiror("d"); }},
        {"getSCPostype", [&] { return db.getSCPostype(settings); }},
        {"setSCPostype", [&] { return db.setSCPostype(settings); }},
        {"setSCData", [&] { return db.setSCData(1, QVX_CSCData()); }},
        {"getSCData", [&] { return db.getSCData(1, items); }},
        {"setSCBoltData", [&] { return db.setSCBoltData(1, QVX_CBoltData()); }},
        {"getSCBoltData", [&] { return db.getSCBoltData(1, bolts); }},
        {"deleteSCRecords", [&] { return db.deleteSCRecords(1); }},
        {"deleteBoltRecords", [&] { return db.deleteBoltRecords(1); }},
        {"deleteScSumRecords", [&] { return db.deleteScSumRecords(1); }},
        {"setSCSumData", [&] { return db.setSCSumData(1, sums); }},
        {"getSCSumData", [&] { return db.getSCSumData(1, sums); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), 0);
    }
    const std::vector<std::pair<const char*, std::function<int()>>> id_calls{
        {"getDwgId", [&] { return db.getDwgId("a"); }},
        {"setDwgname", [&] { return db.setDwgname("b"); }},
        {"getPlanId", [&] { return db.getPlanId(1, "0"); }},
        {"getIndex", [&] { return db.getIndex(1, "A"); }},
        {"getIndexArray", [&] { return db.getIndexArray(1, names); }},
        {"setEbtData", [&] { return db.setEbtData(QVX_CEbtData()); }},
        {"getEbtId", [&] { return db.getEbtId("1"); }},
        {"setKOLTName", [&] { return db.setKOLTName(1, "k", ""); }},
        {"getKOLTID", [&] { return db.getKOLTID(1, "k"); }},
        {"setConDevData", [&] { return db.setConDevData(QVX_CConDevData()); }},
        {"setDozeData", [&] { return db.setDozeData(mesh); }},
        {"getDozeData", [&] { return db.getDozeData("m", mesh); }},
        {"setDirorDataBar", [&] { return db.setDirorDataBar(1, QVX_CDirorBarData(), "d"); }},
        {"setDirorDataBars", [&] { return db.setDirorDataBars(1, std::vector<QVX_CDirorBarData>(2), "d"); }},
        {"setDirorDataHead", [&] { return db.setDirorDataHead("d", &flag, 1, 2, 3, "t"); }},
        {"getDirorDataHead", [&] { return db.getDirorDataHead("d", flag, x, y, n, text); }},
    };
    for (const auto& [name, call] : id_calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), -1);
    }
    EXPECT_EQ(db.GetDBName(), QString());
}

// Another program may have entered rows up to the largest id a caller can hold. A row after them is refused
// whole, not stored under an id that comes back wrapped to a negative number.
TEST(ProjectFile, NoRowIsAddedPastTheLargestIdACallerCanHold) {
    QTemporaryDir folder;
    const QString path = folder.filePath("proj.mdb");
    const std::unique_ptr<QVX_CProjectDB> database = new_database();
    ASSERT_TRUE(database->Create(path));
    ASSERT_EQ(database->setDwgname("D1"), 0);
    const int drawing = database->getDwgId("D1");
    const QString top = "2147483647";
    sqlite3(path, "INSERT INTO drawing (id, key) VALUES (" + top + ", 'TOP');"
                  "INSERT INTO steel_list (id, drawing_id, name, text) VALUES (" + top + ", 1, 'TOP', '');"
                  "INSERT INTO mount_part (id, \"Position\") VALUES (" + top + ", 'TOP');"
                  "INSERT INTO mesh (id, \"Name\") VALUES (" + top + ", 'TOP');"
                  "INSERT INTO diror_mesh (id, name, flag, x, y, n, text) VALUES (" + top + ", 'TOP', 0, 0, 0, 0, '')");
    ASSERT_EQ(database->getDwgId("TOP"), 2147483647);

    QVX_CDrawingData plan;
    plan.setDwgFilename(folder.filePath("next.dwg"));
    QVX_CEbtData part;
    part.setPosition("NEXT");
    QVX_CDozeData mesh;
    mesh.setName("NEXT");
    bool flag = false;
    EXPECT_EQ(database->setDwgname("NEXT"), -1);
    EXPECT_FALSE(database->setDrawingData(plan));
    EXPECT_EQ(database->setKOLTName(drawing, "NEXT", ""), -1);
    EXPECT_EQ(database->setEbtData(part), -1);
    EXPECT_EQ(database->setDozeData(mesh), -1);
    EXPECT_EQ(database->setDirorDataHead("NEXT", &flag, 1, 2, 3, ""), -1);
    EXPECT_EQ(database->getDwgId("NEXT"), -1);
    EXPECT_EQ(sqlite3(path, "SELECT count(*) FROM drawing; SELECT count(*) FROM plan; SELECT count(*) FROM steel_list;"
                            "SELECT count(*) FROM mount_part; SELECT count(*) FROM mesh; SELECT count(*) FROM diror_mesh"),
              "2\n0\n1\n1\n1\n1");

    // The rows at the top are still found and still own rows of their own.
    EXPECT_EQ(database->getKOLTID(drawing, "TOP"), 2147483647);
    EXPECT_TRUE(database->setRCData(2147483647, QVX_CRCData()));
}

// A new project database in a folder of its own, with the drawing "D1" and its steel list "FIRST" of the text given.
struct ListedProject {
    explicit ListedProject(const QString& text) {
        EXPECT_TRUE(database->Create(path));
        EXPECT_EQ(database->setDwgname("D1"), 0);
        drawing = database->getDwgId("D1");
        first = database->setKOLTName(drawing, "FIRST", text);
    }

    QTemporaryDir folder;
    QString path = folder.filePath("proj.mdb");
    std::unique_ptr<QVX_CProjectDB> database = new_database();
    int drawing = -1;
    int first = -1;
};

// A trigger that another program put on a table may drop a new row without an error: the row inserted last is then
// an earlier one, whose id must not be answered for the row that was not stored.
TEST(ProjectFile, NoIdIsAnsweredForARowThatATriggerKeptOut) {
    const ListedProject project("");
    QVX_CProjectDB& database = *project.database;
    const int drawing = project.drawing;
    ASSERT_GT(project.first, 0);
    sqlite3(project.path, "CREATE TRIGGER kept_out BEFORE INSERT ON steel_list WHEN new.name = 'KEPT OUT' "
                  "BEGIN SELECT raise(ignore); END;"
                  "CREATE TRIGGER part_kept_out BEFORE INSERT ON mount_part BEGIN SELECT raise(ignore); END");
    EXPECT_EQ(database.setKOLTName(drawing, "KEPT OUT", ""), -1);
    QVX_CEbtData part;
    part.setPosition("KEPT OUT");
    EXPECT_EQ(database.setEbtData(part), -1);
    EXPECT_EQ(database.getKOLTID(drawing, "FIRST"), project.first);
    EXPECT_EQ(sqlite3(project.path, "SELECT id, name FROM steel_list; SELECT count(*) FROM mount_part"),
              QString::number(project.first) + "|FIRST\n0");
}

// A column named rowid that another program adds to a table after rows were stored in it here takes the name: the
// new row's id is still told by its number, not by that column's value.
TEST(ProjectFile, NewRowsAreToldByTheirNumbersAfterAnotherProgramAddsAColumnNamedRowid) {
    const ListedProject project("");
    QVX_CProjectDB& database = *project.database;
    ASSERT_GT(project.first, 0);
    sqlite3(project.path, "ALTER TABLE steel_list ADD COLUMN rowid INTEGER; UPDATE steel_list SET rowid = id + 1");
    const int second = database.setKOLTName(project.drawing, "SECOND", "");
    EXPECT_GT(second, project.first);
    EXPECT_EQ(database.getKOLTID(project.drawing, "SECOND"), second);
    EXPECT_EQ(sqlite3(project.path, "SELECT id FROM steel_list WHERE name = 'SECOND'"), QString::number(second));
}

// Triggers that another program put on the tables may keep a write out or move its row, without an error: no call
// answers such a write as stored, and no id is answered for a row that is not there under it. A trigger that only
// writes elsewhere leaves the call's own row and id as they are.
TEST(ProjectFile, NoWriteIsAnsweredStoredWhereATriggerKeptItOutOrMovedIt) {
    const ListedProject project("first text");
    QVX_CProjectDB& database = *project.database;
    const int drawing = project.drawing;
    const int first = project.first;
    QVX_CEbtData part;
    part.setPosition("P1");
    const int part_id = database.setEbtData(part);
    bool flag = true;
    const int mesh = database.setDirorDataHead("M1", &flag, 1, 2, 3, "mesh text");
    ASSERT_GT(first, 0);
    ASSERT_GT(part_id, 0);
    ASSERT_GT(mesh, 0);
    QVX_CDrawingData plan;
    plan.setDwgFilename(project.folder.filePath("D1.dwg"));
    plan.setHandle("0");
    ASSERT_TRUE(database.setDrawingData(plan));
    sqlite3(project.path, "CREATE TABLE elsewhere (name TEXT);"
                  "CREATE TRIGGER drawing_kept_out BEFORE INSERT ON drawing WHEN new.key LIKE 'KEPT%' "
                  "BEGIN SELECT raise(ignore); END;"
                  "CREATE TRIGGER list_kept BEFORE UPDATE ON steel_list WHEN old.name = 'FIRST' "
                  "BEGIN SELECT raise(ignore); END;"
                  "CREATE TRIGGER list_moved AFTER INSERT ON steel_list WHEN new.name = 'MOVED' "
                  "BEGIN UPDATE steel_list SET id = id + 100 WHERE id = new.id; END;"
                  "CREATE TRIGGER list_removed AFTER INSERT ON steel_list WHEN new.name = 'REMOVED' "
                  "BEGIN DELETE FROM steel_list WHERE id = new.id; END;"
                  "CREATE TRIGGER list_copied AFTER INSERT ON steel_list WHEN new.name = 'COPIED' "
                  "BEGIN INSERT INTO elsewhere VALUES (new.name); END;"
                  "CREATE TRIGGER part_kept BEFORE UPDATE ON mount_part BEGIN SELECT raise(ignore); END;"
                  "CREATE TRIGGER mesh_kept BEFORE UPDATE ON diror_mesh BEGIN SELECT raise(ignore); END;"
                  "CREATE TRIGGER head_kept BEFORE INSERT ON project BEGIN SELECT raise(ignore); END;"
                  "CREATE TRIGGER use_kept BEFORE INSERT ON mount_part_use BEGIN SELECT raise(ignore); END;"
                  "CREATE TRIGGER device_use_kept BEFORE INSERT ON connection_device_use BEGIN SELECT raise(ignore); END;"
                  "CREATE TRIGGER settings_kept BEFORE INSERT ON sc_position_settings BEGIN SELECT raise(ignore); END");
    QVX_CDrawingData kept_out;
    kept_out.setDwgFilename(project.folder.filePath("KEPT.dwg"));
    kept_out.setHandle("0");
    part.setDescription("changed");
    flag = false;
    const std::vector<std::pair<const char*, std::function<int()>>> refused{
        {"a new drawing's name", [&] { return database.setDwgname("KEPT OUT"); }},
        {"a new drawing's plan", [&] { return database.setDrawingData(kept_out) ? 0 : -1; }},
        {"a list entered again", [&] { return database.setKOLTName(drawing, "FIRST", "second text"); }},
        {"a list moved", [&] { return database.setKOLTName(drawing, "MOVED", ""); }},
        {"a list removed", [&] { return database.setKOLTName(drawing, "REMOVED", ""); }},
        {"a part changed", [&] { return database.setEbtData(part); }},
        {"a mesh head changed", [&] { return database.setDirorDataHead("M1", &flag, 4, 5, 6, "changed"); }},
    };
    for (const auto& [name, call] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), -1);
    }
    QVX_CProjectData head;
    head.setNumber("P-1");
    QVX_CConDevData device;
    device.setPosition("C1");
    const int device_id = database.setConDevData(device);
    const std::vector<std::pair<const char*, std::function<bool()>>> answered_false{
        {"the project head", [&] { return database.setProjectData(head); }},
        {"a part's use", [&] { return database.setEbtRef(part_id, database.getPlanId(drawing, "0"), part); }},
        {"a device's use", [&] { return database.setConDevRev(first, device_id, 2); }},
        {"the position settings", [&] { return database.setSCPostype(QVX_CSCPostype()) != 0; }},
    };
    for (const auto& [name, call] : answered_false) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(call());
    }
    const int copied = database.setKOLTName(drawing, "COPIED", "");
    EXPECT_EQ(sqlite3(project.path, "SELECT key FROM drawing; SELECT count(*) FROM plan;"
                            "SELECT id = " + QString::number(copied) + ", name, text FROM steel_list ORDER BY id;"
                            "SELECT \"Description\" FROM mount_part; SELECT flag, x, text FROM diror_mesh;"
                            "SELECT (SELECT count(*) FROM project) + (SELECT count(*) FROM mount_part_use) + "
                            "(SELECT count(*) FROM connection_device_use) + (SELECT count(*) FROM sc_position_settings)")
                  .toStdString(),
              "D1\n1\n0|FIRST|first text\n1|COPIED|\n\n1|1.0|mesh text\n0");
}

// Likewise a trigger may keep a row from being changed: the write over it fails rather than being answered as stored.
TEST(ProjectFile, AWriteOverARowThatATriggerKeptAsItWasFails) {
    QTemporaryDir folder;
    const QString path = folder.filePath("proj.mdb");
    const std::unique_ptr<QVX_CProjectDB> database = new_database();
    ASSERT_TRUE(database->Create(path));
    QVX_CDozeData mesh;
    mesh.setName("M");
    mesh.setLaengsAnzahlAnfang(4);
    const int mesh_id = database->setDozeData(mesh);
    ASSERT_GT(mesh_id, 0);
    QVX_CEbtData part;
    part.setPosition("P1");
    ASSERT_GT(database->setEbtData(part), 0);
    sqlite3(path, "CREATE TRIGGER mesh_kept BEFORE UPDATE ON mesh BEGIN SELECT raise(ignore); END;"
                  "CREATE TRIGGER part_kept BEFORE UPDATE ON mount_part BEGIN SELECT raise(ignore); END");
    mesh.setLaengsAnzahlAnfang(9);
    EXPECT_EQ(database->setDozeData(mesh), -1);
    EXPECT_EQ(database->setEbtData(part), -1);
    EXPECT_EQ(sqlite3(path, "SELECT id, \"LaengsAnzahlAnfang\" FROM mesh; SELECT count(*) FROM mount_part"),
              QString::number(mesh_id) + "|4\n1");
}

// Triggers that another program put on the tables may keep a delete out, or put the row back after it, without an
// error: no such delete is answered as done, and the rows stay. A trigger that rolls the whole transaction back fails
// its call, and the next write is stored as usual.
TEST(ProjectFile, NoDeleteIsAnsweredDoneWhereATriggerKeptItOut) {
    const ListedProject project("first text");
    QVX_CProjectDB& database = *project.database;
    QVX_CDrawingData plan;
    plan.setDwgFilename(project.folder.filePath("D1.dwg"));
    plan.setHandle("0");
    ASSERT_TRUE(database.setDrawingData(plan));
    const int plan_id = database.getPlanId(project.drawing, "0");
    QVX_CEbtData part;
    part.setPosition("P1");
    const int part_id = database.setEbtData(part);
    ASSERT_TRUE(database.setEbtRef(part_id, plan_id, part));
    QVX_CDozeData mesh;
    mesh.setName("M");
    ASSERT_GT(database.setDozeData(mesh), 0);
    bool flag = true;
    ASSERT_GT(database.setDirorDataHead("D", &flag, 1, 2, 3, "d"), 0);
    ASSERT_TRUE(database.setRCData(project.first, QVX_CRCData()));
    const int second = database.setKOLTName(project.drawing, "SECOND", "");  // a list without rows
    sqlite3(project.path,
            "CREATE TRIGGER list_back AFTER DELETE ON steel_list BEGIN INSERT INTO steel_list (id, drawing_id, name, "
            "text) VALUES (old.id, old.drawing_id, old.name, old.text); END;"
            "CREATE TRIGGER drawing_kept BEFORE DELETE ON drawing BEGIN SELECT raise(ignore); END;"
            "CREATE TRIGGER part_kept BEFORE DELETE ON mount_part BEGIN SELECT raise(ignore); END;"
            "CREATE TRIGGER use_kept BEFORE DELETE ON mount_part_use BEGIN SELECT raise(ignore); END;"
            "CREATE TRIGGER mesh_kept BEFORE DELETE ON mesh BEGIN SELECT raise(ignore); END;"
            "CREATE TRIGGER diror_kept BEFORE DELETE ON diror_mesh BEGIN SELECT raise(ignore); END;"
            "CREATE TRIGGER rows_refused BEFORE DELETE ON weight_row BEGIN SELECT raise(abort, 'kept'); END;"
            "CREATE TRIGGER plan_rolled_back BEFORE DELETE ON plan BEGIN SELECT raise(rollback, 'kept'); END");
    const std::vector<std::pair<const char*, std::function<bool()>>> not_done{
        {"a steel list", [&] { return database.deleteKolt(second); }},
        {"a drawing", [&] { return database.deleteDwg(project.drawing); }},
        {"a drawing's plans", [&] { return database.deleteDrawings(project.drawing); }},
        {"a part", [&] { return database.removeEbt("P1"); }},
        {"a part's use", [&] { return database.removeEbtRefData(plan_id, part_id); }},
        {"a plan's part uses", [&] { return database.deleteMountParts(plan_id); }},
        {"a mesh", [&] { return database.delDoze("M") != 0; }},
        {"a mesh head", [&] { return database.delDiror("D") != 0; }},
        {"a list's rows", [&] { return database.deleteRCData(project.first); }},
    };
    for (const auto& [name, call] : not_done) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(call());
    }
    EXPECT_GT(database.setKOLTName(project.drawing, "AFTER", ""), 0);
    EXPECT_EQ(sqlite3(project.path, "SELECT (SELECT group_concat(name) FROM (SELECT name FROM steel_list ORDER BY name)) || ' ' || "
                                    "(SELECT count(*) FROM drawing) || (SELECT count(*) FROM plan) || "
                                    "(SELECT count(*) FROM mount_part) || (SELECT count(*) FROM mount_part_use) || "
                                    "(SELECT count(*) FROM mesh) || (SELECT count(*) FROM diror_mesh) || "
                                    "(SELECT count(*) FROM weight_row)")
                  .toStdString(),
              "AFTER,FIRST,SECOND 1111111");
}

// A delete of rows that are not there, a clear of empty tables and a write of a row's own values are answered as
// done; so is a delete after which a trigger removed more rows than asked. A trigger that fails the second of two
// rows a delete picks fails the call, and both rows stay.
TEST(ProjectFile, HonestDeletesAndClearsAreAnsweredDone) {
    const ListedProject project("first text");
    QVX_CProjectDB& database = *project.database;
    const std::vector<std::pair<const char*, std::function<bool()>>> done{
        {"a steel list not there", [&] { return database.deleteKolt(9999); }},
        {"a drawing not there", [&] { return database.deleteDwg(9999); }},
        {"plans not there", [&] { return database.deleteDrawings(9999); }},
        {"a part not there", [&] { return database.removeEbt("none"); }},
        {"a use not there", [&] { return database.removeEbtRefData(99, 99); }},
        {"uses not there", [&] { return database.deleteMountParts(99); }},
        {"unused uses of no plan", [&] { return database.clearUnusedEbtRef(99, {"P"}); }},
        {"a mesh head not there", [&] { return database.delDiror("none") != 0; }},
        {"rows of a list without rows", [&] { return database.deleteRCData(project.first); }},
        {"indexes not there", [&] { return database.deleteIndizes(99); }},
        {"an index not there", [&] { return database.removeIndexData(99, "a"); }},
        {"the list rows again", [&] { return database.setRCData(project.first, QVX_CRCData()); }},
        {"the same list rows", [&] { return database.setRCData(project.first, QVX_CRCData()); }},
    };
    for (const auto& [name, call] : done) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(call());
    }
    EXPECT_EQ(database.delDoze("none"), 0);
    database.updateTbEbt();
    QVX_CEbtData part;
    part.setPosition("P1");
    const int part_id = database.setEbtData(part);
    part.setPosition("P2");
    const int other_id = database.setEbtData(part);
    QVX_CDrawingData plan;
    plan.setDwgFilename(project.folder.filePath("D1.dwg"));
    plan.setHandle("0");
    ASSERT_TRUE(database.setDrawingData(plan));
    const int plan_id = database.getPlanId(project.drawing, "0");
    ASSERT_TRUE(database.setEbtRef(part_id, plan_id, part));
    ASSERT_TRUE(database.setEbtRef(other_id, plan_id, part));
    sqlite3(project.path, QString("CREATE TRIGGER second_failed BEFORE DELETE ON mount_part_use WHEN old.part_id = %1 "
                                  "BEGIN SELECT raise(fail, 'kept'); END;"
                                  "CREATE TRIGGER all_lists AFTER DELETE ON steel_list BEGIN DELETE FROM steel_list; END")
                              .arg(other_id));
    EXPECT_FALSE(database.deleteMountParts(plan_id));
    EXPECT_EQ(sqlite3(project.path, "SELECT count(*) FROM mount_part_use; DROP TRIGGER second_failed").toStdString(),
              "2");
    const int second = database.setKOLTName(project.drawing, "SECOND", "");
    ASSERT_GT(second, 0);
    EXPECT_TRUE(database.deleteKolt(second));
    database.Clear();
    EXPECT_EQ(sqlite3(project.path, "SELECT (SELECT count(*) FROM steel_list) || (SELECT count(*) FROM mount_part_use) || "
                                    "(SELECT count(*) FROM drawing)")
                  .toStdString(),
              "000");
}

// A whole number another program stored beyond what a record's field holds fails the read, rather than
// coming back wrapped to a negative count.
TEST(ProjectFile, AStoredCountBeyondAnIntFailsTheRead) {
    QTemporaryDir folder;
    const QString path = folder.filePath("proj.mdb");
    const std::unique_ptr<QVX_CProjectDB> database = new_database();
    ASSERT_TRUE(database->Create(path));
    QVX_CDozeData mesh;
    mesh.setName("M");
    mesh.setLaengsAnzahlAnfang(4);
    ASSERT_GT(database->setDozeData(mesh), 0);
    bool flag = true;
    ASSERT_GT(database->setDirorDataHead("D", &flag, 1, 2, 3, "d"), 0);
    for (const char* count : {"2147483648", "-2147483649", "4294967296"}) {
        SCOPED_TRACE(count);
        sqlite3(path, QString("UPDATE mesh SET \"LaengsAnzahlAnfang\" = %1; UPDATE diror_mesh SET n = %1").arg(count));
        QVX_CDozeData read;
        EXPECT_EQ(database->getDozeData("M", read), -1);
        bool read_flag = false;
        double x = 0, y = 0;
        int n = 0;
        QString text;
        EXPECT_EQ(database->getDirorDataHead("D", read_flag, x, y, n, text), -1);
    }
    sqlite3(path, "UPDATE mesh SET \"LaengsAnzahlAnfang\" = 2147483647; UPDATE diror_mesh SET n = -2147483648");
    QVX_CDozeData read;
    EXPECT_GT(database->getDozeData("M", read), 0);
    EXPECT_EQ(read.getLaengsAnzahlAnfang(), 2147483647);
    bool read_flag = false;
    double x = 0, y = 0;
    int n = 0;
    QString text;
    EXPECT_GT(database->getDirorDataHead("D", read_flag, x, y, n, text), 0);
    EXPECT_EQ(n, std::numeric_limits<int>::min());
}

// A Diror mesh's flag is true when it is not 0; one that another program stored as no whole number, or as one beyond
// an int, fails the read, as the flags of records do, rather than reading as false or true.
TEST(ProjectFile, AStoredFlagThatIsNoWholeNumberFailsTheRead) {
    QTemporaryDir folder;
    const QString path = folder.filePath("proj.mdb");
    const std::unique_ptr<QVX_CProjectDB> database = new_database();
    ASSERT_TRUE(database->Create(path));
    bool flag = false;
    ASSERT_GT(database->setDirorDataHead("D", &flag, 1, 2, 3, "d"), 0);
    const struct {
        const char* stored;
        int answer;
        bool flag;
    } cases[] = {{"2", 1, true}, {"-1", 1, true}, {"0", 1, false}, {"'yes'", -1, false},
                 {"x'01'", -1, false}, {"2.5", -1, false}, {"4294967296", -1, false}};
    for (const auto& stored : cases) {
        SCOPED_TRACE(stored.stored);
        sqlite3(path, QString("UPDATE diror_mesh SET flag = %1").arg(stored.stored));
        bool read_flag = !stored.flag;
        double x = 0, y = 0;
        int n = 0;
        QString text;
        const int answer = database->getDirorDataHead("D", read_flag, x, y, n, text);
        EXPECT_EQ(answer > 0 ? 1 : answer, stored.answer);
        if (answer > 0) {
            EXPECT_EQ(read_flag, stored.flag);
            EXPECT_EQ(database->isDirorUsed("D"), stored.flag ? 1 : 0);
        }
    }
}

/// A new project database at `path` holding the drawing "a" beside it with the plans `handles`.
std::unique_ptr<QVX_CProjectDB> database_with_plans(const QString& path, std::initializer_list<const char*> handles) {
    std::unique_ptr<QVX_CProjectDB> database = new_database();
    EXPECT_TRUE(database->Create(path));
    QVX_CDrawingData drawing;
    drawing.setDwgFilename(QFileInfo(path).absolutePath() + "/a.dwg");
    for (const char* handle : handles) {
        drawing.setHandle(handle);
        EXPECT_TRUE(database->setDrawingData(drawing));
    }
    return database;
}

/// Adds the mount part "E1" of `quantity`, used with that quantity in the plans "H1" and "H2" of drawing "a".
void add_part_used_in_both_plans(QVX_CProjectDB& database, double quantity) {
    const int drawing_id = database.getDwgId("a");
    QVX_CEbtData part;
    part.setPosition("E1");
    part.setQuantity(quantity);
    const int part_id = database.setEbtData(part);
    for (const char* handle : {"H1", "H2"})
        ASSERT_TRUE(database.setEbtRef(part_id, database.getPlanId(drawing_id, handle), part));
}

// Every number of a record, and a Diror mesh's corner, is refused when it is no finite number, the same way for
// an infinity as for NaN: the call answers its failure and the file keeps the rows it had.
TEST(ProjectFile, NumbersThatAreNotFiniteAreRefusedAndLeaveTheFileAsItWas) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const double value : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(value);
        QTemporaryDir folder;
        const QString path = folder.filePath("proj.mdb");
        const std::unique_ptr<QVX_CProjectDB> database = database_with_plans(path, {"H1"});
        const int plan = database->getPlanId(database->getDwgId("a"), "H1");
        const int steel_list = database->setKOLTName(database->getDwgId("a"), "K1", "");
        QVX_CEbtData part;
        part.setPosition("E1");
        part.setQuantity(2.5);
        const int part_id = database->setEbtData(part);
        ASSERT_TRUE(database->setEbtRef(part_id, plan, part));
        QVX_CDozeData mesh;
        mesh.setName("M1");
        mesh.setQuerAbstand(0.15);
        ASSERT_GT(database->setDozeData(mesh), 0);
        bool flag = true;
        const int diror = database->setDirorDataHead("D1", &flag, 1.5, 2.5, 3, "");
        ASSERT_GT(diror, 0);

        QVX_CRCData weight, quantity;
        weight.setWeight(value);
        quantity.setQuantity(value);
        QVX_CEbtData count = part, scale = part;
        count.setQuantity(value);
        scale.setUnitScale(value);
        QVX_CSCData length, circumference;
        length.setLength(value);
        circumference.setCircum(value);
        QVX_CSCSumData area;
        area.setArea(value);
        QVX_CDozeData spacing = mesh;
        spacing.setLaengsMaxLaenge(value);
        QVX_CDirorBarData bar;
        bar.realValue4 = value;
        const std::pair<const char*, std::function<bool()>> refused[] = {
            {"weight row's weight", [&] { return !database->setRCData(steel_list, weight); }},
            {"weight row's quantity", [&] { return !database->setRCData(steel_list, quantity); }},
            {"part's quantity", [&] { return database->setEbtData(count) == -1; }},
            {"part's unit scale", [&] { return database->setEbtData(scale) == -1; }},
            {"plan's use of a part", [&] { return !database->setEbtRef(part_id, plan, count); }},
            {"SC item's length", [&] { return database->setSCData(steel_list, length) == 0; }},
            {"SC item's circumference", [&] { return database->setSCData(steel_list, circumference) == 0; }},
            {"SC sum's area", [&] { return database->setSCSumData(steel_list, area) == 0; }},
            {"mesh's length", [&] { return database->setDozeData(spacing) == -1; }},
            {"Diror mesh's x", [&] { return database->setDirorDataHead("D1", &flag, value, 1, 3, "") == -1; }},
            {"Diror mesh's y", [&] { return database->setDirorDataHead("D2", &flag, 1, value, 3, "") == -1; }},
            {"Diror bar", [&] { return database->setDirorDataBar(diror, bar, "b") == -1; }},
            {"Diror bars", [&] { return database->setDirorDataBars(diror, {QVX_CDirorBarData(), bar}, "b") == -1; }},
        };
        for (const auto& [what, call] : refused) {
            EXPECT_TRUE(call()) << what;
        }
        database->Close();
        EXPECT_EQ(sqlite3(path, "SELECT count(*) FROM weight_row; SELECT count(*) FROM sc_item;"
                                "SELECT count(*) FROM sc_sum; SELECT count(*) FROM diror_bar WHERE realValue4 <> 0;"
                                "SELECT \"Quantity\", \"UnitScale\" FROM mount_part; SELECT quantity FROM mount_part_use;"
                                "SELECT \"QuerAbstand\", \"LaengsMaxLaenge\" FROM mesh; SELECT name, x, y FROM diror_mesh"),
                  "0\n0\n0\n0\n2.5|1.0\n2.5\n0.15|0.0\nD1|1.5|2.5");
    }
}

// An infinity that another program stored, or that a sum of large quantities reaches, fails the read rather
// than coming back as a weight or total.
TEST(ProjectFile, AStoredNumberThatIsNotFiniteFailsTheRead) {
    QTemporaryDir folder;
    const QString path = folder.filePath("proj.mdb");
    const std::unique_ptr<QVX_CProjectDB> database = database_with_plans(path, {"H1", "H2"});
    const int drawing_id = database->getDwgId("a");
    ASSERT_NO_FATAL_FAILURE(add_part_used_in_both_plans(*database, 1.5e308));
    std::vector<QVX_CEbtData> parts;
    EXPECT_FALSE(database->getEbtArrayQuant(parts)) << "the uses add up beyond the largest number";
    EXPECT_TRUE(database->getEbtArray(database->getPlanId(drawing_id, "H1"), parts));

    const int steel_list = database->setKOLTName(drawing_id, "K1", "");
    ASSERT_TRUE(database->setRCData(steel_list, QVX_CRCData()));
    bool flag = true;
    ASSERT_GT(database->setDirorDataHead("D1", &flag, 1, 2, 3, ""), 0);
    for (const char* stored : {"9e999", "-9e999"}) {
        SCOPED_TRACE(stored);
        sqlite3(path, QString("UPDATE weight_row SET \"Weight\" = %1; UPDATE diror_mesh SET y = %1").arg(stored));
        ASSERT_EQ(sqlite3(path, "SELECT \"Weight\" FROM weight_row"), QString(stored).startsWith('-') ? "-Inf" : "Inf");
        std::vector<QVX_CRCData> rows;
        EXPECT_FALSE(database->getRCDataArray(steel_list, QVX_CRCData::RCBarSteel, rows));
        bool read_flag = false;
        double x = 0, y = 0;
        int n = 0;
        QString text;
        EXPECT_EQ(database->getDirorDataHead("D1", read_flag, x, y, n, text), -1);
    }
}

// Uses whose quantities another program stored as infinities of both signs add up to no number: the totals of
// parts and devices fail, as the plan's and the list's own reads do, rather than answering a quantity of 0.
TEST(ProjectFile, StoredInfinitiesOfBothSignsFailTheTotalQuantity) {
    QTemporaryDir folder;
    const QString path = folder.filePath("proj.mdb");
    const std::unique_ptr<QVX_CProjectDB> database = database_with_plans(path, {"H1", "H2"});
    const int drawing_id = database->getDwgId("a");
    ASSERT_NO_FATAL_FAILURE(add_part_used_in_both_plans(*database, 2));
    QVX_CConDevData device;
    device.setPosition("C1");
    const int device_id = database->setConDevData(device);
    for (const char* handle : {"H1", "H2"})
        ASSERT_TRUE(database->setConDevRev(database->setKOLTName(drawing_id, handle, ""), device_id, 5));
    std::vector<QVX_CEbtData> parts;
    std::vector<QVX_CConDevData> devices;
    ASSERT_TRUE(database->getEbtArrayQuant(parts));
    ASSERT_TRUE(database->getConDevArrayQuant(devices));
    ASSERT_EQ(parts.at(0).getQuantity(), 4);
    ASSERT_EQ(devices.at(0).getQuantity(), 10);

    sqlite3(path, "UPDATE mount_part_use SET quantity = iif(id % 2, 9e999, -9e999);"
                  "UPDATE connection_device_use SET quantity = iif(id % 2, 9e999, -9e999)");
    ASSERT_EQ(sqlite3(path, "SELECT quantity FROM mount_part_use; SELECT quantity FROM connection_device_use"),
              "Inf\n-Inf\nInf\n-Inf");
    EXPECT_FALSE(database->getEbtArrayQuant(parts));
    EXPECT_FALSE(database->getConDevArrayQuant(devices));
    EXPECT_TRUE(database->getEbtArray(parts)) << "the parts themselves still read";
}

// A use whose quantity another program stored as a text or bytes is no number: the part's total fails, as the
// plan's read of that use does, rather than adding it up as nothing beside the other uses.
TEST(ProjectFile, AUseStoredAsNoNumberFailsTheTotalQuantity) {
    for (const char* stored : {"'many'", "x'01'", "''"}) {
        SCOPED_TRACE(stored);
        QTemporaryDir folder;
        const QString path = folder.filePath("proj.mdb");
        const std::unique_ptr<QVX_CProjectDB> database = database_with_plans(path, {"H1", "H2"});
        const int drawing_id = database->getDwgId("a");
        ASSERT_NO_FATAL_FAILURE(add_part_used_in_both_plans(*database, 2));
        QVX_CEbtData other;
        other.setPosition("E2");
        ASSERT_GT(database->setEbtData(other), 0);

        sqlite3(path, QString("UPDATE mount_part_use SET quantity = %1 WHERE id = (SELECT max(id) FROM mount_part_use)")
                          .arg(stored));
        std::vector<QVX_CEbtData> parts;
        EXPECT_FALSE(database->getEbtArray(database->getPlanId(drawing_id, "H2"), parts)) << "the use itself";
        EXPECT_FALSE(database->getEbtArrayQuant(parts)) << "not a total of 2";
        sqlite3(path, "UPDATE mount_part_use SET quantity = 3 WHERE typeof(quantity) NOT IN ('integer', 'real')");
        ASSERT_TRUE(database->getEbtArrayQuant(parts));
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts.at(0).getQuantity(), 5);
        EXPECT_EQ(parts.at(1).getQuantity(), 0) << "a part without uses still counts none";
    }
}

TEST(ProjectFile, CreatingNeverOverwrites) {
    QTemporaryDir root;
    const QString path = root.filePath("kept.mdb");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older contents");
    }
    const QByteArray before = sha256_of(path);
    auto database = new_database();
    EXPECT_FALSE(database->Create(path));
    EXPECT_EQ(sha256_of(path), before);
    EXPECT_FALSE(database->isValid());
}

// A name as long as the folder takes, less the journal's ending, makes a new database, though a hidden file beside it
// under the whole name and an ending of its own would be longer than the folder takes; nothing else is left there.
TEST(ProjectFile, CreatesADatabaseUnderTheLongestNameItsJournalLeavesRoom) {
    QTemporaryDir root;
    const QString name = QString(NAME_MAX - static_cast<int>(std::strlen("-journal")) - 4, 'p') + ".mdb";
    auto database = new_database();
    ASSERT_TRUE(database->Create(root.filePath(name)));
    EXPECT_EQ(database->setDwgname("D1"), 0);
    EXPECT_GT(database->getDwgId("D1"), 0);
    EXPECT_TRUE(database->Close());
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

// A name that leaves the database's "-wal" no room in the folder is refused, and leaves nothing behind, wherever the
// characters of the name end.
TEST(ProjectFile, RefusesADatabaseWhoseNameLeavesItsWalNoRoom) {
    for (const char* character : {"e", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9d\x84\x9e"}) {
        for (const std::size_t bytes : {NAME_MAX - std::strlen("-wal") + 1, std::size_t{NAME_MAX}}) {
            SCOPED_TRACE(std::string(character) + ", " + std::to_string(bytes));
            QTemporaryDir root;
            std::string name;
            while (name.size() + std::strlen(character) + 4 <= bytes) name += character;
            name = std::string(bytes - 4 - name.size(), 'p') + name + ".mdb";
            auto database = new_database();
            EXPECT_FALSE(database->Create(root.filePath(QString::fromStdString(name))));
            EXPECT_TRUE(QDir(root.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        }
    }
}

// SQLite takes a file lying where it keeps a database's journal, write-ahead log or that log's index for one left
// behind, and deletes or writes over it: a database open in this process is never given to another as its journal,
// nor is one made where an open one keeps its journal.
TEST(ProjectFile, RefusesADatabaseWhoseJournalWouldBeAnotherOpenDatabasesFile) {
    QTemporaryDir root;
    const std::filesystem::path base = root.path().toStdString();
    std::filesystem::create_directory(base / "sub");
    std::filesystem::create_symlink(base / "sub" / "e.mdb", base / "link.mdb");
    const struct {
        const char* open_first;
        const char* closed_before;  // a database there before, opened second rather than made
        const char* then;
    } cases[] = {
        {"a.mdb-journal", nullptr, "a.mdb"},     {"b.mdb-shm", nullptr, "b.mdb"},
        {"c.mdb-wal", "c.mdb", "c.mdb"},         {"d.mdb-journal", "d.mdb", "d.mdb"},
        {"sub/e.mdb-journal", "sub/e.mdb", "link.mdb"}, {"f.mdb", nullptr, "f.mdb-journal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        const QString first_path = QString::fromStdString((base / c.open_first).string());
        const QString then_path = QString::fromStdString((base / c.then).string());
        if (c.closed_before) {
            auto made = new_database();
            ASSERT_TRUE(made->Create(QString::fromStdString((base / c.closed_before).string())));
            EXPECT_TRUE(made->Close());
        }
        auto first = new_database();
        ASSERT_TRUE(first->Create(first_path));
        EXPECT_EQ(first->setDwgname("D1"), 0);

        auto second = new_database();
        EXPECT_FALSE(c.closed_before ? second->Open(then_path) : second->Create(then_path));
        EXPECT_EQ(first->setDwgname("D2"), 0) << "the first database is still there to write";
        EXPECT_TRUE(first->Close());
        auto again = new_database();
        ASSERT_TRUE(again->Open(first_path));
        EXPECT_GT(again->getDwgId("D1"), 0);
        EXPECT_GT(again->getDwgId("D2"), 0);
        EXPECT_TRUE(again->Close());
    }
}

// A database closed under the name of another's journal, write-ahead log or log index would be taken for one left
// behind at the other's first read and deleted: the other is neither made nor opened, and the database stays.
TEST(ProjectFile, RefusesADatabaseBesideWhichAClosedOneLiesUnderTheNameOfItsJournal) {
    QTemporaryDir root;
    const std::filesystem::path base = root.path().toStdString();
    for (const std::string ending : {"-journal", "-wal", "-shm"}) {
        for (const bool there_before : {false, true}) {
            SCOPED_TRACE(ending + (there_before ? " beside an existing database" : " beside a new one"));
            const QString path =
                QString::fromStdString((base / ((there_before ? "old" : "new") + ending + ".mdb")).string());
            const QString beside = path + QString::fromStdString(ending);
            if (there_before) {
                auto made = new_database();
                ASSERT_TRUE(made->Create(path));
                EXPECT_TRUE(made->Close());
            }
            auto closed = new_database();
            ASSERT_TRUE(closed->Create(beside));
            EXPECT_EQ(closed->setDwgname("KEPT"), 0);
            EXPECT_TRUE(closed->Close());

            auto second = new_database();
            EXPECT_FALSE(there_before ? second->Open(path) : second->Create(path));
            auto again = new_database();
            ASSERT_TRUE(again->Open(beside));
            EXPECT_GT(again->getDwgId("KEPT"), 0);
            EXPECT_TRUE(again->Close());
        }
    }
}

// SQLite, playing back a journal left beside a database, deletes the file the journal names as its super-journal once
// no journal lists it: a database whose journal names another file of the user is not opened, and the database, its
// journal and that file stay as they were.
TEST(ProjectFile, RefusesADatabaseWhoseJournalWouldHaveAnotherFileDeleted) {
    QTemporaryDir root;
    const QString path = root.filePath("project.mdb");
    auto made = new_database();
    ASSERT_TRUE(made->Create(path));
    EXPECT_EQ(made->setDwgname("KEPT"), 0);
    EXPECT_TRUE(made->Close());
    const QString notes = root.filePath("notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("notes of the user");
    }
    const QString journal = path + "-journal";
    qvx::testing::leave_journal_naming(path.toStdString(), notes.toStdString());
    const QByteArray database_hash = sha256_of(path);
    const QByteArray journal_hash = sha256_of(journal);

    auto refused = new_database();
    EXPECT_FALSE(refused->Open(path));
    EXPECT_EQ(sha256_of(path), database_hash);
    EXPECT_EQ(sha256_of(journal), journal_hash);
    EXPECT_EQ(sha256_of(notes), QCryptographicHash::hash("notes of the user", QCryptographicHash::Sha256));
    ASSERT_TRUE(QFile::remove(journal));
    auto again = new_database();
    ASSERT_TRUE(again->Open(path));
    EXPECT_GT(again->getDwgId("KEPT"), 0);
    EXPECT_TRUE(again->Close());
}

// Another user's link in a folder that every user may write, sticky or not, could lead a new database to any folder
// of this user's: none is made through it. The user's own link there is followed. Giving a link to another user needs
// root.
TEST(ProjectFile, CreatesNoDatabaseThroughAnotherUsersLinkInASharedFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    constexpr uid_t another_user = 4001;
    QTemporaryDir root;
    const std::filesystem::path base = root.path().toStdString();
    std::filesystem::create_directories(base / "own");
    for (const mode_t mode : {01777, 0777}) {
        SCOPED_TRACE(mode);
        const auto shared = base / ("shared" + std::to_string(mode));
        std::filesystem::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), mode), 0);
        std::filesystem::create_directory_symlink(base / "own", shared / "theirs");
        ASSERT_EQ(::lchown((shared / "theirs").c_str(), another_user, another_user), 0);
        std::filesystem::create_directory_symlink(base / "own", shared / "mine");
        auto database = new_database();
        EXPECT_FALSE(database->Create(QString::fromStdString((shared / "theirs" / "a.mdb").string())));
        EXPECT_TRUE(std::filesystem::is_empty(base / "own"));
        ASSERT_TRUE(database->Create(QString::fromStdString((shared / "mine" / "b.mdb").string())));
        EXPECT_TRUE(database->Close());
        EXPECT_TRUE(std::filesystem::exists(base / "own" / "b.mdb"));
        std::filesystem::remove(base / "own" / "b.mdb");
    }
}

// Colleagues share a project database: a new file is readable and writable as far as the umask allows, as
// any file the user makes, also though it is filled under another name first.
TEST(ProjectFile, ANewDatabaseHasThePermissionsOfAnyNewFile) {
    QTemporaryDir root;
    const mode_t before = ::umask(S_IWGRP | S_IWOTH);
    auto database = new_database();
    const bool created = database->Create(root.filePath("shared.mdb"));
    QVX_CProjectCOMDB generic;
    std::unique_ptr<Qvx_M_Database_Interface> file(generic.createBrenvik_M_DB());
    const int created_generic = file->createDb(root.filePath("generic.sqlite"));
    ::umask(before);
    ASSERT_TRUE(created);
    ASSERT_EQ(created_generic, 0);
    for (const char* name : {"shared.mdb", "generic.sqlite"}) {
        SCOPED_TRACE(name);
        struct stat status {};
        ASSERT_EQ(::stat(root.filePath(name).toLocal8Bit().constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0644u);
    }
}

TEST(ProjectFile, APathHoldingANulIsNeverCreatedOrOpened) {
    QTemporaryDir root;
    const QString path = root.filePath("nul.mdb") + QChar(0) + "tail.mdb";
    auto database = new_database();
    EXPECT_FALSE(database->Create(path));
    EXPECT_FALSE(database->Open(path));
    QVX_CProjectCOMDB generic;
    std::unique_ptr<Qvx_M_Database_Interface> file(generic.createBrenvik_M_DB());
    EXPECT_EQ(file->createDb(path), -5001);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).join("|").toStdString(), "");
}

// Creates project databases in `folder` one after another until the process is killed; says on `ready` when it
// begins.
[[noreturn]] void create_until_killed(const QString& folder, int ready) {
    auto database = new_database();
    (void)!::write(ready, "r", 1);
    for (int index = 0;; ++index) {
        database->Create(QString("%1/p%2.mdb").arg(folder).arg(index));
    }
}

// A child that creates project databases in `folder` until it is killed; gives it once it has begun.
pid_t start_creating(const QString& folder) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        return -1;
    }
    fcntl(ready[1], F_SETFD, 0);
    const pid_t child = qvx::testing::start_child({folder.toStdString(), std::to_string(ready[1])});
    ::close(ready[1]);
    char byte = 0;
    const bool began = child > 0 && qvx::testing::within("the child to begin creating databases",
                                                         [&] { return ::read(ready[0], &byte, 1) == 1; });
    ::close(ready[0]);
    return began ? child : -1;
}

TEST(ProjectFile, ACreateThatIsKilledLeavesNoFileOrAWholeDatabase) {
    if (const auto child = qvx::testing::child_arguments()) {
        create_until_killed(QString::fromStdString(child->at(0)), std::stoi(child->at(1)));
    }
    constexpr int kills = 30;
    QTemporaryDir root;
    std::mt19937 random(56);
    std::uniform_int_distribution<int> delay_us(1000, 100'000);
    for (int kill_index = 0; kill_index < kills; ++kill_index) {
        const pid_t child = start_creating(root.path());
        ASSERT_GT(child, 0);
        usleep(delay_us(random));
        ::kill(child, SIGKILL);
        EXPECT_TRUE(qvx::testing::ended_by(child, SIGKILL, "the child creating databases"));
    }
    const QStringList made = QDir(root.path()).entryList({"*.mdb"}, QDir::Files);
    ASSERT_FALSE(made.isEmpty());
    for (const QString& name : made) {
        SCOPED_TRACE(name.toStdString());
        auto database = new_database();
        EXPECT_TRUE(database->Open(root.filePath(name)) && database->isValid());
    }
}

}  // namespace
