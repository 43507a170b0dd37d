#include "platform/plugin_libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "qvx/os/library_file.h"

namespace qvx::h::platform {

namespace {

// The folder of the library that holds this code.
QString ownFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&loadLibrarySymbol), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

QString lastLoaderError() {
    const char* text = ::dlerror();
    return text != nullptr ? QString::fromLocal8Bit(text) : QString();
}

// Whether `symbol` lies in the library of `handle` itself, not in one it depends on.
bool definedIn(void* handle, void* symbol) {
    link_map* library = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &library) != 0) {
        return false;
    }
    Dl_info info{};
    link_map* holder = nullptr;
    if (::dladdr1(symbol, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) == 0) {
        return false;
    }
    return holder == library;
}

}  // namespace

LoadedLibrary loadLibrarySymbol(const QString& file_name, const char* symbol) {
    const QString beside_us = QDir(ownFolder()).filePath(file_name);
    const QString path = QFileInfo::exists(beside_us) ? beside_us : file_name;
    // A bare name is looked for where the loader looks, not in the working folder, which follows the document.
    static const char asking_library = 0;
    if (const auto fault = qvx::os::dlopen_fault(QFile::encodeName(path).toStdString(), &asking_library)) {
        return {false, nullptr, QStringLiteral("%1: cannot be read: %2").arg(path, QString::fromStdString(*fault))};
    }
    ::dlerror();
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return {false, nullptr, lastLoaderError()};
    }
    void* found = ::dlsym(handle, symbol);
    return {true, found != nullptr && definedIn(handle, found) ? found : nullptr, {}};
}

}  // namespace qvx::h::platform
