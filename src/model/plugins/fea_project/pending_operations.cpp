// The operations that this store does not answer yet. Each fails with "not implemented" until its topic
// gets a source file of its own, which then takes the operation out of this file. Beam meshes wait for the
// geometry classes that sweep a section along a line.

#include <stdexcept>

#include "project_service.h"

namespace quorvex::model::fea {
namespace {

[[noreturn]] void not_implemented() {
    throw std::runtime_error("not implemented");
}

}  // namespace

void Project_Service_Impl::get_mesh_for_beams(MeshQuery, MeshQueryResponse&) {
    not_implemented();
}

}  // namespace quorvex::model::fea
