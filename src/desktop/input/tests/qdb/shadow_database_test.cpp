#include "qvx/h/shadow_database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>

#include "../library/growth_timing.h"
#include "qdb_fixture.h"
#include "qvx/h/project_file.h"
#include "qvx/q/c_api.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/other_program.h"

namespace {

class Shadow : public QdbFixture {
  protected:
    void SetUp() override {
        qdb = newQdb("pier.qdb");
        for (int low = 1; low <= 3; ++low)
            put(qdb, 5, low, {{low}, {low, low}});
        put(qdb, 6, 1, {{60}});
        ASSERT_EQ(shadow.open(qdb), 2);
    }
    Records inShadow(int high, int low) { return get(shadow.index(), high, low); }
    /// Opens pier.qdb again (its index closed before) and answers its index.
    int reopenQdb() {
        reopened_.push_back(std::make_unique<QVX_H_QDBDoc>());
        EXPECT_TRUE(reopened_.back()->open(path("pier.qdb")));
        return reopened_.back()->index();
    }
    static ino_t inodeOf(const QString& name) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(name).constData(), &status), 0);
        return status.st_ino;
    }
    /// The words of the key's first record in hexadecimal, as SQLite itself reads them from the file.
    static std::string wordsInFile(const QString& name, qvx::q::Key key) {
        sqlite3* file = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(name).constData(), &file, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(file,
                           "SELECT hex(words) FROM qdb_record WHERE key_high = ?1 AND key_low = ?2 ORDER BY number",
                           -1, &query, nullptr);
        sqlite3_bind_int(query, 1, key.high);
        sqlite3_bind_int(query, 2, key.low);
        std::string words;
        if (sqlite3_step(query) == SQLITE_ROW)
            words = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        sqlite3_finalize(query);
        sqlite3_close(file);
        return words;
    }
    /// Raises the shadow's stamps far above the QDB's.
    void writeManyTimesIntoTheShadow() {
        for (int i = 0; i < 200; ++i)
            put(shadow.index(), 77, 1, {{i}});
    }

    int qdb = 0;
    QVX_H_ShadowDatabase shadow;

  private:
    std::vector<std::unique_ptr<QVX_H_QDBDoc>> reopened_;
};

TEST_F(Shadow, IsCreatedBesideItsQdbAndOpenedAgain) {
    EXPECT_TRUE(QFileInfo::exists(path("pier.sdb")));
    EXPECT_TRUE(QVX_H_ShadowDatabase::exists(qdb));
    EXPECT_TRUE(QVX_H_ShadowDatabase::isa(shadow.index()));
    EXPECT_FALSE(QVX_H_ShadowDatabase::isa(qdb));
    EXPECT_EQ(QVX_H_ShadowDatabase::realName(shadow.index()), path("pier.sdb"));
    EXPECT_TRUE(QVX_H_ShadowDatabase::realName(qdb).isNull());
    EXPECT_TRUE(shadow.close());
    EXPECT_EQ(shadow.index(), 0);
    EXPECT_EQ(shadow.open(qdb), 1);
    EXPECT_EQ(shadow.open(0), 0) << "the work database has no file name";
}

TEST_F(Shadow, ComparesOnlyTheFirstSyncerOfAHighKey) {
    const struct {
        std::vector<std::array<int, 2>> ranges;
        std::vector<bool> kept;
    } cases[] = {
        {{{0, -1}, {3, 3}}, {true, false}},
        {{{1, 2}, {3, 4}}, {true, true}},
        {{{1, 2}, {3, 4}, {3, 4}}, {true, true, true}},
        {{{1, 2}, {1, 2}}, {true, false}},
    };
    int kwh = 100;
    for (const auto& [ranges, kept] : cases) {
        ++kwh;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            SCOPED_TRACE(kwh * 10 + int(i));
            EXPECT_EQ(shadow.registerSync(new QVX_H_ShadowSyncerBasic(&shadow, kwh, ranges[i][0], ranges[i][1], false)),
                      kept[i]);
        }
    }
}

TEST_F(Shadow, KnowsWhichKeysItHolds) {
    shadow.addSaveKwh(5);
    shadow.addSaveKwh(7, 7, 9);
    shadow.addSaveKwh(8, 8);
    for (const auto& [kwh, kwl, held] : {std::tuple{5, 7, true},
                                         {5, -3, true},
                                         {7, 7, true},
                                         {7, 9, true},
                                         {7, 10, false},
                                         {8, 8, true},
                                         {8, 9, false},
                                         {6, 1, false}}) {
        SCOPED_TRACE(kwh * 100 + kwl);
        EXPECT_EQ(shadow.isInShadow(kwh, kwl), held);
    }
    EXPECT_TRUE(inShadow(5, 1).empty()) << "registering copies nothing";
}

