#pragma once
// The state that a `Draw` shares with its copies.

#include <boost/signals2/signal.hpp>
#include <map>
#include <memory>

#include "qvx/gs/v2/draw.h"
#include "qvx/kit3d/key.h"

namespace qvx::gs::v2 {

/// A material made by a `Draw` and the kit segment that holds what is drawn in it. The entry keeps the
/// material alive.
struct MaterialSegment {
    std::shared_ptr<Material> material;
    kit3d::SegmentKey segment;
};

struct Draw::Impl {
    /// By the material's address, so that `end` applies them in a fixed order.
    std::map<const Material*, MaterialSegment> segments;
    std::shared_ptr<Material> current_material;
    boost::signals2::signal<void(const kit3d::Key&)> key_inserted;

    /// The segment of the current material; throws `std::out_of_range` when it has none here.
    kit3d::SegmentKey& current_segment();
    /// Tells the listeners about a primitive just inserted.
    void inserted(const kit3d::Key& key) { key_inserted(key); }
};

}  // namespace qvx::gs::v2
