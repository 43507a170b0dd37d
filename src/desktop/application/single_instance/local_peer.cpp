#include "single_instance/local_peer.h"

#include <sys/socket.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <array>
#include <memory>

#include "single_instance/instance_names.h"

namespace {

// Sender side: a pause before trying once more.
constexpr int retry_pause_ms = 250;
// Receiver side: a sender writes its message right after it connects, so an exchange that has not
// completed in this time is ended. The message is read as it arrives, never waited for.
constexpr int exchange_time_out_ms = 5000;
// Longer messages are no command line: they are refused unread.
constexpr quint32 largest_message = 1 << 20;
const QByteArray acknowledgement = "ack";

enum class Reading { Incomplete, Refused, Complete };

// How far `bytes` (a length, big-endian, and that many bytes) holds a whole message.
Reading reading_of(const QByteArray& bytes, QByteArray& message) {
    if (bytes.size() < static_cast<int>(sizeof(quint32))) {
        return Reading::Incomplete;
    }
    const quint32 length = qFromBigEndian<quint32>(bytes.constData());
    if (length > largest_message) {
        qWarning("QtLocalPeer: Message of %u bytes refused", length);
        return Reading::Refused;
    }
    if (static_cast<quint32>(bytes.size()) - sizeof(quint32) < length) {
        return Reading::Incomplete;
    }
    message = bytes.mid(sizeof(quint32), static_cast<int>(length));
    return Reading::Complete;
}

// Whether the answer is there as the sender of `socket` gives up waiting for it. Reading is shut first: from then on
// the running instance can no longer write its answer (its write fails, and it drops the message), so the message
// is either answered before this look or never handed on, and the files are opened exactly once.
bool answered_as_given_up(QLocalSocket& socket) {
    const auto handle = static_cast<int>(socket.socketDescriptor());
    ::shutdown(handle, SHUT_RD);
    QByteArray answer = socket.read(acknowledgement.size());
    std::array<char, 16> rest{};
    const int missing = acknowledgement.size() - answer.size();
    if (missing > 0) {
        const ssize_t read = ::recv(handle, rest.data(), static_cast<size_t>(missing), MSG_DONTWAIT);
        answer.append(rest.data(), read > 0 ? static_cast<int>(read) : 0);
    }
    return answer == acknowledgement;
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
        return answered_as_given_up(socket);
    }
    if (!socket.waitForReadyRead(timeout)) {
        QThread::msleep(retry_pause_ms);
        if (!socket.waitForReadyRead(timeout)) {
            return answered_as_given_up(socket);
        }
    }
    return socket.read(acknowledgement.size()) == acknowledgement;
}

void QtLocalPeer::receiveConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        read_message(socket);
    }
}

void QtLocalPeer::read_message(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto* time_out = new QTimer(socket);
    time_out->setSingleShot(true);
    connect(time_out, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    auto bytes = std::make_shared<QByteArray>();
    const auto read_more = [this, socket, bytes, time_out] {
        bytes->append(socket->readAll());
        QByteArray message;
        switch (reading_of(*bytes, message)) {
            case Reading::Incomplete:
                return;
            case Reading::Refused:
                disconnect(socket, nullptr, this, nullptr);
                time_out->stop();
                socket->abort();
                socket->deleteLater();
                return;
            case Reading::Complete: {
                disconnect(socket, nullptr, this, nullptr);
                time_out->stop();
                socket->write(acknowledgement);
                // A sender that hung up before its answer could be written has given up waiting (this instance
                // was busy or stopped) and runs on its own with its files: handing them on would open them twice.
                const bool answered = socket->flush() && socket->state() == QLocalSocket::ConnectedState;
                // The sender is let go before the message is handled, however long that takes.
                socket->disconnectFromServer();
                socket->deleteLater();
                if (answered) {
                    emit messageReceived(QString::fromUtf8(message));
                }
                return;
            }
        }
    };
    connect(socket, &QLocalSocket::readyRead, this, read_more);
    time_out->start(exchange_time_out_ms);
    read_more();
}
