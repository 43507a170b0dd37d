// Packing 1,820 fabric pieces (the sample job twenty times over) with the loop, beside the recursive search
// over one tree for all sheets on the same input.

#include <cstdio>

#include "qvx/bench/side_by_side.h"
#include "qvx/bin_packing/bin_packing.h"
#include "reference_pack.h"
#include "sample_pieces.h"

namespace {

using namespace qvx::bin_packing;

constexpr int sample_copies = 20;

std::vector<Rectangle> job() {
    std::vector<Rectangle> pieces;
    for (int copy = 0; copy < sample_copies; ++copy) {
        const std::vector<Rectangle> sample = sample_pieces();
        pieces.insert(pieces.end(), sample.begin(), sample.end());
    }
    return pieces;
}

std::vector<RectsOutput> pack_by_search(std::vector<Rectangle> pieces) {
    return pack_by_recursive_search(sample_sheet_width, sample_sheet_height, pieces);
}

}  // namespace

int main() {
    const std::vector<Rectangle> pieces = job();
    std::vector<Rectangle> checked = pieces;
    const std::vector<RectsOutput> layout = pack(Width(sample_sheet_width), Height(sample_sheet_height), checked);
    if (layout.size() != pieces.size() || layout != pack_by_search(pieces)) {
        std::fprintf(stderr, "the loop and the recursive search lay the job out differently\n");
        return 1;
    }
    std::size_t placed = 0;
    const auto comparison = qvx::bench::compare(
        "pack 1,820 pieces: loop vs recursive search",
        [&] {
            std::vector<Rectangle> copy = pieces;
            placed += pack(Width(sample_sheet_width), Height(sample_sheet_height), copy).size();
        },
        [&] { placed += pack_by_search(pieces).size(); }, 3, 0.02);
    return qvx::bench::report(comparison, {.at_most = 0.01}) && placed > 0 ? 0 : 1;
}
