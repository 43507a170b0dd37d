#pragma once
// Links and files opened with the desktop's program for them. The desktop's opener, `xdg-open` (Debian's
// `xdg-utils`), gets the null device for its standard files and none of the caller's other descriptors, since the
// viewer, browser or file manager it starts runs on after the call: a pipe of the caller's that it kept, the one
// a script reads the caller's output through above all, would stay open until that program is closed.

#include <QUrl>
#include <functional>

/// Hands `url` to the desktop's opener and leaves it running. False when the opener could not be started.
bool qvx_qt_openOnDesktop(const QUrl& url);

/// While a catcher is set, every link goes to it in place of the desktop, and qvx_qt_openOnDesktop answers true:
/// for tests, which open nothing. An empty function hands links to the desktop again.
void qvx_qt_catchDesktopLinks(std::function<void(const QUrl&)> catcher);
