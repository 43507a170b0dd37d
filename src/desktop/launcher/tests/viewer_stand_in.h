#pragma once
// Takes the files that would be shown in the PDF viewer while it lives, so that a test opens no viewer.

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

class ViewerStandIn : public QObject {
    Q_OBJECT
  public:
    ViewerStandIn() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~ViewerStandIn() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    ViewerStandIn(const ViewerStandIn&) = delete;
    ViewerStandIn& operator=(const ViewerStandIn&) = delete;

    QStringList opened;

  public slots:
    void open(const QUrl& url) { opened.append(url.toLocalFile()); }
};
