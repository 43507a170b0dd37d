/*
 * Turns a client's stop request into the stop_requested signal, with serving begun last in the
 * constructor and ended in the destructor.
 */
#include "model_server_service.h"

#include <qvx/log/log.h>

namespace quorvex::model {

ModelServer_Service_Impl::ModelServer_Service_Impl(const std::string& identifier, const std::function<void()>& on_stop)
    : SyncService(identifier) {
    stop_requested.connect(on_stop);
    start_serving();
    QVX_LOG(1) << "ModelServer: Service ctor";
}

ModelServer_Service_Impl::~ModelServer_Service_Impl() {
    // Members are destroyed after this body, so stop_requested still exists while serving ends.
    stop_serving();
}

void ModelServer_Service_Impl::stop(StopModelServer) {
    QVX_LOG(1) << "ModelServer: Service stop requested via stop().";
    stop_requested();
}

}  // namespace quorvex::model
