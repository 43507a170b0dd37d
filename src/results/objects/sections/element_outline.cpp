/*
 * Turns one section element into points appended to the caller's list, so several elements can
 * share that list. append_outline picks the shape by the element's kind and the settings bits, and
 * falls back to the element's two points when no branch applies. The shape functions remember the
 * list size before they add anything and hand that index to close_to, which ends a loop without
 * touching points of earlier elements. For bar lines and bar rings, count_bars first estimates how
 * many bars of which diameter the element stands for; if the result can't be drawn bar by bar, a
 * band, a ring or a single point is used. Points built here lie in the y-z plane with x = 0.
 */
#include "sections/element_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qvx::dbo::sections {
namespace {

constexpr double pi = std::numbers::pi;
constexpr float same_point_tolerance = 1e-4F;
/// Below this area (m²) or squared length (m²) a bar or a line has none.
constexpr float no_area = 1e-6F;
// Squared, this is a length of 1 mm: line_shape treats shorter segments as having length 0 and no
// direction.
constexpr float no_length_squared = 1e-6F;
// Compared with a plain length, not a squared one; it keeps rectangle from dividing by zero.
constexpr float no_segment = 1e-12F;
/// Bounds of a derived bar spacing and bar diameter (m).
constexpr float least_spacing = 0.004F;
constexpr float greatest_spacing = 0.3F;
constexpr float least_diameter = 0.008F;
constexpr float greatest_diameter = 0.028F;
constexpr int fewest_ring_bars = 6;
// Caps the count only where count_bars has to choose the number itself; a count that follows from
// a given area and diameter is held back by most_drawn_bars instead.
constexpr int most_bars = 20;
/// The most bars of one element drawn one by one where its area and bar diameter give their count; more
/// stand for no reinforcement drawn here, and would make millions of points.
constexpr int most_drawn_bars = 10'000;

// Element bits, bar bits and contour bits of the settings.
constexpr int panel_thickness = 1;
// The same numbers recur among these constants because they are tested against three separate
// fields: elementBits, barBits and contourBits.
constexpr int weld_thickness = 2;
constexpr int turned_rectangle = 4;
constexpr int polygon_elements = 8;
constexpr int bar_rings = 1;
// Bit 4 is also bars_counted, so asking for counted bars is enough to send a line bar to
// line_shape; bit 2 alone gives the band without counting.
constexpr int line_shapes = 2 | 4;
constexpr int bars_counted = 4;
constexpr int bar_centres = 8;
constexpr int thick_rings = 0x10;
constexpr int leave_out_flagged = 4;

// Flags of a polygon point.
constexpr int repeated_point = 0x20;
constexpr int flagged_point = 1;

QVX_Point3d at(float y, float z) {
    return {0, y, z};
}

QVX_Point3d along(const QVX_Point3d& p, const QVX_Point3d& d, float f) {
    return at(p.y + d.y * f, p.z + d.z * f);
}

/// A word that is no number reads as this; as a size it draws nothing of that size.
constexpr float undefined = -99999.0F;

/// The magnitude of value `v` of the element: an area, radius or thickness; 0 when it is undefined.
float size_of(const ElementEntry& e, std::size_t v) {
    const float value = e.real(v);
    return value == undefined ? 0.0F : std::abs(value);
}

// Reads the bits of a raw word as a float, whereas real() is asked for a value of the element; an
// index past the last word gives 0.
float raw_real(const ElementEntry& e, std::size_t w) {
    return w < e.words.size() ? std::bit_cast<float>(e.words[w]) : 0.0F;
}

/// `count` points of a circle about `centre`, from angle 0 on, closed back to the first.
void ring(std::vector<QVX_Point3d>& points, const QVX_Point3d& centre, float radius, int count) {
    // A count of 0 is how callers ask for the bare centre in place of a circle.
    if (count <= 0) {
        points.push_back(centre);
        return;
    }
    const std::size_t first = points.size();
    // Angle 2 pi itself is left to close_to: with count 4 and radius 1 the loop gives (1,0),
    // (0,1), (-1,0), (0,-1), and the closing step adds (1,0) as a fifth point.
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * pi * i / count;
        points.push_back(at(centre.y + radius * static_cast<float>(std::cos(angle)),
                            centre.z + radius * static_cast<float>(std::sin(angle))));
    }
    close_to(points, first);
}

/// Points from the raw word pairs (first, first + 1), (first + 2, first + 3) ...
void word_pairs(const ElementEntry& e, std::size_t first, std::size_t count, std::vector<QVX_Point3d>& points) {
    for (std::size_t i = 0; i < count; ++i) {
        points.push_back(at(raw_real(e, first + 2 * i), raw_real(e, first + 2 * i + 1)));
    }
}

