#pragma once
// What a model holds behind its handles: the segment tree, the geometry of each segment and the index that
// finds either by key.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "qvx/kit3d/attributes.h"
#include "qvx/kit3d/key.h"

namespace qvx::kit3d::detail {

struct LineShape {
    std::vector<Point> points;
};
struct PolygonShape {
    std::vector<Point> points;
};
struct CircleShape {
    Point centre;
    float radius = 0;
    Vector normal{0, 0, 1};
};
struct TextShape {
    Point position;
    std::string text;
    TextAttributes attributes;
    std::optional<TextRegion> region;
};
using Shape = std::variant<LineShape, PolygonShape, CircleShape, TextShape>;

/// The attributes set on one segment.
struct SegmentAttributes {
    std::optional<std::string> line_pattern;
    std::optional<Size> line_weight;
    std::optional<Size> edge_weight;
    std::map<Visibility, bool> visibility;
    std::map<Colored, Color> colors;
    std::optional<Matrix> modelling;
    TextAttributes text;
};

struct Segment {
    std::uint64_t id = 0;
    std::string name;
    int priority = 0;
    Segment* parent = nullptr;
    SegmentAttributes attributes;
    std::vector<std::unique_ptr<Segment>> children;
    /// By key, which is also the order of insertion.
    std::map<std::uint64_t, Shape> shapes;
    /// Changes whenever this segment's own shapes or attributes change.
    std::uint64_t revision = 0;

    Segment() = default;
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;
    ~Segment();
};

struct ModelData : std::enable_shared_from_this<ModelData> {
    std::string name;
    bool alive = true;
    std::unique_ptr<Segment> root;
    std::unordered_map<std::uint64_t, Segment*> segments;
    /// The segment that holds each shape.
    std::unordered_map<std::uint64_t, Segment*> shape_owners;
    std::map<std::string, BuiltInLinePattern> line_patterns;
    std::uint64_t next_id = 1;
    /// The latest revision of the model's content; it grows with every change.
    std::uint64_t revision = 0;

    ModelData();
    Segment& add_segment(Segment& parent, std::string name);
    void remove_segment(Segment& segment);
    std::uint64_t add_shape(Segment& segment, Shape shape);
    void remove_shape(std::uint64_t id);
    /// Marks `segment` changed.
    void touch(Segment& segment);
    /// Marks the model changed (its line patterns, or its whole content).
    void touch_model();
    void clear();

    Segment* segment(std::uint64_t id) const;
    Shape* shape(std::uint64_t id) const;

    template <typename K>
    K key(std::uint64_t id) {
        return K(weak_from_this(), id);
    }

private:
    void forget(Segment& segment);
};

}  // namespace qvx::kit3d::detail
