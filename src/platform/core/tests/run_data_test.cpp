/*
 * Looks up data files by relative name through the C++ function and its C counterpart, in a small
 * folder tree that the fixture builds and makes the run data folder before each test.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "qvx/q/c_api.h"
#include "qvx/q/run_data.h"
#include "qvx/q/testkit/fresh_process.h"
#include "temporary_folder.h"

namespace qvx::q {
namespace {

class DataFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.path() / "data" / "results");
        std::ofstream(folder_.path() / "data" / "results" / "qdbase.qdb") << "x";
        // This file does exist, one level above the data folder, so the names with ".." below are
        // refused for where they lead and not for want of a file.
        std::ofstream(folder_.path() / "outside.qdb") << "x";
        set_run_data_folder(folder_.path() / "data");
    }

    testkit::FreshProcess process_;
    test::TemporaryFolder folder_;
};

TEST_F(DataFiles, FindsFilesBelowTheDataFolderOnly) {
    const auto expected = folder_.path() / "data" / "results" / "qdbase.qdb";
    EXPECT_EQ(find_data_file("results/qdbase.qdb"), expected);
    EXPECT_EQ(find_data_file("results\\qdbase.qdb"), expected);
    for (const char* name : {"results/qdbase_d.qdb", "", "results", "../outside.qdb", "results/../../outside.qdb",
                             "/etc/passwd"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(find_data_file(name), std::nullopt);
    }
}

TEST_F(DataFiles, CFaceWritesTheFullPath) {
    const std::string expected = (folder_.path() / "data" / "results" / "qdbase.qdb").string();
    char buffer[1025] = "unset";
    // The answer is the length of the whole path even when the buffer is too short: the 5-byte
    // buffer below gets 4 characters and a NUL, yet the call returns the same number.
    EXPECT_EQ(qvx_q_find_data_file("results/qdbase.qdb", 3, buffer, sizeof buffer), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(buffer), expected);
    char small[5];
    EXPECT_EQ(qvx_q_find_data_file("results/qdbase.qdb", 3, small, sizeof small), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(small), expected.substr(0, 4));
    EXPECT_EQ(qvx_q_find_data_file("missing.qdb", 3, buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(qvx_q_find_data_file("results/qdbase.qdb", 1, buffer, sizeof buffer), -2);
    EXPECT_EQ(qvx_q_find_data_file(nullptr, 3, nullptr, 0), -1);
}

}  // namespace
}  // namespace qvx::q
