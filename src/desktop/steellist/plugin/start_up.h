#pragma once
// The module's start-up from the host's command line: switches, folders, locale, language, version and the
// core library's print set-up, and what the line asks for (a normal start, a one-file run or a batch run).

#include <QString>

/// The whole start-up; true for a normal start, false when the line's work is done or the set-up failed.
bool runStartUp(const QString& commandLine);

/// Cuts the next argument off `rest`: up to the next blank, or, where a double quote comes first, the text
/// before it and up to the closing quote, without the quotes. False when no argument is left.
bool nextArgument(QString& rest, QString& argument);

/// Takes the switches of `commandLine` into the module globals and names the steel list to process in
/// `steelList`; 1 when "/n=" was given, else 0.
int parseCommandLine(const QString& commandLine, QString& steelList);

/// Does what the line asks for: true for a normal start; false after a batch run or a one-file run ("+"
/// before the steel list's name), which is opened and closed at once.
bool processCommandLine(const QString& steelList, const QString& commandLine);

/// Asks for the project database of a batch run; `path` keeps its value when the user cancels.
void askProjectDatabaseName(QString& path);

/// A value of the per-user registry; `defaultText` when it is missing, empty or cannot be read.
QString readRegistryString(const QString& key, const QString& valueName, const QString& defaultText);

/// The per-user data folder of the release, with a trailing separator, created where it can be.
QString localDataFolder(const QString& releaseText);

/// The version number of release text `releaseText` (major × 10000 + minor × 100 + build) and its text.
struct KoltVersion {
    int number = 0;
    QString text;
};
KoltVersion koltVersion(const QString& releaseText);

/// Puts back the numeric locale that the start-up replaced.
void restoreSavedLocale();
