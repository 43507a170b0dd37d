// What the project database keeps, read back through the factory's objects.

#include <qvx/project/com_db.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <memory>

namespace {

class ProjectRecords : public ::testing::Test {
  protected:
    void SetUp() override {
        qvx_linkProject();
        database.reset(QVX_CProjectDB::createProjectDB());
        path = folder.filePath("proj.mdb");
        ASSERT_TRUE(database->Create(path));
    }

    // Enters a plan of a drawing file in the database's folder and gives the plan's id.
    int plan(const QString& drawing_file, const QString& handle, int* drawing_id = nullptr) {
        QVX_CDrawingData drawing;
        drawing.setDwgFilename(drawing_file);
        drawing.setHandle(handle);
        drawing.setPlanBez("plan " + handle);
        EXPECT_TRUE(database->setDrawingData(drawing));
        const QString key = QFileInfo(drawing_file).completeBaseName();
        const int id = database->getDwgId(key);
        if (drawing_id) {
            *drawing_id = id;
        }
        return database->getPlanId(id, handle);
    }

    QTemporaryDir folder;
    QString path;
    std::unique_ptr<QVX_CProjectDB> database;
};

QVX_CEbtData part(const QString& position, double quantity, const QString& appendix = {}) {
    QVX_CEbtData record;
    record.setPosition(position);
    record.setQuantity(quantity);
    record.setAppendix(appendix);
    record.setHandle("h" + position);
    record.setPartProp(0, "P-" + position);
    return record;
}

TEST_F(ProjectRecords, DrawingsAreKeyedByTheirPlaceBesideTheDatabase) {
    int drawing_id = 0;
    const int first = plan(folder.filePath("a.dwg"), "1A", &drawing_id);
    const int second = plan(folder.filePath("a"), "2B");
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    QVX_CDrawingData elsewhere;
    elsewhere.setDwgFilename("/elsewhere/c.dwg");
    database->setDrawingData(elsewhere);
    QVX_CDrawingData below;
    below.setDwgFilename(folder.filePath("sub/Deep/b.dwg").replace('/', '\\'));
    database->setDrawingData(below);
    database->setDwgname("bare");

    QStringList names;
    ASSERT_TRUE(database->getDwgNames(names));
    EXPECT_EQ(names, (QStringList{"a", "/elsewhere/c.dwg", "SUB/DEEP/b", "bare"}));
    EXPECT_EQ(database->getDwgId("A"), drawing_id);
    EXPECT_EQ(database->getDwgId("missing"), -1);
    QStringList handles;
    EXPECT_TRUE(database->getLayoutHandles(drawing_id, handles));
    EXPECT_EQ(handles, (QStringList{"1A", "2B"}));
    EXPECT_FALSE(database->getLayoutHandles(999, handles));
    QVX_CDrawingData read;
    ASSERT_TRUE(database->getDrawingData(second, read));
    EXPECT_EQ(read.getPlanBez(), "plan 2B");
    EXPECT_FALSE(database->getDrawingData(999, read));

    EXPECT_TRUE(database->deleteDrawings(drawing_id));
    EXPECT_TRUE(database->getLayoutHandles(drawing_id, handles));
    EXPECT_TRUE(handles.isEmpty());
    EXPECT_TRUE(database->deleteDwg(drawing_id));
    EXPECT_EQ(database->getDwgId("a"), -1);
}

// The upper case of a folder can be longer than its name ("ß" gives "SS", "ﬁ" gives "FI"). Drawings in
// such a folder, or beside a database in one, still keep keys of their own.
TEST_F(ProjectRecords, DrawingsInFoldersWhoseUpperCaseIsLongerKeepKeysOfTheirOwn) {
    const QString sharp = QString::fromUtf8("stra\u00dfe");
    const auto enter = [](QVX_CProjectDB& into, const QString& file) {
        QVX_CDrawingData drawing;
        drawing.setDwgFilename(file);
        drawing.setHandle("1");
        EXPECT_TRUE(into.setDrawingData(drawing));
    };
    enter(*database, folder.filePath(sharp + "/b.dwg"));
    enter(*database, folder.filePath(sharp + "/c.dwg"));
    QStringList names;
    ASSERT_TRUE(database->getDwgNames(names));
    EXPECT_EQ(names, (QStringList{QString::fromUtf8("STRA\u00dfE/b"), QString::fromUtf8("STRA\u00dfE/c")}));

    ASSERT_TRUE(QDir(folder.path()).mkdir(sharp));
    std::unique_ptr<QVX_CProjectDB> beside(QVX_CProjectDB::createProjectDB());
    ASSERT_TRUE(beside->Create(folder.filePath(sharp + "/proj.mdb")));
    enter(*beside, folder.filePath(sharp + "/d.dwg"));
    enter(*beside, folder.filePath(sharp + QString::fromUtf8("/\ufb01x/e.dwg")));
    ASSERT_TRUE(beside->getDwgNames(names));
    EXPECT_EQ(names, (QStringList{"d", QString::fromUtf8("\ufb01X/e")}));
}

// Folders that differ other than in case are different folders, even where one's full upper case spells the
// other's ("straße" and "strasse", "ﬁle" and "file"): each drawing keeps its own key and its own plan.
TEST_F(ProjectRecords, DrawingsInFoldersThatOnlyUpperCaseMakesAlikeKeepKeysOfTheirOwn) {
    const std::pair<const char*, const char*> folders[] = {{"stra\u00dfe", "strasse"}, {"\ufb01le", "file"}};
    for (const auto& [first, second] : folders) {
        SCOPED_TRACE(first);
        const QString one = QString::fromUtf8(first), other = QString::fromUtf8(second);
        QVX_CDrawingData drawing;
        drawing.setDwgFilename(folder.filePath(one + "/b.dwg"));
        drawing.setHandle("1");
        drawing.setPlanBez("plan of " + one);
        ASSERT_TRUE(database->setDrawingData(drawing));
        drawing.setDwgFilename(folder.filePath(other + "/b.dwg"));
        drawing.setPlanBez("plan of " + other);
        ASSERT_TRUE(database->setDrawingData(drawing));
    }
    QStringList names, plans;
    ASSERT_TRUE(database->getDwgNames(names));
    for (const QString& name : names) {
        QVX_CDrawingData kept;
        ASSERT_TRUE(database->getDrawingData(database->getPlanId(database->getDwgId(name), "1"), kept));
        plans << kept.getPlanBez();
    }
    plans.sort();
    EXPECT_EQ(plans, (QStringList{"plan of file", "plan of strasse", QString::fromUtf8("plan of stra\u00dfe"),
                                  QString::fromUtf8("plan of \ufb01le")}));
}

TEST_F(ProjectRecords, MountingPartsCarryTheQuantitiesOfTheirPlans) {
    const int plan_a = plan(folder.filePath("a"), "1");
    const int plan_b = plan(folder.filePath("a"), "2");
    const int anchor = database->setEbtData(part("10", 99));
    const int rail = database->setEbtData(part("9", 99));
    EXPECT_EQ(database->setEbtData(part("10", 5)), anchor);
    EXPECT_TRUE(database->setEbtRef(anchor, plan_a, part("10", 2)));
    EXPECT_TRUE(database->setEbtRef(anchor, plan_a, part("10", 3)));  // replaces the use of the same appendix
    EXPECT_TRUE(database->setEbtRef(anchor, plan_a, part("10", 4, "S1")));
    EXPECT_TRUE(database->setEbtRef(anchor, plan_b, part("10", 1)));
    EXPECT_FALSE(database->setEbtRef(anchor, 999, part("10", 1)));

    std::vector<QVX_CEbtData> parts;
    ASSERT_TRUE(database->getEbtArray(plan_a, parts));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].getQuantity(), 3);
    EXPECT_EQ(parts[1].getAppendix(), "S1");
    EXPECT_EQ(parts[1].getProdNumber(), "P-10");
    ASSERT_TRUE(database->getEbtArrayQuant(parts));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].getQuantity(), 8);
    EXPECT_EQ(parts[1].getQuantity(), 0);
    ASSERT_TRUE(database->getEbtArray(parts));
    EXPECT_EQ(parts[0].getQuantity(), 5);
    EXPECT_EQ(parts[1].getPosition(), "9");

    EXPECT_TRUE(database->isUsedEbt("10"));
    EXPECT_FALSE(database->isUsedEbt("9"));
    EXPECT_EQ(database->getEbtId("9"), rail);
    database->updateTbEbt();
    EXPECT_EQ(database->getEbtId("9"), -1);
    EXPECT_TRUE(database->clearUnusedEbtRef(plan_a, {"other"}));
    EXPECT_TRUE(database->getEbtArray(plan_a, parts));
    EXPECT_TRUE(parts.empty());
    EXPECT_TRUE(database->removeEbtRefData(plan_b, anchor));
    EXPECT_FALSE(database->isUsedEbt("10"));
    EXPECT_TRUE(database->removeEbt("10"));
    EXPECT_EQ(database->getEbtId("10"), -1);
}

