/*
 * Turns the bytes of an INI file into values looked up by section and key. `read` loads the file
 * and passes its bytes to `parse`, which converts text with a byte-order mark to UTF-8 and sorts
 * its lines into sections. A section keeps its entries in file order beside an index from the
 * upper-cased key to the entry's position, so look-ups ignore the case of a to z while `keys`
 * gives names as written.
 */
#include "qvx/q/ini_file.h"

#include <cstdint>
#include <iterator>

#include "ini_lines.h"
#include "qvx/os/read_file.h"
#include "text_encodings.h"
#include "qvx/q/text.h"

namespace qvx::q {
namespace {

/// The largest INI file read. Design code files hold kilobytes; a larger one is a wrong or damaged file, and reading
/// it whole could take the machine's memory.
constexpr std::uintmax_t largest_ini_bytes = std::uintmax_t(64) << 20;

}  // namespace

std::string utf8_of_utf16le(std::string_view bytes) {
    return utf8_of_unicode(bytes, UnicodeForm::utf16le);
}

IniFile IniFile::parse(std::string_view bytes) {
    // Declared outside the `if` because `bytes` becomes a view of it and is still read by the loop
    // below.
    std::string converted;
    if (const auto form = marked_form(bytes)) {
        converted = utf8_of_unicode(bytes.substr(byte_order_mark(*form).size()), *form);
        bytes = converted;
    }
    IniFile file;
    Section* section = nullptr;
    for (auto& line : parse_ini_lines(bytes)) {
        if (line.kind == IniLine::Kind::section) {
            section = &file.sections_[upper_case(line.name)];
        } else if (line.kind == IniLine::Kind::entry && section &&
                   section->by_key.emplace(upper_case(line.name), section->entries.size()).second) {
            // Reached only for a key new to its section: after "A=1", a line "a=2" is dropped. The
            // index stored above is the size before this append, hence this entry's position.
            section->entries.emplace_back(std::move(line.name), std::move(line.value));
        }
    }
    return file;
}

std::optional<IniFile> IniFile::read(const std::filesystem::path& path) {
    const auto bytes = os::read_file_contents(path, largest_ini_bytes);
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
    // The view points into this IniFile and must not outlive it. An entry "K=" gives an empty
    // view, not nullopt.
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
