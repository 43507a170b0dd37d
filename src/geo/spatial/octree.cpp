#include "qvx/geo/spatial/octree.h"

#include <algorithm>
#include <cmath>

namespace qvx::geo {

namespace {

constexpr float search_margin = 0.05f;  // of a node's half size
constexpr int all_octants = 0xFF;

// The octant bit of each axis: set on the lower side of a node's centre.
constexpr int octant_bit(int axis) {
    return 1 << axis;
}

std::unique_ptr<OctNode> make_node(OctNode* parent, const Vec3f& centre, float half, int item_length, int node_cap) {
    auto node = std::make_unique<OctNode>();
    node->parent = parent;
    node->centre = centre;
    node->half = half;
    node->item_length = item_length;
    node->items.reserve(static_cast<std::size_t>(item_length) * static_cast<std::size_t>(node_cap));
    return node;
}

bool is_finite(const OctCube& cube) {
    return std::isfinite(cube.half) && std::isfinite(cube.centre.x) && std::isfinite(cube.centre.y) &&
           std::isfinite(cube.centre.z);
}

bool fits(const OctNode& node, const OctCube& cube) {
    for (int axis = 0; axis < 3; ++axis) {
        const float d = cube.centre[axis] - node.centre[axis];
        if (!(d + cube.half <= node.half && d - cube.half >= -node.half)) {
            return false;
        }
    }
    return true;
}

// A new top node of twice the edge, grown towards the cube, with the old top node as one of its children.
void grow_towards(OctTree& tree, const OctCube& cube) {
    OctNode& old_top = *tree.root;
    Vec3f centre;
    int octant = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = cube.centre[axis] - old_top.centre[axis];
        const float step = std::abs(old_top.half);
        centre[axis] = old_top.centre[axis] + (d >= 0 ? step : -step);
        if (d >= 0) {
            octant |= octant_bit(axis);  // the old top lies on the new one's lower side there
        }
    }
    auto top = make_node(nullptr, centre, 2 * old_top.half, tree.item_length, tree.node_cap);
    // The items of the top node, which every search returns, stay at the top: among them those kept there
    // without a position.
    top->items = std::move(old_top.items);
    old_top.items.clear();
    old_top.parent = top.get();
    top->children[static_cast<std::size_t>(octant)] = std::move(tree.root);
    tree.root = std::move(top);
    tree.depth += 1;
    // The deepest level counts from the top the tree was made with, so that the cells there can still be made
    // as fine as before: counted from the new top, one box far away would leave all the others in a few cells.
    tree.max_depth += 1;
}

// The octant of `node` that holds the whole cube, or nothing when the cube touches or crosses a mid-plane.
std::optional<int> enclosing_octant(const OctNode& node, const OctCube& cube) {
    int octant = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = cube.centre[axis] - node.centre[axis];
        if (d < 0) {
            octant |= octant_bit(axis);
            if (d + cube.half >= 0) {
                return std::nullopt;
            }
        } else if (d - cube.half <= 0) {
            return std::nullopt;
        }
    }
    return octant;
}

OctNode& make_child(OctTree& tree, OctNode& node, int octant, int level) {
    const float half = node.half / 2;
    Vec3f centre;
    for (int axis = 0; axis < 3; ++axis) {
        const bool lower = (octant & octant_bit(axis)) != 0;
        centre[axis] = node.centre[axis] + (lower ? -half : half);
    }
    auto& slot = node.children[static_cast<std::size_t>(octant)];
    slot = make_node(&node, centre, half, tree.item_length, tree.node_cap);
    tree.depth = std::max(tree.depth, level);
    return *slot;
}

OctNode& descend(OctTree& tree, const OctCube& cube) {
    OctNode* node = tree.root.get();
    for (int level = 1;; ++level) {
        const std::optional<int> octant = enclosing_octant(*node, cube);
        if (!octant) {
            return *node;
        }
        if (OctNode* child = node->children[static_cast<std::size_t>(*octant)].get()) {
            node = child;
            continue;
        }
        const bool too_deep = level > tree.max_depth;
        const bool sparse = level >= tree.min_depth && node->item_count() <= tree.node_cap / 2;
        if (too_deep || sparse) {
            return *node;
        }
        node = &make_child(tree, *node, *octant, level);
    }
}

