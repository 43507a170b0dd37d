#pragma once
// The processor as the system loader sees it when it names the subfolders it searches and "$PLATFORM".

#include <cstdint>
#include <optional>
#include <set>
#include <string>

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

/// This process's processor, and the mask of capability names it started with: "glibc.cpu.hwcap_mask" in
/// GLIBC_TUNABLES, else LD_HWCAP_MASK, else the loader's own. Off x86-64 only the kernel's word is filled in.
const LoaderProcessor& this_processor();

}  // namespace qvx::os::detail
