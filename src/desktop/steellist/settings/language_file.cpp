// Generating a language file from its string table, and reading its numbered texts back.

#include <QMetaObject>
#include <QTextBoundaryFinder>
#include <QWidget>

#include "document/kolt_doc.h"
#include "plugin/file_lookup.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "qvx/qt/application.h"
#include "qvx/qt/main_window.h"
#include "qvx/project/record_fields.h"
#include "qvx/t/user_dialogs.h"
#include "settings/string_table.h"
#include "settings/text_groups.h"

namespace {

const QString missingValue = QStringLiteral("@");
/// The longest text a numbered key gives when a language file is completed.
constexpr int maxSyncedTextLength = 198;

QString textKey(int index) {
    return QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

/// A language's name as the module INI gives it back behind its slot's suffix and comma, so that a name given at
/// length is found again in the language table at the next start, not taken for a new language.
QString keptLanguageName(const QString& name) {
    const int suffixAndComma = int(textKey(0).size()) + 1;
    return qvx::project::cut(name, maxIniValueLength - suffixAndComma);
}

/// A framed value without its frame: the first and last character go, whatever they are, each as the user sees it,
/// with every half and mark it is written with (a character beyond the basic plane, a flag, an accented letter).
QString unframed(const QString& value) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, value);
    const int first = characters.toNextBoundary();
    characters.toEnd();
    const int last = characters.toPreviousBoundary();
    return first < 0 || last < first ? QString() : value.mid(first, last - first);
}

void writeMissing(const QString& section, const QString& key, const QString& value, const QString& file) {
    if (readIniValue(section, key, missingValue, file) == missingValue)
        fillIniString(section, key, value, file);
}

void writeMissingKeys(std::span<const KeyDefault> keys, const QString& file) {
    for (const KeyDefault& key : keys) {
        const QString value = key.value ? QString::fromUtf8(key.value) : koltString(key.number);
        writeMissing(QString::fromLatin1(key.section), QString::fromUtf8(key.key), value, file);
    }
}

/// The value of one key of a default layout: the column's number and width, then its caption.
QString layoutValue(const LayoutDefault& key, const std::vector<QString>& captions) {
    if (key.captionEntry == plainValue)
        return QString::fromLatin1(key.letter);
    const QString caption = key.captionEntry == letterCaption         ? QString::fromLatin1(key.letter)
                            : key.captionEntry < int(captions.size()) ? captions[key.captionEntry]
                                                                      : QString();
    return QStringLiteral("%1%2    ").arg(key.number, 2).arg(key.width, 5) + caption;
}

}  // namespace

void CKoltDoc::SyncTextSection(const QString& section, std::span<const TextEntry> entries,
                               std::vector<QString>* texts) {
    const bool keep = section != QLatin1String("-");
    if (texts)
        texts->resize(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const QString key = textKey(int(index));
        const QString framed = QLatin1Char('>') + builtText(entries[index]) + QLatin1Char('<');
        const QString value =
            keep ? readIniValue(section, key, missingValue, m_strLanguageFile, maxSyncedTextLength) : missingValue;
        if (value == missingValue && keep)
            fillIniString(section, key, framed, m_strLanguageFile);
        if (texts)
            (*texts)[index] = unframed(value == missingValue ? framed : value);
    }
}

bool CKoltDoc::LanguageFileLacksTexts(const QString& file) {
    for (const TextGroup& group : textGroups()) {
        const QString section = QString::fromLatin1(group.section);
        for (std::size_t index = 0; index < group.entries.size(); ++index)
            if (readIniValue(section, textKey(int(index)), missingValue, file) == missingValue)
                return true;
    }
    return false;
}

void CKoltDoc::ReadTextSection(const QString& section, std::vector<QString>& texts) {
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const QString key = textKey(int(index));
        const QString value = readIniString(section, key, missingValue, m_strLanguageFile);
        if (value != missingValue) {
            texts[index] = unframed(value);
            continue;
        }
        const QString message = section + QStringLiteral(": Text: ") + key + QStringLiteral(" in ") +
                                kolt::controlsAsBlanks(m_strLanguageFile) + QStringLiteral(" nicht vorhanden");
        if (qvx_t_userDialogs().message(message, QVX_T_UserDialogs::OkCancel) == QVX_T_UserDialogs::Cancelled) {
            // Cancel asks the program to close, once the reading is done.
            if (QWidget* window = QVX_QT_Application::mainWindow())
                QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        }
    }
}

bool CKoltDoc::SplitColumnCaptions(SPALTE& record, const QString& caption) {
    for (QString& line : record.m_Titel)
        line.clear();
    record.m_Titel[0] = caption;
    record.m_Zeilen = 0;
    const QStringList parts = caption.split(QLatin1Char('|'));
    for (const QString& part : parts) {
        if (part.isEmpty())
            break;
        if (record.m_Zeilen == int(record.m_Titel.size()))
            return true;
        record.m_Titel[record.m_Zeilen] = part.trimmed();
        record.m_MaxLaenge = std::max(record.m_MaxLaenge, int(record.m_Titel[record.m_Zeilen].size()));
        ++record.m_Zeilen;
    }
    return false;
}

