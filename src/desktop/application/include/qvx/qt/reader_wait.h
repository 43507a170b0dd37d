#pragma once
// The window a print shows while the named pipe or device it writes into takes nothing.

#include <QString>
#include <functional>

class QWidget;

/// A waiting function for qvx_qt_writeIntoPipe: its first call shows a window over `parent` that says the print
/// waits for `name` to take the printed file, with an Abort button, and every call takes the user's events and
/// answers false once Abort was clicked. The window goes with the last copy of the function, or with `parent`.
std::function<bool()> qvx_qt_readerWait(QWidget* parent, const QString& name);
