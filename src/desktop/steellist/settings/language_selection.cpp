// Where the module INI and the data files are found, the table of languages and the choice of the current one.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "document/kolt_doc.h"
#include "plugin/file_lookup.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "qvx/qt/plain_file.h"
#include "qvx/t/user_dialogs.h"
#include "reader/record_fields.h"
#include "reader/unread_list.h"
#include "settings/string_table.h"

namespace {

const QString languageSection = QStringLiteral("Language");
const QString librarySection = QStringLiteral("KoltDll");
const QString missingValue = QStringLiteral("@");
const QString emptySlot = QStringLiteral("-");
/// The forms of a slot that holds no language: missing, empty, `emptySlot` and one naming another folder.
constexpr int freeSlotForms = 4;
const QString currentLanguageKey = QStringLiteral("aktuelleSprache/currentLanguage");
const QString currentFileKey = QStringLiteral("aktuelleSprachDatei/currentLanguageFile");

QString slotKey(int slot) {
    return QStringLiteral("Language%1").arg(slot);
}


/// The two fields of a value split at its first comma; without one, an empty first field.
std::pair<QString, QString> fields(const QString& value) {
    const int comma = value.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {QString(), value};
    return {value.left(comma), value.mid(comma + 1)};
}

/// A slot's library record split into the library's path and its time: a path may hold commas, a time holds none.
std::pair<QString, QString> libraryRecord(const QString& value) {
    const int comma = value.lastIndexOf(QLatin1Char(','));
    if (comma < 0)
        return {QString(), value};
    return {value.left(comma), value.mid(comma + 1)};
}

/// Whether a slot's value gives a suffix with a folder part ("/" or "\\"), by which the language file "Kolt." and the
/// suffix, which the module writes, would lie outside the settings folder: a project folder's module INI may be
/// another user's. Such a slot holds no language.
bool namesAnotherFolder(const QString& value) {
    const QString suffix = fields(value).first;
    return suffix.contains(QLatin1Char('/')) || suffix.contains(QLatin1Char('\\'));
}

/// The suffix and name of the language a slot's value holds; none where it names another folder.
std::pair<QString, QString> languageOf(const QString& value) {
    return namesAnotherFolder(value) ? std::pair<QString, QString>() : fields(value);
}

/// Whether a slot's value holds no language.
bool isFreeSlot(const std::optional<QString>& value) {
    return !value || value->isEmpty() || *value == emptySlot || namesAnotherFolder(*value);
}

QString fileName(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

/// The language file the module INI names as current, as a file name; "@" where it names none.
QString storedLanguageFile() {
    return readIniValue(languageSection, currentFileKey, missingValue, QVX_KoltGlobals::instance()->moduleIni);
}

/// The table slot of `language`: where several slots are listed under its name, the one whose file is `file`,
/// else the first of the name; -1 where no slot has it.
int languageSlot(const std::array<QString, languageSlots>& names, const std::array<QString, languageSlots>& suffixes,
                 const QString& language, const QString& file) {
    int first = -1;
    for (int slot = 0; slot < languageSlots; ++slot) {
        if (names[std::size_t(slot)] != language) continue;
        if (first < 0) first = slot;
        if (file.compare("Kolt." + suffixes[std::size_t(slot)], Qt::CaseInsensitive) == 0) return slot;
    }
    return first;
}

/// The slot holding a language whose file is `file`, a file name; -1 where none is.
int registeredSlotOfFile(const std::array<QString, languageSlots>& names,
                         const std::array<QString, languageSlots>& suffixes, const QString& file) {
    for (int slot = 0; slot < languageSlots; ++slot) {
        if (!names[std::size_t(slot)].isEmpty() &&
            file.compare("Kolt." + suffixes[std::size_t(slot)], Qt::CaseInsensitive) == 0)
            return slot;
    }
    return -1;
}

/// The first slot holding a language; -1 where none does.
int firstRegisteredSlot(const std::array<QString, languageSlots>& names) {
    const auto found = std::ranges::find_if(names, [](const QString& name) { return !name.isEmpty(); });
    return found == names.end() ? -1 : int(found - names.begin());
}

/// The slot whose file a language file's name is, as "Kolt.003" is slot 3's; -1 for a name of no slot.
int slotOfFile(const QString& name) {
    static const QRegularExpression slotFile(QStringLiteral("^kolt\\.00([0-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = slotFile.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

/// What the user is told when the module's own language file `own` is read for `language`, which no slot holds, in
/// place of the file `chosen` that the module INI names: why the library of the slot that file is of does not serve
/// the language, else that the file is not found, or that the table holds no such language.
QString ownLanguageNotice(const QString& language, const QString& chosen, const QString& own) {
    const QString fallback = koltLibraryPath(koltOwnSlot);
    if (const int slot = slotOfFile(fileName(chosen)); slot >= 0) {
        const QString library = koltLibraryPath(slot);
        const auto table = KoltStringTable::loadLanguage(library);
        if (!table)
            return libraryMissingNotice(library, fallback);
        if (table->string(koltLanguageNameString) != language)
            return libraryOfAnotherLanguageNotice(library, language, fallback);
    } else if (!fileName(chosen).isEmpty() && !iniFileExists(chosen)) {
        return koltString(kolt::fields::fileNotFound) + QStringLiteral(": ") + kolt::controlsAsBlanks(chosen);
    }
    return QStringLiteral("%1 steht nicht in der Sprachtabelle, Texte werden aus %2 gelesen")
        .arg(kolt::controlsAsBlanks(language), kolt::controlsAsBlanks(own));
}

}  // namespace

QString fileStamp(const QString& path) {
    const QFileInfo info(path);
    const QDateTime time = info.exists() ? info.lastModified() : QDateTime::fromSecsSinceEpoch(0);
    return time.toLocalTime().toString(QStringLiteral("yyyy MM dd HH mm"));
}

namespace {

/// The places a data file named `name` is looked for, in order: the project folders, `name` itself where it holds a
/// folder, the list's folder, the support folders, the project database's folder, the program's and the user's.
QStringList dataFileCandidates(const CKoltDoc& document, const QString& name) {
    const QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    QStringList candidates;
    for (const QString& folder : globals->projectFolders)
        candidates << folder + QLatin1Char('/') + name;
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
        candidates << name;
    // A document with no list (a summary file arranged, a project total) has no list's folder; its bare name would
    // be looked for in whatever folder the program was started from. A list named without a folder lies there.
    if (!document.m_strDocFolder.isEmpty() || !document.m_SteelListBaseName.isEmpty())
        candidates << document.m_strDocFolder + name;
    for (const QString& folder : globals->supportFolders)
        candidates << folder + QLatin1Char('/') + name;
    // A project total named without a folder lies in the folder the program was started in.
    if (!document.m_strProjectFolder.isEmpty() || document.m_ProjectTotal)
        candidates << document.m_strProjectFolder + name;
    candidates << globals->programFolder + name << globals->localDataFolder + name;
    return candidates;
}

/// The file that `candidate` names, or empty. A file written in this call is found before it reaches the disk.
QString existingDataFile(const QString& candidate) {
    return iniFilePending(candidate) ? candidate : lookUpFile(candidate);
}

/// Whether `path` lies in a folder where the module makes and completes its language files: that of the module INI,
/// or the user's data folder, where a language file not found is made.
bool inModuleFolder(const QString& path) {
    const QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    const QDir folder = QFileInfo(path).absoluteDir();
    const QStringList own{globals->getIniDirectory(), globals->localDataFolder};
    return std::any_of(own.begin(), own.end(),
                       [&](const QString& made) { return !made.isEmpty() && folder == QDir(made); });
}

/// Whether `path`, a file named as a language file, may be read as one: one in a folder where the module makes them,
/// or a complete one elsewhere. Another file of that name beside a list, as another program's, would be taken
/// for it, asked for each of its texts and written into; it is named once and passed over.
bool takenAsLanguageFile(const QString& path) {
    constexpr int notALanguageFileText = 154;
    if (iniFilePending(path) || inModuleFolder(path) || !CKoltDoc::LanguageFileLacksTexts(path))
        return true;
    static QSet<QString> named;
    if (!named.contains(path)) {
        named.insert(path);
        qvx_t_userDialogs().message(koltMessage(notALanguageFileText, path), QVX_T_UserDialogs::Ok);
    }
    return false;
}

}  // namespace

bool CKoltDoc::FindDataFile(const QString& name, QString& path) const {
    for (const QString& candidate : dataFileCandidates(*this, name)) {
        if (const QString found = existingDataFile(candidate); !found.isEmpty()) {
            path = found;
            return true;
        }
    }
    return false;
}

std::optional<std::pair<QString, QVX_QT_Unopened>> CKoltDoc::FindUnreadableDataFile(const QString& name) const {
    for (const QString& candidate : dataFileCandidates(*this, name)) {
        const QFileInfo info(candidate);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (const auto met = kolt::listUnopenedAs(candidate); met && *met != QVX_QT_Unopened::missing)
            return std::pair{candidate, *met};
    }
    return std::nullopt;
}

bool CKoltDoc::FindModuleIni() {
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    QString path;
    const bool found = FindDataFile(QStringLiteral("KOLT.INI"), path);
    globals->moduleIni = found ? path : globals->localDataFolder + QStringLiteral("KOLT.INI");
    koltTrace(QStringLiteral("KOLT.INI: ") + path);
    adoptIniTestMode();
    return found;
}

QString CKoltDoc::ReadLanguageTable() {
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    for (int slot = 0; slot < languageSlots; ++slot) {
        const QString value = readIniValue(languageSection, slotKey(slot), missingValue, ini);
        if (value != missingValue && !value.isEmpty() && value != emptySlot) {
            std::tie(m_aLanguageSuffix[slot], m_aLanguageName[slot]) = languageOf(value);
        } else {
            m_aLanguageSuffix[slot].clear();
            m_aLanguageName[slot].clear();
            if (value != emptySlot)
                fillIniString(languageSection, slotKey(slot), emptySlot, ini);
        }
        // A library's path is as long as its folders make it; cut, it would lose its time or itself.
        constexpr int whole = 0;
        const QString library = readIniValue(librarySection, slotKey(slot), missingValue, ini, whole);
        if (library != missingValue) {
            std::tie(m_aLanguageDll[slot], m_aLanguageDllStamp[slot]) = libraryRecord(library);
        } else {
            m_aLanguageDll[slot].clear();
            m_aLanguageDllStamp[slot].clear();
        }
    }
    return fileName(m_strLanguageFile);
}

IniClaim CKoltDoc::claimLanguageSlot(int slot, const QString& claim) {
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    // Another copy of the program may have registered a language of its own in the slot since the table was read,
    // or made the file, on a first start, since this one found it missing.
    makeIniFileNow(ini);
    // A copy ending its start writes a slot it found missing or empty as "-": the slot is as free as before, so the
    // claim is made again on what it holds now. Each free form comes at most once, so a few claims do.
    IniClaim claimed = IniClaim::lost;
    auto now = currentIniValue(languageSection, slotKey(slot), ini);
    for (int attempt = 0; attempt < freeSlotForms && isFreeSlot(now); ++attempt) {
        claimed = claimIniString(languageSection, slotKey(slot), now, claim, ini);
        if (claimed != IniClaim::lost)
            break;
        now = currentIniValue(languageSection, slotKey(slot), ini);
    }
    // In a settings file that cannot be written, in a folder this user cannot write or on a full disk, the claim
    // serves this run alone, from the session's copy, so that the language's texts are read all the same; the user
    // is told of the folder or the file as the session ends.
    if (claimed == IniClaim::cannot_be_written) {
        fillIniString(languageSection, slotKey(slot), claim, ini);
        claimed = IniClaim::made;
    }
    // A slot whose claim failed holds what the file holds now, or stays empty: never the claim itself.
    const auto entry = claimed == IniClaim::made ? std::optional<QString>(claim) : currentIniValue(languageSection, slotKey(slot), ini);
    const bool holdsLanguage = !isFreeSlot(entry);
    std::tie(m_aLanguageSuffix[slot], m_aLanguageName[slot]) =
        holdsLanguage ? languageOf(*entry) : std::pair<QString, QString>();
    return claimed;
}

int CKoltDoc::IsLanguageDllChanged(int slot, const QString& library) const {
    const int first = slot == 1 ? 1 : 0;
    const int last = slot == 1 ? 1 : languageSlots - 1;
    for (int recorded = first; recorded <= last; ++recorded) {
        if (m_aLanguageDll[recorded] == library)
            return fileStamp(library) == m_aLanguageDllStamp[recorded] ? 0 : 1;
    }
    return -1;
}

bool CKoltDoc::CheckLanguageFile(const QString& name, QString& path) const {
    for (const QString& candidate : dataFileCandidates(*this, name)) {
        if (const QString found = existingDataFile(candidate); !found.isEmpty() && takenAsLanguageFile(found)) {
            path = found;
            return true;
        }
    }
    path = QVX_KoltGlobals::instance()->localDataFolder + name;
    return false;
}

void CKoltDoc::LoadLanguageDll() {
    // Each language file is made with its catalogue's texts current; the messages of the call go on in the
    // program's language, not in that of the last file made.
    const std::shared_ptr<const KoltStringTable> speaking = currentStringTable();
    for (int slot = 0; slot < languageSlots; ++slot) {
        const QString library = koltLibraryPath(slot);
        const int changed = IsLanguageDllChanged(slot, library);
        QString path;
        const bool found = CheckLanguageFile(QStringLiteral("Kolt.") + m_aLanguageSuffix[slot], path);
        // A file emptied or cut since is completed as a missing one is made; the texts it holds stay.
        if (changed == 1 || !found || LanguageFileLacksTexts(path))
            SprachTexteLesen(slot, library, koltLibraryPath(koltOwnSlot));
    }
    completeUnservedLanguageFiles(koltLibraryPath(koltOwnSlot));
    setCurrentStringTable(speaking);
}

void CKoltDoc::InitLanguage() {
    const QString language = QVX_KoltGlobals::instance()->language;
    // The file and name the module INI gives, before the libraries processed make their own current.
    const QString chosenFile = m_strLanguageFile;
    const QString chosenLanguage = m_strLanguage;
    LoadLanguageDll();
    // Two slots may be listed under one name: the file stored with the name tells which of them was chosen. A
    // language that no slot holds reads the registered slot whose file the module INI names, where there is one.
    int slot = languageSlot(m_aLanguageName, m_aLanguageSuffix, language, storedLanguageFile());
    if (slot < 0)
        slot = registeredSlotOfFile(m_aLanguageName, m_aLanguageSuffix, fileName(chosenFile));
    if (slot >= 0) {
        CheckLanguageFile(QStringLiteral("Kolt.") + m_aLanguageSuffix[std::size_t(slot)], m_strLanguageFile);
        m_strLanguage = m_aLanguageName[std::size_t(slot)];
        storeCurrentLanguageFile();
    } else if (!takeOwnLanguageInstead(language, chosenFile)) {
        m_strLanguage = chosenLanguage;
        keepChosenFileOrNone(chosenFile);
    }
    ReadLanguageIni();
}

bool CKoltDoc::takeOwnLanguageInstead(const QString& language, const QString& chosenFile) {
    const auto own = KoltStringTable::loadLanguage(koltLibraryPath(koltOwnSlot));
    int slot =
        own ? languageSlot(m_aLanguageName, m_aLanguageSuffix, own->string(koltLanguageNameString), QString()) : -1;
    // Without the module's own table, any language a slot holds gives the list its texts.
    if (slot < 0)
        slot = firstRegisteredSlot(m_aLanguageName);
    QString path;
    if (slot < 0 || !CheckLanguageFile(QStringLiteral("Kolt.") + m_aLanguageSuffix[std::size_t(slot)], path))
        return false;
    m_strLanguageFile = path;
    m_strLanguage = m_aLanguageName[std::size_t(slot)];
    // The module INI keeps the language chosen, for its library to serve once it is back, and names the file read in
    // its place, so that the user is told once and a project total reads the same texts.
    if (storedLanguageFile().compare(fileName(path), Qt::CaseInsensitive) == 0)
        return true;
    qvx_t_userDialogs().message(ownLanguageNotice(language, chosenFile, path), QVX_T_UserDialogs::Ok);
    storeCurrentLanguageFile();
    return true;
}

void CKoltDoc::keepChosenFileOrNone(const QString& chosenFile) {
    if (QFileInfo(chosenFile).isFile()) {
        m_strLanguageFile = chosenFile;
        return;
    }
    // No table can make a language file: the list prints without texts, and no file is made of options alone, which
    // would ask for each of its texts at every later start.
    m_strLanguageFile.clear();
    qvx_t_userDialogs().message(noLanguageTableNotice(koltLibraryPath(koltOwnSlot)), QVX_T_UserDialogs::Ok);
}

void CKoltDoc::storeCurrentLanguageFile() {
    const QString name = fileName(m_strLanguageFile);
    if (storedLanguageFile().compare(name, Qt::CaseInsensitive) != 0)
        writeIniString(languageSection, currentFileKey, name, QVX_KoltGlobals::instance()->moduleIni);
}

void CKoltDoc::SwitchLanguage(int slot) {
    CheckLanguageFile(QStringLiteral("Kolt.") + m_aLanguageSuffix[slot], m_strLanguageFile);
    m_strLanguage = m_aLanguageName[slot];
    ReadLanguageIni();
    StoreCurrentLanguage();
}

void CKoltDoc::StoreCurrentLanguage() {
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    // The file is compared too, as another slot of the same name may have been chosen.
    const QString stored = storedLanguageFile();
    const bool sameFile = stored == missingValue || stored.compare(fileName(m_strLanguageFile), Qt::CaseInsensitive) == 0;
    if (readIniValue(languageSection, currentLanguageKey, missingValue, ini) == m_strLanguage && sameFile)
        return;
    writeIniString(languageSection, currentLanguageKey, m_strLanguage, ini);
    const int separator = m_strLanguageFile.lastIndexOf(QLatin1Char('/'));
    writeIniString(languageSection, currentFileKey, separator > 0 ? m_strLanguageFile.mid(separator + 1) : QString(),
                   ini);
}
