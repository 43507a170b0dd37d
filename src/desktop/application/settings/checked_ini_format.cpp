#include "checked_ini_format.h"

#include <fcntl.h>
#include <qvx/qt/save_file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <mutex>
#include <optional>

#include "file_time.h"
#include "settings_lock.h"

// Qt makes and reads INI text only in files. Qt keeps what it read of a file by its name, and a settings object on
// the file being read would wait for the reading to end; so a file is opened once, without waiting, and the file
// open is read through a link of a fresh name (see new_link). Drafts are written under fresh names, which no settings
// object has seen before.

namespace {

/// The settings files whose last reading failed. Writing one of them would drop what it holds, so it is refused.
class UnreadFiles {
  public:
    void mark(const QString& file, bool unread) {
        const std::lock_guard lock(mutex_);
        if (unread) {
            files_.insert(file);
        } else {
            files_.remove(file);
        }
    }
    bool contains(const QString& file) {
        const std::lock_guard lock(mutex_);
        return files_.contains(file);
    }

  private:
    std::mutex mutex_;
    QSet<QString> files_;
};

// Never ended: a settings object of static lifetime reads and writes as it ends, after other statics.
UnreadFiles& unread_files() {
    static auto* const files = new UnreadFiles;
    return *files;
}

QString file_name(const QIODevice& device) {
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file == nullptr ? QString() : file->fileName();
}

/// What the system finds under the settings file name `path`, its links followed.
enum class Entry {
    none,
    regular_file,
    other_kind,  ///< a named pipe, a device or a folder
    // The name cannot be followed to its end (more links than the system follows, a file where a folder should be,
    // a link to a name with a "/" or "/." after it), or Qt follows it to another file than the system does (a ".."
    // after a link to a folder). Qt takes it for no file, and would write one at the end of the links in
    // place of what lies there, or under a name that the links never reach again.
    unreachable,
};

Entry entry_at(const QString& path) {
    struct stat entry {};
    if (::stat(QFile::encodeName(path).constData(), &entry) != 0) {
        return errno == ENOENT && !qvx_qt_isLinkToAFolderName(path) && !qvx_qt_isLinkThatSavesElsewhere(path)
                   ? Entry::none
                   : Entry::unreachable;
    }
    if (!S_ISREG(entry.st_mode)) {
        return Entry::other_kind;
    }
    return qvx_qt_isLinkThatSavesElsewhere(path) ? Entry::unreachable : Entry::regular_file;
}

/// The start of the names of the drafts of the settings file `target`, which lie beside it.
QString draft_prefix(const QString& target) {
    return QFileInfo(target).fileName() + QStringLiteral(".draft.");
}

/// What the link `path` holds; empty where it is none or cannot be read.
QByteArray link_text(const QString& path) {
    QByteArray text(PATH_MAX, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text.data(), std::size_t(text.size()));
    return length < 0 ? QByteArray() : text.left(length);
}

/// The start of the names of the links beside the settings file `target` that it is read through.
QString reading_link_prefix(const QString& target) {
    return QFileInfo(target).fileName() + QStringLiteral(".reading.");
}

/// How long a draft, Qt's lock of it or a link the settings file is read through stands unchanged before it is taken
/// for one that a program killed as it wrote or read the settings left: Qt's own stale time for locks. A draft lasts
/// a single write of the settings, a link a single reading.
constexpr std::time_t stale_seconds = 30;

/// Whether the entry `name` in `dir`, as lstat gives it, is one that a write or a reading of the settings file
/// `target` makes beside it and removes again.
bool made_for_a_write_or_read(const QDir& dir, const QString& name, const struct stat& entry, const QString& target) {
    // The six letters of a fresh name; then Qt's lock of the draft, its lock for removing a stale one, or the new
    // file Qt writes the draft in where the system makes no unnamed files.
    static const QRegularExpression draft_rest(
        QStringLiteral("^[A-Za-z0-9]{6}(\\.lock|\\.lock\\.rmlock|\\.[A-Za-z0-9]{6})?$"));
    // A fresh 64-bit number in base 36, of all its digits (see new_link).
    static const QRegularExpression link_rest(QStringLiteral("^[0-9a-z]{13}$"));
    // An open file of the program that made it; earlier versions linked to the file's name.
    static const QRegularExpression open_file(QStringLiteral("^/proc/self/fd/[0-9]+$"));
    const QString drafts = draft_prefix(target);
    const QString links = reading_link_prefix(target);
    if (S_ISREG(entry.st_mode))
        return name.startsWith(drafts) && draft_rest.match(name.mid(drafts.size())).hasMatch();
    const QString text = QFile::decodeName(link_text(dir.filePath(name)));
    return S_ISLNK(entry.st_mode) && name.startsWith(links) && link_rest.match(name.mid(links.size())).hasMatch() &&
           (open_file.match(text).hasMatch() || text == QFileInfo(target).fileName());
}

/// Removes what programs killed as they wrote or read the settings file `target` left in `folder`, once it is stale:
/// drafts, with Qt's locks of them, and links the file was read through; else one more would be left with each kill.
void remove_stale_leftovers(const QString& folder, const QString& target) {
    const QDir dir(folder);
    // Every kind: a link to a file another program had open leads, followed here, to whatever this one has open.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat entry {};
        if (::lstat(path.constData(), &entry) == 0 && std::time(nullptr) - entry.st_mtime > stale_seconds &&
            made_for_a_write_or_read(dir, name, entry, target)) {
            ::unlink(path.constData());
        }
    }
}