TEST_F(ProjectRecords, IndexEntriesBelongToAPlan) {
    const int plan_id = plan(folder.filePath("a"), "1");
    for (const char* mark : {"A", "B", "C"}) {
        QVX_CIndexData entry;
        entry.setIndex(mark);
        entry.setDescription(QString("change ") + mark);
        EXPECT_TRUE(database->setIndexData(plan_id, entry));
    }
    QVX_CIndexData again;
    again.setIndex("B");
    again.setDescription("changed again");
    EXPECT_TRUE(database->setIndexData(plan_id, again));
    EXPECT_FALSE(database->setIndexData(999, again));
    QStringList marks;
    EXPECT_EQ(database->getIndexArray(plan_id, marks), 3);
    EXPECT_EQ(marks, (QStringList{"A", "B", "C"}));
    QVX_CIndexData read;
    ASSERT_TRUE(database->getIndexData(plan_id, "B", read));
    EXPECT_EQ(read.getDescription(), "changed again");
    EXPECT_GT(database->getIndex(plan_id, "C"), 0);
    EXPECT_TRUE(database->clearUnusedIndexData(plan_id, {"A", "C"}));
    EXPECT_TRUE(database->removeIndexData(plan_id, "A"));
    EXPECT_TRUE(database->getAllIndex(plan_id, marks));
    EXPECT_EQ(marks, QStringList{"C"});
    EXPECT_TRUE(database->deleteIndizes(plan_id));
    EXPECT_EQ(database->getIndex(plan_id, "C"), -1);
}

