#pragma once
// The name of the project service that a request of another model-server service names.

#include <string>

namespace quorvex::model::cad {

/// Throws std::runtime_error "The project <project_id> named is this service itself" when `project_id` is
/// `own_id`, the identifier of the service that serves the request. Such a service would call itself for the
/// project's records and wait for good: it answers one request at a time, so it would stop serving every client.
void refuse_own_service_as_project(const std::string& project_id, const std::string& own_id);

}  // namespace quorvex::model::cad
