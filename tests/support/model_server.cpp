/*
 * Runs the model server as a child process and gives tests short ways to put data into it. The
 * constructor returns only after the project manager has answered a list request, so the free
 * functions, which connect with clients of their own, need a live ModelServer first. A project is
 * reached in two steps: the manager opens the file and returns an identifier, and the project
 * client connects by that identifier.
 */
#include "model_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <watchdog.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "model_server_services.h"

namespace cad_store_test {

using namespace quorvex::model;

ModelServer::ModelServer(const std::vector<std::pair<std::string, std::string>>& environment)
    : process_(qvx::os::Process::start({std::string(QVX_RUN_DIR) + "/quorvex.model.server_26_x64"},
                                       {.environment = environment})) {
    // The project manager is announced last: once it answers, the server is whole.
    try {
        cad::ProjectManagerComm::SyncClient manager;
        manager.list_(ListProjectRequest{});
    } catch (...) {
        kill();  // else the process's destructor would wait for a server that nobody stops
        throw;
    }
}

ModelServer::~ModelServer() {
    if (!killed_) {
        ModelServerComm::SyncClient control;
        control.stop(StopModelServer{});
        qvx::testing::within("the model server to stop", [this] { return process_.wait(); });
    }
}

void ModelServer::kill() {
    ::kill(process_.id(), SIGKILL);
    qvx::testing::within("the killed model server to end", [this] { return process_.wait(); });
    // Tells the destructor to send no stop request, which a dead server could not answer.
    killed_ = true;
}

void ModelServer::halt() {
    ::kill(process_.id(), SIGSTOP);
    // The signal stops the server's threads one by one; its parent is told once all of them are.
    int status = 0;
    // WUNTRACED makes waitpid report a stopped child; without it the call would block until the
    // server ended. A signal that interrupts the wait only repeats it. The stopped server cannot
    // answer the destructor's stop request, so call kill() before the object ends: SIGKILL also
    // ends a stopped process.
    while (::waitpid(process_.id(), &status, WUNTRACED) < 0 && errno == EINTR) {
    }
}

bool server_logged_error(const std::string& text) {
    return qvx::testing::logged_error("quorvex.model.server_26_x64", text);
}

std::string open_identifier(const std::string& file_name) {
    cad::ProjectManagerComm::SyncClient manager;
    OpenProjectRequest request;
    request.filename = file_name;
    return manager.open(request).id;
}

cad::ProjectComm::SyncClient open_project(const std::string& file_name) {
    return cad::ProjectComm::SyncClient(open_identifier(file_name));
}

Revision make_revision(cad::ProjectComm::SyncClient& project) {
    // The sheet comes first because the revision carries its id; the material is independent of
    // both.
    const auto sheet = project.create_sheet(cad::Sheet{});
    cad::Revision revision;
    revision.sheet_id = sheet.id.value();
    const auto material = project.create_material(cad::Material{});
    return {project.create_revision(revision).id.value(), material.id.value()};
}

cad::Rebar sample_rebar(const Revision& revision, const std::string& mark) {
    cad::Rebar rebar;
    rebar.id = 0;
    rebar.rev_id = revision.revision_id;
    // A fixed number, not the sheet made by make_revision, whose id Revision does not carry.
    rebar.sheet_id = 77;
    rebar.comment = "";
    rebar.member = "wall W1";
    rebar.mark = mark;
    rebar.submark = "a";
    rebar.mark_suffix = "-s";
    rebar.mark_prefix = "p-";
    rebar.material_id = revision.material_id;
    rebar.member_multiplier = 2;
    rebar.bars_per_member = 3;
    // Agrees with the two counts above: 2 members × 3 bars = 6.
    rebar.total_bars = 6;
    rebar.total_length = 12.5;
    rebar.bar_diameter = 0.012;
    rebar.standard_bend_diameter = 0.048;
    rebar.hook_bend_diameter = 0.06;
    rebar.shape_code = "21";
    rebar.parameters_exact.a = 1.25;
    rebar.parameters_exact.b = 0.5;
    rebar.parameters_rounded.r = 0.1;
    rebar.bar_type_name = "B500B";
    rebar.bar_type_mass_per_length = 0.888;
    return rebar;
}

}  // namespace cad_store_test
