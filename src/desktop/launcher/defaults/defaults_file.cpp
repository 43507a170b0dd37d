#include <qvx/t/defaults_file.h>

#include <qvx/t/environment.h>
#include <qvx/t/locked_update.h>
#include <qvx/t/string.h>
#include <qvx/t/text_list.h>

#include "defaults/sections.h"

#include <qvx/qt/error_messages.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/wide_string.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <climits>
#include <memory>
#include <vector>

namespace {

using namespace qvx::t::defaults;

const QString defaults_name = QStringLiteral("quorvex.def");
// The longest path entry taken, the longest path the system opens; longer ones are left out.
constexpr int longest_path_entry = PATH_MAX - 1;
// Defaults files are read with tabs expanded to this width.
constexpr int defaults_tab_width = 8;
// How long a store waits for another program storing the same file.
constexpr std::chrono::milliseconds store_patience{3000};

// A setting this program changed in a cached file, set again on the file as it stands when it is stored.
struct Change {
    QString section;
    QString key;
    QString value;
};

struct Entry {
    std::unique_ptr<QVX_T_Liste> list;
    /// Whether the file is the one of the current folder, taken because the program has no project folder.
    bool follows_current_folder = false;
    /// Whether the file is the first one of the path it was read from, the project folder's.
    bool first_of_path = false;
    /// This program's changes since the file was read or stored, in order.
    std::vector<Change> changes;
};

// The defaults files of the process, the first one first.
std::vector<Entry>& cache() {
    static std::vector<Entry> entries;
    return entries;
}

QString file_of_folder(const QString& folder) {
    return qvx_qt_backSlash(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')), true) + defaults_name;
}

// The defaults files that a path names, each once, in order.
QStringList files_of_path(const QString& path) {
    QStringList files;
    for (QString entry : path.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (entry.size() >= 2 && entry.startsWith(QLatin1Char('"')) && entry.endsWith(QLatin1Char('"')))
            entry = entry.mid(1, entry.size() - 2);
        if (entry.isEmpty() || entry.size() > longest_path_entry) continue;
        entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString file = entry.endsWith(defaults_name, Qt::CaseInsensitive) ? entry : file_of_folder(entry);
        const bool known = std::any_of(files.begin(), files.end(),
                                       [&](const QString& each) { return qvx_qt_compareFileName(each, file); });
        if (!known) files << file;
    }
    return files;
}

Entry* find_entry(const QString& file) {
    for (Entry& entry : cache())
        if (qvx_qt_compareFileName(entry.list->getFileName(), file)) return &entry;
    return nullptr;
}

bool names_file(const QStringList& files, const QString& file) {
    return std::any_of(files.begin(), files.end(), [&](const QString& each) { return qvx_qt_compareFileName(each, file); });
}

// The list of the file read, or null when it exists but cannot be read.
std::unique_ptr<QVX_T_Liste> read_file(const QString& file) {
    auto list = std::make_unique<QVX_T_Liste>(file);
    const int result = list->ReadTxtFile(nullptr, defaults_tab_width);
    if (result != QVX_T_ReadDone && result != QVX_T_ReadNoFile) return nullptr;
    return list;
}

bool has_project_folder() {
    return !GetQuorvex()->getProjectFolder().isEmpty();
}

// With no project folder, the first file is the one of the current folder: follow it when that changed.
void follow_current_folder() {
    Entry& first = cache().front();
    if (!first.follows_current_folder || has_project_folder()) return;
    const QString current = file_of_folder(QDir::currentPath());
    if (qvx_qt_compareFileName(first.list->getFileName(), current)) return;
    if (auto list = read_file(current)) first.list = std::move(list);
}

void read_path(const QString& path, bool from_default_path) {
    const QStringList files = files_of_path(path);
    const QString current = file_of_folder(QDir::currentPath());
    for (const QString& file : files) {
        auto list = read_file(file);
        if (!list) continue;
        const bool follows = from_default_path && cache().empty() && !has_project_folder() &&
                             qvx_qt_compareFileName(file, current);
        cache().push_back(Entry{std::move(list), follows, qvx_qt_compareFileName(file, files.front()), {}});
    }
}

// Whether the text would break the line it is written into, or hold half a character that no file encoding keeps
// (it would be written as another character), and so be read back as another text.
bool changes_when_written(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || !text.isValidUtf16();
}

// Whether a section or key of this name would be read back under another: reading widens a tab into blanks.
bool name_changes_when_read(const QString& name) {
    return changes_when_written(name) || name.contains(QLatin1Char('\t'));
}

// Whether a plain INI reader takes the character for a blank that it cuts off around a key or a section name: any
// white space, such as a line tab, a page feed or a fixed or wide blank, and the separator signs U+001C to U+001F. In
// front of a key it would read the line as more of the value above.
bool is_blank(QChar c) {
    return c.isSpace() || (c.unicode() >= 0x1c && c.unicode() <= 0x1f);
}

bool begins_or_ends_with_blank(const QString& name) {
    return !name.isEmpty() && (is_blank(name.front()) || is_blank(name.back()));
}

// Whether "key=value" reads back as this key, also to the plain INI readers a user may edit the file with: not as
// another key (blanks around it, an "=" inside), nor as a header or a remark.
bool key_reads_back(const QString& key) {
    if (name_changes_when_read(key) || key.contains(QLatin1Char('='))) return false;
    if (key.isEmpty()) return true;
    const QChar first = key.front();
    const bool header_or_remark = first == QLatin1Char('[') || first == QLatin1Char(';') || first == QLatin1Char('#');
    return !header_or_remark && !begins_or_ends_with_blank(key);
}

// Whether "[section]" reads back as this section: a "]" inside would end the name early, and the plain INI readers
// cut blanks off its ends, reading the lines below as those of the section without them.
bool section_reads_back(const QString& section) {
    return !name_changes_when_read(section) && !section.contains(QLatin1Char(']')) &&
           !begins_or_ends_with_blank(section);
}

// Whether the value reads back as written, once its line breaks are blanks: reading widens a tab into blanks too.
bool value_reads_back(const QString& value) {
    return value.isValidUtf16() && !value.contains(QLatin1Char('\t'));
}

// A value is one line: its line breaks are stored as blanks, as the profile stores them.
QString one_line(QString value) {
    return value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void change(Entry& entry, const QString& section, const QString& key, const QString& value) {
    change_value(*entry.list, section, key, value);
    entry.changes.push_back(Change{section, key, value});
}

// Takes the file as another program may have stored it since it was read, with this program's changes set on
// it; false when it can no longer be read. Lines changed other than through the changes are kept as they are.
bool take_file_as_it_stands(Entry& entry) {
    if (entry.changes.empty()) return true;
    auto list = read_file(entry.list->getFileName());
    if (!list) return false;
    for (const Change& each : entry.changes) change_value(*list, each.section, each.key, each.value);
    entry.list = std::move(list);
    entry.changes.clear();
    return true;
}

bool write_lines(QVX_T_Liste& list) {
    if (!list.IsModified()) return true;
    if (list.GetEncoding() & QVX_T_WriteUtf8) list.SetEncoding(list.GetEncoding() | QVX_T_ByteOrderMark);
    if (!list.IsEmpty()) return list.WriteTxtFile(nullptr) > 0;
    if (!QFile::remove(list.getFileName())) return false;
    list.SetModifiedFlag(false);
    return true;
}

// The texts, translated under the context "QVX_T_DefaultsFile", which the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QVX_T_DefaultsFile)
};

// The user's own settings folder is made for the first settings stored there. Any other missing folder, such as a
// project folder removed since, stays missing, and its file unstored.
void make_user_settings_folder(const QString& file) {
    const QString folder = GetQuorvex()->userSettingsFolder();
    if (!folder.isEmpty() && qvx_qt_compareFileName(QFileInfo(file).absolutePath(), folder)) QDir().mkpath(folder);
}

// Stores the entry's file while no other program of the suite stores it. A read or write that fails reports itself;
// a lock that is held or cannot be made is reported here.
bool store(Entry& entry) {
    bool ran = false;
    const QString file = entry.list->getFileName();
    make_user_settings_folder(file);
    const QVX_T_LockedUpdate update = qvx_t_updateLocked(file, QString(), store_patience, [&entry, &ran] {
        ran = true;
        return take_file_as_it_stands(entry) && write_lines(*entry.list);
    });
    if (update == QVX_T_LockedUpdate::Busy)
        qvx_qt_errorMessage(file + QLatin1Char('\n') +
                            Texts::tr("Another program is storing this file just now: its settings were not stored."));
    else if (update == QVX_T_LockedUpdate::Failed && !ran)
        qvx_qt_errorMessage(file + QLatin1Char('\n') +
                            Texts::tr("No lock can be made beside this file: its settings were not stored."));
    return update == QVX_T_LockedUpdate::Stored;
}

bool all_cached(const QString& path) {
    const QStringList files = files_of_path(path);
    return std::all_of(files.begin(), files.end(), [](const QString& file) { return find_entry(file) != nullptr; });
}

// The cached files that a read with `path` looks at.
std::vector<QVX_T_Liste*> examined_lists(const QString& path) {
    const QStringList files = files_of_path(path);
    std::vector<QVX_T_Liste*> lists;
    for (Entry& entry : cache())
        if (path.isEmpty() || names_file(files, entry.list->getFileName())) lists.push_back(entry.list.get());
    return lists;
}

// The value from the cache; the position of the file, 0 when none has it, -1 when none is open.
int read_value(const QString& section, const QString& key, const QVX_T_String& path, QString& value) {
    value.clear();
    if (!OpenQuorvexDef(path)) return -1;
    int position = 0;
    for (QVX_T_Liste* list : examined_lists(path.GetQString())) {
        ++position;
        if (find_value(*list, section, key, value)) return position;
    }
    value.clear();
    return 0;
}

}  // namespace

QVX_T_String GetQuorvexDefPath(const QVX_T_String& path) {
    if (!path.IsEmpty()) return qvx_qt_stripPath(path.GetQString());
    QStringList folders;
    if (!cache().empty()) {
        for (const Entry& entry : cache()) folders << qvx_qt_splitPathName(entry.list->getFileName(), false);
    } else {
        const QString project = GetQuorvex()->getProjectFolder();
        folders << (project.isEmpty() ? QDir::currentPath() : project) << GetQuorvex()->GetSearchPath();
    }
    return qvx_qt_stripPath(folders.join(QLatin1Char(';')));
}

bool OpenQuorvexDef(const QVX_T_String& path) {
    if (!cache().empty()) {
        if (path.IsEmpty()) follow_current_folder();
        if (all_cached(GetQuorvexDefPath(path).GetQString())) return true;
        cache().clear();
    }
    read_path(GetQuorvexDefPath(path).GetQString(), path.IsEmpty());
    return !cache().empty();
}

bool CloseQuorvexDef() {
    cache().clear();
    return true;
}

int GetQuorvexDefString(const QVX_T_String& section, const QVX_T_String& key, const QVX_T_String& defaultValue,
                        QString& value, const QVX_T_String& path) {
    const int position = read_value(section.GetQString(), key.GetQString(), path, value);
    if (position <= 0 && !defaultValue.IsEmpty()) value = defaultValue.GetQString();
    return position;
}

int GetQuorvexDefString(const QVX_T_String& section, const QVX_T_String& key, const QVX_T_String& defaultValue,
                        QVX_T_String& value, const QVX_T_String& path) {
    QString text;
    const int position = GetQuorvexDefString(section, key, defaultValue, text, path);
    value = text;
    return position;
}

int GetQuorvexDefString(const QVX_T_String& section, const QVX_T_String& key, const QVX_T_String& defaultValue,
                        unsigned short* buffer, int capacity, const QVX_T_String& path) {
    QString text;
    const int position = GetQuorvexDefString(section, key, defaultValue, text, path);
    if (buffer && capacity > 0) qvx_qt_strcpy(buffer, capacity, text);
    return position;
}

int GetQuorvexDefString(const QVX_T_String& section, const QVX_T_String& key, const QVX_T_String& defaultValue,
                        wchar_t* buffer, int capacity, const QVX_T_String& path) {
    QString text;
    const int position = GetQuorvexDefString(section, key, defaultValue, text, path);
    if (buffer && capacity > 0) {
        const std::wstring wide = text.toStdWString();
        const std::size_t copied = std::min(wide.size(), static_cast<std::size_t>(capacity - 1));
        wide.copy(buffer, copied);
        buffer[copied] = 0;
    }
    return position;
}

bool WriteQuorvexDefString(const QVX_T_String& section, const QVX_T_String& key, const QVX_T_String& value,
                           const QVX_T_String& targets, bool removeFromEarlier) {
    if (!section_reads_back(section.GetQString()) || !key_reads_back(key.GetQString()) ||
        !value_reads_back(value.GetQString()))
        return false;
    if (!OpenQuorvexDef(QVX_T_String())) return false;
    bool remove = removeFromEarlier;
    bool any_target = false;
    for (const QString& target : files_of_path(targets.GetQString())) {
        Entry* target_entry = find_entry(target);
        if (!target_entry) continue;
        any_target = true;
        for (Entry& entry : cache()) {
            if (&entry == target_entry) {
                remove = false;
                change(entry, section.GetQString(), key.GetQString(), one_line(value.GetQString()));
                break;
            }
            if (remove && !entry.list->IsEmpty()) change(entry, section.GetQString(), key.GetQString(), QString());
        }
    }
    return any_target;
}

bool WriteQuorvexDef() {
    bool all_stored = true;
    for (Entry& entry : cache())
        if (entry.list->IsModified() && !store(entry)) all_stored = false;
    return all_stored;
}

bool DeleteQuorvexDef(const QVX_T_String& file) {
    Entry* entry = find_entry(file.GetQString());
    if (!entry || !QFile::remove(entry->list->getFileName())) return false;
    cache().erase(cache().begin() + (entry - cache().data()));
    return true;
}

bool DeleteQuorvexDefFile(const QVX_T_String& file) {
    Entry* entry = find_entry(file.GetQString());
    if (!entry || !QFile::remove(entry->list->getFileName())) return false;
    entry->list->ClearList();
    entry->list->SetModifiedFlag(false);
    entry->changes.clear();
    return true;
}

QString GetQuorvexDefFileName(int index) {
    const QVX_T_Liste* list = GetQuorvexDefTL(index);
    return list ? list->getFileName() : QString();
}

bool IsQuorvexDefProjectFile(int index) {
    return GetQuorvexDefTL(index) != nullptr && cache()[static_cast<std::size_t>(index - 1)].first_of_path;
}

QVX_T_Liste* GetQuorvexDefTL(int index) {
    if (index < 1 || index > static_cast<int>(cache().size())) return nullptr;
    return cache()[static_cast<std::size_t>(index - 1)].list.get();
}