/// An empty file of a fresh name in `folder`, named after `target`; left for the caller to remove.
std::optional<QString> new_draft(const QString& folder, const QString& target) {
    QTemporaryFile draft(folder + "/" + draft_prefix(target) + "XXXXXX");
    draft.setAutoRemove(false);
    if (!draft.open()) {
        return std::nullopt;
    }
    return draft.fileName();
}

/// A link to the file this program has open as `open`, made in `folder` under a fresh name after the file `path` that
/// no settings object has read before; left for the caller to remove. It leads to the file open, whatever `path` leads
/// to by now.
std::optional<QString> new_link_in(const QDir& folder, const QString& path, int open) {
    constexpr int tries = 8;
    // Every 64-bit number in base 36, so that a name of the user's is not taken for one.
    constexpr int link_digits = 13;
    const QByteArray target = "/proc/self/fd/" + QByteArray::number(open);
    for (int each = 0; each < tries; ++each) {
        const QString name =
            folder.filePath(reading_link_prefix(path)) +
            QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), link_digits, 36, QChar('0'));
        if (::symlink(target.constData(), QFile::encodeName(name).constData()) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

/// The start of the names of the folders of this user's own that a file is read through a link in (see OwnFolder).
const QString own_folder_prefix = QStringLiteral("qvx-settings-reading.");

/// The folder that this program holds open as `open`, by a name that leads to it alone.
QString held_folder(int open) {
    return QStringLiteral("/proc/self/fd/%1").arg(open);
}

/// Whether the folder this program holds open as `open` is this user's and no other user may enter it.
bool is_own_and_closed(int open) {
    struct stat entry {};
    return ::fstat(open, &entry) == 0 && S_ISDIR(entry.st_mode) && entry.st_uid == ::geteuid() &&
           (entry.st_mode & 077) == 0;
}

/// Removes the links to an open file of the program that made them (see new_link_in) from the folder this program
/// holds open as `open`.
void remove_reading_links(int open) {
    static const QRegularExpression open_file(QStringLiteral("^/proc/self/fd/[0-9]+$"));
    for (const QString& name :
         QDir(held_folder(open)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString text = QFile::decodeName(link_text(held_folder(open) + "/" + name));
        if (open_file.match(text).hasMatch()) {
            ::unlinkat(open, QFile::encodeName(name).constData(), 0);
        }
    }
}

/// A folder of this user's own, made under a fresh name in `parent` and held open: none but this user may change
/// what it holds, and the name held() leads to it whatever becomes of its name in `parent`, so a link made in it
/// stays the one made. Where `parent` is a folder that every user may write but not of the sticky kind, another user
/// could put a link of their own in the place of one made there, before it is read. Removed with what it holds as
/// it ends, where it holds nothing else.
class OwnFolder {
  public:
    explicit OwnFolder(const QString& parent) {
        QByteArray name = QFile::encodeName(parent + "/" + own_folder_prefix + "XXXXXX");
        if (::mkdtemp(name.data()) == nullptr) {
            return;
        }
        name_ = name;
        open_ = ::open(name_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (open_ >= 0 && !is_own_and_closed(open_)) {
            ::close(open_);
            open_ = -1;
        }
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    ~OwnFolder() {
        if (open_ < 0) {
            return;
        }
        remove_reading_links(open_);
        // Only where its name still leads to it: another user may have put a folder of their own in its place.
        struct stat held {};
        struct stat named {};
        if (::fstat(open_, &held) == 0 && ::lstat(name_.constData(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            ::rmdir(name_.constData());
        }
        ::close(open_);
    }
    /// The folder's name through this program's hold of it; empty where none could be made.
    QString held() const { return open_ < 0 ? QString() : held_folder(open_); }

  private:
    QByteArray name_;
    int open_ = -1;
};

/// Removes the folders of this user's own in `parent` (see OwnFolder) that programs killed as they read left there,
/// once stale, with the links they hold; a folder that holds anything else is kept.
void remove_stale_own_folders(const QString& parent) {
    static const QRegularExpression own_folder(QStringLiteral("^") + QRegularExpression::escape(own_folder_prefix) +
                                               QStringLiteral("[A-Za-z0-9]{6}$"));
    const QDir dir(parent);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat entry {};
        if (!own_folder.match(name).hasMatch() || ::lstat(path.constData(), &entry) != 0 ||
            std::time(nullptr) - entry.st_mtime <= stale_seconds) {
            continue;
        }
        const int open = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (open >= 0 && is_own_and_closed(open)) {
            remove_reading_links(open);
            ::rmdir(path.constData());
        }
        if (open >= 0) {
            ::close(open);
        }
    }
}

/// The folders for files of the moment, in the order they are tried: the user's, then the system's.
QStringList temporary_folders() {
    QStringList folders{QDir::tempPath()};
    if (folders.front() != QStringLiteral("/tmp")) {
        folders << QStringLiteral("/tmp");
    }
    return folders;
}

/// Whether the file `name` is no 8-bit text: UTF-16 or UTF-32, as an editor saving "Unicode" text writes it, with or
/// without a byte-order mark, or text holding a zero byte anywhere (Qt writes a zero as an escape, never as itself).
/// Qt's INI reader reads such a file as 8-bit text, its lines keys and values holding zero bytes or cut at them, and
/// its first write would put those in place of what the file holds. A mark alone is such a file too.
bool is_no_8bit_text(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray start = file.peek(4);
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")) {
        return true;
    }
    constexpr qint64 chunk = 64 * 1024;
    while (!file.atEnd()) {
        const QByteArray part = file.read(chunk);
        if (part.isEmpty()) {
            return false;
        }
        if (part.contains('\0')) {
            return true;
        }
    }
    return false;
}

/// What Qt's INI reader makes of the file `name`, read where it lies, so that it takes no room on the disk. Qt reads
/// on past a line it cannot make sense of (a section without its "]"), and so does this. Qt gives back what it read
/// before for a name it has read, where the file's length and time are unchanged, so `name` must be one that no
/// settings object uses. Nothing when the file could not be read, or is no 8-bit text.
std::optional<QSettings::SettingsMap> read_under(const QString& name) {
    if (is_no_8bit_text(name)) {
        return std::nullopt;
    }
    const QSettings reader(name, QSettings::IniFormat);
    QSettings::SettingsMap values;
    for (const QString& key : reader.allKeys()) {
        values.insert(key, reader.value(key));
    }
    if (reader.status() == QSettings::AccessError) {
        return std::nullopt;
    }
    return values;
}

/// What Qt's INI reader makes of the link `link` (see read_under), which is removed.
std::optional<QSettings::SettingsMap> read_and_removed(const QString& link) {
    std::optional<QSettings::SettingsMap> values = read_under(link);
    QFile::remove(link);
    return values;
}

/// Qt reads a settings file whole into one byte array, which holds less than 2 GiB: a file of 2 GiB or a little less
/// it reads as no bytes at all, as if it held no settings (it still reads one 4 KiB short of 2 GiB, but not one 26
/// bytes short). A larger file is taken for unreadable.
constexpr qint64 largest_file_read = (qint64(1) << 31) - (qint64(1) << 20);

/// What Qt's INI reader makes of the file this program has open as `open`, where it is a regular file, the file
/// `path` as it was opened. Nothing where it is of another kind, which holds no settings (a named pipe would hold
/// the reading until some program writes it), where it is too large to be read, or where it could not be read.
std::optional<QSettings::SettingsMap> parsed_open(int open, const QString& path) {
    struct stat entry {};
    if (::fstat(open, &entry) != 0 || !S_ISREG(entry.st_mode) || entry.st_size > largest_file_read) {
        return std::nullopt;
    }
    remove_stale_leftovers(QFileInfo(path).absolutePath(), path);
    // Beside the file first: a link that short is kept in its own entry on most file systems, so it can still be
    // made on a full disk.
    if (const std::optional<QString> link = new_link_in(QFileInfo(path).absoluteDir(), path, open)) {
        return read_and_removed(*link);
    }
    // Where this user may not write the file's folder, as the machine's settings.
    for (const QString& parent : temporary_folders()) {
        remove_stale_own_folders(parent);
        const OwnFolder folder(parent);
        if (folder.held().isEmpty()) {
            continue;
        }
        if (const std::optional<QString> link = new_link_in(QDir(folder.held()), path, open)) {
            return read_and_removed(*link);
        }
    }
    return std::nullopt;
}

/// The file `path`, its links followed, opened once to read and without waiting; -1 where it cannot be.
int opened_without_waiting(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

/// What Qt's INI reader makes of the file `path` as it is opened (see parsed_open).
std::optional<QSettings::SettingsMap> parsed(const QString& path) {
    const int open = opened_without_waiting(path);
    if (open < 0) {
        return std::nullopt;
    }
    std::optional<QSettings::SettingsMap> values = parsed_open(open, path);
    ::close(open);
    return values;
}

QByteArray streamed(const QVariant& value) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

/// Whether Qt's INI reader gave back `meant` as `read`. The text carries no types: numbers, flags and texts come
/// back as texts, a list of one item as that item, and an empty list as no value. A value that holds a NaN (a
/// single-precision number, a point) comes back as it was, but is not equal to itself: its bytes are compared.
bool same_value(const QVariant& read, const QVariant& meant) {
    if (read == meant) {
        return true;
    }
    const int type = meant.userType();
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList) {
        return read.toStringList() == meant.toStringList();
    }
    return read.userType() == type && streamed(read) == streamed(meant);
}

bool same_values(const QSettings::SettingsMap& read, const QSettings::SettingsMap& meant) {
    if (read.keys() != meant.keys()) {
        return false;
    }
    for (auto each = meant.begin(); each != meant.end(); ++each) {
        if (!same_value(read.value(each.key()), each.value())) {
            return false;
        }
    }
    return true;
}

/// Qt's INI text of `values`, made in a draft beside the settings file `target`. Nothing when the draft could not be
/// written whole, which is told by reading it back.
std::optional<QByteArray> ini_text(const QString& target, const QSettings::SettingsMap& values) {
    const QString folder = QFileInfo(target).absolutePath();
    remove_stale_leftovers(folder, target);
    const std::optional<QString> draft = new_draft(folder, target);
    if (!draft) {
        return std::nullopt;
    }
    bool written = false;
    {
        QSettings writer(*draft, QSettings::IniFormat);
        for (auto each = values.begin(); each != values.end(); ++each) {
            writer.setValue(each.key(), each.value());
        }
        writer.sync();
        written = writer.status() == QSettings::NoError;
    }
    std::optional<QByteArray> text;
    QFile file;
    const int open = written ? opened_without_waiting(*draft) : -1;
    if (open >= 0 && file.open(open, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // Read through a name of its own: under the draft's, Qt gives back what the writer meant to write.
        const std::optional<QSettings::SettingsMap> read = parsed_open(open, *draft);
        if (read && same_values(*read, values)) {
            text = file.readAll();
        }
    } else if (open >= 0) {
        ::close(open);
    }
    QFile::remove(*draft);
    return text;
}

bool read_settings(QIODevice& device, QSettings::SettingsMap& values) {
    const QString target = file_name(device);
    // The file Qt opened is read: its name may lead to another by now.
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    const std::optional<QSettings::SettingsMap> read =
        file == nullptr ? std::nullopt : parsed_open(file->handle(), target);
    unread_files().mark(target, !read);
    if (read) {
        values = *read;
    }
    return read.has_value();
}

/// Whether a program can ask for `key`. Qt's INI reader gives a line written by hand as its section and key joined
/// by "/", whatever they hold, while a settings object takes "/" at either end or doubled as one separator: a key
/// such as "A/" (a line without a key) or "A//x" (a section "[A/]") is asked for under another name.
bool can_be_asked_for(const QString& key) {
    return !key.isEmpty() && !key.startsWith('/') && !key.endsWith('/') && !key.contains("//");
}

/// The settings of `values` that a program can ask for. The others cannot be written through a settings object, and
/// nothing reads them, so they are left out of the file.
QSettings::SettingsMap askable(const QSettings::SettingsMap& values) {
    QSettings::SettingsMap kept;
    for (auto each = values.begin(); each != values.end(); ++each) {
        if (can_be_asked_for(each.key())) {
            kept.insert(each.key(), each.value());
        }
    }
    return kept;
}

bool write_settings(QIODevice& device, const QSettings::SettingsMap& values) {
    const QString target = file_name(device);
    // A file of another kind (a named pipe, a device) holds no settings and would be replaced by the file.
    const Entry entry = entry_at(target);
    if (unread_files().contains(target) || (entry != Entry::none && entry != Entry::regular_file)) {
        return false;
    }
    const std::optional<QByteArray> text = ini_text(target, askable(values));
    // A program of root writing another user's settings leaves them theirs.
    if (const auto* file = qobject_cast<const QFileDevice*>(&device)) {
        qvx_qt_keepOwner(*file, target);
    }
    return text && device.write(*text) == text->size() && qvx_qt_writeOut(device);
}

}  // namespace

QSettings::Format qvx_qt_checkedIniFormat() {
    static const QSettings::Format format = QSettings::registerFormat("ini", read_settings, write_settings);
    return format;
}

std::optional<QSettings::SettingsMap> qvx_qt_settingsFileNow(const QString& path) {
    switch (entry_at(path)) {
        case Entry::none:
            return QSettings::SettingsMap();
        case Entry::regular_file:
            break;
        case Entry::other_kind:  // A named pipe would hold the reader until some program writes it.
        case Entry::unreachable:
            return std::nullopt;
    }
    return parsed(path);
}

namespace {

/// `values` with `changes` made: the removals first, then the values.
QSettings::SettingsMap changed(QSettings::SettingsMap values, const QVX_QT_SettingsChanges& changes) {
    for (const auto& [key, value] : changes) {
        if (!value) {
            for (auto each = values.begin(); each != values.end();) {
                each = qvx_qt_removedBy(each.key(), key) ? values.erase(each) : std::next(each);
            }
        }
    }
    for (const auto& [key, value] : changes) {
        if (value) {
            values.insert(key, *value);
        }
    }
    return values;
}

}  // namespace

bool qvx_qt_removedBy(const QString& key, const QString& removed) {
    return removed.isEmpty() || key == removed || key.startsWith(removed + '/');
}

bool qvx_qt_writeSettingsChanges(const QString& path, const QVX_QT_SettingsChanges& changes,
                                 std::chrono::milliseconds patience) {
    // The lock is made beside the file, in its folder, which Qt makes too.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile::LockError why = QLockFile::NoError;
    const std::unique_ptr<QVX_QT_TakenLock> lock = qvx_qt_settingsLock(path + QStringLiteral(".lock"), patience, &why);
    if (!lock) {
        return false;
    }
    struct stat earlier {};
    const bool there = ::stat(QFile::encodeName(path).constData(), &earlier) == 0;
    const std::optional<QSettings::SettingsMap> now = qvx_qt_settingsFileNow(path);
    if (!now) {
        return false;
    }
    const std::optional<QByteArray> text = ini_text(path, askable(changed(*now, changes)));
    // Through a save file, as Qt writes its settings: its new file has no name until it takes the file's place, so
    // that a program killed as it writes leaves nothing beside the file.
    QSaveFile saved(path);
    if (!text || !saved.open(QIODevice::WriteOnly) || saved.write(*text) != text->size() ||
        !qvx_qt_commitWhole(saved)) {
        return false;
    }
    if (there) {
        qvx_qt_changedLater(path, earlier);
    }
    return true;
}
