#pragma once
// The state of a material and how it reaches its kit segment.

#include <boost/optional.hpp>
#include <map>
#include <string>

#include "qvx/gs/v2/material.h"

namespace qvx::kit3d {
class SegmentKey;
}

namespace qvx::gs::v2 {

struct Material::Impl {
    std::map<Visibility, bool> visibility;
    boost::optional<std::string> linetype;
    boost::optional<double> weight;
    /// Set by every change; the next `Draw::end` applies the material and clears it.
    bool dirty = true;

    /// Sets the segment's line pattern, line weight and visibility switches from what was given, if the
    /// material changed since it was last applied.
    void apply(kit3d::SegmentKey& segment);
};

}  // namespace qvx::gs::v2
