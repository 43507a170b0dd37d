#pragma once
// Language resource libraries and the profile strings of the suite.

#include <qvx/t/string.h>

#include <QString>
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
