// Splitting file names into folder, name, base name and extension, and rebuilding them.

#include <qvx/qt/file_names.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTextDocument>

#include "files/names.h"
#include "strings/units.h"

using qvx::qt::files::last_separator;
using qvx::qt::files::stored;
using qvx::qt::files::write;
using qvx::qt::files::write_in_place;

namespace {

bool is_empty(const qvx_qt_wchar* text) {
    return text == nullptr || text[0] == 0;
}

// Cuts at the last "/": "dir/file" gives "dir/" or "dir". A separator at index 0 gives an empty
// text with either flag.
QString path_part(const QString& path, bool with_separator) {
    const int separator = last_separator(path);
    if (separator < 0) {
        return QString();
    }
    return path.left(with_separator && separator > 0 ? separator + 1 : separator);
}

QString name_part(const QString& path) {
    return path.mid(last_separator(path) + 1);
}

// The index of the extension's "." in `path`, or -1; a "." that begins the name starts no extension.
int extension_dot(const QString& path) {
    const int name_start = last_separator(path) + 1;
    // The last "." may belong to a folder: in "a.b/c" it is at 1, before the name's start at 4, so
    // there is no extension.
    const int dot = path.lastIndexOf('.');
    return dot > name_start ? dot : -1;
}

QString base_name(const QString& path) {
    const QString name = name_part(path);
    const int dot = extension_dot(name);
    return dot < 0 ? name : name.left(dot);
}

// Where the name's extension starts in the 16-bit text; the terminator when there is none.
const qvx_qt_wchar* extension_in(const qvx_qt_wchar* path, bool with_dot) {
    // Reading "\" as "/" swaps one unit for one, so an index found in the QString also fits the
    // 16-bit text. `path` must not be null.
    const QString text = stored(path);
    const int dot = extension_dot(text);
    if (dot < 0) {
        return path + text.size();
    }
    return path + dot + (with_dot ? 0 : 1);
}

QString without_extension(const QString& path) {
    // Here any "." of the name part starts the extension, also a last one with nothing behind it.
    const int dot = path.lastIndexOf('.');
    // Unlike in extension_dot, a leading "." counts: "dir/.rc" becomes "dir/", while "a.b/c" stays
    // whole.
    return dot > last_separator(path) ? path.left(dot) : path;
}

QString with_extension(QString path, const QString& extension) {
    if (extension.isEmpty()) {
        return path;
    }
    // "a.." arrives from without_extension as "a."; the chop keeps it from becoming "a..txt".
    if (path.endsWith('.')) {
        path.chop(1);
    }
    return path + (extension.startsWith('.') ? "" : ".") + extension;
}

// The name with each character in lower case, as file names compare: names that compare equal fold alike.
QString folded_case(const QString& name) {
    QString folded = name;
    for (QChar& character : folded) {
        // This must stay the same folding as in equal_ignoring_case, or qvx_qt_stripPath would put
        // equal names into different lists and keep both.
        character = character.toLower();
    }
    return folded;
}

// Keeps the start and the name and drops whole folders between them. "/home/user/docs/file.txt"
// (24 characters) with a maximum of 20 has its head end at 5; the cut moves from 5 to 10 to 15,
// giving "/home/.../file.txt" with 18.
QString abbreviated(const QString& path, int maximum) {
    const int length = path.size();
    if (length <= maximum) {
        return path;
    }
    const int end = std::max(last_separator(path), 0);
    const QString tail = path.mid(end);
    const int tail_length = length - end;
    // The name is never cut, so the result may be longer than `maximum`.
    if (maximum < tail_length) {
        return tail;
    }
    int head = 2;
    const auto next_separator_from = [&path](int from) {
        const int found = path.indexOf('/', from);
        return found < 0 ? from : found;
    };
    if (path.startsWith("//")) {
        head = next_separator_from(head);
    }
    if (end > 3) {
        head = next_separator_from(head);
    }
    constexpr int dots_and_separators = 5;
    if (maximum < tail_length + dots_and_separators + head) {
        return head > 2 && maximum > tail_length + dots_and_separators ? "//..." + tail : tail;
    }
    // The check above leaves room for head, dots and tail, so the loop stops at the last separator
    // at the latest and indexOf does not return -1 here.
    int cut = head;
    while (head + (length - cut) + 4 > maximum) {
        cut = path.indexOf('/', cut + 1);
    }
    return path.left(head) + "/..." + path.mid(cut);
}

}  // namespace

