// File name lists, and the files that names and patterns stand for.

#include <qvx/qt/file_names.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "files/names.h"

using qvx::qt::files::last_separator;
using qvx::qt::files::matches_wildcards;
using qvx::qt::files::name_characters;
using qvx::qt::files::stored;
using qvx::qt::files::write;

namespace {

namespace fs = std::filesystem;

// The buffer that the 16-bit path search works in.
constexpr int search_buffer_size = 260;

bool is_blank(QChar character) {
    return character == ' ' || character == '\t';
}

// The names of a list, quoted ones with their quotes.
QStringList names_of(const QString& list) {
    QStringList names;
    int at = 0;
    while (at < list.size()) {
        if (is_blank(list[at])) {
            ++at;
            continue;
        }
        const int start = at;
        if (list[at] == '"') {
            const int closing = list.indexOf('"', at + 1);
            at = closing < 0 ? list.size() : closing + 1;
        } else {
            while (at < list.size() && !is_blank(list[at])) {
                ++at;
            }
        }
        names << list.mid(start, at - start);
    }
    return names;
}

QString without_quotes(QString name) {
    return name.remove('"');
}

struct FolderAndPattern {
    fs::path folder;
    std::u32string pattern;
};

// A name or pattern as the file system's bytes, with every "\" read as "/".
std::string name_bytes(const QString& name) {
    return QFile::encodeName(stored(name)).toStdString();
}

FolderAndPattern split_pattern(const std::string& path) {
    const std::size_t separator = path.rfind('/');
    if (separator == std::string::npos) {
        return {fs::path("."), name_characters(path)};
    }
    return {fs::path(path.substr(0, std::max<std::size_t>(separator, 1))), name_characters(path.substr(separator + 1))};
}

// The files (not links, not folders) in the folder whose names match the pattern, compared by their bytes.
std::vector<fs::path> matching_files(const FolderAndPattern& where) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator entry(where.folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->symlink_status(error).type() == fs::file_type::regular &&
            matches_wildcards(name_characters(entry->path().filename().native()), where.pattern)) {
            files.push_back(entry->path());
        }
    }
    return files;
}

// What `qvx_qt_existFiles` answers for a name given as the file system's bytes.
int existing_files(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.back() == '/') {
        return 0;
    }
    if (name.find_first_of("*?") != std::string::npos) {
        return static_cast<int>(matching_files(split_pattern(name)).size());
    }
    std::error_code error;
    return fs::exists(fs::path(name), error) ? 1 : 0;
}

// The first name found, of at most `longest` characters where that is given: a longer one is passed by, since
// its caller could only hold it cut.
std::optional<QString> search(QString name, const QString* paths, std::optional<int> longest = std::nullopt) {
    const auto found = [longest](const QString& candidate) {
        return (!longest || candidate.size() <= *longest) && qvx_qt_existFiles(candidate) > 0;
    };
    if (last_separator(name) >= 0) {
        if (found(name)) {
            return name;
        }
        if (name.startsWith('/')) {
            name.remove(0, 1);
            if (name.startsWith('/')) {
                return std::nullopt;
            }
        }
    }
    QStringList folders;
    if (paths != nullptr) {
        folders = stored(*paths).split(';');
    } else if (const QByteArray path = qgetenv("PATH"); !path.isNull()) {
        folders = QString::fromLocal8Bit(path).split(':');
    } else {
        return std::nullopt;
    }
    for (const QString& folder : folders) {
        const QString candidate = folder.isEmpty() ? name : qvx_qt_backSlash(folder, true) + name;
        if (found(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace

int qvx_qt_countFileNames(const QString& list) {
    return names_of(list).size();
}

QString qvx_qt_getFileName(const QString& list, int number, bool strip_quotes) {
    const QStringList names = names_of(list);
    if (number < 1 || number > names.size()) {
        return QString();
    }
    return strip_quotes ? without_quotes(names[number - 1]) : names[number - 1];
}

QString qvx_qt_maskFileName(const QString& name, bool quote) {
    if (name.isEmpty() || !quote) {
        return without_quotes(name);
    }
    return (name.startsWith('"') ? "" : "\"") + name + (name.size() > 1 && name.endsWith('"') ? "" : "\"");
}

int qvx_qt_existFiles(const QString& path) {
    return existing_files(name_bytes(path));
}

// The bytes are the file system's: a name that is no UTF-8 still names its file.
int qvx_qt_existFiles(const char* path) {
    return path == nullptr ? 0 : existing_files(path);
}

int qvx_qt_existFiles(const qvx_qt_wchar* path) {
    return qvx_qt_existFiles(stored(path));
}

int qvx_qt_deleteFiles(const QString& list) {
    int removed = 0;
    for (const QString& name : names_of(stored(list))) {
        for (const fs::path& file : matching_files(split_pattern(name_bytes(without_quotes(name))))) {
            std::error_code error;
            removed += fs::remove(file, error) ? 1 : 0;
        }
    }
    return removed;
}

QString qvx_qt_searchOnPath(const QString& name, const QString& paths) {
    return search(stored(name), paths.isNull() ? nullptr : &paths).value_or(name);
}

int qvx_qt_searchOnPath(qvx_qt_wchar* found, const qvx_qt_wchar* paths) {
    const QString list = stored(paths);
    const std::optional<QString> result =
        search(stored(found), paths == nullptr ? nullptr : &list, search_buffer_size - 1);
    if (!result) {
        return 0;
    }
    write(found, search_buffer_size, *result);
    return 1;
}
