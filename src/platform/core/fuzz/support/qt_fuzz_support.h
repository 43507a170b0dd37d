#pragma once
// What the fuzz targets of the Qt libraries share: the application they need, made once, the messages of Qt
// and of the libraries kept off the terminal, and the input written as a file whose path Qt takes.

#include <filesystem>
#include <string_view>

#include <QString>
#include <QtGlobal>

#include "fuzz_support.h"

namespace qvx::fuzz {

/// Makes the application of type `Application` for the process (offscreen, so that no display is needed),
/// keeps Qt's warnings to itself and sends the libraries' console messages nowhere (silence_console_messages).
/// The application is never destroyed: the leak check at exit would otherwise count what Qt's platform
/// plug-in keeps until it is unloaded.
template <class Application>
void make_application(int* argc, char*** argv) {
    silence_console_messages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static const Application* const application = new Application(*argc, *argv);
    static_cast<void>(application);
}

/// Writes `bytes` to `path` whole, replacing what it held (write_file), and answers the path as a QString.
inline QString write_qt_file(const std::filesystem::path& path, std::string_view bytes) {
    return QString::fromStdString(write_file(path, bytes).string());
}

}  // namespace qvx::fuzz
