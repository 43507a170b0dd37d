// benchmark_quorvex.model.cad: how fast the CAD project store of the model server takes new bars.

#include <qvx/log/log.h>
#include <qvx/tools/model_server_launcher.h>

#include <iostream>

#include "benchmarks.h"
#include "cad_services_services.h"

int main() {
    try {
        auto server = qvx::tools::start_model_server(qvx::tools::StopReport::silent);
        // A server that ends before it serves projects is reported with its exit code, not awaited.
        qvx::tools::wait_for_service(server, quorvex::model::cad::ProjectManagerComm::Metadata::GlobalInstanceID);
        qvx::benchmark::run(qvx::tools::cad_configuration(), qvx::tools::cad_benchmarks());
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        qvx::log::stop();
        return 1;
    }
    qvx::log::stop();
    return 0;
}
