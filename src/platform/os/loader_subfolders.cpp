#include "loader_subfolders.h"

#include <sys/auxv.h>

#include <algorithm>
#include <initializer_list>

#if defined(__x86_64__)
// The C library's header spells the type C's way, which clang does not take in C++.
#if defined(__clang__)
#define _Bool bool
#endif
#include <sys/platform/x86.h>
#if defined(__clang__)
#undef _Bool
#endif
#endif

namespace qvx::os::detail {
namespace {

#if defined(__x86_64__)

// The processor features each level needs, as the loader tests them: the levels build on one another, and a folder
// of a level counts only where every level below it is met as well.
bool all_active(std::initializer_list<bool> features) {
    return std::ranges::all_of(features, [](bool active) { return active; });
}

std::vector<std::string> level_folders() {
    const bool v2 = all_active({CPU_FEATURE_ACTIVE(CMPXCHG16B), CPU_FEATURE_ACTIVE(LAHF64_SAHF64),
                                CPU_FEATURE_ACTIVE(POPCNT), CPU_FEATURE_ACTIVE(SSE3), CPU_FEATURE_ACTIVE(SSE4_1),
                                CPU_FEATURE_ACTIVE(SSE4_2), CPU_FEATURE_ACTIVE(SSSE3)});
    const bool v3 =
        v2 && all_active({CPU_FEATURE_ACTIVE(AVX), CPU_FEATURE_ACTIVE(AVX2), CPU_FEATURE_ACTIVE(BMI1),
                          CPU_FEATURE_ACTIVE(BMI2), CPU_FEATURE_ACTIVE(F16C), CPU_FEATURE_ACTIVE(FMA),
                          CPU_FEATURE_ACTIVE(LZCNT), CPU_FEATURE_ACTIVE(MOVBE), CPU_FEATURE_ACTIVE(OSXSAVE)});
    const bool v4 =
        v3 && all_active({CPU_FEATURE_ACTIVE(AVX512F), CPU_FEATURE_ACTIVE(AVX512BW), CPU_FEATURE_ACTIVE(AVX512CD),
                          CPU_FEATURE_ACTIVE(AVX512DQ), CPU_FEATURE_ACTIVE(AVX512VL)});
    std::vector<std::string> folders;
    for (const auto& [met, level] :
         {std::pair{v4, "x86-64-v4"}, std::pair{v3, "x86-64-v3"}, std::pair{v2, "x86-64-v2"}}) {
        if (met)
            folders.push_back(std::string("glibc-hwcaps/") + level);
    }
    return folders;
}

// The older folders: every choice of the processor's kind, the machine's kind and "tls", those named later standing
// first in the path and choices holding them searched first ("tls/x86_64/x86_64", "tls/x86_64", "tls", "x86_64/x86_64",
// "x86_64"). A name met twice is searched once.
std::vector<std::string> legacy_folders() {
    std::vector<std::string> parts{"x86_64"};
    if (const auto* platform = reinterpret_cast<const char*>(::getauxval(AT_PLATFORM)))
        parts.emplace_back(platform);
    parts.emplace_back("tls");
    std::vector<std::string> folders;
    for (unsigned choice = (1u << parts.size()) - 1; choice > 0; --choice) {
        std::string folder;
        for (std::size_t part = parts.size(); part-- > 0;) {
            if ((choice & (1u << part)) != 0)
                folder += (folder.empty() ? "" : "/") + parts[part];
        }
        if (std::ranges::find(folders, folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

#endif

std::vector<std::string> subfolders() {
    std::vector<std::string> folders;
#if defined(__x86_64__)
    folders = level_folders();
    const std::vector<std::string> legacy = legacy_folders();
    folders.insert(folders.end(), legacy.begin(), legacy.end());
#endif
    folders.emplace_back();
    return folders;
}

}  // namespace

const std::vector<std::string>& loader_subfolders() {
    static const std::vector<std::string> folders = subfolders();
    return folders;
}

}  // namespace qvx::os::detail
