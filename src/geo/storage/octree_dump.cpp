/*
 * Prints the octree index of one slot as text: a header, then, depending on the level asked for,
 * the items found and a table of counts per depth. A single pass of the octree iterator over the
 * query cube feeds both, so the counts cover what the iterator returned for that cube, not the
 * whole tree. Item lines are printed during the pass, while the counts are gathered and printed
 * after it, which puts the table last.
 */
#include "qvx/geo/storage/octree_dump.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/core_calls.h"

namespace qvx::geo {
namespace {

/// Dump levels: the header only, then the depth table, then every item too.
constexpr int with_table = 1;
constexpr int with_items = 2;

constexpr int items_per_line = 9;
/// Node labels end in a colon at this column at the earliest.
constexpr std::size_t label_colon_column = 20;
constexpr std::size_t longest_path = 15;
constexpr double coordinate_format = 10.5;

void print_header(int slot, const OctNode& root) {
    q::CORE_PRINT_TEXT("DUMP OF OCTREE: IQDB=");
    q::CORE_PRINT_INT(slot, 2);
    q::CORE_PRINT_TEXT(", CENTER=");
    for (int axis = 0; axis < 3; ++axis) {
        q::CORE_PRINT_REAL(root.centre[axis], coordinate_format);
    }
    q::CORE_PRINT_TEXT(", SIZE=");
    q::CORE_PRINT_TEXT(" (+,-)");
    q::CORE_PRINT_REAL(root.half, coordinate_format);
    q::CORE_PRINT_END();
}

// A number wider than `width` is returned whole, not cut, so columns may shift but no digit is
// lost.
std::string right_aligned(int value, std::size_t width) {
    const std::string digits = std::to_string(value);
    return digits.size() < width ? std::string(width - digits.size(), ' ') + digits : digits;
}

/// "Level", the depth and the path of child positions from the top node, with its colon.
std::string node_label(const OctIterator& iterator) {
    std::string label = "Level" + right_aligned(iterator.level, 3);
    // Below depth 15 the label shows just the first 15 positions, though its level number stays
    // exact. The top node, at level 0, gets no path.
    const std::size_t path = std::min(static_cast<std::size_t>(iterator.level), longest_path);
    if (path > 0) {
        label += " Leaves";
        for (std::size_t level = 0; level < path; ++level) {
            label += right_aligned(iterator.child_position[level], 2);
        }
    }
    // At level 2 with positions 3 and 5 the text "Level  2 Leaves 3 5" is already 19 characters,
    // so the colon lands in column 20 without padding; longer paths push it right.
    if (label.size() < label_colon_column - 1) {
        label.resize(label_colon_column - 1, ' ');
    }
    return label + ":";
}

/// The item lines: each node's label, then its keys, nine a line, continuation lines indented under them.
class ItemLines {
  public:
    void node(const OctIterator& iterator) {
        end_line();
        const std::string label = node_label(iterator);
        q::CORE_PRINT_TEXT(label);
        label_width_ = static_cast<int>(label.size());
    }

    void item(const std::array<std::int32_t, 2>& key, bool first_of_node) {
        // The indent waits for the next item: after nine keys the line is closed, and the tenth
        // starts a new one. A node with exactly nine items thus leaves no blank continuation line.
        if (!first_of_node && pending_ == 0) {
            q::CORE_PRINT_TEXT(" ", label_width_);
        }
        q::CORE_PRINT_INT(key[0], 3);
        q::CORE_PRINT_TEXT("/");
        q::CORE_PRINT_INT(key[1], 7);
        if (++pending_ == items_per_line) {
            end_line();
        }
    }

    // Does nothing when no key is pending, so it may be called repeatedly. A label alone does not
    // count as pending, so `node` has to be followed by `item`.
    void end_line() {
        if (pending_ > 0) {
            q::CORE_PRINT_END();
        }
        pending_ = 0;
    }

  private:
    int pending_ = 0;
    int label_width_ = 0;
};

void print_depth_table(const OctTree& tree, const std::vector<long long>& nodes, const std::vector<long long>& items) {
    q::CORE_PRINT_TEXT("DEPTH:", 11);
    q::CORE_PRINT_TEXT("SUM_NODES:", 15);
    q::CORE_PRINT_TEXT("SUM_ITEMS:", 15);
    q::CORE_PRINT_END();
    long long node_total = 0;
    long long item_total = 0;
    // Rows run to the tree's depth even where the query found nothing, and show zeros there. The
    // totals add up the printed rows.
    for (int depth = 0; depth <= tree.depth && static_cast<std::size_t>(depth) < nodes.size(); ++depth) {
        q::CORE_PRINT_INT(depth, 5);
        q::CORE_PRINT_INT(nodes[static_cast<std::size_t>(depth)], 15);
        q::CORE_PRINT_INT(items[static_cast<std::size_t>(depth)], 15);
        q::CORE_PRINT_END();
        node_total += nodes[static_cast<std::size_t>(depth)];
        item_total += items[static_cast<std::size_t>(depth)];
    }
    q::CORE_PRINT_TEXT(std::string(36, '-'));
    q::CORE_PRINT_END();
    q::CORE_PRINT_TEXT("SUM: ");
    q::CORE_PRINT_INT(node_total, 15);
    q::CORE_PRINT_INT(item_total, 15);
    q::CORE_PRINT_END();
}

}  // namespace

void QDB_GEO_OCT_DUMP(int slot, int level, const OctCube& query) {
    const Slot* found = geometry_store().slot(slot);
    if (!found || !found->indexed()) {
        return;
    }
    const OctTree& tree = found->octree;
    print_header(slot, *tree.root);

    // With depths 8 and 5 this gives 10 counters, for levels 0 to 9. The loop indexes them by the
    // iterator's level unchecked, so that level must stay below this size.
    const auto depths = static_cast<std::size_t>(std::max(tree.max_depth, tree.depth)) + 2;
    std::vector<long long> nodes(depths, 0);
    std::vector<long long> items(depths, 0);
    ItemLines lines;
    OctIterator iterator;
    OCT_ITERATE_INIT(tree, iterator, query);
    std::array<std::int32_t, 2> key{};
    while (OCT_ITERATE(iterator, key)) {
        const auto depth = static_cast<std::size_t>(iterator.level);
        // A node is counted when its first examined item is returned, so a node without items adds
        // nothing to the table.
        const bool first_of_node = iterator.items_examined == 1;
        ++items[depth];
        if (first_of_node) {
            ++nodes[depth];
            if (level >= with_items) {
                lines.node(iterator);
            }
        }
        if (level >= with_items) {
            lines.item(key, first_of_node);
        }
    }
    // Closes a last line of fewer than nine keys before the table starts.
    lines.end_line();
    if (level >= with_table) {
        print_depth_table(tree, nodes, items);
    }
}

}  // namespace qvx::geo