TEST_F(Shadow, TakesInWhatChangedInTheQdbOnce) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    ASSERT_TRUE(shadow.qdb2shadow(6, 1, true));
    EXPECT_EQ(inShadow(5, 2), get(qdb, 5, 2));
    EXPECT_FALSE(shadow.abgleich()) << "nothing changed";

    put(qdb, 5, 1, {{11}});
    put(qdb, 5, 2, {});
    put(qdb, 5, 9, {{9}});
    EXPECT_TRUE(shadow.abgleich());
    EXPECT_FALSE(shadow.abgleich());
    for (const int low : {1, 2, 3, 9}) {
        SCOPED_TRACE(low);
        EXPECT_EQ(inShadow(5, low), get(qdb, 5, low));
    }
}

// The analysis programs write the QDB while the shadow stays open: the reads of a reconciling held their commits
// off ("database is locked") until the program's next flush, however long the dialog stayed open.
TEST_F(Shadow, LetsOtherProgramsWriteTheQdbAfterReconciling) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    put(qdb, 5, 1, {{11}});
    EXPECT_TRUE(shadow.abgleich());
    const std::string file = QFile::encodeName(path("pier.qdb")).toStdString();
    EXPECT_EQ(qvx::q::testkit::run_sql(file, "UPDATE qdb_record SET words = x'2a000000' WHERE key_high = 6"), "");
    EXPECT_EQ(wordsInFile(path("pier.qdb"), {6, 1}), "2A000000");
    EXPECT_FALSE(shadow.abgleich()) << "nothing the other program wrote is in a range of the shadow";
    EXPECT_EQ(qvx::q::testkit::run_sql(file, "UPDATE qdb_record SET words = x'2b000000' WHERE key_high = 6"), "");
}

// Opening, reopening and copying into the shadow read the QDB too, and held the commits of the programs that
// write it off the same way, though nothing of this program's own was waiting for the flush.
TEST_F(Shadow, LetsOtherProgramsWriteTheQdbAfterReadingIt) {
    const std::string file = QFile::encodeName(path("pier.qdb")).toStdString();
    const struct {
        const char* step;
        std::function<bool()> run;
    } steps[] = {
        {"open", [&] { return shadow.close() && shadow.open(qdb) == 1; }},
        {"qdb2shadow", [&] { return shadow.qdb2shadow(5, false); }},
        {"qdb2shadow of one key", [&] { return shadow.qdb2shadow(6, 1, true); }},
        {"reopen", [&] { return shadow.close() && shadow.reopen(qdb) == 1; }},
    };
    int word = 0x40;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        ASSERT_EQ(qvx_qdb_flush(qdb), 0);
        ASSERT_TRUE(step.run());
        char update[100];
        std::snprintf(update, sizeof update, "UPDATE qdb_record SET words = x'%02x000000' WHERE key_high = 6", ++word);
        EXPECT_EQ(qvx::q::testkit::run_sql(file, update), "");
    }
    EXPECT_EQ(wordsInFile(path("pier.qdb"), {6, 1}), "44000000");
    EXPECT_EQ(inShadow(6, 1), Records{{0x43}}) << "reopening copied what the other program had written before it";
    EXPECT_EQ(get(qdb, 6, 1), Records{{0x44}}) << "this program reads what the other one wrote";
}

// What this program wrote into the QDB and has not flushed stays its own to flush: reading it for the shadow
// neither commits it nor loses it.
TEST_F(Shadow, LeavesTheProgramsOwnQdbWritesToItsFlush) {
    put(qdb, 7, 1, {{70}});
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    EXPECT_EQ(wordsInFile(path("pier.qdb"), {7, 1}), "") << "not committed by the copy";
    EXPECT_EQ(inShadow(5, 1), get(qdb, 5, 1));
    ASSERT_EQ(qvx_qdb_flush(qdb), 0);
    EXPECT_EQ(wordsInFile(path("pier.qdb"), {7, 1}), "46000000");
}

