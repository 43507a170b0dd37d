#pragma once
// The tree of free areas of one sheet: a node for each placed piece, and where a node stands in it.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "qvx/bin_packing/records.h"

namespace qvx::bin_packing::free_areas {

using quorvex::model::bin_packing::ReferenceRectangle;

/// A placed piece with the free areas it leaves in the area it took (see BinPacking::Data_pair_tree).
struct Node {
    ReferenceRectangle beside;         // rest_x_h
    ReferenceRectangle beyond;         // rest_y_h
    ReferenceRectangle beside_full;    // rest_x_v
    ReferenceRectangle beyond_narrow;  // rest_y_v
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
    // Where the node stands: its depth, whether it is its parent's second child, and its ancestors 1, 2, 4, 8...
    // levels up, so that the order of two nodes in pre-order is found without walking the tree.
    std::int32_t depth = 0;
    bool is_right = false;
    std::vector<Node*> ancestors;
};

// The ancestor `levels` above `node`.
inline const Node* lifted(const Node* node, std::int32_t levels) {
    for (std::size_t bit = 0; levels != 0; ++bit, levels >>= 1) {
        if ((levels & 1) != 0)
            node = node->ancestors[bit];
    }
    return node;
}

inline bool is_ancestor_or_self(const Node* ancestor, const Node* node) {
    return ancestor->depth <= node->depth && lifted(node, node->depth - ancestor->depth) == ancestor;
}

// True where a walk of the tree in pre-order meets `a` before `b`: a node before those below it, and the
// first child's subtree before the second's.
inline bool precedes(const Node* a, const Node* b) {
    const Node* a_up = lifted(a, std::max(0, a->depth - b->depth));
    const Node* b_up = lifted(b, std::max(0, b->depth - a->depth));
    if (a_up == b_up)
        return a->depth < b->depth;
    for (std::size_t bit = a_up->ancestors.size(); bit-- > 0;) {
        if (bit < a_up->ancestors.size() && a_up->ancestors[bit] != b_up->ancestors[bit]) {
            a_up = a_up->ancestors[bit];
            b_up = b_up->ancestors[bit];
        }
    }
    // Now the children of the lowest node above both, on the way to each.
    return !a_up->is_right;
}

}  // namespace qvx::bin_packing::free_areas
