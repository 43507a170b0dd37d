#pragma once
// The names of an instance family's socket, lock and published window.

#include <QString>

namespace qvx::qt::single_instance {

/// The id of the family: `appId`, or the program's own file path in lower case when it is empty.
QString instance_id(const QString& appId);
/// "qtsingleapp-" + up to 6 letters of the program name + series + "-" + hex CRC-16 (X.25) of the id's
/// UTF-8 + "-" + the session: the user id in hex, and the display when there is one.
QString socket_name(const QString& appId, const QString& id);
/// The file that names the first instance's window: "quorvex_" + series + "_hwnd_" + the id.
QString window_file_name(const QString& id);
/// `name` in the user's private folder.
QString private_path(const QString& name);

}  // namespace qvx::qt::single_instance
