#pragma once

// The one text catalogue of the suite: short codes ("10Q", "1501", "16A1") with their texts in each language,
// read from the files of `run_data_folder()/core/catalogue`. docs/core-library.md describes the file format.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvx::q {

/// A catalogue selector is language × 10 + variant: language 0 German, 1 English; the variant digit chooses
/// one of the catalogue's sets of texts (1 the general texts).
inline constexpr int general_variant = 1;

/// The language of a selector and its variant.
constexpr int selector_language(int selector) {
    return selector / 10;
}
constexpr int selector_variant(int selector) {
    return selector % 10;
}

/// The file-name tag of a language ("de", "en"), or empty for a language without catalogue files.
std::string_view language_tag(int language);

/// The UTF-8 text of `code` for a selector (language × 10 + variant), or none when the catalogue has no such
/// text in that language. Trailing blanks and NULs of a fixed-length code field are not part of the code.
/// A negative selector finds nothing.
std::optional<std::string> catalogue_text(int selector, std::string_view code);

/// The general text (variant 1) of `code` in the output language (setting 101).
std::optional<std::string> catalogue_text(std::string_view code);

/// Forgets the texts read so far, so that the next look-up reads the files again.
void forget_catalogue();

/// The contents of one catalogue file: texts by (variant, code), and the numbers (from 1) of the lines that
/// are neither texts, headers, comments nor empty. A code given twice keeps its first text and counts as a
/// bad line.
struct CatalogueFile {
    std::map<std::pair<int, std::string>, std::string> texts;
    std::vector<int> bad_lines;
};

/// Reads the text of one catalogue file.
CatalogueFile parse_catalogue(std::string_view content);

/// The catalogue files of `folder` for `language`, in the order they are read: `<topic>.<tag>.txt` by name.
std::vector<std::filesystem::path> catalogue_files(const std::filesystem::path& folder, int language);

}  // namespace qvx::q
