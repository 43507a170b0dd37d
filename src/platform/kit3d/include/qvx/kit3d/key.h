#pragma once
// Handles to what a model holds: its segments and the geometry inserted into them. A handle refers to the
// model weakly; once the model or the entity is deleted the handle is empty and every operation on it does
// nothing (inserting into an empty segment gives an empty key).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qvx/kit3d/attributes.h"
#include "qvx/kit3d/geometry.h"

namespace qvx::kit3d {

namespace detail {
struct ModelData;
struct Segment;
}

enum class KeyType { None, Segment, Line, Polygon, Circle, Text };

/// A handle to one segment or one piece of geometry of a model. Copies refer to the same entity.
class Key {
public:
    Key() = default;

    /// True for a default key and once the entity or its model is gone.
    bool empty() const;
    KeyType type() const;
    /// Removes the entity from its model (a segment with everything in it). Removing an empty key does
    /// nothing; removing one that was removed through another copy reports a warning event.
    void erase();

    friend bool operator==(const Key& a, const Key& b) {
        return a.id_ == b.id_ && !a.model_.owner_before(b.model_) && !b.model_.owner_before(a.model_);
    }

protected:
    Key(std::weak_ptr<detail::ModelData> model, std::uint64_t id) : model_(std::move(model)), id_(id) {}
    std::shared_ptr<detail::ModelData> lock() const;
    std::uint64_t id() const { return id_; }

private:
    friend struct detail::ModelData;
    std::weak_ptr<detail::ModelData> model_;
    std::uint64_t id_ = 0;
};

/// A text in a model; its own attributes override those of its segment.
class TextKey : public Key {
public:
    TextKey() = default;
    explicit TextKey(const Key& key);

    void set_attributes(const TextAttributes& attributes);
    void set_region(const TextRegion& region);
    void set_text(std::string text);
    void set_position(Point position);

private:
    friend struct detail::ModelData;
    using Key::Key;
};

/// The text to insert with its own attributes.
struct TextKit {
    Point position;
    std::string text;
    TextAttributes attributes;
    std::optional<TextRegion> region;
};

/// A segment: an ordered container of geometry and subsegments, with the attributes that apply to all of them.
class SegmentKey : public Key {
public:
    SegmentKey() = default;
    /// The segment `key` refers to; empty when it is no segment.
    explicit SegmentKey(const Key& key);

    /// The subsegment called `name`. An empty name gives a new unnamed subsegment at every call. A named one
    /// is found again by its name; when it is missing it is made, or, with `create` false, an empty key is
    /// returned.
    SegmentKey subsegment(std::string_view name = {}, bool create = true);
    std::string name() const;
    std::vector<SegmentKey> subsegments() const;
    /// Subsegments are drawn in ascending priority, and in the order they were made where the priority is
    /// the same (0 by default).
    void set_priority(int priority);
    int priority() const;

    /// A line from `a` to `b`.
    Key insert_line(Point a, Point b);
    /// A polyline through `points` in order; fewer than two points draw nothing.
    Key insert_line(std::span<const Point> points);
    /// A closed polygon through `points`; its faces fill the inside, its edges the outline.
    Key insert_polygon(std::span<const Point> points);
    /// A circle about `centre` in the plane perpendicular to `normal`, drawn as a filled polygon of faces
    /// and edges.
    Key insert_circle(Point centre, float radius, Vector normal);
    TextKey insert_text(Point position, std::string text);
    TextKey insert_text(const TextKit& kit);
    /// The geometry held directly in this segment, in the order it was inserted.
    std::vector<Key> geometry() const;

    /// Line patterns are names, looked up in the model when drawing: a built-in name or one defined with
    /// `Model::define_line_pattern`. A name that is neither draws solid and reports one warning event.
    void set_line_pattern(std::string name);
    void set_line_weight(Size weight);
    void set_edge_weight(Size weight);
    void set_visibility(Visibility what, bool visible);
    void set_color(Colored what, Color color);
    /// The transform of the geometry in this segment and below, within the transforms of the segments above.
    void set_modelling_matrix(const Matrix& matrix);
    /// Takes every field that `attributes` sets.
    void set_text_attributes(const TextAttributes& attributes);

    std::optional<std::string> line_pattern() const;
    std::optional<Size> line_weight() const;
    std::optional<Size> edge_weight() const;
    std::optional<bool> visibility(Visibility what) const;
    std::optional<Color> color(Colored what) const;
    std::optional<Matrix> modelling_matrix() const;
    TextAttributes text_attributes() const;

private:
    friend class Model;
    friend struct detail::ModelData;
    using Key::Key;
    /// The model and the segment, or nulls when the key is empty.
    std::pair<std::shared_ptr<detail::ModelData>, detail::Segment*> find() const;
};

}  // namespace qvx::kit3d
