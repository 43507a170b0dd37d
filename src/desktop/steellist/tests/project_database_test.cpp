// Closing steel lists into their project database, on real database files, checked with the sqlite3 program.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <moved_links.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "file_bytes.h"
#include "plugin_fixture.h"
#include "project/project_db_link.h"
#include "test_files.h"

using qvx::testing::ModalAnswer;

namespace {

/// The 59.330 kg of two bar positions, three identical plans, and one connecting element of two pieces.
QString steelList(const QString& planNumber, const QString& extra = QString()) {
    return QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\nPROJ Office block\nBAUH Brenvik\n"
                          "PLNR %1\nP 1 2 12 6.25\nVERB A G Muffe_M16 B500B\nP 1 2 12 6.25\nP 2 10 16 2.3456\n%2")
        .arg(planNumber, extra);
}

/// What `sql` prints through the sqlite3 program, a line a row.
QString sqlite3(const QString& database, const QString& sql) {
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {database, sql});
    EXPECT_TRUE(qvx::testing::finishes(process, "sqlite3"));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QByteArray sha256Of(const QString& path) {
    return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256);
}

class ClosingIntoTheProjectDatabase : public PluginTest {
  protected:
    void SetUp() override {
        PluginTest::SetUp();
        QDir(folder.path()).mkpath("p/sub");
        database = folder.filePath("p/proj.mdb");
    }
    void TearDown() override {
        setKoltTestMode(0);
        PluginTest::TearDown();
    }

    void openAndClose(const QString& path) {
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        ASSERT_TRUE(plugin->closeFile(path));
    }

    void createDatabase() { createProjectDatabase(database); }

    /// Opens the list at `path`, clicks the switch `control` of one of its tables in Settings and closes it.
    void switchOver(const QString& path, const char* control) {
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        {
            const ModalAnswer answer([&](QWidget* dialog) {
                QTest::mouseClick(dialog->findChild<QAbstractButton*>(control), Qt::LeftButton);
                dialog->findChild<QPushButton*>("ctl_1")->click();
            });
            QString current = path;
            ASSERT_TRUE(plugin->runCommand(KOLT_ModulePlugin::settingsCommand, current));
        }
        ASSERT_TRUE(plugin->closeFile(path));
    }

    QString database;
};

