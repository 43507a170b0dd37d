#pragma once
// The section and key names that the lines of an INI-like input seem to name ("[section]", "key=value"), so that
// a target asks its reader for what a user's file would be asked for.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::fuzz {

struct IniNames {
    std::vector<std::string> sections;
    std::vector<std::string> keys;  ///< without a "@..." ending
};

inline std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

/// The names of the first lines of `bytes`, up to the given numbers of sections and keys.
inline IniNames ini_names(std::string_view bytes, std::size_t most_sections, std::size_t most_keys) {
    IniNames names;
    while (!bytes.empty() && names.sections.size() < most_sections && names.keys.size() < most_keys) {
        const auto end = std::min(bytes.find('\n'), bytes.size());
        const auto line = trimmed(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (line.starts_with('[')) {
            names.sections.emplace_back(line.substr(1, line.find(']') - 1));
        } else if (const auto equals = line.find('='); equals != std::string_view::npos) {
            const auto key = line.substr(0, equals);
            names.keys.emplace_back(trimmed(key.substr(0, key.find('@'))));
        }
    }
    return names;
}

}  // namespace qvx::fuzz
