#include "directives.h"

#include <qvx/log/log.h>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/locale/encoding_utf.hpp>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <regex>
#include <stdexcept>

#include "bending_schedule.h"
#include "fabric_cut.h"
#include "lua_sandbox.h"
#include "placeholders.h"
#include "row_lists.h"
#include "weight_summary.h"

namespace quorvex::model::cad {
namespace {

struct Patterns {
    std::regex marker{"@quorvex"};
    std::regex table{R"(table:\s+(.+))"};
    std::regex show_standard_shapes{R"(show_standard_shapes:\s+(.+))"};
    std::regex filter{R"(filter:\s+(.+))"};
    std::regex sort_by{R"(sort_by:\s+(.+))"};
    std::regex rows_to_keep{R"(template_rows_to_keep_for_minimal_record:\s+(\d+))"};
    std::regex sort_list{R"(\s*[A-Za-z0-9_.]+(\s+(asc|desc))?\s*(,\s*[A-Za-z0-9_.]+(\s+(asc|desc))?\s*)*)",
                         std::regex::icase};
};

const Patterns& patterns() {
    static const Patterns compiled;
    return compiled;
}

// Group 1 of line `k`, trimmed, when the list has that line and it matches `pattern`.
std::optional<std::string> option(const std::vector<std::string>& lines, std::size_t k, const std::regex& pattern) {
    std::smatch match;
    if (k >= lines.size() || !std::regex_match(lines[k], match, pattern))
        return std::nullopt;
    return boost::algorithm::trim_copy(match[1].str());
}

// A decimal integer as std::stoi reads it, with its error texts.
int to_int(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin)
        throw std::invalid_argument("invalid stoi argument");
    if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw std::out_of_range("stoi argument out of range");
    return static_cast<int>(value);
}

}  // namespace

std::string sort_text_option(const std::vector<std::string>& lines, std::size_t k, const std::string& fallback) {
    const std::optional<std::string> text = option(lines, k, patterns().sort_by);
    if (!text)
        return fallback;
    if (!is_sort_list(*text))
        throw std::invalid_argument("The sort order '" + *text + "' is not a list of column names.");
    return *text;
}

int rows_to_keep_option(const std::vector<std::string>& lines) {
    int rows = 1;
    std::smatch match;
    for (const std::string& line : lines) {
        if (std::regex_match(line, match, patterns().rows_to_keep))
            rows = to_int(match[1].str());
    }
    return rows;
}

int show_standard_shapes_option(const std::vector<std::string>& lines) {
    const std::optional<std::string> value = option(lines, 2, patterns().show_standard_shapes);
    if (!value)
        return 1;
    const int shown = to_int(*value);
    return shown == 0 ? 0 : 1;
}

BarFilter filter_option(const std::vector<std::string>& lines) {
    const std::optional<std::string> value = option(lines, 2, patterns().filter);
    if (!value)
        return BarFilter::all;
    const std::string lowered = boost::algorithm::to_lower_copy(*value);
    if (lowered == "bent")
        return BarFilter::bent;
    if (lowered == "not_bent" || lowered == "not bent")
        return BarFilter::straight;
    return BarFilter::all;
}

namespace {

using Generator = quorvex::docx::DOCX::RecordGeneratorInterface;
using Context = std::shared_ptr<ProjectContext>;
using Lines = std::vector<std::string>;

// The table kinds a directive part may name, with the options that each reads from the part's lines.
struct TableKind {
    const char* name;
    std::shared_ptr<Generator> (*make)(const Lines& lines, const CreateSchedule& request, const Context& context,
                                       int rows_to_keep);
};

constexpr TableKind table_kinds[] = {
    {"bending_schedule",
     [](const Lines& lines, const CreateSchedule& request, const Context& context,
        int rows_to_keep) -> std::shared_ptr<Generator> {
         return std::make_shared<GenerateTable_BendingSchedule>(context, request, show_standard_shapes_option(lines),
                                                                sort_text_option(lines, 3, "member, mark"),
                                                                rows_to_keep);
     }},
    {"weight_summary",
     [](const Lines& lines, const CreateSchedule& request, const Context& context, int) -> std::shared_ptr<Generator> {
         return std::make_shared<GenerateTable_WeightSummary>(
             context, request, sort_text_option(lines, 3, "bar_diameter"), filter_option(lines));
     }},
    {"fabric_schedule",
     [](const Lines& lines, const CreateSchedule& request, const Context& context, int) -> std::shared_ptr<Generator> {
         return std::make_shared<GenerateTable_FabricSchedule>(context, request,
                                                               sort_text_option(lines, 2, "member, mark"));
     }},
    {"mounting_parts",
     [](const Lines& lines, const CreateSchedule& request, const Context& context, int) -> std::shared_ptr<Generator> {
         return std::make_shared<GenerateTable_MountingPartsSchedule>(context, request,
                                                                      sort_text_option(lines, 2, "order_number, mark"));
     }},
    // The sort line of these two kinds is the one after the table line, as for the lists above.
    {"barspacer",
     [](const Lines& lines, const CreateSchedule& request, const Context& context, int) -> std::shared_ptr<Generator> {
         return std::make_shared<GenerateTable_BarSpacer>(context, request, sort_text_option(lines, 2, "mark"));
     }},
    {"fabric_cut",
     [](const Lines& lines, const CreateSchedule& request, const Context& context, int) -> std::shared_ptr<Generator> {
         return std::make_shared<GenerateTable_FabricCut>(context, request,
                                                          sort_text_option(lines, 2, "ref_fabric_type_name"));
     }},
};

}  // namespace

bool is_sort_list(const std::string& sort_text) {
    return std::regex_match(sort_text, patterns().sort_list);
}

std::optional<std::string> table_name(const std::vector<std::string>& lines) {
    return option(lines, 1, patterns().table);
}

std::shared_ptr<Generator> make_generator(const std::vector<std::string>& lines, const CreateSchedule& request,
                                          const std::shared_ptr<ProjectContext>& context) {
    std::shared_ptr<Generator> generator;
    if (lines.size() < 2 || !std::regex_match(lines[0], patterns().marker))
        return generator;
    std::cout << "found @quorvex" << std::endl;
    const int keep = rows_to_keep_option(lines);
    if (const std::optional<std::string> name = table_name(lines)) {
        QVX_LOG(0) << "requested_table = " << *name;
        const auto kind = std::find_if(std::begin(table_kinds), std::end(table_kinds),
                                       [&](const TableKind& known) { return *name == known.name; });
        if (kind != std::end(table_kinds))
            generator = kind->make(lines, request, context, keep);
        else
            std::cout << "unknown table '" << *name << "'." << std::endl;
    }
    if (!generator)
        std::cout << "found neither 'query' nor 'table'." << std::endl;
    return generator;
}

std::wstring replace_document_placeholders(lua_State* state, const std::wstring& text) {
    try {
        return replace_placeholders(text, [state](const std::wstring& expression) {
            return boost::locale::conv::utf_to_utf<wchar_t>(
                evaluate(state, boost::locale::conv::utf_to_utf<char>(expression)));
        });
    } catch (const ScriptLimitExceeded&) {
        throw;
    } catch (const std::exception&) {
        return text;
    }
}

}  // namespace quorvex::model::cad
