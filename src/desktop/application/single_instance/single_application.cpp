/*
 * Ties the application object to its peer, which holds the instance lock and the socket, and to a
 * small file that names the window to raise. The first instance publishes its window's number in
 * that file. A later start sends its message through the peer and raises the window by reading the
 * number back. Both sides build the file's path from the same id, so they meet at one file.
 */
#include <qvx/os/replace_file.h>
#include <qvx/qt/single_application.h>

#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/window_activation.h"
#include "single_instance/instance_names.h"
#include "single_instance/local_peer.h"

namespace {

using qvx::qt::single_instance::private_path;
using qvx::qt::single_instance::window_file_name;

constexpr int highest_instance = 4;
const QString instance_switch = "instance:";

// The digit of an instance switch ("-2", "/2", "-instance:2"), or 0 for any other argument.
int instance_number(const QString& argument) {
    if (!argument.startsWith('-') && !argument.startsWith('/')) {
        return 0;
    }
    const QString rest = argument.mid(1);
    QChar digit;
    if (rest.size() == 1) {
        digit = rest[0];
    } else if (rest.size() == instance_switch.size() + 1 && rest.startsWith(instance_switch, Qt::CaseInsensitive)) {
        digit = rest.back();
    }
    // A null digit, left by an argument of any other shape, counts as 0. So do "-0" and "-5",
    // which lie outside 1 to 4.
    const int number = digit.isDigit() ? digit.digitValue() : 0;
    return number >= 1 && number <= highest_instance ? number : 0;
}

}  // namespace

QtSingleApplication::QtSingleApplication(const QString& appId, int& argc, char** argv) : QApplication(argc, argv) {
    set_up(appId);
}

QtSingleApplication::QtSingleApplication(int& argc, char** argv, bool gui_enabled)
    : QApplication(argc, argv, gui_enabled) {
    set_up(QString());
}

QtSingleApplication::~QtSingleApplication() {
    // The published window goes with this instance.
    withdraw_published_window();
}

// The flag limits the removal to a process that published: a later start shares the id, and would
// otherwise delete the first instance's file as it ends. The peer is a child object and still
// exists while the destructor's body runs, so id() works there.
void QtSingleApplication::withdraw_published_window() {
    if (published_window_) {
        QFile::remove(private_path(window_file_name(id())));
        published_window_ = false;
    }
}

void QtSingleApplication::set_up(const QString& appId) {
    try {
        peer_ = new QtLocalPeer(this, appId);
    } catch (const std::exception& error) {
        // Without its private folder the program can find no other instance of itself and keep nothing of its
        // own; it ends at once and names the folder, as the server does.
        std::fprintf(stderr, "ERROR: %s\n", error.what());
        std::exit(EXIT_FAILURE);
    }
    // Connected before setActivationWindow can add its own connection, so receivers of this signal
    // get the message before the window is raised.
    connect(peer_, &QtLocalPeer::messageReceived, this, &QtSingleApplication::messageReceived);
}

// "My App" with the argument "-2" gives "My_App#2". Several switches add up in their order: "-1"
// and "-instance:2" give "#1#2".
QString QtSingleApplication::applicationInstanceId(const QString& programName, const QStringList& arguments) {
    QString id = QString(programName).replace(' ', '_');
    for (const QString& argument : arguments) {
        if (const int number = instance_number(argument); number > 0) {
            id += "#" + QString::number(number);
        }
    }
    return id;
}

// More than a question: where no other process holds the lock, this call takes it and starts
// listening, and later calls go on returning false.
bool QtSingleApplication::isRunning() {
    return peer_->isClient();
}

// Called for that effect alone; the answer and the argument are dropped.
void QtSingleApplication::initialize(bool) {
    peer_->isClient();
}

QString QtSingleApplication::id() const {
    return peer_->applicationId();
}

// Returns false without sending when no other process holds the lock, and this process has then
// become the first instance.
bool QtSingleApplication::sendMessage(const QString& message, int timeout) {
    return peer_->sendMessage(message, timeout);
}

void QtSingleApplication::setActivationWindow(QWidget* window, bool activateOnMessage) {
    // The former window's end must no longer withdraw the file, which may name the new window by
    // then.
    disconnect(withdraw_on_destruction_);
    activation_window_ = window;
    if (window != nullptr) {
        // A later start must not be sent to a window that is gone, nor to another that took its number.
        withdraw_on_destruction_ =
            connect(window, &QObject::destroyed, this, &QtSingleApplication::withdraw_published_window);
        // Asking for winId() makes Qt create the native window if there is none yet. The number is
        // written in hex without a prefix, as activateWindow reads it.
        const QByteArray text = QByteArray::number(static_cast<qulonglong>(window->winId()), 16);
        try {
            qvx::os::replace_file_contents(private_path(window_file_name(id())).toStdString(),
                                           std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                           {.mode = 0600, .keep_target_mode = false});
            published_window_ = true;
        } catch (const std::exception& error) {
            // Failing to publish does not stop the program; its own window can still be raised
            // from within this process.
            qWarning("QtSingleApplication: cannot publish the window: %s", error.what());
        }
    }
    if (activateOnMessage) {
        // Repeated calls must not stack up connections, or one message would raise the window
        // several times.
        connect(peer_, &QtLocalPeer::messageReceived, this, &QtSingleApplication::activateWindow, Qt::UniqueConnection);
    } else {
        disconnect(peer_, &QtLocalPeer::messageReceived, this, &QtSingleApplication::activateWindow);
    }
}

QWidget* QtSingleApplication::activationWindow() const {
    return activation_window_;
}

// An instance with a window of its own raises that one; a start without one falls back to the
// published number.
void QtSingleApplication::activateWindow() {
    if (activation_window_ != nullptr) {
        // Clears the minimized bit alone, so a maximized window comes back maximized.
        activation_window_->setWindowState(activation_window_->windowState() & ~Qt::WindowMinimized);
        activation_window_->raise();
        activation_window_->activateWindow();
        return;
    }
    QFile published(private_path(window_file_name(id())));
    if (!published.open(QIODevice::ReadOnly)) {
        return;
    }
    bool read = false;
    const qulonglong window = published.readAll().trimmed().toULongLong(&read, 16);
    // Text that is no hex number, or a number of 0, names no window and is passed over.
    if (read && window != 0) {
        qvx::qt::platform::activate_native_window(static_cast<std::uintptr_t>(window));
    }
}
