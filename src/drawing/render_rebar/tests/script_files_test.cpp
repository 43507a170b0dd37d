// Reading script files while another program changes what stands under their names.

#include "script_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "picture_fixtures.h"

namespace {

using namespace qvx::model::cad::testing;
namespace fs = std::filesystem;

// Puts a script and a named pipe under `name` by turns, each by one rename, until `stop` is set. The pipe is
// always the same one, kept under `pipe` as well, so that a reader waiting on it can be let go.
void swap_script_and_pipe(const fs::path& name, const fs::path& pipe, const std::atomic<bool>& stop) {
    const fs::path next = name.string() + ".next";
    while (!stop) {
        write_file(next, "addRect(0, 0, 1, 1)");
        fs::rename(next, name);
        fs::create_hard_link(pipe, next);
        fs::rename(next, name);
    }
}

TEST(ScriptFiles, NeverWaitForAWriterWhenAPipeTakesTheScriptsName) {
    const auto folder = empty_folder("script_files");
    const fs::path script = folder / "hook.lua";
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    write_file(script, "addRect(0, 0, 1, 1)");
    std::atomic<bool> stop = false;
    std::thread swapper(swap_script_and_pipe, script, pipe, std::cref(stop));
    auto reading = std::async(std::launch::async, [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            const auto read = qvx::model::cad::read_script(script);
            if (read && read->text != "addRect(0, 0, 1, 1)")
                return false;
        }
        return true;
    });
    const bool finished = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    stop = true;
    swapper.join();
    if (!finished) {
        ADD_FAILURE() << "waited for a writer on the pipe";
        // A writer that comes and goes lets the waiting reader on.
        while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    }
    EXPECT_TRUE(reading.get()) << "a text that is not the script's was read";
}

}  // namespace
