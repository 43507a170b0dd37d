/*
 * Starts the real model server as a child process and gives the tests short ways to reach its
 * services and its log. The constructor returns only once the FEA manager has answered a call, so
 * a test can open projects at once. A server ends by stop(), by kill() or in the destructor, and a
 * flag keeps it from being ended twice. The free functions make their own client for a call and
 * depend on a running server.
 */
#include "model_server.h"

#include <qvx/rpc3/calls.h>
#include <signal.h>

#include <exception>
#include <watchdog.h>

#include "model_server_services.h"

namespace fea_store_test {

using namespace quorvex::model;

ModelServer::ModelServer(const std::vector<std::pair<std::string, std::string>>& environment)
    : process_(qvx::os::Process::start({std::string(QVX_RUN_DIR) + "/quorvex.model.server_26_x64"},
                                       {.environment = environment})) {
    // The plug-ins are started after the control service: once the FEA manager answers, it is there.
    try {
        fea::ProjectManagerComm::SyncClient manager;
        manager.list_(ListProjectRequest{});
    } catch (...) {
        ::kill(process_.id(), SIGKILL);  // else the process's destructor would wait for a server nobody stops
        qvx::testing::within("the killed model server to end", [this] { return process_.wait(); });
        throw;
    }
}

ModelServer::~ModelServer() {
    stop();
}

void ModelServer::stop() {
    if (stopped_)
        return;
    // Set before the call, so that the destructor does not try again if stopping throws.
    stopped_ = true;
    ModelServerComm::SyncClient control;
    control.stop(StopModelServer{});
    qvx::testing::within("the model server to stop", [this] { return process_.wait(); });
}

void ModelServer::kill() {
    ::kill(process_.id(), SIGKILL);
    qvx::testing::within("the killed model server to end", [this] { return process_.wait(); });
    // Without this the destructor would ask a dead server to stop.
    stopped_ = true;
}

constexpr const char* server_program = "quorvex.model.server_26_x64";

bool server_logged(const std::string& text) {
    return qvx::testing::logged(server_program, text);
}

std::vector<std::string> server_log(const std::string& text) {
    return qvx::testing::logged_messages(server_program, text);
}

std::string open_identifier(const std::string& file_name) {
    fea::ProjectManagerComm::SyncClient manager;
    OpenProjectRequest request;
    request.filename = file_name;
    return manager.open(request).id;
}

fea::ProjectComm::SyncClient open_project(const std::string& file_name) {
    return fea::ProjectComm::SyncClient(open_identifier(file_name));
}

bool call_fails(const std::string& identifier, const std::string& method, const Bytes& request) {
    try {
        // The bytes go out as given, so a test can send requests that the typed client would not
        // build.
        qvx::rpc3::connect_to_service(identifier)->call(fea::Project::service_name, method, request);
    } catch (const std::exception&) {
        return true;
    }
    return false;
}

}  // namespace fea_store_test
