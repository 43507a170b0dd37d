#include "qvx/q/ini_file.h"

#include <iterator>

#include "ini_lines.h"
#include "qvx/os/read_file.h"
#include "text_encodings.h"
#include "qvx/q/text.h"

namespace qvx::q {
namespace {

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16le_mark = "\xFF\xFE";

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
    for (auto& line : parse_ini_lines(bytes)) {
        if (line.kind == IniLine::Kind::section) {
            section = &file.sections_[upper_case(line.name)];
        } else if (line.kind == IniLine::Kind::entry && section &&
                   section->by_key.emplace(upper_case(line.name), section->entries.size()).second) {
            section->entries.emplace_back(std::move(line.name), std::move(line.value));
        }
    }
    return file;
}

std::optional<IniFile> IniFile::read(const std::filesystem::path& path) {
    const auto bytes = os::read_file_contents(path);
    if (!bytes) {
        return std::nullopt;
    }
    return parse(*bytes);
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
