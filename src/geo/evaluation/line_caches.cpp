// The running segment lengths and the axis-variable table of a line view.

#include "evaluation/line_caches.h"

#include <algorithm>
#include <memory>

#include "evaluation/line_geometry.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/secondary_axis_offsets.h"

namespace qvx::geo {

namespace {

LineCaches& caches_of(const LineView& line) {
    if (!line.caches) {
        line.caches = std::make_shared<LineCaches>();
    }
    return *line.caches;
}

/// What a secondary axis's reach beside a NURBS line depends on: the geometry, the domain and the local axes of the
/// line named, the secondary axes and the axis variables.
struct ReachSource {
    int secondary = 0;
    int slot = 0;
    double smin = 0;
    double smax = 0;
    Vec3 given_tnorm;
    int orient = 0;
    double orient_value = 0;
    Vec3 orient_dir;
    int type = 0;
    int degree = 0;
    int closed = 0;
    Vec3 tnorm;
    std::vector<LineSegment> geo;
    std::vector<double> knot;
    std::vector<double> cpt;
    int cpt_rows = 0;
    std::vector<SecondaryAxis> sec;
    std::vector<AxisVariableEntry> var;
};

ReachSource source_of(const LineView& line) {
    const Line& given = *line.given;
    const Line& geometry = *line.geometry;
    return {line.secondary,  geometry.slot, given.smin,    given.smax,   given.tnorm,   given.orient,
            given.orient_value, given.orient_dir, geometry.type, geometry.degree, geometry.closed, geometry.tnorm,
            geometry.geo,    geometry.knot, geometry.cpt,  geometry.cpt_rows, geometry.sec, geometry.var};
}

/// Whether `source` is what `line` is now. Values that are not finite never match, so such a line is sampled
/// each time.
bool is_source_of(const ReachSource& source, const LineView& line) {
    const Line& given = *line.given;
    const Line& geometry = *line.geometry;
    return source.secondary == line.secondary && source.slot == geometry.slot && source.smin == given.smin &&
           source.smax == given.smax && source.given_tnorm == given.tnorm && source.orient == given.orient &&
           source.orient_value == given.orient_value && source.orient_dir == given.orient_dir &&
           source.type == geometry.type && source.degree == geometry.degree && source.closed == geometry.closed &&
           source.tnorm == geometry.tnorm && source.cpt_rows == geometry.cpt_rows && source.geo == geometry.geo &&
           source.knot == geometry.knot && source.cpt == geometry.cpt && source.sec == geometry.sec &&
           source.var == geometry.var;
}

}  // namespace

struct SampledReaches {
    ReachSource source;
    std::vector<std::optional<SampledReach>> segments;
};

namespace {

/// The sampled reaches of the lines searched last on this thread, the latest first.
constexpr std::size_t kept_sampled_lines = 8;
thread_local std::vector<std::shared_ptr<SampledReaches>> recent_reaches;

/// The sampled reaches of the secondary axis `line` follows: the view's own, else those kept for a line that is
/// the same, else new ones.
SampledReaches& reaches_of(const LineView& line) {
    LineCaches& caches = caches_of(line);
    for (const std::shared_ptr<SampledReaches>& reaches : caches.sampled_reaches) {
        if (reaches->source.secondary == line.secondary) {
            return *reaches;
        }
    }
    auto kept = std::find_if(recent_reaches.begin(), recent_reaches.end(),
                             [&](const auto& reaches) { return is_source_of(reaches->source, line); });
    std::shared_ptr<SampledReaches> reaches;
    if (kept != recent_reaches.end()) {
        reaches = *kept;
        recent_reaches.erase(kept);
    } else {
        reaches = std::make_shared<SampledReaches>();
        reaches->source = source_of(line);
        reaches->segments.resize(line.geometry->geo.size());
    }
    recent_reaches.insert(recent_reaches.begin(), reaches);
    if (recent_reaches.size() > kept_sampled_lines) {
        recent_reaches.pop_back();
    }
    caches.sampled_reaches.push_back(reaches);
    return *reaches;
}

}  // namespace

std::span<const double> length_sums(const LineView& line) {
    LineCaches& caches = caches_of(line);
    // Made again when the count of segments differs: at first, and rather than read past a changed geometry.
    if (caches.length_sums.size() != line.geometry->geo.size()) {
        double sum = 0;
        caches.length_sums.clear();
        caches.length_sums.reserve(line.geometry->geo.size());
        for (const LineSegment& segment : line.geometry->geo) {
            sum += segment.du;
            caches.length_sums.push_back(sum);
        }
    }
    return caches.length_sums;
}

std::span<const AxisVariableSegment> variable_table(const LineView& line) {
    LineCaches& caches = caches_of(line);
    if (caches.variable_table.size() != line.geometry->var.size()) {
        caches.variable_table = axis_variable_table(line.geometry->var);
    }
    return caches.variable_table;
}

const ControlPolygon& control_polygon(const LineView& line) {
    LineCaches& caches = caches_of(line);
    if (!caches.control_polygon || caches.control_values != line.geometry->cpt.size()) {
        caches.control_polygon = control_polygon_of(*line.geometry);
        caches.control_values = line.geometry->cpt.size();
    }
    return *caches.control_polygon;
}

SampledReach sampled_reach_of(const LineView& line, const LineSegment& segment,
                              const std::function<SampledReach()>& scan) {
    const std::vector<LineSegment>& segments = line.geometry->geo;
    // Only a segment of the geometry itself is kept, not a piece of one.
    const bool own = !segments.empty() && &segment >= segments.data() && &segment < segments.data() + segments.size();
    if (!own) {
        return scan();
    }
    SampledReaches& reaches = reaches_of(line);
    if (reaches.segments.size() != segments.size()) {
        return scan();
    }
    std::optional<SampledReach>& kept = reaches.segments[static_cast<std::size_t>(&segment - segments.data())];
    if (!kept) {
        kept = scan();
    }
    return *kept;
}

}  // namespace qvx::geo
