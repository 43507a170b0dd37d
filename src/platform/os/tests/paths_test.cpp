/*
 * Checks where a process finds its own program, its loaded modules and its settings, temporary and
 * private folders. To test program paths that are long or replaced, a test copies the running test
 * program, starts the copy as a child and compares the report file that the child leaves. The
 * folder tests go through tables of variable values, one row at a time, with ScopedVariable
 * objects that live for one turn of the loop. The expected home comes from the user database, so
 * that it does not depend on HOME.
 */
#include "qvx/os/paths.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

#include "child_helpers.h"
#include "qvx/os/process.h"
#include "qvx/os/registry.h"

namespace qvx::os {
namespace {

using testing::file_text;
using testing::fresh_folder;
using testing::ScopedVariable;

// The home folder of this user as the user database gives it, read by getent.
std::filesystem::path home_in_user_database() {
    // The numeric id selects the entry, so neither USER nor HOME has a say in the answer.
    const std::string command = "getent passwd " + std::to_string(geteuid());
    // The unique_ptr closes the pipe with pclose on each return; if popen fails it holds null and
    // pclose is not called.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 4096> line{};
    if (!pipe || !std::fgets(line.data(), line.size(), pipe.get()))
        return {};
    std::string entry(line.data());
    entry.erase(entry.find_last_not_of('\n') + 1);
    // An entry reads name:password:uid:gid:comment:home:shell. Five cuts, each up to and including
    // a colon, leave "home:shell", and the return takes what stands before the next colon.
    for (int field = 0; field < 5; ++field)
        entry.erase(0, entry.find(':') + 1);
    return entry.substr(0, entry.find(':'));
}

TEST(ExecutablePath, IsTheRunningProgram) {
    const auto program = executable_path();
    EXPECT_TRUE(program.is_absolute());
    EXPECT_EQ(program.filename(), "qvx_os_test");
    EXPECT_TRUE(std::filesystem::equivalent(program, std::filesystem::path(QVX_RUN_DIR) / "../test-bin/qvx_os_test"));
}

TEST(ExecutablePath, IsReadWholeHoweverLong) {
    const auto report = fresh_folder() / "long-path-report";
    auto folder = report.parent_path();
    // Eight levels of 60 letters and a slash make 488 characters, and "/qvx_os_test" adds 12. With
    // the folder in front the path is longer than the 500 asserted below, while each name stays
    // within the usual limit of 255 bytes.
    for (int level = 0; level < 8; ++level)
        folder /= std::string(60, char('a' + level));
    std::filesystem::create_directories(folder);
    const auto copy = folder / "qvx_os_test";
    std::filesystem::copy_file(executable_path(), copy);
    ASSERT_GT(copy.string().size(), 500u);
    // Only a process started from the copy can report the long path, so the child asks for its
    // path and the parent compares the file.
    ASSERT_EQ(run({copy.string(), "--child", "report-executable", report.string()}), 0);
    EXPECT_EQ(file_text(report), copy.string());
}

// An update replaces a program's file while the program runs; the program's file is still the one of that name.
TEST(ExecutablePath, IsTheProgramsFileAfterAnUpdateReplacedIt) {
    const auto report = fresh_folder() / "updated-report";
    const auto copy = report.parent_path() / "qvx_os_test";
    std::filesystem::copy_file(executable_path(), copy);
    ASSERT_EQ(run({copy.string(), "--child", "report-executable-after-update", report.string()}), 0);
    EXPECT_EQ(file_text(report), copy.string());
}

TEST(ModulePath, FindsLoadedModulesByFileName) {
    const std::string library = "libqvx_os_" QVX_RELEASE_SERIES_TEXT "_x64.so";
    const auto found = module_path(library);
    EXPECT_TRUE(std::filesystem::equivalent(found, std::filesystem::path(QVX_RUN_DIR) / library)) << found;
    // A full path works as well as a bare file name, and the program itself counts as a module.
    EXPECT_EQ(module_path(found.string()), found);
    EXPECT_EQ(module_path("qvx_os_test"), executable_path());
}

TEST(ModulePath, IsEmptyForModulesNotLoaded) {
    EXPECT_EQ(module_path("libqvx_not_loaded.so"), std::filesystem::path());
    // The file name is that of a loaded library but the folder is not, so a path must match as a
    // whole and not just by its last part.
    EXPECT_EQ(module_path("/elsewhere/libqvx_os_" QVX_RELEASE_SERIES_TEXT "_x64.so"), std::filesystem::path());
    EXPECT_EQ(module_path(""), std::filesystem::path());
}

// The settings never go to the root or the working folder, whatever the variables hold.
TEST(SettingsFolder, IsTheUsersOwnWhereTheVariablesAreUnsetEmptyOrRelative) {
    const std::filesystem::path user_home = home_in_user_database();
    ASSERT_FALSE(user_home.empty());
    // A null entry stands for an unset variable. An absolute XDG_CONFIG_HOME wins whatever HOME
    // holds; otherwise .config is taken below an absolute HOME, and failing that below the home in
    // the user database.
    const struct {
        const char* home;
        const char* settings;
        std::filesystem::path expected;
    } cases[] = {
        {"/h/u", "/s/cfg", "/s/cfg"},
        {"/h/u", nullptr, "/h/u/.config"},
        {"/h/u", "", "/h/u/.config"},
        {"/h/u", "cfg", "/h/u/.config"},
        {"/h/u", "./cfg", "/h/u/.config"},
        {nullptr, nullptr, user_home / ".config"},
        {"", "", user_home / ".config"},
        {"", "/s/cfg", "/s/cfg"},
        {"h/u", nullptr, user_home / ".config"},
        {"./h/u", "cfg", user_home / ".config"},
        {"h/u", "/s/cfg", "/s/cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + ", " + (c.settings ? c.settings : "(unset)"));
        const ScopedVariable home("HOME", c.home);
        const ScopedVariable settings("XDG_CONFIG_HOME", c.settings);
        EXPECT_EQ(settings_folder(), c.expected);
    }
}

// Temporary files never go to the root or the working folder, whatever the variables hold.
TEST(TemporaryFolder, IsAnExistingFolderFromTheRootElseTmp) {
    const std::filesystem::path temp = fresh_folder() / "temp";
    const std::filesystem::path tmpdir = temp.parent_path() / "tmpdir";
    std::filesystem::create_directory(temp);
    std::filesystem::create_directory(tmpdir);
    const std::string file = (temp / "a-file").string();
    testing::touch(file);
    const std::string missing = (temp / "missing").string();
    // The link is an absolute path to an existing folder, so only following it shows that it leads
    // to the root.
    const std::string root_link = (temp / "root").string();
    std::filesystem::create_directory_symlink("/", root_link);
    // TEMP is tried before TMPDIR, and each must name an existing folder by an absolute path. An
    // empty expected path means that neither would do: "./temp" with TMPDIR unset gives "", for
    // example.
    const struct {
        const char* temp;
        const char* tmpdir;
        std::filesystem::path expected;
    } cases[] = {
        {temp.c_str(), tmpdir.c_str(), temp},
        {nullptr, tmpdir.c_str(), tmpdir},
        {"", tmpdir.c_str(), tmpdir},
        {"temp", tmpdir.c_str(), tmpdir},
        {"./temp", nullptr, ""},
        {missing.c_str(), tmpdir.c_str(), tmpdir},
        {file.c_str(), nullptr, ""},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"", "tmp", ""},
        // An empty folder joined with a slash names the root, where no temporary file belongs either.
        {"/", tmpdir.c_str(), tmpdir},
        {"//", nullptr, ""},
        {"/..", "/./", ""},
        {root_link.c_str(), nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.temp ? c.temp : "(unset)") + ", " + (c.tmpdir ? c.tmpdir : "(unset)"));
        const ScopedVariable temp_variable("TEMP", c.temp);
        const ScopedVariable tmpdir_variable("TMPDIR", c.tmpdir);
        EXPECT_EQ(named_temporary_folder(), c.expected);
        // The two functions differ only where no variable gives a folder: one answers an empty
        // path, the other /tmp.
        EXPECT_EQ(temporary_folder(), c.expected.empty() ? std::filesystem::path("/tmp") : c.expected);
    }
}

TEST(PrivateFolder, IsTheRegistryRootAndPrivate) {
    const auto folder = private_folder();
    EXPECT_EQ(folder, registry::root());
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: all for the
    // owner, none for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace qvx::os
