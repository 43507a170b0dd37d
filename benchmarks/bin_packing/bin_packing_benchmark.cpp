// Packing 1,820 fabric pieces (the sample job twenty times over) with the loop, beside the recursive search
// over one tree for all sheets on the same input.

#include <algorithm>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/bin_packing/bin_packing.h"
#include "reference_pack.h"
#include "sample_pieces.h"

namespace {

using namespace qvx::bin_packing;

// The sample job has 91 pieces, so twenty copies give 1,820.
constexpr int sample_copies = 20;

// Appends the copies one after another, so each piece occurs at least twenty times and the layout
// check also covers how both methods order equal pieces.
std::vector<Rectangle> job() {
    std::vector<Rectangle> pieces;
    for (int copy = 0; copy < sample_copies; ++copy) {
        const std::vector<Rectangle> sample = sample_pieces();
        pieces.insert(pieces.end(), sample.begin(), sample.end());
    }
    return pieces;
}

// Takes the list by value, so the search works on its own copy and the caller's pieces stay as
// they were for the next run.
std::vector<RectsOutput> pack_by_search(std::vector<Rectangle> pieces) {
    return pack_by_recursive_search(sample_sheet_width, sample_sheet_height, pieces);
}

std::string placement_text(const RectsOutput& placed) {
    return placed.name + " on sheet " + std::to_string(placed.sheet) + " at " +
           qvx::bench::precise_point({placed.x, placed.y});
}

/// Ends the run unless the loop places every piece of `pieces` where the recursive search places it.
void check_layout(const std::vector<Rectangle>& pieces) {
    std::vector<Rectangle> copy = pieces;
    const std::vector<RectsOutput> layout = pack(Width(sample_sheet_width), Height(sample_sheet_height), copy);
    const std::vector<RectsOutput> searched = pack_by_search(pieces);
    // Must come before the comparison below, which reads as many placements from the search as the
    // loop returned.
    if (layout.size() != pieces.size() || searched.size() != pieces.size()) {
        qvx::bench::fail("packing 1,820 pieces: the loop placed " + std::to_string(layout.size()) +
                         " and the recursive search " + std::to_string(searched.size()) + ", where " +
                         std::to_string(pieces.size()) + " were due");
    }
    // Placements are compared in output order, so the same layout listed in another order fails
    // too. The message counts from 1.
    const auto [by_loop, by_search] = std::mismatch(layout.begin(), layout.end(), searched.begin());
    if (by_loop != layout.end()) {
        qvx::bench::fail("packing 1,820 pieces: placement " + std::to_string(by_loop - layout.begin() + 1) +
                         " differs: " + placement_text(*by_loop) + " by the loop, " + placement_text(*by_search) +
                         " by the recursive search");
    }
}

}  // namespace

int main() {
    const std::vector<Rectangle> pieces = job();
    check_layout(pieces);
    volatile std::size_t placed = 0;
    const auto comparison = qvx::bench::compare(
        "pack 1,820 pieces: loop vs recursive search",
        [&] {
            // The copy is part of the timed work, as is the one pack_by_search makes, so both
            // sides pay for it.
            std::vector<Rectangle> copy = pieces;
            placed = placed + pack(Width(sample_sheet_width), Height(sample_sheet_height), copy).size();
        },
        [&] { placed = placed + pack_by_search(pieces).size(); }, 3, 0.02);
    // The loop may take at most a hundredth of the search's time: 10 ms where the search needs a
    // second.
    return qvx::bench::report(comparison, {.at_most = 0.01}) ? 0 : 1;
}