TEST_F(Shadow, TakesInARemovalOnceAndKeepsWhatIsWrittenToTheKeyAfterIt) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    put(qdb, 5, 1, {});
    EXPECT_TRUE(shadow.abgleich());
    EXPECT_TRUE(inShadow(5, 1).empty());
    put(shadow.index(), 5, 1, {{100}});
    EXPECT_FALSE(shadow.abgleich()) << "the QDB did not change since";
    EXPECT_EQ(inShadow(5, 1), Records({{100}}));
    put(qdb, 5, 1, {{7}});
    put(qdb, 5, 1, {});
    EXPECT_TRUE(shadow.abgleich()) << "a later removal is new";
    EXPECT_TRUE(inShadow(5, 1).empty());
}

TEST_F(Shadow, SeesQdbChangesAfterAWriteBack) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    writeManyTimesIntoTheShadow();
    put(shadow.index(), 5, 3, {{33}});
    put(shadow.index(), 5, 2, {});
    ASSERT_TRUE(shadow.save());
    EXPECT_EQ(get(qdb, 5, 3), Records({{33}}));
    EXPECT_TRUE(get(qdb, 5, 2).empty()) << "a key emptied in the shadow is emptied in the QDB";
    EXPECT_FALSE(shadow.abgleich()) << "its own write-back is no change";
    put(qdb, 5, 3, {{34}});
    EXPECT_TRUE(shadow.abgleich());
    EXPECT_EQ(inShadow(5, 3), Records({{34}}));
}

TEST_F(Shadow, WritesBackIntoAnotherDatabaseOrAProjectFile) {
    ASSERT_TRUE(shadow.qdb2shadow(5, 2, 3, false));
    put(shadow.index(), 5, 2, {qvx::q::Record(2000, 4)});  // beyond the first read buffer
    const int other = newQdb("other.qdb");
    put(other, 5, 1, {{-1}});
    ASSERT_TRUE(shadow.saveTo(other));
    EXPECT_EQ(get(other, 5, 2), Records({qvx::q::Record(2000, 4)}));
    EXPECT_EQ(get(other, 5, 1), Records({{-1}})) << "outside the range";
    EXPECT_EQ(get(qdb, 5, 2), Records({{2}, {2, 2}}));

    QVX_H_ProjectFile project("test", "1");
    EXPECT_TRUE(shadow.save(&project));
    const int from_pages = newQdb("pages.qdb");
    ASSERT_TRUE(project.xml2qdb(from_pages));
    EXPECT_EQ(get(from_pages, 5, 2), Records({qvx::q::Record(2000, 4)}));
    EXPECT_EQ(get(from_pages, 5, 3), get(qdb, 5, 3));
    EXPECT_TRUE(get(from_pages, 5, 1).empty());
}

TEST_F(Shadow, KeepsTheQdbWhenWritingBackFails) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    put(shadow.index(), 5, 1, {{100}});
    {
        const qvx::q::testkit::InjectedFaults faults(database(qdb), {-1, 0});
        EXPECT_FALSE(shadow.save());
    }
    EXPECT_EQ(get(qdb, 5, 1), Records({{1}, {1, 1}}));
    {
        const qvx::q::testkit::InjectedFaults faults(database(shadow.index()), {-1, 0});
        EXPECT_FALSE(shadow.qdb2shadow(5, false));
    }
    EXPECT_EQ(inShadow(5, 1), Records({{100}}));
    EXPECT_EQ(shadow.reopen(qdb), 1);
    EXPECT_EQ(inShadow(5, 1), Records({{1}, {1, 1}}));
}

// A read that fails once, at the listing of a range's keys, is not taken for a range without keys.
TEST_F(Shadow, ReportsAFailedListingOfTheKeysAsAFailure) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    put(shadow.index(), 5, 4, {{44}});
    {
        const qvx::q::testkit::InjectedFaults faults(database(shadow.index()), {0, -1, 1});
        EXPECT_FALSE(shadow.save()) << "the new key 5/4 was not written back";
        EXPECT_EQ(faults.failures(), 1);
    }
    EXPECT_TRUE(shadow.save());
    EXPECT_EQ(get(qdb, 5, 4), Records({{44}}));

    put(qdb, 5, 2, {{222}});
    {
        const qvx::q::testkit::InjectedFaults faults(database(qdb), {0, -1, 1});
        EXPECT_EQ(shadow.reopen(qdb), 0) << "the shadow still holds the QDB's old 5/2";
        EXPECT_EQ(faults.failures(), 1);
    }
    EXPECT_EQ(shadow.reopen(qdb), 1);
    EXPECT_EQ(inShadow(5, 2), Records({{222}}));
}

