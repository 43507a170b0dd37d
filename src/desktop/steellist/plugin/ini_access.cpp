#include "plugin/ini_access.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "document/text_files.h"
#include "plugin/kolt_globals.h"
#include "qvx/project/record_fields.h"
#include "qvx/q/profile.h"
#include "qvx/t/user_dialogs.h"
#include "reader/line_reader.h"
#include "reader/numbers.h"
#include "reader/tokens.h"
#include "settings/string_table.h"

namespace {

/// The sentinel that stands for a missing key.
const QString missingValue = QStringLiteral("@");
/// The message naming a settings file that is there but cannot be read.
constexpr int unreadableSettingsText = 272;
/// The message naming a settings file whose byte-order mark names an encoding that some of its bytes are not in.
constexpr int brokenUtf8SettingsText = 197;
/// The message naming a settings file too large to be read.
constexpr int tooLargeSettingsText = 513;
/// The message naming a settings folder that this user cannot write.
constexpr int unwritableSettingsFolderText = 247;
/// The message naming a key that a control character makes the key of no option.
constexpr int keyWithControlText = 166;
/// The message naming a section that a control character in its name makes no section of options.
constexpr int sectionWithControlText = 168;

qvx::q::ProfileStore store;
int sessionDepth = 0;

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

/// The number of the first line of `file`, from 1, that the encoding its byte-order mark names cannot read whole; none
/// where it has no mark, or all of it is whole. Such bytes would be read as U+FFFD, and written back so in place of
/// what the file held.
std::optional<int> firstLineNotDecoded(const QString& file) {
    QFile opened(file);
    if (!opened.open(QIODevice::ReadOnly))
        return std::nullopt;
    return kolt::firstLineNotInItsMarksEncoding(opened.readAll());
}

/// Throws, naming `file`, where it stands but is no file that can be read: a folder fails at its first read, a
/// named pipe waits for a writer, and a file that may not be read, or is too large to be, would be written over with
/// the defaults.
void requireReadableSettings(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists())
        return;
    if (!info.isFile() || !info.isReadable())
        throw std::runtime_error(koltMessage(unreadableSettingsText, file).toStdString());
    if (static_cast<std::uintmax_t>(info.size()) > qvx::q::largest_profile_bytes)
        throw std::runtime_error(
            koltMessage(tooLargeSettingsText, file, QString::number(qvx::q::largest_profile_bytes >> 20))
                .toStdString());
    if (const std::optional<int> line = firstLineNotDecoded(file))
        throw std::runtime_error(koltMessage(brokenUtf8SettingsText, file, QString::number(*line)).toStdString());
}

/// The value of `key` in `profile`, cut to the characters a read gives; none where the key is missing.
std::optional<QString> valueIn(const qvx::q::Profile& profile, const QString& section, const QString& key) {
    const auto value = profile.value(utf8(section), utf8(key));
    if (!value)
        return std::nullopt;
    return qvx::project::cut(QString::fromUtf8(value->data(), static_cast<int>(value->size())), maxIniValueLength);
}

/// A section's name or a key that a control character makes no option's, with the message that names it.
struct NameWithControl {
    int text;
    QString name;
};

/// The section names and keys of `profile` that hold a control character and have not been named yet in this run.
std::vector<NameWithControl> namesWithControlsToName(const qvx::q::Profile& profile, const QString& file) {
    static std::set<std::tuple<QString, int, QString>> named;
    std::vector<NameWithControl> names;
    const auto take = [&](int text, const std::string& bytes) {
        const QString name = QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
        if (std::any_of(name.begin(), name.end(), kolt::isControlCharacter) && named.insert({file, text, name}).second)
            names.push_back({text, name});
    };
    for (const std::string& section : profile.sections()) {
        take(sectionWithControlText, section);
        for (const std::string& key : profile.keys(section))
            take(keyWithControlText, key);
    }
    return names;
}

qvx::q::Profile& profileOf(const QString& file) {
    const std::filesystem::path path(utf8(file));
    if (store.find(path))
        return store.profile(path);
    requireReadableSettings(file);
    // No option has such a key or section, so the options meant keep their defaults: "Nachkomma" 0x1A "Stelle=3" lost
    // the 3 without a word, as a SOH in "[Optionen/Options]" lost every option of the section. Showing the message may
    // read settings, so the profile is looked up again after it.
    for (const NameWithControl& named : namesWithControlsToName(store.profile(path), file))
        qvx_t_userDialogs().message(koltMessage(named.text, named.name, file), QVX_T_UserDialogs::Ok);
    return store.profile(path);
}

}  // namespace

KoltIniSession::KoltIniSession() {
    ++sessionDepth;
}

