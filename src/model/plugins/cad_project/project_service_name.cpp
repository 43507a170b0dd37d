#include "quorvex/cad_project/project_service_name.h"

#include <stdexcept>

namespace quorvex::model::cad {

void refuse_own_service_as_project(const std::string& project_id, const std::string& own_id) {
    if (project_id == own_id)
        throw std::runtime_error("The project " + project_id + " named is this service itself");
}

}  // namespace quorvex::model::cad
