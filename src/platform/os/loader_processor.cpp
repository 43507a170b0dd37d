/*
 * Collects what the system loader knows of the processor into one LoaderProcessor, made on first
 * use and shared by reference from then on. CPUID gives the maker, the C library the active
 * features, the auxiliary vector the platform word, and the startup environment the capability
 * mask. Off x86-64 the first two come from stubs giving false and an empty set.
 */
#include "loader_processor.h"

#include <sys/auxv.h>

#include <array>
#include <string_view>
#include <utility>

#include "startup_environment.h"

#if defined(__x86_64__)
#include <cpuid.h>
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

std::optional<std::string> kernel_platform() {
    // getauxval gives 0 for an entry the kernel did not pass, which becomes the null pointer
    // tested below.
    const auto* platform = reinterpret_cast<const char*>(::getauxval(AT_PLATFORM));
    if (platform == nullptr || *platform == '\0')
        return std::nullopt;
    return std::string(platform);
}

std::uint64_t startup_capability_mask() {
    const auto given = startup_tunable("glibc.cpu.hwcap_mask", "LD_HWCAP_MASK");
    // Without a setting the mask is the struct's own default, 0b110: bits 1 and 2 set, bit 0
    // clear.
    return given ? loader_number(*given) : LoaderProcessor{}.capability_mask;
}

#if defined(__x86_64__)

bool made_by_named_maker() {
    unsigned int highest = 0;
    std::array<unsigned int, 3> vendor{};
    // CPUID leaf 0 spells the maker across EBX, EDX, ECX, while the call takes EBX, ECX, EDX;
    // hence index 2 comes before index 1.
    if (__get_cpuid(0, &highest, &vendor[0], &vendor[2], &vendor[1]) == 0)
        return false;
    return std::string_view(reinterpret_cast<const char*>(vendor.data()), sizeof vendor) == "GenuineIntel";
}

// The features the loader's choices read, as the C library finds them active in this process.
std::set<std::string> active_features() {
// One spelling makes both the key and the test, so the two cannot drift apart. A feature left out
// of the list counts as absent wherever the set is searched.
#define QVX_FEATURE(name) std::pair<const char*, bool>{#name, CPU_FEATURE_ACTIVE(name)}
    const std::pair<const char*, bool> features[] = {
        QVX_FEATURE(CMPXCHG16B), QVX_FEATURE(LAHF64_SAHF64), QVX_FEATURE(POPCNT),   QVX_FEATURE(SSE3),
        QVX_FEATURE(SSE4_1),     QVX_FEATURE(SSE4_2),        QVX_FEATURE(SSSE3),    QVX_FEATURE(AVX),
        QVX_FEATURE(AVX2),       QVX_FEATURE(BMI1),          QVX_FEATURE(BMI2),     QVX_FEATURE(F16C),
        QVX_FEATURE(FMA),        QVX_FEATURE(LZCNT),         QVX_FEATURE(MOVBE),    QVX_FEATURE(OSXSAVE),
        QVX_FEATURE(AVX512F),    QVX_FEATURE(AVX512BW),      QVX_FEATURE(AVX512CD), QVX_FEATURE(AVX512DQ),
        QVX_FEATURE(AVX512VL),   QVX_FEATURE(AVX512ER),      QVX_FEATURE(AVX512PF)};
#undef QVX_FEATURE
    std::set<std::string> active;
    for (const auto& feature : features) {
        if (feature.second)
            active.emplace(feature.first);
    }
    return active;
}

#else

bool made_by_named_maker() { return false; }
std::set<std::string> active_features() { return {}; }

#endif

}  // namespace

const LoaderProcessor& this_processor() {
    static const LoaderProcessor processor{made_by_named_maker(), active_features(), kernel_platform(),
                                           startup_capability_mask()};
    return processor;
}

}  // namespace qvx::os::detail
