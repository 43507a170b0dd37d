#pragma once
// The module's texts in one language, by string number: the catalogue "kolt" of the suite's text catalogue,
// whose file for language i stands as the language library of slot i (0 German, 1 English).

#include <QString>
#include <map>
#include <memory>

#include "reader/tokens.h"

class KoltStringTable {
  public:
    /// The table of a catalogue file, or null when the file is missing or is no file (a folder, pipe or device).
    static std::shared_ptr<const KoltStringTable> load(const QString& path);
    /// The table of a catalogue file that names its language, each text it lacks taken from `completion` (where one is
    /// given), so that a library partly translated or cut short never gives a blank text; a text it holds empty stays
    /// empty. Null when the file is missing, is no file, or names no language (an empty file, one of other bytes).
    static std::shared_ptr<const KoltStringTable> loadLanguage(const QString& path,
                                                               const KoltStringTable* completion = nullptr);

    /// The text of a string number; empty when the table has none.
    QString string(int number) const;

  private:
    std::map<int, QString> strings_;
};

/// The catalogue file that is the language library of slot `slot` (0 to 9); a language without catalogue
/// files names a file that does not exist.
QString koltLibraryPath(int slot);

/// What the user is told when the library `library` is missing or names no language and the module's own table
/// `fallback` serves in its place.
QString libraryMissingNotice(const QString& library, const QString& fallback);
/// What the user is told when the module's own library `library` is missing or names no language and no other table
/// serves the current language. Not from a table, as none is there to give it.
QString noLanguageTableNotice(const QString& library);
/// What the user is told when the library `library` names another language than `language` and the module's own table
/// `fallback` serves in its place.
QString libraryOfAnotherLanguageNotice(const QString& library, const QString& language, const QString& fallback);

/// The string that names a table's language.
inline constexpr int koltLanguageNameString = 132;

/// The module's own table (English), whose string 132 reads "english".
inline constexpr int koltOwnSlot = 1;

/// The module's table, which every call into the module starts with: the table of the application's general
/// language, or the module's own where the catalogue lacks that language. Made on first use and then kept.
std::shared_ptr<const KoltStringTable> moduleStringTable();

/// The table that texts are taken from now: the last one made current, else the module's table.
std::shared_ptr<const KoltStringTable> currentStringTable();
void setCurrentStringTable(std::shared_ptr<const KoltStringTable> table);
/// A string of the current table.
QString koltString(int number);

/// String `number` of the current table with its "%1", "%2", ... filled in by `named` in one arg(), so that a "%2" in a
/// named text is quoted, not filled in. A message's own line breaks are control characters, so the rule of the printed
/// list goes on the texts it names: their control characters are blanks, as the list prints them.
template <typename... Named>
QString koltMessage(int number, const Named&... named) {
    return koltString(number).arg(kolt::controlsAsBlanks(named)...);
}
