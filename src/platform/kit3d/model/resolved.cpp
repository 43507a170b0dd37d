#include "model/resolved.h"

#include <algorithm>

namespace qvx::kit3d::detail {
namespace {

// `above` times `own`, both by columns, in doubles.
std::array<double, 16> product(const std::array<double, 16>& above, const Matrix& own) {
    std::array<double, 16> result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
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

void walk_below(const Segment& segment, const Resolved& above,
                const std::function<void(const Segment&, const Resolved&)>& visit) {
    const Resolved here = above.under(segment);
    visit(segment, here);
    std::vector<const Segment*> children;
    children.reserve(segment.children.size());
    for (const auto& child : segment.children)
        children.push_back(child.get());
    std::stable_sort(children.begin(), children.end(),
                     [](const Segment* a, const Segment* b) { return a->priority < b->priority; });
    for (const Segment* child : children)
        walk_below(*child, here, visit);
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
    walk_below(root, Resolved{}, visit);
}

}  // namespace qvx::kit3d::detail
