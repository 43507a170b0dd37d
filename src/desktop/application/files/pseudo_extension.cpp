// Pseudo extensions: tags such as "_abc" at the end of a base name, in front of the extension.

#include <qvx/qt/file_names.h>

#include "files/names.h"

using qvx::qt::files::last_separator;
using qvx::qt::files::stored;
using qvx::qt::files::write;

namespace {

// The length of the tag that an empty pseudo extension removes from a 16-bit name: "_" and three.
constexpr int removed_pseudo_length = 4;

// Where the extension's "." is, or the end of the text when the name has none.
int extension_start(const QString& path) {
    const int dot = path.lastIndexOf('.');
    return dot > last_separator(path) ? dot : path.size();
}

bool has_extension(const QString& path) {
    return extension_start(path) < path.size();
}

// The index where a pseudo extension of `length` characters starts in front of the extension, or -1.
int pseudo_of_length(const QString& path, int length) {
    const int dot = extension_start(path);
    const int start = dot - length;
    if (length <= 0 || start <= last_separator(path) || path[start] != '_') {
        return -1;
    }
    return start;
}

// The pseudo extension as the QString forms see it: from the last "_" of the base name to the extension.
QString last_pseudo(const QString& path) {
    const int dot = extension_start(path);
    const int name_start = last_separator(path) + 1;
    const int underscore = path.lastIndexOf('_', dot - 1);
    return underscore >= name_start ? path.mid(underscore, dot - underscore) : QString();
}

QString tag_of(const QString& pseudo) {
    return pseudo.startsWith('_') ? pseudo : "_" + pseudo;
}

// The 16-bit forms' rules: a pseudo extension must already be a whole tag of `length`, and the name must
// have an extension.
bool usable_in_buffer(const QString& path, const QString& pseudo, int length) {
    return has_extension(path) && (pseudo.isEmpty() || (pseudo.startsWith('_') && pseudo.size() == length));
}

QString without_pseudo_of_length(const QString& path, int length) {
    const int start = pseudo_of_length(path, length);
    return start < 0 ? path : path.left(start) + path.mid(start + length);
}

QString inserted(const QString& path, const QString& pseudo) {
    if (pseudo.isEmpty()) {
        // The name in front of the tag keeps at least one character.
        const int start = pseudo_of_length(path, removed_pseudo_length);
        return start > last_separator(path) + 1 ? without_pseudo_of_length(path, removed_pseudo_length) : path;
    }
    QString result = path;
    return result.insert(extension_start(path), pseudo);
}

qvx_qt_wchar* buffer_result(qvx_qt_wchar* buffer, int size, const QString& result) {
    // A result that does not fit leaves the buffer as it was.
    return result.size() < size ? write(buffer, size, result) : buffer;
}

qvx_qt_wchar* buffer_insert(qvx_qt_wchar* buffer, int size, const QString& tag, int length) {
    const QString text = stored(buffer);
    return usable_in_buffer(text, tag, length) ? buffer_result(buffer, size, inserted(text, tag)) : buffer;
}

qvx_qt_wchar* buffer_change(qvx_qt_wchar* buffer, int size, const QString& tag, int length) {
    const QString text = stored(buffer);
    if (!usable_in_buffer(text, tag, length)) {
        return buffer;
    }
    const QString bare = tag.isEmpty() ? text : without_pseudo_of_length(text, length);
    return buffer_result(buffer, size, inserted(bare, tag));
}

}  // namespace

QString qvx_qt_splitPseudoExtension(const QString& path, int length) {
    const QString pseudo = last_pseudo(stored(path));
    return length > 0 && pseudo.size() != length ? QString() : pseudo;
}

int qvx_qt_splitPseudoExtension(const qvx_qt_wchar* path, int size, qvx_qt_wchar* dest, int length) {
    const QString text = stored(path);
    const int start = has_extension(text) ? pseudo_of_length(text, length) : -1;
    if (start < 0) {
        return 0;
    }
    write(dest, size, text.mid(start, length));
    return length;
}

QString qvx_qt_insertPseudoExtension(const QString& path, const QString& pseudo, int length,
                                     QVX_QT_Backslash backslash) {
    if (path.isEmpty() || pseudo.isEmpty()) {
        return path;
    }
    const QString tag = tag_of(pseudo);
    if (length > 0 && tag.size() != length) {
        return path;
    }
    QString result = stored(path, backslash);
    return result.insert(extension_start(result), tag);
}

qvx_qt_wchar* qvx_qt_insertPseudoExtension(qvx_qt_wchar* path, int size, const qvx_qt_wchar* pseudo, int length) {
    return buffer_insert(path, size, stored(pseudo), length);
}

qvx_qt_wchar* qvx_qt_insertPseudoExtension(qvx_qt_wchar* path, int size, const char* pseudo, int length) {
    return buffer_insert(path, size, QString::fromLatin1(pseudo), length);
}

QString qvx_qt_changePseudoExtension(const QString& path, const QString& pseudo, int length) {
    const QString tag = tag_of(pseudo);
    if (!pseudo.isEmpty() && length > 0 && tag.size() != length) {
        return path;
    }
    QString result = stored(path);
    const QString existing = qvx_qt_splitPseudoExtension(result, length);
    int at = extension_start(result);
    if (!existing.isEmpty()) {
        at -= existing.size();
        result.remove(at, existing.size());
    }
    return pseudo.isEmpty() ? result : result.insert(at, tag);
}

qvx_qt_wchar* qvx_qt_changePseudoExtension(qvx_qt_wchar* path, int size, const qvx_qt_wchar* pseudo, int length) {
    return buffer_change(path, size, stored(pseudo), length);
}

qvx_qt_wchar* qvx_qt_changePseudoExtension(qvx_qt_wchar* path, int size, const char* pseudo, int length) {
    return buffer_change(path, size, QString::fromLatin1(pseudo), length);
}
