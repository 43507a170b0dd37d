#pragma once
// A Qt application of which one instance runs per application id, user and display.
//
// The first process to ask (isRunning) takes the instance lock and listens on a local socket in the user's
// private folder. A later process of the same id hands its message to it (sendMessage) and brings the first
// instance's window to the front (activateWindow); the first instance emits messageReceived. A message is
// the UTF-8 text behind a 32-bit big-endian length; the receiver answers "ack". See docs/desktop.md.

#include <QApplication>
#include <QPointer>
#include <QStringList>

class QtLocalPeer;

class QtSingleApplication : public QApplication {
    Q_OBJECT

  public:
    /// Builds the application; names are derived from `appId` at once, but nothing is locked or listened on
    /// until isRunning is asked.
    QtSingleApplication(const QString& appId, int& argc, char** argv);
    /// The same with the program's own file path, in lower case, as the id.
    QtSingleApplication(int& argc, char** argv, bool gui_enabled = true);
    /// Withdraws the window this process published.
    ~QtSingleApplication() override;

    /// The id of an instance family: the program name with blanks turned into "_", and "#" and the digit
    /// of every instance switch among `arguments` (those after the program path): "-1" to "-4", "/1" to
    /// "/4", "-instance:1" to "-instance:4" in any letter case.
    static QString applicationInstanceId(const QString& programName, const QStringList& arguments);

    /// True when another process of this id holds the instance lock. Otherwise this process takes the lock
    /// (if it has not already) and listens for messages, and the answer is false.
    bool isRunning();
    /// The same check; the flag has no effect.
    void initialize(bool dummy = true);
    QString id() const;

    /// Publishes `window` as the one a later process brings to the front, and activates it on every
    /// message when asked. A window deleted later is withdrawn: it is no activation window from then on.
    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    /// The activation window; null once it was deleted.
    QWidget* activationWindow() const;

  public slots:
    /// Hands `message` to the running instance; true when it answered "ack". False at once when this
    /// process is the first instance.
    bool sendMessage(const QString& message, int timeout = 5000);
    /// Brings the activation window, or else the running instance's published window, to the front.
    void activateWindow();

  signals:
    void messageReceived(const QString& message);

  private:
    void set_up(const QString& appId);
    void withdraw_published_window();

    QtLocalPeer* peer_ = nullptr;
    QPointer<QWidget> activation_window_;
    QMetaObject::Connection withdraw_on_destruction_;
    bool published_window_ = false;
};
