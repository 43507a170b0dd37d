/*
 * Lets a formula read lists and interpolate tables through callbacks that get their data as an
 * untyped pointer. A callback can only return a number, so missing data is reported through one
 * flag that the lists and tables of a FormulaTables share. Separately, table_lists decodes a table
 * variable's packed text into two list names.
 */
#include "formula_tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "qvx/q/text.h"

namespace qvx::q {
namespace {

bool defined(double value) {
    return value != undefined_value;
}

std::vector<std::string_view> split_arguments(std::string_view inner) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        // Without a further comma the count runs past the end and substr cuts it to the rest;
        // "A,,B" gives three parts, the middle one empty.
        const auto comma = inner.find(',', from);
        parts.push_back(trim_blanks(inner.substr(from, comma - from)));
        if (comma == std::string_view::npos)
            return parts;
        from = comma + 1;
    }
}

std::string list_name(std::string_view argument) {
    // An all-blank argument finds npos, which substr would reject by throwing, hence the limit to
    // the size.
    argument = argument.substr(std::min(argument.find_first_not_of(' '), argument.size()));
    if (!argument.empty() && argument.front() == '#')
        argument.remove_prefix(1);
    return std::string(argument);
}

}  // namespace

double ListAccess::element(void* data, double index) {
    const auto& access = *static_cast<ListAccess*>(data);
    const double rounded = std::round(index);
    // The negated comparison also catches NaN, and the range is checked before the cast and the
    // read. Index 1.5 reads element 2.
    if (!(rounded >= 0.0) || rounded >= static_cast<double>(access.values->size()) ||
        !defined((*access.values)[static_cast<std::size_t>(rounded)])) {
        *access.undefined = true;
        return 0.0;
    }
    return (*access.values)[static_cast<std::size_t>(rounded)];
}

double TableAccess::interpolate(void* data, double x) {
    const auto& table = *static_cast<TableAccess*>(data);
    const auto& points = table.points;
    if (points.empty()) {
        *table.undefined = true;
        return 0.0;
    }
    if (std::isnan(x))
        return x;
    if (x <= points.front().first)
        return points.front().second;
    for (std::size_t at = 1; at < points.size(); ++at) {
        const auto& [x0, y0] = points[at - 1];
        const auto& [x1, y1] = points[at];
        // The first segment that reaches x answers: between (0, 10) and (4, 20), x = 1 gives 12.5.
        if (x <= x1) {
            return x1 == x0 ? y1 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    }
    return points.back().second;
}

// Only the address of the values is kept, so they must outlive this entry. The deque keeps
// returned references valid as more lists are added.
ListAccess& FormulaTables::add_list(const std::vector<double>& values) {
    return lists_.emplace_back(ListAccess{&values, &undefined_});
}

TableAccess& FormulaTables::add_table(const std::vector<double>& x, const std::vector<double>& y) {
    TableAccess& table = tables_.emplace_back(TableAccess{{}, &undefined_});
    for (std::size_t at = 0; at < std::min(x.size(), y.size()); ++at) {
        if (defined(x[at]) && defined(y[at]))
            table.points.emplace_back(x[at], y[at]);
    }
    // The interpolation walks the points by rising x, whichever way the list X runs.
    std::ranges::stable_sort(table.points, {}, &std::pair<double, double>::first);
    return table;
}

std::string table_text(const Variable& table) {
    std::vector<Word> words;
    for (const double value : table.values) {
        // Each value carries two words, the low half first, so the eight characters "TAB(H,B)"
        // fill one value.
        const auto bits = std::bit_cast<std::uint64_t>(value);
        words.push_back(static_cast<Word>(static_cast<std::uint32_t>(bits)));
        words.push_back(static_cast<Word>(static_cast<std::uint32_t>(bits >> 32)));
    }
    return words_to_ctext(words);
}

std::optional<TableLists> table_lists(const Variable& table) {
    const std::string text = upper_case(trim_blanks(table_text(table)));
    constexpr std::string_view opening = "TAB(";
    if (!text.starts_with(opening) || !text.ends_with(')'))
        return std::nullopt;
    // The checks above ensure at least five characters, so the count cannot wrap below zero.
    const auto arguments =
        split_arguments(std::string_view(text).substr(opening.size(), text.size() - opening.size() - 1));
    if (arguments.size() != 2 || arguments[0].empty() || arguments[1].empty())
        return std::nullopt;
    return TableLists{list_name(arguments[0]), list_name(arguments[1])};
}

}  // namespace qvx::q