// Two copies of the program closing lists of a new project at once both found no database and both made one; the
// copy that came second failed with "Problems with the file" and its list was left out of the database. It now
// stores its list in the database that the other copy made.
TEST_F(ClosingIntoTheProjectDatabase, ADatabaseAnotherCopyMadeMeanwhileTakesTheList) {
    const QString a = list("p/a.klt", steelList("4712-A"));
    const QString b = list("p/sub/b.klt", steelList("4712-B"));
    dialogs.onChoice = [&](const QVX_T_ChoiceRequest& request) {
        const std::unique_ptr<QVX_CProjectDB> other(QVX_CProjectDB::createProjectDB());
        ASSERT_TRUE(other->Create(request.choices.value(request.proposed)));
        ASSERT_EQ(other->setDwgname(QStringLiteral("other")), 0);
        other->Close();
    };
    openAndClose(a);
    dialogs.onChoice = nullptr;
    openAndClose(b);
    EXPECT_TRUE(dialogs.messages.filter("Problems with the file").isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(sqlite3(database, "select key from drawing order by id"), "other\na\nSUB/b");
    // Each list: 2 × 2 × 6.25 m of Ø12 at 0.888 kg/m and 10 × 2.35 m of Ø16 at 1.58 kg/m, in three plans.
    EXPECT_EQ(sqlite3(database, "select round(sum(\"Weight\" * \"Quantity\"), 3) from weight_row where \"Segment\" = ''"),
              "355.98");
}

TEST_F(ClosingIntoTheProjectDatabase, ClosingTwiceReplacesEachListsTotals) {
    const QString a = list("p/a.klt", steelList("4712-A"));
    const QString b = list("p/sub/b.klt", steelList("4712-B"));
    for (int round = 0; round < 2; ++round) {
        openAndClose(a);
        openAndClose(b);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    // The first close creates the database where the user confirms, the list's own folder offered first.
    ASSERT_EQ(dialogs.choiceRequests.size(), 1);
    EXPECT_EQ(dialogs.choiceRequests[0].title, "Place of the project database");
    EXPECT_EQ(dialogs.choiceRequests[0].label, "Create the project database \"proj.mdb\" in the folder:");
    EXPECT_EQ(dialogs.choiceRequests[0].choices.value(0), database);
    EXPECT_EQ(dialogs.choiceRequests[0].choices.value(1), folder.filePath("proj.mdb"));
    ASSERT_TRUE(QFileInfo::exists(database));
    EXPECT_EQ(sqlite3(database, "select key from drawing order by id"), "a\nSUB/b");
    EXPECT_EQ(sqlite3(database, "select count(*) from steel_list"), "2");
    // The grades' rows; those of a bar type repeat their weights by diameter.
    EXPECT_EQ(sqlite3(database, "select round(sum(\"Weight\" * \"Quantity\"), 6) from weight_row"
                                " where \"Type\" = 200 and coalesce(\"Segment\", '') = ''"),
              "355.98");
    EXPECT_EQ(sqlite3(database, "select quantity from connection_device_use order by id"), "6\n6");
    EXPECT_EQ(sqlite3(database, "select \"Position\", \"Type\", \"Description\" from connection_device"),
              "G_12B500BMuffe_M16|200|Muffe_M16");
    EXPECT_EQ(sqlite3(database, "select \"Number\", \"Description\", \"Owner\" from project"),
              "proj|Office block|Brenvik");
    EXPECT_EQ(sqlite3(database, "select \"PlanBez\", \"Handle\" from plan order by id"), "4712-A|0\n4712-B|0");
    EXPECT_EQ(sqlite3(database, "select count(*) from mount_part_use"), "0") << "only a command-line database";
    const QString listA = QString::fromUtf8(fileBytes(folder.filePath("p/a.lst")));
    const QString listB = QString::fromUtf8(fileBytes(folder.filePath("p/sub/b.lst")));
    EXPECT_TRUE(listA.contains("4712-A") && !listA.contains("4712-B"));
    EXPECT_TRUE(listB.contains("4712-B") && !listB.contains("4712-A"));
}

// A list was stored under its whole folder where it lay in its database's folder or found the database by name from
// there: "/…/p/a" beside "SUB/b". A project moved, or reached under another name, then kept the lists of the closes
// before beside the new ones, and its total counted them twice. A list stored so by an earlier close is replaced.
TEST_F(ClosingIntoTheProjectDatabase, StoresEachListUnderItsFolderBelowTheDatabase) {
    createDatabase();
    openAndClose(list("p/a.klt", steelList("4712-A")));
    openAndClose(list("p/sub/b.klt", steelList("4712-B")));
    EXPECT_EQ(sqlite3(database, "select name from steel_list order by id"), "a\nsub/b");
    ASSERT_TRUE(QDir(folder.path()).rename("p", "moved"));
    database = folder.filePath("moved/proj.mdb");
    const QString earlier = folder.filePath("moved/a");
    sqlite3(database, QStringLiteral("update steel_list set name = '%1' where name = 'a'").arg(earlier));
    for (const char* path : {"moved/a.klt", "moved/sub/b.klt"})
        openAndClose(folder.filePath(path));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(sqlite3(database, "select name from steel_list order by id"), earlier + "\nsub/b");
    EXPECT_EQ(sqlite3(database,
                      "select round(sum(\"Weight\" * \"Quantity\"), 6) from weight_row"
                      " where \"Type\" = 200 and coalesce(\"Segment\", '') = ''"),
              "355.98");
}

// A list an earlier close stored under its whole folder is replaced also where the project moved since, so that the
// folder stored is the one it had then: the project's total counts it once.
TEST_F(ClosingIntoTheProjectDatabase, AListStoredUnderItsWholeFolderIsReplacedAfterTheProjectMoved) {
    createDatabase();
    openAndClose(list("p/a.klt", steelList("4712-A")));
    const char* total = "select round(sum(\"Weight\" * \"Quantity\"), 6) from weight_row where \"Type\" = 200";
    const QString once = sqlite3(database, total);
    const QString earlier = folder.filePath("p/a");
    sqlite3(database, QStringLiteral("update steel_list set name = '%1' where name = 'a'").arg(earlier));
    ASSERT_TRUE(QDir(folder.path()).rename("p", "moved"));
    database = folder.filePath("moved/proj.mdb");
    openAndClose(folder.filePath("moved/a.klt"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(sqlite3(database, "select name from steel_list"), earlier);
    EXPECT_EQ(sqlite3(database, total), once);
}

// Lists of one name in folders below the project reach the drawing of the name where none of their own stands, and
// earlier closes stored each there under its whole folder. After the project moved, the list in "s" took the stored
// list of the one in "t/s", whose name ends in its key as well: the total counted it twice and lost the other.
TEST_F(ClosingIntoTheProjectDatabase, AListStoredTheOldWayBesideOneOfItsNameInAFolderBelowIsReplacedAfterAMove) {
    createDatabase();
    QDir(folder.path()).mkpath("p/t/s");
    QDir(folder.path()).mkpath("p/s");
    openAndClose(list("p/a.klt", steelList("4712-A")));
    openAndClose(list("p/t/s/a.klt", steelList("4712-T", "P 3 1 8 1.0\n")));
    openAndClose(list("p/s/a.klt", steelList("4712-S", "P 3 4 20 2.0\n")));
    const char* total = "select round(sum(\"Weight\" * \"Quantity\"), 6) from weight_row where \"Type\" = 200";
    const QString once = sqlite3(database, total);
    sqlite3(database, QStringLiteral("update steel_list set name = '%1/' || name").arg(folder.filePath("p")));
    const QString earlier = sqlite3(database, "select name from steel_list order by id");
    ASSERT_TRUE(QDir(folder.path()).rename("p", "moved"));
    database = folder.filePath("moved/proj.mdb");
    for (const char* moved : {"moved/s/a.klt", "moved/a.klt", "moved/t/s/a.klt"}) {
        SCOPED_TRACE(moved);
        openAndClose(folder.filePath(moved));
        EXPECT_EQ(sqlite3(database, "select name from steel_list order by id"), earlier);
        EXPECT_EQ(sqlite3(database, total), once);
    }
}

// An earlier close stored each list under its whole folder, which may have named the project folder in more ways
// than one (through a link), and one list's old entry may stand alone under the drawing of its name. After the
// project moved, a list took the entry of another list of its name in a folder below it, whose name ended in its key:
// the total counted one list twice and lost the other.
TEST_F(ClosingIntoTheProjectDatabase, AListNeverTakesTheOldWayEntryOfAListOfItsNameBelowIt) {
    const char* total = "select round(sum(\"Weight\" * \"Quantity\"), 6) from weight_row where \"Type\" = 200";
    const char* names = "select name from steel_list order by name";
    const QString old = folder.filePath("p") + '/', linked = folder.filePath("a-link-with-a-longer-name") + '/';
    const auto closeMoved = [&](std::initializer_list<const char*> lists) {
        ASSERT_TRUE(QDir(folder.path()).rename("p", "moved"));
        database = folder.filePath("moved/proj.mdb");
        for (const char* moved : lists)
            openAndClose(folder.filePath(moved));
    };
    createDatabase();
    QDir(folder.path()).mkpath("p/t/s");
    QDir(folder.path()).mkpath("p/s");
    openAndClose(list("p/a.klt", steelList("4712-A")));
    openAndClose(list("p/s/a.klt", steelList("4712-S", "P 3 4 20 2.0\n")));
    openAndClose(list("p/t/s/a.klt", steelList("4712-T", "P 3 1 8 1.0\n")));
    const QString once = sqlite3(database, total);
    sqlite3(database, QStringLiteral("update steel_list set name = '%1' || name where name <> 't/s/a'").arg(linked));
    sqlite3(database, QStringLiteral("update steel_list set name = '%1' || name where name = 't/s/a'").arg(old));
    const QString earlier = sqlite3(database, names);
    closeMoved({"moved/s/a.klt", "moved/t/s/a.klt", "moved/a.klt"});
    EXPECT_EQ(sqlite3(database, names), earlier);
    EXPECT_EQ(sqlite3(database, total), once) << "through a link";

    ASSERT_TRUE(QDir(folder.path()).rename("moved", "p"));
    QFile::remove(folder.filePath("p/proj.mdb"));
    database = folder.filePath("p/proj.mdb");
    createDatabase();
    openAndClose(folder.filePath("p/a.klt"));
    openAndClose(folder.filePath("p/s/a.klt"));
    const QString both = sqlite3(database, total);
    sqlite3(database, "pragma foreign_keys = on; delete from steel_list where name = 'a'");
    sqlite3(database, QStringLiteral("update steel_list set name = '%1' || name").arg(old));
    closeMoved({"moved/a.klt", "moved/s/a.klt"});
    EXPECT_EQ(sqlite3(database, names), old + "s/a\na");
    EXPECT_EQ(sqlite3(database, total), both) << "alone under the drawing";
}

// A list named from the folder the program was started in, by a name of folders below it or above it, did not reach
// the project database of a folder above the one it was started in, so a new one was made beside the list, or it was
// stored under a drawing and list key of the name it was given: closed again by its whole path, the project's total
// counted it twice.
TEST_F(ClosingIntoTheProjectDatabase, AListNamedFromAnotherFolderIsStoredAsByItsWholePath) {
    createDatabase();
    QDir(folder.path()).mkpath("p/s");
    QDir(folder.path()).mkpath("p/t");
    const QString whole = list("p/s/a.klt", steelList("4712-S"));
    openAndClose(whole);
    const char* stored = "select d.key || ' ' || s.name from steel_list s join drawing d on d.id = s.drawing_id";
    const char* total = "select round(sum(\"Weight\" * \"Quantity\"), 6) from weight_row where \"Type\" = 200";
    const QString once = sqlite3(database, total), keys = sqlite3(database, stored);
    const QString before = QDir::currentPath();
    for (const auto& [started, name] : {std::pair{"p", "s/a.klt"}, std::pair{"p", "./s/a.klt"},
                                        std::pair{"p/s", "a.klt"}, std::pair{"p/t", "../s/a.klt"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QDir::setCurrent(folder.filePath(started)));
        openAndClose(name);
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        EXPECT_FALSE(QFile::remove(folder.filePath("p/s/proj.mdb"))) << "a database made beside the list";
        EXPECT_EQ(sqlite3(database, stored), keys);
        EXPECT_EQ(sqlite3(database, total), once);
        openAndClose(whole);
        EXPECT_EQ(sqlite3(database, total), once);
    }
    QDir::setCurrent(before);
}

// A list named from the folder the program was started in through a link and a ".." after it, "o/../s/a.klt" with "o"
// leading into another project, lies where the file system takes the "..": the list of that other project was stored
// in this project's database under the entry of this project's "s/a", whose totals it replaced, and its report written
// over the one beside this project's list.
TEST_F(ClosingIntoTheProjectDatabase, AListNamedThroughALinkAndDotDotIsStoredWhereItIsRead) {
    createDatabase();
    QDir(folder.path()).mkpath("p/s");
    QDir(folder.path()).mkpath("x/q");
    QDir(folder.path()).mkpath("x/s");
    ASSERT_TRUE(QFile::link("../x/q", folder.filePath("p/o")));
    openAndClose(list("p/s/a.klt", steelList("4712-S")));
    const char* stored = "select d.key || ' ' || s.name from steel_list s join drawing d on d.id = s.drawing_id";
    const char* total = "select round(sum(\"Weight\" * \"Quantity\"), 6) from weight_row where \"Type\" = 200";
    const QString keys = sqlite3(database, stored), once = sqlite3(database, total);
    const QByteArray report = sha256Of(folder.filePath("p/s/a.rpq"));
    list("x/s/a.klt", steelList("4712-X", "P 3 40 20 9.5\n"));
    const QString before = QDir::currentPath();
    for (const char* name : {"o/../s/a.klt", "./o//../s/./a.klt"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QDir::setCurrent(folder.filePath("p")));
        openAndClose(name);
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        EXPECT_EQ(sqlite3(database, stored), keys);
        EXPECT_EQ(sqlite3(database, total), once);
        EXPECT_TRUE(sha256Of(folder.filePath("p/s/a.rpq")) == report) << "the report beside p/s/a.klt written over";
        EXPECT_TRUE(QFile::exists(folder.filePath("x/s/a.rpq")));
    }
    QDir::setCurrent(before);
}

// A segment's list is stored under its drawing: the file's name less the segment behind its separator. The segment
// was cut at the first place it stood, so that "4711-1" of segment 1 was stored as drawing "4", another drawing.
TEST_F(ClosingIntoTheProjectDatabase, ASegmentsListIsStoredUnderTheDrawingItsNameEndsWith) {
    createDatabase();
    const struct {
        const char* file;
        const char* segment;
        const char* drawing;
    } cases[] = {
        {"d-s1", "s1", "d"},
        {"4711-1", "1", "4711"},
        {"plans1-s1", "s1", "plans1"},
        {"4712-s2-a", "s2", "4712"},
        {"4712", "2", "4712"},  // no separator before it: no segment in the name
        {"-s1", "s1", "-s1"},   // nothing before the separator: cut, it named no drawing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        openAndClose(list(QStringLiteral("p/%1.klt").arg(c.file),
                          steelList("S-1", QStringLiteral("SEG %1\n").arg(c.segment))));
        EXPECT_EQ(sqlite3(database, QStringLiteral("select w.key from steel_list s join drawing w on w.id = s.drawing_id "
                                                   "where s.name like '%_%1'").arg(c.segment)),
                  QString::fromLatin1(c.drawing));
        ASSERT_TRUE(QFile::remove(database));
        createDatabase();
    }
}

// A list whose file name changed only in case, in any letters, is the list closed before: its totals are
// replaced, as for an unchanged name.
TEST_F(ClosingIntoTheProjectDatabase, AListRenamedOnlyInCaseReplacesItsTotals) {
    for (const auto& [before, after] : {std::pair{"p/plan.klt", "p/PLAN.klt"}, std::pair{"p/bügel.klt", "p/BÜGEL.klt"}}) {
        SCOPED_TRACE(after);
        QFile::remove(database);
        openAndClose(list(QString::fromUtf8(before), steelList("4712-A")));
        ASSERT_TRUE(QFile::rename(folder.filePath(QString::fromUtf8(before)), folder.filePath(QString::fromUtf8(after))));
        openAndClose(folder.filePath(QString::fromUtf8(after)));
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        dialogs.messages.clear();
        EXPECT_EQ(sqlite3(database, "select count(*) from steel_list"), "1");
        EXPECT_EQ(sqlite3(database, "select round(sum(\"Weight\" * \"Quantity\"), 6) from weight_row"
                                    " where \"Type\" = 200 and coalesce(\"Segment\", '') = ''"),
                  "177.99");
        EXPECT_EQ(sqlite3(database, "select quantity from connection_device_use"), "6");
    }
}

TEST_F(ClosingIntoTheProjectDatabase, ACloseThatFailsPartWayKeepsTheTotalsOfTheCloseBefore) {
    createDatabase();
    const QString a = list("p/a.klt", steelList("4712-A"));
    openAndClose(a);
    const QString totals = "select count(*), round(sum(\"Weight\" * \"Quantity\"), 6) from weight_row"
                           " where coalesce(\"Segment\", '') = '';"
                           "select quantity from connection_device_use";
    const QString before = sqlite3(database, totals);
    ASSERT_EQ(before, "2|177.99\n6");
    // The device use is the close's last write: refusing it fails the close after every weight row is written.
    sqlite3(database, "create trigger refuse before insert on connection_device_use"
                      " begin select raise(abort, 'refused'); end;");
    list("p/a.klt", steelList("4712-A", "P 3 4 20 1.5\n"));
    setKoltTestMode(1);
    openAndClose(a);
    setKoltTestMode(0);
    EXPECT_TRUE(dialogs.messages.contains("Problems with the file: " + database + ", Error"))
        << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(sqlite3(database, totals), before);
}

// A host that answers every dialog itself, as a batch over the lists of a new project does, is asked where the
// database goes through the module's dialogs and gets no window of its own.
TEST_F(ClosingIntoTheProjectDatabase, ABatchIntoADatabaseNotMadeYetAsksThroughTheModulesDialogs) {
    // The batch keeps the database's name in lower case, the folders keep theirs.
    QDir(folder.path()).mkpath("Project/Sub");
    const QString a = list("Project/a.klt", steelList("4712-A"));
    const QString b = list("Project/Sub/b.klt", steelList("4712-B"));
    const QString wanted = folder.filePath("Project/Sub/new.mdb");
    dialogs.fileAnswers = {{a, b}, {wanted}};
    dialogs.choice = 1;  // the folder above the one offered first
    QString current;
    EXPECT_FALSE(plugin->runCommand(KOLT_ModulePlugin::batchCommand, current));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    ASSERT_EQ(dialogs.choiceRequests.size(), 1) << "the second list finds the database the first made";
    EXPECT_EQ(dialogs.choiceRequests[0].choices.value(0), wanted);
    const QString made = folder.filePath("Project/new.mdb");
    EXPECT_FALSE(QFileInfo::exists(wanted));
    ASSERT_TRUE(QFileInfo::exists(made));
    EXPECT_EQ(sqlite3(made, "select \"PlanBez\" from plan order by id"), "4712-A\n4712-B");
}

TEST_F(ClosingIntoTheProjectDatabase, ACancelledChoiceMakesNoDatabase) {
    dialogs.choice = -1;
    openAndClose(list("p/a.klt", steelList("4712-A")));
    EXPECT_EQ(dialogs.choiceRequests.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(database));
}

// With the standard dialogs a user steps to the folder above the list's in the offered choice and clicks OK.
TEST_F(ClosingIntoTheProjectDatabase, AUserPicksTheFolderOfANewDatabaseInTheStandardDialog) {
    QVX_T_UserDialogs* recording = qvx_t_setUserDialogs(nullptr);
    QStringList offered;
    {
        const ModalAnswer pick([&](QWidget* dialog) {
            auto* choices = dialog->findChild<QComboBox*>();
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_TRUE(choices != nullptr && buttons != nullptr);
            for (int at = 0; at < choices->count(); ++at)
                offered << choices->itemText(at);
            QTest::keyClick(choices, Qt::Key_Down);
            QTest::mouseClick(static_cast<QWidget*>(buttons->button(QDialogButtonBox::Ok)), Qt::LeftButton);
        });
        openAndClose(list("p/a.klt", steelList("4712-A")));
    }
    qvx_t_setUserDialogs(recording);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    ASSERT_GE(offered.size(), 2);
    EXPECT_EQ(offered.value(0), database);
    const QString made = folder.filePath("proj.mdb");
    EXPECT_EQ(offered.value(1), made);
    EXPECT_FALSE(QFileInfo::exists(database));
    ASSERT_TRUE(QFileInfo::exists(made));
    EXPECT_EQ(sqlite3(made, "select \"PlanBez\" from plan"), "4712-A");
}

TEST_F(ClosingIntoTheProjectDatabase, AListBelowTheDatabaseRefreshesItsDrawingsPlan) {
    createDatabase();
    {
        // The drawing program registered the drawing of the sub folder with a plan of its own.
        const std::unique_ptr<QVX_CProjectDB> opened(QVX_CProjectDB::createProjectDB());
        ASSERT_TRUE(opened->Open(database));
        QVX_CDrawingData drawing;
        drawing.setDwgFilename(folder.filePath("p/sub/b.dwg"));
        drawing.setHandle("1A");
        drawing.setPlanBez("old");
        ASSERT_TRUE(opened->setDrawingData(drawing));
        opened->Close();
    }
    openAndClose(list("p/sub/b.klt", steelList("4712-B")));
    EXPECT_EQ(sqlite3(database, "select key from drawing"), "SUB/b");
    EXPECT_EQ(sqlite3(database, "select \"PlanBez\", \"Handle\" from plan order by id"), "4712-B|1A");
}

TEST_F(ClosingIntoTheProjectDatabase, AProjectFolderWithoutADatabaseNameTakesTheProjectLine) {
    const QString named = folder.filePath("p/Office block.mdb");
    createProjectDatabase(named);
    openAndClose(list("p/sub/b.klt", steelList("4712-B").replace("PDAT proj 3", "PDAT ..\\")));
    EXPECT_EQ(sqlite3(named, "select key from drawing"), "SUB/b");
    EXPECT_EQ(sqlite3(named, "select \"Number\" from project"), "Office block");
}

TEST_F(ClosingIntoTheProjectDatabase, MountPartsGoOnlyIntoACommandLineDatabase) {
    createDatabase();
    QVX_KoltGlobals::instance()->projectDatabase = database;
    openAndClose(list("p/a.klt", steelList("4712-A", "EBT E1 8 Stk Anker Stahl\n")));
    QVX_KoltGlobals::instance()->projectDatabase.clear();
    EXPECT_EQ(sqlite3(database, "select \"Position\", \"Handle\" from mount_part"), "E1|E1");
    EXPECT_EQ(sqlite3(database, "select quantity from mount_part_use"), "24.0");
}

// Mount parts that the list keeps apart but that share a position and appendix are one part of the database, whose
// quantity in a plan each replaced, so that the plan lost all but the last.
TEST_F(ClosingIntoTheProjectDatabase, MountPartsStoredAsOnePartAddUpTheirQuantities) {
    createDatabase();
    QVX_KoltGlobals::instance()->projectDatabase = database;
    openAndClose(list("p/a.klt", steelList("4712-A", "EBT E1 8 Stk Anker Stahl\nEBT E1 5 Stk Bolzen Stahl\n"
                                                     "EBT E3 2 Stk Anker Stahl A1\nEBT E3 4 Stk Bolzen Stahl A1\n"
                                                     "EBT E2 3 Stk Anker Stahl\n")));
    QVX_KoltGlobals::instance()->projectDatabase.clear();
    EXPECT_EQ(sqlite3(database, "select p.\"Position\", u.appendix, u.quantity from mount_part_use u join mount_part p "
                                "on p.id = u.part_id order by 1, 2"),
              QStringLiteral("E1||39.0\nE2||9.0\nE3||18.0"));
}

// A segment's list stores the mount parts of its own segment, named by their appendix. Lines of one part for other
// segments were merged into the first line's part, whose appendix then decided for all of them: the segment lost
// its own, or took the others' quantities as well.
TEST_F(ClosingIntoTheProjectDatabase, ASegmentsListStoresTheQuantitiesOfItsOwnMountParts) {
    createDatabase();
    QVX_KoltGlobals::instance()->projectDatabase = database;
    const struct {
        const char* name;
        const char* lines;
        const char* uses;  ///< of the plan, for its 3 copies
    } cases[] = {
        {"another segment's line first", "EBT E1 3 Stk Anker Stahl s2\nEBT E1 4 Stk Anker Stahl s1\n", "E1|s1|12.0"},
        {"its own line first", "EBT E1 4 Stk Anker Stahl s1\nEBT E1 3 Stk Anker Stahl s2\nEBT E1 1 Stk Anker Stahl s1\n",
         "E1|s1|15.0"},
        {"a line of no segment", "EBT E1 2 Stk Anker Stahl\nEBT E1 5 Stk Anker Stahl s1\n", "E1|s1|15.0"},
        // The subtracted list takes 1 from the segment's part, not from another segment's.
        {"a list subtracted", "EBT E1 3 Stk Anker Stahl s2\nEBT E1 4 Stk Anker Stahl s1\nDIFF minus\n", "E1|s1|9.0"},
    };
    list("p/minus.klt", QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\nPLNR M-1\nDWG minus\nSEG s1\n"
                                       "EBT E1 1 Stk Anker Stahl s1\n"));
    const auto usesOf = [this](const QString& drawing) {
        return sqlite3(database, QStringLiteral("select p.\"Position\", u.appendix, u.quantity from mount_part_use u "
                                                "join mount_part p on p.id = u.part_id join plan l on l.id = u.plan_id "
                                                "join drawing d on d.id = l.drawing_id where d.key = '%1' order by 1, 2")
                                     .arg(drawing));
    };
    int round = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QString name = QStringLiteral("p/s%1.klt").arg(++round);
        openAndClose(list(name, QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\nPLNR S-%1\nDWG plan%1\n"
                                               "SEG s1\nP 2 2 16 3\n%2")
                                    .arg(round)
                                    .arg(QString::fromLatin1(each.lines))));
        EXPECT_EQ(usesOf(QStringLiteral("plan%1").arg(round)), QString::fromLatin1(each.uses));
    }
    // A list of the whole drawing adds up its lines of one part whatever their appendices, as its printed list does.
    openAndClose(list("p/whole.klt", QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\nPLNR W-1\nDWG whole\n"
                                                    "P 2 2 16 3\nEBT E1 2 Stk Anker Stahl\nEBT E1 5 Stk Anker Stahl s1\n")));
    EXPECT_EQ(usesOf(QStringLiteral("whole")), QStringLiteral("E1||21.0"));
    // A list may name its segment after its parts: the lines of other segments read before are other parts still.
    openAndClose(list("p/late.klt", QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\nPLNR L-1\nDWG late\n"
                                                   "P 2 2 16 3\nEBT E1 4 Stk Anker Stahl s1\nEBT E1 3 Stk Anker Stahl s2\n"
                                                   "EBT E2 1 Stk Anker Stahl s2\nEBT E2 6 Stk Anker Stahl s1\nSEG s1\n")));
    EXPECT_EQ(usesOf(QStringLiteral("late")), QStringLiteral("E1|s1|12.0\nE2|s1|18.0"));
    QVX_KoltGlobals::instance()->projectDatabase.clear();
}

