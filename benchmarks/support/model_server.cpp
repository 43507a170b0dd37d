#include "qvx/bench/model_server.h"

#include <qvx/os/process.h>
#include <stdlib.h>

#include <string>

#include "qvx/bench/scratch_folder.h"
#include "qvx/bench/side_by_side.h"

#include "model_server_services.h"

namespace qvx::bench {

bool with_model_server(const std::function<bool(const std::filesystem::path& folder)>& work) {
    const ScratchFolder folder("qvx-bench");
    if (!folder.made()) {
        report_not_run("the model server", "no temporary folder for its files");
        return false;
    }
    setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    setenv("TEMP", folder.path().c_str(), 1);
    auto server = qvx::os::Process::start({std::string(QVX_RUN_DIR) + "/quorvex.model.server_26_x64"});
    const bool result = work(folder.path());
    quorvex::model::ModelServerComm::SyncClient control;
    control.stop(quorvex::model::StopModelServer{});
    server.wait();
    return result;
}

}  // namespace qvx::bench
