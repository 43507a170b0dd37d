#pragma once
// Loading shared libraries at run time.

#include <QFile>
#include <QString>

namespace qvx::qt::platform {

/// The handle of the shared library `file` (a name without "/" goes to the system's search), or null; also null
/// for a library cut short and for a folder, pipe or device, which are never handed to the loader.
void* load_library(const QString& file);

}  // namespace qvx::qt::platform
