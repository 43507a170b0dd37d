#include "platform/libraries.h"

#include <dlfcn.h>

#include "qvx/os/library_file.h"

namespace qvx::qt::platform {

namespace {

// Its address names the library that asks the loader, whose search folders a bare name is looked for in.
const char asking_library = 0;

}  // namespace

// The system loader maps a library cut short and ends the program with SIGBUS on its first missing page, and waits
// on a pipe for a writer: the file it would take is looked at first, by its path or, for a bare name, where the
// loader would find it outside the system's own folders.
void* load_library(const QString& file) {
    const std::string name = QFile::encodeName(file).toStdString();
    if (qvx::os::dlopen_fault(name, &asking_library))
        return nullptr;
    return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace qvx::qt::platform
