#include "qvx/store/open_projects.h"

#include <Poco/Data/SQLite/Connector.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "qvx/store/project_file.h"

namespace {

TEST(NormalisePath, TakesOutDotsAndNamesBeforeDoubleDots) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data/p1.db", "/data/p1.db"},
        {"/data/./p1.db", "/data/p1.db"},
        {"/data/x/../p1.db", "/data/p1.db"},
        {"x/../p.db", "p.db"},
        {"/../p.db", "/../p.db"},
        {"../../p.db", "../../p.db"},
        {"a/b/../../../p.db", "../p.db"},
        {"a//b/", "a/b"},
        {"a/..", "."},
        {"/Data/P.db", "/Data/P.db"},
        {"/", "/"},
        {"./p.db", "p.db"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(qvx::store::normalise_path(given), expected) << given;
    }
}

// The system goes back by a ".." after a link from the folder the link names, so the ".." stays there.
TEST(NormalisePath, KeepsADoubleDotAfterALink) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "normalise_path_links";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "real" / "inner");
    std::filesystem::create_directory_symlink(folder / "real" / "inner", folder / "link");
    const std::string root = folder.string();
    const std::pair<std::string, std::string> cases[] = {
        {root + "/link/../p.db", root + "/link/../p.db"},       {root + "/./link//../p.db", root + "/link/../p.db"},
        {root + "/link/x/../../p.db", root + "/link/../p.db"},  {root + "/real/inner/../p.db", root + "/real/p.db"},
        {root + "/link/../../p.db", root + "/link/../../p.db"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(qvx::store::normalise_path(given), expected) << given;
    }
}

// A project service that records nothing but where it was opened, and fails for files named "bad...".
struct FakeProject {
    FakeProject(const std::string& identifier, const std::string& file_name) : identifier(identifier), file(file_name) {
        if (file_name.find("/bad") != std::string::npos)
            throw std::runtime_error("cannot open");
    }
    bool serves_the_file_under_its_name() const { return true; }
    const std::string& served_file_name() const { return file; }
    std::string identifier;
    std::string file;
};

TEST(OpenProjects, OpensEachNormalisedNameOnceAndCountsFromZero) {
    qvx::store::OpenProjects<FakeProject> projects("quorvex.model.cad.Project");
    EXPECT_EQ(projects.open("/d/p.db"), "quorvex.model.cad.Project:0");
    EXPECT_EQ(projects.open("/d/x/../p.db"), "quorvex.model.cad.Project:0");
    EXPECT_THROW(projects.open("/d/bad.db"), std::runtime_error);
    EXPECT_EQ(projects.open("/d/q.db"), "quorvex.model.cad.Project:1");
    EXPECT_THAT([&] { projects.open(""); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("Missing property: filename")));
    for (const char* relative : {"p.db", "./d/p.db", "../d/p.db"}) {
        EXPECT_THAT([&] { projects.open(relative); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("is relative")))
            << relative;
    }
    const auto list = projects.list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].file_name, "/d/p.db");
    EXPECT_EQ(list[1].identifier, "quorvex.model.cad.Project:1");
    projects.close_all();
    EXPECT_TRUE(projects.list().empty());
    EXPECT_THROW(projects.open("/d/r.db"), std::runtime_error);
}

TEST(ProjectFile, CreatesAMissingFileAndSaysWhetherOneWasThere) {
    Poco::Data::SQLite::Connector::registerConnector();
    const auto folder = std::filesystem::path(testing::TempDir()) / "project_file_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string name = (folder / "p.db").string();
    EXPECT_FALSE(qvx::store::ProjectFile(name).existed());
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_TRUE(qvx::store::ProjectFile(name).existed());
}

TEST(ProjectFile, FailsAtOnceForANameThatCanNeverOpen) {
    Poco::Data::SQLite::Connector::registerConnector();
    const auto folder = std::filesystem::path(testing::TempDir()) / "project_file_refusals";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream((folder / "text.db").string()) << "This is a text file of more than a hundred bytes, which no SQLite"
                                                    " database is, whatever its name says about it.\n";
    // SQLite opens the file a link names: links into a missing folder can never open either.
    std::filesystem::create_symlink("no/p.db", folder / "link.db");
    std::filesystem::create_symlink("link.db", folder / "chain.db");
    std::filesystem::create_symlink("loop_b.db", folder / "loop_a.db");
    std::filesystem::create_symlink("loop_a.db", folder / "loop_b.db");
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {folder.string(), "is a folder"},
        {(folder / "no" / "p.db").string(), "does not exist"},
        {(folder / "link.db").string(), "does not exist"},
        {(folder / "chain.db").string(), "does not exist"},
        {(folder / "loop_a.db").string(), "symbolic link"},
        {(folder / "text.db").string(), "is no SQLite database"},
        {(folder / "nul").string() + std::string(1, '\0') + "tail.db", "NUL"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { qvx::store::ProjectFile file(refused.name); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(refused.reason)));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "nul"));
}

}  // namespace