void CKoltDoc::SprachTexteLesen(int slot, const QString& library, const QString& fallback) {
    koltTrace(QStringLiteral("SprachTexteLesen aus: ") + library);
    // A table that names no language cannot be registered or written as one. The texts a table lacks are the
    // module's own, never blank: they would stand so in the language file for good.
    const auto own = KoltStringTable::loadLanguage(fallback);
    const auto table = KoltStringTable::loadLanguage(library, own.get());
    if (!table) {
        completeInPlaceOfLibrary(slot, own, libraryMissingNotice(library, fallback));
        return;
    }
    setCurrentStringTable(table);
    const QString stamp = fileStamp(library);
    const QString name = keptLanguageName(table->string(koltLanguageNameString));
    koltTrace(QStringLiteral("SprachTexteLesen jetzt aus: ") + name);
    // A language for which no slot is left leaves the current file as it was.
    if (const int current = registerLanguage(slot, library, name, stamp); current >= 0)
        completeFileOfSlot(current, QString());
}

void CKoltDoc::completeUnservedLanguageFiles(const QString& fallback) {
    const auto own = KoltStringTable::loadLanguage(fallback);
    for (int slot = 0; slot < languageSlots; ++slot) {
        QString path;
        if (m_aLanguageName[slot].isEmpty() ||
            (CheckLanguageFile(QStringLiteral("Kolt.") + m_aLanguageSuffix[slot], path) && !LanguageFileLacksTexts(path)))
            continue;
        completeInPlaceOfLibrary(slot, own,
                                 libraryOfAnotherLanguageNotice(koltLibraryPath(slot), m_aLanguageName[slot], fallback));
    }
}

void CKoltDoc::completeInPlaceOfLibrary(int slot, const std::shared_ptr<const KoltStringTable>& own,
                                        const QString& message) {
    if (m_aLanguageName[slot].isEmpty() || !own)
        return;
    qvx_t_userDialogs().message(message, QVX_T_UserDialogs::Ok);
    setCurrentStringTable(own);
    koltTrace(QStringLiteral("SprachTexteLesen jetzt aus: ") + own->string(koltLanguageNameString));
    // Texts taken from the module's own table are registered under no slot, so that its own language keeps its
    // library and time.
    completeFileOfSlot(slot, m_aLanguageName[slot]);
}

void CKoltDoc::completeFileOfSlot(int slot, const QString& fallbackName) {
    m_strLanguageFile =
        QVX_KoltGlobals::instance()->getIniDirectory() + QStringLiteral("Kolt.") + m_aLanguageSuffix[slot];
    // A language file that another system wrote as "KOLT.000" or "kolt.000" is completed, not joined by a second.
    if (const QString found = lookUpFile(m_strLanguageFile); !found.isEmpty())
        m_strLanguageFile = found;
    m_strLanguage = m_aLanguageName[slot];
    koltTrace(QStringLiteral("Sprache Language.ini") + m_strLanguageFile);
    koltTrace(QStringLiteral("Sprache Language.aktuell") + m_strLanguage);
    completeLanguageFile(fallbackName);
}

int CKoltDoc::registerLanguage(int slot, const QString& library, const QString& name, const QString& stamp) {
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    for (int known = 0; known < languageSlots; ++known) {
        if (m_aLanguageName[known] != name)
            continue;
        koltTrace(QStringLiteral("Sprache gefunden"));
        if (m_aLanguageDllStamp[known] != stamp)
            writeIniString(QStringLiteral("KoltDll"), QStringLiteral("Language%1").arg(known),
                           m_aLanguageDll[known] + QLatin1Char(',') + stamp, ini);
        return known;
    }
    const int first = slot == 1 ? 1 : 0;
    const int last = slot == 1 ? 1 : languageSlots - 1;
    for (int free = first; free <= last; ++free) {
        if (!m_aLanguageName[free].isEmpty())
            continue;
        // Another copy of the program may have taken the slot since the table was read: for this language, it is
        // the slot all the same. A claim that could not be written leaves the language without a slot for now, as
        // every other slot's would.
        const IniClaim claim = claimLanguageSlot(free, textKey(free) + QLatin1Char(',') + name);
        if (claim == IniClaim::not_written && m_aLanguageName[free] != name)
            break;
        if (claim == IniClaim::lost && m_aLanguageName[free] != name)
            continue;
        koltTrace(QStringLiteral("Sprache kennung") + m_aLanguageSuffix[free]);
        m_aLanguageDll[free] = library;
        m_aLanguageDllStamp[free] = stamp;
        writeIniString(QStringLiteral("KoltDll"), QStringLiteral("Language%1").arg(free),
                       library + QLatin1Char(',') + stamp, ini);
        return free;
    }
    // No slot is left for a new language: it is not registered.
    return -1;
}

void CKoltDoc::completeLanguageFile(const QString& fallbackName) {
    const QString file = m_strLanguageFile;
    writeMissing(QStringLiteral("Optionen/Options"), QStringLiteral("Version"), koltVersionText().left(5), file);
    writeMissingKeys(languageOptionDefaults(), file);
    for (const TextGroup& group : textGroups()) {
        const QString section = QString::fromLatin1(group.section);
        SyncTextSection(section, group.entries, &(this->*group.texts));
        writeMissingKeys(keysAfterGroup(group.section), file);
        if (section == QLatin1String("Language") && !fallbackName.isEmpty())
            writeIniString(section, QStringLiteral("000"), QLatin1Char('>') + fallbackName + QLatin1Char('<'), file);
        readListFiles(group);
    }
    writeMissingKeys(bendingListSettings(), file);
    buildCaptionGroups();
    for (const LayoutSection& layout : defaultLayouts()) {
        for (const LayoutDefault& key : layout.keys)
            writeMissing(QString::fromLatin1(layout.section), QString::fromLatin1(key.key),
                         layoutValue(key, this->*layout.captions), file);
    }
}

void CKoltDoc::buildCaptionGroups() {
    for (const TextGroup& group : captionGroups())
        SyncTextSection(QStringLiteral("-"), group.entries, &(this->*group.texts));
}
