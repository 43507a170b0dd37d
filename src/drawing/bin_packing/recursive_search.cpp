// The packing run as a recursive search over one tree of free areas for all sheets. It serves as the
// reference that the loop in pack.cpp is tested against.

#include "qvx/bin_packing/bin_packing.h"

namespace qvx::bin_packing {

// Stops at the last piece even when that one is placed, so that current_ stays a valid index for
// pack, which then finds no fit and steps past it.
void BinPacking::get_first_it(std::vector<Rectangle>& rectangles) {
    rectangles_ = &rectangles;
    current_ = 0;
    while (current_ + 1 < rectangles.size() && rectangles[current_].placed) {
        ++current_;
    }
}

bool BinPacking::at_end() const {
    return current_ >= rectangles_->size();
}

bool BinPacking::fits(const ReferenceRectangle& area) const {
    const Rectangle& piece = (*rectangles_)[current_];
    return area.width >= piece.width && area.height >= piece.height && !area.used && !piece.placed;
}

// Walks in pre-order and does not go below a node that takes the piece. A find on the left does
// not end the walk, so a later one on the right replaces fit_node_: the last find wins.
void BinPacking::check_for_fit(Node& node, bool& found) {
    if (!node) {
        return;
    }
    if (!node->full && (fits(node->rest_x_h) || fits(node->rest_y_h))) {
        found = true;
        fit_node_ = node;
        return;
    }
    check_for_fit(node->left, found);
    check_for_fit(node->right, found);
}

// Only the starting node is tried with its vertical areas; the nodes below it go through
// check_for_fit with their horizontal ones. The starting node must not be null.
void BinPacking::check_for_vertical_fit(Node& node, bool& found) {
    if (!node->full && (fits(node->rest_x_v) || fits(node->rest_y_v))) {
        found = true;
        fit_node_ = node;
        return;
    }
    check_for_fit(node->left, found);
    check_for_fit(node->right, found);
}

// The two pairs of areas are alternative cuts of the same remainder. A 2 x 1 piece in a 5 x 4 area
// at the origin leaves 3 x 1 beside and 5 x 3 beyond it (h), or 3 x 4 beside and 2 x 3 beyond (v).
// When the parent has both children, the node is dropped and last_node_ stays.
void BinPacking::set_node_in_tree(ReferenceRectangle area, Node& parent) {
    const Rectangle& piece = (*rectangles_)[current_];
    auto node = std::make_shared<Data_pair_tree>();
    node->name = piece.name;
    node->x = area.x;
    node->y = area.y;
    node->z = area.z;
    node->rest_x_h = {area.x + piece.width, area.y, 0, area.width - piece.width, piece.height, false};
    node->rest_y_h = {area.x, area.y + piece.height, 0, area.width, area.height - piece.height, false};
    node->rest_x_v = {area.x + piece.width, area.y, 0, area.width - piece.width, area.height, false};
    node->rest_y_v = {area.x, area.y + piece.height, 0, piece.width, area.height - piece.height, false};
    if (!parent->left) {
        parent->left = node;
    } else if (!parent->right) {
        parent->right = node;
    } else {
        return;
    }
    last_node_ = node;
}

// Makes a node already in the tree stand for a whole new sheet, so that searches from the root
// reach it.
void BinPacking::set_new_ref_rect(Node& node) {
    node->rest_x_h = ref_rect_;
    node->rest_y_h = {};
    node->rest_x_v = {};
    node->rest_y_v = {};
}

void BinPacking::adapt_ref_step_back(Node& node) {
    Rectangle& piece = (*rectangles_)[current_];
    piece.placed = false;
    if (node->left && node->left->name == piece.name) {
        node->rest_x_h.used = false;
        node->left->full = true;
    } else if (node->right && node->right->name == piece.name) {
        node->rest_y_h.used = false;
        node->right->full = true;
    }
}

// Setting done_ ends the loops of all pack calls still running, whether or not this distribution
// replaces the best one. It must not be empty.
void BinPacking::get_best_distribution(std::vector<RectsOutput>& distribution) {
    done_ = true;
    if (best_.empty() || (distribution.size() == best_.size() && distribution.back().sheet <= best_.back().sheet)) {
        best_ = distribution;
        best_sheet_ = best_.back().sheet;
    }
}

// Each call has its own copy of the distribution, while the tree, the placed flags and current_
// are shared by all of them. A call either places the current piece or moves current_ on, which
// lets the loops below end.
void BinPacking::pack(std::vector<RectsOutput> distribution, std::vector<Rectangle>& rectangles, Node node) {
    rectangles_ = &rectangles;
    if (rectangles.empty()) {
        return;
    }
    found_ = false;
    const std::int32_t mode = node->mode;
    if (mode == 1) {
        check_for_fit(node, found_);
    } else if (mode == 2) {
        check_for_vertical_fit(node, found_);
    }
    if (rectangles[current_].placed || !found_) {
        ++current_;
        return;
    }
    if (mode == 1 || mode == 2) {
        const ReferenceRectangle first = mode == 1 ? fit_node_->rest_x_h : fit_node_->rest_x_v;
        const ReferenceRectangle second = mode == 1 ? fit_node_->rest_y_h : fit_node_->rest_y_v;
        Node fit = fit_node_;
        const bool into_first = fits(first);
        if (into_first || fits(second)) {
            const ReferenceRectangle& area = into_first ? first : second;
            Rectangle& piece = rectangles[current_];
            // Must come before current_ moves on, as it reads the current piece again for the
            // node's sizes.
            set_node_in_tree(area, fit);
            distribution.push_back({sheet_index_, area.x, area.y, area.z, piece.name, piece.width, piece.height});
            piece.placed = true;
            (into_first ? fit->rest_x_h : fit->rest_y_h).used = true;
            if (current_ + 1 < rectangles.size()) {
                ++current_;
                pack(distribution, rectangles, parent_node_);
            }
        }
    }
    while (!done_ && !at_end()) {
        pack(distribution, rectangles, parent_node_);
    }
    if (distribution.size() == rectangles.size()) {
        last_node_->rest_x_h = last_node_->rest_y_h = last_node_->rest_x_v = last_node_->rest_y_v = {};
        get_best_distribution(distribution);
        // A further sheet is opened only while its number would not exceed that of the best
        // result.
        last_node_->full = true;
    } else if (sheet_index_ < best_sheet_ && last_node_) {
        get_first_it(rectangles);
        found_ = false;
        // Before a new sheet, the pieces left over get a try at the last node's vertical areas.
        last_node_->mode = 2;
        while (!done_ && !at_end()) {
            pack(distribution, rectangles, last_node_);
        }
        // The loop above may have run current_ to the end, so the new sheet starts again at the
        // first unplaced piece.
        get_first_it(rectangles);
        set_new_ref_rect(last_node_);
        ++sheet_index_;
        pack(distribution, rectangles, parent_node_);
        --sheet_index_;
    }
}

}  // namespace qvx::bin_packing
