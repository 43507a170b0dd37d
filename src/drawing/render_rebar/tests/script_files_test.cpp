// Reading script files while another program changes what stands under their names.

#include "script_files.h"

#include <gtest/gtest.h>
#include <pipe_swap.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "picture_fixtures.h"

namespace {

using namespace qvx::model::cad::testing;

TEST(ScriptFiles, NeverWaitForAWriterWhenAPipeTakesTheScriptsName) {
    const auto script = empty_folder("script_files") / "hook.lua";
    const std::string text = "addRect(0, 0, 1, 1)";
    const auto met = qvx::testing::read_while_a_pipe_takes_the_name(script, text, [&] {
        const auto read = qvx::model::cad::read_script(script);
        return !read || read->text == text;
    });
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << "a text that is not the script's was read";
}

// A script file of gigabytes (a damaged one) was read whole, as memory lasted. One past the bound is none.
TEST(ScriptFiles, TooLargeToBeReadAreNone) {
    const auto script = empty_folder("script_files_too_large") / "hook.lua";
    for (const std::uintmax_t size : {(std::uintmax_t(16) << 20) + 1, std::uintmax_t(8) << 30}) {
        SCOPED_TRACE(size);
        std::ofstream(script) << "addRect(0, 0, 1, 1)";
        std::filesystem::resize_file(script, size);
        EXPECT_EQ(qvx::model::cad::read_script(script), nullptr);
    }
}

}  // namespace
