// The linear change of a line's parameter domain.

#include <algorithm>
#include <cmath>

#include "curves/nurbs_steps.h"
#include "qvx/geo/curves/nurbs_lines.h"

namespace qvx::geo {
namespace curves {
namespace {

constexpr double shortest_domain = 1.0e-8f;

}  // namespace

void map_domain(const DomainParts& parts, double start, double end) {
    const double t0 = parts.smin;
    const double t1 = parts.smax;
    const double delta = t1 - t0;
    // Only a domain without length, or without a finite one, has nothing to map: parameters a billionth of
    // the curve's length are mapped onto its arc length as well as parameters a billion times it.
    if (delta == 0 || !std::isfinite(delta)) {
        return;
    }
    // A reversed, empty or nearly empty target changes nothing, as does one without a finite length. The
    // target is measured as a length, like the domain, not against it: a domain of a billion mapped onto an
    // arc length of a few units is scaled however small the factor.
    const double target = end - start;
    const double scale = target / delta;
    if (!std::isfinite(target) || target < shortest_domain || !std::isfinite(scale) || scale <= 0) {
        return;
    }
    // x expressed in [-1, 1] over the old domain, then placed in the new one. Taken from both ends, so that
    // a domain reaching the largest numbers does not overflow on the way.
    auto map = [&](double x) {
        const double v = ((x - t0) - (t1 - x)) / delta;
        return (1 - v) * 0.5 * start + (v + 1) * 0.5 * end;
    };
    if (is_nurbs_type(parts.type) && !parts.knots.empty()) {
        for (double& knot : parts.knots) {
            knot = map(knot);
        }
        parts.smin = parts.knots.front();
        parts.smax = parts.knots.back();
    }
    if (!parts.segments.empty()) {
        for (LineSegment& segment : parts.segments) {
            segment.s0 = map(segment.s0);
            segment.s1 = map(segment.s1);
            segment.t0 = segment.t0 / scale;
            segment.t1 = segment.t1 / scale;
        }
        parts.smin = parts.segments.front().s0;
        parts.smax = parts.segments.back().s1;
    }
}

void map_line_domain(Line& line, double start, double end) {
    const std::size_t knot_count =
        std::min(line.knot.size(), static_cast<std::size_t>(std::max(line.nseg + line.degree - 1, 0)));
    map_domain({line.type, std::span(line.knot).first(knot_count), line.geo, line.smin, line.smax}, start, end);
}

}  // namespace curves

void QDB_GEO_GLN_SCALEPARAM(Line& line, double start, double end) {
    curves::map_line_domain(chain_end(line), start, end);
}

}  // namespace qvx::geo