void two_points(const ElementEntry& e, std::vector<QVX_Point3d>& points) {
    points.push_back(e.first);
    if (!same_point(e.first, e.second)) {
        points.push_back(e.second);
    }
}

bool is_line_bar(int kind) {
    return kind == 201 || kind == 211 || kind == 221;
}

bool is_ring_bar(int kind) {
    return kind == 202 || kind == 212 || kind == 222;
}

/// How many bars of which diameter a reinforcement element stands for.
struct Bars {
    int count = 0;
    float diameter = 0;
    bool drawn = false;
};

int rounded(double value) {
    // The clamp keeps the value within int before the cast, since converting a larger double would
    // be undefined behaviour.
    return static_cast<int>(std::clamp(std::round(value), -1e9, 1e9));
}

/// The bars of a line (length `length`) or a ring (circumference `length`) of area `area` and bar diameter
/// `diameter` (either may be missing).
Bars count_bars(bool on_ring, float area, float diameter, float length, const ContourSettings& s) {
    Bars bars;
    // Bar spacing is taken as p times the bar diameter: a spacingFactor of 2 puts bars three
    // diameters apart, centre to centre.
    const float p = s.spacingFactor + 1;
    const float line_limit = 0.2F * s.spacingLimit;
    const auto spacing_bound = [](float v) { return std::clamp(v, least_spacing, greatest_spacing); };
    const bool has_area = area > no_area;
    // Only the diameter is known, so the count follows from the assumed spacing. An undefined
    // diameter is -99999 and fails the test for being positive, so it counts as missing.
    if (!has_area && diameter > 0) {
        const float spacing = p * diameter;
        bars.diameter = diameter;
        if (on_ring) {
            bars.count = std::clamp(rounded(length / spacing_bound(spacing)), fewest_ring_bars, most_bars);
        } else {
            bars.count = std::min(rounded(length / spacing_bound(std::min(spacing, line_limit))), most_bars);
        }
    } else if (has_area && diameter > 0) {
        bars.diameter = diameter;
        // Area is per unit of length, so area times length is the total to share out among the
        // bars. With area 0.001, length 1 and diameter 0.016, one bar has 0.000201 and the result
        // is 4.97, rounded to 5.
        bars.count = rounded(area * length / (pi * diameter * diameter / 4));
    } else if (has_area) {
        if (on_ring) {
            // A spacing of p diameters must supply the area: pi d² / 4 = area · p · d gives d = 4
            // · area · p / pi, and p times that is this spacing.
            const float spacing = spacing_bound(static_cast<float>(4 * area * p * p / pi));
            const int c = std::max(rounded(length / spacing), fewest_ring_bars);
            bars.diameter = std::clamp(static_cast<float>(std::sqrt(4 * area * length / (c * pi))), least_diameter,
                                       greatest_diameter);
        } else {
            const float f = p - 1;
            const double half = length / (2 * f);
            // Positive root x of f x² + length · x = 4 p · area · length / pi. It is the diameter
            // at which bars p · x apart, the outer ones touching the ends, add up to area times
            // length; that makes one bar more than there are gaps, hence n + 1 below.
            const double s_line = std::sqrt(4 * p * area * length / (f * pi) + half * half) - half;
            const float spacing = spacing_bound(std::min(static_cast<float>(s_line * p), line_limit));
            const int n = rounded(length / spacing);
            bars.diameter = std::clamp(static_cast<float>(std::sqrt(4 * area * length / ((n + 1) * pi))),
                                       least_diameter, greatest_diameter);
        }
        // The count is taken again from the final diameter, because clamping may have changed it.
        // For a ring with area 0.001, length 1.2 and p = 3, the spacing is 0.01146 and c is 105;
        // the diameter of 0.0038 is raised to 0.008, which needs 24 bars, cut to 20.
        const float e = bars.diameter;
        const float reach = on_ring ? length : length - e;
        bars.count = std::min(rounded(reach * 4 * area / (pi * e * e)), most_bars);
    }
    // Also reached when neither area nor diameter is known; returning here keeps the division
    // below from having a zero divisor.
    if (bars.count <= 0) {
        bars.count = 0;
        return bars;
    }
    // Distance between bar centres. On a line, count is the number of gaps and one more bar is
    // drawn; on a ring the last gap leads back to the first bar, so gaps and bars are equal in
    // number. A line shorter than its bar diameter gives a negative gap, which fails both tests
    // below.
    const float gap = (on_ring ? length : length - bars.diameter) / static_cast<float>(bars.count);
    const bool enough = bars.count > (on_ring ? 3 : 1);
    const bool fits =
        bars.diameter <= gap && gap <= std::max({bars.diameter * s.gapFactor, line_limit, greatest_spacing});
    // Bars of a given diameter are drawn as counted, unless they overlap or are too many to draw.
    const bool given = has_area && diameter > 0;
    const bool drawable = bars.diameter <= gap && bars.count <= most_drawn_bars;
    bars.drawn = enough && (given ? drawable : fits);
    return bars;
}

