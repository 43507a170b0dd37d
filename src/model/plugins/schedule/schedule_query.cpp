#include "schedule_query.h"

#include <algorithm>
#include <stdexcept>

namespace quorvex::model::cad {

std::optional<std::int32_t> revision_filter(const CreateSchedule& request) {
    if (request.all_revisions || !request.rev_id)
        return std::nullopt;
    return *request.rev_id;
}

std::optional<std::size_t> find_column(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                                       const std::string& name) {
    const auto found =
        std::find_if(columns.begin(), columns.end(), [&](const auto& column) { return column.name == name; });
    if (found == columns.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - columns.begin());
}

std::size_t column_index(const std::vector<quorvex::model::table::ColumnSpec>& columns, const std::string& name) {
    if (const auto position = find_column(columns, name))
        return *position;
    throw std::logic_error("There is no 'mark' or 'submark' column in the table!");
}

}  // namespace quorvex::model::cad
