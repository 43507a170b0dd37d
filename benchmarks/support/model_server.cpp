#include "qvx/bench/model_server.h"

#include <qvx/os/process.h>
#include <stdlib.h>

#include <string>

#include "model_server_services.h"

namespace qvx::bench {

bool with_model_server(const std::function<bool(const std::filesystem::path& folder)>& work) {
    std::string folder = (std::filesystem::temp_directory_path() / "qvx-bench.XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        return false;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    setenv("TEMP", folder.c_str(), 1);
    bool result = false;
    {
        auto server = qvx::os::Process::start({std::string(QVX_RUN_DIR) + "/quorvex.model.server_26_x64"});
        result = work(folder);
        quorvex::model::ModelServerComm::SyncClient control;
        control.stop(quorvex::model::StopModelServer{});
        server.wait();
    }
    std::filesystem::remove_all(folder);
    return result;
}

}  // namespace qvx::bench
