/*
 * Connects to a project service, loads its properties once at construction, and sends raw SQL
 * through the same connection.
 */
#include "project_context.h"

#include <qvx/rpc3/calls.h>

#include <stdexcept>

#include "row_order.h"

namespace quorvex::model::cad {

// Relies on `project` being declared before `properties`: members initialise in that order, and
// the second reads through the first.
ProjectContext::ProjectContext(const std::string& project_id)
    : project(qvx::rpc3::connect_to_service(project_id, qvx::rpc3::named_service_wait)),
      properties(project.get_project(GetProject{}).properties) {}

std::string ProjectContext::code_id() const {
    const auto found = properties.find("code_id");
    if (found == properties.end())
        throw std::out_of_range("invalid map<K, T> key");
    return variant_text(found->second);
}

quorvex::model::table::VariantCellTable ProjectContext::query(const std::string& sql) {
    quorvex::model::table::GET_TABLE request;
    request.query = "sql:raw";
    request.parameters["query"].value_string = sql;
    return project.query_table(request).tbl;
}

}  // namespace quorvex::model::cad
