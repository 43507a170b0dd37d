// One project database file used by several clients at once, each with a connection of its own, and the
// transactions a client makes of several calls.

#include <functional>
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/project/com_db.h>
#include <qvx/project/database_transaction.h>
#include <test_child.h>

#include "weight_rows.h"
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <memory>
#include <thread>

namespace {

std::unique_ptr<QVX_CProjectDB> new_database() {
    qvx_linkProject();
    return std::unique_ptr<QVX_CProjectDB>(QVX_CProjectDB::createProjectDB());
}

/// A project made at `path` with the drawing "a" current, or none when it cannot be made.
std::unique_ptr<QVX_CProjectDB> new_project(const QString& path) {
    auto database = new_database();
    if (!database->Create(path)) {
        return nullptr;
    }
    database->setDwgname("a");
    return database;
}

// What `sql` prints through the sqlite3 program, one line a row.
std::string sqlite3(const QString& database, const QString& sql) {
    QProcess process;
    process.start("sqlite3", {database, sql});
    EXPECT_TRUE(qvx::testing::finishes(process, "sqlite3"));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toStdString();
}

// Each of these reads before it writes, which is where a second client got in the way.
int write_one(QVX_CProjectDB& database, int drawing, const QString& name, int call) {
    const QString key = QString("%1-%2").arg(name).arg(call);
    switch (call % 3) {
        case 0:
            return database.setKOLTName(drawing, key, "");
        case 1: {
            QVX_CConDevData device;
            device.setType(QVX_CConDevData::ConDevKindG);
            device.setPosition(key);
            return database.setConDevData(device);
        }
        default: {
            QVX_CEbtData part;
            part.setPosition(key);
            return database.setEbtData(part);
        }
    }
}

TEST(ProjectClients, TwoClientsWritingAtOnceSeeNoFailure) {
    constexpr int calls_each = 1000;
    QTemporaryDir root;
    const QString path = root.filePath("shared.mdb");
    ASSERT_NE(new_project(path), nullptr);
    const std::array<QString, 2> names{"left", "right"};
    std::array<int, 2> failures{};
    std::array<std::thread, 2> clients;
    for (std::size_t client = 0; client < clients.size(); ++client) {
        clients[client] = std::thread([&, client] {
            auto database = new_database();
            if (!database->Open(path)) {
                failures[client] = calls_each;
                return;
            }
            const int drawing = database->getDwgId("a");
            for (int call = 0; call < calls_each; ++call) {
                failures[client] += write_one(*database, drawing, names[client], call) < 0 ? 1 : 0;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_EQ(failures, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(sqlite3(path, "select count(*) from steel_list"), "668");
    EXPECT_EQ(sqlite3(path, "select count(*) from connection_device"), "666");
    EXPECT_EQ(sqlite3(path, "select count(*) from mount_part"), "666");
}

// A project given a second name (a hard link): its programs, each keeping the latest commits beside the name it
// opened, would write over one another, so neither name opens it, and the file stays as it was.
TEST(ProjectClients, AProjectOfTwoNamesOpensByNeither) {
    QTemporaryDir root;
    const QString path = root.filePath("p.mdb");
    const QString other = root.filePath("h.mdb");
    {
        auto made = new_project(path);
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(made->Close());
    }
    auto holding = new_database();
    ASSERT_TRUE(holding->Open(path));
    ASSERT_GT(holding->setKOLTName(holding->getDwgId("a"), "first", ""), 0);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_GT(holding->setKOLTName(holding->getDwgId("a"), "second", ""), 0);
    for (const QString& name : {other, path}) {
        SCOPED_TRACE(name.toStdString());
        auto second = new_database();
        EXPECT_FALSE(second->Open(name));
        EXPECT_LT(second->setKOLTName(second->getDwgId("a"), "third", ""), 0);
    }
    EXPECT_TRUE(holding->Close());
    EXPECT_EQ(sqlite3(other, "pragma integrity_check; select group_concat(name) from steel_list"), "ok\nfirst,second");
}

// A steel list of drawing "a" closed with one weight row of `weight`, in one transaction unless `commit`
// is false, when the transaction ends without it.
void close_list(QVX_CProjectDB& database, double weight, bool commit) {
    qvx::project::DatabaseTransaction transaction(database);
    ASSERT_TRUE(transaction.begun());
    const int list = database.setKOLTName(database.getDwgId("a"), "list", "");
    ASSERT_GT(list, 0);
    ASSERT_TRUE(database.deleteRCData(list));
    ASSERT_TRUE(database.setRCData(list, weight_row(weight)));
    if (commit) {
        ASSERT_TRUE(transaction.commit());
    }
}

TEST(ProjectClients, AClosedListKeepsItsTotalsUntilTheNextCloseCommits) {
    QTemporaryDir root;
    const QString path = root.filePath("closes.mdb");
    auto database = new_project(path);
    ASSERT_NE(database, nullptr);
    close_list(*database, 10.0, true);
    const QString totals = "select group_concat(\"Weight\") from weight_row";
    EXPECT_EQ(sqlite3(path, totals), "10.0");

    close_list(*database, 20.0, false);
    EXPECT_EQ(sqlite3(path, totals), "10.0") << "a close that ends without its commit writes nothing";
    close_list(*database, 30.0, true);
    EXPECT_EQ(sqlite3(path, totals), "30.0");

    auto reader = new_database();
    ASSERT_TRUE(reader->Open(path));
    {
        qvx::project::DatabaseTransaction transaction(*database);
        ASSERT_TRUE(transaction.begun());
        EXPECT_FALSE(database->BeginTransaction()) << "transactions do not nest";
        EXPECT_TRUE(database->setRCData(database->getKOLTID(database->getDwgId("a"), "list"), weight_row(40.0)));
        std::vector<QVX_CRCData> rows;
        EXPECT_TRUE(reader->getRCDataArray(QVX_CRCData::RCBarSteel, rows));
        EXPECT_EQ(rows.size(), 1u) << "another client sees none of a transaction before its commit";
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_EQ(sqlite3(path, totals), "30.0,40.0");
    EXPECT_FALSE(database->CommitTransaction()) << "no transaction is open";
    database->Close();
    EXPECT_FALSE(database->BeginTransaction()) << "no database is open";
}

// The busy time-out is two seconds: this test waits it out once.
TEST(ProjectClients, AClientKeptWaitingByAnothersTransactionFailsWholeAndWritesAgainOnceItEnds) {
    QTemporaryDir root;
    const QString path = root.filePath("busy.mdb");
    auto database = new_project(path);
    ASSERT_NE(database, nullptr);
    const int list = database->setKOLTName(database->getDwgId("a"), "list", "");
    ASSERT_GT(list, 0);
    auto other = new_database();
    ASSERT_TRUE(other->Open(path));
    const QString totals = "select group_concat(\"Weight\") from weight_row";
    {
        qvx::project::DatabaseTransaction holding(*other);
        ASSERT_TRUE(holding.begun());
        EXPECT_FALSE(database->setRCData(list, weight_row(1.0))) << "a write while another client writes";
        EXPECT_TRUE(other->setRCData(list, weight_row(2.0)));
        EXPECT_TRUE(holding.commit());
    }
    EXPECT_TRUE(database->setRCData(list, weight_row(3.0)));
    {
        qvx::project::DatabaseTransaction transaction(*database);
        ASSERT_TRUE(transaction.begun());
        EXPECT_TRUE(database->setRCData(list, weight_row(4.0)));
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_EQ(sqlite3(path, totals), "2.0,3.0,4.0");

    // Closed and opened again, the client prepares its statements for the new connection.
    database->Close();
    ASSERT_TRUE(database->Open(path));
    {
        qvx::project::DatabaseTransaction transaction(*database);
        ASSERT_TRUE(transaction.begun());
        EXPECT_TRUE(database->setRCData(list, weight_row(5.0)));
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_TRUE(database->setRCData(list, weight_row(6.0)));
    EXPECT_EQ(sqlite3(path, totals), "2.0,3.0,4.0,5.0,6.0");
}

// A project file removed, or replaced by another file, while a client has it open takes no more writes: they would
// reach only the file as it was, which nobody opens by its name any more. A write and a transaction's commit fail,
// and the file now under the name is left as it is. A transaction that only read commits, where it failed saying the
// writes are not kept.
TEST(ProjectClients, AWriteToAFileRemovedOrReplacedWhileOpenFails) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        QTemporaryDir root;
        const QString path = root.filePath("moved.mdb");
        auto database = new_project(path);
        ASSERT_NE(database, nullptr);
        const int list = database->setKOLTName(database->getDwgId("a"), "list", "");
        ASSERT_GT(list, 0);
        ASSERT_TRUE(QFile::remove(path));
        if (replaced) {
            sqlite3(path, "create table other (x); insert into other values (5)");
        }
        EXPECT_FALSE(database->setRCData(list, weight_row(1.0)));
        {
            qvx::project::DatabaseTransaction transaction(*database);
            if (transaction.begun()) {
                database->setRCData(list, weight_row(2.0));
                EXPECT_FALSE(transaction.commit());
            }
        }
        {
            qvx::project::DatabaseTransaction transaction(*database);
            ASSERT_TRUE(transaction.begun());
            QStringList names;
            EXPECT_TRUE(database->getDwgNames(names));
            EXPECT_EQ(names, QStringList{"a"});
            EXPECT_TRUE(transaction.commit()) << "a transaction that only read loses nothing";
        }
        // Writes that end where they began still changed rows: they are refused. Calls that change no row commit.
        struct Case {
            const char* name;
            std::function<bool()> calls;
            bool commits;
        };
        const Case cases[] = {
            {"a row changed and changed back",
             [&] { return database->setRCData(list, weight_row(2.0)) && database->setRCData(list, weight_row(1.0)); },
             false},
            {"a row written as it stood", [&] { return database->setRCData(list, weight_row(1.0)); }, false},
            {"the index rows of a drawing that has none deleted", [&] { return database->deleteIndizes(999); }, true},
            {"an index row that is not there removed", [&] { return database->removeIndexData(999, "x"); }, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            qvx::project::DatabaseTransaction transaction(*database);
            ASSERT_TRUE(transaction.begun());
            c.calls();
            EXPECT_EQ(transaction.commit(), c.commits);
        }
        if (replaced) {
            EXPECT_EQ(sqlite3(path, "select group_concat(x) from other"), "5");
            EXPECT_EQ(sqlite3(path, "select name from sqlite_master"), "other");
        } else {
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}

// A project file renamed by another program while clients have it open takes no more commits, and a reader of the
// new name finds every commit made before: they were left in the WAL beside the old name, and so reached nobody.
// With a second client open the commits reach the file as the last client closes. A file put at the old name is
// left to read the WAL as it did, and a file another program wrote under its new name is left as that program wrote
// it: the client's commits would mix with its own.
TEST(ProjectClients, AProjectRenamedWhileOpenKeepsItsEarlierCommitsUnderTheNewName) {
    const QString totals = "select group_concat(\"Weight\") from weight_row";
    const char* renamed = "mv moved.mdb other.mdb";
    // Its steel list takes the number the client's list had in the WAL beside the old name.
    const char* written_there = "mv moved.mdb other.mdb && sqlite3 other.mdb \"insert into steel_list (id, drawing_id, "
                                "name, text) values (1, 1, 'other', '')\"";
    const struct {
        const char* move;
        const char* read;
        bool second_client;
        const char* while_open;  // what a reader finds before the clients close, where it is read then
        std::string closed;
        bool commits_followed;  // the first client's close: whether its commits reached the file it opened
        bool last_followed = false;  // the second client's close, which leaves none behind where it is the last
    } cases[] = {{renamed, "other.mdb", false, "1.0", "1.0", true},
                 {renamed, "other.mdb", true, nullptr, "1.0", true, true},
                 {"cp moved.mdb other.mdb && mv other.mdb moved.mdb", "moved.mdb", false, "1.0", "1.0", false},
                 {written_there, "other.mdb", false, "", "", false},
                 // The first close leaves the commits to the last, which cannot bring them over and says so.
                 {"mv moved.mdb other.mdb && mkdir moved.mdb", "other.mdb", true, nullptr, "", true, false},
                 {"mv moved.mdb other.mdb && cp other.mdb moved.mdb", "other.mdb", true, nullptr, "", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.move) + (c.second_client ? ", a second client open" : ""));
        QTemporaryDir root;
        auto database = new_project(root.filePath("moved.mdb"));
        ASSERT_NE(database, nullptr);
        auto second = new_database();
        ASSERT_TRUE(!c.second_client || second->Open(root.filePath("moved.mdb")));
        const int list = database->setKOLTName(database->getDwgId("a"), "list", "");
        ASSERT_TRUE(database->setRCData(list, weight_row(1.0)));
        QProcess shell;
        shell.setWorkingDirectory(root.path());
        shell.start("sh", {"-c", c.move});
        ASSERT_TRUE(qvx::testing::finishes(shell, "sh"));
        EXPECT_FALSE(database->setRCData(list, weight_row(2.0)));
        if (c.while_open) {
            EXPECT_EQ(sqlite3(root.filePath(c.read), totals), c.while_open);
        }
        EXPECT_EQ(database->Close(), c.commits_followed);
        EXPECT_EQ(second->Close(), c.last_followed);
        EXPECT_EQ(sqlite3(root.filePath(c.read), totals), c.closed);
        EXPECT_EQ(sqlite3(root.filePath(c.read), "pragma integrity_check"), "ok");
        if (c.move == written_there) {
            EXPECT_EQ(sqlite3(root.filePath(c.read), "select group_concat(name) from steel_list"), "other");
        }
    }
}

// A project made, or another project copied, at the name a project had before it was renamed while open takes none of
// the renamed project's commits as its own: they lay in the WAL left beside the old name, which a file there read as
// its own. Where the renamed project still has commits only in that WAL, a new project is not made there, and the
// commits reach the renamed file as the client closes, also where a file was put at the old name meanwhile. Only
// where a client of the file put there wrote into that WAL do they stay there, as its pages are mixed with them.
TEST(ProjectClients, AFileAtTheOldNameOfARenamedProjectTakesNoneOfItsCommits) {
    const QString totals = "select group_concat(\"Weight\") from weight_row";
    enum class Then {
        made_after_close,
        copied_after_close,
        made_while_open,
        copied_while_open,
        emptied_while_open,
        copied_and_written_while_open,
        copied_and_written_with_the_index_removed
    };
    const struct {
        Then then;
        std::string renamed;      // what the renamed project reads after the close, which fails where that is not all
        const char* at_old_name;  // what the file at the old name reads then, where there is one and it is told
    } cases[] = {{Then::made_after_close, "1.0", ""},   {Then::copied_after_close, "1.0", "9.0"},
                 {Then::made_while_open, "1.0", ""},    {Then::copied_while_open, "1.0", "9.0"},
                 {Then::emptied_while_open, "1.0", ""}, {Then::copied_and_written_while_open, "", nullptr},
                 {Then::copied_and_written_with_the_index_removed, "", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.then));
        QTemporaryDir root;
        ASSERT_TRUE(QDir(root.path()).mkpath("renamed"));
        const QString path = root.filePath("moved.mdb");
        const QString renamed = root.filePath("renamed/moved.mdb");
        {
            auto other = new_project(root.filePath("other.mdb"));
            ASSERT_NE(other, nullptr);
            ASSERT_TRUE(other->setRCData(other->setKOLTName(other->getDwgId("a"), "other", ""), weight_row(9.0)));
        }
        auto database = new_project(path);
        ASSERT_NE(database, nullptr);
        const int list = database->setKOLTName(database->getDwgId("a"), "list", "");
        ASSERT_TRUE(database->setRCData(list, weight_row(1.0)));
        ASSERT_TRUE(QFile::rename(path, renamed));
        auto second = new_database();
        switch (c.then) {
            case Then::made_while_open:
                EXPECT_EQ(new_project(path), nullptr);
                break;
            case Then::copied_while_open:
                ASSERT_TRUE(QFile::copy(root.filePath("other.mdb"), path));
                break;
            case Then::emptied_while_open:
                ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
                break;
            case Then::copied_and_written_with_the_index_removed:
                // The client at the old name then makes an index of its own and writes unseen by the first's.
                ASSERT_TRUE(QFile::remove(path + "-shm"));
                [[fallthrough]];
            case Then::copied_and_written_while_open:
                ASSERT_TRUE(QFile::copy(root.filePath("other.mdb"), path));
                ASSERT_TRUE(second->Open(path));
                second->setDwgname("a");
                ASSERT_TRUE(
                    second->setRCData(second->setKOLTName(second->getDwgId("a"), "second", ""), weight_row(5.0)));
                break;
            default:
                break;
        }
        EXPECT_FALSE(database->setRCData(list, weight_row(2.0)));
        EXPECT_EQ(database->Close(), c.renamed == "1.0");
        second->Close();
        if (c.then == Then::made_after_close) {
            ASSERT_NE(new_project(path), nullptr);
        } else if (c.then == Then::copied_after_close) {
            ASSERT_TRUE(QFile::copy(root.filePath("other.mdb"), path));
        }
        EXPECT_EQ(sqlite3(renamed, totals), c.renamed);
        EXPECT_EQ(sqlite3(renamed, "pragma integrity_check"), "ok");
        if (QFile(path).size() > 0 && c.at_old_name) {
            EXPECT_EQ(sqlite3(path, totals), c.at_old_name);
            EXPECT_EQ(sqlite3(path, "pragma integrity_check"), "ok");
        }
        if (c.then == Then::copied_and_written_with_the_index_removed) {
            EXPECT_EQ(sqlite3(path, "select count(*) from steel_list where name = 'second'"), "1")
                << "the commit of the client at the old name is its own";
        }
    }
}

bool wait_for(const QString& path) {
    for (int tries = 0; tries < 1000 && !QFile::exists(path); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return QFile::exists(path);
}

// A client in another program keeps a renamed project open after the first client closed, and a reader opens it
// under its new name meanwhile, finding only the empty WAL it makes there: the commits made before the rename still
// reach the file under its new name as the last client closes, where that WAL stopped the copy and left them only
// beside the old name.
TEST(ProjectClients, ARenamedProjectReadUnderItsNewNameBeforeTheLastCloseKeepsItsCommits) {
    if (const auto arguments = qvx::testing::child_arguments()) {
        auto second = new_database();
        const bool opened = second->Open(QString::fromStdString(arguments->at(0)));
        QFile(QString::fromStdString(arguments->at(1)) + "/opened").open(QIODevice::WriteOnly);
        const bool told = wait_for(QString::fromStdString(arguments->at(1)) + "/close");
        second->Close();
        _exit(opened && told ? 0 : 1);
    }
    const QString totals = "select group_concat(\"Weight\") from weight_row";
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("renamed"));
    const QString path = root.filePath("moved.mdb");
    const QString renamed = root.filePath("renamed/moved.mdb");
    auto database = new_project(path);
    ASSERT_NE(database, nullptr);
    const int list = database->setKOLTName(database->getDwgId("a"), "list", "");
    ASSERT_TRUE(database->setRCData(list, weight_row(1.0)));
    const pid_t second = qvx::testing::start_child({path.toStdString(), root.path().toStdString()});
    ASSERT_GT(second, 0);
    ASSERT_TRUE(wait_for(root.filePath("opened")));
    ASSERT_TRUE(QFile::rename(path, renamed));
    EXPECT_FALSE(database->setRCData(list, weight_row(2.0)));
    EXPECT_TRUE(database->Close()) << "the second client's close brings the commits over";
    EXPECT_EQ(sqlite3(renamed, totals), "");  // the commits are still in the WAL beside the old name
    QFile(root.filePath("close")).open(QIODevice::WriteOnly);
    EXPECT_EQ(qvx::testing::exit_code_of(second, "the second client"), 0);
    EXPECT_EQ(sqlite3(renamed, totals), "1.0");
    EXPECT_EQ(sqlite3(renamed, "pragma integrity_check"), "ok");
}

}  // namespace
