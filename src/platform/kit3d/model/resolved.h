#pragma once
// The attributes in force in a segment: its own, else those of the nearest segment above that sets them,
// else the defaults.

#include <array>
#include <functional>
#include <string>

#include "model/model_data.h"

namespace qvx::kit3d::detail {

struct Resolved {
    /// The product of the modelling matrices from the root down, rounded to floats once from `exact_modelling`.
    Matrix modelling;
    /// The same product worked out in doubles, so that one that leaves the floats only on the way down (1e20 times
    /// 1e20 times 1e-20) still holds its geometry.
    std::array<double, 16> exact_modelling{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::string line_pattern = "solid";
    Size line_weight{1, SizeUnit::ScaleFactor};
    Size edge_weight{1, SizeUnit::ScaleFactor};
    std::map<Visibility, bool> visible{{Visibility::Lines, true},          {Visibility::Faces, true},
                                       {Visibility::Edges, false},         {Visibility::Text, true},
                                       {Visibility::CuttingSections, true}, {Visibility::CutGeometry, true}};
    std::map<Colored, Color> colors{{Colored::Lines, {0.1f, 0.1f, 0.1f, 1}},
                                    {Colored::Faces, {0.75f, 0.78f, 0.82f, 1}},
                                    {Colored::Edges, {0.1f, 0.1f, 0.1f, 1}},
                                    {Colored::Text, {0, 0, 0, 1}}};
    TextAttributes text;

    Resolved();
    /// These attributes with those that `segment` sets on top.
    Resolved under(const Segment& segment) const;
    bool shows(Visibility what) const { return visible.at(what); }
    /// A text's own attributes on top of these.
    TextAttributes text_of(const TextShape& shape) const;
};

/// Visits `root` and every segment below it in drawing order: a segment before its subsegments, and
/// subsegments in ascending priority, then in the order they were made.
void walk(const Segment& root, const std::function<void(const Segment&, const Resolved&)>& visit);

}  // namespace qvx::kit3d::detail
