#include "qvx/qdb/engine_plugin.h"

#include <dlfcn.h>

#include "qvx/os/library_file.h"

namespace qvx::qdb {

const char* file_engine_file_name() {
    return QVX_QDBPP_FILE_ENGINE;
}

bool load_engine_plugin(const std::filesystem::path& file, std::string* error) {
    if (const auto fault = qvx::os::library_layout_fault(file)) {
        if (error != nullptr)
            *error = file.string() + ": cannot be read: " + *fault;
        return false;
    }
    // Kept loaded for the life of the process: the manager holds the creator and objects made by it.
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) {
        if (error != nullptr) {
            const char* reason = ::dlerror();
            *error = reason != nullptr ? reason : "unknown reason";
        }
        return false;
    }
    return true;
}

}  // namespace qvx::qdb
