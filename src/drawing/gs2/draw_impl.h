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

/// A plane point in the model plane z = 0, in the kit's single precision.
inline kit3d::Point kit_point(const geo::Point2d& p) {
    return {static_cast<float>(p.x()), static_cast<float>(p.y()), 0.0f};
}

inline kit3d::Point kit_point(const geo::Point3d& p) {
    return {static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())};
}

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
