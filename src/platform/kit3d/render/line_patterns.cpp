/*
 * Turns each patterned built-in line style into a 16-bit stipple, computed at compile time from
 * readable run lengths and found by a linear search.
 */
#include "render/line_patterns.h"

#include <initializer_list>

namespace qvx::kit3d::detail {
namespace {

/// Sixteen pixels of alternating runs, the first drawn.
constexpr std::uint16_t runs(std::initializer_list<int> lengths) {
    // Bits fill from the lowest up: {10, 6} sets bits 0 to 9, giving 0x03FF. Runs must not exceed
    // 16 in total.
    std::uint16_t bits = 0;
    int at = 0;
    bool on = true;
    for (const int run : lengths) {
        for (int k = 0; k < run; ++k, ++at) {
            if (on)
                bits = std::uint16_t(bits | (1u << at));
        }
        on = !on;
    }
    return bits;
}

struct PatternStipple {
    BuiltInLinePattern pattern;
    Stipple stipple;
};

// A factor of 2 doubles the runs, so LongDash draws 26 pixels and skips 6.
constexpr PatternStipple stipples[] = {
    {BuiltInLinePattern::Dotted, {1, runs({2, 2, 2, 2, 2, 2, 2, 2})}},
    {BuiltInLinePattern::Dashed, {1, runs({10, 6})}},
    {BuiltInLinePattern::DashDot, {1, runs({8, 3, 2, 3})}},
    {BuiltInLinePattern::DashDotDot, {1, runs({6, 2, 2, 2, 2, 2})}},
    {BuiltInLinePattern::LongDash, {2, runs({13, 3})}},
    {BuiltInLinePattern::Centre, {2, runs({10, 2, 2, 2})}},
    {BuiltInLinePattern::Phantom, {2, runs({8, 2, 1, 2, 1, 2})}},
};

}  // namespace

std::optional<Stipple> stipple_of(BuiltInLinePattern pattern) {
    for (const auto& entry : stipples) {
        if (entry.pattern == pattern)
            return entry.stipple;
    }
    return std::nullopt;
}

}  // namespace qvx::kit3d::detail
