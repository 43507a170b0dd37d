#pragma once

// The INI settings of the design codes, shared by the design defaults, the typed input and the steel lists.
//
// The files are `run_data_folder()/design/codes/<name>.ini`. A look-up for a design code asks, in order, the
// code's own file (`<code name>.ini`), its national file (the name before "_EN", so "DIN_EN1992" asks
// "DIN.ini") and "en.ini"; the first file that has the key gives its value. File names match without regard to
// case. Each file is read once and kept until `forget_design_ini_files` (the design library calls it through
// `ini_switch_notify` when it switches to another database).
//
// A value is "list;unit;comment": the list is comma-separated, the unit and comment are optional. Within a file
// a key may also be given for one country or one code word, as "KEY@49" or "KEY@DIN"; such a key is taken
// before the plain one of the same file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvx/q/key.h"

namespace qvx::q {

/// The folder of the design-code INI files.
std::filesystem::path design_code_folder();

/// Whether a code name (as a stored record gives it) may name a file: it is not empty and holds no "/", "\",
/// NUL or ".." component, and so cannot reach outside the design-code folder. Trailing blanks do not count.
bool is_file_safe_code_name(std::string_view code_name);

/// The files a look-up for `code_name` asks, in order; the code's own and its national file only where the
/// name is file-safe. Files that do not exist are listed all the same.
std::vector<std::string> design_code_files(std::string_view code_name);

/// Who asks: the country and the code word that choose a "KEY@..." key over the plain one.
struct IniAsker {
    std::optional<int> country;
    std::string code_word;  ///< up to four characters; blanks for none
};

/// The value text of `section`/`key` for a design code, from the first of its files that has the key.
std::optional<std::string> design_code_value(std::string_view code_name, std::string_view section, std::string_view key,
                                             const IniAsker& asker = {});

/// The file name of one design-code file: a name as given, or a code name with ".ini" added; none for a name
/// that is not file-safe.
std::optional<std::string> design_file_name(std::string_view name);

/// The value of section/key in one design-code file (named as `design_file_name` takes it), for the asker;
/// none when the file, the section or the key is missing.
std::optional<std::string> design_file_value(std::string_view name, std::string_view section, std::string_view key,
                                             const IniAsker& asker = {});

/// The keys of a section of one design-code file, as written and in file order; none when the file or the
/// section is missing.
std::optional<std::vector<std::string>> design_file_keys(std::string_view name, std::string_view section);

/// What a list look-up gives.
struct IniList {
    /// The number of list items (at most the capacity asked for), 0 for an empty list, negative when the key
    /// is absent from every file.
    int status = -1;
    std::vector<float> values;  ///< one for each item counted; an item that is no number reads 0
    std::string text;           ///< the list as written, before the first ";"
};

/// A list value of a design code: the first of its files that has the key, for the country and code word.
IniList ini_get_list(std::string_view code_name, std::string_view section, std::string_view key, int country,
                     Word code_word, std::size_t capacity);

/// The same, without a country and code word.
IniList ini_get_values(std::string_view code_name, std::string_view section, std::string_view key,
                       std::size_t capacity);

/// The list of a value text (see `IniList`).
IniList parse_ini_list(std::string_view value, std::size_t capacity);

/// Forgets every INI file read, so that the next look-ups read them again.
void forget_design_ini_files();

/// National codes: the country number (international dialling code) and the national-code number of the
/// design codes of one country, and the code word of its standards body ("DIN ", "BS  ", ...). 0 is none.
int national_code_of_country(int country);
int country_of_national_code(int national_code);
/// The national code of a code word of up to four characters (masked to what is given, blank-padded);
/// 0 for a word that names no national code.
int national_code_of_word(Word code_word);

}  // namespace qvx::q
