#pragma once
// The name of the project service that a request of another model-server service names.

#include <string>

namespace quorvex::model::cad {

/// Throws std::runtime_error "The project <project_id> named is no open project but another service" when a
/// service is announced under `project_id` that the CAD project manager does not list as an open project: the
/// serving service itself, or another of the server's, such as the BVBS export or the schedules. Those answer
/// one request at a time, so one busy with a request that names the other would wait for it for good while the
/// other waits as well, and neither would serve any client again. An identifier under which nothing is announced
/// passes, for the connection to tell. Asks the manager for its open projects; its failures come through as
/// they are.
void refuse_service_that_is_no_project(const std::string& project_id);

}  // namespace quorvex::model::cad
