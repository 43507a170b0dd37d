// The search for the window of another process that shows a document, on a desktop whose window manager
// the test plays.

#include <gtest/gtest.h>
#include <qvx/os/process.h>
#include <qvx/qt/application.h>
#include <unistd.h>

#include <optional>

#include "x11_desktop.h"

namespace {

using namespace std::chrono_literals;

class WindowSearchTest : public ::testing::Test {
  protected:
    qvx::desktop_test::PrivateXServer server_;
    qvx::desktop_test::FakeWindowManager window_manager_;
    // Another process of the program "sleep", whose windows the test makes in its name.
    qvx::os::Process other_ = qvx::os::Process::start({"sleep", "60"});

    ~WindowSearchTest() override { ::kill(other_.id(), SIGTERM); }
};

TEST_F(WindowSearchTest, FindsTheWindowOfAnotherProcessThatShowsTheWholeFile) {
    window_manager_.add_client("Sleep - [/work/a.dat2]", other_.id(), false);
    window_manager_.add_client("Sleep - [/work/a.dat]", ::getpid(), false);
    const std::uint32_t shown = window_manager_.add_client("Sleep - [/work/a.dat] *", other_.id(), false);

    EXPECT_EQ(QVX_QT_Application::findWindow("sleep", "/work/a.dat"), shown) << "not the own process's window";
    EXPECT_EQ(QVX_QT_Application::findWindow("SLEEP", "/work/a.dat"), shown) << "program names ignore case";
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

}  // namespace
