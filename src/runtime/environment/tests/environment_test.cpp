/*
 * Checks folder lookup, the shared environment object, environment variables and module paths
 * against the real file system and process. The lookup tests share a fixture that builds a small
 * folder tree anew for each test. The other tests change state of the whole process: what they put
 * into the environment object or the variables stays there for tests that run later, so names must
 * not clash between tests.
 */
#include "qvx/environment/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using qvx::app::Environment;
using qvx::app::PathGroup;

class PathGroupFind : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(std::getenv("TEMP")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The tree is left behind after a test, so leftovers of an earlier run go first. Each test
        // has a folder of its own, named after it.
        fs::remove_all(root_);
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b" / "fonts" / "folder");
        std::ofstream(root_ / "b" / "fonts" / "x.ttf") << "font";
        std::ofstream(root_ / "b" /
                      "gr\xc3\xb6\xc3\x9f"
                      ".ttf")
            << "font";
        // The same name stands in both folders, so only the search order decides which is found.
        std::ofstream(root_ / "b" / "both.css") << "b";
        std::ofstream(root_ / "a" / "both.css") << "a";
        // The order matters: "a" is searched before "b".
        group_.directories = {root_ / "a", root_ / "b"};
    }

    fs::path root_;
    PathGroup group_;
};

TEST_F(PathGroupFind, GivesTheFirstFolderThatHoldsTheName) {
    const struct {
        std::wstring name;
        fs::path expected;
    } cases[] = {
        {L"fonts/x.ttf", root_ / "b" / "fonts" / "x.ttf"},
        {L"both.css", root_ / "a" / "both.css"},
        {L"fonts/folder", root_ / "b" / "fonts" / "folder"},
        {L"gr\u00f6\u00df.ttf", root_ / "b" / "gr\xc3\xb6\xc3\x9f.ttf"},
        {L"missing.ttf", fs::path()},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(group_.find(name), expected);
    }
}

TEST_F(PathGroupFind, TakesNarrowNamesAsUtf8AndDropsInvalidBytes) {
    EXPECT_EQ(group_.find(std::string("gr\xc3\xb6\xc3\x9f.ttf")), root_ / "b" / "gr\xc3\xb6\xc3\x9f.ttf");
    // The byte 0xFF is never valid in UTF-8, so "fonts/x\xff.ttf" is searched as "fonts/x.ttf".
    EXPECT_EQ(group_.find(std::string("fonts/x\xff.ttf")), root_ / "b" / "fonts" / "x.ttf");
}

TEST_F(PathGroupFind, GivesAnAbsoluteNameOnlyWhenItExists) {
    const PathGroup empty_group;
    const fs::path existing = root_ / "b" / "fonts" / "x.ttf";
    EXPECT_EQ(empty_group.find(existing.string()), existing);
    EXPECT_EQ(group_.find((root_ / "a" / "x.ttf").string()), fs::path()) << "the folders are not searched";
    // With no folders, a relative name finds nothing; the working directory is not tried.
    EXPECT_EQ(empty_group.find(L"x.ttf"), fs::path());
}

TEST(Environment, KeepsOneGroupPerName) {
    auto& environment = Environment::instance();
    PathGroup& fonts = environment.getPaths("test fonts");
    fonts.directories.push_back("/usr/share/fonts");
    // Addresses are compared, as callers may keep the reference and must go on seeing the same
    // group.
    EXPECT_EQ(&environment.getPaths("test fonts"), &fonts);
    EXPECT_TRUE(environment.getPaths("never used").directories.empty());
    EXPECT_NE(&environment.getPaths(""), &fonts);
    EXPECT_EQ(&Environment::instance(), &environment);
}

TEST(Environment, KnowsTheProgramFolderAndRegisteredOnes) {
    auto& environment = Environment::instance();
    EXPECT_EQ(environment.getSpecialPath("/"), fs::path(QVX_TEST_PROGRAM_DIR));
    EXPECT_EQ(qvx::app::executable_directory(), fs::path(QVX_TEST_PROGRAM_DIR));
    // Asked before the name is registered, since the registration outlasts this test.
    EXPECT_EQ(environment.getSpecialPath("styles"), fs::path());
    environment.setSpecialPath("styles", "/opt/a");
    environment.setSpecialPath("styles", "/opt/b");
    // The second registration replaces the first.
    EXPECT_EQ(environment.getSpecialPath("styles"), fs::path("/opt/b"));
}

TEST(EnvironmentVariable, GivesTheWholeValueOrNothing) {
    // Long enough to show a value cut at a short fixed length.
    const std::string long_value(300, 'v');
    setenv("QVX_TEST_LONG", long_value.c_str(), 1);
    setenv("QVX_TEST_TEXT", "gr\xc3\xb6\xc3\x9f", 1);
    setenv("QVX_TEST_EMPTY", "", 1);
    unsetenv("QVX_TEST_UNSET");
    EXPECT_EQ(qvx::app::env(L"QVX_TEST_LONG"), std::wstring(300, L'v'));
    EXPECT_EQ(qvx::app::env(L"QVX_TEST_TEXT"), L"gr\u00f6\u00df");
    EXPECT_EQ(qvx::app::env(L"QVX_TEST_EMPTY"), L"");
    EXPECT_EQ(qvx::app::env(L"QVX_TEST_UNSET"), L"");
}

TEST(ModulePath, FindsLoadedModulesOnly) {
    const fs::path library = qvx::app::module_path(fs::path(QVX_ENVIRONMENT_LIBRARY).wstring());
    EXPECT_EQ(library.filename(), QVX_ENVIRONMENT_LIBRARY);
    EXPECT_TRUE(fs::is_regular_file(library)) << library;
    // A module that is not loaded gives an empty path, not an exception.
    EXPECT_EQ(qvx::app::module_path(L"libnot_loaded_26_x64.so"), fs::path());
}

}  // namespace
