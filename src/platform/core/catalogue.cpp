/*
 * Finds a text by language, variant and code in catalogue files on disk. The first lookup in a
 * language parses all its files into one map, which later lookups share until forget_catalogue()
 * drops it. Parsing never stops at a bad line: it notes the line's number and goes on.
 */
#include "qvx/q/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <sstream>

#include "qvx/os/read_file.h"
#include "qvx/q/run_data.h"
#include "qvx/q/settings.h"
#include "qvx/q/text.h"

namespace qvx::q {
namespace {

using Texts = std::map<std::pair<int, std::string>, std::string>;

// A language missing here has an empty tag, so catalogue_files() finds no files for it and its
// lookups give none.
constexpr std::pair<int, std::string_view> language_tags[] = {{0, "de"}, {1, "en"}, {2, "fr"}, {6, "ru"}};

constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

/// The text with its escapes (\\, \n, \t, \xHH) replaced; none when an escape is malformed.
std::optional<std::string> unescaped(std::string_view text) {
    std::string result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            result += text[at];
            continue;
        }
        // A lone backslash at the end has nothing to escape.
        if (++at == text.size()) {
            return std::nullopt;
        }
        switch (text[at]) {
            case '\\':
                result += '\\';
                break;
            case 'n':
                result += '\n';
                break;
            case 't':
                result += '\t';
                break;
            case 'x': {
                unsigned value = 0;
                const char* digits = text.data() + at + 1;
                // Both digits must be there and be hexadecimal: "\x41" gives the byte 65, while
                // "\x4g" stops the conversion after one digit and is refused.
                if (text.size() < at + 3 || std::from_chars(digits, digits + 2, value, 16).ptr != digits + 2) {
                    return std::nullopt;
                }
                result += static_cast<char>(value);
                // Leaves the position on the second digit; the loop's own step moves past it.
                at += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return result;
}

// Takes exactly one digit: "[3]" gives 3, while "[12]" is no header and, having no equals sign,
// ends among the bad lines.
std::optional<int> variant_header(std::string_view line) {
    if (line.size() == 3 && line.front() == '[' && line.back() == ']' && line[1] >= '0' && line[1] <= '9') {
        return line[1] - '0';
    }
    return std::nullopt;
}

std::string_view without_quotes(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

/// Adds the text of one "code = text" line; false when the line is none.
bool add_text(std::string_view line, int variant, Texts& texts) {
    // The first equals sign divides the line, so the text may hold more of them; a code can hold
    // one only as \x3D.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const auto code = unescaped(trimmed_text(line.substr(0, equals)));
    // The order matters: quotes come off after trimming, so they can keep blanks at the ends of a
    // text, and escapes are replaced last, so a \x22 at an end is not taken for a quote.
    const auto text = unescaped(without_quotes(trimmed_text(line.substr(equals + 1))));
    // Tested after the escapes are replaced, so a code with \t in it is refused too. An empty text
    // is allowed.
    if (!code || !text || code->empty() || code->find_first_of(" \t") != std::string::npos) {
        return false;
    }
    // A code given twice for one variant in a file keeps its first text, and the repeated line
    // counts as bad.
    return texts.emplace(std::pair(variant, *code), *text).second;
}

/// The largest catalogue file read. The largest shipped one holds a few hundred kilobytes; a larger one is a wrong or
/// damaged file, and reading it whole could take the machine's memory.
constexpr std::uintmax_t largest_catalogue_bytes = std::uintmax_t(64) << 20;

// A file that cannot be read, or is too large to be, gives no texts.
std::string file_content(const std::filesystem::path& path) {
    return os::read_file_contents(path, largest_catalogue_bytes).value_or(std::string());
}

Texts read_language(int language) {
    Texts texts;
    for (const auto& path : catalogue_files(run_data_folder() / "core" / "catalogue", language)) {
        // The first file that gives a code decides its text; files are read in the order of their names.
        texts.merge(parse_catalogue(file_content(path)).texts);
    }
    return texts;
}

// A language without files is kept as an empty map, so files added later stay unseen until the
// maps are cleared.
std::map<int, Texts>& loaded_languages() {
    static std::map<int, Texts> languages;
    return languages;
}

}  // namespace

std::string_view language_tag(int language) {
    const auto* found = std::ranges::find(language_tags, language, &std::pair<int, std::string_view>::first);
    return found == std::end(language_tags) ? std::string_view() : found->second;
}

CatalogueFile parse_catalogue(std::string_view content) {
    CatalogueFile file;
    if (content.starts_with(utf8_byte_order_mark)) {
        content.remove_prefix(utf8_byte_order_mark.size());
    }
    // Lines before the first header belong to the general variant.
    int variant = general_variant;
    int line_number = 0;
    while (!content.empty()) {
        // The last line may lack its newline: for "a=b" the search finds none, end becomes 3, and
        // the removal below is held to 3 instead of 4.
        const auto end = std::min(content.find('\n'), content.size());
        const auto line = trimmed_text(content.substr(0, end));
        content.remove_prefix(std::min(end + 1, content.size()));
        // Counted before blank lines and comments are skipped, so that bad_lines holds positions
        // in the file, starting from 1.
        ++line_number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (const auto header = variant_header(line)) {
            variant = *header;
        } else if (!add_text(line, variant, file.texts)) {
            file.bad_lines.push_back(line_number);
        }
    }
    return file;
}

std::vector<std::filesystem::path> catalogue_files(const std::filesystem::path& folder, int language) {
    const auto tag = language_tag(language);
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (tag.empty() || !std::filesystem::is_directory(folder, error)) {
        return files;
    }
    const std::string ending = "." + std::string(tag) + ".txt";
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto name = entry.path().filename().string();
        // A name that is nothing but the ending, such as ".en.txt", is passed over.
        if (name.size() > ending.size() && name.ends_with(ending) && entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    // A directory is listed in no fixed order, and read_language() lets the first file win, so
    // sorting keeps the choice the same on each run.
    std::ranges::sort(files);
    return files;
}

std::optional<std::string> catalogue_text(int selector, std::string_view code) {
    if (selector < 0) {
        return std::nullopt;
    }
    const int language = selector_language(selector);
    auto& languages = loaded_languages();
    auto loaded = languages.find(language);
    if (loaded == languages.end()) {
        loaded = languages.emplace(language, read_language(language)).first;
    }
    // Only the variant asked for is searched; there is no falling back to the general one.
    const auto found = loaded->second.find(std::pair(selector_variant(selector), std::string(field_text(code))));
    if (found == loaded->second.end()) {
        return std::nullopt;
    }
    // A copy, so it outlives forget_catalogue().
    return found->second;
}

std::optional<std::string> catalogue_text(std::string_view code) {
    return catalogue_text(settings().value(Settings::output_language) * 10 + general_variant, code);
}

void forget_catalogue() {
    loaded_languages().clear();
}

}  // namespace qvx::q
