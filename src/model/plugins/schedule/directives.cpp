#include "directives.h"

#include <qvx/log/log.h>

#include <algorithm>
#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/locale/encoding_utf.hpp>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "bending_schedule.h"
#include "fabric_cut.h"
#include "lua_sandbox.h"
#include "placeholders.h"
#include "row_lists.h"
#include "weight_summary.h"

namespace quorvex::model::cad {
namespace {

// The markup is read by hand, not by std::regex: its matcher recurses once a character, so a long line of a
// template would end the service on a stack overflow.

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_line_end(char c) {
    return c == '\n' || c == '\r';
}

// Group 1 of "<label>\s+(.+)" matched against the whole line: what follows the label and its blanks. Where
// only blanks follow, the value is the last of them, as a backtracking match would give.
std::optional<std::string> labelled_value(const std::string& line, std::string_view label) {
    // The label must open the line; a blank in front of it already means no match.
    if (!line.starts_with(label))
        return std::nullopt;
    const std::size_t blanks_begin = label.size();
    std::size_t value_begin = blanks_begin;
    while (value_begin < line.size() && is_blank(line[value_begin]))
        ++value_begin;
    if (value_begin == blanks_begin)
        return std::nullopt;
    // With "table:" and two spaces, value_begin runs to 8, the end of the line, and steps back to
    // 7, so the value is one space. With a single space there is nothing to give back, and the
    // empty value is refused below.
    if (value_begin == line.size() && value_begin - blanks_begin >= 2)
        --value_begin;
    const std::string value = line.substr(value_begin);
    // A line end anywhere in the value, even as its last character, makes the whole line no match,
    // because the "." of the pattern does not match one.
    if (value.empty() || std::any_of(value.begin(), value.end(), is_line_end))
        return std::nullopt;
    return value;
}

bool is_column_name_char(char c) {
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // may hold for bytes outside ASCII.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// One entry of a sort list: a column name, then at most "asc" or "desc" in any case, blanks around.
bool is_sort_entry(std::string_view entry) {
    const auto first = std::find_if_not(entry.begin(), entry.end(), is_blank);
    // base() turns the reverse position into the one just past the last non-blank character. For
    // an entry of blanks only, first is the end and last the beginning, which the comparison below
    // catches.
    const auto last = std::find_if_not(entry.rbegin(), entry.rend(), is_blank).base();
    if (first >= last)
        return false;
    const auto name_end = std::find_if_not(first, last, is_column_name_char);
    if (name_end == first)
        return false;
    if (name_end == last)
        return true;
    // No blank directly after the name means that a character not allowed in names stopped it, as
    // in "mark;desc", and the entry is refused.
    const auto direction_begin = std::find_if_not(name_end, last, is_blank);
    if (direction_begin == name_end)
        return false;
    // Everything up to the end of the entry must be the direction, so "mark desc x" fails because
    // "desc x" is compared.
    const std::string direction = boost::algorithm::to_lower_copy(std::string(direction_begin, last));
    return direction == "asc" || direction == "desc";
}

constexpr std::string_view marker = "@quorvex";
constexpr std::string_view table_label = "table:";
constexpr std::string_view show_standard_shapes_label = "show_standard_shapes:";
constexpr std::string_view filter_label = "filter:";
constexpr std::string_view sort_by_label = "sort_by:";
constexpr std::string_view rows_to_keep_label = "template_rows_to_keep_for_minimal_record:";

// The labelled value of line `k`, trimmed, when the list has that line and it carries `label`.
std::optional<std::string> option(const std::vector<std::string>& lines, std::size_t k, std::string_view label) {
    if (k >= lines.size())
        return std::nullopt;
    const std::optional<std::string> value = labelled_value(lines[k], label);
    if (!value)
        return std::nullopt;
    // Trimming can leave an empty text where the line held only blanks after its label. The
    // callers then see a value that is present but empty, not a missing option.
    return boost::algorithm::trim_copy(*value);
}

// A decimal integer as std::stoi reads it, with its error texts.
int to_int(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would be taken for an overflow.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // No digits were consumed. Text after the digits is not looked at, so "0 x" reads as 0.
    if (end == begin)
        throw std::invalid_argument("invalid stoi argument");
    // The int limits are tested separately because long is wider than int on some platforms, where
    // ERANGE alone would let 3000000000 through to the cast.
    if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw std::out_of_range("stoi argument out of range");
    return static_cast<int>(value);
}

}  // namespace

std::string sort_text_option(const std::vector<std::string>& lines, std::size_t k, const std::string& fallback) {
    const std::optional<std::string> text = option(lines, k, sort_by_label);
    if (!text)
        return fallback;
    // An empty text is refused here too: a sort line with two blanks and no columns throws instead
    // of using the fallback.
    if (!is_sort_list(*text))
        throw std::invalid_argument("The sort order '" + *text + "' is not a list of column names.");
    return *text;
}

int rows_to_keep_option(const std::vector<std::string>& lines) {
    int rows = 1;
    for (const std::string& line : lines) {
        const std::optional<std::string> digits = labelled_value(line, rows_to_keep_label);
        // The value is not trimmed here, so a sign or a trailing blank makes the line count for
        // nothing and the number found so far stays. As only digits reach to_int, it can fail only
        // by range.
        if (digits && std::all_of(digits->begin(), digits->end(), [](char c) { return c >= '0' && c <= '9'; }))
            rows = to_int(*digits);
    }
    return rows;
}

int show_standard_shapes_option(const std::vector<std::string>& lines) {
    const std::optional<std::string> value = option(lines, 2, show_standard_shapes_label);
    if (!value)
        return 1;
    const int shown = to_int(*value);
    // Any number other than 0, negative ones included, counts as 1.
    return shown == 0 ? 0 : 1;
}

BarFilter filter_option(const std::vector<std::string>& lines) {
    // This is the same position as the show_standard_shapes line. The kinds that read either
    // option therefore expect their sort line at index 3, the others at index 2.
    const std::optional<std::string> value = option(lines, 2, filter_label);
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
    // A plain function pointer suffices because the lambdas below capture nothing, which also lets
    // the table be constexpr. Only the bending schedule uses rows_to_keep.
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

// Each piece between commas must be an entry, the last one included, so an empty text, "mark," and
// "a,,b" are all refused.
bool is_sort_list(const std::string& sort_text) {
    std::size_t begin = 0;
    // begin is at most the text's size, even after a trailing comma, so substr stays in range and
    // yields an empty piece.
    for (std::size_t comma = sort_text.find(','); comma != sort_text.npos; comma = sort_text.find(',', begin)) {
        if (!is_sort_entry(std::string_view(sort_text).substr(begin, comma - begin)))
            return false;
        begin = comma + 1;
    }
    return is_sort_entry(std::string_view(sort_text).substr(begin));
}

std::optional<std::string> table_name(const std::vector<std::string>& lines) {
    return option(lines, 1, table_label);
}

std::shared_ptr<Generator> make_generator(const std::vector<std::string>& lines, const CreateSchedule& request,
                                          const std::shared_ptr<ProjectContext>& context) {
    std::shared_ptr<Generator> generator;
    if (lines.size() < 2 || lines[0] != marker)
        return generator;
    std::cout << "found @quorvex" << std::endl;
    // Read before the table name is known, so a number out of range throws for every kind of
    // table, even for an unknown one.
    const int keep = rows_to_keep_option(lines);
    if (const std::optional<std::string> name = table_name(lines)) {
        QVX_LOG(0) << "requested_table = " << *name;
        // The name must match exactly, including case. An unknown one leaves the generator empty,
        // and both messages are printed.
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
