#include "bvbs_service.h"

#include <bond/comm/error.h>

#include <exception>

#include "quorvex/bvbs/export.h"

namespace quorvex::model::cad {

Bvbs_Service_Impl::Bvbs_Service_Impl() {
    start_serving();
}

Bvbs_Service_Impl::~Bvbs_Service_Impl() {
    stop_serving();
}

void Bvbs_Service_Impl::create(CreateBvbs request) {
    // The transport answers an exception of any other kind with an error that carries no text, and the
    // client should learn why its file was not written.
    try {
        create_bvbs_file(request);
    } catch (const bond::comm::CommException&) {
        throw;
    } catch (const std::exception& error) {
        throw bond::comm::CommException(bond::comm::ErrorCode::INTERNAL_SERVER_ERROR, error.what());
    }
}

}  // namespace quorvex::model::cad
