#pragma once
// Loading shared libraries at run time.

#include <QFile>
#include <QString>

namespace qvx::qt::platform {

/// The handle of the shared library `file` (a name without "/" goes to the system's search), or null; also null
/// for a library cut short, a folder, pipe or device, or one that needs such a library, which are never handed to the
/// loader; for a bare name, where LD_LIBRARY_PATH or this library's own folder holds such a file under it.
void* load_library(const QString& file);

}  // namespace qvx::qt::platform
