/*
 * Moves a set of object signals one by one, by construction or by assignment. Both lists are
 * written by hand, so a signal added to the class must be added to each, or it silently stays
 * behind in the source.
 */
#include <qvx/properties/data_model_signals.h>

#include <utility>

namespace qvx::properties {

DataModelSignals::DataModelSignals() = default;

DataModelSignals::DataModelSignals(DataModelSignals&& other) noexcept
    : object_about_to_be_added(std::move(other.object_about_to_be_added)),
      object_added(std::move(other.object_added)),
      object_about_to_change(std::move(other.object_about_to_change)),
      object_changed(std::move(other.object_changed)),
      object_about_to_be_removed(std::move(other.object_about_to_be_removed)),
      object_removed(std::move(other.object_removed)),
      objects_removed(std::move(other.objects_removed)),
      objects_about_to_be_removed(std::move(other.objects_about_to_be_removed)) {}

// Being noexcept, like the move constructor, this ends the program through std::terminate if
// moving a signal throws.
DataModelSignals& DataModelSignals::operator=(DataModelSignals&& other) noexcept {
    // Assigning an object to itself skips the moves, so no signal is moved onto itself.
    if (this != &other) {
        object_about_to_be_added = std::move(other.object_about_to_be_added);
        object_added = std::move(other.object_added);
        object_about_to_change = std::move(other.object_about_to_change);
        object_changed = std::move(other.object_changed);
        object_about_to_be_removed = std::move(other.object_about_to_be_removed);
        object_removed = std::move(other.object_removed);
        objects_removed = std::move(other.objects_removed);
        objects_about_to_be_removed = std::move(other.objects_about_to_be_removed);
    }
    return *this;
}

DataModelSignals::~DataModelSignals() = default;

}  // namespace qvx::properties
