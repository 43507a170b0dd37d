#pragma once
// Takes the links that the desktop would open while it lives, so that a test opens no program.

#include <qvx/qt/desktop_links.h>

#include <QList>
#include <QUrl>

namespace qvx::testing {

class LinkCatcher {
  public:
    LinkCatcher() {
        qvx_qt_catchDesktopLinks([this](const QUrl& url) { opened << url; });
    }
    ~LinkCatcher() { qvx_qt_catchDesktopLinks({}); }
    LinkCatcher(const LinkCatcher&) = delete;
    LinkCatcher& operator=(const LinkCatcher&) = delete;

    QList<QUrl> opened;
};

}  // namespace qvx::testing
