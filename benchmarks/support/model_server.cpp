#include "qvx/bench/model_server.h"

#include <bond/comm/error.h>
#include <qvx/os/process.h>
#include <qvx/rpc3/calls.h>
#include <qvx/rpc3/registry.h>
#include <qvx/tools/model_server_launcher.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "model_server_services.h"
#include "qvx/bench/scratch_folder.h"
#include "qvx/bench/side_by_side.h"

namespace qvx::bench {
namespace {

namespace fs = std::filesystem;

/// The lines of the server's logs in `folder` that say why a method failed: the client of a method that failed
/// for any other reason than its own error gets no message.
std::string failures_logged(const fs::path& folder) {
    std::string failures;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".log") {
            continue;
        }
        std::ifstream log(entry.path());
        for (std::string line; std::getline(log, line);) {
            if (const auto at = line.find("Service "); at != std::string::npos && line.find(" failed: ") != line.npos) {
                failures += "\n  " + line.substr(at);
            }
        }
    }
    return failures;
}

/// What a call to the server that threw says.
std::string what_failed(const std::exception& error) {
    std::string what = error.what();
    if (const auto* answer = dynamic_cast<const bond::comm::CommException*>(&error); answer && what.empty()) {
        what = answer->code() == static_cast<std::int32_t>(bond::comm::ErrorCode::INTERNAL_SERVER_ERROR)
                   ? "a call failed in the server, which answers no message for it"
                   : "a call was answered with error " + std::to_string(answer->code()) + " and no message";
    }
    return what;
}

qvx::os::Process start_server() {
    std::vector<std::string> arguments(1, QVX_RUN_DIR);
    arguments.front() += "/quorvex.model.server_26_x64";
    return qvx::os::Process::start(arguments);
}

/// The server of a run, in its folder. The server is stopped, and the folder removed, when this goes, also
/// when the program ends through fail() or exit(): a server left running would hold the folder, the project
/// files and the output of whatever started the benchmark.
class ServerRun {
  public:
    ServerRun() : server_(start_server()) {}
    ~ServerRun() { stop(); }
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    qvx::os::Process& process() { return server_; }

    /// Stops the server, if it still runs: one that ended of itself is never announced again, and a call to it
    /// would wait for it for good.
    void stop() {
        if (!server_.running()) {
            return;
        }
        try {
            // The control service is announced before the services the work waited for, so a server that has
            // ended since is reported, not awaited.
            quorvex::model::ModelServerComm::SyncClient control(
                quorvex::model::ModelServerComm::Metadata::GlobalInstanceID, qvx::rpc3::named_service_wait);
            control.stop(quorvex::model::StopModelServer{});
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s could not stop its model server: %s\n", this_benchmark().c_str(), error.what());
            ::kill(server_.id(), SIGTERM);
        }
        server_.wait();
    }

  private:
    qvx::os::Process server_;
};

/// The folder and the server of the run under way. A static, so that exit() ends them too, the server first.
struct Run {
    ScratchFolder folder{"qvx-bench"};
    std::optional<ServerRun> server;
};

std::optional<Run>& run_under_way() {
    static std::optional<Run> run;
    return run;
}

}  // namespace

bool with_model_server(const std::vector<std::string>& services,
                       const std::function<bool(const std::filesystem::path& folder)>& work) {
    Run& run = run_under_way().emplace();
    if (!run.folder.made()) {
        fail(this_benchmark() + ": no temporary folder for the model server's files");
    }
    setenv("XDG_RUNTIME_DIR", run.folder.path().c_str(), 1);
    setenv("TEMP", run.folder.path().c_str(), 1);
    run.server.emplace();
    std::string failure;
    bool result = false;
    try {
        for (const std::string& service : services) {
            qvx::tools::wait_for_service(run.server->process(), service);
        }
        result = work(run.folder.path());
    } catch (const std::exception& error) {
        failure = what_failed(error);
    }
    run.server.reset();  // the server's log is whole once it has ended
    if (!failure.empty()) {
        failure += failures_logged(run.folder.path());
    }
    run_under_way().reset();
    if (!failure.empty()) {
        fail(this_benchmark() + ": " + failure);
    }
    return result;
}

void expect_model_service(const std::string& service) {
    if (!run_under_way() || !run_under_way()->server) {
        throw std::logic_error("expect_model_service is called outside the work of with_model_server");
    }
    qvx::os::Process& server = run_under_way()->server->process();
    if (!server.running()) {
        throw std::runtime_error("The model server ended with exit code " + std::to_string(*server.exit_code()) +
                                 " while the work was under way.");
    }
    if (qvx::rpc3::registry_read_string(service).empty()) {
        throw std::runtime_error("The model server no longer announces " + service + ".");
    }
}

}  // namespace qvx::bench
