#pragma once
// Takes the files that would be shown in the PDF viewer while it lives, so that a test opens no viewer.

#include <qvx/qt/desktop_links.h>

#include <QStringList>
#include <QUrl>

class ViewerStandIn {
  public:
    ViewerStandIn() {
        qvx_qt_catchDesktopLinks([this](const QUrl& url) { opened.append(url.toLocalFile()); });
    }
    ~ViewerStandIn() { qvx_qt_catchDesktopLinks({}); }
    ViewerStandIn(const ViewerStandIn&) = delete;
    ViewerStandIn& operator=(const ViewerStandIn&) = delete;

    QStringList opened;
};
