#include "qvx/q/ini_file.h"

#include <fstream>
#include <iterator>

#include "qvx/q/text.h"

namespace qvx::q {
namespace {

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16le_mark = "\xFF\xFE";

void append_utf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string utf8_of_utf16le(std::string_view bytes) {
    constexpr char32_t replacement = 0xFFFD;
    std::string text;
    text.reserve(bytes.size());
    const auto unit_at = [&](std::size_t at) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                 << 8);
    };
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const char32_t unit = unit_at(at);
        if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < bytes.size()) {
            const char32_t low = unit_at(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                append_utf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        append_utf8(text, unit >= 0xD800 && unit < 0xE000 ? replacement : unit);
    }
    return text;
}

IniFile IniFile::parse(std::string_view bytes) {
    std::string converted;
    if (bytes.starts_with(utf16le_mark)) {
        converted = utf8_of_utf16le(bytes.substr(utf16le_mark.size()));
        bytes = converted;
    } else if (bytes.starts_with(utf8_mark)) {
        bytes.remove_prefix(utf8_mark.size());
    }
    IniFile file;
    Section* section = nullptr;
    while (!bytes.empty()) {
        const auto end = std::min(bytes.find('\n'), bytes.size());
        const auto line = trimmed_text(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            section = &file.sections_[upper_case(trimmed_text(line.substr(1, line.size() - 2)))];
            continue;
        }
        const auto equals = line.find('=');
        if (!section || equals == std::string_view::npos) {
            continue;
        }
        const auto key = trimmed_text(line.substr(0, equals));
        if (section->by_key.emplace(upper_case(key), section->entries.size()).second) {
            section->entries.emplace_back(std::string(key), std::string(trimmed_text(line.substr(equals + 1))));
        }
    }
    return file;
}

std::optional<IniFile> IniFile::read(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    return parse(bytes);
}

std::optional<std::string_view> IniFile::value(std::string_view section, std::string_view key) const {
    const auto found_section = sections_.find(upper_case(section));
    if (found_section == sections_.end()) {
        return std::nullopt;
    }
    const auto& entries = found_section->second;
    const auto found = entries.by_key.find(upper_case(key));
    if (found == entries.by_key.end()) {
        return std::nullopt;
    }
    return std::string_view(entries.entries[found->second].second);
}

bool IniFile::has_section(std::string_view section) const {
    return sections_.contains(upper_case(section));
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    const auto found = sections_.find(upper_case(section));
    if (found != sections_.end()) {
        for (const auto& [key, value] : found->second.entries) {
            names.push_back(key);
        }
    }
    return names;
}

}  // namespace qvx::q
