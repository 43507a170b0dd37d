// The table of wind standards and the look-up of a design code's standard.

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "qvx/d/design_code.h"
#include "qvx/d/ini_rules.h"
#include "qvx/d/wind.h"
#include "wind_table.h"

namespace qvx::d {
namespace {

constexpr std::string_view enumerate_prefix = "ENUM";
constexpr int german_annex_number = 1;

// The items of a comma-separated list field, each cut to four characters; none for a blank field.
std::vector<Word> list_items(std::string_view field) {
    // Items are cut at four characters because a Word holds no more. The piece after the last
    // comma is stored before the loop ends, so "1,2,3" gives three items and a field without a
    // comma gives one.
    std::vector<Word> items;
    if (field.find_first_not_of(' ') == std::string_view::npos) {
        return items;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = field.find(',', start);
        const std::string_view item = field.substr(start, comma == std::string_view::npos ? field.npos : comma - start);
        items.push_back(chars_word(item.substr(0, std::min<std::size_t>(item.size(), 4))));
        if (comma == std::string_view::npos) {
            return items;
        }
        start = comma + 1;
    }
}

// The air density at the site's height for the German annex, in bands of the height (upper bounds included).
float german_air_density(float height) {
    constexpr float sea_level = 0.00125f;
    // Each band starts with the factor at which the one below ends, so the density has no jump: at
    // 500 m both formulas give 0.95. When a factor changes, its neighbour has to change with it.
    if (height <= 500.0f) {
        return sea_level * (1.0f - 0.05f * height / 500.0f);
    }
    if (height <= 1000.0f) {
        return sea_level * (0.95f - 0.04f * (height - 500.0f) / 500.0f);
    }
    if (height <= 2000.0f) {
        return sea_level * (0.91f - 0.09f * (height - 1000.0f) / 1000.0f);
    }
    if (height <= 3000.0f) {
        return sea_level * (0.82f - 0.08f * (height - 2000.0f) / 1000.0f);
    }
    if (height <= 3500.0f) {
        return sea_level * (0.74f - 0.04f * (height - 3000.0f) / 500.0f);
    }
    // This is 0.70 * 0.00125, the value reached at 3500 m, held for any greater height.
    return 0.000875f;
}

// The number is that of the table row, not the row index. Only the German annex looks at the
// height.
float air_density(int number, float height) {
    switch (number) {
        case german_annex_number:
            return german_air_density(height);
        case 4:
            return 0.001226f;
        case 8:
            return 0.0012f;
        case 19:
            return 0.001225f;
        default:
            return 0.00125f;
    }
}

// Reads the table without a range check, so callers must pass a row from 0 to wind_code_rows - 1.
// Row 0 is valid and gives the undefined standard.
WindCode code_of_row(int row, float height) {
    const wind::CodeRow& entry = wind::code_rows[row];
    WindCode code;
    code.row = row;
    code.number = entry.number;
    code.name = std::string(entry.name);
    code.zones = list_items(entry.zones);
    code.categories = list_items(entry.categories);
    code.b = entry.b;
    code.c = entry.c;
    code.air_density = air_density(entry.number, height);
    return code;
}

// Returns the code words of the standards that are no annex in the zones field, with their count
// as the number. Row 0 is left out, as it is no standard.
WindCode enumeration_of_codes() {
    WindCode code;
    for (const wind::CodeRow& row : std::span(wind::code_rows).subspan(1)) {
        if (!row.national_annex) {
            code.zones.push_back(chars_word(row.code));
        }
    }
    code.number = static_cast<int>(code.zones.size());
    return code;
}

// The row named by the number after "ENUM"; 0 stands for the last row.
int enumerated_row(std::string_view rest) {
    // Drops colons and blanks, so the rest ":5" is read as "5".
    std::string digits;
    std::ranges::copy_if(rest, std::back_inserter(digits), [](char c) { return c != ':' && c != ' '; });
    const int number = IV_TXT(digits);
    if (number == 0) {
        return wind_code_rows - 1;
    }
    // A number outside the table leads to row 0, which keeps code_of_row within its range.
    return number > 0 && number < wind_code_rows ? number : 0;
}

// The order of the table decides when several rows match; 0 means that none does.
template <typename Matches>
int first_row(Matches matches) {
    for (int row = 1; row < wind_code_rows; ++row) {
        if (matches(wind::code_rows[row])) {
            return row;
        }
    }
    return 0;
}

int row_of_annex(std::string_view code, std::size_t colon) {
    const std::string word = wind::four_characters(code.substr(0, colon));
    const std::string prefix = wind::four_characters(code.substr(colon + 1));
    return first_row([&](const wind::CodeRow& row) {
        // A standard that is no annex matches by its code word alone, so "VGB:1997" finds the VGB
        // row and the text after the colon is ignored here.
        return row.code == word && (!row.national_annex || row.name.starts_with(prefix));
    });
}

int row_of_country(std::string_view code, int country) {
    std::string word = wind::four_characters(code);
    // Both words are other names for the EN and must be replaced before the search, so that "EC1"
    // in country 48 finds the same annex row as "EN".
    if (word == "EC1 " || word == "1991") {
        word = "EN  ";
    }
    return first_row(
        [&](const wind::CodeRow& row) { return row.code == word && (!row.national_annex || row.country == country); });
}

}  // namespace

WindCode QDB_INI_WIND(std::string_view code) {
    // Must come before the state is used, since country and height are taken from it.
    ensure_design_code_read();
    const DesignCodeState& state = design_code_state();
    const std::size_t colon = code.find(':');
    // Tested before the colon is used to split the code, or "ENUM:5" would be searched as a
    // standard "ENUM" with an annex "5".
    if (code.starts_with(enumerate_prefix)) {
        if (colon == std::string_view::npos) {
            return enumeration_of_codes();
        }
        return code_of_row(enumerated_row(code.substr(enumerate_prefix.size())), state.height);
    }
    const int row = colon != std::string_view::npos ? row_of_annex(code, colon) : row_of_country(code, state.IDCOUN);
    return code_of_row(row, state.height);
}

std::vector<Word> QDB_INI_WIND_LIST(int row, int list) {
    // Row 0 is let through and gives the lists of the undefined entry; a row outside the table or
    // an unknown list gives an empty result.
    if (row < 0 || row >= wind_code_rows) {
        return {};
    }
    const wind::CodeRow& entry = wind::code_rows[row];
    switch (list) {
        case wind_list::name:
            return list_items(entry.name);
        case wind_list::zones:
            return list_items(entry.zones);
        case wind_list::categories:
            return list_items(entry.categories);
        default:
            return {};
    }
}

}  // namespace qvx::d
