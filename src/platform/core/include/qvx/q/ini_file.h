#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvx::q {

/// An INI file read whole: `[section]` headers and `key=value` lines. Section and key names compare without
/// regard to case; a line that starts with ";" is a comment, and nothing else is (values such as "#D*2" stand
/// as written). Of a key given twice in a section the first value counts.
class IniFile {
  public:
    /// Reads the file's text: UTF-8, with or without a byte-order mark, or UTF-16 or UTF-32 of either byte order
    /// with one.
    static IniFile parse(std::string_view bytes);

    /// The file at `path`, or none when it cannot be read.
    static std::optional<IniFile> read(const std::filesystem::path& path);

    /// The value of `key` in `section`, without blanks around it; none when the key is absent.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    /// Whether the file has `section`, also an empty one.
    bool has_section(std::string_view section) const;

    /// The keys of `section` as written, in file order; none for an absent section.
    std::vector<std::string> keys(std::string_view section) const;

  private:
    struct Section {
        std::vector<std::pair<std::string, std::string>> entries;  ///< keys as written, values
        std::map<std::string, std::size_t> by_key;                 ///< upper-cased key -> entry
    };
    std::map<std::string, Section> sections_;  ///< by upper-cased name
};

/// The text of a UTF-16LE byte sequence in UTF-8; unpaired surrogates become U+FFFD.
std::string utf8_of_utf16le(std::string_view bytes);

}  // namespace qvx::q
