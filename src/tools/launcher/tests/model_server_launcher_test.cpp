/*
 * Tests the start and stop of a model server, both with the real program from QVX_RUN_DIR and with
 * shell scripts in its place. Tests that check a stop hold the result of start_model_server in an
 * inner scope, because leaving that scope stops the server, and look at the outcome afterwards.
 * What they share is the announcement under Metadata::GlobalInstanceID: a real server makes it,
 * while a script makes none, so a test that needs a script's start to succeed registers an entry
 * itself beforehand.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/rpc3/registry.h>
#include <qvx/tools/model_server_launcher.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <watchdog.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "cad_services_services.h"
#include "model_server_services.h"

namespace {

using quorvex::model::ModelServerComm::Metadata;
using qvx::tools::StopReport;
namespace fs = std::filesystem;

// The launcher is given only a folder, so a fake has to carry exactly this file name to be found
// there.
const std::string server_name = "quorvex.model.server_26_x64";

// Reads the registry anew at each call, so it can be asked before and after a stop; an empty text
// counts as no announcement.
bool control_announced() {
    return !qvx::rpc3::registry_read_string(Metadata::GlobalInstanceID).empty();
}

// Clears what an earlier run left under the name, so each test needs a name of its own. The folder
// stays behind after the test.
fs::path fresh_folder(const std::string& name) {
    const auto folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A folder whose server program is a shell script with `body`.
fs::path folder_with_fake_server(const std::string& name, const std::string& body) {
    const auto folder = fresh_folder(name);
    // The unnamed stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is run.
    std::ofstream(folder / server_name) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(folder / server_name, fs::perms::owner_all);
    return folder;
}

TEST(ModelServerLauncher, StartsTheServerOfAFolderWithSpacesAndStopsItAtTheEndOfTheScope) {
    const auto folder = fresh_folder("launcher folder with spaces");
    fs::create_symlink(fs::path(QVX_RUN_DIR) / server_name, folder / server_name);
    pid_t id = 0;
    // Capturing starts before the server does and ends after the scope, so it covers the stop too:
    // a stop that succeeds prints nothing even with on_standard_output.
    testing::internal::CaptureStdout();
    {
        auto server = qvx::tools::start_model_server(folder, StopReport::on_standard_output);
        EXPECT_TRUE(control_announced());
        EXPECT_TRUE(server.process().running());
        id = server.process().id();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(control_announced());
    // Signal 0 is not delivered, it only asks whether the process exists. An ended child that
    // nobody has waited for still exists, so this also shows that it was reaped.
    EXPECT_NE(::kill(id, 0), 0) << "the server process is gone";
}

TEST(ModelServerLauncher, UsesAndStopsAServerThatWasAlreadyRunning) {
    auto running = qvx::os::Process::start({(fs::path(QVX_RUN_DIR) / server_name).string()});
    // Running means whole: the project manager is announced last.
    quorvex::model::cad::ProjectManagerComm::SyncClient manager;
    manager.list_(quorvex::model::ListProjectRequest{});
    {
        auto server = qvx::tools::start_model_server(QVX_RUN_DIR, StopReport::silent);
        EXPECT_TRUE(control_announced());
        // The handle's process is the second instance, not the one that serves: the start succeeds
        // on the first one's announcement although its own child ends with 0.
        EXPECT_EQ(qvx::testing::within("the second server to end", [&] { return server.process().wait(); }), 0)
            << "the second instance ends at once";
    }
    EXPECT_EQ(qvx::testing::within("the running server to stop", [&] { return running.wait(); }), 0);
    EXPECT_FALSE(control_announced());
}

// The work's clients fail where the server they used ends; the stop that follows has nothing left to ask.
TEST(ModelServerLauncher, DoesNotWaitToStopAServerThatWasAlreadyRunningAndHasEnded) {
    // SIGKILL cannot be caught, so that server has no chance to tidy up after itself, whereas a
    // program may handle SIGTERM and end in order.
    for (const int signal : {SIGKILL, SIGSEGV, SIGTERM}) {
        SCOPED_TRACE(signal);
        auto running = qvx::os::Process::start({(fs::path(QVX_RUN_DIR) / server_name).string()});
        quorvex::model::cad::ProjectManagerComm::SyncClient manager;
        manager.list_(quorvex::model::ListProjectRequest{});
        std::chrono::steady_clock::duration stop_took{};
        {
            auto server = qvx::tools::start_model_server(QVX_RUN_DIR, StopReport::silent);
            qvx::testing::within("the second server to end", [&] { return server.process().wait(); });
            ::kill(running.id(), signal);
            qvx::testing::within("the running server to end", [&] { return running.wait(); });
            const auto stopping = std::chrono::steady_clock::now();
            // Stopped by name rather than by the end of the scope, so that the stop alone is
            // timed.
            qvx::tools::stop_model_server(server);
            stop_took = std::chrono::steady_clock::now() - stopping;
        }
        EXPECT_LT(stop_took, std::chrono::seconds(1)) << "nothing is left to stop";
    }
}

TEST(ModelServerLauncher, FailsWhenTheServerCannotStartOrEndsBeforeItServes) {
    struct Case {
        fs::path folder;
        std::string message;
    };
    // An exit code of 0 is a failure too when nothing is announced; only with another server
    // serving, as in the tests above, is it a success.
    const Case cases[] = {
        {fresh_folder("launcher_missing"), "Failed to CreateProcess model server."},
        {folder_with_fake_server("launcher_fails", "exit 3"),
         "The model server ended with exit code 3 before it served."},
        {folder_with_fake_server("launcher_no_instance", "echo 'An instance is already running.'; exit 0"),
         "The model server ended with exit code 0 before it served."},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        try {
            qvx::tools::start_model_server(c.folder, StopReport::on_standard_output);
            ADD_FAILURE() << c.folder << " started";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(11)) << c.folder;
    }
}

TEST(ModelServerLauncher, KillsAServerThatNeverAnnouncesItselfWithin10Seconds) {
    // With exec the sleep takes over the shell's process, so the id the launcher holds is the
    // sleep's own and killing it leaves no child behind. 60 s outlasts the 10 s wait.
    const auto folder = folder_with_fake_server("launcher_silent", "exec sleep 60");
    try {
        qvx::tools::start_model_server(folder, StopReport::on_standard_output);
        ADD_FAILURE() << "started";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "The model server did not announce its control service within 10 s.");
    }
}

TEST(ModelServerLauncher, ReportsAndLeavesRunningAServerThatOutlivesItsStopBy10Seconds) {
    // An announcement that leads nowhere, so the stop cannot reach the server, which runs on.
    const qvx::rpc3::RegistryEntry announced(Metadata::GlobalInstanceID,
                                             R"({"protocol":"epoxy","addr":"127.0.0.1","port":1})");
    const auto folder = folder_with_fake_server("launcher_stubborn", "exec sleep 60");
    pid_t id = 0;
    testing::internal::CaptureStdout();
    {
        auto server = qvx::tools::start_model_server(folder, StopReport::on_standard_output);
        id = server.process().id();
    }
    // Unlike a stop that succeeds, one that runs out of time writes this line, and the process id
    // was saved because the handle is gone by now.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nWaitForSingleObject returned: 0x102\n");
    EXPECT_EQ(::kill(id, 0), 0) << "the server is left running";
    ::kill(id, SIGKILL);
    ::waitpid(id, nullptr, 0);
}

// A server may outlive the program that started it, so it holds none of that program's descriptors: a pipe the
// program's caller handed down beyond the standard three reads to its end once the caller's own copies are closed.
TEST(ModelServerLauncher, AStartedServerHoldsNoPipeOfItsCaller) {
    // Registered before the start, which would otherwise wait 10 s for the script and fail.
    const qvx::rpc3::RegistryEntry announced(Metadata::GlobalInstanceID,
                                             R"({"protocol":"epoxy","addr":"127.0.0.1","port":1})");
    const auto folder = folder_with_fake_server("launcher_pipe", "exec sleep 60");
    int pipe_ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipe_ends), 0);  // inherited, as a caller's pipe is
    {
        auto server = qvx::tools::start_model_server(folder, StopReport::silent);
        ::close(pipe_ends[1]);
        ::fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
        char byte = 0;
        // A read gives 0 only once no process holds the write end. If the server held it, the
        // non-blocking read would give -1 at once instead of hanging until the sleep ends.
        EXPECT_EQ(::read(pipe_ends[0], &byte, 1), 0) << "the server holds the caller's pipe";
        ::kill(server.process().id(), SIGKILL);
        // Killed and waited for inside the scope, so the stop at its end finds no sleeping script
        // to wait out.
        server.process().wait();
    }
    ::close(pipe_ends[0]);
}

TEST(ModelServerLauncher, StopsWaitingForAServerThatFailsWhileItsStopLooksForIt) {
    // The server withdraws its announcement and fails half a second later, as a killed one does around its stop.
    std::optional<qvx::rpc3::RegistryEntry> announced(std::in_place, Metadata::GlobalInstanceID,
                                                      R"({"protocol":"epoxy","addr":"127.0.0.1","port":1})");
    const auto folder = folder_with_fake_server("launcher_failing", "sleep 0.5; exit 3");
    const auto started = std::chrono::steady_clock::now();
    {
        auto server = qvx::tools::start_model_server(folder, StopReport::silent);
        // The entry must exist for the start to succeed and be gone before the scope ends, so the
        // stop begins with no announcement and a script that still runs for up to half a second.
        announced.reset();
    }
    // 3 s leaves ample room for the script's 0.5 s, yet lies well below the 10 s a stop grants a
    // server that runs on.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST(ModelServerLauncher, FindsTheProgramAndItsFolder) {
    // This is the name of the test program itself, so renaming its build target means changing it
    // here.
    EXPECT_EQ(qvx::tools::executable_path().filename(), "qvx_model_server_launcher_test");
    EXPECT_EQ(qvx::tools::program_directory(), qvx::tools::executable_path().parent_path());
}

}  // namespace
