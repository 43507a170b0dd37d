#pragma once
// The local socket and instance lock of one application id.

#include <QObject>
#include <QString>

#include "platform/locked_file.h"

class QLocalServer;
class QLocalSocket;

class QtLocalPeer : public QObject {
    Q_OBJECT

  public:
    QtLocalPeer(QObject* parent, const QString& appId);

    /// True when another process holds the instance lock; otherwise takes it and listens.
    bool isClient();
    /// Sends the message to the running instance and waits for its "ack".
    bool sendMessage(const QString& message, int timeout);
    QString applicationId() const { return id_; }
    /// The socket's name, which is also its file name in the user's private folder.
    QString socketName() const { return socket_name_; }

  signals:
    void messageReceived(const QString& message);

  private slots:
    void receiveConnection();

  private:
    /// Reads the message of one connection as it arrives, answers it and hands it on.
    void read_message(QLocalSocket* socket);

    QString id_;
    QString socket_name_;
    QString socket_path_;
    QLocalServer* server_ = nullptr;
    QtLockedFile lock_;
};
