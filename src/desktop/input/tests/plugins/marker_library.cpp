// A library that leaves a file named by QVX_H_MARKER_FILE when it is loaded: it shows whether a loader touched it.

#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void leaveMarker() {
    if (const char* path = std::getenv("QVX_H_MARKER_FILE")) {
        if (std::FILE* marker = std::fopen(path, "w")) {
            std::fclose(marker);
        }
    }
}
