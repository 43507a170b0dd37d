/*
 * Turns names that may use "\" into the "/" form the other helpers search and split, and writes
 * results back into 16-bit buffers. Whether a "\" is a separator or a character is settled by
 * asking the file system for a file of the name as written; existing_file and existing_parts build
 * on that answer. Apart from this, names given as raw bytes are decoded into one char32_t a
 * character, the form in which matches_wildcards compares them.
 */
#include "files/names.h"

#include <QFileInfo>

#include <optional>
#include <utility>

#include "strings/units.h"

namespace qvx::qt::files {

QString stored(const QString& name) {
    QString result = name;
    return result.replace('\\', '/');
}

QString stored(const QString& name, QVX_QT_Backslash backslash) {
    return backslash == QVX_QT_Backslash::separator ? stored(name) : name;
}

QVX_QT_Backslash backslash_of(const QString& name) {
    // The answer depends on the disk at this moment; a folder of that name does not count as a
    // file.
    return QFileInfo(name).isFile() ? QVX_QT_Backslash::character : QVX_QT_Backslash::separator;
}

QString existing_file(const QString& name) {
    const QString file = stored(name, backslash_of(name));
    return QFileInfo(file).isFile() ? file : QString();
}

NameParts parts_as_written(const QString& name) {
    const int separator = last_separator(name);
    return {separator < 0 ? QString() : name.left(separator), name.mid(separator + 1)};
}

NameParts existing_parts(const QString& name) {
    const QString file = existing_file(name);
    // Any "\" left in a file that was found is part of its name, so the split must not convert it
    // again.
    return parts_as_written(file.isEmpty() ? stored(name) : file);
}

QString stored(const qvx_qt_wchar* name) {
    const strings::Text text = strings::view(name);
    return stored(QString::fromUtf16(text.data(), static_cast<int>(text.size())));
}

qvx_qt_wchar* write(qvx_qt_wchar* dest, int size, const QString& text) {
    strings::write(dest, size, strings::view(text));
    return dest;
}

qvx_qt_wchar* write_in_place(qvx_qt_wchar* buffer, const QString& text, int extra) {
    // The buffer's capacity is taken from its present text: "a/b" with an `extra` of 1 gives 3 + 1
    // + 1 = 5 units, the last for the terminator.
    return write(buffer, static_cast<int>(strings::view(buffer).size()) + extra + 1, text);
}

int last_separator(const QString& name) {
    return name.lastIndexOf('/');
}

namespace {

// A byte that is no part of a UTF-8 character, as the character that stands for it.
constexpr char32_t escaped_byte(unsigned char byte) {
    // These values are surrogates, which utf8_character refuses, so an escaped byte cannot equal a
    // decoded character.
    return 0xDC00 + byte;
}

// The length of the UTF-8 character that begins at `at`, and the character; a length of 0 where none begins there.
std::pair<std::size_t, char32_t> utf8_character(std::string_view bytes, std::size_t at) {
    const auto byte = [&bytes](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return {1, lead};
    }
    // 0x80 to 0xBF only continue a character, and 0xC0 and 0xC1 could begin only overlong forms.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > bytes.size()) {
        return {0, 0};
    }
    // The shift leaves the lead byte's own bits: for C3 A9 the mask is 0x1F, giving 3, and the
    // next byte makes it 0xE9.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t next = 1; next < length; ++next) {
        if ((byte(at + next) & 0xC0) != 0x80) {
            return {0, 0};
        }
        code = (code << 6) | (byte(at + next) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no characters.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return {0, 0};
    }
    return {length, code};
}

}  // namespace

std::u32string name_characters(std::string_view bytes) {
    std::u32string characters;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto [length, code] = utf8_character(bytes, at);
        characters += length == 0 ? escaped_byte(static_cast<unsigned char>(bytes[at])) : code;
        // After a bad byte only that byte is passed, so a character right behind it is still
        // found.
        at += length == 0 ? 1 : length;
    }
    return characters;
}

bool matches_wildcards(std::u32string_view name, std::u32string_view pattern) {
    // Greedy matching with one remembered "*": linear in practice, never exponential.
    std::size_t at = 0;
    std::size_t in_pattern = 0;
    std::optional<std::size_t> star;
    std::size_t star_at = 0;
    while (at < name.size()) {
        // A "*" in the pattern is a wildcard even where the name holds a "*" too.
        if (in_pattern < pattern.size() && pattern[in_pattern] == '*') {
            star = in_pattern++;
            star_at = at;
        } else if (in_pattern < pattern.size() && (pattern[in_pattern] == '?' || pattern[in_pattern] == name[at])) {
            ++at;
            ++in_pattern;
        } else if (star) {
            // The last "*" takes one character more and the rest is tried again: for "abcbd" and
            // "a*bd" it grows from nothing to "bc", then "bd" fits.
            in_pattern = *star + 1;
            at = ++star_at;
        } else {
            return false;
        }
    }
    // Each "*" left over matches nothing, so an empty name matches "*" but not "?".
    while (in_pattern < pattern.size() && pattern[in_pattern] == '*') {
        ++in_pattern;
    }
    return in_pattern == pattern.size();
}

}  // namespace qvx::qt::files
