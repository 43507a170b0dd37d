#pragma once
// The time of change of a settings file that is written again.

#include <sys/stat.h>

#include <QString>

/// Gives `file`, written after the file that `earlier` describes, a time of change a millisecond after that one's
/// where the clock has not moved on so far: Qt takes a file of the same length and time for the one it read, and
/// would go on answering what that held.
void qvx_qt_changedLater(const QString& file, const struct stat& earlier);
