#include "bvbs_service.h"

#include "quorvex/bvbs/export.h"

namespace quorvex::model::cad {

Bvbs_Service_Impl::Bvbs_Service_Impl() {
    start_serving();
}

Bvbs_Service_Impl::~Bvbs_Service_Impl() {
    stop_serving();
}

void Bvbs_Service_Impl::create(CreateBvbs request) {
    create_bvbs_file(request);
}

}  // namespace quorvex::model::cad
