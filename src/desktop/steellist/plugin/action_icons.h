#pragma once
// The pictures of the module's four commands, 16 by 16 in red and black on a transparent ground.

#include <QIcon>

/// The picture of command `index` in the order of the tool bar: settings, summary file, difference file,
/// batch processing.
QIcon commandIcon(int index);
