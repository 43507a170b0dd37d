#include "files/names.h"

#include "strings/units.h"

namespace qvx::qt::files {

QString stored(const QString& name) {
    QString result = name;
    return result.replace('\\', '/');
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
    return write(buffer, static_cast<int>(strings::view(buffer).size()) + extra + 1, text);
}

int last_separator(const QString& name) {
    return name.lastIndexOf('/');
}

bool matches_wildcards(const QString& name, const QString& pattern) {
    // Greedy matching with one remembered "*": linear in practice, never exponential.
    int at = 0;
    int in_pattern = 0;
    int star = -1;
    int star_at = 0;
    while (at < name.size()) {
        // A "*" in the pattern is a wildcard even where the name holds a "*" too.
        if (in_pattern < pattern.size() && pattern[in_pattern] == '*') {
            star = in_pattern++;
            star_at = at;
        } else if (in_pattern < pattern.size() && (pattern[in_pattern] == '?' || pattern[in_pattern] == name[at])) {
            ++at;
            ++in_pattern;
        } else if (star >= 0) {
            in_pattern = star + 1;
            at = ++star_at;
        } else {
            return false;
        }
    }
    while (in_pattern < pattern.size() && pattern[in_pattern] == '*') {
        ++in_pattern;
    }
    return in_pattern == pattern.size();
}

}  // namespace qvx::qt::files
