#pragma once
// How much of the screen a long text, such as a file name, may take in a dialog.

#include <QScreen>
#include <QWidget>

namespace qvx_t_dialogs {

/// Half the width of the screen `widget` is shown on; of a screen 1024 pixels wide where it knows none.
inline int half_screen_width(const QWidget& widget) {
    constexpr int least_screen_width = 1024;
    const QScreen* screen = widget.screen();
    return (screen ? screen->availableGeometry().width() : least_screen_width) / 2;
}

}  // namespace qvx_t_dialogs
