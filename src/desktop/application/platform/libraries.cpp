#include "platform/libraries.h"

#include <dlfcn.h>

#include "qvx/os/library_file.h"

namespace qvx::qt::platform {

// The system loader maps a library cut short and ends the program with SIGBUS on its first missing page, and waits
// on a pipe for a writer: a file named by its path is looked at first. A bare name is the system's to find.
void* load_library(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    if (file.contains(QLatin1Char('/')) && qvx::os::library_layout_fault(name.toStdString()))
        return nullptr;
    return ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace qvx::qt::platform
