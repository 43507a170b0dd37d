/*
 * Keeps a program's settings, language number and list of recent files behind one interface. Two
 * stores serve it: the application's own settings, handed in through setAppSettings, and the
 * "General" ones, made on first use and shared by the whole process. The recent files live in
 * memory: they are read when first asked for, changed there, and reach the settings only through
 * saveRecentFileList. The language comes from the user's settings, then the system's, then the
 * locale.
 */
#include <qvx/qt/application_interface.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/settings.h>

#include <QDir>
#include <QLocale>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString configuration_section = "/Konfiguration";
const QString language_key = "/Language";
constexpr int english = 1;
constexpr int system_language = 9;
constexpr int highest_language = 999;
constexpr int id_bits = 0xFF;

// A static inside a function, so that the destructor of the application can drop the settings and
// a later call makes them anew.
std::unique_ptr<QVX_QT_Settings>& general_settings_holder() {
    static std::unique_ptr<QVX_QT_Settings> settings;
    return settings;
}

QVX_QT_Settings& general_settings() {
    auto& settings = general_settings_holder();
    if (!settings) {
        settings = std::make_unique<QVX_QT_Settings>("General");
    }
    return *settings;
}

// `value` is filled in either case; the result tells a stored value from the default.
bool read_int(QVX_QT_Settings& settings, const QString& section, const QString& key, int& value, int default_value) {
    bool existed = false;
    value = settings.getIntCommonKey(key, default_value, section, &existed);
    return existed;
}

bool read_text(QVX_QT_Settings& settings, const QString& section, const QString& key, QString& value,
               const QString& default_value) {
    bool existed = false;
    value = settings.getStringCommonKey(key, default_value, section, &existed);
    return existed;
}

void write_text(QVX_QT_Settings& settings, const QString& section, const QString& key, const QString& value) {
    // A null text removes the key, while an empty one that is not null is stored as empty.
    if (value.isNull()) {
        settings.removeCommonKey(key, section);
    } else {
        settings.setCommonKey(key, value, section);
    }
}

// A decimal number after optional white space and sign, as the C library reads it; nothing when the text
// does not start with one or it does not fit.
std::optional<long> leading_number(const QString& text) {
    const QString trimmed = text.trimmed();
    int end = 0;
    if (end < trimmed.size() && (trimmed[end] == '+' || trimmed[end] == '-')) {
        ++end;
    }
    const int digits_start = end;
    while (end < trimmed.size() && trimmed[end].isDigit()) {
        ++end;
    }
    bool ok = false;
    const long number = trimmed.left(end).toLong(&ok);
    // "12abc" gives 12; a sign alone fails the test for digits.
    return end > digits_start && ok ? std::optional<long>(number) : std::nullopt;
}

QString stored_language(QSettings::Scope scope) {
    QVX_QT_Settings settings(scope, "General");
    return settings.getStringCommonKey(language_key, QString(), configuration_section);
}

// Entries may carry data behind a "|"; only the file name before it counts.
QString file_of_entry(const QString& entry) {
    return entry.section('|', 0, 0);
}