QString qvx_qt_splitPathName(const QString& path, bool with_separator) {
    QString folder = QFileInfo(stored(path)).path();
    // QFileInfo gives "." for a name without a folder; that becomes empty, as it also does for
    // "./file".
    if (folder == ".") {
        folder.clear();
    }
    return qvx_qt_backSlash(folder, with_separator);
}

qvx_qt_wchar* qvx_qt_splitPathName(qvx_qt_wchar* path, bool with_separator) {
    if (is_empty(path)) {
        return nullptr;
    }
    // The folder part is no longer than the path, so the buffer needs no extra room.
    return write_in_place(path, path_part(stored(path), with_separator));
}

qvx_qt_wchar* qvx_qt_splitPathName(const qvx_qt_wchar* path, qvx_qt_wchar* dest, int size, bool with_separator) {
    if (is_empty(path)) {
        return nullptr;
    }
    return write(dest, size, path_part(stored(path), with_separator));
}

QString qvx_qt_splitFileName(const QString& path) {
    return QFileInfo(stored(path)).fileName();
}

const qvx_qt_wchar* qvx_qt_splitFileName(const qvx_qt_wchar* path) {
    if (is_empty(path)) {
        return nullptr;
    }
    // The result points into the caller's text and lives as long as it does; after a trailing
    // separator it is the terminator.
    return path + last_separator(stored(path)) + 1;
}

qvx_qt_wchar* qvx_qt_splitFileName(const qvx_qt_wchar* path, qvx_qt_wchar* dest, int size) {
    if (is_empty(path)) {
        return nullptr;
    }
    return write(dest, size, name_part(stored(path)));
}

QString qvx_qt_splitBaseName(const QString& path, QVX_QT_Backslash backslash) {
    // Cuts at the last ".": "a.tar.gz" gives "a.tar". QFileInfo lets a leading "." start the
    // extension, so ".rc" gives an empty text here, where base_name keeps it whole.
    return QFileInfo(stored(path, backslash)).completeBaseName();
}

qvx_qt_wchar* qvx_qt_splitBaseName(qvx_qt_wchar* path) {
    if (is_empty(path)) {
        return nullptr;
    }
    return write_in_place(path, base_name(stored(path)));
}

qvx_qt_wchar* qvx_qt_splitBaseName(const qvx_qt_wchar* path, qvx_qt_wchar* dest, int size) {
    if (is_empty(path)) {
        return nullptr;
    }
    return write(dest, size, base_name(stored(path)));
}

QString qvx_qt_splitFileExt(const QString& path, bool with_dot) {
    const QString suffix = QFileInfo(stored(path)).suffix();
    return with_dot ? "." + suffix : suffix;
}

const qvx_qt_wchar* qvx_qt_splitFileExt(const qvx_qt_wchar* path, bool with_dot) {
    // Only null is turned away: an empty text has a terminator that extension_in can point to.
    if (path == nullptr) {
        return nullptr;
    }
    return extension_in(path, with_dot);
}

qvx_qt_wchar* qvx_qt_splitFileExt(const qvx_qt_wchar* path, qvx_qt_wchar* dest, int size, bool with_dot) {
    if (path == nullptr) {
        return nullptr;
    }
    return write(dest, size, stored(extension_in(path, with_dot)));
}

QString qvx_qt_changeExtension(const QString& path, const QString& extension, QVX_QT_Backslash backslash) {
    // Without this an empty path would turn into a name made of the extension alone.
    if (path.isEmpty()) {
        return path;
    }
    return with_extension(without_extension(stored(path, backslash)), extension);
}

// The new extension may be longer than the old one, so the buffer's full size is needed; what does
// not fit is cut off. A null extension reads as empty and just removes the old one.
qvx_qt_wchar* qvx_qt_changeExtension(qvx_qt_wchar* path, int size, const qvx_qt_wchar* extension) {
    return write(path, size, with_extension(without_extension(stored(path)), stored(extension)));
}

qvx_qt_wchar* qvx_qt_changeExtension(qvx_qt_wchar* path, int size, const char* extension) {
    return write(path, size, with_extension(without_extension(stored(path)), QString::fromLatin1(extension)));
}

