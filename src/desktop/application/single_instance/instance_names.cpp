/*
 * Derives the names by which starts of one program find each other. The family's id comes first;
 * the socket name and the name of the window file are built from it, and private_path turns such a
 * name into a path. Nothing is stored, so two processes agree on a name when they pass equal
 * arguments in the same session.
 */
#include "single_instance/instance_names.h"

#include <qvx/os/paths.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

namespace qvx::qt::single_instance {
namespace {

constexpr int prefix_length = 6;

// For an empty appId and the id "/opt/my-viewer3" this keeps "my-viewer3", then "myviewer", then
// "myview".
QString prefix_of(const QString& appId, const QString& id) {
    QString prefix = appId.isEmpty() ? id.mid(id.lastIndexOf('/') + 1) : appId;
    prefix.remove(QRegularExpression("[^a-zA-Z]"));
    return prefix.left(prefix_length);
}

// Instances of different users and of different displays never meet.
QString session() {
    QString text = QString::number(::getuid(), 16);
    const QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty()) {
        // The name becomes a file name, so a "/" in it would point into another folder. User 1000
        // on display ":0" gives "3e8-:0".
        text += "-" + QString(display).replace('/', '_');
    }
    return text;
}

}  // namespace

QString instance_id(const QString& appId) {
    return appId.isEmpty() ? QCoreApplication::applicationFilePath().toLower() : appId;
}

QString socket_name(const QString& appId, const QString& id) {
    const QByteArray bytes = id.toUtf8();
    const quint16 checksum = qChecksum(bytes.constData(), static_cast<uint>(bytes.size()));
    return "qtsingleapp-" + prefix_of(appId, id) + QVX_RELEASE_SERIES_TEXT "-" + QString::number(checksum, 16) + "-" +
           session();
}

QString window_file_name(const QString& id) {
    // The id may be a path: its "/" must not make folders.
    return "quorvex_" QVX_RELEASE_SERIES_TEXT "_hwnd_" + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString private_path(const QString& name) {
    return QString::fromStdString((qvx::os::private_folder() / name.toStdString()).string());
}

}  // namespace qvx::qt::single_instance
