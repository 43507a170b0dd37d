// Load cases and design cases: load cases belong to an import run and a design case, and name the file
// they came from when their number is not their key.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model_server.h"

namespace {

using namespace quorvex::model::fea;
using fea_store_test::sqlite3_output;

// Here lc is the key that ends up in the id column and lcnum the number in the lcnum column. The
// two may differ, and several tests depend on that difference.
LoadcaseInfo loadcase(std::int32_t lc, const std::string& title, std::int32_t lcnum) {
    LoadcaseInfo info;
    info.lc = lc;
    info.title = title;
    info.lcnum = lcnum;
    return info;
}

AddLoadcasesRequest loadcases(std::int32_t src, std::int32_t dc, std::vector<LoadcaseInfo> infos) {
    AddLoadcasesRequest request;
    request.src = src;
    request.dc = dc;
    request.loadcase_infos = std::move(infos);
    return request;
}

class Loadcases : public testing::Test {
  protected:
    // Members are built in the order of declaration and destroyed in reverse, so the server runs
    // before the project is opened and is stopped only after the client is gone.
    fea_store_test::ModelServer server;
    std::filesystem::path file =
        fea_store_test::fresh_folder(testing::UnitTest::GetInstance()->current_test_info()->name()) / "p.db";
    ProjectComm::SyncClient project = fea_store_test::open_project(file.string());

    void add_source(int id, const std::string& source) {
        // The row is written with the sqlite3 program because loadcase_info.src is NOT NULL and
        // refers to db_log(id): a load case needs its import run to be there first.
        sqlite3_output(file, "insert into db_log (id, source) values (" + std::to_string(id) + ", '" + source + "')");
    }
};

TEST_F(Loadcases, StoresLoadcasesOfTheDefaultDesignCase) {
    add_source(1, "a.dat");
    // Design case 0 stands for the default one and is stored as dc 1. The load cases are sent as
    // 3, 1 and read back as 1, 3, in the order of their key.
    project.add_loadcases(loadcases(1, 0, {loadcase(3, "G1", 103), loadcase(1, "Q", 1)}));
    EXPECT_EQ(sqlite3_output(file, "select id, title, lcnum, src, dc from loadcase_info"), "1|Q|1|1|1\n3|G1|103|1|1\n");
    const auto infos = project.get_loadcases({}).infos;
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[1].lc, 3);
    EXPECT_EQ(infos[1].title, "G1");
    EXPECT_EQ(infos[1].lcnum, 103);
    // An empty list is accepted without an error.
    project.add_loadcases(loadcases(1, 0, {}));
    EXPECT_TRUE(fea_store_test::server_logged("loadcase info returned 2 records"));
}

TEST_F(Loadcases, AFailingLoadcaseStoresNothingOfTheRequest) {
    add_source(1, "a.dat");
    // Both load cases have key 1, so the second breaks the primary key, and the first must be
    // taken back with it.
    EXPECT_THROW(project.add_loadcases(loadcases(1, 0, {loadcase(1, "A", 1), loadcase(1, "B", 2)})),
                 std::runtime_error);
    // Neither design case 5 nor, in the next call, import run 9 exists, so the foreign keys of
    // loadcase_info have nothing to refer to.
    EXPECT_THROW(project.add_loadcases(loadcases(1, 5, {loadcase(2, "A", 1)})), std::runtime_error);
    EXPECT_THROW(project.add_loadcases(loadcases(9, 0, {loadcase(2, "A", 1)})), std::runtime_error);
    EXPECT_EQ(sqlite3_output(file, "select count(*) from loadcase_info"), "0\n");
    // Key 1 is free again, which shows that the failed request left nothing behind.
    project.add_loadcases(loadcases(1, 0, {loadcase(1, "A", 1)}));
    EXPECT_EQ(sqlite3_output(file, "select count(*) from loadcase_info"), "1\n");
}

// The name in brackets is what follows the last slash, backslash or drive colon, cut at its last
// dot: deck.v2.dat gives deck.v2 and .hidden gives an empty name, while a bare double dot stays
// whole.
TEST_F(Loadcases, ANumberOtherThanTheKeyNamesTheSourceFile) {
    const struct {
        const char* source;
        const char* title;
    } cases[] = {
        {"C:\\data\\bridge.dat", "G1 (bridge)"},
        {"D:/runs/deck.v2.dat", "G1 (deck.v2)"},
        {"C:pier.dat", "G1 (pier)"},
        {"\\\\server\\share\\tower", "G1 (tower)"},
        {"/home/me/.hidden", "G1 ()"},
        {"C:\\runs\\..", "G1 (..)"},
        {"", "G1 ()"},
    };
    // One counter serves as log id and load case key, and the number is 100 more, so it differs
    // from the key: the first row has key 1 and number 101.
    int key = 1;
    for (const auto& row : cases) {
        add_source(key, row.source);
        project.add_loadcases(loadcases(key, 0, {loadcase(key, "G1", 100 + key)}));
        LoadcaseExtInfoReply reply = project.get_loadcases_ext({key});
        ASSERT_EQ(reply.infos.size(), 1u);
        EXPECT_EQ(reply.infos[0].title, row.title) << row.source;
        EXPECT_EQ(reply.infos[0].lcKey, key);
        EXPECT_EQ(reply.infos[0].lc, 100 + key);
        ++key;
    }
    // Number and key are both 50 here, so the title stays plain. With the seven rows of the table
    // that makes eight, and key 50 comes last.
    project.add_loadcases(loadcases(1, 0, {loadcase(50, "G2", 50)}));
    const auto all = project.get_loadcases_ext({0}).infos;
    ASSERT_EQ(all.size(), 8u);
    EXPECT_TRUE(fea_store_test::server_logged("loadcase extended info returned 8 records"));
    EXPECT_EQ(all.back().title, "G2");
}

TEST_F(Loadcases, TheBridgeLoadcaseAndItsResultsGoWithItsImportRun) {
    add_source(1, "C:\\data\\bridge.dat");
    project.add_loadcases(loadcases(1, 0, {loadcase(3, "G1", 103)}));
    EXPECT_EQ(project.get_loadcases_ext({3}).infos.at(0).title, "G1 (bridge)");
    sqlite3_output(file, "PRAGMA foreign_keys = true; delete from db_log where id = 1");
    EXPECT_TRUE(project.get_loadcases_ext({0}).infos.empty());
    EXPECT_TRUE(project.get_loadcases({}).infos.empty());
}

TEST_F(Loadcases, ReadsDesignCasesAndABlankOneForAnUnknownId) {
    AddDesignCaseInfoRequest second;
    second.name = "ULS";
    second.creator = "me";
    // The default design case holds id 1, so the first one added gets 2. Below, id 0 asks for the
    // whole list and an id without a row gives one blank record, not an empty list.
    EXPECT_EQ(project.add_designcase(second).id, 2);
    const auto all = project.get_designcase({0}).dc_infos;
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "default");
    EXPECT_EQ(all[0].creator, "system");
    EXPECT_FALSE(all[0].date.empty());
    EXPECT_EQ(all[1].name, "ULS");
    const auto one = project.get_designcase({2}).dc_infos;
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].creator, "me");
    const auto unknown = project.get_designcase({7}).dc_infos;
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].name, "");
    EXPECT_EQ(unknown[0].date, "");
}

}  // namespace
