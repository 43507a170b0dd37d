#pragma once
// The template's markup: directive parts that name a table kind, and placeholders in the document text.

#include <qvx/docx/docx.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "project_context.h"
#include "schedule_types.h"
#include "weight_summary.h"

struct lua_State;

namespace quorvex::model::cad {

/// The table generator that a directive part asks for, or an empty pointer for lines that name no known
/// table (reported on standard output). Throws std::invalid_argument for a sort text that is not a list of
/// column names and for an option value that is no number, std::out_of_range for one out of range.
std::shared_ptr<quorvex::docx::DOCX::RecordGeneratorInterface> make_generator(
    const std::vector<std::string>& lines, const CreateSchedule& request,
    const std::shared_ptr<ProjectContext>& context);

/// The table name of a directive part's table line (its second line), trimmed; nothing when the line is no
/// table line.
std::optional<std::string> table_name(const std::vector<std::string>& lines);

/// The sort text of line `k` ("sort_by: <text>", trimmed), else `fallback`. Throws std::invalid_argument for a
/// text that is not a list of column names (is_sort_list).
std::string sort_text_option(const std::vector<std::string>& lines, std::size_t k, const std::string& fallback);

/// The number of a "template_rows_to_keep_for_minimal_record:" line (the last one wins), else 1. Throws
/// std::out_of_range "stoi argument out of range" for a number beyond int.
int rows_to_keep_option(const std::vector<std::string>& lines);

/// 0 when line 2 is "show_standard_shapes: 0", else 1. Throws std::invalid_argument "invalid stoi argument"
/// for a value that is no number, std::out_of_range "stoi argument out of range" for one beyond int.
int show_standard_shapes_option(const std::vector<std::string>& lines);

/// The bars that line 2 ("filter: bent", "filter: not bent" or "not_bent", in any case) selects; all bars
/// without such a line or for another value.
BarFilter filter_option(const std::vector<std::string>& lines);

/// Whether a sort text is a list of column names ("member, re.mark desc"), so that it can be put into a
/// query's order clause.
bool is_sort_list(const std::string& sort_text);

/// The document text with each "{expression}" replaced by its value in `state`; when one fails, the whole
/// text stays as it was.
std::wstring replace_document_placeholders(lua_State* state, const std::wstring& text);

}  // namespace quorvex::model::cad
