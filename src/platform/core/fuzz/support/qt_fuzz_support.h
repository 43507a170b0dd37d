#pragma once
// What the fuzz targets of the Qt libraries share: the application they need, made once, and Qt's own
// messages kept off the terminal.

#include <QString>
#include <QtGlobal>

namespace qvx::fuzz {

/// Makes the application of type `Application` for the process (offscreen, so that no display is needed) and
/// keeps Qt's warnings to itself. The application is never destroyed: the leak check at exit would otherwise
/// count what Qt's platform plug-in keeps until it is unloaded.
template <class Application>
void make_application(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static const Application* const application = new Application(*argc, *argv);
    static_cast<void>(application);
}

}  // namespace qvx::fuzz
