#include "loader_subfolders.h"

#include <sys/auxv.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <utility>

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

bool has_all(const LoaderProcessor& processor, std::initializer_list<std::string_view> features) {
    return std::ranges::all_of(features,
                               [&processor](std::string_view feature) { return processor.features.contains(std::string(feature)); });
}

// The levels build on one another: a folder of a level counts only where every level below it is met as well.
std::vector<std::string> level_folders(const LoaderProcessor& processor) {
    const bool v2 =
        has_all(processor, {"CMPXCHG16B", "LAHF64_SAHF64", "POPCNT", "SSE3", "SSE4_1", "SSE4_2", "SSSE3"});
    const bool v3 =
        v2 && has_all(processor, {"AVX", "AVX2", "BMI1", "BMI2", "F16C", "FMA", "LZCNT", "MOVBE", "OSXSAVE"});
    const bool v4 = v3 && has_all(processor, {"AVX512F", "AVX512BW", "AVX512CD", "AVX512DQ", "AVX512VL"});
    std::vector<std::string> folders;
    for (const auto& level : {std::pair{v4, "x86-64-v4"}, std::pair{v3, "x86-64-v3"}, std::pair{v2, "x86-64-v2"}}) {
        if (level.first)
            folders.push_back(std::string("glibc-hwcaps/") + level.second);
    }
    return folders;
}

constexpr std::array<std::string_view, 3> capability_names{"sse2", "x86_64", "avx512_1"};
constexpr std::uint64_t x86_64_capability = 1u << 1;
constexpr std::uint64_t avx512_1_capability = 1u << 2;

// The model a processor of the named maker is taken for: one with the features of its many-core line, one of
// AVX-512's first full set (a capability rather than a model), or one of the first with AVX2 and its companions.
struct NamedModel {
    std::optional<std::string> platform;
    std::uint64_t capabilities = 0;
};

NamedModel named_model(const LoaderProcessor& processor) {
    NamedModel model;
    if (!processor.named_maker)
        return model;
    if (has_all(processor, {"AVX512CD"})) {
        if (has_all(processor, {"AVX512ER"})) {
            if (has_all(processor, {"AVX512PF"}))
                model.platform = "xeon_phi";
        } else if (has_all(processor, {"AVX512BW", "AVX512DQ", "AVX512VL"})) {
            model.capabilities |= avx512_1_capability;
        }
    }
    if (!model.platform && has_all(processor, {"AVX2", "FMA", "BMI1", "BMI2", "LZCNT", "MOVBE", "POPCNT"}))
        model.platform = "haswell";
    return model;
}

// The parts the older folders are made of, in the loader's order: the capability names the mask leaves (bit 0
// upwards), the platform, "tls".
std::vector<std::string> legacy_parts(const LoaderProcessor& processor) {
    const std::uint64_t capabilities =
        (x86_64_capability | named_model(processor).capabilities) & processor.capability_mask;
    std::vector<std::string> parts;
    for (std::size_t bit = 0; bit < capability_names.size(); ++bit) {
        if ((capabilities & (std::uint64_t{1} << bit)) != 0)
            parts.emplace_back(capability_names[bit]);
    }
    if (const auto platform = loader_platform(processor))
        parts.push_back(*platform);
    parts.emplace_back("tls");
    return parts;
}

