// Builds the sample reinforcement project in a new project file, through a model server of this program's
// folder that it starts and stops.
//
//     build_sample_project_26_x64 <new project file>

#include <qvx/rpc3/calls.h>
#include <qvx/tools/model_server_launcher.h>
#include <qvx/tools/server_step.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "quorvex/examples/sample_project.h"

namespace {

using namespace quorvex::model;

void build(const std::filesystem::path& file) {
    if (std::filesystem::exists(file))
        throw std::runtime_error(file.string() + " exists; the sample is built in a new file only.");
    auto server = qvx::tools::start_model_server();
    // A server that ends before it serves projects is reported with its exit code; one that ends after it was
    // seen serving them fails the clients below within a few seconds.
    qvx::tools::wait_for_service(server, cad::ProjectManagerComm::Metadata::GlobalInstanceID);
    OpenProjectRequest open;
    open.filename = std::filesystem::absolute(file).string();
    auto project = qvx::tools::run_step("Could not make the project " + open.filename, [&] {
        cad::ProjectManagerComm::SyncClient manager(cad::ProjectManagerComm::Metadata::GlobalInstanceID,
                                                    qvx::rpc3::named_service_wait);
        return cad::ProjectComm::SyncClient(manager.open(open).id, qvx::rpc3::named_service_wait);
    });
    quorvex::examples::build_sample_project(project);
}

}  // namespace

int main(int argument_count, char** arguments) {
    if (argument_count != 2) {
        std::cerr << "usage: build_sample_project_26_x64 <new project file>\n";
        return 2;
    }
    try {
        build(arguments[1]);
        std::cout << "Built the sample project in " << arguments[1] << ".\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "build_sample_project: " << error.what() << "\n";
        return 1;
    }
}