/// One bar circle, closed to its first point and then to the element's first point.
void bar(std::vector<QVX_Point3d>& points, std::size_t element_first, const QVX_Point3d& centre, float diameter,
         const ContourSettings& s) {
    // Returning to the element's first point after each circle keeps all bars of one element in a
    // single closed line. For the first bar that point is its own start, so nothing is added.
    ring(points, centre, diameter / 2, s.barPoints);
    close_to(points, element_first);
}

/// The rectangle of half width `h` about the segment p1 → p2, closed.
void band(std::vector<QVX_Point3d>& points, const QVX_Point3d& p1, const QVX_Point3d& p2, const QVX_Point3d& n,
          float h) {
    const std::size_t first = points.size();
    points.push_back(along(p1, n, h));
    points.push_back(along(p1, n, -h));
    points.push_back(along(p2, n, -h));
    points.push_back(along(p2, n, h));
    close_to(points, first);
}

void line_shape(const ElementEntry& e, const ContourSettings& s, std::vector<QVX_Point3d>& points) {
    const float dy = e.second.y - e.first.y;
    const float dz = e.second.z - e.first.z;
    const float length_squared = dy * dy + dz * dz;
    const float length = length_squared > no_length_squared ? std::sqrt(length_squared) : 0.0F;
    const QVX_Point3d u = length > 0 ? at(dy / length, dz / length) : at(0, 0);
    // The unit direction turned by 90 degrees; for a segment without length both vectors are zero,
    // and a band collapses onto its two end points.
    const QVX_Point3d n = at(-u.z, u.y);
    if (!is_line_bar(e.kind)) {
        if (e.real(2) == undefined) {
            two_points(e, points);  // a band of no known thickness
        } else {
            band(points, e.first, e.second, n, std::abs(e.real(2)) / 2);
        }
        return;
    }
    const float area = size_of(e, 3);
    Bars bars;
    if (s.barBits & bars_counted) {
        bars = count_bars(false, area, e.real(4), length, s);
    }
    if (bars.drawn) {
        // The count + 1 bars stand evenly along the segment, the outer ones touching its ends.
        const std::size_t element_first = points.size();
        // With length 1, diameter 0.02 and count 7 the step is 0.14, and the eight centres run
        // from 0.01 to 0.99.
        const float step = (length - bars.diameter) / static_cast<float>(bars.count);
        for (int k = 0; k <= bars.count; ++k) {
            bar(points, element_first, along(e.first, u, bars.diameter / 2 + step * static_cast<float>(k)),
                bars.diameter, s);
        }
        return;
    }
    const bool area_width = (s.barBits & bars_counted) && area > no_area && bars.count == 0 && length > 0;
    band(points, e.first, e.second, n, area_width ? area / length / 2 : s.width / 2);
}

void ring_bar(const ElementEntry& e, const ContourSettings& s, std::vector<QVX_Point3d>& points) {
    const float radius = std::abs(e.real(4));
    // Tested before any counting, as an undefined radius would otherwise become a circle of 99999.
    if ((s.barBits & bar_centres) || e.real(4) == undefined) {
        points.push_back(e.first);
        return;
    }
    const float area = size_of(e, 3);
    Bars bars;
    if (s.barBits & bars_counted) {
        bars = count_bars(true, area, e.real(5), static_cast<float>(2 * pi * radius), s);
    }
    if (bars.drawn) {
        const std::size_t element_first = points.size();
        for (int k = 0; k < bars.count; ++k) {
            const double angle = 2 * pi * k / bars.count;
            bar(points, element_first,
                at(e.first.y + radius * static_cast<float>(std::cos(angle)),
                   e.first.z + radius * static_cast<float>(std::sin(angle))),
                bars.diameter, s);
        }
        return;
    }
    // Counted bars have already returned above, so they appear even when bar_rings is off; this
    // bit governs just the plain circle.
    if (!(s.barBits & bar_rings)) {
        points.push_back(e.first);
        return;
    }
    if (s.barBits & thick_rings) {
        const bool area_width = (s.barBits & bars_counted) && area > no_area && bars.count == 0;
        const float w = area_width ? area : s.width;
        ring(points, e.first, radius + w / 2, s.circlePoints);
        ring(points, e.first, radius - w / 2, s.circlePoints);
        return;
    }
    ring(points, e.first, radius, s.circlePoints);
}

