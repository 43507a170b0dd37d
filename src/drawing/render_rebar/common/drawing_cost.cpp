/*
 * Weighs a picture's segments and characters in bytes and throws when they exceed the script's
 * memory.
 */
#include "qvx/model/cad/drawing_cost.h"

#include <limits>
#include <string>

#include "qvx/lua/budget.h"
#include "qvx/model/cad/picture_support.h"

namespace qvx::model::cad {

std::size_t drawing_bytes(const DrawingCost& cost) {
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    // Dividing keeps the test itself from overflowing; each product stays within half the range,
    // so their sum cannot wrap to a small figure.
    if (cost.segments > most / 2 / bytes_per_drawn_segment || cost.characters > most / 2 / bytes_per_drawn_character) {
        return most;
    }
    return cost.segments * bytes_per_drawn_segment + cost.characters * bytes_per_drawn_character;
}

void require_drawable(const DrawingCost& cost, const std::filesystem::path& script, std::size_t memory_bytes) {
    // A cost equal to the limit passes, so a saturated one passes only at the largest limit.
    if (drawing_bytes(cost) <= memory_bytes) {
        return;
    }
    throw lua::LimitExceeded(
        script_failure(script, "its picture would go beyond the script's memory: " + std::to_string(cost.segments) +
                                   " segments and " + std::to_string(cost.characters) + " characters of text to draw"));
}

}  // namespace qvx::model::cad
