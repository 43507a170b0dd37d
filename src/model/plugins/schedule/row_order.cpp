/*
 * Orders rows and cells and turns cell values into text. `sort_keys` parses a sort text, and
 * `sort_rows` maps the keys to column positions and compares rows cell by cell through
 * `compare_cells`, which hands texts to `compare_natural`. The comparisons return a negative, zero
 * or positive number, and zero passes the decision to the next key.
 */
#include "row_order.h"

#include <wctype.h>

#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/locale/encoding_utf.hpp>
#include <charconv>
#include <clocale>
#include <cwctype>
#include <sstream>

namespace quorvex::model::cad {
namespace {

using quorvex::Variant;
using quorvex::model::table::ColumnSpec;
using quorvex::model::table::Row;

// ASCII digits only; digits of other scripts are compared as ordinary characters.
bool is_digit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Letter case is folded by the Unicode tables of "C.UTF-8", whatever locale the process runs in: the plain
// "C" locale folds ASCII letters only.
locale_t unicode_letters() {
    // Created on the first call and kept for the life of the process. It is null when the system
    // lacks "C.UTF-8"; `folded` then falls back to the locale of the process.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

char32_t folded(char32_t c) {
    if (const locale_t locale = unicode_letters())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
    return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

// The digit run of `a` at `i` compared by value with the one of `b` at `j`; both positions move past their
// runs.
int compare_digit_runs(const std::u32string& a, std::size_t& i, const std::u32string& b, std::size_t& j) {
    // Leading zeros do not count, so "007" equals "7". A run of zeros alone ends up with length 0
    // and sorts before any positive number.
    auto skip_zeros = [](const std::u32string& s, std::size_t& k) {
        while (k < s.size() && s[k] == U'0')
            ++k;
    };
    skip_zeros(a, i);
    skip_zeros(b, j);
    const std::size_t a_start = i, b_start = j;
    while (i < a.size() && is_digit(a[i]))
        ++i;
    while (j < b.size() && is_digit(b[j]))
        ++j;
    // Without leading zeros the longer run is the larger number: 9 against 10 is length 1 against
    // 2. Runs of equal length compare digit by digit. Nothing is converted to an integer, so long
    // runs cannot overflow.
    const std::size_t a_length = i - a_start, b_length = j - b_start;
    if (a_length != b_length)
        return a_length < b_length ? -1 : 1;
    const int order = a.compare(a_start, a_length, b, b_start, b_length);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// 0 NULL, 1 number, 2 text, 3 bool, 4 blob.
int rank(const Variant& cell) {
    if (cell.value_int32 || cell.value_double)
        return 1;
    if (cell.value_string)
        return 2;
    if (cell.bool_)
        return 3;
    if (cell.value_blob)
        return 4;
    return 0;
}

// Only for cells of rank 1: with neither number set, the dereference would be undefined.
double number(const Variant& cell) {
    return cell.value_int32 ? static_cast<double>(*cell.value_int32) : *cell.value_double;
}

template <typename T>
int three_way(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int compare_natural(std::string_view a, std::string_view b) {
    // Decoded to code points so that each index step is one whole character, which the case
    // folding needs.
    const std::u32string x = boost::locale::conv::utf_to_utf<char32_t>(a.data(), a.data() + a.size());
    const std::u32string y = boost::locale::conv::utf_to_utf<char32_t>(b.data(), b.data() + b.size());
    std::size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (is_digit(x[i]) && is_digit(y[j])) {
            if (const int order = compare_digit_runs(x, i, y, j))
                return order;
            // Both positions already stand behind their runs; advancing them again would skip a
            // character.
            continue;
        }
        if (const int order = three_way(folded(x[i]), folded(y[j])))
            return order;
        ++i;
        ++j;
    }
    // Compares what is left, not the full lengths, since leading zeros can make the positions
    // differ: "A07" and "A7" both have nothing left and are equal, while "A1" comes before "A1b".
    return three_way(x.size() - i, y.size() - j);
}

int compare_cells(const Variant& a, const Variant& b) {
    const int a_rank = rank(a), b_rank = rank(b);
    if (a_rank != b_rank)
        return a_rank < b_rank ? -1 : 1;
    switch (a_rank) {
        case 1:
            if (a.value_int32 && b.value_int32)
                return three_way(*a.value_int32, *b.value_int32);
            // An integer against a double: every 32-bit integer is exact as a double, so the
            // conversion loses nothing.
            return three_way(number(a), number(b));
        case 2:
            return compare_natural(*a.value_string, *b.value_string);
        case 3:
            return three_way(*a.bool_, *b.bool_);
        // Two NULLs or two blobs count as equal, which leaves them to the next key.
        default:
            return 0;
    }
}

bool SortKey::names(std::string_view name) const {
    return boost::algorithm::iequals(column, name);
}

void sort_rows(const std::vector<ColumnSpec>& columns, std::vector<Row>& rows, const std::vector<SortKey>& keys) {
    struct Position {
        std::size_t index;
        bool descending;
    };
    std::vector<Position> positions;
    for (const SortKey& key : keys) {
        const auto found = std::find_if(columns.begin(), columns.end(),
                                        [&](const ColumnSpec& column) { return key.names(column.name); });
        if (found != columns.end())
            positions.push_back({static_cast<std::size_t>(found - columns.begin()), key.descending});
    }
    static const Variant null_cell;
    // A row shorter than the column list is treated as having NULL in the cells it lacks.
    auto cell = [](const Row& row, std::size_t position) -> const Variant& {
        return position < row.cells.size() ? row.cells[position] : null_cell;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        for (const Position& position : positions) {
            // Descending tests for `order > 0` instead of negating the ascending result, so equal
            // cells never count as "before", as std::stable_sort requires.
            if (const int order = compare_cells(cell(a, position.index), cell(b, position.index)))
                return position.descending ? order > 0 : order < 0;
        }
        return false;
    });
}

std::string fixed_text(double value) {
    // Large enough for every finite double: the longest has 309 digits before the point, and sign,
    // point and six decimals make 317 characters.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

// Booleans, blobs and NULL all give an empty text.
std::string variant_text(const Variant& value) {
    if (value.value_string)
        return *value.value_string;
    if (value.value_double)
        return fixed_text(*value.value_double);
    if (value.value_int32)
        return std::to_string(*value.value_int32);
    return {};
}

std::vector<SortKey> sort_keys(const std::string& sort_text) {
    std::vector<SortKey> keys;
    std::istringstream entries(sort_text);
    for (std::string entry; std::getline(entries, entry, ',');) {
        std::istringstream words(entry);
        std::string name, direction;
        if (!(words >> name))
            continue;
        // With no second word `direction` stays empty, and anything but "desc" means ascending.
        // Further words are ignored.
        words >> direction;
        const std::size_t dot = name.rfind('.');
        // The store's SQL reads the direction in any letter case, and this order is the one shown.
        keys.push_back(
            {dot == std::string::npos ? name : name.substr(dot + 1), boost::algorithm::iequals(direction, "desc")});
    }
    return keys;
}

}  // namespace quorvex::model::cad
