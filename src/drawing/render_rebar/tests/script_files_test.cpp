// Reading script files while another program changes what stands under their names.

#include "script_files.h"

#include <gtest/gtest.h>
#include <pipe_swap.h>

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

}  // namespace