// The project's pages are made again from the shadow's ranges; a range that cannot be read must not leave
// the project without the pages it had.
TEST_F(Shadow, KeepsTheProjectsPagesWhenARangeCannotBeRead) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    ASSERT_TRUE(shadow.qdb2shadow(6, false));
    QVX_H_ProjectFile project("test", "1");
    shadow.save(&project);
    put(shadow.index(), 5, 1, {{100}});
    for (const int readsBefore : {0, 1, 2}) {
        SCOPED_TRACE(readsBefore);
        {
            const qvx::q::testkit::InjectedFaults faults(database(shadow.index()), {readsBefore, -1, 1});
            EXPECT_FALSE(shadow.save(&project));
            EXPECT_EQ(faults.failures(), 1);
        }
        const int from_pages = newQdb(QString("pages%1.qdb").arg(readsBefore));
        ASSERT_TRUE(project.xml2qdb(from_pages));
        for (const int low : {1, 2, 3})
            EXPECT_FALSE(get(from_pages, 5, low).empty()) << low;
        EXPECT_EQ(get(from_pages, 6, 1), Records({{60}}));
    }
}

// A read may fail at any point of a save, also after every range was found readable: the pages of a range
// that then cannot be read stay, and a page of no range goes only with a save that wrote every range.
TEST_F(Shadow, KeepsTheProjectsPagesWhateverReadOfTheSaveFails) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    ASSERT_TRUE(shadow.qdb2shadow(6, false));
    QVX_H_ProjectFile project("test", "1");
    const int stale = newQdb("stale.qdb");
    put(stale, 9, 1, {{90}});
    put(shadow.index(), 5, 1, {{100}});
    const int from_pages = newQdb("pages.qdb");
    int failingSaves = 0;
    for (int readsBefore = 0;; ++readsBefore) {
        SCOPED_TRACE(readsBefore);
        shadow.save(&project);
        ASSERT_TRUE(project.qdb2xml(stale, 9));
        int failures = 0;
        {
            const qvx::q::testkit::InjectedFaults faults(database(shadow.index()), {readsBefore, -1, 1});
            const bool written = shadow.save(&project);
            failures = faults.failures();
            EXPECT_EQ(written, failures == 0) << "a save that failed says so";
        }
        for (const auto& [high, low] : {std::pair(5, 1), {5, 2}, {5, 3}, {6, 1}, {9, 1}})
            put(from_pages, high, low, {});
        ASSERT_TRUE(project.xml2qdb(from_pages));
        for (const int low : {1, 2, 3})
            EXPECT_FALSE(get(from_pages, 5, low).empty()) << low;
        EXPECT_EQ(get(from_pages, 6, 1), Records({{60}}));
        if (failures == 0) {
            EXPECT_TRUE(get(from_pages, 9, 1).empty()) << "a page of no range goes with a whole save";
            break;
        }
        ++failingSaves;
        EXPECT_EQ(get(from_pages, 9, 1), Records({{90}})) << "nothing goes with a save that failed";
    }
    EXPECT_GT(failingSaves, 3);
}

// The stamps seen in one QDB say nothing of another's keys: taken for them, a key of the second QDB with a lower
// stamp looks unchanged, stays out of its shadow and is then erased by the write-back.
TEST_F(Shadow, OpenedOnAnotherQdbTakesInAllOfItsKeys) {
    for (int i = 0; i < 50; ++i)
        put(qdb, 5, 1, {{i}});
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    shadow.close();
    const int other = newQdb("abutment.qdb");
    put(other, 5, 1, {{77}});
    put(other, 5, 2, {{88}});
    ASSERT_EQ(shadow.open(other), 2);
    EXPECT_TRUE(shadow.abgleich());
    EXPECT_EQ(inShadow(5, 1), Records({{77}}));
    ASSERT_TRUE(shadow.save());
    EXPECT_EQ(get(other, 5, 1), Records({{77}}));
    EXPECT_EQ(get(other, 5, 2), Records({{88}}));

    shadow.close();
    ASSERT_EQ(shadow.open(other), 1);
    put(shadow.index(), 5, 1, {{700}});
    EXPECT_FALSE(shadow.abgleich()) << "the same QDB again: what the shadow holds is kept";
    EXPECT_EQ(inShadow(5, 1), Records({{700}}));
}

