/*
 * Works out the attributes in force for each segment by carrying them down the tree. `walk` starts
 * from the defaults, has `under` lay a segment's own settings over those from above, and hands the
 * result to the visitor before it turns to the subsegments. Values that a segment leaves unset
 * come through unchanged, whereas modelling matrices multiply.
 */
#include "model/resolved.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qvx::kit3d::detail {
namespace {

// `above` times `own`, both by columns, in doubles.
std::array<double, 16> product(const std::array<double, 16>& above, const Matrix& own) {
    std::array<double, 16> result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            // Element (row, column) sits at column * 4 + row, so row 0 of column 3 is number 12.
            // `above` stays on the left; swapping the two would change the result, as matrix
            // products do not commute.
            for (int k = 0; k < 4; ++k)
                sum += above[k * 4 + row] * static_cast<double>(own.at(k, column));
            result[column * 4 + row] = sum;
        }
    }
    return result;
}

Matrix in_floats(const std::array<double, 16>& elements) {
    std::array<float, 16> rounded{};
    std::transform(elements.begin(), elements.end(), rounded.begin(), [](double e) { return static_cast<float>(e); });
    return Matrix::from_elements(rounded);
}

// `segment`'s subsegments in drawing order.
std::vector<const Segment*> in_drawing_order(const Segment& segment) {
    std::vector<const Segment*> children;
    children.reserve(segment.children.size());
    for (const auto& child : segment.children)
        children.push_back(child.get());
    // The sort has to be stable: A (priority 5), B (0) and C (5), made in that order, come out as
    // B, A, C, and an unstable sort could swap A and C.
    std::stable_sort(children.begin(), children.end(),
                     [](const Segment* a, const Segment* b) { return a->priority < b->priority; });
    return children;
}

}  // namespace

Resolved::Resolved() {
    text.font = "sans-serif";
    text.size = Size{1, SizeUnit::ScaleFactor};
    text.anchor = TextAnchor{};
    text.path = Vector{1, 0, 0};
    text.turn = TextTurn{};
    text.transform = TextTransform::Transformable;
}

Resolved Resolved::under(const Segment& segment) const {
    Resolved result = *this;
    const SegmentAttributes& own = segment.attributes;
    if (own.modelling) {
        // Each level multiplies the doubles from above; the float matrix is only derived from them
        // and does not feed the next product.
        result.exact_modelling = product(exact_modelling, *own.modelling);
        result.modelling = in_floats(result.exact_modelling);
    }
    if (own.line_pattern)
        result.line_pattern = *own.line_pattern;
    if (own.line_weight)
        result.line_weight = *own.line_weight;
    if (own.edge_weight)
        result.edge_weight = *own.edge_weight;
    for (const auto& [what, on] : own.visibility)
        result.visible[what] = on;
    for (const auto& [what, color] : own.colors)
        result.colors[what] = color;
    result.text.merge(own.text);
    return result;
}

TextAttributes Resolved::text_of(const TextShape& shape) const {
    TextAttributes result = text;
    result.merge(shape.attributes);
    return result;
}

void walk(const Segment& root, const std::function<void(const Segment&, const Resolved&)>& visit) {
    // By a stack of its own rather than by recursion, so that a tree of any depth is walked: some tens of
    // thousands of levels overflowed the thread's stack. Siblings share the attributes of the segment above.
    struct Pending {
        const Segment* segment;
        std::shared_ptr<const Resolved> above;
    };
    std::vector<Pending> pending{{&root, std::make_shared<const Resolved>()}};
    while (!pending.empty()) {
        // Moved out before the children are pushed: a push may move the vector's storage, which
        // would leave a reference to its last entry dangling.
        Pending next = std::move(pending.back());
        pending.pop_back();
        const auto here = std::make_shared<const Resolved>(next.above->under(*next.segment));
        visit(*next.segment, *here);
        const std::vector<const Segment*> children = in_drawing_order(*next.segment);
        // Pushed last to first, because the stack gives back the newest entry. Of B, A, C it is B
        // that comes off first, and its whole subtree is visited before A.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back({*child, here});
    }
}

}  // namespace qvx::kit3d::detail
