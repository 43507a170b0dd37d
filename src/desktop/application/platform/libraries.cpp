#include "platform/libraries.h"

#include <dlfcn.h>

namespace qvx::qt::platform {

void* load_library(const QString& file) {
    return ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace qvx::qt::platform