// The entry of `path`: one that names it as written first, so that a name with a "\" or another letter case is not
// taken for the entry of another file; else one that names the same file as a Windows program would.
int index_of(const QStringList& list, const QString& path) {
    // `path` may carry data too: "a.txt|1" finds the entry "a.txt|2".
    const QString file = file_of_entry(path);
    auto found = std::find_if(list.begin(), list.end(),
                              [&file](const QString& entry) { return file_of_entry(entry) == file; });
    if (found == list.end()) {
        found = std::find_if(list.begin(), list.end(), [&file](const QString& entry) {
            return qvx_qt_compareFileName(file_of_entry(entry), file);
        });
    }
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace

struct QVX_QT_ApplicationInterface::Private {
    int flags;
    // Owned, and null until setAppSettings is called.
    std::unique_ptr<QVX_QT_Settings> settings;
    QStringList recent_files;
    // The user removed the last entry: an empty list is then the list, not one still to be read.
    bool recent_files_emptied = false;
    // The list as it was last read from or written to the settings.
    std::optional<QStringList> recent_files_stored;
};

QVX_QT_ApplicationInterface::QVX_QT_ApplicationInterface(int flags) : d_(new Private{flags, nullptr, {}, false, std::nullopt}) {}

QVX_QT_ApplicationInterface::~QVX_QT_ApplicationInterface() {
    general_settings_holder().reset();
}

int QVX_QT_ApplicationInterface::getAppId() const {
    // The low eight bits are the id: flags of 0x105 give 5.
    return d_->flags & id_bits;
}

int QVX_QT_ApplicationInterface::getFlags() const {
    return d_->flags;
}

QVX_QT_Settings* QVX_QT_ApplicationInterface::getAppSettings() const {
    return d_->settings.get();
}

void QVX_QT_ApplicationInterface::setAppSettings(QVX_QT_Settings* settings) {
    // Whoever installs other settings keeps the ones it replaced and puts them back; deleting them here
    // would leave it a dangling pointer.
    static_cast<void>(d_->settings.release());
    d_->settings.reset(settings);
    // A list in memory that is not empty stays and, with no stored copy left to compare against,
    // goes to the new settings at the next save; an empty one is read from them.
    d_->recent_files_emptied = false;
    d_->recent_files_stored.reset();
}

// Needs settings installed before, as do the other calls for single application settings below:
// the pointer is used unchecked.
bool QVX_QT_ApplicationInterface::getAppSettings(const QString& section, const QString& key, int& value,
                                                 int default_value) {
    return read_int(*d_->settings, section, key, value, default_value);
}

bool QVX_QT_ApplicationInterface::getAppSettings(const QString& section, const QString& key, QString& value,
                                                 const QString& default_value) {
    return read_text(*d_->settings, section, key, value, default_value);
}

void QVX_QT_ApplicationInterface::setAppSettings(const QString& section, const QString& key, const QString& value) {
    write_text(*d_->settings, section, key, value);
}

void QVX_QT_ApplicationInterface::setAppSettings(const QString& section, const QString& key, int value) {
    d_->settings->setCommonKey(key, value, section);
}

void QVX_QT_ApplicationInterface::removeAppSettings(const QString& section, const QString& key) {
    d_->settings->removeCommonKey(key, section);
}

bool QVX_QT_ApplicationInterface::getGeneralSettings(const QString& section, const QString& key, int& value,
                                                     int default_value) {
    return read_int(general_settings(), section, key, value, default_value);
}

bool QVX_QT_ApplicationInterface::getGeneralSettings(const QString& section, const QString& key, QString& value,
                                                     const QString& default_value) {
    return read_text(general_settings(), section, key, value, default_value);
}

void QVX_QT_ApplicationInterface::setGeneralSettings(const QString& section, const QString& key, const QString& value) {
    write_text(general_settings(), section, key, value);
}

void QVX_QT_ApplicationInterface::setGeneralSettings(const QString& section, const QString& key, int value) {
    general_settings().setCommonKey(key, value, section);
}

void QVX_QT_ApplicationInterface::removeGeneralSettings(const QString& section, const QString& key) {
    general_settings().removeCommonKey(key, section);
}

int QVX_QT_ApplicationInterface::getGeneralLanguage() {
    QString text = stored_language(QSettings::UserScope);
    // A blank user value counts as none. After that "12" gives 12 and "1000" or "-3" gives
    // English, while text without a number gives the system's language.
    if (text.trimmed().isEmpty()) {
        text = stored_language(QSettings::SystemScope);
    }
    const std::optional<long> number = leading_number(text);
    if (!number) {
        return getSystemLanguage();
    }
    return *number >= 0 && *number <= highest_language ? static_cast<int>(*number) : english;
}

void QVX_QT_ApplicationInterface::setGeneralLanguage(int language) {
    // As unsigned a negative number becomes huge, so one test catches both those below 0 and those
    // above 999. With the key removed, getGeneralLanguage falls back to the system's values.
    if (static_cast<unsigned>(language) > highest_language) {
        general_settings().removeCommonKey(language_key, configuration_section);
        return;
    }
    // On a German system 9 is stored as 0. Where the lookup ends in English, which also stands for
    // a language outside its table, 9 itself is stored.
    if (language == system_language && getSystemLanguage() != english) {
        language = getSystemLanguage();
    }
    general_settings().setCommonKey(language_key, QString::number(language), configuration_section);
}

int QVX_QT_ApplicationInterface::getSystemLanguage() {
    static const std::pair<QLocale::Language, int> languages[] = {
        {QLocale::German, 0},     {QLocale::French, 2},     {QLocale::Spanish, 3},   {QLocale::Italian, 4},
        {QLocale::Greek, 5},      {QLocale::Russian, 6},    {QLocale::Chinese, 7},   {QLocale::Japanese, 8},
        {QLocale::Hungarian, 10}, {QLocale::Slovenian, 11}, {QLocale::Croatian, 12}, {QLocale::Polish, 14},
        {QLocale::Czech, 15},     {QLocale::Slovak, 16},    {QLocale::Korean, 17},
    };
    // QLocale() is the program's default locale, which is the system's unless QLocale::setDefault
    // was called.
    const QLocale::Language language = QLocale().language();
    for (const auto& [qt_language, number] : languages) {
        if (qt_language == language) {
            return number;
        }
    }
    return english;
}

bool QVX_QT_ApplicationInterface::experimentalOn() {
    const QVX_QT_Settings maker(QString(), "Quorvex");
    return maker.contains("Experimental") && maker.value("Experimental").toInt() == 1;
}

bool QVX_QT_ApplicationInterface::addToRecentFileList(const QString& path) {
    QStringList& list = d_->recent_files;
    // Fills the list that the reference above already names, so adding the first file does not
    // lose the stored ones.
    getRecentFileList();
    const int found = index_of(list, path);
    if (found == 0) {
        return false;
    }
    // Moves rather than doubles: adding C to A, B, C gives C, A, B. The entry's old data goes, and
    // `path` brings its own.
    if (found > 0) {
        list.removeAt(found);
    }
    list.prepend(QDir::toNativeSeparators(path));
    d_->recent_files_emptied = false;
    // The stored list may be longer than the limit by more than one.
    while (list.size() > QVX_QT_Settings::getMaxRecentFileListCount()) {
        list.removeLast();
    }
    return true;
}

bool QVX_QT_ApplicationInterface::removeFromRecentFileList(const QString& path) {
    getRecentFileList();
    const int found = index_of(d_->recent_files, path);
    if (found < 0) {
        return false;
    }
    d_->recent_files.removeAt(found);
    // Without this the next getRecentFileList would read the removed file back from the settings.
    d_->recent_files_emptied = d_->recent_files.isEmpty();
    return true;
}

// An index outside the list gives a null text, and data behind the "|" is cut off.
QString QVX_QT_ApplicationInterface::getRecentFile(int index) {
    const QStringList& list = getRecentFileList();
    return index >= 0 && index < list.size() ? file_of_entry(list[index]) : QString();
}

// Returns the live list, so a reference kept by the caller changes with later additions and
// removals. While the stored list is empty too, each call reads the settings again.
const QStringList& QVX_QT_ApplicationInterface::getRecentFileList() {
    if (d_->recent_files.isEmpty() && !d_->recent_files_emptied && d_->settings) {
        d_->recent_files = d_->settings->getRecentFileList();
        d_->recent_files_stored = d_->recent_files;
    }
    return d_->recent_files;
}

// An empty list is written only after the user removed its last entry; one that was never read
// would otherwise wipe the stored files. The copy taken after writing turns a second save without
// changes into nothing.
void QVX_QT_ApplicationInterface::saveRecentFileList() {
    // A list this program left as it read it is not written again: another program may have changed it since.
    if ((!d_->recent_files.isEmpty() || d_->recent_files_emptied) && d_->settings &&
        d_->recent_files_stored != d_->recent_files) {
        d_->settings->setRecentFileList(d_->recent_files);
        d_->recent_files_stored = d_->recent_files;
    }
}
