#pragma once
// The signals by which the application's model announces added, changed and removed objects. The
// application raises them on the UI thread; the views observe some of them and raise the change pair
// around their own writes.

#include <qvx/properties/object_key.h>

#include <boost/signals2/signal.hpp>
#include <vector>

namespace qvx::properties {

class DataModelSignals {
  public:
    using KeySignal = boost::signals2::signal<void(const ObjectKey&)>;
    using KeysSignal = boost::signals2::signal<void(const std::vector<ObjectKey>&)>;

    DataModelSignals();
    /// Each signal takes over the source's connections; the source may then only be destroyed or assigned to.
    DataModelSignals(DataModelSignals&& other) noexcept;
    /// Drops this object's connections and takes over the source's (nothing happens on self-assignment).
    DataModelSignals& operator=(DataModelSignals&& other) noexcept;
    ~DataModelSignals();
    DataModelSignals(const DataModelSignals&) = delete;
    DataModelSignals& operator=(const DataModelSignals&) = delete;

    KeySignal object_about_to_be_added;
    KeySignal object_added;  ///< after the object can be read
    KeySignal object_about_to_change;
    KeySignal object_changed;
    KeySignal object_about_to_be_removed;
    KeySignal object_removed;
    KeysSignal objects_removed;              ///< after the removal, with the keys announced before it
    KeysSignal objects_about_to_be_removed;  ///< before the removal
};

}  // namespace qvx::properties