TEST_F(ProjectRecords, MeshesAndSteelConstructionListsReadBackWhole) {
    QVX_CDozeData mesh;
    mesh.setName("Q188");
    mesh.setLaengsDurchmesser(6.0);
    mesh.setQuerAnzahlEnde(4);
    mesh.setUsedFlag(true);
    const int mesh_id = database->setDozeData(mesh);
    EXPECT_GT(mesh_id, 0);
    QVX_CDozeData read_mesh;
    EXPECT_EQ(database->getDozeData("Q188", read_mesh), mesh_id);
    EXPECT_TRUE(read_mesh == mesh);
    EXPECT_EQ(database->getDozeData("none", read_mesh), -1);
    EXPECT_EQ(database->isDozeUsed("Q188"), 1);
    QStringList names;
    EXPECT_EQ(database->getDozeNames(names), 1);
    EXPECT_EQ(database->delDoze("Q188"), 1);
    EXPECT_EQ(database->delDoze("Q188"), 0);

    bool flag = true;
    const int diror = database->setDirorDataHead("D1", &flag, 1.5, 2.5, 7, "head");
    EXPECT_GT(diror, 0);
    QVX_CDirorBarData bar;
    bar.intValue = 3;
    bar.realValue5 = 0.5;
    bar.flag = true;
    EXPECT_EQ(database->setDirorDataBars(diror, {bar, bar}, "D1"), 1);
    EXPECT_EQ(database->setDirorDataBar(999, bar, "D1"), -1);
    std::vector<QVX_CDirorBarData> bars;
    EXPECT_EQ(database->getDirorDataBars(diror, bars), 1);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_TRUE(bars[1] == bar);
    bool read_flag = false;
    double x = 0, y = 0;
    int n = 0;
    QString text;
    EXPECT_EQ(database->getDirorDataHead("D1", read_flag, x, y, n, text), diror);
    EXPECT_TRUE(read_flag);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(text, "head");
    EXPECT_EQ(database->isDirorUsed("D1"), 1);
    EXPECT_EQ(database->getDirorNames(names), 1);
    EXPECT_EQ(database->delDiror("D1"), 1);
    EXPECT_EQ(database->getDirorNames(names), 0);

    int drawing_id = 0;
    plan(folder.filePath("a"), "1", &drawing_id);
    const int list = database->setKOLTName(drawing_id, "a", "");
    QVX_CSCData item;
    item.setName(QString(1000, 'n'));
    item.setLength(2.5);
    EXPECT_EQ(database->setSCData(list, item), 1);
    EXPECT_EQ(database->setSCData(999, item), 0);
    std::vector<QVX_CSCData> items;
    EXPECT_EQ(database->getSCData(list, items), 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0] == item);
    QVX_CBoltData bolt;
    bolt.setQuality("10.9");
    EXPECT_EQ(database->setSCBoltData(list, bolt), 1);
    std::vector<QVX_CBoltData> bolts;
    EXPECT_EQ(database->getSCBoltData(list, bolts), 1);
    EXPECT_EQ(bolts.at(0).getQuality(), "10.9");
    QVX_CSCSumData sums;
    sums.setArea(3.0);
    EXPECT_EQ(database->setSCSumData(list, sums), 1);
    sums.setWeight(4.0);
    EXPECT_EQ(database->setSCSumData(list, sums), 1);
    QVX_CSCSumData read_sums;
    EXPECT_EQ(database->getSCSumData(list, read_sums), 1);
    EXPECT_TRUE(read_sums == sums);
    QVX_CSCPostype settings;
    EXPECT_EQ(database->getSCPostype(settings), 0);
    settings.setPosType(true);
    settings.setStartPos(100);
    EXPECT_EQ(database->setSCPostype(settings), 1);
    QVX_CSCPostype read_settings;
    EXPECT_EQ(database->getSCPostype(read_settings), -1);
    EXPECT_TRUE(read_settings == settings);
    EXPECT_EQ(database->deleteSCRecords(list), 1);
    EXPECT_EQ(database->deleteBoltRecords(list), 1);
    EXPECT_EQ(database->deleteScSumRecords(list), 1);
    EXPECT_EQ(database->getSCSumData(list, read_sums), 0);
    EXPECT_TRUE(database->deleteKolt(list));
    EXPECT_EQ(database->getSCData(list, items), 0);

    database->Clear();
    EXPECT_TRUE(database->getDwgNames(names));
    EXPECT_TRUE(names.isEmpty());
}