TEST_F(ClosingIntoTheProjectDatabase, AListMinusItselfWritesNoBarsAndNoConnectingElements) {
    createDatabase();
    openAndClose(list("p/a.klt", steelList("4712-A", "DIFF a\n")));
    EXPECT_EQ(sqlite3(database, "select count(*) from steel_list"), "1");
    EXPECT_EQ(sqlite3(database, "select count(*) from weight_row where \"Type\" = 200"), "0");
    EXPECT_EQ(sqlite3(database, "select count(*) from connection_device_use"), "0");
}

// Elements that the list keeps apart but the database stores as one device (the same kind, diameter, material and
// description at the start and at the end of bars, or with other order numbers) each replaced the quantity the one
// before had stored, so that the project lost all but the last.
TEST_F(ClosingIntoTheProjectDatabase, ElementsStoredAsOneDeviceAddUpTheirQuantities) {
    createDatabase();
    const struct {
        const char* name;
        const char* lines;
        const char* quantities;  ///< by device, for the plan's 3 copies
    } cases[] = {
        {"both ends", "P 2 2 16 3\nVERB A G Muffe_M16 B500B\nP 3 5 16 4\nVERB A G Muffe_M16 B500B\n"
                      "VERB E G Muffe_M16 B500B\n", "G_16B500BMuffe_M16|36"},
        {"order numbers", "P 2 2 16 3\nVERB A G Muffe_M16 B500B 4711\nVERB E G Muffe_M16 B500B 4712\n",
         "G_16B500BMuffe_M16|12"},
        {"other devices apart", "P 2 2 16 3\nVERB A G Muffe_M16 B500B\nVERB E M Muffe_M16 B500B\nP 3 1 12 4\n"
                                "VERB A G Muffe_M16 B500B\n", "G_12B500BMuffe_M16|3\nG_16B500BMuffe_M16|6\nM_16B500BMuffe_M16|6"},
        // A thread and a collar of one description at one end were counted as threads.
        {"other kinds at one end", "P 2 2 16 3\nVERB A G Muffe_M16 B500B\nVERB A M Muffe_M16 B500B\n",
         "G_16B500BMuffe_M16|6\nM_16B500BMuffe_M16|6"},
    };
    int round = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QString name = QStringLiteral("p/e%1.klt").arg(++round);
        const QString path = list(name, QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\nPLNR E-%1\n%2")
                                            .arg(round)
                                            .arg(QString::fromLatin1(each.lines)));
        for (int close = 0; close < 2; ++close)
            openAndClose(path);
        EXPECT_EQ(sqlite3(database, QStringLiteral("select d.\"Position\", u.quantity from connection_device_use u "
                                                   "join connection_device d on d.id = u.device_id join steel_list s "
                                                   "on s.id = u.steel_list_id where s.name = 'e%1' order by 1")
                                        .arg(round)),
                  QString::fromLatin1(each.quantities));
    }
}

