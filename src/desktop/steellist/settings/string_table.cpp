#include "settings/string_table.h"

#include <cstdint>
#include <optional>
#include <string>

#include "qvx/os/read_file.h"
#include "qvx/q/catalogue.h"
#include "qvx/q/run_data.h"
#include "qvx/qt/application_interface.h"

namespace {

/// The variant of the catalogue files that holds the module's strings.
constexpr int stringVariant = 7;

/// The largest language library read. The module's own hold about ten kilobytes; a file past this is no library
/// (a wrong file chosen, a damaged one), and reading it whole could take the machine's memory.
constexpr std::uintmax_t largestLibraryBytes = std::uintmax_t(64) << 20;

std::shared_ptr<const KoltStringTable>& current() {
    static std::shared_ptr<const KoltStringTable> table;
    return table;
}

}  // namespace

std::shared_ptr<const KoltStringTable> KoltStringTable::load(const QString& path) {
    // Only a plain file is a table; a named pipe, also one put under the name while it is opened, is not
    // waited on for a writer. One too large is none either.
    const std::optional<std::string> content = qvx::os::read_file_contents(path.toStdString(), largestLibraryBytes);
    if (!content)
        return nullptr;
    auto table = std::make_shared<KoltStringTable>();
    for (const auto& [key, text] : qvx::q::parse_catalogue(*content).texts) {
        bool number = false;
        const int value = QString::fromStdString(key.second).toInt(&number);
        if (key.first == stringVariant && number)
            table->strings_.emplace(value, QString::fromStdString(text));
    }
    return table;
}

std::shared_ptr<const KoltStringTable> KoltStringTable::loadLanguage(const QString& path,
                                                                     const KoltStringTable* completion) {
    auto table = load(path);
    if (!table || table->string(koltLanguageNameString).isEmpty())
        return nullptr;
    if (!completion)
        return table;
    auto completed = std::make_shared<KoltStringTable>(*table);
    // A text the table holds, even an empty one, stays as it is.
    for (const auto& [number, text] : completion->strings_)
        completed->strings_.try_emplace(number, text);
    return completed;
}

QString KoltStringTable::string(int number) const {
    const auto found = strings_.find(number);
    return found == strings_.end() ? QString() : found->second;
}

QString koltLibraryPath(int slot) {
    const auto tag = qvx::q::language_tag(slot);
    const QString language = tag.empty() ? QString::number(slot) : QString::fromLatin1(tag.data(), int(tag.size()));
    const auto folder = qvx::q::run_data_folder() / "core" / "catalogue";
    return QString::fromStdString(folder.string()) + QStringLiteral("/kolt.") + language + QStringLiteral(".txt");
}

// The notices name paths and the languages a module INI lists, whose control characters show as blanks, as in every
// message that names a text.

QString libraryMissingNotice(const QString& library, const QString& fallback) {
    return QStringLiteral("%1 nicht gefunden, Sprachdatei wird ersatzweise aus %2 erzeugt")
        .arg(kolt::controlsAsBlanks(library), kolt::controlsAsBlanks(fallback));
}

QString noLanguageTableNotice(const QString& library) {
    return QStringLiteral("%1 nicht gefunden, die Liste wird ohne Texte gedruckt").arg(kolt::controlsAsBlanks(library));
}

QString libraryOfAnotherLanguageNotice(const QString& library, const QString& language, const QString& fallback) {
    return QStringLiteral("%1 gehört nicht zu %2, Sprachdatei wird ersatzweise aus %3 erzeugt")
        .arg(kolt::controlsAsBlanks(library), kolt::controlsAsBlanks(language), kolt::controlsAsBlanks(fallback));
}

std::shared_ptr<const KoltStringTable> moduleStringTable() {
    static const std::shared_ptr<const KoltStringTable> table = [] {
        auto own = KoltStringTable::load(koltLibraryPath(koltOwnSlot));
        // A table of the general language that lacks texts would give those messages of the module blank.
        auto general = KoltStringTable::loadLanguage(
            koltLibraryPath(QVX_QT_ApplicationInterface::getGeneralLanguage()), own.get());
        return general ? general : own;
    }();
    return table;
}

std::shared_ptr<const KoltStringTable> currentStringTable() {
    if (!current())
        current() = moduleStringTable();
    return current();
}

void setCurrentStringTable(std::shared_ptr<const KoltStringTable> table) {
    current() = std::move(table);
}

QString koltString(int number) {
    const auto table = currentStringTable();
    return table ? table->string(number) : QString();
}
