// A model server that opens every project as "quorvex.model.cad.Project:0", answers the calls of the CAD benchmark
// as the store would, and fails the one that QVX_FAILING_CALL names as the store fails a call: it logs why, and
// answers an internal error without a message. It ends when it is asked to stop.

#include <bond/comm/server.h>
#include <qvx/log/model_server_log.h>
#include <qvx/rpc3/calls.h>
#include <qvx/rpc3/registry.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "cad_services_services.h"
#include "model_server_services.h"

namespace {

using namespace quorvex::model;

constexpr int stored_id = 1;
constexpr auto poll_interval = std::chrono::milliseconds(20);
constexpr auto longest_run = std::chrono::seconds(120);

// Logs the failure of `method` in a record as the server writes it, and then one of another program's project
// failing beside it, then fails the call.
[[noreturn]] void fail(const std::string& service, const std::string& method) {
    const std::string reason = "attempt to write a readonly database";
    std::ofstream log(qvx::log::model_server_log(), std::ios::app);
    log << "     1 | 2026-01-01 00:00:00.000000 | 0x0000000000000001 | 3 | Service " << service << ": " << method
        << " failed: " << reason << "\n";
    log << "     2 | 2026-01-01 00:00:00.000001 | 0x0000000000000002 | 3 | Service "
        << cad::ProjectComm::Metadata::GlobalInstanceID << ":10: " << method << " failed: another program's reason\n";
    log.close();
    throw std::runtime_error(reason);
}

template <class Reply>
bond::comm::Method answer(const std::string& service, const std::string& method, Reply reply) {
    return [service, method, reply](std::span<const std::uint8_t>) {
        const char* failing = std::getenv("QVX_FAILING_CALL");
        if (failing && method == failing)
            fail(service, method);
        return qvx::rpc3::to_payload(reply);
    };
}

template <class Ref>
Ref stored() {
    Ref ref;
    ref.id = stored_id;
    return ref;
}

}  // namespace

int main() {
    const std::string project = cad::ProjectComm::Metadata::GlobalInstanceID + ":0";
    OpenProjectResponse opened;
    opened.id = project;
    std::atomic<bool> stopped = false;
    const bond::comm::Method stop = [&stopped](std::span<const std::uint8_t>) {
        stopped = true;
        return qvx::rpc3::to_payload(quorvex::GenericReply{});
    };
    bond::comm::Server server(
        "127.0.0.1", 0,
        {{cad::ProjectManager::service_name, {{"open", answer(cad::ProjectManager::service_name, "open", opened)}}},
         {cad::Project::service_name,
          {{"clear", answer(project, "clear", quorvex::GenericReply{})},
           {"create_sheet", answer(project, "create_sheet", stored<cad::SheetRef>())},
           {"create_revision", answer(project, "create_revision", stored<cad::RevisionRef>())},
           {"create_material", answer(project, "create_material", stored<cad::MaterialRef>())},
           {"add_rebar", answer(project, "add_rebar", quorvex::GenericReply{})}}},
         {ModelServer::service_name, {{"stop", stop}}}});
    const std::string text =
        R"({"protocol": "epoxy", "addr": "127.0.0.1", "port": )" + std::to_string(server.port()) + "}";
    const qvx::rpc3::RegistryEntry announced_project(project, text);
    const qvx::rpc3::RegistryEntry announced_manager(cad::ProjectManagerComm::Metadata::GlobalInstanceID, text);
    const qvx::rpc3::RegistryEntry announced_control(ModelServerComm::Metadata::GlobalInstanceID, text);
    const auto deadline = std::chrono::steady_clock::now() + longest_run;
    while (!stopped && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(poll_interval);
    return 0;
}
