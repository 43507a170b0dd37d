#include <qvx/assert/smart_assert.h>
#include <qvx/environment/environment.h>
#include <qvx/os/paths.h>
#include <qvx/qt/application_interface.h>
#include <qvx/qt/translations.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <vector>

#include <qvx/qt/country_table.h>
#include "platform/libraries.h"

namespace {

constexpr int english = 1;
constexpr int longest_name = 255;

int translator_language = -1;
QString language_code;
// The folders given to installAllTranslators, where a library loaded later looks for its catalogue too.
QByteArray translator_folders;

std::vector<QByteArray>& registered_catalogues() {
    static std::vector<QByteArray> catalogues;
    return catalogues;
}

// Libraries register this library's own catalogue with it.
const QVX_QT_InitTranslator own_catalogue("qvx_qt_dll");

QByteArray base_name(const char* name) {
    if (name == nullptr) {
        return QByteArray();
    }
    const QByteArray text(name);
    return text.size() > longest_name ? QByteArray()
                                      : text.left(text.indexOf('.') < 0 ? text.size() : text.indexOf('.'));
}

// The program's folder, also before the application object exists; never the current folder.
QString application_folder() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    return QString::fromStdString(qvx::os::executable_path().parent_path().string());
}

// A relative name counts from the program's folder: the current folder follows the open document.
QString from_application_folder(const QString& name) {
    return QFileInfo(name).isRelative() ? QDir(application_folder()).filePath(name) : name;
}

// A folder of the same name is passed over, so that the search goes on to the file it stands for.
bool is_file(const QString& path) {
    return QFileInfo(path).isFile();
}

// The name as the file system resolves it. Cleaning "<link>/.." away by its letters would name another file
// than the one the file system found.
QString absolute_as_named(const QString& name) {
    return QFileInfo(name).isRelative() ? QDir::currentPath() + '/' + name : name;
}

// Qt's own catalogues name further catalogues, which are looked for beside them. With no suffix and no
// delimiters QTranslator opens the file as named: it neither tries "<file>.qm" first nor, when the file
// cannot be read, falls back to a shorter name cut at "_" or ".", which would be another catalogue.
bool load_catalogue(const QString& file) {
    static const QString exactly_as_named(QLatin1String(""));
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString path = absolute_as_named(file);
    const QString folder = path.left(path.lastIndexOf('/'));
    if (!translator->load(path, folder, exactly_as_named, exactly_as_named)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

QStringList search_folders(const char* folders) {
    QStringList result{application_folder()};
    if (folders != nullptr) {
        result << QString::fromUtf8(folders).split(';', Qt::SkipEmptyParts);
    }
    // A relative entry of the search path names a folder below the current one, which follows the open
    // document: only absolute entries are searched.
    for (const QString& folder : qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts)) {
        if (QFileInfo(folder).isAbsolute()) {
            result << folder;
        }
    }
    try {
        for (const auto& folder : qvx::app::Environment::instance().getPaths("translation").directories) {
            result << QString::fromStdString(folder.string());
        }
    } catch (const std::exception&) {
        // Without its own path the program has no environment folders to offer.
    }
    result << QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    return result;
}

// The first of "<folder>/<file>", "<folder>/<sub path>" and "<folder>/languages/<sub path>" that exists.
QString find_in(const QString& folder, const QString& file, const QString& sub_path) {
    if (folder.isEmpty() || file.isEmpty()) {
        return QString();
    }
    const QString base = folder.endsWith('/') ? folder : folder + "/";
    QStringList candidates{base + file};
    if (!sub_path.isNull()) {
        candidates << base + sub_path << base + "languages/" + sub_path;
    }
    for (const QString& candidate : candidates) {
        if (is_file(candidate)) {
            return candidate;
        }
    }
    return QString();
}

}  // namespace

bool qvx_installTranslator(int language, const char* code, const char* name, const char* folders) {
    if (language == english) {
        return true;
    }
    QString file = QString::fromUtf8(name);
    if (!file.endsWith(".qm")) {
        file += ".qm";
    }
    const QString given = from_application_folder(file);
    if (is_file(given)) {
        return load_catalogue(given);
    }
    const QString sub_path = code == nullptr ? QString() : QString::fromUtf8(code).toLower() + "/" + file;
    for (const QString& folder : search_folders(folders)) {
        const QString found = find_in(folder, file, sub_path);
        if (!found.isEmpty()) {
            return load_catalogue(found);
        }
    }
    return false;
}

QVX_QT_InitTranslator::QVX_QT_InitTranslator(const char* name) {
    const QByteArray base = base_name(name);
    if (base.isEmpty()) {
        return;
    }
    const QByteArray code = language_code.toUtf8();
    if (translator_language >= 0 && qvx_installTranslator(translator_language, code.constData(), base.constData(),
                                                          translator_folders.constData())) {
        return;
    }
    registered_catalogues().push_back(base);
}

QVX_QT_InitTranslator::QVX_QT_InitTranslator(const char* name, const char* folders) {
    const QByteArray base = base_name(name);
    if (base.isEmpty()) {
        return;
    }
    if (translator_language < 0) {
        qvx::smartassert::SmartAssert("s_translatorLanguage >= 0").setFileContext("lib/qt/src/application", 58);
        return;
    }
    const QByteArray code = language_code.toUtf8();
    qvx_installTranslator(translator_language, code.constData(), base.constData(), folders);
}

void QVX_QT_ApplicationInterface::installAllTranslators(const char* mainCatalogue, const char* folders) {
    const int language = getGeneralLanguage();
    const QString code = qvx::qt::country_code_of_language(language);
    language_code = code.toLower();
    translator_language = language;
    translator_folders = QByteArray(folders);
    const QByteArray code_text = code.toUtf8();
    const char* const code_or_null = code_text.constData();

    static const std::pair<int, const char*> qt_catalogues[] = {{0, "qt_de.qm"}, {2, "qt_fr.qm"}, {6, "qt_ru.qm"}};
    for (const auto& [qt_language, catalogue] : qt_catalogues) {
        if (qt_language == language) {
            qvx_installTranslator(language, code_or_null, catalogue, folders);
        }
    }
    if (const QByteArray main = base_name(mainCatalogue); !main.isEmpty()) {
        qvx_installTranslator(language, code_or_null, main.constData(), folders);
    }
    for (const QByteArray& catalogue : registered_catalogues()) {
        qvx_installTranslator(language, code_or_null, catalogue.constData(), folders);
    }
}

void* qvx_t_LoadResDll(const QString& file, int language) {
    const QString given = from_application_folder(file);
    if (is_file(given)) {
        return qvx::qt::platform::load_library(given);
    }
    const QString relative = ("languages/" + qvx::qt::country_code_of_language(language) + "/" + file).toLower();
    if (QCoreApplication::instance() != nullptr) {
        const QDir folder(QCoreApplication::applicationDirPath());
        for (const QString& candidate : {folder.filePath(file), folder.filePath(relative)}) {
            if (is_file(candidate)) {
                return qvx::qt::platform::load_library(candidate);
            }
        }
    }
    if (void* library = qvx::qt::platform::load_library(from_application_folder(relative))) {
        return library;
    }
    // A bare name goes to the system's library search.
    return qvx::qt::platform::load_library(file.contains('/') ? given : file);
}
