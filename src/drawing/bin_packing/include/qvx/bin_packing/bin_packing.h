#pragma once
// Rectangle bin packing of fabric pieces onto identical sheets, without rotation.

#include <memory>
#include <vector>

#include "qvx/bin_packing/records.h"

namespace qvx::bin_packing {

using quorvex::model::bin_packing::Rectangle;
using quorvex::model::bin_packing::RectsOutput;
using quorvex::model::bin_packing::ReferenceRectangle;

/// The tolerance added to the sheet's width and height, in the caller's unit.
inline constexpr double sheet_tolerance = 0.01001;

/// Packs every piece onto sheets of `width` x `height` (each widened by sheet_tolerance): largest first,
/// free space cut guillotine-fashion. Returns the placed pieces in placement order with non-decreasing sheet
/// numbers, or an empty vector when they cannot all be placed: when one piece fits no empty sheet, or when a
/// piece comes in already `placed` or has a negative or non-finite size, or when the sheet's size is not finite.
///
/// Each sheet is filled by a pass over the pieces in order, each going into the last free area that takes
/// it; at the end of the pass the first remaining piece that fits beside or beyond the newest piece over its
/// whole area goes there and the pass resumes after it; else the next sheet opens. `rectangles` comes back
/// sorted as sort_rectangles_by_area sorts, with `placed` set on every piece placed. The work grows with the
/// number of pieces times the number of sheets.
std::vector<RectsOutput> pack(Width width, Height height, std::vector<Rectangle>& rectangles);

/// Orders pieces by area, largest first; pieces of equal area keep their order.
void sort_rectangles_by_area(std::vector<Rectangle>& rectangles);

/// The packing run as a recursive search over one tree of free areas for all sheets. It gives the layouts
/// that `pack` gives, in time that grows with the cube of the number of pieces and a recursion one level
/// deeper for every piece and sheet; `pack` is the one to use.
///
/// A run: construct, set_ref_rect (the widened sheet), set_parent_node (a root whose rest_x_h is the sheet),
/// get_first_it, pack with an empty list, the pieces and the root, then get_output.
class BinPacking {
  public:
    /// One placed piece and the free areas it leaves in the area it took, of size W x H at (X, Y), for a
    /// piece w x h: beside it as high as the piece (rest_x_h, (W - w) x h) and beyond it over the full width
    /// (rest_y_h, W x (H - h)); or beside it over the full height (rest_x_v, (W - w) x H) and beyond it as
    /// wide as the piece (rest_y_v, w x (H - h)). `mode` 1 searches the first pair, 2 the second.
    struct Data_pair_tree {
        std::string name = "0";
        double x = 0;
        double y = 0;
        double z = 0;
        std::int32_t mode = 1;
        std::shared_ptr<Data_pair_tree> left;
        std::shared_ptr<Data_pair_tree> right;
        bool full = false;
        ReferenceRectangle rest_x_h;
        ReferenceRectangle rest_y_h;
        ReferenceRectangle rest_x_v;
        ReferenceRectangle rest_y_v;
    };
    using Node = std::shared_ptr<Data_pair_tree>;

    BinPacking() = default;
    BinPacking(const BinPacking&) = default;
    BinPacking(BinPacking&&) = default;
    BinPacking& operator=(const BinPacking&) = default;
    BinPacking& operator=(BinPacking&&) = default;
    ~BinPacking() = default;

    /// One step of the search: places the current piece from `node` and recurses on its own copy of
    /// `distribution`.
    void pack(std::vector<RectsOutput> distribution, std::vector<Rectangle>& rectangles, Node node);
    /// The first complete distribution found; empty when there was none.
    std::vector<RectsOutput> get_output() const { return best_; }
    ReferenceRectangle get_ref_rect() const { return ref_rect_; }
    void set_ref_rect(const ReferenceRectangle& rect) { ref_rect_ = rect; }
    void set_parent_node(const Node& node) { parent_node_ = node; }
    /// Makes the first piece not yet placed the current one; the last piece when all before it are placed.
    void get_first_it(std::vector<Rectangle>& rectangles);

  private:
    bool fits(const ReferenceRectangle& area) const;
    bool at_end() const;
    void check_for_fit(Node& node, bool& found);
    void check_for_vertical_fit(Node& node, bool& found);
    void set_node_in_tree(ReferenceRectangle area, Node& parent);
    void set_new_ref_rect(Node& node);
    void adapt_ref_step_back(Node& node);
    void get_best_distribution(std::vector<RectsOutput>& distribution);

    std::int32_t sheet_index_ = 0;
    bool found_ = false;
    bool done_ = false;
    std::int32_t best_sheet_ = 2147483647;
    Node last_node_;
    Node fit_node_;
    std::vector<RectsOutput> best_;
    Node parent_node_;
    std::vector<Rectangle>* rectangles_ = nullptr;
    std::size_t current_ = 0;
    ReferenceRectangle ref_rect_;
};

}  // namespace qvx::bin_packing
