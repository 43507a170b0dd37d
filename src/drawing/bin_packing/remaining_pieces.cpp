/*
 * Keeps minimums over ranges of pieces in arrays laid out as a binary tree, so that one test can
 * rule out a whole range. The constructor fills the leaves, then the inner nodes from the bottom
 * up; a removal rewrites one leaf and the nodes above it. Both searches use first_taken and differ
 * only in their limits.
 */
#include "remaining_pieces.h"

#include <algorithm>
#include <limits>

namespace qvx::bin_packing {
namespace {

constexpr double none = std::numeric_limits<double>::infinity();

}  // namespace

RemainingPieces::RemainingPieces(const std::vector<quorvex::model::bin_packing::Rectangle>& pieces) {
    // Rounds up to a power of two: 5 pieces get 8 leaves, nodes 8 to 15, and the spare ones stay
    // infinite.
    while (leaves_ < pieces.size())
        leaves_ *= 2;
    widths_.assign(2 * leaves_, none);
    heights_.assign(2 * leaves_, none);
    areas_.assign(2 * leaves_, none);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].placed) {
            widths_[leaves_ + i] = pieces[i].width;
            heights_[leaves_ + i] = pieces[i].height;
            areas_[leaves_ + i] = pieces[i].width * pieces[i].height;
        }
    }
    for (std::size_t node = leaves_ - 1; node >= 1; --node)
        update(node);
}

std::optional<std::size_t> RemainingPieces::first_fitting(std::size_t from, double width, double height) const {
    // The products of sizes no greater are no greater, rounded as they are.
    return first_taken(from, [area = width * height, width, height](double w, double h, double a) {
        // The area test prunes ranges: pieces of 1 x 9 and 9 x 1 have minimums 1, 1 and 9, so a 2
        // x 2 area refuses both at once.
        return w <= width && h <= height && a <= area;
    });
}

std::optional<std::size_t> RemainingPieces::first(std::size_t from) const {
    // A remaining piece has a finite size; a taken one is infinite and never found.
    return first_fitting(from, std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

void RemainingPieces::remove(std::size_t index) {
    std::size_t node = leaves_ + index;
    widths_[node] = heights_[node] = areas_[node] = none;
    // With 8 leaves, removing piece 2 clears node 10 and updates nodes 5, 2 and 1.
    for (node /= 2; node >= 1; node /= 2)
        update(node);
}

void RemainingPieces::update(std::size_t node) {
    widths_[node] = std::min(widths_[2 * node], widths_[2 * node + 1]);
    heights_[node] = std::min(heights_[2 * node], heights_[2 * node + 1]);
    areas_[node] = std::min(areas_[2 * node], areas_[2 * node + 1]);
}

}  // namespace qvx::bin_packing
