#pragma once
// The pieces that are not yet placed, searchable in the packing order by the size of a free area.

#include <cstddef>
#include <optional>
#include <vector>

#include "qvx/bin_packing/records.h"

namespace qvx::bin_packing {

/// Finds the next piece to place without looking at every remaining piece for each free area: a run over all
/// of them for every sheet made a plan of many sheets take time growing with the square of its pieces.
class RemainingPieces {
  public:
    /// Every piece of `pieces` that is not placed. The sizes must be finite numbers.
    explicit RemainingPieces(const std::vector<quorvex::model::bin_packing::Rectangle>& pieces);

    /// The first remaining piece at `from` or after whose width and height are at most `width` and `height`.
    std::optional<std::size_t> first_fitting(std::size_t from, double width, double height) const;

    /// The first remaining piece at `from` or after whose width, height and area `takes(width, height, area)`
    /// accepts, where `takes` accepts all that are no larger than what it accepts: one search for all the free
    /// areas of a sheet, as a search for each of them went through the whole tree where the narrowest and the
    /// lowest piece of its ranges were different pieces.
    template <class Takes>
    std::optional<std::size_t> first_taken(std::size_t from, const Takes& takes) const {
        return search_taken(1, 0, leaves_, from, takes);
    }

    /// The first remaining piece at `from` or after.
    std::optional<std::size_t> first(std::size_t from) const;

    /// The smallest width and the smallest height of the remaining pieces; infinite when none remains.
    double smallest_width() const { return widths_[1]; }
    double smallest_height() const { return heights_[1]; }

    /// Takes the piece at `index` out.
    void remove(std::size_t index);

  private:
    // A range whose smallest width, height and area `takes` refuses holds no piece that it takes.
    template <class Takes>
    std::optional<std::size_t> search_taken(std::size_t node, std::size_t low, std::size_t high, std::size_t from,
                                            const Takes& takes) const {
        if (high <= from || !takes(widths_[node], heights_[node], areas_[node]))
            return std::nullopt;
        if (high - low == 1)
            return low;
        const std::size_t middle = (low + high) / 2;
        if (auto found = search_taken(2 * node, low, middle, from, takes))
            return found;
        return search_taken(2 * node + 1, middle, high, from, takes);
    }

    void update(std::size_t node);

    // A tree of the pieces' ranges, node 1 covering all and node n's halves at 2n and 2n + 1; each holds the
    // smallest width, height and area of the remaining pieces in its range.
    std::size_t leaves_ = 1;
    std::vector<double> widths_;
    std::vector<double> heights_;
    std::vector<double> areas_;
};

}  // namespace qvx::bin_packing
