#pragma once
// What a shape script records for one bar picture: the master curve and the dimension and fillet requests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qvx/geo/v2/curves.h"
#include "qvx/gs/vg/scene.h"
#include "qvx/model/cad/drawing_cost.h"

namespace qvx::model::cad {

/// The degree sign in UTF-8, behind angle labels ("90°").
inline constexpr const char* degree_sign = "\xC2\xB0";
/// Radians of the stored records to the degrees of scripts and labels.
inline constexpr double radians_to_degrees = 360 / 6.283185307179586;

/// A linear dimension between two points of the master curve's plane.
struct DimensionLine {
    gs::vg::Point start;
    gs::vg::Point end;
    std::string text;  ///< UTF-8
};

/// A dimension of one segment (0-based) of the master curve as it stands when requests are resolved.
struct SegmentDimensionRequest {
    std::int32_t segment = 0;
    std::string text;
};

/// What a request keeps beyond its own size, its text, which counts against the memory of the script that made it.
std::size_t held_extra(const DimensionLine& line);
std::size_t held_extra(const SegmentDimensionRequest& request);

/// A rounding of the corner between segments `corner` and `corner` + 1.
struct FilletRequest {
    std::int32_t corner = 0;
    float radius = 0;
};

struct ShapeScriptState {
    gs::vg::CreatePolyCurve mastercurve;
    std::vector<DimensionLine> dimension_lines;
    std::vector<SegmentDimensionRequest> linear_dimension_requests;
    std::vector<SegmentDimensionRequest> radial_dimension_requests;
    std::vector<SegmentDimensionRequest> arc_length_dimension_requests;
    std::vector<FilletRequest> fillet_requests;
};

/// What drawing the master curve, its fillets and the dimensions and labels of `state` costs.
DrawingCost drawing_cost(const ShapeScriptState& state);

/// Turns the master curve and the lines already recorded so that the middle of `segment` runs along +x.
/// Nothing happens for an index outside the curve or a segment that is already horizontal (within 1e-8 rad).
/// Throws std::invalid_argument, leaving both as they were, where the turn would take them beyond the floats.
void set_base_line(ShapeScriptState& state, std::int32_t segment);

/// Appends the dimensions that `state` asks for to `group`, radial callouts (in style `callout_style`) first,
/// then linear dimensions (in `text_style`), and returns the master curve with the requested fillets and every
/// other corner rounded to half of `standard_bend_diameter`. Lines with no direction (see `gs::vg::has_direction`) are
/// left out of it, so that the legs beside one make one corner, which a fillet requested for either corner of the
/// empty line rounds. Dimensions measure the sharp corners. Throws std::out_of_range for a request that names a
/// segment or corner past the curve.
gs::vg::PolyCurve2d resolve_requests(ShapeScriptState& state, gs::vg::Group& group, std::int32_t text_style,
                                     std::int32_t callout_style, double standard_bend_diameter);

/// The middle of a segment, its direction there and a tenth of its length; `ok` is false for a line too short
/// to have a direction.
struct Middle {
    bool ok;
    gs::vg::Point point;
    gs::vg::Vector tangent;
    float tenth;
};
Middle middle_of(const gs::vg::PolyCurve2d::Segment& segment);

/// The label `text` at `middle`, read along the unit vector `direction`, as a span of `half_length` to either
/// side. Near the largest float the span is shortened so that its ends stay within the floats: the label keeps its
/// place and its direction.
DimensionLine label_span(gs::vg::Point middle, gs::vg::Vector direction, float half_length, const std::string& text);

/// Records the `label_span` of these arguments.
void add_label_span(ShapeScriptState& state, gs::vg::Point middle, gs::vg::Vector direction, float half_length,
                    const std::string& text);

/// A tenth of the segment's length, the distance of its labels from the bar, also for a segment that measures
/// beyond the floats: an arc, as a half turn of radius 1.5e38 does, or a line, as one from -3e38 to 3e38 does.
float tenth_of_length(const gs::vg::PolyCurve2d::Segment& segment);

/// Records the angle label of the joint between `first` and `second`: `text`, or the angle in whole degrees
/// ("90°") when it is empty. An unlabelled joint that folds straight back gets none.
void add_kink_angle_label(ShapeScriptState& state, const gs::vg::PolyCurve2d::Segment& first,
                          const gs::vg::PolyCurve2d::Segment& second, const std::string& text);

/// Records the angle label of the corner that follows `segment` of `curve`, as `add_kink_angle_label` does. A leg
/// with no direction (a line shorter than 1e-8) is no side of a corner: the nearest legs with a direction before
/// and after are taken. Nothing is recorded where there is none on one side.
void add_kink_angle_label_after(ShapeScriptState& state, const gs::vg::PolyCurve2d& curve, std::size_t segment,
                                const std::string& text);

/// Labels every corner of `curve` with its angle, skipping legs with no direction as `add_kink_angle_label_after`
/// does.
void add_kink_angle_labels(ShapeScriptState& state, const gs::vg::PolyCurve2d& curve);

}  // namespace qvx::model::cad
