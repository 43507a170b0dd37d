#include "qvx/q/databases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "temporary_folder.h"

namespace qvx::q {
namespace {

TEST(Databases, GiveFilesTheLowestFreeIndexFromOne) {
    test::TemporaryFolder folder;
    Databases table;
    auto open = [&](const std::string& name) { return table.open(folder.path() / name, Access::read_write); };
    EXPECT_EQ(std::get<int>(open("a.qdb")), 1);
    EXPECT_EQ(std::get<int>(open("b.qdb")), 2);
    EXPECT_EQ(std::get<OpenError>(open("a.qdb")), OpenError::already_open);
    EXPECT_TRUE(table.close(1));
    EXPECT_EQ(std::get<int>(open("c.qdb")), 1);
    for (int index = 3; index < Databases::slot_count; ++index) {
        EXPECT_EQ(std::get<int>(open("more" + std::to_string(index) + ".qdb")), index);
    }
    EXPECT_EQ(std::get<OpenError>(open("full.qdb")), OpenError::no_free_index);
}

TEST(Databases, KeepOneCurrentIndexAndTheWorkDatabase) {
    test::TemporaryFolder folder;
    Databases table;
    EXPECT_EQ(table.current(), 0);
    EXPECT_FALSE(table.close(0)) << "the work database stays";
    table.work().append({1, 1}, Record{1});
    const int index = std::get<int>(table.open(folder.path() / "a.qdb", Access::read_write));
    EXPECT_EQ(table.current(), 0) << "opening does not change the current index";
    EXPECT_TRUE(table.use(index));
    EXPECT_FALSE(table.use(7));
    EXPECT_EQ(table.current(), index);
    table.current_database().append({2, 2}, Record{2});
    EXPECT_TRUE(table.close(index));
    EXPECT_EQ(table.current(), 0);
    EXPECT_EQ(table.find(index), nullptr);
    EXPECT_TRUE(table.work().contains({1, 1}));
    EXPECT_EQ(table.find(-1), nullptr);
    EXPECT_EQ(table.find(Databases::slot_count), nullptr);
}

TEST(Databases, TellTheirListenersOfEachCloseOnceTheDatabaseIsGone) {
    test::TemporaryFolder folder;
    Databases table;
    std::vector<int> told;
    const int listener = table.tell_closes([&](int index) {
        EXPECT_EQ(table.find(index) != nullptr, index == Databases::work_index) << index;
        told.push_back(index);
    });
    const int first = std::get<int>(table.open(folder.path() / "a.qdb", Access::read_write));
    const int second = std::get<int>(table.open(folder.path() / "b.qdb", Access::read_write));
    EXPECT_FALSE(table.close(0));
    EXPECT_FALSE(table.close(7));
    EXPECT_TRUE(table.close(second));
    EXPECT_EQ(told, std::vector<int>({second}));
    told.clear();
    table.reset();
    EXPECT_EQ(told.size(), std::size_t{Databases::slot_count}) << "a reset closes every database";
    EXPECT_NE(std::find(told.begin(), told.end(), first), told.end());
    told.clear();
    table.stop_telling_closes(listener);
    std::get<int>(table.open(folder.path() / "a.qdb", Access::read_write));
    EXPECT_TRUE(table.close(first));
    EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace qvx::q
