/*
 * Makes, erases and measures a model, working on the `ModelData` behind the handle. Handles that
 * share that data see the same tree and turn empty together once one of them erases it. The box is
 * worked out afresh on each request: `walk` hands over each segment with its resolved attributes,
 * and the shapes that would show are put through the modelling matrix before they widen the box.
 */
#include "qvx/kit3d/model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/model_data.h"
#include "model/resolved.h"

namespace qvx::kit3d {

void Bounds::add(Point p) {
    // A point that is not finite has no place in a box; taken in, it would make the whole box NaN or endless.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        ++left_out;
        return;
    }
    // The first finite point becomes both corners, so that the box does not stretch to whatever
    // the corners held before. After (1, 2, 3) and (-1, 5, 0) it runs from (-1, 2, 0) to (1, 5,
    // 3).
    if (empty()) {
        min = max = p;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Model Model::create(std::string_view name) {
    Model model;
    model.data_ = std::make_shared<detail::ModelData>();
    model.data_->name = std::string(name);
    return model;
}

bool Model::empty() const {
    return !data_ || !data_->alive;
}

std::string Model::name() const {
    return empty() ? std::string() : data_->name;
}

SegmentKey Model::segment() const {
    return empty() ? SegmentKey() : data_->key<SegmentKey>(data_->root->id);
}

void Model::erase() {
    if (empty())
        return;
    data_->clear();
    data_->alive = false;
}

void Model::define_line_pattern(const std::string& name, BuiltInLinePattern pattern) {
    if (empty())
        return;
    data_->line_patterns[name] = pattern;
    data_->touch_model();
}

std::optional<BuiltInLinePattern> Model::line_pattern(const std::string& name) const {
    if (empty())
        return std::nullopt;
    const auto found = data_->line_patterns.find(name);
    return found == data_->line_patterns.end() ? std::nullopt : std::optional(found->second);
}

// Answers for an erased model too: `clear` has raised the revision by then, so a reader comparing
// numbers sees the erasure as a change.
std::uint64_t Model::revision() const {
    return data_ ? data_->revision : 0;
}

namespace {

void add_circle(Bounds& bounds, const Matrix& modelling, const detail::CircleShape& circle) {
    // The box of a circle in 3D: along each axis, radius times the sine of the angle to the normal.
    const Vector n = normalized(circle.normal);
    // With radius 5 and normal (0.6, 0, 0.8) the reach is (4, 5, 3). Rounding can leave a squared
    // component slightly above 1, and without the clamp the root would be NaN.
    const Vector reach{circle.radius * std::sqrt(std::max(0.0f, 1 - n.x * n.x)),
                       circle.radius * std::sqrt(std::max(0.0f, 1 - n.y * n.y)),
                       circle.radius * std::sqrt(std::max(0.0f, 1 - n.z * n.z))};
    // A turn in the matrix can make any corner the outermost, so all eight are transformed. The
    // result may be looser than the tightest box.
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f})
                bounds.add(modelling.transform(circle.centre + Vector{sx * reach.x, sy * reach.y, sz * reach.z}));
        }
    }
}

void add_shape(Bounds& bounds, const detail::Resolved& in, const detail::Shape& shape) {
    const Matrix& m = in.modelling;
    if (const auto* line = std::get_if<detail::LineShape>(&shape)) {
        if (in.shows(Visibility::Lines) && line->points.size() >= 2) {
            for (const Point p : line->points)
                bounds.add(m.transform(p));
        }
    } else if (const auto* polygon = std::get_if<detail::PolygonShape>(&shape)) {
        if (in.shows(Visibility::Faces) || in.shows(Visibility::Edges)) {
            for (const Point p : polygon->points)
                bounds.add(m.transform(p));
        }
    } else if (const auto* circle = std::get_if<detail::CircleShape>(&shape)) {
        if (in.shows(Visibility::Faces) || in.shows(Visibility::Edges))
            add_circle(bounds, m, *circle);
    } else if (const auto* text = std::get_if<detail::TextShape>(&shape)) {
        if (in.shows(Visibility::Text) && !text->text.empty())
            bounds.add(m.transform(text->position));
    }
}

}  // namespace

Bounds Model::bounds() const {
    Bounds bounds;
    if (empty())
        return bounds;
    // Segments that hide their geometry are walked as well, since a subsegment can switch
    // visibility on again for itself.
    detail::walk(*data_->root, [&](const detail::Segment& segment, const detail::Resolved& in) {
        for (const auto& entry : segment.shapes)
            add_shape(bounds, in, entry.second);
    });
    return bounds;
}

}  // namespace qvx::kit3d
