// The model server: serves the control service and the services of its plug-ins until a client sends
// `stop` or the user chooses "Exit" from the tray icon's menu. One runs per user.

#include <Poco/Data/SQLite/Connector.h>
#include <malloc.h>
#include <qvx/app/single_instance_name.h>
#include <qvx/log/log.h>
#include <qvx/os/process.h>
#include <sqlite3.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "model_server_service.h"
#include "plugin_manager.h"
#include "single_instance.h"
#include "tray_icon.xpm"

namespace quorvex::model {
namespace {

using namespace std::chrono_literals;

// Without a display the server runs on Qt's offscreen platform, where no tray icon is shown.
void choose_platform() {
    const bool has_display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!has_display && std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// What ends the main loop: set by the tray menu's "Exit" and by the control service's `stop`, read by the main loop
// only. Setting it wakes the loop, which otherwise waits for Qt's events.
class StopFlag {
  public:
    StopFlag() : main_events_(QAbstractEventDispatcher::instance()) {}
    /// From any thread.
    void set() {
        set_ = true;
        main_events_->wakeUp();
    }
    bool is_set() const { return set_; }

  private:
    std::atomic<bool> set_{false};
    QAbstractEventDispatcher* main_events_;  // the main thread's
};

struct Tray {
    QSystemTrayIcon icon;
    QMenu menu;  // the icon does not own its menu
};

std::unique_ptr<Tray> make_tray(StopFlag& stop_flag) {
    auto tray = std::make_unique<Tray>();
    tray->icon.setIcon(QIcon(QPixmap(tray_icon_xpm)));
    tray->icon.setToolTip("Quorvex Model Server");
    tray->icon.setContextMenu(&tray->menu);
    if (QAction* exit = tray->menu.addAction("Exit")) {
        QObject::connect(exit, &QAction::triggered, [&stop_flag] { stop_flag.set(); });
    }
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray->icon.show();
    return tray;
}

// Waits for Qt's events rather than waking every millisecond to look for them: beside busy programs each
// wake-up would cost the services' threads a processor hand-over.
void run_until_stopped(const StopFlag& stop_flag) {
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    } while (!stop_flag.is_set());
}

// Every service object answers its requests on one thread of its own, and each project file's connection
// belongs to one service, so no connection is ever used by two threads at once. SQLite then needs no lock
// around each call of a connection, nor around each of its allocations for the memory figures that nothing
// here reads. Both must be set before the first connection is opened; should SQLite already be running,
// it keeps its locks.
void use_connections_from_one_thread() {
    if (sqlite3_config(SQLITE_CONFIG_MULTITHREAD) != SQLITE_OK ||
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK) {
        QVX_LOG(0) << "SQLite is already running: its connections keep their locks";
    }
}

// A request over a large sheet builds lists of tens of megabytes: the bars read, the message that carries
// them. glibc maps a block above 32 MB afresh and hands it back when it is freed, so every such request had
// its memory zeroed and faulted in again, page by page, and took longer per bar the more bars it had. Kept
// in the heap up to this size, a block freed by one request serves the next.
constexpr int reused_block_bytes = 64 << 20;

void reuse_large_blocks() {
    if (mallopt(M_MMAP_THRESHOLD, reused_block_bytes) != 1) {
        QVX_LOG(0) << "The allocator keeps mapping large blocks afresh";
    }
}

void serve() {
    QVX_LOG(0) << L"Привет, мир!";
    QVX_LOG(0) << "Starting";
    QVX_LOG(0) << "Initializing UI...";
    choose_platform();
    // The process's own arguments are not passed on.
    static char program_name[] = "quorvex.model.server";
    static char* arguments[] = {program_name, nullptr};
    int argument_count = 1;
    QApplication application(argument_count, arguments);
    std::setlocale(LC_NUMERIC, "C");

    StopFlag stop_flag;
    const auto tray = make_tray(stop_flag);

    QVX_LOG(0) << "Starting ProjectManager_Service_Impl...";
    ModelServer_Service_Impl control(ModelServerComm::Metadata::GlobalInstanceID, [&stop_flag] { stop_flag.set(); });
    std::this_thread::sleep_for(100ms);

    QVX_LOG(0) << "Loading database plugin(s)...";
    use_connections_from_one_thread();
    Poco::Data::SQLite::Connector::registerConnector();

    QVX_LOG(0) << "Loading service plugin(s)...";
    qvx::app::PluginManager plugins;
    plugins.load();

    QVX_LOG(0) << "Enter main loop...";
    run_until_stopped(stop_flag);

    QVX_LOG(0) << "Stopping...";
    plugins.shutdown();
    QVX_LOG(0) << "Stopped.";
}

}  // namespace
}  // namespace quorvex::model

int main() {
    const quorvex::model::SingleInstanceGuard guard(qvx::app::model_server_mutex_name());
    if (guard.another_instance_runs()) {
        std::cout << "An instance is already running.\n";
        return 0;
    }
    qvx::os::raise_descriptor_limit();
    quorvex::model::reuse_large_blocks();
    int exit_code = 0;
    try {
        quorvex::model::serve();
    } catch (const std::exception& error) {
        std::cerr << "ERROR: " << error.what() << std::endl;
        exit_code = 1;
    } catch (...) {
        // A plug-in may throw anything; the server still ends in order and takes its registry values away.
        std::cerr << "ERROR: " << qvx::app::unknown_failure_text << std::endl;
        exit_code = 1;
    }
    qvx::log::stop();
    return exit_code;
}