// A QDB put in the place of another under its name, by a rename or by a copy into the same file, is another QDB
// too: taken for the old one's, its keys would stay out of the shadow and be overwritten by the write-back.
TEST_F(Shadow, OpenedOnAQdbReplacedUnderItsNameTakesInAllOfItsKeys) {
    for (const bool by_rename : {true, false}) {
        SCOPED_TRACE(by_rename ? "replaced by a rename" : "replaced by a copy");
        const std::string replacement = path("replacement.qdb").toStdString();
        const int other = newQdb("replacement.qdb");
        put(other, 5, 1, {{77}});
        put(other, 5, 2, {{88}});
        ASSERT_EQ(qvx_qdb_close(other), 0);

        for (int i = 0; i < 50; ++i)
            put(qdb, 5, 1, {{i}});
        ASSERT_TRUE(shadow.qdb2shadow(5, false));
        shadow.close();
        const ino_t inode = inodeOf(path("pier.qdb"));
        ASSERT_EQ(qvx_qdb_close(qdb), 0);
        if (by_rename) {
            std::filesystem::rename(replacement, path("pier.qdb").toStdString());
        } else {
            std::filesystem::copy_file(replacement, path("pier.qdb").toStdString(),
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::remove(replacement);
            ASSERT_EQ(inodeOf(path("pier.qdb")), inode) << "copied into the same file";
        }

        qdb = reopenQdb();
        ASSERT_EQ(shadow.open(qdb), 1);
        shadow.abgleich();
        ASSERT_TRUE(shadow.save());
        shadow.close();
        ASSERT_EQ(qvx_qdb_close(qdb), 0);
        EXPECT_EQ(wordsInFile(path("pier.qdb"), {5, 1}), "4D000000");
        EXPECT_EQ(wordsInFile(path("pier.qdb"), {5, 2}), "58000000");

        qdb = reopenQdb();
        ASSERT_EQ(shadow.open(qdb), 1);
        put(shadow.index(), 5, 1, {{700}});
        EXPECT_FALSE(shadow.abgleich()) << "the same QDB again: what the shadow holds is kept";
        EXPECT_EQ(inShadow(5, 1), Records({{700}}));
    }
}

// The same holds for the shadow: an older copy of it put back holds keys older than the QDB's, and taken for the
// shadow the stamps were noted for, it would write them back over what the QDB took in since.
TEST_F(Shadow, OpenedOnAnOlderCopyOfItselfTakesInTheQdbsKeysAgain) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    shadow.close();
    const std::string copy = path("copy.sdb").toStdString();
    std::filesystem::copy_file(path("pier.sdb").toStdString(), copy);
    ASSERT_EQ(shadow.open(qdb), 1);
    put(shadow.index(), 5, 1, {{77}});
    ASSERT_TRUE(shadow.save());
    shadow.close();
    std::filesystem::copy_file(copy, path("pier.sdb").toStdString(), std::filesystem::copy_options::overwrite_existing);

    ASSERT_EQ(shadow.open(qdb), 1);
    shadow.abgleich();
    ASSERT_TRUE(shadow.save());
    ASSERT_EQ(qvx_qdb_flush(qdb), 0);
    EXPECT_EQ(wordsInFile(path("pier.qdb"), {5, 1}), "4D000000");
}

// Reconciling walks every key the QDB ever held under a high key, the removed ones too: each step of the walk
// must find the next key directly, not pass again over every key before it.
TEST_F(Shadow, ReconcilesInTimeInProportionToTheKeys) {
    int files = 0;
    const auto reconcile = [&](int keys) {
        const int walked = newQdb(QString("walked%1.qdb").arg(++files));
        QVX_H_ShadowDatabase walking;
        EXPECT_EQ(walking.open(walked), 2);
        EXPECT_TRUE(walking.qdb2shadow(7, false));
        for (int low = 0; low < keys; ++low)
            put(walked, 7, low, {{low}});
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(walking.abgleich());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(get(walking.index(), 7, keys - 1), Records({{keys - 1}}));
        return seconds;
    };
    const double ratio = qvx::h::testing::medianTimeRatio([&] { return reconcile(20000); },
                                                          [&] { return reconcile(2000); }, 3);
    std::cout << "reconciling 20,000 against 2,000 keys: " << ratio << "\n";
    EXPECT_LT(ratio, 25);
}