TEST_F(ClosingIntoTheProjectDatabase, AListOpenedByHandAfterABatchClosesIntoItsOwnDatabase) {
    createDatabase();
    const QString batchDatabase = folder.filePath("batch.mdb");
    createProjectDatabase(batchDatabase);
    dialogs.fileAnswers = {{list("p/a.klt", steelList("4712-A"))}, {batchDatabase}};
    QString current;
    EXPECT_FALSE(plugin->runCommand(KOLT_ModulePlugin::batchCommand, current));
    openAndClose(list("p/sub/b.klt", steelList("4712-B")));
    EXPECT_EQ(sqlite3(batchDatabase, "select key from drawing"), "P/a");
    EXPECT_EQ(sqlite3(database, "select key from drawing"), "SUB/b");
}

TEST_F(ClosingIntoTheProjectDatabase, TheSummaryFileCommandArrangesAFileAndOpensItsTotal) {
    createDatabase();
    openAndClose(list("p/a.klt", steelList("4712-A")));
    const QString summary = folder.filePath("p/total.sum");
    dialogs.fileAnswers = {{summary}, {database}};
    const ModalAnswer answer([](QWidget* dialog) {
        const auto click = [dialog](int control) {
            dialog->findChild<QAbstractButton*>(QStringLiteral("ctl_%1").arg(control))->click();
        };
        click(1139);
        dialog->findChild<QTreeWidget*>("ctl_1136")->topLevelItem(0)->setCheckState(0, Qt::Checked);
        click(1134);
        click(1);
    });
    QString current;
    EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::summaryFileCommand, current))
        << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(current, summary);
    EXPECT_TRUE(QString::fromUtf8(fileBytes(summary)).contains("PLNR 1 \"a\" \"a\" \"4712-A\""))
        << fileBytes(summary).toStdString();
    EXPECT_NE(CKoltDoc::getDocument(summary, false), nullptr) << "the project total is open";
}

