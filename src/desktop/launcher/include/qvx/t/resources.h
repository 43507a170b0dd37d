#pragma once
// Language resource libraries and the profile strings of the suite.

#include <qvx/t/locked_update.h>
#include <qvx/t/string.h>

#include <QString>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

/// The resource library of `name` for `language`, or null: none for English (1), whose texts are built in;
/// "<name>_<language>.so" for a name with "_x64", else "<name>.so", looked for as qvx_t_LoadResDll does.
void* LoadResDll(const QVX_T_String& name, int language);
/// The same for the general UI language.
void* LoadResDll(const char* baseName);

/// The value of section/key in the suite's general profile (Quorvex/<year>/quorvex.ini of the user), or
/// `defaultText` when none is stored.
QVX_T_String GetQuorvexProfileString(const char* section, const char* key, const unsigned short* defaultText);
/// Stores the value there; false when the profile could not be written, which then stays as it was.
bool WriteQuorvexProfileString(const char* section, const char* key, const unsigned short* text);
/// Stores all (key, text) values of `section` in one update of the profile: another program reading or writing
/// it meanwhile finds all of them or none. False when the profile could not be written, which then stays as it was.
bool WriteQuorvexProfileStrings(const char* section, const std::vector<std::pair<QString, QString>>& values);

/// How an update of a profile section ended.
using QuorvexProfileUpdate = QVX_T_LockedUpdate;

/// Runs `update`, a read of the profile's `section` and the writes that depend on it (true when they succeeded),
/// while no other program of the suite updates that section in this way, so that neither writes over what the other
/// stored meanwhile. Waits at most `patience` for another program to finish; `update` does not run then. The lock is
/// a file beside the profile ("quorvex.ini.<section>.lock"), or beside the file its links lead to, which the system
/// frees as its holder ends, also one that is killed.
QuorvexProfileUpdate UpdateQuorvexProfileSection(const char* section, std::chrono::milliseconds patience,
                                                 const std::function<bool()>& update);
