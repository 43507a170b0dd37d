// Script files as the runners read them: only a regular file is read, so nothing at its name can hold a run.

#include <gtest/gtest.h>
#include <pipe_swap.h>
#include <test_files.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "qvx/lua/state.h"

namespace {

// An attempt counts as answered when the script ran or was refused with one of two known errors.
// Any other error, or a read that reports success without running the script, fails the test.
TEST(ScriptFiles, RunWithoutWaitingAtAPipeThatTakesTheirName) {
    qvx::lua::State state;
    const auto file = qvx::testing::fresh_folder("lua_script_pipe") / "script.lua";
    const std::string refusals[] = {"cannot read " + file.string() + ": not a regular file",
                                    "cannot read " + file.string() + ": it was replaced while it was read"};
    const auto reading = qvx::testing::read_while_a_pipe_takes_the_name(file, "ran = true", [&] {
        // Cleared before each attempt, so that a value set by an earlier one is not taken for this
        // one's.
        lua_pushnil(state);
        lua_setglobal(state, "ran");
        const std::string error = qvx::lua::run_file(state, file);
        lua_getglobal(state, "ran");
        const bool ran = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        // Without an error the script must have set `ran`; with one, the text must equal a refusal
        // exactly.
        return error.empty() ? ran : std::find(std::begin(refusals), std::end(refusals), error) != std::end(refusals);
    });
    EXPECT_FALSE(reading.waited);
    EXPECT_TRUE(reading.all_answered);
}

TEST(ScriptFiles, NameWhatStandsWhereAScriptCannotBeRead) {
    qvx::lua::State state;
    const auto folder = qvx::testing::fresh_folder("lua_script_kinds");
    std::filesystem::create_directories(folder / "folder.lua");
    // The link itself is harmless to read, so the refusal has to come from what it leads to.
    std::filesystem::create_symlink("/dev/null", folder / "device.lua");
    // Opening a pipe for reading would normally wait for a writer. The mode lets its owner read
    // it, so permissions are not what refuses it.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "pipe", folder / "linked pipe.lua");
    const int listening = qvx::testing::bound_socket(folder / "socket.lua");
    ASSERT_GE(listening, 0);
    // The first three errors name the kind of file, the last two are the system's own texts.
    const struct {
        const char* name;
        std::string error;
    } cases[] = {
        {"device.lua", "not a regular file"},
        {"linked pipe.lua", "not a regular file"},
        {"socket.lua", "not a regular file"},
        {"folder.lua", "Is a directory"},
        {"missing.lua", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = qvx::lua::run_file(state, folder / c.name);
        EXPECT_NE(error.find((folder / c.name).string() + ": " + c.error), std::string::npos) << error;
    }
    ::close(listening);
}

TEST(ScriptFiles, KeepTheirNameAndLinesAndSkipAFirstLineOfHash) {
    qvx::lua::State state;
    const auto file = qvx::testing::fresh_folder("lua_script_lines") / "lines.lua";
    std::ofstream(file) << "#!/usr/bin/env luajit\nlocal x = 1\nerror('stop here')\n";
    const std::string error = qvx::lua::run_file(state, file);
    const std::string line = ":3: stop here";
    ASSERT_TRUE(error.ends_with(line)) << error;
    // Lua names a script by the end of a long path, "..." standing for the folders it leaves out in front.
    const std::string named = error.substr(0, error.size() - line.size());
    // For a shortened name, substr(3) drops the three dots, and the rest must be the end of the
    // real path.
    EXPECT_TRUE(named == file.string() || (named.starts_with("...") && file.string().ends_with(named.substr(3)) &&
                                           named.ends_with("/lines.lua")))
        << error;
}

}  // namespace
