#include "frame/desktop_addresses.h"

#include <qvx/qt/desktop_links.h>

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include "files/names.h"

namespace qvx::qt::frame {

const DesktopAddresses& desktop_addresses() {
    static const DesktopAddresses addresses{
        QStringLiteral(QVX_WEB_TUTORIALS),       QStringLiteral(QVX_WEB_PORTAL_GERMAN),
        QStringLiteral(QVX_WEB_PORTAL),          QStringLiteral(QVX_WEB_TRAINING_ENGLISH),
        QStringLiteral(QVX_WEB_TRAINING_GERMAN), QStringLiteral(QVX_WEB_TRAINING_FRENCH),
        QStringLiteral(QVX_WEB_MAKER),
    };
    return addresses;
}

void open_through_desktop(const QString& target) {
    if (target.isEmpty()) {
        return;
    }
    const QUrl url(target);
    // A scheme of one letter is a Windows drive, not a web address.
    if (url.isValid() && url.scheme().size() > 1) {
        qvx_qt_openOnDesktop(url);
        return;
    }
    const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(files::stored(target));
    qvx_qt_openOnDesktop(QUrl::fromLocalFile(path));
}

}  // namespace qvx::qt::frame
