#pragma once
// What drawing a script's picture costs after the script has ended. Laying out and painting what a script handed
// over takes far more than the script held for it (a dimension text of 64 Mi characters took 2.5 GB and 10 s to
// lay out), so it is bounded by the script's memory as the script itself is.

#include <cstddef>
#include <filesystem>

namespace qvx::model::cad {

/// What a script handed over to be drawn: the segments of its lines, arcs, rectangles and dimensions, and the
/// characters of its texts.
struct DrawingCost {
    std::size_t segments = 0;
    std::size_t characters = 0;

    DrawingCost& operator+=(const DrawingCost& other) {
        segments += other.segments;
        characters += other.characters;
        return *this;
    }
};

/// What laying out and painting one segment, and one character of text, takes at most, in bytes.
inline constexpr std::size_t bytes_per_drawn_segment = 2048;
inline constexpr std::size_t bytes_per_drawn_character = 48;

/// The bytes that drawing `cost` takes, as counted against a script's memory.
std::size_t drawing_bytes(const DrawingCost& cost);

/// Throws qvx::lua::LimitExceeded, naming `script` ("Script <file>: its picture would go beyond the script's
/// memory: 4000001 segments and 12 characters of text to draw"), where drawing `cost` takes more than
/// `memory_bytes`, the memory of the script that handed it over; nothing of it is drawn then.
void require_drawable(const DrawingCost& cost, const std::filesystem::path& script, std::size_t memory_bytes);

}  // namespace qvx::model::cad
