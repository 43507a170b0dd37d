#pragma once
// The line structure of an INI file, shared by the read-only design-code files and the writable profiles.

#include <string>
#include <string_view>
#include <vector>

namespace qvx::q {

/// One line of an INI file, its text as read (without the line end).
struct IniLine {
    enum class Kind { other, section, entry };
    Kind kind = Kind::other;
    std::string text;
    std::string name;   ///< the section's or key's name, without surrounding blanks
    std::string value;  ///< an entry's value, without surrounding blanks
};

/// The line end at the start of `text`: CR LF, LF or a CR alone (a file edited elsewhere); empty where none is.
std::string_view ini_line_end(std::string_view text);

/// `text` as one line of a file holds it: each CR and LF a blank.
std::string ini_one_line(std::string_view text);

/// The lines of a UTF-8 text, each ending at CR LF, LF or a CR alone. A `[name]` line is a section, a
/// `key=value` line an entry (split at the first "="); comments (";" first), blank lines and anything else are
/// of kind `other`.
std::vector<IniLine> parse_ini_lines(std::string_view text);

/// The line of one entry, as `key=value`.
IniLine ini_entry_line(std::string_view key, std::string_view value);

/// The line of a section header, as `[name]`.
IniLine ini_section_line(std::string_view name);

}  // namespace qvx::q