// A summary file chosen under the name of a steel list open beside it took that list's document for its own: the
// list was dropped unclosed, so nothing of it reached the project database, and the total wrote over its report.
TEST_F(ClosingIntoTheProjectDatabase, TheSummaryFileCommandRefusesTheNameOfAListOpenBesideIt) {
    createDatabase();
    const QString open = list("p/total.klt", steelList("4712-T"));
    ASSERT_TRUE(plugin->openFile(open)) << dialogs.messages.join('|').toStdString();
    const QString report = folder.filePath("p/total.rpq");
    const QByteArray before = fileBytes(report);
    const QString summary = folder.filePath("p/total.sum");
    dialogs.fileAnswers = {{summary}, {database}};
    dialogs.messages.clear();
    const ModalAnswer dismiss = ModalAnswer::each([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    QString current;
    EXPECT_FALSE(plugin->runCommand(KOLT_ModulePlugin::summaryFileCommand, current));
    EXPECT_EQ(dialogs.messages.filter(open).size(), 1) << dialogs.messages.join('|').toStdString();
    EXPECT_EQ(fileBytes(report), before) << "the list's report stays";
    CKoltDoc* document = CKoltDoc::getDocument(open, false);
    ASSERT_NE(document, nullptr) << "the list stays open";
    EXPECT_EQ(document->m_strListFile, open);
    EXPECT_TRUE(plugin->closeFile(open));
    EXPECT_EQ(sqlite3(database, "select count(*) from steel_list"), "1") << "its close reaches the database";
}

// A link beside the project database or a summary file under the name of the total's report, leading to the
// file opened or to a database the summary file names, had that file written over by the report.
TEST_F(ClosingIntoTheProjectDatabase, TheProjectTotalIsNeverWrittenThroughALinkOverTheFileItIsMadeOf) {
    createDatabase();
    openAndClose(list("p/a.klt", steelList("4712-A")));
    const QString summary = folder.filePath("p/total.sum");
    writeFile(summary, "\xEF\xBB\xBFMDB \"" + database.toUtf8() + "\"\nPLNR 1 \"a\" \"" + folder.filePath("p/a").toUtf8() +
                           "\" \"4712-A\"\n");
    const struct {
        QString opened;
        QString linked;
    } cases[] = {{database, database}, {summary, summary}, {summary, database}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.opened + " " + c.linked).toStdString());
        dialogs.messages.clear();
        const QString report = c.opened.chopped(3) + "rpq";
        ASSERT_TRUE(QFile::link(c.linked, report));
        const QByteArray before = fileBytes(c.linked);
        EXPECT_FALSE(plugin->openFile(c.opened));
        EXPECT_TRUE(fileBytes(c.linked) == before) << "the file the total is made of is left as it was";
        EXPECT_FALSE(dialogs.messages.filter(report).isEmpty()) << dialogs.messages.join('|').toStdString();
        QFile::remove(report);
    }
    // Nor is the drawing written as the total closes, which named the database it led to "the steel list".
    dialogs.messages.clear();
    const QString drawing = database.chopped(3) + "dxf";
    ASSERT_TRUE(QFile::link(database, drawing));
    const QByteArray before = fileBytes(database);
    ASSERT_TRUE(plugin->openFile(database));
    EXPECT_TRUE(plugin->closeFile(database));
    EXPECT_TRUE(fileBytes(database) == before);
    EXPECT_EQ(dialogs.messages, QStringList("Problems with the file: " + drawing +
                                            ", Error: it is a file the project total is made of"));
}

// A link beside a steel list under the name of its list text or BVBS file, leading to the project database the
// list closes into, had the database written over by the text, and then the database could not be read.
TEST_F(ClosingIntoTheProjectDatabase, AFileBesideTheListIsNeverWrittenThroughALinkOverTheProjectDatabase) {
    createDatabase();
    const QString path = list("p/a.klt", steelList("4712-A") + "ECHO BVBS JA\nP 3 2 12 2\nBGFM A3 - - 0.5 1.0 0.5\n");
    openAndClose(path);
    const QByteArray head = fileBytes(database).left(16);
    for (const char* name : {"p/a.lst", "p/a.abs"}) {
        SCOPED_TRACE(name);
        dialogs.messages.clear();
        const QString beside = folder.filePath(name);
        QFile::remove(beside);
        ASSERT_TRUE(QFile::link(database, beside));
        openAndClose(path);
        EXPECT_TRUE(fileBytes(database).startsWith(head)) << "the database is still one";
        // The list's straight bars are named too, as no bending list sends them.
        EXPECT_EQ(dialogs.messages.filter(QStringLiteral("Problems with the file")),
                  QStringList("Problems with the file: " + beside +
                              ", Error: it leads to a steel list, project database or summary file"));
        QFile::remove(beside);
    }
}

TEST_F(ClosingIntoTheProjectDatabase, TheGrossMeshWeightIsCutForTheDatabaseAlone) {
    createDatabase();
    openAndClose(list("p/first.klt", steelList("4712-A")));  // writes the language files
    // Bit 4 alone: the gross weight goes into the database, though no list prints the gross steel table.
    setLanguageFileKey("Optionen/Options", "MattenBruttoGewicht/MeshGrossWeight", "4");
    openAndClose(list("p/m.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\nM A 1 Q188A 2.30 4.00\n"));
    EXPECT_EQ(sqlite3(database, "select \"Weight\", \"Quantity\" from weight_row where \"Type\" = 300"),
              "41.676|3.0");
}