// A range of low keys is walked over its own keys, not over every low key of its high key.
TEST_F(Shadow, ReconcilesARangeInTimeThatTheOtherKeysDoNotChange) {
    int files = 0;
    const auto reconcile = [&](int keys) {
        const int walked = newQdb(QString("ranged%1.qdb").arg(++files));
        QVX_H_ShadowDatabase walking;
        EXPECT_EQ(walking.open(walked), 2);
        for (int low = 0; low < keys; ++low)
            put(walked, 7, low, {{low}});
        EXPECT_TRUE(walking.qdb2shadow(7, 3, 4, false));
        put(walked, 7, 3, {{-3}});
        EXPECT_TRUE(walking.abgleich());
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < 100; ++round)
            EXPECT_FALSE(walking.abgleich());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(get(walking.index(), 7, 3), Records({{-3}}));
        EXPECT_EQ(get(walking.index(), 7, 4), Records({{4}}));
        EXPECT_TRUE(get(walking.index(), 7, 5).empty());
        return seconds;
    };
    const double ratio = qvx::h::testing::medianTimeRatio([&] { return reconcile(10000); },
                                                          [&] { return reconcile(1000); }, 5);
    std::cout << "reconciling two keys among 10,000 against among 1,000: " << ratio << "\n";
    EXPECT_LT(ratio, 5);
}

TEST_F(Shadow, DoesNothingWhileTheSystemIsBlockedOrClosed) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    put(shadow.index(), 5, 1, {{100}});
    put(qdb, 5, 3, {{300}});
    qvx::q::databases().set_blocked(true);
    EXPECT_TRUE(shadow.save());
    EXPECT_FALSE(shadow.abgleich());
    qvx::q::databases().set_blocked(false);
    EXPECT_EQ(get(qdb, 5, 1), Records({{1}, {1, 1}}));
    EXPECT_EQ(inShadow(5, 3), Records({{3}, {3, 3}}));
    shadow.close();
    EXPECT_FALSE(shadow.abgleich());
}

// A closed shadow's index may be taken by the next file opened, and a shadow never opened has index 0, the
// work database: neither may be written back over the QDB or take the shadow's flags.
TEST_F(Shadow, WritesNothingBackOnceClosedOrBeforeItOpens) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    const int closed_index = shadow.index();
    shadow.close();
    ASSERT_EQ(newQdb("next.qdb"), closed_index) << "the next file takes the closed shadow's index";
    EXPECT_FALSE(shadow.save());
    EXPECT_FALSE(shadow.qdb2shadow(5, false));
    EXPECT_EQ(get(qdb, 5, 1), Records({{1}, {1, 1}}));
    EXPECT_TRUE(get(closed_index, 5, 1).empty());

    QVX_H_ShadowDatabase never_opened;
    never_opened.addSaveKwh(5);
    EXPECT_FALSE(never_opened.saveTo(qdb));
    EXPECT_EQ(get(qdb, 5, 2), Records({{2}, {2, 2}}));
    never_opened.setModified(true);
    EXPECT_FALSE(never_opened.isModified());
    EXPECT_TRUE(get(0, -999, -999).empty()) << "no flag in the work database";
}

// The program may close the QDB while its shadow stays open, and open another file, which takes the closed one's
// index: the shadow neither takes that file's keys in nor writes its ranges into it, until it is opened on it.
TEST_F(Shadow, LeavesAnotherFileOpenedUnderItsQdbsIndexAlone) {
    QVX_H_QDBDoc abutment;
    ASSERT_TRUE(abutment.newQDBase(path("abutment.qdb")));
    const int index = abutment.index();
    put(index, 5, 1, {{1}});
    QVX_H_ShadowDatabase its_shadow;
    ASSERT_EQ(its_shadow.open(index), 2);
    ASSERT_TRUE(its_shadow.qdb2shadow(5, false));
    put(its_shadow.index(), 5, 1, {{11}});
    put(its_shadow.index(), 5, 4, {{14}});
    ASSERT_TRUE(abutment.close());
    QVX_H_QDBDoc next;
    ASSERT_TRUE(next.newQDBase(path("next.qdb")));
    ASSERT_EQ(next.index(), index) << "the next file takes the closed QDB's index";
    put(index, 5, 1, {{7}});
    put(index, 5, 9, {{9}});
    EXPECT_FALSE(its_shadow.abgleich());
    EXPECT_TRUE(get(its_shadow.index(), 5, 9).empty()) << "a key of the other file";
    EXPECT_FALSE(its_shadow.save());
    EXPECT_FALSE(its_shadow.qdb2shadow(6, false));
    EXPECT_EQ(get(index, 5, 1), Records({{7}}));
    EXPECT_TRUE(get(index, 5, 4).empty());
    EXPECT_EQ(get(index, 5, 9), Records({{9}}));
    EXPECT_EQ(get(its_shadow.index(), 5, 1), Records({{11}}));
    EXPECT_TRUE(its_shadow.saveTo(index)) << "written where the caller names the file";
    EXPECT_EQ(get(index, 5, 4), Records({{14}}));
}