// The octants a search need not visit below `node`: those beyond the query box by more than the margin, and
// those without a child.
int skipped_octants(const OctNode& node, const std::array<float, 6>& box) {
    const float margin = node.half * search_margin;
    int skip = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = box[static_cast<std::size_t>(2 * axis)];
        const float high = box[static_cast<std::size_t>(2 * axis + 1)];
        for (int octant = 0; octant < 8; ++octant) {
            const bool lower = (octant & octant_bit(axis)) != 0;
            if (lower ? node.centre[axis] + margin < low : high < node.centre[axis] - margin) {
                skip |= 1 << octant;
            }
        }
    }
    for (int octant = 0; octant < 8; ++octant) {
        if (!node.children[static_cast<std::size_t>(octant)]) {
            skip |= 1 << octant;
        }
    }
    return skip;
}

// The next matching item of the current node, written to `result`.
bool next_item(OctIterator& iterator, std::span<std::int32_t> result) {
    const OctNode& node = *iterator.node;
    const int length = iterator.tree->item_length;
    const int count = node.item_count();
    while (iterator.items_examined < count) {
        const auto first = node.items.begin() + static_cast<std::ptrdiff_t>(iterator.items_examined) * length;
        ++iterator.items_examined;
        if (iterator.key == 0 || *first == iterator.key) {
            std::copy_n(first, std::min<std::size_t>(static_cast<std::size_t>(length), result.size()), result.begin());
            return true;
        }
    }
    return false;
}

// Moves to the next node of the search in depth-first order; false at the end.
bool next_node(OctIterator& iterator) {
    const int last_level = static_cast<int>(iterator.child_position.size()) - 1;
    for (;;) {
        const auto level = static_cast<std::size_t>(iterator.level);
        int& position = iterator.child_position[level];
        if (position == -1) {
            iterator.child_skip[level] = skipped_octants(*iterator.node, iterator.box);
            position = iterator.child_skip[level] == all_octants ? 8 : 0;
        } else {
            ++position;
        }
        while (position < 8 && (iterator.level == last_level || (iterator.child_skip[level] >> position & 1))) {
            ++position;
        }
        if (position < 8) {
            iterator.node = iterator.node->children[static_cast<std::size_t>(position)].get();
            iterator.level += 1;
            iterator.items_examined = 0;
            return true;
        }
        position = -1;
        iterator.node = iterator.node->parent;
        iterator.level -= 1;
        if (iterator.level < 0) {
            return false;
        }
    }
}

// Erases the first item of `node` equal to `wanted` in all its words; false when it keeps none.
bool erase_item(OctNode& node, std::span<const std::int32_t> wanted) {
    auto& items = node.items;
    const std::size_t length = wanted.size();
    for (std::size_t start = 0; start + length <= items.size(); start += length) {
        const auto at = items.begin() + static_cast<std::ptrdiff_t>(start);
        if (std::equal(wanted.begin(), wanted.end(), at)) {
            items.erase(at, at + static_cast<std::ptrdiff_t>(length));
            return true;
        }
    }
    return false;
}

// The node at or below `node` from which the first item equal to `wanted` was erased, or null.
OctNode* erased_below(OctNode& node, std::span<const std::int32_t> wanted) {
    if (erase_item(node, wanted)) {
        return &node;
    }
    for (auto& child : node.children) {
        if (OctNode* holder = child ? erased_below(*child, wanted) : nullptr) {
            return holder;
        }
    }
    return nullptr;
}

// Releases `node` when it has no items and no children, and so each ancestor that becomes so; answers the
// first node that stays. The top node stays always.
OctNode* prune(OctNode* node) {
    const auto has_children = [](const OctNode& each) {
        return std::any_of(each.children.begin(), each.children.end(),
                           [](const auto& child) { return child != nullptr; });
    };
    while (node->items.empty() && node->parent && !has_children(*node)) {
        OctNode* parent = node->parent;
        for (auto& slot : parent->children) {
            if (slot.get() == node) {
                slot.reset();
            }
        }
        node = parent;
    }
    return node;
}

}  // namespace

