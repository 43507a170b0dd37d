#include "project_context.h"

#include <qvx/rpc3/calls.h>

#include <chrono>
#include <stdexcept>

#include "row_order.h"

namespace quorvex::model::cad {
namespace {

// How long a request waits for the project it names to be announced: the project of a request has been
// opened before, so a project that does not appear soon is unknown.
constexpr std::chrono::milliseconds project_announcement_wait{5000};

}  // namespace

ProjectContext::ProjectContext(const std::string& project_id)
    : project(qvx::rpc3::connect_to_service(project_id, project_announcement_wait)),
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
