/*
 * Reads and edits segments through keys that hold an id rather than a pointer. Calls begin with
 * `find`, which looks the id up anew, and a key whose segment is gone makes the call do nothing or
 * give an empty answer. Edits to shapes and attributes go through `ModelData` or the `change`
 * helper, so that the segment's revision moves with its content. The getters report what is set on
 * the segment itself, without regard to the segments above.
 */
#include <algorithm>

#include "model/model_data.h"
#include "qvx/kit3d/key.h"

namespace qvx::kit3d {

using detail::ModelData;
using detail::Segment;

// Gives both or neither: if the model is there but the segment is not, the model is dropped as
// well, so callers need to test `segment` alone. The shared pointer keeps the model alive while
// the caller works with the bare segment pointer.
std::pair<std::shared_ptr<ModelData>, Segment*> SegmentKey::find() const {
    auto model = lock();
    Segment* segment = model ? model->segment(id()) : nullptr;
    return {segment != nullptr ? model : nullptr, segment};
}

// A key of another type becomes the empty key, so that the id of a shape is not looked up as a
// segment.
SegmentKey::SegmentKey(const Key& key) : Key(key) {
    if (key.type() != KeyType::Segment)
        *this = SegmentKey();
}

SegmentKey SegmentKey::subsegment(std::string_view name, bool create) {
    const auto [model, segment] = find();
    if (segment == nullptr)
        return {};
    // An empty name skips the search, and `create` is not consulted: each such call adds a further
    // unnamed segment. With a name, only direct children are compared, and the first match wins.
    if (!name.empty()) {
        for (const auto& child : segment->children) {
            if (child->name == name)
                return model->key<SegmentKey>(child->id);
        }
        if (!create)
            return {};
    }
    return model->key<SegmentKey>(model->add_segment(*segment, std::string(name)).id);
}

std::string SegmentKey::name() const {
    const auto [model, segment] = find();
    return segment != nullptr ? segment->name : std::string();
}

// Lists the children in the order they were made; priorities take effect in `walk`, not here.
std::vector<SegmentKey> SegmentKey::subsegments() const {
    const auto [model, segment] = find();
    std::vector<SegmentKey> result;
    if (segment != nullptr) {
        for (const auto& child : segment->children)
            result.push_back(model->key<SegmentKey>(child->id));
    }
    return result;
}

void SegmentKey::set_priority(int priority) {
    const auto [model, segment] = find();
    if (segment != nullptr) {
        segment->priority = priority;
        // The order among siblings belongs to the parent, so the parent's revision rises and the
        // segment's own stays. The root has no siblings to be ordered against.
        if (segment->parent != nullptr)
            model->touch(*segment->parent);
    }
}

int SegmentKey::priority() const {
    const auto [model, segment] = find();
    return segment != nullptr ? segment->priority : 0;
}

namespace {

Key insert(const std::shared_ptr<ModelData>& model, Segment* segment, detail::Shape shape) {
    if (segment == nullptr)
        return {};
    return model->key<Key>(model->add_shape(*segment, std::move(shape)));
}

}  // namespace

Key SegmentKey::insert_line(Point a, Point b) {
    const auto [model, segment] = find();
    return insert(model, segment, detail::LineShape{{a, b}});
}

Key SegmentKey::insert_line(std::span<const Point> points) {
    const auto [model, segment] = find();
    // The points are copied out of the span, so the caller's array need only last for the call.
    return insert(model, segment, detail::LineShape{{points.begin(), points.end()}});
}

Key SegmentKey::insert_polygon(std::span<const Point> points) {
    const auto [model, segment] = find();
    return insert(model, segment, detail::PolygonShape{{points.begin(), points.end()}});
}

Key SegmentKey::insert_circle(Point centre, float radius, Vector normal) {
    const auto [model, segment] = find();
    return insert(model, segment, detail::CircleShape{centre, radius, normal});
}

TextKey SegmentKey::insert_text(Point position, std::string text) {
    return insert_text(TextKit{position, std::move(text), {}, {}});
}

TextKey SegmentKey::insert_text(const TextKit& kit) {
    // Texts do not go through `insert`, because that gives back a plain `Key` and here a `TextKey`
    // is due.
    const auto [model, segment] = find();
    if (segment == nullptr)
        return {};
    const std::uint64_t id =
        model->add_shape(*segment, detail::TextShape{kit.position, kit.text, kit.attributes, kit.region});
    return model->key<TextKey>(id);
}

std::vector<Key> SegmentKey::geometry() const {
    const auto [model, segment] = find();
    std::vector<Key> result;
    if (segment != nullptr) {
        for (const auto& entry : segment->shapes)
            result.push_back(model->key<Key>(entry.first));
    }
    return result;
}

namespace {

// The attribute setters below run through here, so that none can change a segment without marking
// it. The old and new values are not compared: setting a value that is already there raises the
// revision too.
template <typename Change>
void change(const std::shared_ptr<ModelData>& model, Segment* segment, Change&& apply) {
    if (segment == nullptr)
        return;
    apply(segment->attributes);
    model->touch(*segment);
}

}  // namespace

void SegmentKey::set_line_pattern(std::string name) {
    const auto [model, segment] = find();
    // The name is stored without a look at the model's patterns, so one that is not defined there
    // is accepted.
    change(model, segment, [&](auto& attributes) { attributes.line_pattern = std::move(name); });
}

void SegmentKey::set_line_weight(Size weight) {
    const auto [model, segment] = find();
    change(model, segment, [&](auto& attributes) { attributes.line_weight = weight; });
}

void SegmentKey::set_edge_weight(Size weight) {
    const auto [model, segment] = find();
    change(model, segment, [&](auto& attributes) { attributes.edge_weight = weight; });
}

void SegmentKey::set_visibility(Visibility what, bool visible) {
    const auto [model, segment] = find();
    change(model, segment, [&](auto& attributes) { attributes.visibility[what] = visible; });
}

void SegmentKey::set_color(Colored what, Color color) {
    const auto [model, segment] = find();
    change(model, segment, [&](auto& attributes) { attributes.colors[what] = color; });
}

void SegmentKey::set_modelling_matrix(const Matrix& matrix) {
    const auto [model, segment] = find();
    change(model, segment, [&](auto& attributes) { attributes.modelling = matrix; });
}

void SegmentKey::set_text_attributes(const TextAttributes& attributes) {
    const auto [model, segment] = find();
    // Merged into the text attributes already set rather than assigned over them, by the same
    // `merge` with which `Resolved::under` lays a segment's text attributes over the inherited
    // ones.
    change(model, segment, [&](auto& own) { own.text.merge(attributes); });
}

std::optional<std::string> SegmentKey::line_pattern() const {
    const auto [model, segment] = find();
    // No value means either that the key finds no segment or that the segment leaves the pattern
    // to those above.
    return segment != nullptr ? segment->attributes.line_pattern : std::nullopt;
}

std::optional<Size> SegmentKey::line_weight() const {
    const auto [model, segment] = find();
    return segment != nullptr ? segment->attributes.line_weight : std::nullopt;
}

std::optional<Size> SegmentKey::edge_weight() const {
    const auto [model, segment] = find();
    return segment != nullptr ? segment->attributes.edge_weight : std::nullopt;
}

std::optional<bool> SegmentKey::visibility(Visibility what) const {
    const auto [model, segment] = find();
    if (segment == nullptr)
        return std::nullopt;
    const auto& visibility = segment->attributes.visibility;
    // Looked up without inserting: an entry of false hides, whereas a missing entry means that the
    // segment has no say and the inherited setting holds.
    const auto entry = visibility.find(what);
    return entry == visibility.end() ? std::nullopt : std::optional<bool>(entry->second);
}

std::optional<Color> SegmentKey::color(Colored what) const {
    const auto [model, segment] = find();
    if (segment == nullptr)
        return std::nullopt;
    const auto& colors = segment->attributes.colors;
    const auto entry = colors.find(what);
    return entry == colors.end() ? std::nullopt : std::optional<Color>(entry->second);
}

std::optional<Matrix> SegmentKey::modelling_matrix() const {
    const auto [model, segment] = find();
    return segment != nullptr ? segment->attributes.modelling : std::nullopt;
}

TextAttributes SegmentKey::text_attributes() const {
    const auto [model, segment] = find();
    return segment != nullptr ? segment->attributes.text : TextAttributes{};
}

}  // namespace qvx::kit3d
