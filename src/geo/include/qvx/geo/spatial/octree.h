#pragma once

// A spatial index of small axis-aligned cubes, in single precision.
//
// Each stored item is a short record of 32-bit words (in the structural system an element kind and number;
// in the geometry classes one key). Its cube only chooses the node that keeps it and is not stored. A search
// walks the nodes whose cells, enlarged by 5 % of their half size, meet the query cube, and returns their
// items depth first: a node's items in the order they were stored, then its children in octant order. The
// items are candidates that the caller tests exactly: every item whose cube meets the query cube is among
// them, and others of the same cells may come too. The top node's items come with every search.
//
// Every item handed in holds at least the tree's item length in words. A tree and its searches belong to one
// thread at a time. A search sees the tree as it was set up: nodes made deeper than the tree was then are not
// visited, and changing the tree during a search is not allowed.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// A cube of half edge `half` about `centre`: an item's extent, a node's cell or a query.
struct OctCube {
    float half = 0;
    Vec3f centre;
};

/// One node: a cube of the tree and the items kept there, `item_length` words each.
struct OctNode {
    OctNode* parent = nullptr;
    /// By octant: bit 1 set on the lower side in x, bit 2 in y, bit 4 in z.
    std::array<std::unique_ptr<OctNode>, 8> children;
    std::vector<std::int32_t> items;
    int item_length = 1;
    Vec3f centre;
    float half = 1;

    /// The number of items kept.
    int item_count() const { return static_cast<int>(items.size()) / item_length; }
};

/// A tree: its top node and its settings.
struct OctTree {
    std::unique_ptr<OctNode> root;
    int depth = 0;        ///< the greatest level of any node; the top node is level 0
    int min_depth = 3;    ///< above this level children are made whenever an item needs them
    int max_depth = 15;   ///< the deepest level a node may have; one more each time the top grows
    int node_cap = 16;    ///< from min_depth on, a node holding more than half this many items gets children
    int item_length = 1;  ///< words an item
};

/// The state of one search.
struct OctIterator {
    const OctTree* tree = nullptr;  ///< none once the search has ended
    const OctNode* node = nullptr;
    std::vector<int> child_position;  ///< by level: the octant last tried, -1 before the first
    std::vector<int> child_skip;      ///< by level: bit o set = octant o need not be visited
    int level = 0;
    int items_examined = 0;      ///< of the current node
    std::int32_t key = 0;        ///< only items with this first word; 0 for all
    std::array<float, 6> box{};  ///< x min, x max, y min, y max, z min, z max
};

/// Sets up `tree` with a top node of cube `top` (the unit cube about the origin when absent, or when its half
/// edge is not above 0 or any of its numbers is not finite) and the given settings; absent settings take the
/// defaults of `OctTree`. A tree the header held is released.
void OCT_INIT(OctTree& tree, std::optional<OctCube> top = std::nullopt, std::optional<int> min_depth = std::nullopt,
              std::optional<int> max_depth = std::nullopt, std::optional<int> node_cap = std::nullopt,
              std::optional<int> item_length = std::nullopt);

/// The node for an item of cube `cube`, where the item is stored when its first word is positive.
///
/// A cube outside the top node makes the tree grow outwards (each growth doubles the edge and adds a level,
/// and the items of the old top node move up to the new one), unless the first word is negative: then nothing
/// changes and the result is null. The item descends while
/// its cube lies wholly inside one octant, making missing children down to `max_depth` (from `min_depth` on
/// only below a node that holds more than half `node_cap` items), and stays where the descent stops. A cube
/// that is not finite is not placed: the item stays at the top node, where every search finds it.
OctNode* OCT_FIND(OctTree& tree, std::span<const std::int32_t> item, const OctCube& cube);

/// Appends the item to `node`, with no placement test; equal items are stored again.
void OCT_ADD(OctNode& node, std::span<const std::int32_t> item);

/// Deletes the first item equal to `item` in all its words, searching `node` and then its ancestors, and
/// then below `node` (an item placed on the outer face of its node can since lie on a mid-plane of a grown
/// top, above which the search for its place stops); `node` moves along to the node searched last. A node
/// left with no items and no children is released, and so are its ancestors that become so; `node` is then
/// the first ancestor that stays. The top node stays always.
void OCT_DEL(OctNode*& node, std::span<const std::int32_t> item);

/// Releases the node and its whole subtree; the reference is left empty.
void OCT_REMOVE(std::unique_ptr<OctNode>& node);

/// Sets up a search of `tree` for the cube `query`, for the items whose first word is `key` (all for 0). No
/// item is fetched yet.
void OCT_ITERATE_INIT(const OctTree& tree, OctIterator& iterator, const OctCube& query, std::int32_t key = 0);

/// Writes the next item to `result` (its first `item_length` words) and answers true; at the end clears
/// `result`, ends the search and answers false. A search that has ended stays ended.
bool OCT_ITERATE(OctIterator& iterator, std::span<std::int32_t> result);

/// Ends the search early and releases its state.
void OCT_ITERATE_END(OctIterator& iterator);

}  // namespace qvx::geo