TEST_F(ClosingIntoTheProjectDatabase, ADrawingTakesTheOneDatabaseAboveItAndAsksAmongSeveral) {
    createDatabase();
    writeFile(folder.filePath("p/sub/notes.MDB"), "plain text, not a database\n");
    const QString drawing = folder.filePath("p/sub/x.dwg");
    {
        const CProjectDbLink link(drawing);
        EXPECT_TRUE(link.IsOpen());
    }
    EXPECT_EQ(CProjectDbLink(drawing).GetDBName(), database) << "a file that is no project database is no choice";
    createProjectDatabase(folder.filePath("p/sub/near.mdb"));
    std::optional<CProjectDbLink> link;
    {
        const ModalAnswer confirm([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        link.emplace(drawing);
    }
    EXPECT_EQ(link->GetDBName(), folder.filePath("p/sub/near.mdb")) << "the nearest is offered first";
}

TEST_F(ClosingIntoTheProjectDatabase, ADatabaseNameIsStoredInAFileName) {
    const QString named = folder.filePath("p/a*b~c.mdb");
    createProjectDatabase(folder.filePath("p/a~.b~~c.mdb"));
    openAndClose(list("p/a.klt", steelList("4712-A").replace("PDAT proj 3", "PDAT a*b~c")));
    EXPECT_EQ(sqlite3(folder.filePath("p/a~.b~~c.mdb"), "select \"Number\" from project"), "a*b~c");
    EXPECT_FALSE(QFileInfo::exists(named));
}

TEST_F(ClosingIntoTheProjectDatabase, ADatabaseThatCannotBeWrittenGivesOneMessageAndNoSuccess) {
    const QString a = list("p/a.klt", steelList("4712-A"));
    const QString foreign = folder.filePath("p/foreign.mdb");
    ASSERT_EQ(sqlite3(foreign, "create table t (x); insert into t values (1); select count(*) from t;"), "1");
    const struct {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"read-only", [this] { createDatabase(); }},
        {"a text file", [this] { writeFile(database, "plain text, not a database\n"); }},
        {"another program's database", [&] { QFile::copy(foreign, database); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(database);
        c.prepare();
        const QByteArray before = sha256Of(database);
        std::optional<qvx::testing::ReadOnlyFile> readOnly;
        if (std::string_view(c.name) == "read-only") {
            readOnly.emplace(QFile::encodeName(database).toStdString());
            ASSERT_TRUE(readOnly->kept()) << "the database cannot be made read-only here";
        }
        dialogs.messages.clear();
        setKoltTestMode(1);
        openAndClose(a);
        setKoltTestMode(0);
        EXPECT_EQ(dialogs.messages.filter("Problems with the file").size(), 1) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(dialogs.messages.contains("Problems with the file: " + database + ", Error"));
        EXPECT_TRUE(dialogs.messages.filter("erfolgreich").isEmpty());
        readOnly.reset();
        EXPECT_EQ(sha256Of(database), before);
        EXPECT_TRUE(QFileInfo::exists(folder.filePath("p/a.lst"))) << "the list files are written all the same";
    }
}

}  // namespace

// A list whose table is switched off goes into the database with the weights of its positions, which were worked out
// in single precision and printed without rounding their halves up: 1.01 m of 3.85 kg/m, 0.25 m of 4.83 kg/m and
// 2.50 m of 0.617 kg/m weigh 3.8885, 1.2075 and 1.5425 kg, 6.640 kg in grams half up, and went as 6.638; a mesh of
// 5.25 by 2.30 m at 3.02 kg/m2 weighs 36.4665 kg and went as 36.466.
TEST_F(ClosingIntoTheProjectDatabase, AListSwitchedOffWeighsItsHalfGramsUp) {
    createDatabase();
    openAndClose(list("p/first.klt", steelList("4712-A")));  // writes the language files
    const struct {
        const char* positions;
        const char* control;  ///< the list's switch in Settings
        int type;
        const char* weight;
    } cases[] = {
        {"P 1 1 25 1.01\nP 2 1 28 0.25\nP 3 1 10 2.50\n", "ctl_1068", 200, "6.64"},
        {"M A 1 Q188A 5.25 2.30\n", "ctl_1069", 300, "36.467"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const QString path = list(QStringLiteral("p/%1.klt").arg(QLatin1String(c.control)),
                                  QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\n") + c.positions);
        switchOver(path, c.control);
        EXPECT_EQ(sqlite3(database, QStringLiteral("select \"Weight\" from weight_row where \"Type\" = %1 and "
                                                   "\"Segment\" = '' and \"Weight\" > 0 order by id desc limit 1")
                                        .arg(c.type)),
                  QString::fromLatin1(c.weight));
        switchOver(path, c.control);  // back on for the next
    }
}

// A list whose bar schedule is switched off keeps its rows by diameter: they went in as 0 beside the grade's weight,
// and a project total by diameter lost the list's steel. By hand: 12 mm 2 x 6.25 + 3 x 1.50 = 17.00 m at 0.888 kg/m,
// 15.096 kg; 16 mm 10 x 2.30 = 23.00 m at 1.58 kg/m, 36.34 kg; in millimetres the same.
TEST_F(ClosingIntoTheProjectDatabase, AListWithoutItsBarScheduleKeepsItsRowsByDiameter) {
    createDatabase();
    openAndClose(list("p/first.klt", steelList("4712-A")));  // writes the language files
    const QString path = list("p/bars.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\n"
                                            "P 1 2 12 6.25\nP 2 10 16 2.30\nP 3 3 12 1.50\n");
    // The rows of the list closed last.
    const QString rows = "select \"Weight\" from weight_row where \"Type\" = 200 and \"Segment\" %1 and "
                         "steel_list_id = (select max(steel_list_id) from weight_row) order by \"Segment\"";
    const QString byDiameter = rows.arg("<> ''"), grade = rows.arg("= ''");
    for (const char* millimetres : {"0", "1"}) {
        SCOPED_TRACE(millimetres);
        setLanguageFileKey("BiegeListeStabDIN/BendingListBarDIN", "Millimeter", millimetres);
        openAndClose(path);
        EXPECT_EQ(sqlite3(database, byDiameter), "15.096\n36.34");
        switchOver(path, "ctl_1068");  // the bar schedule off
        EXPECT_EQ(sqlite3(database, byDiameter), "15.096\n36.34");
        EXPECT_EQ(sqlite3(database, grade), "51.436");
        switchOver(path, "ctl_1068");  // back on
    }
}

// A grade named apart by a text, here bars over 12 m, shares its bar types with the grade it was read as: the rows by
// diameter of the printed list took the 12 mm sum of whichever printed last, 14.00 m at 0.888 kg/m, 12.432 kg, under
// the plain grade, and the long bars' grade had none, so 11.1 kg went missing from a total by diameter. By hand:
// 12 mm 2 x 6.25 m 11.1 kg, 16 mm 2.00 m at 1.58 kg/m 3.16 kg; over 12 m, 12 mm 12.432 kg.
TEST_F(ClosingIntoTheProjectDatabase, EachGradeOfAListGoesInWithItsOwnRowsByDiameter) {
    createDatabase();
    openAndClose(list("p/first.klt", steelList("4712-A")));  // writes the language files
    setLanguageFileKey("Optionen/Options", "Ueberlaenge/OverLenght", "12");
    const QString path = list("p/bars.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\n"
                                            "P 1 2 12 6.25\nP 2 1 12 14.00\nP 3 1 16 2.00\n");
    const QString rows = "select \"Material\", \"Segment\", \"Weight\" from weight_row where \"Type\" = 200 and "
                         "steel_list_id = (select max(steel_list_id) from weight_row) order by id";
    const char* const expected = "BST 500 SA||14.26\nBST 500 SA|12|11.1\nBST 500 SA|16|3.16\n"
                                 "BST 500 SA >12m||12.432\nBST 500 SA >12m|12|12.432";
    openAndClose(path);
    EXPECT_EQ(sqlite3(database, rows), expected);
    switchOver(path, "ctl_1068");  // the bar schedule off
    EXPECT_EQ(sqlite3(database, rows), expected);
}

// A grade's own row is the sum of its rows by diameter, whether its bar schedule printed or not: switched off, it
// weighed the typed lengths, 48.167 kg beside rows by diameter of 48.23. By hand, lengths as printed: in metres 12 mm
// 2 x 6.25 m 11.1 kg, 16 mm 10 x 2.35 m at 1.58 kg/m 37.13 kg; over 12 m, 14.00 m 12.432 kg. In millimetres 2 x
// 6254 mm 11.107 kg, 10 x 2346 mm 37.067 kg; over 12 m, 14004 mm 12.436 kg. Each is stored as its decimal.
TEST_F(ClosingIntoTheProjectDatabase, AGradesOwnRowIsTheSumOfItsRowsByDiameterPrintedOrNot) {
    createDatabase();
    openAndClose(list("p/first.klt", steelList("4712-A")));  // writes the language files
    setLanguageFileKey("Optionen/Options", "Ueberlaenge/OverLenght", "12");
    const QString path = list("p/bars.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\n"
                                            "P 1 2 12 6.254\nP 2 1 12 14.004\nP 3 10 16 2.3456\n");
    const QString rows = "select \"Material\", \"Segment\", \"Weight\" from weight_row where \"Type\" = 200 and "
                         "steel_list_id = (select max(steel_list_id) from weight_row) order by id";
    // The weights stored off their decimals, as 48.230000000000004 for 48.23.
    const QString exact = "select count(*) from weight_row where printf('%.17g', \"Weight\") <> "
                          "printf('%.17g', round(\"Weight\", 3))";
    const struct {
        const char* millimetres;
        const char* expected;
    } cases[] = {
        {"0", "BST 500 SA||48.23\nBST 500 SA|12|11.1\nBST 500 SA|16|37.13\n"
              "BST 500 SA >12m||12.432\nBST 500 SA >12m|12|12.432"},
        {"1", "BST 500 SA||48.174\nBST 500 SA|12|11.107\nBST 500 SA|16|37.067\n"
              "BST 500 SA >12m||12.436\nBST 500 SA >12m|12|12.436"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.millimetres);
        setLanguageFileKey("BiegeListeStabDIN/BendingListBarDIN", "Millimeter", c.millimetres);
        openAndClose(path);
        EXPECT_EQ(sqlite3(database, rows), c.expected);
        EXPECT_EQ(sqlite3(database, exact), "0");
        switchOver(path, "ctl_1068");  // the bar schedule off
        EXPECT_EQ(sqlite3(database, rows), c.expected);
        EXPECT_EQ(sqlite3(database, exact), "0");
        switchOver(path, "ctl_1068");  // back on
    }
}

// A mesh grade goes into the database weighed by the sizes its mesh list prints, in that list's unit: in inches
// 2.34 by 5.14 m are 92.1 by 202.4 in, 36.320 kg of Q188A at 3.02 kg/m², not 2.3 by 5.1 m; in millimetres
// 2.3415 m is 2342 mm, 12.04 m² printed, 36.361 kg.
TEST_F(ClosingIntoTheProjectDatabase, AMeshGradeIsWeighedInItsListsUnit) {
    createDatabase();
    openAndClose(list("p/first.klt", steelList("4712-A")));  // writes the language files
    const struct {
        const char* section;
        const char* key;
        const char* length;
        const char* weight;
    } cases[] = {
        {"Optionen/Options", "Inch", "2.34", "36.32"},
        {"BiegeListeMattDIN/BendingListMeshDIN", "Millimeter", "2.3415", "36.361"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        setLanguageFileKey(c.section, c.key, "1");
        openAndClose(list("p/m.klt", QStringLiteral("PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\n"
                                                    "M A 1 Q188A %1 5.14\n")
                                         .arg(QLatin1String(c.length))));
        EXPECT_EQ(sqlite3(database, "select \"Weight\" from weight_row where \"Type\" = 300"),
                  QString::fromLatin1(c.weight));
        setLanguageFileKey(c.section, c.key, "0");
    }
}

// A mesh grade's weight is the sum of its positions' weights, and added as binary fractions the list's 737.315 kg went
// in as 737.3149999999999; net or gross, it is stored as the list prints it.
TEST_F(ClosingIntoTheProjectDatabase, AMeshGradesRowIsStoredAtItsDecimals) {
    createDatabase();
    openAndClose(list("p/first.klt", steelList("4712-A")));  // writes the language files
    const QString path = list("p/m.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 1\nM M1 3 R188A 5.24 2.53\n"
                                         "M M2 5 Q188A 3.48 1.90\nM M3 7 Q188A 1.47 1.06\nM M4 7 Q257A 4.04 2.53\n"
                                         "M M5 8 Q257A 4.61 1.46\nM M6 2 Q257A 1.15 1.05\n");
    const QString offItsPlace = "select count(*) from weight_row where \"Type\" = 300 and \"Weight\" <> "
                                "round(\"Weight\", 3)";
    openAndClose(path);
    EXPECT_EQ(sqlite3(database, "select \"Weight\" from weight_row where \"Type\" = 300"), "737.315");
    EXPECT_EQ(sqlite3(database, offItsPlace), "0");
    setLanguageFileKey("Optionen/Options", "MattenBruttoGewicht/MeshGrossWeight", "4");
    openAndClose(path);
    EXPECT_EQ(sqlite3(database, offItsPlace), "0");
}

// A list switched off in Settings after it was printed goes into the database as a list that prints nothing: a mesh
// of 2.3415 by 5.14 m in millimetres, 2342 by 5140 mm, weighs 36.354 kg of Q188A at 3.02 kg/m², where the mesh list
// printed 12.04 m² and 36.361 kg.
TEST_F(ClosingIntoTheProjectDatabase, AListSwitchedOffAfterItsPrintIsWeighedAsUnprinted) {
    createDatabase();
    openAndClose(list("p/first.klt", steelList("4712-A")));  // writes the language files
    setLanguageFileKey("BiegeListeMattDIN/BendingListMeshDIN", "Millimeter", "1");
    const QString path = list("p/m.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nPDAT proj 3\nM A 1 Q188A 2.3415 5.14\n");
    openAndClose(path);
    const QString weight = "select \"Weight\" from weight_row where \"Type\" = 300";
    ASSERT_EQ(sqlite3(database, weight), "36.361");
    switchOver(path, "ctl_1069");  // the mesh list
    EXPECT_EQ(sqlite3(database, weight), "36.354");
}

// A list in a folder that a link inside the project leads to, elsewhere, closes into the project's database, which
// the folders above the link's name hold.
TEST_F(ClosingIntoTheProjectDatabase, ClosesThroughALinkInsideTheProjectIntoItsDatabase) {
    createDatabase();
    QDir(folder.path()).mkpath("store");
    list("store/c.klt", steelList("4712-C"));
    ASSERT_TRUE(QFile::link(folder.filePath("store"), folder.filePath("p/plans")));
    openAndClose(folder.filePath("p/plans/c.klt"));
    EXPECT_EQ(sqlite3(database, "select key from drawing"), "PLANS/c");
    EXPECT_TRUE(dialogs.choiceRequests.empty()) << "the database is found, not asked for";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

// The same list named from the project folder, with a ".." that leaves a folder below the link and so stays behind
// it: the ".." led past the link to the folder it leads to, where no project database lies, and a new one was asked
// for.
TEST_F(ClosingIntoTheProjectDatabase, ClosesThroughALinkInsideTheProjectAndADotDotBehindItIntoItsDatabase) {
    createDatabase();
    QDir(folder.path()).mkpath("store/deeper");
    list("store/c.klt", steelList("4712-C"));
    ASSERT_TRUE(QFile::link(folder.filePath("store"), folder.filePath("p/plans")));
    const QString before = QDir::currentPath();
    for (const char* name : {"plans/c.klt", "plans/deeper/../c.klt", "sub/../plans/deeper/../c.klt"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QDir::setCurrent(folder.filePath("p")));
        openAndClose(name);
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        EXPECT_EQ(sqlite3(database, "select key from drawing"), "PLANS/c");
        EXPECT_TRUE(dialogs.choiceRequests.empty()) << "the database is found, not asked for";
        EXPECT_FALSE(QFile::exists(folder.filePath("store/proj.mdb")));
    }
    QDir::setCurrent(before);
}

// A list named through a link inside its project that leads to another folder of the project, or a chain of such
// links, was stored under a drawing of the link's name beside the one of the folder it lies in, so that the project
// total counted it twice. It is stored where it lies, whichever name it is closed by first.
TEST_F(ClosingIntoTheProjectDatabase, ClosesAListNamedThroughALinkToAFolderOfItsProjectUnderThatFolder) {
    QDir(folder.path()).mkpath("p/store/deeper");
    list("p/store/c.klt", steelList("4712-C"));
    ASSERT_TRUE(QFile::link("store", folder.filePath("p/l2")));
    ASSERT_TRUE(QFile::link("l2", folder.filePath("p/l1")));
    ASSERT_TRUE(QFile::link(".", folder.filePath("p/self")));
    const QString before = QDir::currentPath();
    for (const QStringList& names : {QStringList{"store/c.klt", "l1/c.klt", "l2/deeper/../c.klt", "self/l1/c.klt"},
                                     QStringList{"l1/c.klt", "store/c.klt"}}) {
        SCOPED_TRACE(names.join(' ').toStdString());
        QFile::remove(database);
        createDatabase();
        for (const QString& name : names) {
            ASSERT_TRUE(QDir::setCurrent(folder.filePath("p")));
            openAndClose(name);
            ASSERT_TRUE(QDir::setCurrent(folder.path()));
        }
        openAndClose(folder.filePath("p/l1/c.klt"));
        EXPECT_EQ(sqlite3(database, "select key from drawing"), "STORE/c");
        EXPECT_EQ(sqlite3(database, "select name from steel_list"), "store/c");
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    }
    QDir::setCurrent(before);
}

// A list read through a link inside its project, closed once the link was put to another folder: where the list
// names its project folder, its totals went under a new drawing named by the folder read, beside its own; where it
// names none, the close looked for the database above the folder read only and asked for a new one.
TEST_F(ClosingIntoTheProjectDatabase, ClosesUnderItsOwnDrawingOnceALinkInsideTheProjectLeadsElsewhere) {
    const std::filesystem::path root = folder.path().toStdString();
    for (const char* record : {"PDAT ..\\proj 3", "PDAT proj 3"}) {
        SCOPED_TRACE(record);
        QFile::remove(database);
        createDatabase();
        for (const char* store : {"store", "other"}) {
            QDir(folder.path()).mkpath(store);
            list(QStringLiteral("%1/c.klt").arg(store), steelList("4712-C").replace("PDAT proj 3", record));
        }
        QFile::remove(folder.filePath("other/proj.mdb"));
        createProjectDatabase(folder.filePath("other/proj.mdb"));
        ASSERT_TRUE(qvx::testing::point_link(root, "p/plans", "../store"));
        openAndClose(folder.filePath("p/plans/c.klt"));
        ASSERT_EQ(sqlite3(database, "select key from drawing"), "PLANS/c");
        ASSERT_TRUE(QFile::remove(folder.filePath("store/c.lst")));
        ASSERT_TRUE(plugin->openFile(folder.filePath("p/plans/c.klt"))) << dialogs.messages.join('|').toStdString();
        ASSERT_TRUE(qvx::testing::point_link(root, "p/plans", "../other"));
        ASSERT_TRUE(plugin->closeFile(folder.filePath("p/plans/c.klt")));
        EXPECT_EQ(sqlite3(database, "select key from drawing"), "PLANS/c");
        EXPECT_EQ(sqlite3(folder.filePath("other/proj.mdb"), "select count(*) from drawing"), "0");
        EXPECT_TRUE(QFileInfo::exists(folder.filePath("store/c.lst")));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("other/c.lst")));
        for (const QVX_T_ChoiceRequest& asked : dialogs.choiceRequests)
            ADD_FAILURE() << "asked: " << asked.label.toStdString() << " " << asked.choices.join('|').toStdString();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    }
}

// A list opened from a folder reached through a link had its close write its totals into the project database of
// the folder the link was put to since, another project's, and leave its own project without them.
TEST_F(ClosingIntoTheProjectDatabase, ClosesIntoTheDatabaseOfTheFolderItWasOpenedFromOnceItsLinkLeadsElsewhere) {
    const std::filesystem::path root = folder.path().toStdString();
    ASSERT_TRUE(qvx::testing::make_linked_folders(root));
    const struct {
        const char* list;
        const char* key;
    } cases[] = {{"c.klt", "c"}, {"sub/c.klt", "SUB/c"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.list);
        for (const char* project : {"first/proj.mdb", "second/proj.mdb"}) {
            QFile::remove(folder.filePath(project));
            createProjectDatabase(folder.filePath(project));
        }
        QDir(folder.path()).mkpath("first/sub");
        list(QStringLiteral("first/") + each.list, steelList("4712-C"));
        ASSERT_TRUE(qvx::testing::point_link(root, "linked", "first"));
        const QString path = folder.filePath(QStringLiteral("linked/") + each.list);
        ASSERT_TRUE(plugin->openFile(path)) << dialogs.messages.join('|').toStdString();
        ASSERT_TRUE(qvx::testing::point_link(root, "linked", "second"));
        ASSERT_TRUE(plugin->closeFile(path));
        EXPECT_EQ(sqlite3(folder.filePath("first/proj.mdb"), "select key from drawing"), each.key);
        EXPECT_EQ(sqlite3(folder.filePath("second/proj.mdb"), "select count(*) from drawing"), "0");
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        EXPECT_TRUE(dialogs.choiceRequests.empty());
    }
}


// A list closed a second time into its project database reached under another name than at the first close (a link
// to the project folder put elsewhere meanwhile, the folder renamed, or the project opened once through a link to it
// and once by its own name) kept its totals under its drawing, but the drawing's plan went to a new drawing named
// by the path the first close had stored.
TEST_F(ClosingIntoTheProjectDatabase, KeepsTheDrawingsPlanWhereTheProjectIsReachedUnderAnotherName) {
    const struct {
        const char* name;
        const char* firstOpen;
        const char* link;    ///< the link to the project folder put elsewhere before the second close, or null
        const char* rename;  ///< the project folder's name after the first close, or null
        const char* secondOpen;
        const char* database;
    } cases[] = {
        {"a link put elsewhere", "plink/sub/c.klt", "plink", nullptr, "plink/sub/c.klt", "p/proj.mdb"},
        {"the folder renamed", "p/sub/c.klt", nullptr, "q", "q/sub/c.klt", "q/proj.mdb"},
        {"a link, then the name", "plink/sub/c.klt", nullptr, nullptr, "p/sub/c.klt", "p/proj.mdb"},
    };
    int round = 0;
    for (const auto& each : cases) {
        // A list naming no project folder is keyed by its whole folder, so that one renamed is a second list.
        for (const auto& [record, steelLists] : {std::pair{"PDAT ..\\proj 3", "sub/c"}, {"PDAT proj 3", ""}}) {
            SCOPED_TRACE(std::string(each.name) + ", " + record);
            const QString base = QStringLiteral("case%1/").arg(++round);
            const auto at = [&](const char* name) { return folder.filePath(base + name); };
            for (const char* made : {"p/sub", "other/sub"})
                QDir(folder.path()).mkpath(base + made);
            for (const char* name : {"p/sub/c.klt", "other/sub/c.klt"})
                list(base + name, ::steelList("4712-C").replace("PDAT proj 3", record));
            createProjectDatabase(at("p/proj.mdb"));
            createProjectDatabase(at("other/proj.mdb"));
            const std::filesystem::path root = at("").toStdString();
            ASSERT_TRUE(qvx::testing::point_link(root, "plink", "p"));
            openAndClose(at(each.firstOpen));
            if (each.rename) {
                ASSERT_TRUE(QDir(at("")).rename("p", each.rename));
            }
            ASSERT_TRUE(plugin->openFile(at(each.secondOpen))) << dialogs.messages.join('|').toStdString();
            if (each.link) {
                ASSERT_TRUE(qvx::testing::point_link(root, each.link, "other"));
            }
            ASSERT_TRUE(plugin->closeFile(at(each.secondOpen)));
            const QString database = at(each.database);
            EXPECT_EQ(sqlite3(database, "select key from drawing"), "SUB/c");
            EXPECT_EQ(sqlite3(database, "select d.key, p.\"PlanBez\" from plan p join drawing d on d.id = p.drawing_id"),
                      "SUB/c|4712-C");
            EXPECT_EQ(sqlite3(database, "select distinct d.key from steel_list s join drawing d on d.id = s.drawing_id"),
                      "SUB/c");
            if (*steelLists) {
                EXPECT_EQ(sqlite3(database, "select name from steel_list"), steelLists);
            }
            EXPECT_EQ(sqlite3(at("other/proj.mdb"), "select count(*) from drawing"), "0");
            EXPECT_TRUE(dialogs.choiceRequests.empty());
            EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
        }
    }
}

// A project folder renamed while a list of it was open took the close past the folder's old name to the database of
// the folder above, another project's, where it wrote the list's totals without a word.
TEST_F(ClosingIntoTheProjectDatabase, RefusesTheDatabaseAboveAProjectFolderRenamedWhileTheListWasOpen) {
    const struct {
        const char* name;
        const char* record;
        const char* link;     ///< a link "p/plans" to this folder, or null for the plain folder "p/plans"
        const char* renamed;  ///< the folder renamed while the list is open
        const char* holds;    ///< the database that takes the totals, or null where the close refuses
    } cases[] = {
        {"the project folder, named", "PDAT ..\\proj 3", nullptr, "p", nullptr},
        {"the project folder, none named", "PDAT proj 3", nullptr, "p", nullptr},
        {"the project folder over a link", "PDAT ..\\proj 3", "../store", "p", nullptr},
        {"the project folder over a link, none named", "PDAT proj 3", "../store", "p", nullptr},
        {"the link's target, none named", "PDAT proj 3", "../store", "store", "p/proj.mdb"},
        {"the link's target, named", "PDAT ..\\proj 3", "../store", "store", "p/proj.mdb"},
    };
    int round = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QString base = QStringLiteral("case%1/").arg(++round);
        const auto at = [&](const char* name) { return folder.filePath(base + name); };
        QDir(folder.path()).mkpath(base + (each.link ? "store" : "p/plans"));
        QDir(folder.path()).mkpath(base + "p");
        list(base + (each.link ? "store/c.klt" : "p/plans/c.klt"),
             ::steelList("4712-C").replace("PDAT proj 3", each.record));
        if (each.link) {
            ASSERT_TRUE(qvx::testing::point_link(at("").toStdString(), "p/plans", each.link));
        }
        createProjectDatabase(at("p/proj.mdb"));
        createProjectDatabase(at("proj.mdb"));  // another project's, above
        dialogs.messages.clear();
        ASSERT_TRUE(plugin->openFile(at("p/plans/c.klt"))) << dialogs.messages.join('|').toStdString();
        ASSERT_TRUE(QDir(at("")).rename(each.renamed, QStringLiteral("renamed")));
        ASSERT_TRUE(plugin->closeFile(at("p/plans/c.klt")));
        EXPECT_EQ(sqlite3(at("proj.mdb"), "select count(*) from drawing"), "0");
        EXPECT_TRUE(dialogs.choiceRequests.empty());
        if (each.holds) {
            EXPECT_EQ(sqlite3(at(each.holds), "select key from drawing"), "PLANS/c");
        } else {
            EXPECT_EQ(sqlite3(at("renamed/proj.mdb"), "select count(*) from drawing"), "0");
            EXPECT_TRUE(dialogs.messages.join('|').contains("/proj.mdb, ")) << dialogs.messages.join('|').toStdString();
        }
    }
}
