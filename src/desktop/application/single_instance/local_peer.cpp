#include "single_instance/local_peer.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <memory>
#include <optional>

#include "single_instance/instance_names.h"

namespace {

// Sender side: a pause before trying once more.
constexpr int retry_pause_ms = 250;
// Receiver side: a sender writes its message right after it connects, so silence this long ends it.
constexpr int length_time_out_ms = 5000;
constexpr int data_time_out_ms = 2000;
constexpr int answer_time_out_ms = 1000;
// Longer messages are no command line: they are refused unread.
constexpr quint32 largest_message = 1 << 20;
const QByteArray acknowledgement = "ack";

bool wait_for_bytes(QLocalSocket& socket, qint64 count, int time_out_ms) {
    while (socket.bytesAvailable() < count) {
        if (socket.state() != QLocalSocket::ConnectedState || !socket.waitForReadyRead(time_out_ms)) {
            return socket.bytesAvailable() >= count;
        }
    }
    return true;
}

// The message of one connection; nothing when it is cut short, too long or the sender falls silent.
std::optional<QByteArray> read_message(QLocalSocket& socket) {
    if (!wait_for_bytes(socket, sizeof(quint32), length_time_out_ms)) {
        return std::nullopt;
    }
    QDataStream stream(&socket);
    quint32 length = 0;
    stream >> length;
    if (length > largest_message) {
        qWarning("QtLocalPeer: Message of %u bytes refused", length);
        return std::nullopt;
    }
    QByteArray message;
    while (static_cast<quint32>(message.size()) < length) {
        if (!wait_for_bytes(socket, 1, data_time_out_ms)) {
            return std::nullopt;
        }
        message += socket.read(length - static_cast<quint32>(message.size()));
    }
    return message;
}

}  // namespace

QtLocalPeer::QtLocalPeer(QObject* parent, const QString& appId)
    : QObject(parent),
      id_(qvx::qt::single_instance::instance_id(appId)),
      socket_name_(qvx::qt::single_instance::socket_name(appId, id_)),
      socket_path_(qvx::qt::single_instance::private_path(socket_name_)),
      server_(new QLocalServer(this)),
      lock_(socket_path_ + "-lockfile") {}

bool QtLocalPeer::isClient() {
    if (lock_.lockMode() != QtLockedFile::NoLock) {
        return false;
    }
    if (!lock_.lock(QtLockedFile::WriteLock, false)) {
        return true;
    }
    // A socket left behind by a crashed first instance would make listening fail, and the window it
    // published is gone; this process holds the lock, so nobody else listens or publishes.
    QLocalServer::removeServer(socket_path_);
    QFile::remove(qvx::qt::single_instance::private_path(qvx::qt::single_instance::window_file_name(id_)));
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socket_path_)) {
        qWarning("QtSingleCoreApplication: listen on local socket failed, %s",
                 server_->errorString().toLocal8Bit().constData());
    }
    connect(server_, &QLocalServer::newConnection, this, &QtLocalPeer::receiveConnection, Qt::UniqueConnection);
    return false;
}

bool QtLocalPeer::sendMessage(const QString& message, int timeout) {
    if (!isClient()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(socket_path_);
    if (!socket.waitForConnected(timeout / 2)) {
        QThread::msleep(retry_pause_ms);
        socket.connectToServer(socket_path_);
        if (!socket.waitForConnected(timeout / 2)) {
            return false;
        }
    }
    const QByteArray bytes = message.toUtf8();
    QDataStream stream(&socket);
    stream.writeBytes(bytes.constData(), static_cast<uint>(bytes.size()));
    if (!socket.waitForBytesWritten(timeout)) {
        return false;
    }
    if (!socket.waitForReadyRead(timeout)) {
        QThread::msleep(retry_pause_ms);
        if (!socket.waitForReadyRead(timeout)) {
            return false;
        }
    }
    return socket.read(acknowledgement.size()) == acknowledgement;
}

void QtLocalPeer::receiveConnection() {
    std::unique_ptr<QLocalSocket> socket(server_->nextPendingConnection());
    if (!socket) {
        return;
    }
    const std::optional<QByteArray> message = read_message(*socket);
    if (!message) {
        if (socket->error() != QLocalSocket::PeerClosedError && socket->error() != QLocalSocket::UnknownSocketError) {
            qWarning("QtLocalPeer: Message reception failed %s", socket->errorString().toLatin1().constData());
        }
        return;
    }
    socket->write(acknowledgement);
    socket->waitForBytesWritten(answer_time_out_ms);
    socket->waitForDisconnected(answer_time_out_ms);
    // The sender is let go before the message is handled, however long that takes.
    socket.reset();
    emit messageReceived(QString::fromUtf8(*message));
}
