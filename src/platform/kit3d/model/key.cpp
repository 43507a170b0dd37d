/*
 * Looks up a key's entity by its id in the weakly held model anew at every call. The text setters
 * share one path: lock the model, find the text, change it, then touch the segment that owns it.
 * The local shared pointer keeps the model alive until the change is done.
 */
#include "qvx/kit3d/key.h"

#include "model/model_data.h"
#include "qvx/kit3d/events.h"

namespace qvx::kit3d {

using detail::ModelData;
using detail::Segment;

std::shared_ptr<ModelData> Key::lock() const {
    auto model = model_.lock();
    // A model that something still holds counts as gone once `alive` is false.
    return model && model->alive ? model : nullptr;
}

bool Key::empty() const {
    return type() == KeyType::None;
}

KeyType Key::type() const {
    const auto model = lock();
    if (!model)
        return KeyType::None;
    if (model->segment(id_) != nullptr)
        return KeyType::Segment;
    const detail::Shape* shape = model->shape(id_);
    if (shape == nullptr)
        return KeyType::None;
    // Indexed by the shape variant's active alternative, so the order here must match that of
    // `detail::Shape`: index 3 gives Text.
    constexpr KeyType types[] = {KeyType::Line, KeyType::Polygon, KeyType::Circle, KeyType::Text};
    return types[shape->index()];
}

void Key::erase() {
    if (id_ == 0)
        return;
    // With the model gone this stays silent; the warning below is for a live model that no longer
    // knows the id.
    const auto model = lock();
    if (!model)
        return;
    if (Segment* segment = model->segment(id_)) {
        model->remove_segment(*segment);
    } else if (model->shape(id_) != nullptr) {
        model->remove_shape(id_);
    } else {
        report_warning("erase: key " + std::to_string(id_) + " refers to nothing any more");
    }
}

namespace {

detail::TextShape* text_of(const std::shared_ptr<ModelData>& model, std::uint64_t id) {
    if (!model)
        return nullptr;
    detail::Shape* shape = model->shape(id);
    return shape != nullptr ? std::get_if<detail::TextShape>(shape) : nullptr;
}

}  // namespace

TextKey::TextKey(const Key& key) : Key(key) {
    // A key of another type is replaced by a default one with id 0, on which `erase` returns at
    // once.
    if (key.type() != KeyType::Text)
        *this = TextKey();
}

void TextKey::set_attributes(const TextAttributes& attributes) {
    const auto model = lock();
    if (detail::TextShape* text = text_of(model, id())) {
        text->attributes.merge(attributes);
        model->touch(*model->shape_owners.at(id()));
    }
}

void TextKey::set_region(const TextRegion& region) {
    const auto model = lock();
    if (detail::TextShape* text = text_of(model, id())) {
        text->region = region;
        model->touch(*model->shape_owners.at(id()));
    }
}

void TextKey::set_text(std::string new_text) {
    const auto model = lock();
    if (detail::TextShape* text = text_of(model, id())) {
        text->text = std::move(new_text);
        model->touch(*model->shape_owners.at(id()));
    }
}

void TextKey::set_position(Point position) {
    const auto model = lock();
    if (detail::TextShape* text = text_of(model, id())) {
        text->position = position;
        model->touch(*model->shape_owners.at(id()));
    }
}

}  // namespace qvx::kit3d