// A device's total over the project's steel lists that an int cannot hold is a failure, not a quantity
// wrapped to a negative number.
TEST_F(ProjectRecords, ADeviceTotalBeyondAnIntFails) {
    int drawing_id = 0;
    plan(folder.filePath("a"), "1", &drawing_id);
    QVX_CConDevData device;
    device.setPosition("C1");
    const int device_id = database->setConDevData(device);
    const int most = std::numeric_limits<int>::max();
    ASSERT_TRUE(database->setConDevRev(database->setKOLTName(drawing_id, "L1", ""), device_id, most));
    std::vector<QVX_CConDevData> devices;
    ASSERT_TRUE(database->getConDevArrayQuant(devices));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].getQuantity(), most);

    ASSERT_TRUE(database->setConDevRev(database->setKOLTName(drawing_id, "L2", ""), device_id, 1));
    EXPECT_FALSE(database->getConDevArrayQuant(devices));
    EXPECT_TRUE(devices.empty());
}

TEST_F(ProjectRecords, RowsUnderUnknownIdsAreRefused) {
    EXPECT_EQ(database->setKOLTName(999, "a", ""), -1);
    EXPECT_FALSE(database->setRCData(999, QVX_CRCData()));
    EXPECT_FALSE(database->setConDevRev(999, 1, 1));
    QStringList names;
    EXPECT_FALSE(database->getKOLTNames(999, names));
    std::vector<QVX_CRCData> rows;
    EXPECT_FALSE(database->getRCDataArray(999, QVX_CRCData::RCBarSteel, rows));
}

TEST_F(ProjectRecords, DamagedFilesOpenOrFailCleanly) {
    int drawing_id = 0;
    const int plan_id = plan(folder.filePath("a"), "1", &drawing_id);
    const int list = database->setKOLTName(drawing_id, "a", "");
    for (int row = 0; row < 200; ++row) {
        QVX_CRCData weight;
        weight.setMaterial(QString("grade %1").arg(row));
        database->setRCData(list, weight);
        database->setEbtRef(database->setEbtData(part(QString::number(row), row)), plan_id, part("x", 1));
    }
    database->Close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    ASSERT_GT(whole.size(), 4096);
    for (int length = 0; length < whole.size(); length += 512) {
        SCOPED_TRACE(length);
        const QString damaged = folder.filePath(QString("damaged%1.mdb").arg(length));
        QFile copy(damaged);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(whole.left(length));
        copy.close();
        std::unique_ptr<QVX_CProjectDB> opened(QVX_CProjectDB::createProjectDB());
        if (!opened->Open(damaged)) {
            continue;
        }
        QStringList names;
        std::vector<QVX_CRCData> rows;
        std::vector<QVX_CEbtData> parts;
        opened->getDwgNames(names);
        opened->getRCDataArray(QVX_CRCData::RCBarSteel, rows);
        opened->getEbtArrayQuant(parts);
        opened->setRCData(list, QVX_CRCData());
        opened->Close();
    }
}

}  // namespace
