#pragma once
// The subfolders of a search folder in which the system loader looks for a library before the folder itself, and the
// machine's kind it puts for "$PLATFORM".

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::os::detail {

/// What the loader names its subfolders and "$PLATFORM" from on an x86-64 processor.
struct LoaderProcessor {
    /// The processor is one of the maker whose models the loader names ("GenuineIntel").
    bool named_maker = false;
    /// The processor's features the loader finds active, by their short names ("AVX2", "AVX512F", ...).
    std::set<std::string> features;
    /// The machine's kind as the kernel tells it the program.
    std::optional<std::string> kernel_platform;
    /// Which of the loader's capability names ("sse2", "x86_64", "avx512_1", bit 0 upwards) it searches for.
    std::uint64_t capability_mask = 0b110;
};

/// What the loader puts for "$PLATFORM": the kernel's word, or on the named maker's processors the model the features
/// tell ("xeon_phi", "haswell"). Nothing where the kernel tells none.
std::optional<std::string> loader_platform(const LoaderProcessor& processor);

/// The subfolders, relative to a search folder, that the loader looks in for a library by its bare name, in its
/// order, the folder itself ("") last: the "glibc-hwcaps" level folders of the levels the processor meets, then the
/// older folders: every choice of the capability names the mask leaves, the platform and "tls", those named later
/// standing first in the path, choices holding them searched first.
std::vector<std::string> loader_subfolders(const LoaderProcessor& processor);

/// The entries of the environment as the process started with it, which the loader read; a later change of the
/// environment changes nothing of its search.
std::vector<std::string> startup_environment();

/// The variable `name` of the environment the process started with: its last entry, as the loader takes
/// LD_LIBRARY_PATH.
std::optional<std::string> startup_variable(std::string_view name);

/// Both of the above for this process's processor and the mask it started with. On machines other than x86-64 the
/// subfolders are only "" and the platform the kernel's word.
const std::vector<std::string>& loader_subfolders();
std::optional<std::string> loader_platform();

}  // namespace qvx::os::detail
