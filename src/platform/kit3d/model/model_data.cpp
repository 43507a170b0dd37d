/*
 * Owns the segment tree and keeps two indexes, by segment id and by shape id, in step with it.
 * Parents own their children while the indexes hold bare pointers, so whatever leaves the tree has
 * to leave the indexes in the same call. Segments and shapes draw their ids from one counter that
 * is not set back, so a key to something removed finds nothing rather than a newcomer. Changes
 * share one rising revision, which `touch` also stamps on the segment concerned.
 */
#include "model/model_data.h"

#include <algorithm>

namespace qvx::kit3d::detail {
namespace {

constexpr std::pair<const char*, BuiltInLinePattern> built_in_names[] = {
    {"solid", BuiltInLinePattern::Solid},       {"dotted", BuiltInLinePattern::Dotted},
    {"dashed", BuiltInLinePattern::Dashed},     {"dash_dot", BuiltInLinePattern::DashDot},
    {"dash_dot_dot", BuiltInLinePattern::DashDotDot}, {"long_dash", BuiltInLinePattern::LongDash},
    {"centre", BuiltInLinePattern::Centre},     {"phantom", BuiltInLinePattern::Phantom},
};

}  // namespace

ModelData::ModelData() {
    clear();
}

// Starts over with a fresh root and the built-in patterns; patterns defined under other names are
// lost. `next_id` and `revision` run on, so the new root has another id than the old one.
void ModelData::clear() {
    segments.clear();
    shape_owners.clear();
    line_patterns.clear();
    for (const auto& [name, pattern] : built_in_names)
        line_patterns.emplace(name, pattern);
    root = std::make_unique<Segment>();
    root->id = next_id++;
    segments.emplace(root->id, root.get());
    touch(*root);
}

Segment& ModelData::add_segment(Segment& parent, std::string segment_name) {
    auto made = std::make_unique<Segment>();
    made->id = next_id++;
    made->name = std::move(segment_name);
    made->parent = &parent;
    Segment& segment = *made;
    parent.children.push_back(std::move(made));
    segments.emplace(segment.id, &segment);
    touch(segment);
    touch(parent);
    return segment;
}

// Takes the segment and everything below it out of both indexes and leaves the tree as it is. It
// has to run before the segments are destroyed, because it reads their children and shapes.
void ModelData::forget(Segment& segment) {
    std::vector<const Segment*> pending{&segment};
    while (!pending.empty()) {
        const Segment* next = pending.back();
        pending.pop_back();
        for (const auto& child : next->children)
            pending.push_back(child.get());
        for (const auto& entry : next->shapes)
            shape_owners.erase(entry.first);
        segments.erase(next->id);
    }
}

Segment::~Segment() {
    // The subsegments are taken apart a level at a time: left to their own destructors, a deep tree would end in
    // as deep a recursion.
    std::vector<std::unique_ptr<Segment>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<Segment> next = std::move(pending.back());
        pending.pop_back();
        for (auto& child : next->children)
            pending.push_back(std::move(child));
        next->children.clear();
    }
}

void ModelData::remove_segment(Segment& segment) {
    if (segment.parent == nullptr) {
        // The root stays; removing it empties it.
        forget(segment);
        segment.children.clear();
        segment.shapes.clear();
        segment.attributes = {};
        // `forget` dropped the root's id along with the rest; put back under the same id, it still
        // answers to keys made earlier.
        segments.emplace(segment.id, &segment);
        touch(segment);
        return;
    }
    // Held apart because the erase below destroys `segment`, and with it the pointer to its
    // parent.
    Segment& parent = *segment.parent;
    forget(segment);
    std::erase_if(parent.children, [&](const std::unique_ptr<Segment>& child) { return child.get() == &segment; });
    touch(parent);
}

std::uint64_t ModelData::add_shape(Segment& segment, Shape shape) {
    const std::uint64_t id = next_id++;
    segment.shapes.emplace(id, std::move(shape));
    shape_owners.emplace(id, &segment);
    touch(segment);
    return id;
}

void ModelData::remove_shape(std::uint64_t id) {
    const auto owner = shape_owners.find(id);
    if (owner == shape_owners.end())
        return;
    owner->second->shapes.erase(id);
    touch(*owner->second);
    shape_owners.erase(owner);
}

void ModelData::touch(Segment& segment) {
    // The counter goes up first: at revision 7 the segment is stamped 8, a number no other segment
    // in the model carries.
    touch_model();
    segment.revision = revision;
}

void ModelData::touch_model() {
    ++revision;
}

Segment* ModelData::segment(std::uint64_t id) const {
    const auto found = segments.find(id);
    return found == segments.end() ? nullptr : found->second;
}

Shape* ModelData::shape(std::uint64_t id) const {
    const auto owner = shape_owners.find(id);
    if (owner == shape_owners.end())
        return nullptr;
    return &owner->second->shapes.at(id);
}

}  // namespace qvx::kit3d::detail
