#include "pgrview/kolt_plugin.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include "pgrview/pgr_view.h"
#include "qvx/os/library_file.h"
#include "qvx/qt/command_line.h"
#include "qvx/qt/error_messages.h"

KOLT_Plugin::KOLT_Plugin() = default;
KOLT_Plugin::~KOLT_Plugin() = default;

namespace {

/// The plug-in of the module, or null. The library stays loaded for the rest of the run.
KOLT_Plugin* loadModule(const QString& fileName) {
    QLibrary library(fileName);
    // A library cut short would end the browser as the loader maps it, so it is refused as one that does not load.
    if (qvx::os::library_layout_fault(QFile::encodeName(fileName).toStdString()) || !library.load()) {
        qvx_qt_errorMessage(QApplication::activeWindow(),
                            QCoreApplication::translate("PgrView", "Error: %1 load failed!").arg(fileName));
        return nullptr;
    }
    const auto factory = reinterpret_cast<KoltPluginFactory>(library.resolve(steelListFactory));
    return factory ? factory() : nullptr;
}

}  // namespace

KOLT_Plugin* getPgrKoltPlugin(const QString& fileName) {
    if (fileName.isEmpty())
        return nullptr;
    PgrView::koltPlugin = loadModule(fileName);
    return PgrView::koltPlugin;
}

QString steelListModulePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(steelListModuleFile));
}

KOLT_Plugin* getPgrKoltPlugin() {
    QVX_QT_CommandLine commandLine(0);
    commandLine.parse();
    if (!commandLine.hasArg(QStringLiteral("kolt")))
        return nullptr;
    return getPgrKoltPlugin(steelListModulePath());
}