void OCT_INIT(OctTree& tree, std::optional<OctCube> top, std::optional<int> min_depth, std::optional<int> max_depth,
              std::optional<int> node_cap, std::optional<int> item_length) {
    const OctTree defaults;
    tree.depth = 0;
    tree.min_depth = min_depth.value_or(defaults.min_depth);
    tree.max_depth = max_depth.value_or(defaults.max_depth);
    tree.node_cap = std::max(1, node_cap.value_or(defaults.node_cap));
    tree.item_length = std::max(1, item_length.value_or(defaults.item_length));
    // A top cube of no size or of no finite place could never grow to hold an item; the unit cube can.
    const OctCube unit{1, {0, 0, 0}};
    const OctCube cube = top && is_finite(*top) && top->half > 0 ? *top : unit;
    tree.root = make_node(nullptr, cube.centre, cube.half, tree.item_length, tree.node_cap);
}

OctNode* OCT_FIND(OctTree& tree, std::span<const std::int32_t> item, const OctCube& cube) {
    const std::int32_t first = item.empty() ? 0 : item[0];
    OctNode* node = tree.root.get();
    // A cube beyond single precision would grow the tree for ever.
    if (is_finite(cube)) {
        while (!fits(*tree.root, cube)) {
            if (first < 0) {
                return nullptr;
            }
            grow_towards(tree, cube);
        }
        node = &descend(tree, cube);
    }
    if (first > 0) {
        OCT_ADD(*node, item);
    }
    return node;
}

void OCT_ADD(OctNode& node, std::span<const std::int32_t> item) {
    const auto length = static_cast<std::size_t>(node.item_length);
    node.items.insert(node.items.end(), item.begin(), item.begin() + static_cast<std::ptrdiff_t>(length));
}

void OCT_DEL(OctNode*& node, std::span<const std::int32_t> item) {
    const auto wanted = item.first(static_cast<std::size_t>(node->item_length));
    OctNode* const located = node;
    for (OctNode* holder = located; holder; holder = holder->parent) {
        node = holder;
        if (erase_item(*holder, wanted)) {
            node = prune(holder);
            return;
        }
    }
    // An item placed on the outer face of its node can lie on a mid-plane of a top grown since, so that the
    // search for its place stops above it: it is then below the node located.
    for (auto& child : located->children) {
        if (OctNode* holder = child ? erased_below(*child, wanted) : nullptr) {
            node = prune(holder);
            return;
        }
    }
}

void OCT_REMOVE(std::unique_ptr<OctNode>& node) {
    node.reset();
}

void OCT_ITERATE_INIT(const OctTree& tree, OctIterator& iterator, const OctCube& query, std::int32_t key) {
    const auto levels = static_cast<std::size_t>(tree.depth) + 1;
    iterator.tree = &tree;
    iterator.node = tree.root.get();
    iterator.child_position.assign(levels, -1);
    iterator.child_skip.assign(levels, 0);
    iterator.level = 0;
    iterator.items_examined = 0;
    iterator.key = key;
    const Vec3f& c = query.centre;
    const float r = query.half;
    iterator.box = {c.x - r, c.x + r, c.y - r, c.y + r, c.z - r, c.z + r};
}

bool OCT_ITERATE(OctIterator& iterator, std::span<std::int32_t> result) {
    if (iterator.tree) {
        do {
            if (next_item(iterator, result)) {
                return true;
            }
        } while (next_node(iterator));
        OCT_ITERATE_END(iterator);
    }
    std::fill(result.begin(), result.end(), 0);
    return false;
}

void OCT_ITERATE_END(OctIterator& iterator) {
    iterator.child_position = {};
    iterator.child_skip = {};
    iterator.tree = nullptr;
    iterator.node = nullptr;
}

}  // namespace qvx::geo
