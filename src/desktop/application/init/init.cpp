/*
 * Runs a module's doInitialize and doTerminate with the module's own settings, if it has any,
 * installed in the application around each call. initialize notes the window and flags, builds the
 * settings and connects the closing signals to slotLastWindowClosed, which leads to terminate. The
 * initialised flag is set last and cleared last; once it is cleared, initialize can run in full
 * again.
 */
#include <qvx/qt/application.h>
#include <qvx/qt/init.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/task_bar.h>

#include <QPointer>

#include "frame/task_buttons.h"

namespace {

QVX_QT_Application* library_application() {
    return qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// Installs `settings` in the application for as long as it lives, then puts the previous ones back.
class SettingsSwap {
  public:
    SettingsSwap(QVX_QT_Application* application, QVX_QT_Settings* settings) : application_(application) {
        if (settings != nullptr) {
            previous_ = application->getAppSettings();
            application->setAppSettings(settings);
            swapped_ = true;
        }
    }
    // The module's settings stay with the module.
    ~SettingsSwap() {
        // The flag decides, not previous_, so that a null previous pointer is put back too.
        if (swapped_) {
            application_->setAppSettings(previous_);
        }
    }
    SettingsSwap(const SettingsSwap&) = delete;
    SettingsSwap& operator=(const SettingsSwap&) = delete;

  private:
    QVX_QT_Application* application_;
    QVX_QT_Settings* previous_ = nullptr;
    bool swapped_ = false;
};

}  // namespace

struct QVX_QT_Init::Impl {
    std::unique_ptr<QVX_QT_Settings> settings;
    // Turns null by itself when the window is destroyed; mainWindow() then falls back to the
    // application's window.
    QPointer<QVX_QT_MainWindow> main_window;
    QString settings_name;
    int support_flags = 0;
    bool initialised = false;
};

QVX_QT_Init::QVX_QT_Init(const QString& settingsName) : impl_(std::make_unique<Impl>()) {
    impl_->settings_name = settingsName;
}

QVX_QT_Init::~QVX_QT_Init() = default;

void QVX_QT_Init::initialize(int supportFlags, QVX_QT_MainWindow* window) {
    // A null window keeps the one remembered from an earlier call.
    if (window == nullptr && impl_->main_window == nullptr) {
        window = QVX_QT_Application::mainWindow();
    }
    if (window != nullptr) {
        impl_->main_window = window;
        if ((supportFlags & endWithWindow) != 0 && supportFlags != impl_->support_flags) {
            if (QVX_QT_TaskBar* bar = qvx::qt::frame::task_bar_of(window)) {
                bar->hide();
            }
            connect(window, SIGNAL(destroyed()), this, SLOT(slotLastWindowClosed()), Qt::UniqueConnection);
        }
    }
    if (impl_->initialised) {
        return;
    }
    // Stored ahead of doInitialize, so that supportFlag() already answers with these flags inside
    // it.
    impl_->support_flags = supportFlags;
    QVX_QT_Application* application = library_application();
    if (application == nullptr) {
        return;
    }
    // Without the exe flag, a name unlike the application's gets settings of its own; otherwise
    // the pointer stays null and SettingsSwap does nothing.
    if ((supportFlags & exe) == 0 && !impl_->settings_name.isEmpty() &&
        impl_->settings_name != QCoreApplication::applicationName()) {
        impl_->settings = std::make_unique<QVX_QT_Settings>(impl_->settings_name);
    }
    {
        SettingsSwap swap(application, impl_->settings.get());
        doInitialize();
    }
    connect(application, SIGNAL(lastWindowClosed()), this, SLOT(slotLastWindowClosed()), Qt::UniqueConnection);
    impl_->initialised = true;
}

void QVX_QT_Init::terminate() {
    QVX_QT_Application* application = library_application();
    if (!impl_->initialised || application == nullptr) {
        return;
    }
    {
        SettingsSwap swap(application, impl_->settings.get());
        doTerminate();
    }
    // Only after the block above: the swap must first put the previous settings back, or the
    // application would be left with a pointer to deleted ones.
    impl_->settings.reset();
    impl_->initialised = false;
}

bool QVX_QT_Init::isInitialized() const {
    return impl_->initialised;
}

QVX_QT_MainWindow* QVX_QT_Init::mainWindow() const {
    return impl_->main_window != nullptr ? impl_->main_window.data() : QVX_QT_Application::mainWindow();
}

int QVX_QT_Init::supportFlag() const {
    return impl_->support_flags;
}

bool QVX_QT_Init::exeSupport() const {
    return (impl_->support_flags & exe) != 0;
}

bool QVX_QT_Init::zpdSupport() const {
    return (impl_->support_flags & zpd) != 0;
}

void QVX_QT_Init::slotLastWindowClosed() {
    // A window's destroyed() and the application's lastWindowClosed() may both arrive; the second
    // finds the flag cleared.
    if (impl_->initialised) {
        terminate();
    }
}
