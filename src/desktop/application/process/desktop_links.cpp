/*
 * Gives a URL to the catcher if one is set, otherwise starts xdg-open with it; false means that
 * this start threw a system error.
 */
#include <qvx/os/process.h>
#include <qvx/qt/desktop_links.h>

#include <system_error>
#include <utility>

namespace {

std::function<void(const QUrl&)>& link_catcher() {
    static std::function<void(const QUrl&)> catcher;
    return catcher;
}

}  // namespace

bool qvx_qt_openOnDesktop(const QUrl& url) {
    if (link_catcher()) {
        link_catcher()(url);
        return true;
    }
    try {
        qvx::os::start_left_running({"xdg-open", url.toEncoded().toStdString()});
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void qvx_qt_catchDesktopLinks(std::function<void(const QUrl&)> catcher) {
    // An empty function removes the catcher, so links go to xdg-open again.
    link_catcher() = std::move(catcher);
}
