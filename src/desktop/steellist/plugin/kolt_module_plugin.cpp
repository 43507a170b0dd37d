#include "plugin/kolt_module_plugin.h"

#include <clocale>

#include "plugin/kolt_globals.h"

KOLT_ModulePlugin* KOLT_ModulePlugin::create() {
    auto* plugin = new KOLT_ModulePlugin;
    if (QVX_KoltGlobals* globals = QVX_KoltGlobals::instance())
        globals->plugin = plugin;
    return plugin;
}

KOLT_ModulePlugin::~KOLT_ModulePlugin() = default;

bool KOLT_ModulePlugin::initialize(const QString&) {
    return false;
}

bool KOLT_ModulePlugin::terminate() {
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    if (globals && !globals->savedLocale.isEmpty())
        std::setlocale(LC_NUMERIC, globals->savedLocale.toLatin1().constData());
    return true;
}

bool KOLT_ModulePlugin::openFile(const QString&) {
    return false;
}

bool KOLT_ModulePlugin::closeFile(const QString&) {
    return false;
}

bool KOLT_ModulePlugin::activateFile(const QString& file) {
    if (!file.isNull())
        currentFile_ = file;
    return true;
}

bool KOLT_ModulePlugin::isOwnFile(const QString& file) {
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = file.mid(dot + 1).toLower();
    return extension == QLatin1String("klt") || extension == QLatin1String("mdb") || extension == QLatin1String("sum");
}

QVX_QT_ToolBar* KOLT_ModulePlugin::createToolBar(QWidget*) {
    return nullptr;
}

bool KOLT_ModulePlugin::addToMenu(QWidget*, int, int) {
    return false;
}

bool KOLT_ModulePlugin::reloadFile(const QString&) {
    return false;
}