void circle(const ElementEntry& e, const ContourSettings& s, std::vector<QVX_Point3d>& points) {
    // Without mode bit 1 or a known radius the circle shrinks to its centre.
    const int count = (s.mode & 1) && e.real(2) != undefined ? s.circlePoints : 0;
    const std::size_t first = points.size();
    ring(points, e.first, std::abs(e.real(2)), count);
    // A positive second radius adds another circle, followed by a step back to the start of the
    // first; an undefined one is negative and adds nothing.
    if (e.real(3) > 0) {
        ring(points, e.first, e.real(3), count);
        close_to(points, first);
    }
}

void rectangle(const ElementEntry& e, const ContourSettings& s, std::vector<QVX_Point3d>& points) {
    const float width = e.real(2);
    const std::size_t first = points.size();
    // Without a positive width, which includes an undefined one, the two points are opposite
    // corners of a rectangle parallel to the axes. With a positive width they are the ends of its
    // centre line.
    if (width <= 0) {
        points.push_back(at(e.first.y, e.first.z));
        points.push_back(at(e.first.y, e.second.z));
        points.push_back(at(e.second.y, e.second.z));
        points.push_back(at(e.second.y, e.first.z));
        close_to(points, first);
    } else if (s.elementBits & turned_rectangle) {
        const float dy = e.second.y - e.first.y;
        const float dz = e.second.z - e.first.z;
        const float length = std::sqrt(dy * dy + dz * dz);
        const QVX_Point3d n = length < no_segment ? at(0, 0) : at(-dz / length, dy / length);
        points.push_back(along(e.first, n, -width / 2));
        points.push_back(along(e.first, n, width / 2));
        points.push_back(along(e.second, n, width / 2));
        points.push_back(along(e.second, n, -width / 2));
        close_to(points, first);
    } else {
        two_points(e, points);
    }
}

}  // namespace

bool same_point(const QVX_Point3d& a, const QVX_Point3d& b) {
    return std::abs(a.x - b.x) <= same_point_tolerance && std::abs(a.y - b.y) <= same_point_tolerance &&
           std::abs(a.z - b.z) <= same_point_tolerance;
}

void close_to(std::vector<QVX_Point3d>& points, std::size_t k) {
    // An index equal to the size means nothing was added since it was taken, and the list stays as
    // it is. The check also ensures that back() has an element to return.
    if (k < points.size() && !same_point(points.back(), points[k])) {
        points.push_back(points[k]);
    }
}

void append_outline(const ElementEntry& e, const ContourSettings& s, std::vector<QVX_Point3d>& points) {
    const std::size_t c = e.words.size();
    const int flags = e.values[1];
    switch (e.kind) {
        case 101:
            if (!(flags & repeated_point) && !((s.contourBits & leave_out_flagged) && (flags & flagged_point))) {
                points.push_back(e.first);
            }
            return;
        case 190:
            // Kinds 190 and 191 test the same bit in opposite ways, so for given settings only one
            // of them adds points.
            if (!(s.elementBits & polygon_elements)) {
                rectangle(e, s, points);
            }
            return;
        case 191:
            // The pairs start at word 3 or 4, whichever uses up the words exactly: 9 words give
            // three pairs from word 3, 10 words give three from word 4. The size check keeps the
            // unsigned subtraction from wrapping.
            if ((s.elementBits & polygon_elements) && c >= 4) {
                ((c - 4) % 2 == 1) ? word_pairs(e, 3, (c - 3) / 2, points) : word_pairs(e, 4, (c - 4) / 2, points);
            }
            return;
        case 311:
        case 313:
            // Here the pairs always start at word 4, and an odd word at the end is dropped: 9
            // words give two pairs, words 4 to 7.
            if (c >= 4) {
                word_pairs(e, 4, (c - 4) / 2, points);
            }
            return;
        case 102:
            circle(e, s, points);
            return;
        case 103:
        case 104:
            if (s.elementBits & (e.kind == 103 ? panel_thickness : weld_thickness)) {
                line_shape(e, s, points);
                return;
            }
            break;
        case 200:
            // The bar has an area rather than a radius, so the circle is the one of equal area:
            // 0.000314 gives a radius of about 0.01.
            if ((s.barBits & bar_centres) || e.real(3) == undefined) {
                points.push_back(e.first);
            } else {
                ring(points, e.first, static_cast<float>(std::sqrt(std::abs(e.real(3)) / pi)), s.barPoints);
            }
            return;
        default:
            if (is_line_bar(e.kind) && (s.barBits & line_shapes)) {
                line_shape(e, s, points);
                return;
            }
            if (is_ring_bar(e.kind)) {
                ring_bar(e, s, points);
                return;
            }
            break;
    }
    two_points(e, points);
}

}  // namespace qvx::dbo::sections