KoltIniSession::~KoltIniSession() {
    if (--sessionDepth == 0) {
        // A settings file that cannot be written, on a full disk say, is named once the session is over, so that
        // showing the message may read settings again. One whose folder is gone leaves its defaults in use, as a
        // lost profile folder always has, without a word at every call.
        // A folder that this user may not write is named once for all its files, as what is wrong.
        std::vector<std::pair<QString, QString>> unwritten;
        std::vector<QString> lockedFolders;
        store.write_back([&](const std::filesystem::path& path, const std::system_error& error) {
            if (error.code() == std::errc::no_such_file_or_directory)
                return;
            const QString file = QString::fromStdString(path.string());
            if (settingsFolderWritable(file)) {
                unwritten.emplace_back(file, QString::fromStdString(error.code().message()));
                return;
            }
            const QString folder = QFileInfo(file).absolutePath();
            if (std::find(lockedFolders.begin(), lockedFolders.end(), folder) == lockedFolders.end())
                lockedFolders.push_back(folder);
        });
        store.clear();
        for (const QString& folder : lockedFolders)
            qvx_t_userDialogs().message(koltMessage(unwritableSettingsFolderText, folder), QVX_T_UserDialogs::Ok);
        for (const auto& [file, reason] : unwritten)
            showFileProblem(file, reason);
    }
}

QString readIniValue(const QString& section, const QString& key, const QString& defaultText, const QString& file,
                     int maxLength) {
    if (file.isEmpty())
        return qvx::project::cut(defaultText, maxLength);
    const KoltIniSession session;
    const auto value = profileOf(file).value(utf8(section), utf8(key));
    const QString text = value ? QString::fromUtf8(value->data(), static_cast<int>(value->size())) : defaultText;
    return qvx::project::cut(text, maxLength);
}

QString readIniString(const QString& section, const QString& key, const QString& defaultText, const QString& file) {
    const KoltIniSession session;
    const QString value = readIniValue(section, key, missingValue, file);
    if (value != missingValue)
        return value;
    // Only a default: where another program gives the key a value before the session ends, that value stays.
    if (!file.isEmpty())
        profileOf(file).fill_value(utf8(section), utf8(key), utf8(defaultText));
    return defaultText;
}

void writeIniString(const QString& section, const QString& key, const QString& value, const QString& file) {
    if (file.isEmpty())
        return;
    const KoltIniSession session;
    profileOf(file).set_value(utf8(section), utf8(key), utf8(value));
}

void fillIniString(const QString& section, const QString& key, const QString& value, const QString& file) {
    if (file.isEmpty())
        return;
    const KoltIniSession session;
    profileOf(file).fill_value(utf8(section), utf8(key), utf8(value));
}

std::optional<QString> currentIniValue(const QString& section, const QString& key, const QString& file) {
    if (file.isEmpty())
        return std::nullopt;
    requireReadableSettings(file);
    qvx::q::ProfileStore now;
    return valueIn(now.profile(std::filesystem::path(utf8(file))), section, key);
}

void makeIniFileNow(const QString& file) {
    const std::filesystem::path path(utf8(file));
    std::error_code error;
    // Written in the order the session holds its keys, which a write at the session's end keeps.
    if (!file.isEmpty() && !std::filesystem::exists(path, error))
        store.write_back(path);
}

IniClaim claimIniString(const QString& section, const QString& key, const std::optional<QString>& expected,
                        const QString& value, const QString& file) {
    if (file.isEmpty())
        return IniClaim::made;
    const KoltIniSession session;
    makeIniFileNow(file);
    requireReadableSettings(file);
    const std::filesystem::path path(utf8(file));
    // A default of its own write: it fills the key only where it still holds what was just read, as the file is
    // locked for that write. So the key is compared in that very read: where another copy took it between two
    // reads, a default over what the later read found would write over that copy's claim. A claim that cannot be
    // written in this program's own turn is not made: written beside another copy's turn, or kept for the
    // session's end, it could be taken by that copy too.
    qvx::q::ProfileStore now;
    qvx::q::Profile& read = now.profile(path);
    if (valueIn(read, section, key) != expected)
        return IniClaim::lost;
    read.fill_value(utf8(section), utf8(key), utf8(value));
    bool noRoom = false;
    const auto failed = [&noRoom](const std::filesystem::path&, const std::system_error& error) {
        noRoom = error.code() == std::errc::no_space_on_device ||
                 error.code() == std::error_condition(EDQUOT, std::generic_category());
    };
    // Where the folder cannot be written or has no room, no other copy can write its claim, nor the language file
    // beside it; a file refused on its own, read-only say, may still have that file written by two copies.
    if (!now.write_back_in_turn(path, failed))
        return noRoom || !settingsFolderWritable(file) ? IniClaim::cannot_be_written : IniClaim::not_written;
    if (currentIniValue(section, key, file) != value)
        return IniClaim::lost;
    // The session's own copy holds it too, for what it reads next; as a default there, what the file holds stays.
    profileOf(file).fill_value(utf8(section), utf8(key), utf8(value));
    return IniClaim::made;
}

bool settingsFolderWritable(const QString& file) {
    // A folder that is not there is made in the nearest one above it that is, so that one must take it.
    QFileInfo folder(QFileInfo(file).absolutePath());
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    return folder.isDir() && ::access(QFile::encodeName(folder.filePath()).constData(), W_OK | X_OK) == 0;
}

bool iniFilePending(const QString& file) {
    const qvx::q::Profile* pending = store.find(std::filesystem::path(utf8(file)));
    return pending && pending->modified();
}

bool iniFileExists(const QString& file) {
    return iniFilePending(file) || QFileInfo(file).isFile();
}

int getIniTestFlag() {
    const QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    if (!globals)
        return 0;
    return kolt::leadingInt(readIniString(QStringLiteral("Optionen/Options"), QStringLiteral("Test"),
                                          QStringLiteral("0"), globals->moduleIni));
}
