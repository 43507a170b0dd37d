#pragma once
// Pieces shared by the queries of the schedule tables.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "schedule_types.h"
#include "table_types.h"

namespace quorvex::model::cad {

/// The pieces of a schedule table's query text.
struct QueryParts {
    const char* literal;
    const char* sheet_condition;     ///< followed by the request's sheet
    const char* revision_condition;  ///< followed by the request's revision, unless it asks for all
    const char* order_clause;        ///< followed by the sort text
};

/// The query of a table for the request's sheet and revision, in the order of `sort_text`.
std::string query_text(const QueryParts& parts, const CreateSchedule& request, const std::string& sort_text);

/// The revision that a request restricts its tables to: its `rev_id`, unless it asks for all revisions.
std::optional<std::int32_t> revision_filter(const CreateSchedule& request);

/// The position of the column `name`; throws std::logic_error when the result has no such column.
std::size_t column_index(const std::vector<quorvex::model::table::ColumnSpec>& columns, const std::string& name);

/// Whether the result has the column `name`.
std::optional<std::size_t> find_column(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                                       const std::string& name);

}  // namespace quorvex::model::cad
