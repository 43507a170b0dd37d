/*
 * Turns a plug-in identifier into a new plug-in object. LoadPlugin replaces a legacy identifier,
 * splits the result into plug-in and library name, gets the library's factory and asks it for the
 * plug-in. The factories are kept for the whole process, failures included, so a library that
 * fails is reported at its first try and later requests for it give null without a message. A
 * plug-in its library does not know is reported each time.
 */
#include <qvx/qt/message_box.h>

#include <QApplication>
#include <QStringList>
#include <array>
#include <map>
#include <utility>

#include "platform/plugin_libraries.h"
#include "qvx/h/plugin.h"

namespace {

// Identifiers that older projects hold, and the plug-ins that serve them now.
constexpr std::array<std::pair<const char*, const char*>, 5> legacy_identifiers{{
    {"dorvil::qvx_h", "pellan::pellanmod"},
    {"dorvilview::dorvilview", "pellan::pellanmod"},
    {"tendons::qvx_bridge", "obsolete::qvx_h"},
    {"sultep::sultmon", "obsolete::qvx_h"},
    {"tusko::qvx_p", "tusko::qvx_h"},
}};

constexpr const char* factory_symbol = "QVX_H_PluginFactory";

QString currentIdentifier(const QString& identifier) {
    QString current = identifier;
    // The walk goes on after a match, so a successor that is itself listed further down would be
    // replaced in turn; none is at present.
    for (const auto& [legacy, successor] : legacy_identifiers) {
        if (current == QLatin1String(legacy)) {
            current = QString::fromLatin1(successor);
        }
    }
    return current;
}

void inform(const QString& caption, const QString& text) {
    QVX_QT_MessageBox::information(QApplication::activeWindow(), caption, text, QString());
}

// A base name comes from the project file: one holding a folder would let a file load any library by path.
bool isPlainBaseName(const QString& base_name) {
    return !base_name.isEmpty() && !base_name.contains('/') && !base_name.contains('\\');
}

QString libraryFileName(const QString& base_name) {
    return QStringLiteral("lib%1%2_x64.so").arg(base_name, QStringLiteral(QVX_RELEASE_SERIES_TEXT));
}

// Loads the library and finds its factory; reports what fails.
QVX_H_PluginFactoryFunction loadFactory(const QString& base_name) {
    const QString file_name = libraryFileName(base_name);
    // Checked before the loader is called, so a refused name is never looked for on disk.
    if (!isPlainBaseName(base_name)) {
        inform(QVX_H_Plugin::tr("Can not load dll!"),
               QVX_H_Plugin::tr("Error Code (0)\nNot a library name: \"%1\"").arg(base_name));
        return nullptr;
    }
    const auto library = qvx::h::platform::loadLibrarySymbol(file_name, factory_symbol);
    if (!library.loaded) {
        inform(QVX_H_Plugin::tr("Can not load dll!"),
               QStringLiteral("Error Code (0)\n%1\n%2").arg(library.error, file_name));
        return nullptr;
    }
    // A factory exported only by a library this one depends on counts as none here.
    if (library.symbol == nullptr) {
        inform(QVX_H_Plugin::tr("Quorvex ERROR"),
               QVX_H_Plugin::tr("DLL \"%1\" is no valid Quorvex-Plugin").arg(base_name));
        return nullptr;
    }
    // The loader knows no types: a library exporting this symbol must give it exactly this
    // signature.
    return reinterpret_cast<QVX_H_PluginFactoryFunction>(library.symbol);
}

// The factory of each library tried, null for one that failed; libraries are tried once in a process.
QVX_H_PluginFactoryFunction factoryOf(const QString& base_name) {
    static std::map<QString, QVX_H_PluginFactoryFunction> factories;
    if (const auto known = factories.find(base_name); known != factories.end()) {
        return known->second;
    }
    // The right side is evaluated first, so the entry appears only once loading has ended.
    return factories[base_name] = loadFactory(base_name);
}

}  // namespace

QVX_H_Plugin* LoadPlugin(const QString& identifier) {
    const QString current = currentIdentifier(identifier);
    // "tusko::qvx_p" has become "tusko::qvx_h" here and gives "tusko" and "qvx_h"; the empty part
    // between the colons is skipped. Without a colon, one part serves as both names.
    const QStringList parts = current.split(':', Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return nullptr;
    }
    const QString& plugin_name = parts.first();
    const QString& base_name = parts.last();
    const QVX_H_PluginFactoryFunction factory = factoryOf(base_name);
    // The failure was already reported when the library was tried.
    if (factory == nullptr) {
        return nullptr;
    }
    QVX_H_Plugin* plugin = factory(plugin_name);
    if (plugin == nullptr) {
        inform(QVX_H_Plugin::tr("Quorvex ERROR"),
               QVX_H_Plugin::tr("Plugin \"%1\" in \"%2\" not available").arg(current, base_name));
    }
    return plugin;
}
