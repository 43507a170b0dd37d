// The tray icon's "Exit" chosen as the user does: a right click on the icon in a system tray, then a click on
// the menu's entry. The server ends as a remote stop ends it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/os/process.h>
#include <qvx/rpc3/registry.h>
#include <system_tray.h>
#include <test_files.h>
#include <watchdog.h>
#include <x11_desktop.h>

#include <signal.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string server_program = "quorvex.model.server_26_x64";

// The server's log records from the first of `records` on, of those in `records`, in the order they were made.
std::vector<std::string> records_among(const std::vector<std::string>& records) {
    std::vector<std::string> found;
    for (const std::string& message : qvx::testing::logged_messages(server_program, "")) {
        for (const std::string& record : records) {
            if (message == record)
                found.push_back(message);
        }
    }
    return found;
}

// Kills the server where the test fails before it has ended, so that the test does not wait for it.
struct KilledUnlessEnded {
    qvx::os::Process& server;
    ~KilledUnlessEnded() {
        if (!server.exit_code())
            ::kill(server.id(), SIGKILL);
    }
};

TEST(TrayIcon, ExitFromItsMenuEndsTheServerInOrder) {
    const qvx::desktop_test::PrivateXServer display;
    qvx::desktop_test::FakeSystemTray tray;
    // The tests run on Qt's offscreen platform, which shows no tray icon. The icon's window needs no OpenGL: without
    // it the server never loads Mesa's driver, which keeps a block for good and is unloaded at exit, where the
    // sanitizer build's leak checker would report that block under no module it can be told to pass over.
    auto server = qvx::os::Process::start(
        {std::string(QVX_RUN_DIR) + "/" + server_program},
        {.environment = {{"QT_QPA_PLATFORM", "xcb"}, {"QT_XCB_GL_INTEGRATION", "none"}}});
    const KilledUnlessEnded guard{server};
    const std::uint32_t icon = tray.docked_icon(qvx::testing::patience);
    ASSERT_TRUE(qvx::testing::logged(server_program, "Enter main loop..."));
    EXPECT_NE(qvx::rpc3::registry_read_string("quorvex.model.ModelServer"), "");

    tray.click(icon, 3);
    tray.click(tray.shown_popup(qvx::testing::patience), 1);

    EXPECT_EQ(qvx::testing::within("the server to end after Exit", [&server] { return server.wait(); }), 0);
    EXPECT_EQ(qvx::rpc3::registry_read_string("quorvex.model.ModelServer"), "");
    const std::vector<std::string> ending = {"Enter main loop...", "Stopping...",       "Stopping services...",
                                             "Destroying services...", "Unloading plugins...", "Services stopped.",
                                             "Stopped."};
    EXPECT_EQ(records_among(ending), ending);
    EXPECT_THAT(qvx::testing::logged_messages(server_program, "stop requested"), testing::IsEmpty());
}

}  // namespace
