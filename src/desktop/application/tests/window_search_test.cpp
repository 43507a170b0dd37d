// The search for the window of another process that shows a document, on a desktop whose window manager
// the test plays.

#include <gtest/gtest.h>
#include <qvx/os/process.h>
#include <qvx/qt/application.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "x11_desktop.h"

namespace {

using namespace std::chrono_literals;

class WindowSearchTest : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse, so the server is up before the
    // window manager starts and outlives it.
    qvx::desktop_test::PrivateXServer server_;
    qvx::desktop_test::FakeWindowManager window_manager_;
    // Another process of the program "sleep", whose windows the test makes in its name.
    qvx::os::Process other_ = qvx::os::Process::start({"sleep", "60"});

    // This body runs before the members are destroyed, so other_ still knows its id; the signal
    // ends the process instead of leaving it to sleep out its 60 seconds.
    ~WindowSearchTest() override { ::kill(other_.id(), SIGTERM); }
};

TEST_F(WindowSearchTest, FindsTheWindowOfAnotherProcessThatShowsTheWholeFile) {
    // Two near misses come before the match: this one has the right process but a path one
    // character too long, the next the right path but the test's own process id.
    window_manager_.add_client("Sleep - [/work/a.dat2]", other_.id(), false);
    window_manager_.add_client("Sleep - [/work/a.dat]", ::getpid(), false);
    const std::uint32_t shown = window_manager_.add_client("Sleep - [/work/a.dat] *", other_.id(), false);

    EXPECT_EQ(QVX_QT_Application::findWindow("sleep", "/work/a.dat"), shown) << "not the own process's window";
    EXPECT_EQ(QVX_QT_Application::findWindow("SLEEP", "/work/a.dat"), shown) << "program names ignore case";
    // Every title above contains "/work/a.da", so a plain substring search would find a window
    // here; 0 means none.
    EXPECT_EQ(QVX_QT_Application::findWindow("sleep", "/work/a.da"), 0u) << "the path must end where it ends";
    EXPECT_EQ(QVX_QT_Application::findWindow("sleep", "/Work/a.dat"), 0u);
    EXPECT_EQ(QVX_QT_Application::findWindow("editor", "/work/a.dat"), 0u) << "another program's document";
    EXPECT_TRUE(window_manager_.requests(100ms).activated.empty()) << "a search activates nothing";
}

TEST_F(WindowSearchTest, RestoresAndActivatesTheWindowFound) {
    const std::uint32_t shown = window_manager_.add_client("Sleep - [/work/b.dat]", other_.id(), true);
    EXPECT_EQ(QVX_QT_Application::findAndactivateWindow("sleep", "/work/b.dat"), shown);
    const auto requests = window_manager_.requests(300ms);
    EXPECT_EQ(requests.mapped, std::vector<std::uint32_t>{shown});
    EXPECT_EQ(requests.activated, std::vector<std::uint32_t>{shown});

    EXPECT_EQ(QVX_QT_Application::findAndactivateWindow("sleep", "/work/none.dat"), 0u);
    EXPECT_TRUE(window_manager_.requests(100ms).activated.empty());
}

// Whether `process` runs `program`, waiting a while for it to get there.
bool runs(pid_t process, const std::filesystem::path& program) {
    const std::filesystem::path link = "/proc/" + std::to_string(process) + "/exe";
    // At most 1000 tries 10 ms apart, so the wait gives up after about ten seconds.
    for (int tries = 0; tries < 1000; ++tries) {
        std::error_code error;
        // With an error code, a failed read gives an empty path instead of throwing, so it counts
        // as not there yet and is tried again.
        if (std::filesystem::read_symlink(link, error) == program) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// An update may replace a program's file while the program runs; its windows still belong to the program.
TEST_F(WindowSearchTest, FindsTheWindowOfAProgramReplacedWhileItRuns) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qvx_window_search_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "beamtool";
    std::filesystem::copy_file("/bin/sleep", program, std::filesystem::copy_options::overwrite_existing);
    qvx::os::Process running = qvx::os::Process::start({program.string(), "60"});
    // The program must be running before its file is removed, or the start could find no file or
    // the new one.
    ASSERT_TRUE(runs(running.id(), program));
    // Removing first gives the copy a file of its own; Linux then shows the running process's exe
    // link with " (deleted)" after the path, which the search has to see past.
    std::filesystem::remove(program);
    std::filesystem::copy_file("/bin/sleep", program);

    const std::uint32_t shown = window_manager_.add_client("Beam Tool - [/work/c.dat]", running.id(), false);
    EXPECT_EQ(QVX_QT_Application::findWindow("beamtool", "/work/c.dat"), shown);
    EXPECT_EQ(QVX_QT_Application::findWindow("beamtool (deleted)", "/work/c.dat"), 0u);
    ::kill(running.id(), SIGTERM);
    std::filesystem::remove_all(folder);
}

}  // namespace