QString qvx_qt_backSlash(const QString& path, bool with_separator) {
    QString result = stored(path);
    // An empty path must not become the root, nor the root an empty path.
    if (result.isEmpty() || result == "/") {
        return result;
    }
    if (with_separator && !result.endsWith('/')) {
        result += '/';
    } else if (!with_separator && result.endsWith('/')) {
        result.chop(1);
    }
    return result;
}

qvx_qt_wchar* qvx_qt_backSlash(qvx_qt_wchar* path, bool with_separator) {
    if (path == nullptr) {
        return nullptr;
    }
    // The buffer must have room for one unit more than its text and terminator, for the "/" that
    // may be added.
    return write_in_place(path, qvx_qt_backSlash(stored(path), with_separator), 1);
}

qvx_qt_wchar* qvx_qt_convertSeparators(qvx_qt_wchar* path) {
    return path == nullptr ? nullptr : write_in_place(path, stored(path));
}

QVX_QT_Backslash qvx_qt_backslashOf(const QString& name) {
    return qvx::qt::files::backslash_of(name);
}

QString qvx_qt_fullPath(const QString& path, QVX_QT_Backslash backslash) {
    return path.isEmpty() ? path : QFileInfo(stored(path, backslash)).absoluteFilePath();
}

// Keeps the first of equal folders, in the order given, without a trailing "/" and without empty
// entries: "/a/;/b;;/a" gives "/a;/b".
QString qvx_qt_stripPath(const QString& paths) {
    QStringList kept;
    // Only folders written alike but for letter case can be equal names: each is compared with those alone.
    QHash<QString, QStringList> kept_alike;
    for (const QString& entry : stored(paths).split(';', Qt::SkipEmptyParts)) {
        const QString folder = qvx_qt_backSlash(entry, false);
        QStringList& alike = kept_alike[folded_case(folder)];
        const bool seen = std::any_of(alike.begin(), alike.end(), [&folder](const QString& earlier) {
            return qvx_qt_compareFileName(earlier, folder);
        });
        if (!seen) {
            kept << folder;
            alike << folder;
        }
    }
    return kept.join(';');
}

qvx_qt_wchar* qvx_qt_stripPath(qvx_qt_wchar* paths) {
    // Entries are only shortened or dropped, so the list fits where it was.
    return paths == nullptr ? nullptr : write_in_place(paths, qvx_qt_stripPath(stored(paths)));
}

// Qt tool tips guess by the same test whether a text is markup. A name that would pass for markup
// is escaped; others stay plain.
QString qvx_qt_tipText(const QString& name) {
    if (!Qt::mightBeRichText(name)) {
        return name;
    }
    return qvx_qt_richTextAsWritten(name);
}

// Escaping shows "<" and "&" as characters, and pre-wrap keeps runs of blanks and line breaks that
// rich text would fold into one blank.
QString qvx_qt_richTextAsWritten(const QString& name) {
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + name.toHtmlEscaped() + QStringLiteral("</p>");
}

// A span starts no paragraph, so the text can stand inside a sentence.
QString qvx_qt_inlineRichTextAsWritten(const QString& text) {
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</span>");
}

QString qvx_qt_entryText(const QString& name) {
    QString text = name;
    for (QChar& c : text) {
        // In a Qt menu entry a tab sets off the shortcut column and a single "&" marks the access
        // key: "A&B\tC" becomes "A&&B C".
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            c = QLatin1Char(' ');
        }
    }
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString qvx_qt_titleText(const QString& name) {
    QString text = name;
    // Qt window titles take "[*]" as the place of the modified mark and show a doubled one as
    // written. qvx_qt_titleName undoes this.
    return text.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

QString qvx_qt_titleName(const QString& title) {
    QString name = title;
    return name.replace(QLatin1String("[*][*]"), QLatin1String("[*]"));
}

QString qvx_qt_abbreviateName(const QString& path, int maximum, QVX_QT_Backslash backslash) {
    return abbreviated(stored(path, backslash), maximum);
}

qvx_qt_wchar* qvx_qt_abbreviateName(qvx_qt_wchar* path, int maximum) {
    // Whatever abbreviated returns is no longer than the path it was given, so writing in place
    // needs no extra room.
    return path == nullptr ? nullptr : write_in_place(path, abbreviated(stored(path), maximum));
}
