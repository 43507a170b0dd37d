#pragma once
// The packing run of `pack`, made with the recursive search of BinPacking, for tests and benchmarks to
// compare the two.

#include <memory>
#include <vector>

#include "qvx/bin_packing/bin_packing.h"

namespace qvx::bin_packing {

inline std::vector<RectsOutput> pack_by_recursive_search(double width, double height, std::vector<Rectangle>& pieces) {
    sort_rectangles_by_area(pieces);
    BinPacking packing;
    const ReferenceRectangle sheet{0, 0, 0, width + sheet_tolerance, height + sheet_tolerance, false};
    packing.set_ref_rect(sheet);
    packing.get_first_it(pieces);
    auto root = std::make_shared<BinPacking::Data_pair_tree>();
    root->rest_x_h = sheet;
    packing.set_parent_node(root);
    packing.pack({}, pieces, root);
    return packing.get_output();
}

}  // namespace qvx::bin_packing
