#include "bvbs_service.h"

#include <bond/comm/error.h>
#include <quorvex/cad_project/open_project_files.h>
#include <quorvex/cad_project/project_service_name.h>

#include "quorvex/bvbs/export.h"

namespace quorvex::model::cad {

Bvbs_Service_Impl::Bvbs_Service_Impl() {
    start_serving();
}

Bvbs_Service_Impl::~Bvbs_Service_Impl() {
    stop_serving();
}

void Bvbs_Service_Impl::create(CreateBvbs request) {
    try {
        refuse_service_that_is_no_project(request.project_id);
        refuse_relative_name(output_path(request), "output");
        create_bvbs_file(request);
    } catch (const bond::comm::CommException&) {
        throw;
    } catch (const std::exception& failure) {
        // Answered with its text, so that the client can say what failed: the transport answers any other
        // exception without one.
        throw bond::comm::CommException(bond::comm::ErrorCode::INTERNAL_SERVER_ERROR, failure.what());
    }
}

}  // namespace quorvex::model::cad
