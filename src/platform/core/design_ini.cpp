/*
 * Looks up design-code values in ini files, going from the particular to the general: first the
 * code's own file, then the national one, then the default, and in each file the key for a country
 * or code word before the plain key. Files are found by upper-cased name in one listing of the
 * folder and stay in memory until forget_design_ini_files. The list functions turn a value found
 * this way into numbers, and a table at the top links countries, national codes and code words.
 */
#include "qvx/q/design_ini.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>

#include "qvx/q/ini_file.h"
#include "qvx/q/run_data.h"
#include "qvx/q/text.h"

namespace qvx::q {
namespace {

constexpr std::string_view default_file = "en.ini";

/// A country, the national code of its design codes and the code word of its standards body. Countries and
/// codes are those of the national annexes the design library knows; the Czech and Slovak annexes share the
/// country number 42, which gives the Czech one.
struct NationalCode {
    int country;
    int code;
    std::string_view word;
};

constexpr NationalCode national_codes[] = {
    {49, 1, "DIN"},   {43, 2, "OEN"},   {41, 3, "SIA"},    {44, 4, "BS"},    {91, 8, "IS"},    {7, 9, "SNIP"},
    {30, 10, "ELOT"}, {31, 11, "NEN"},  {32, 12, "NBN"},   {33, 13, "NF"},   {34, 14, "UNE"},  {45, 15, "DS"},
    {46, 16, "SS"},   {47, 17, "NS"},   {358, 18, "SFS"},  {39, 19, "UNI"},  {351, 21, "NP"},  {40, 30, "SR"},
    {42, 31, "CSN"},  {42, 32, "STN"},  {36, 33, "MSZ"},   {359, 36, "BDS"}, {370, 37, "LST"}, {371, 38, "LVS"},
    {372, 39, "EVS"}, {385, 45, "HRN"}, {386, 46, "SIST"}, {48, 48, "PN"},
};

/// The files read so far, by upper-cased file name; null for a name with no file.
struct LoadedFiles {
    // Empty until the folder has been listed, which is how ini_file knows that it must list it.
    std::filesystem::path folder;
    std::map<std::string, std::filesystem::path> paths;  ///< the folder's files by upper-cased name
    std::map<std::string, std::shared_ptr<const IniFile>> files;
};

LoadedFiles& loaded() {
    static LoadedFiles files;
    return files;
}

// Upper-cased names let a file be found whatever its case, also where the file system tells cases
// apart. Of two names that differ in case alone, the first one listed is kept. A folder that
// cannot be opened leaves the list empty, and then no file is found.
void list_folder(LoadedFiles& files) {
    files.folder = design_code_folder();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(files.folder, error)) {
        files.paths.emplace(upper_case(entry.path().filename().string()), entry.path());
    }
}

// The file belongs to the map, so the pointer holds until forget_design_ini_files drops it.
const IniFile* ini_file(std::string_view name) {
    auto& files = loaded();
    if (files.folder.empty()) {
        list_folder(files);
    }
    const std::string key = upper_case(name);
    auto found = files.files.find(key);
    if (found == files.files.end()) {
        std::shared_ptr<const IniFile> file;
        const auto path = files.paths.find(key);
        if (path != files.paths.end()) {
            if (auto read = IniFile::read(path->second)) {
                file = std::make_shared<const IniFile>(std::move(*read));
            }
        }
        // A file that is missing or cannot be read is entered as null, so later requests for it do
        // not try the disk again.
        found = files.files.emplace(key, std::move(file)).first;
    }
    return found->second.get();
}

/// The key names a file is asked for, most particular first.
std::vector<std::string> asked_keys(std::string_view key, const IniAsker& asker) {
    std::vector<std::string> keys;
    if (asker.country) {
        keys.push_back(std::string(key) + "@" + std::to_string(*asker.country));
    }
    if (const auto word = trimmed_text(field_text(asker.code_word)); !word.empty()) {
        keys.push_back(std::string(key) + "@" + std::string(word));
    }
    keys.emplace_back(key);
    return keys;
}

// An item counts only if the whole of it is a number: "1.5x" and an empty item both read 0.
float item_value(std::string_view item) {
    item = trimmed_text(item);
    // std::from_chars takes no plus sign, so "+1.5" is read without it. "+-5" keeps its plus and
    // so reads 0, where dropping it would give -5.
    if (item.starts_with('+') && !item.substr(1).starts_with('-')) {
        item.remove_prefix(1);
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    // "nan" and "inf" are no numbers of a design code, as little as a value beyond a float.
    const bool number = error == std::errc() && end == item.data() + item.size() && std::isfinite(value);
    return number ? value : 0.0f;
}

}  // namespace

std::filesystem::path design_code_folder() {
    return run_data_folder() / "design" / "codes";
}

bool is_file_safe_code_name(std::string_view code_name) {
    const auto name = field_text(code_name);
    // The length 3 is given so that the null character is searched for as well; without it the
    // view would end before that character.
    if (name.empty() || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return false;
    }
    return name != ".." && name != ".";
}

// "DIN_EN1992" gives "DIN_EN1992.ini", "DIN.ini" and "en.ini", in the order in which they are
// searched. A code name that is refused still leaves the default file.
std::vector<std::string> design_code_files(std::string_view code_name) {
    std::vector<std::string> names;
    if (is_file_safe_code_name(code_name)) {
        const auto name = trimmed_text(field_text(code_name));
        names.push_back(std::string(name) + ".ini");
        const auto national = upper_case(name).find("_EN");
        // A name that begins with "_EN" has no national part, and would otherwise add a file
        // called just ".ini".
        if (national != std::string::npos && national > 0) {
            names.push_back(std::string(name.substr(0, national)) + ".ini");
        }
    }
    names.emplace_back(default_file);
    std::vector<std::string> distinct;
    for (auto& name : names) {
        // The code name "EN" gives "EN.ini", the same file as the default "en.ini", so it is
        // listed once.
        if (std::ranges::none_of(distinct, [&](const auto& kept) { return upper_case(kept) == upper_case(name); })) {
            distinct.push_back(std::move(name));
        }
    }
    return distinct;
}

std::optional<std::string> design_code_value(std::string_view code_name, std::string_view section, std::string_view key,
                                             const IniAsker& asker) {
    // Every form of the key is tried in one file before the next is opened, so a plain key in the
    // code's own file wins over a country's key in the default file.
    for (const auto& name : design_code_files(code_name)) {
        if (auto value = design_file_value(name, section, key, asker)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> design_file_name(std::string_view name) {
    const auto trimmed = trimmed_text(field_text(name));
    // The check comes after trimming, so that ".." with blanks round it is refused too.
    if (!is_file_safe_code_name(trimmed)) {
        return std::nullopt;
    }
    return upper_case(trimmed).ends_with(".INI") ? std::string(trimmed) : std::string(trimmed) + ".ini";
}

std::optional<std::string> design_file_value(std::string_view name, std::string_view section, std::string_view key,
                                             const IniAsker& asker) {
    const auto file_name = design_file_name(name);
    const IniFile* file = file_name ? ini_file(*file_name) : nullptr;
    if (!file) {
        return std::nullopt;
    }
    for (const auto& asked : asked_keys(key, asker)) {
        if (const auto value = file->value(section, asked)) {
            return std::string(*value);
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> design_file_keys(std::string_view name, std::string_view section) {
    const auto file_name = design_file_name(name);
    const IniFile* file = file_name ? ini_file(*file_name) : nullptr;
    // A missing section gives no answer at all, which a caller can tell from the key list of a
    // section that exists.
    if (!file || !file->has_section(section)) {
        return std::nullopt;
    }
    return file->keys(section);
}

// Text from the first semicolon on is dropped as a remark. "1.5, 2,,x ; note" gives the values
// 1.5, 2, 0 and 0 with status 4, since an empty or unreadable item keeps its place as 0. With
// capacity 2 the values stop at 1.5 and 2 and the status is 2, while the text still holds all four
// items.
IniList parse_ini_list(std::string_view value, std::size_t capacity) {
    IniList list;
    list.text = std::string(trimmed_text(value.substr(0, value.find(';'))));
    list.status = 0;
    if (list.text.empty()) {
        return list;
    }
    std::string_view rest = list.text;
    // A comma at the end leaves an empty rest, which is read as one more item: "1," gives 1 and 0.
    while (list.values.size() < capacity) {
        const auto comma = rest.find(',');
        list.values.push_back(item_value(rest.substr(0, comma)));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    list.status = static_cast<int>(list.values.size());
    return list;
}

IniList ini_get_list(std::string_view code_name, std::string_view section, std::string_view key, int country,
                     Word code_word, std::size_t capacity) {
    const IniAsker asker{.country = country, .code_word = word_text(code_word)};
    const auto value = design_code_value(code_name, section, key, asker);
    return value ? parse_ini_list(*value, capacity) : IniList{};
}

IniList ini_get_values(std::string_view code_name, std::string_view section, std::string_view key,
                       std::size_t capacity) {
    const auto value = design_code_value(code_name, section, key);
    return value ? parse_ini_list(*value, capacity) : IniList{};
}

void forget_design_ini_files() {
    // The folder is cleared as well, so the next request lists it anew and sees files added since.
    loaded() = LoadedFiles{};
}

int national_code_of_country(int country) {
    // The first row wins, so the order of the two rows for 42 decides the answer; a country not in
    // the table gives 0.
    const auto* found = std::ranges::find(national_codes, country, &NationalCode::country);
    return found == std::end(national_codes) ? 0 : found->code;
}

int country_of_national_code(int national_code) {
    const auto* found = std::ranges::find(national_codes, national_code, &NationalCode::code);
    return found == std::end(national_codes) ? 0 : found->country;
}

int national_code_of_word(Word code_word) {
    const std::string characters = word_text(code_word);
    // The table's words are in upper case, so "din" with blanks after it is matched as "DIN" and
    // gives 1.
    const auto word = upper_case(trimmed_text(field_text(characters)));
    const auto* found = std::ranges::find_if(national_codes, [&](const auto& row) { return row.word == word; });
    return found == std::end(national_codes) ? 0 : found->code;
}

}  // namespace qvx::q
