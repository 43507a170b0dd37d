#pragma once
// The template's markup: directive parts that name a table kind, and placeholders in the document text.

#include <qvx/docx/docx.h>

#include <memory>
#include <string>
#include <vector>

#include "project_context.h"
#include "schedule_types.h"

struct lua_State;

namespace quorvex::model::cad {

/// The table generator that a directive part asks for, or an empty pointer for lines that name no known
/// table (reported on standard output). Throws std::invalid_argument for a sort text that is not a list of
/// column names and for an option value that is no number, std::out_of_range for one out of range.
std::shared_ptr<quorvex::docx::DOCX::RecordGeneratorInterface> make_generator(
    const std::vector<std::string>& lines, const CreateSchedule& request,
    const std::shared_ptr<ProjectContext>& context);

/// Whether a sort text is a list of column names ("member, re.mark desc"), so that it can be put into a
/// query's order clause.
bool is_sort_list(const std::string& sort_text);

/// The document text with each "{expression}" replaced by its value in `state`; when one fails, the whole
/// text stays as it was.
std::wstring replace_document_placeholders(lua_State* state, const std::wstring& text);

}  // namespace quorvex::model::cad
