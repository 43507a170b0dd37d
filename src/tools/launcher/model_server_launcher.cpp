#include "qvx/tools/model_server_launcher.h"

#include <qvx/environment/environment.h>
#include <qvx/log/record.h>
#include <qvx/os/paths.h>
#include <qvx/rpc3/calls.h>
#include <qvx/rpc3/registry.h>
#include <signal.h>

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "model_server_services.h"

namespace qvx::tools {

namespace {

using Clock = std::chrono::steady_clock;
using quorvex::model::ModelServerComm::Metadata;

constexpr auto wait_limit = std::chrono::seconds(10);
constexpr auto poll_interval = std::chrono::milliseconds(5);
// The server loads its plug-ins after it announces its control service; that takes well under a second.
constexpr auto service_wait_limit = std::chrono::seconds(30);

bool control_service_announced() {
    return !qvx::rpc3::registry_read_string(Metadata::GlobalInstanceID).empty();
}

bool failed(qvx::os::Process& process) {
    return !process.running() && *process.exit_code() != 0;
}

// Waits until the control service is announced; false when `limit` passes first, or when `server` is given and
// has ended meanwhile: a server that failed has no control service to ask, and one that found another instance
// running has nothing left to ask once that instance's announcement has gone.
bool wait_for_control_service(Clock::duration limit, qvx::os::Process* server = nullptr) {
    const auto deadline = Clock::now() + limit;
    while (!control_service_announced()) {
        if (Clock::now() >= deadline || (server && !server->running()))
            return false;
        std::this_thread::sleep_for(poll_interval);
    }
    return true;
}

// Waits until the process has ended; false when `limit` passes first.
bool wait_for_end(qvx::os::Process& process, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (process.running()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll_interval);
    }
    return true;
}

// Waits until the started server serves, or has ended because another instance already serves.
void wait_until_served(qvx::os::Process& process) {
    const auto deadline = Clock::now() + wait_limit;
    while (!control_service_announced()) {
        if (!process.running()) {
            const int code = *process.exit_code();
            if (code == 0 && wait_for_control_service(deadline - Clock::now()))
                return;
            throw std::runtime_error("The model server ended with exit code " + std::to_string(code) +
                                     " before it served.");
        }
        if (Clock::now() >= deadline) {
            ::kill(process.id(), SIGKILL);
            process.wait();
            throw std::runtime_error("The model server did not announce its control service within 10 s.");
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

}  // namespace

std::filesystem::path executable_path() {
    return qvx::os::executable_path();
}

std::filesystem::path program_directory() {
    return qvx::app::executable_directory();
}

ModelServerProcess::ModelServerProcess(qvx::os::Process process, StopReport report)
    : process_(std::move(process)), report_(report) {}

ModelServerProcess::~ModelServerProcess() {
    stop_model_server(*this);
}

ModelServerProcess start_model_server(StopReport report) {
    return start_model_server(program_directory(), report);
}

ModelServerProcess start_model_server(const std::filesystem::path& folder, StopReport report) {
    const auto program = folder / ("quorvex.model.server_" QVX_RELEASE_SERIES "_x64");
    std::optional<qvx::os::Process> process;
    try {
        process.emplace(qvx::os::Process::start({program.string()}));
    } catch (const std::system_error&) {
        throw std::runtime_error("Failed to CreateProcess model server.");
    }
    wait_until_served(*process);
    return ModelServerProcess(std::move(*process), report);
}

void wait_for_service(ModelServerProcess& server, const std::string& identifier) {
    wait_for_service(server.process(), identifier);
}

void wait_for_service(qvx::os::Process& server, const std::string& identifier) {
    const auto deadline = Clock::now() + service_wait_limit;
    while (qvx::rpc3::registry_read_string(identifier).empty()) {
        if (failed(server))
            throw std::runtime_error("The model server ended with exit code " + std::to_string(*server.exit_code()) +
                                     " before it served " + identifier + ".");
        if (Clock::now() >= deadline)
            throw std::runtime_error("The model server did not serve " + identifier + " within 30 s.");
        std::this_thread::sleep_for(poll_interval);
    }
}

void stop_model_server(ModelServerProcess& server) noexcept {
    if (!server.process_)
        return;
    auto process = std::move(*server.process_);
    server.process_.reset();
    if (failed(process))
        return;
    try {
        // A server killed a moment ago may still have been running when it was asked above.
        if (wait_for_control_service(wait_limit, &process)) {
            // Announced a moment ago: a server that has ended since is not awaited.
            quorvex::model::ModelServerComm::SyncClient control(Metadata::GlobalInstanceID,
                                                                qvx::rpc3::named_service_wait);
            control.stop(quorvex::model::StopModelServer{});
        } else {
            QVX_LOG(2) << L"The model server's control service is not announced; it is not stopped.";
        }
    } catch (const std::exception& error) {
        QVX_LOG(2) << L"The model server could not be stopped: " << error.what();
    }
    if (!wait_for_end(process, wait_limit)) {
        if (server.report_ == StopReport::on_standard_output)
            std::cout << "\nWaitForSingleObject returned: 0x" << std::hex << 0x102 << std::dec << "\n";
        process.detach();
    }
}

}  // namespace qvx::tools
