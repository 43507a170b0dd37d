#include "loader_subfolders.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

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

}  // namespace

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

std::optional<std::string> loader_platform() { return loader_platform(this_processor()); }

}  // namespace qvx::os::detail
