/*
 * Builds the query text of a schedule table from fixed pieces and the request, and finds result
 * columns by name.
 */
#include "schedule_query.h"

#include <algorithm>
#include <stdexcept>

namespace quorvex::model::cad {

// Without a value, `query_text` leaves out the revision condition, so rows of all revisions of the
// sheet match.
std::optional<std::int32_t> revision_filter(const CreateSchedule& request) {
    if (request.all_revisions || !request.rev_id)
        return std::nullopt;
    return *request.rev_id;
}

// For bar spacers on sheet 5 with revision 2, the text ends in "where bs.sheet_id = 5 and
// bs.rev_id = 2  order by mark".
std::string query_text(const QueryParts& parts, const CreateSchedule& request, const std::string& sort_text) {
    std::string text = parts.literal;
    text += parts.sheet_condition + std::to_string(request.sheet_id);
    if (const auto revision = revision_filter(request))
        text += parts.revision_condition + std::to_string(*revision);
    return text + parts.order_clause + sort_text;
}

std::optional<std::size_t> find_column(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                                       const std::string& name) {
    // Letter case counts here, unlike in `SortKey::names`; the first match wins.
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
