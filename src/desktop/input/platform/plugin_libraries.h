#pragma once
// Loading a plug-in library and finding its factory: the one place where this library calls the system's
// dynamic loader.

#include <QString>

namespace qvx::h::platform {

/// What became of one library.
struct LoadedLibrary {
    bool loaded = false;
    /// The library's own export of the symbol; null when it has none (an export of one of its
    /// dependencies, which the loader would hand back as well, does not count).
    void* symbol = nullptr;
    /// The loader's text of why the library could not be loaded.
    QString error;
};

/// Loads `file_name` (a bare file name) from the folder of this library when it is there, else by the loader's
/// search order, and looks up `symbol` in it. The library stays loaded.
LoadedLibrary loadLibrarySymbol(const QString& file_name, const char* symbol);

}  // namespace qvx::h::platform