// The shadow's own file may be closed by another caller too, and another file opened under its index: the shadow
// then holds nothing to write back or to flag, and leaves both files alone.
TEST_F(Shadow, WritesNoOtherFileOpenedUnderItsOwnIndexBack) {
    ASSERT_TRUE(shadow.qdb2shadow(5, false));
    const int shadow_index = shadow.index();
    ASSERT_EQ(qvx_qdb_close(shadow_index), 0);
    QVX_H_QDBDoc other;
    ASSERT_TRUE(other.newQDBase(path("other.qdb")));
    ASSERT_EQ(other.index(), shadow_index);
    put(shadow_index, 5, 1, {{99}});
    put(shadow_index, 5, 7, {{77}});
    EXPECT_FALSE(shadow.save());
    EXPECT_FALSE(shadow.abgleich());
    shadow.setModified(true);
    EXPECT_FALSE(shadow.isModified());
    EXPECT_EQ(get(qdb, 5, 1), Records({{1}, {1, 1}}));
    EXPECT_TRUE(get(qdb, 5, 7).empty());
    EXPECT_TRUE(get(shadow_index, -999, -999).empty()) << "no flag in the other file";
    shadow.close();
    EXPECT_EQ(qvx_qdb_status(shadow_index), 2) << "the other file stays open";
    EXPECT_EQ(shadow.open(qdb), 1) << "the shadow file, opened again";
    EXPECT_TRUE(shadow.qdb2shadow(5, false));
}

TEST_F(Shadow, KeepsItsFlagsApart) {
    shadow.setModified(true);
    shadow.setActive(true, 4);
    EXPECT_TRUE(shadow.isModified());
    EXPECT_FALSE(shadow.isExported());
    EXPECT_TRUE(shadow.isActive(4));
    EXPECT_FALSE(shadow.isActive(5));
    shadow.setModified(false);
    shadow.setExported(true);
    EXPECT_FALSE(shadow.isModified());
    EXPECT_TRUE(shadow.isExported());
    EXPECT_EQ(inShadow(-999, -998), Records({{0}}));
}

// The shadow is named after its QDB as the QDB's file is named: that of "x\pier.qdb" is "x\pier.sdb" beside it,
// not the shadow of the QDB of that name in a folder "x" beside it.
class ShadowName : public QdbFixture {};

TEST_F(ShadowName, IsTheNameOfAQdbNamedWithABackslashAsWritten) {
    ASSERT_TRUE(QDir().mkpath(path("x")));
    const int folders = newQdb("x/pier.qdb");
    const int written = newQdb("x\\pier.qdb");
    QVX_H_ShadowDatabase of_folders, of_written;
    ASSERT_EQ(of_folders.open(folders), 2);
    EXPECT_FALSE(QVX_H_ShadowDatabase::exists(written)) << "took the shadow of x/pier.qdb";
    ASSERT_EQ(of_written.open(written), 2);
    EXPECT_EQ(QVX_H_ShadowDatabase::realName(of_written.index()), path("x\\pier.sdb"));
    EXPECT_TRUE(QFileInfo::exists(path("x\\pier.sdb")));
    EXPECT_EQ(QVX_H_ShadowDatabase::realName(of_folders.index()), path("x/pier.sdb"));
}

TEST(ShadowProxy, ForwardsToTheDatabaseItOwns) {
    qvx::q::testkit::FreshProcess process;
    QVX_H_ShadowDatabaseProxy proxy;
    EXPECT_EQ(proxy.index(), 0);
    EXPECT_EQ(proxy.open(0), 0);
    EXPECT_FALSE(proxy.abgleich());
    EXPECT_NE(proxy.getShadowDatabase(), nullptr);
}

}  // namespace