// Every choice of the parts, those named later standing first in the path and choices holding them searched first
// ("tls/x86_64/x86_64", "tls/x86_64", "tls", "x86_64/x86_64", "x86_64"). A name met twice is searched once.
std::vector<std::string> legacy_folders(const LoaderProcessor& processor) {
    const std::vector<std::string> parts = legacy_parts(processor);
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

std::optional<std::string> kernel_platform() {
    const auto* platform = reinterpret_cast<const char*>(::getauxval(AT_PLATFORM));
    if (platform == nullptr || *platform == '\0')
        return std::nullopt;
    return std::string(platform);
}

#if defined(__x86_64__)

// The tunables the process started with, one a piece, of every GLIBC_TUNABLES in its order: the loader, reading the
// variable, cuts its text at each ":", so that its later pieces stand as entries of their own
// ("glibc.cpu.hwcap_mask=2"). An entry of a variable whose name starts with "glibc." right after it is taken for one.
std::vector<std::string> startup_tunables() {
    std::vector<std::string> tunables;
    bool within = false;
    for (std::string& entry : startup_environment()) {
        if (entry.starts_with("GLIBC_TUNABLES=")) {
            within = true;
            entry.erase(0, entry.find('=') + 1);
        } else if (!within || !entry.starts_with("glibc.")) {
            within = false;
            continue;
        }
        for (std::string_view rest = entry; !rest.empty();) {
            const std::string_view tunable = rest.substr(0, rest.find(':'));
            tunables.emplace_back(tunable);
            rest.remove_prefix(std::min(rest.size(), tunable.size() + 1));
        }
    }
    return tunables;
}

constexpr std::string_view mask_variable = "LD_HWCAP_MASK=";

// The mask of capability names the loader took at the start: "glibc.cpu.hwcap_mask" in GLIBC_TUNABLES (the last
// one given), else the first LD_HWCAP_MASK, else the loader's own.
std::uint64_t startup_capability_mask() {
    constexpr std::string_view key = "glibc.cpu.hwcap_mask=";
    std::optional<std::string> given;
    for (const std::string& tunable : startup_tunables()) {
        if (tunable.starts_with(key))
            given = tunable.substr(key.size());
    }
    const std::vector<std::string> environment = startup_environment();
    const auto first = std::ranges::find_if(
        environment, [](const std::string& entry) { return entry.starts_with(mask_variable); });
    if (!given && first != environment.end())
        given = first->substr(mask_variable.size());
    return given ? std::strtoull(given->c_str(), nullptr, 0) : LoaderProcessor{}.capability_mask;
}

bool made_by_named_maker() {
    unsigned int highest = 0;
    std::array<unsigned int, 3> vendor{};
    if (__get_cpuid(0, &highest, &vendor[0], &vendor[2], &vendor[1]) == 0)
        return false;
    return std::string_view(reinterpret_cast<const char*>(vendor.data()), sizeof vendor) == "GenuineIntel";
}

// The features the loader's choices read, as the C library finds them active in this process.
std::set<std::string> active_features() {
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

const LoaderProcessor& this_processor() {
    static const LoaderProcessor processor{made_by_named_maker(), active_features(), kernel_platform(),
                                           startup_capability_mask()};
    return processor;
}

#endif

}  // namespace

std::vector<std::string> startup_environment() {
    std::vector<std::string> entries;
    std::ifstream environment("/proc/self/environ", std::ios::binary);
    for (std::string entry; std::getline(environment, entry, '\0');)
        entries.push_back(std::move(entry));
    return entries;
}

std::optional<std::string> startup_variable(std::string_view name) {
    const std::string key = std::string(name) + "=";
    std::optional<std::string> value;
    for (const std::string& entry : startup_environment()) {
        if (entry.starts_with(key))
            value = entry.substr(key.size());
    }
    return value;
}

std::optional<std::string> loader_platform(const LoaderProcessor& processor) {
    if (auto model = named_model(processor).platform)
        return model;
    return processor.kernel_platform;
}

std::vector<std::string> loader_subfolders(const LoaderProcessor& processor) {
    std::vector<std::string> folders = level_folders(processor);
    const std::vector<std::string> legacy = legacy_folders(processor);
    folders.insert(folders.end(), legacy.begin(), legacy.end());
    folders.emplace_back();
    return folders;
}

const std::vector<std::string>& loader_subfolders() {
#if defined(__x86_64__)
    static const std::vector<std::string> folders = loader_subfolders(this_processor());
#else
    static const std::vector<std::string> folders{""};
#endif
    return folders;
}

std::optional<std::string> loader_platform() {
#if defined(__x86_64__)
    return loader_platform(this_processor());
#else
    return kernel_platform();
#endif
}

}  // namespace qvx::os::detail
