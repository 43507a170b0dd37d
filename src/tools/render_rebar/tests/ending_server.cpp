// A model server that opens every project as "quorvex.model.cad.Project:0" and ends, as a crash would, in the first
// call of that project: to a client, a server that ended while it answered a call.

#include <bond/comm/server.h>
#include <qvx/rpc3/calls.h>
#include <qvx/rpc3/registry.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "cad_services_services.h"
#include "model_server_services.h"

int main() {
    using namespace quorvex::model;
    const std::string project = cad::ProjectComm::Metadata::GlobalInstanceID + ":0";
    bond::comm::MethodTable manager{{"open", [&project](std::span<const std::uint8_t>) {
                                         OpenProjectResponse response;
                                         response.id = project;
                                         return qvx::rpc3::to_payload(response);
                                     }}};
    const bond::comm::Method end = [](std::span<const std::uint8_t>) -> bond::comm::Blob { std::_Exit(3); };
    bond::comm::Server server("127.0.0.1", 0,
                              {{cad::ProjectManager::service_name, manager},
                               {cad::Project::service_name, {{"list_revisions", end}}},
                               {ModelServer::service_name, {{"stop", end}}}});
    const std::string text =
        R"({"protocol": "epoxy", "addr": "127.0.0.1", "port": )" + std::to_string(server.port()) + "}";
    const qvx::rpc3::RegistryEntry announced_project(project, text);
    const qvx::rpc3::RegistryEntry announced_manager(cad::ProjectManagerComm::Metadata::GlobalInstanceID, text);
    const qvx::rpc3::RegistryEntry announced_control(ModelServerComm::Metadata::GlobalInstanceID, text);
    std::this_thread::sleep_for(std::chrono::seconds(30));
    return 4;
}
