#pragma once
// The module's INI keys. Every read of a key that is missing (or holds the single character "@") writes the
// default into the file, so that after one run the files list every key the module reads.
//
// A file is read once while a session lives and the changed files are written when the outermost session
// ends, each replaced whole; a read or write outside any session is a session of its own.

#include <QString>
#include <optional>

namespace qvx::q {
class Profile;
}

/// Keeps the files read while it lives and writes the changed ones when the outermost session ends.
class KoltIniSession {
  public:
    KoltIniSession();
    ~KoltIniSession();
    KoltIniSession(const KoltIniSession&) = delete;
    KoltIniSession& operator=(const KoltIniSession&) = delete;
};

/// The longest value a read gives, in characters; the rest of a longer value is cut off.
inline constexpr int maxIniValueLength = 254;

/// The value of the key, or `defaultText` when the key is missing; at most `maxLength` characters, all of it for 0.
/// Writes nothing.
QString readIniValue(const QString& section, const QString& key, const QString& defaultText, const QString& file,
                     int maxLength = maxIniValueLength);

/// The value of the key; a missing key, or one that holds "@", is written with `defaultText`, which is given.
QString readIniString(const QString& section, const QString& key, const QString& defaultText, const QString& file);

/// Sets the key. A file that cannot be written when the outermost session ends is left as it was and named then,
/// with the system's reason; one whose folder is gone is left without a word.
void writeIniString(const QString& section, const QString& key, const QString& value, const QString& file);

/// Sets the key as a default or a fallback in place of what it holds now. Where another program gives the key a
/// value before the session ends, that value stays.
void fillIniString(const QString& section, const QString& key, const QString& value, const QString& file);

/// The value the key holds in the file as it stands now, read afresh whatever this session read, at most
/// `maxIniValueLength` characters as a read gives; none where the key is missing.
std::optional<QString> currentIniValue(const QString& section, const QString& key, const QString& file);

/// Makes the file now where it is not there yet, with what the session holds for it so far, so that a value can be
/// claimed in it in turn with other programs making it too; the rest is written when the session ends.
void makeIniFileNow(const QString& file);

/// What came of a claim of a key: made; lost to another program that gave the key another value first; not
/// written, where the file cannot be written at once or another program held its turn past the longest wait; or
/// not to be written at all, where the file's folder cannot be written by this user or has no room left, so that no
/// other copy of the program can write a claim there either.
enum class IniClaim { made, lost, not_written, cannot_be_written };

/// Sets the key and writes the file at once, where the key still holds `expected` (none: missing) in the file as it
/// stands, in turn with other programs writing it; a value another program gave the key first stays. A file not
/// there yet is made first, as `makeIniFileNow` makes it. A claim not written sets nothing, here or at the session's
/// end.
IniClaim claimIniString(const QString& section, const QString& key, const std::optional<QString>& expected,
                    const QString& value, const QString& file);

/// Whether this user may make and replace files in the folder of the settings file `file`. A folder that is not
/// there counts as one that can where the nearest folder above it that is there may take it: it is made, or its
/// defaults stay in use without a word. Below a folder this user cannot write, or a file, it cannot.
bool settingsFolderWritable(const QString& file);

/// Whether the session holds changes of the file that it will write when it ends.
bool iniFilePending(const QString& file);
/// Whether the file exists, or will when the session ends.
bool iniFileExists(const QString& file);

/// The integer of key "Test" of section "Optionen/Options" in the module INI; 0 when it is no number.
int getIniTestFlag();
