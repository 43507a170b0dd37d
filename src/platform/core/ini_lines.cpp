/*
 * Splits INI text into classified lines and builds single lines of the same form.
 * `parse_ini_lines` cuts off one line at a time, with `ini_line_end` telling how many characters
 * its end takes, and keeps lines of every kind in their order.
 */
#include "ini_lines.h"

#include <algorithm>

#include "qvx/q/text.h"

namespace qvx::q {

std::string_view ini_line_end(std::string_view text) {
    // The pair is tested before the single characters; otherwise CR LF would count as two ends and
    // add a blank line.
    if (text.starts_with("\r\n")) {
        return text.substr(0, 2);
    }
    return text.empty() || (text.front() != '\r' && text.front() != '\n') ? std::string_view() : text.substr(0, 1);
}

std::string ini_one_line(std::string_view text) {
    std::string line(text);
    std::ranges::replace_if(line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

std::vector<IniLine> parse_ini_lines(std::string_view text) {
    std::vector<IniLine> lines;
    while (!text.empty()) {
        // Without a further line end the search gives npos, and the minimum makes the rest of the
        // text the last line.
        const auto end = std::min(text.find_first_of("\r\n"), text.size());
        const auto raw = text.substr(0, end);
        text.remove_prefix(end + ini_line_end(text.substr(end)).size());
        IniLine line;
        line.text = raw;
        const auto content = trimmed_text(raw);
        // Tested before the "=", so "[a=b]" is a section, while "k=a=b" is an entry k with the
        // value "a=b".
        if (content.size() >= 2 && content.front() == '[' && content.back() == ']') {
            line.kind = IniLine::Kind::section;
            line.name = trimmed_text(content.substr(1, content.size() - 2));
        } else if (const auto equals = content.find('=');
                   !content.empty() && content.front() != ';' && equals != std::string_view::npos) {
            line.kind = IniLine::Kind::entry;
            line.name = trimmed_text(content.substr(0, equals));
            line.value = trimmed_text(content.substr(equals + 1));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Key and value must each be a single line; see `ini_one_line`. The key is taken as given, only
// the value is trimmed.
IniLine ini_entry_line(std::string_view key, std::string_view value) {
    IniLine line;
    line.kind = IniLine::Kind::entry;
    line.name = key;
    line.value = trimmed_text(value);
    line.text = line.name + '=' + line.value;
    return line;
}

IniLine ini_section_line(std::string_view name) {
    IniLine line;
    line.kind = IniLine::Kind::section;
    line.name = name;
    line.text = '[' + line.name + ']';
    return line;
}

}  // namespace qvx::q
