#include <qvx/qt/file_names.h>
#include <qvx/qt/plain_file.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/settings_key_in_file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "file_time.h"
#include "settings_lock.h"

// The text of an INI file is changed line by line, so that what this change does not touch stays as it was: Qt's
// own writer would write every key again, from what its object holds.

namespace {

/// One line of the file's text as Qt reads it: where it starts, where its text ends and where the next line starts
/// (after its "\n", "\r\n" or "\r", as Qt ends lines, or at the end of a last line without one). A line end after a
/// "\" that escapes it continues the line, as a value written so goes on in the next one.
struct Line {
    int start;
    int text_end;
    int end;
};

// Editors on other systems put it before the first line; Qt reads the file after it.
constexpr char byte_order_mark[] = "\xef\xbb\xbf";

std::vector<Line> lines_of(const QByteArray& text) {
    std::vector<Line> lines;
    const int size = text.size();
    for (int start = text.startsWith(byte_order_mark) ? int(sizeof byte_order_mark) - 1 : 0; start < size;) {
        int text_end = start;
        while (text_end < size && text[text_end] != '\n' && text[text_end] != '\r') {
            // The character after a "\" is taken with it, a line end too ("\r\n" as one).
            if (text[text_end] == '\\' && text_end + 1 < size) {
                ++text_end;
                if (text[text_end] == '\r' && text_end + 1 < size && text[text_end + 1] == '\n')
                    ++text_end;
            }
            ++text_end;
        }
        int end = text_end;
        if (end < size && text[end] == '\r')
            ++end;
        if (end < size && text[end] == '\n')
            ++end;
        lines.push_back({start, text_end, end});
        start = end;
    }
    return lines;
}

QByteArray trimmed_text(const QByteArray& text, const Line& line) {
    return text.mid(line.start, line.text_end - line.start).trimmed();
}

/// The code of the `digits` hexadecimal digits at `at` of `spelled`; empty where they are not all there.
std::optional<char16_t> code_at(const QByteArray& spelled, int at, int digits) {
    const QByteArray written = spelled.mid(at, digits);
    if (written.size() != digits || !std::all_of(written.begin(), written.end(), ::isxdigit))
        return std::nullopt;
    return char16_t(written.toUInt(nullptr, 16));
}

/// A key or section name as Qt reads it: "%XX" and "%UXXXX" stand for the character of that code, "\" for "/".
QString unescaped(const QByteArray& spelled) {
    QString name;
    for (int at = 0; at < spelled.size(); ++at) {
        const char letter = spelled[at];
        const bool wide = letter == '%' && spelled.mid(at + 1, 1) == "U";
        const std::optional<char16_t> code =
            letter == '%' ? code_at(spelled, at + (wide ? 2 : 1), wide ? 4 : 2) : std::nullopt;
        if (code) {
            name += QChar(*code);
            at += wide ? 5 : 2;
        } else {
            name += letter == '\\' ? QChar('/') : QChar::fromLatin1(letter);
        }
    }
    return name;
}

/// The section a line names where it is a section's head ("[Settings]"), as Qt reads it: what stands between its
/// "[" and the first "]", or the rest of the line where it has none.
std::optional<QString> section_of(const QByteArray& line) {
    if (!line.startsWith('['))
        return std::nullopt;
    const int closing = line.indexOf(']');
    return unescaped(line.mid(1, closing < 0 ? -1 : closing - 1).trimmed());
}

/// Where the key and the head of its section stand in the text, the last of each where there are more.
struct Place {
    std::optional<std::size_t> key;
    std::optional<std::size_t> head;
};

Place place_of(const QByteArray& text, const std::vector<Line>& lines, const QString& section, const QString& key) {
    Place place;
    bool in_section = false;
    for (std::size_t each = 0; each < lines.size(); ++each) {
        const QByteArray line = trimmed_text(text, lines[each]);
        if (const std::optional<QString> head = section_of(line)) {
            in_section = *head == section;
            if (in_section)
                place.head = each;
            continue;
        }
        const int equals = line.indexOf('=');
        // Qt takes lines that begin so for remarks.
        if (in_section && !line.startsWith(';') && equals > 0 && unescaped(line.left(equals).trimmed()) == key)
            place.key = each;
    }
    return place;
}

/// Where the key's value on `line` ends in the file: before a remark after it, which begins at a ";" outside the
/// quotes, and the blanks before that.
int value_end(const QByteArray& text, const Line& line) {
    const int from = text.indexOf('=', line.start) + 1;
    const QByteArray written = text.mid(from, line.text_end - from);
    const int opening = written.indexOf('"');
    const int closing = opening >= 0 ? written.indexOf('"', opening + 1) : -1;
    const int remark = written.indexOf(';', closing >= 0 ? closing : 0);
    if (remark < 0)
        return line.text_end;
    int end = from + remark;
    while (end > from && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return end;
}

/// A copy of `text` of its own, in the temporary folder, or, where that is missing or takes no file, beside the
/// settings file `file`, whose folder the settings are written in anyway. Nothing where neither takes it.
std::unique_ptr<QTemporaryFile> private_copy(const QByteArray& text, const QString& file) {
    // A missing temporary folder reads as no path at all, which would put the copy in the working folder.
    const QString temporary = qvx_qt_temporaryFolder();
    QStringList patterns{QFileInfo(file).absoluteDir().filePath(QStringLiteral(".qvx-settings-XXXXXX.ini"))};
    if (QFileInfo(temporary).isDir())
        patterns.prepend(QDir(temporary).filePath(QStringLiteral("qvx-settings-XXXXXX.ini")));
    for (const QString& pattern : patterns) {
        auto copy = std::make_unique<QTemporaryFile>(pattern);
        if (copy->open() && copy->write(text) == text.size() && copy->flush())
            return copy;
    }
    return nullptr;
}

/// The value of `key` of `section` in the settings file `file` whose text is `text`, as a settings object reads it:
/// Qt's escapes, a value continued onto the next lines and a number stored as a variant read as Qt reads them, and the
/// key found where Qt finds it, under the general section too. Empty where it is missing or no single value; nothing
/// where the text could not be put where a settings object reads it.
std::optional<QByteArray> value_as_read(const QByteArray& text, const QString& file, const QString& section,
                                        const QString& key) {
    // Read from a copy of its own: settings objects of this program share what they read of a file by its name, and
    // would answer what they read before.
    const std::unique_ptr<QTemporaryFile> copy = private_copy(text, file);
    if (!copy)
        return std::nullopt;
    const QSettings settings(copy->fileName(), QSettings::IniFormat);
    return settings.value(section + '/' + key).toString().toUtf8();
}

/// The line feed of `line`, for a line written after it: "\n" where it has none.
QByteArray feed_of(const QByteArray& text, const Line& line) {
    return line.end > line.text_end ? text.mid(line.text_end, line.end - line.text_end) : QByteArrayLiteral("\n");
}

/// `text` with `key` of `section` set to `value`, the rest as it was.
QByteArray with_value(const QByteArray& text, const std::vector<Line>& lines, const Place& place,
                      const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    QByteArray changed = text;
    if (place.key) {
        const Line& line = lines[*place.key];
        return changed.replace(line.start, value_end(text, line) - line.start, key + '=' + value);
    }
    if (place.head) {
        const Line& head = lines[*place.head];
        const QByteArray feed = feed_of(text, head);
        // A head on the last line, without a feed of its own, gets one before the key.
        const QByteArray before = head.end == head.text_end ? feed : QByteArray();
        return changed.insert(head.end, before + key + '=' + value + feed);
    }
    const QByteArray feed = lines.empty() ? QByteArrayLiteral("\n") : feed_of(text, lines.back());
    if (!lines.empty() && lines.back().end == lines.back().text_end)
        changed += feed;
    // Qt parts its sections by an empty line.
    if (!lines.empty())
        changed += feed;
    return changed + '[' + section + ']' + feed + key + '=' + value + feed;
}

/// The locks that the settings take to write `file` (its links followed) under their names for it, once each: its own,
/// and that beside `named` where `named` is a link that leads to it now. A link to the file's folder leads that lock to
/// the file's own, which a second lock of this program would wait for in vain; one that leads elsewhere by now leads
/// to the lock of another file, which a program counting there may hold as it waits for this file's.
QStringList lock_names(const QString& named, const QString& file) {
    const QString own = file + QStringLiteral(".lock");
    const QString folder = QFileInfo(QFileInfo(named).absolutePath()).canonicalFilePath();
    const QString beside_named = QDir(folder).filePath(QFileInfo(named).fileName() + QStringLiteral(".lock"));
    const bool leads_here = QFileInfo(named).canonicalFilePath() == file;
    return folder.isEmpty() || beside_named == own || !leads_here ? QStringList{own} : QStringList{own, beside_named};
}

}  // namespace

QVX_QT_KeyInFile qvx_qt_changeKeyInFile(const QString& named, const QString& file, const QString& section,
                                        const QString& key, const std::function<QByteArray(const QByteArray&)>& next,
                                        std::chrono::milliseconds patience) {
    std::vector<std::unique_ptr<QVX_QT_TakenLock>> locks;
    for (const QString& name : lock_names(named, file)) {
        QLockFile::LockError why = QLockFile::NoError;
        locks.push_back(qvx_qt_settingsLock(name, patience, &why));
        // One that cannot be made fails as the settings' own writes fail then.
        if (!locks.back())
            return why == QLockFile::LockFailedError ? QVX_QT_KeyInFile::locked : QVX_QT_KeyInFile::not_stored;
    }
    QFile reading;
    struct stat earlier {};
    const bool there = ::stat(QFile::encodeName(file).constData(), &earlier) == 0;
    // Another program may put a named pipe in its place at any moment, which is never waited at.
    if (there && !qvx_qt_openPlainFile(reading, file))
        return QVX_QT_KeyInFile::not_stored;
    const QByteArray text = there ? reading.readAll() : QByteArray();
    // Qt reads a file beyond 2 GiB as no bytes: what it holds would be written over.
    if (reading.error() != QFileDevice::NoError || (there && text.size() < reading.size()))
        return QVX_QT_KeyInFile::not_stored;
    const std::vector<Line> lines = lines_of(text);
    const QByteArray section_text = section.toUtf8();
    const QByteArray key_text = key.toUtf8();
    const Place place = place_of(text, lines, section, key);
    const std::optional<QByteArray> now = value_as_read(text, file, section, key);
    if (!now)
        return QVX_QT_KeyInFile::not_stored;
    const QByteArray changed = with_value(text, lines, place, section_text, key_text, next(*now));
    if (qvx_qt_saveWhole(file, changed))
        return QVX_QT_KeyInFile::not_stored;
    if (there)
        qvx_qt_changedLater(file, earlier);
    return QVX_QT_KeyInFile::changed;
}
