#include "qvx/tools/model_server_launcher.h"

#include <qvx/app/single_instance_name.h>
#include <qvx/environment/environment.h>
#include <qvx/log/record.h>
#include <qvx/os/file_lock.h>
#include <qvx/os/named_mutex.h>
#include <qvx/os/paths.h>
#include <qvx/os/registry.h>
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
// A stop asks the control service for 10 s at most and waits 10 s at most for the end.
constexpr auto stop_wait_limit = std::chrono::seconds(30);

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

// The file whose lock the programs using the server share, beside the server's registry value; a leading "."
// keeps it apart from the values.
std::filesystem::path users_lock_path() {
    const auto value = qvx::os::registry::value_path(qvx::rpc3::registry_key, Metadata::GlobalInstanceID);
    return value.parent_path() / ("." + value.filename().string() + ".users");
}

// A share of the users' lock, taken once no other program is stopping the server. Nothing where the lock file
// cannot be made: the server then cannot announce itself either, and its start tells why.
std::optional<qvx::os::SharedFileLock> join_server_users() {
    std::optional<qvx::os::SharedFileLock> users;
    try {
        qvx::rpc3::make_registry_folders(Metadata::GlobalInstanceID);
        users = qvx::os::SharedFileLock::try_acquire_for(users_lock_path(), stop_wait_limit);
    } catch (const std::exception& error) {
        QVX_LOG(2) << L"The model server's users cannot be counted: " << error.what();
        return std::nullopt;
    }
    if (!users)
        throw std::runtime_error("Another program has been stopping the model server for 30 s.");
    return users;
}

// Waits until the model server that holds the single-instance mutex has ended; false when `limit` passes first.
bool wait_for_instance_end(Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    const auto mutex = qvx::os::NamedMutex::lock_file(qvx::app::model_server_mutex_name());
    while (qvx::os::FileLock::is_held(mutex)) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll_interval);
    }
    return true;
}

// Asks the announced model server to stop; logs why where it cannot.
void ask_to_stop(qvx::os::Process& process) noexcept {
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
}

// Waits until the started process has ended; false when `limit` passes first. A process that was still starting
// when the instance it found was asked to stop takes the instance itself once that one has ended: it is then asked
// too, as the instance now announced under another token than `asked`.
bool wait_for_end_of_started(qvx::os::Process& process, std::string asked, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (process.running()) {
        const std::string announced = qvx::rpc3::registry_read_instance_token(Metadata::GlobalInstanceID);
        if (!announced.empty() && announced != asked) {
            ask_to_stop(process);
            asked = announced;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll_interval);
    }
    return true;
}

}  // namespace

std::filesystem::path executable_path() {
    return qvx::os::executable_path();
}

std::filesystem::path program_directory() {
    return qvx::app::executable_directory();
}

ModelServerProcess::ModelServerProcess(qvx::os::Process process, StopReport report,
                                       std::optional<qvx::os::SharedFileLock> users)
    : process_(std::move(process)), report_(report), users_(std::move(users)) {}

ModelServerProcess::~ModelServerProcess() {
    stop_model_server(*this);
}

ModelServerProcess start_model_server(StopReport report) {
    return start_model_server(program_directory(), report);
}

ModelServerProcess start_model_server(const std::filesystem::path& folder, StopReport report) {
    const auto program = folder / ("quorvex.model.server_" QVX_RELEASE_SERIES "_x64");
    // Taken first, so that no program that ends meanwhile stops the server this one is about to use.
    std::optional<qvx::os::SharedFileLock> users = join_server_users();
    std::optional<qvx::os::Process> process;
    try {
        // The server gets no output of this program's: it may serve other programs after this one has ended.
        qvx::os::ProcessOptions options;
        options.own_standard_files = true;
        process.emplace(qvx::os::Process::start({program.string()}, options));
    } catch (const std::system_error&) {
        throw std::runtime_error("Failed to CreateProcess model server.");
    }
    wait_until_served(*process);
    return ModelServerProcess(std::move(*process), report, std::move(users));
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
    // Held alone until the server has ended, so that no program starts to use it meanwhile.
    std::optional<qvx::os::SharedFileLock> users = std::move(server.users_);
    if (failed(process))
        return;
    if (users && !users->try_hold_alone()) {
        // Another program uses the server; the last of them stops it.
        process.detach();
        return;
    }
    const std::string asked = qvx::rpc3::registry_read_instance_token(Metadata::GlobalInstanceID);
    ask_to_stop(process);
    if (!wait_for_end_of_started(process, asked, wait_limit)) {
        if (server.report_ == StopReport::on_standard_output)
            std::cout << "\nWaitForSingleObject returned: 0x" << std::hex << 0x102 << std::dec << "\n";
        process.detach();
    } else {
        // Where the started process found another instance, that one is ended too before new programs start.
        try {
            wait_for_instance_end(wait_limit);
        } catch (const std::exception& error) {
            QVX_LOG(2) << L"The end of the model server cannot be told: " << error.what();
        }
    }
}

}  // namespace qvx::tools
