// The division of a NURBS line into segments of bounded turning, with their arc lengths from Gauss rules.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "curves/nurbs_steps.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/numeric/integration_rules.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

using curves::CurvePoint;
using curves::NurbsView;

constexpr double repeated_knot = 1.0e-10f;
constexpr double corner_turning_linear = 0.349f;             // about 20 degrees, for degree 1
constexpr double corner_turning = 0.17453f;                  // about 10 degrees, for higher degrees
constexpr double largest_piece_turning = 1.064650843716541;  // 61 degrees
constexpr double parameter_search = 1.0e-8f;
constexpr double shortest_derivative = 1.0e-7f;
constexpr double shortest_normal = 1.0e-6f;
constexpr int most_gauss_points = 16;
// The speed of a rational curve, or of a polynomial one that does not run at an even pace, is no polynomial that
// a Gauss rule integrates exactly: a span's rule is taken again on halves until they agree with the whole within
// this share of the span's length.
constexpr double length_precision = 1e-13;
// At most this many halvings in one knot span. The rule converges fast where the speed is smooth, and within
// some dozens of halvings where the curve all but stops and its speed has a kink; a span that needs more runs
// through infinity, where its weight changes sign, and has no length.
constexpr int most_halvings = 512;
// The rounding of a span's weighted control points reaches its length as about this many units in the last place
// of their largest distance from its first point, times the degree and the spread of the weights: no halving
// measures closer.
constexpr double rounding_units = 1;
// Each point is rounded where it lies by up to half a unit in the last place of its largest coordinate in each of
// its three; two chords through three points take up several of those, which this holds with room.
constexpr double chord_rounding_units = 12;
// A knot keeps its multiplicity in the low bits of its mark.
constexpr int multiplicity_bits = 64;

// One sample of the curve: a knot (its mark the multiplicity) or a Gauss point (mark 0).
struct Station {
    double t = 0;
    CurvePoint curve;
    double turning = 0;  // accumulated from the start, radians
    double arc = 0;      // arc length from the start
    int mark = 0;
};

struct Curvatures {
    double about_normal = 0;
    double across = 0;
};

// The curvature of the projection into the plane normal to `normal` and the rest of the curvature vector.
// The derivatives are taken scaled by powers of two, which changes no bit of an ordinary curvature, so that
// their products neither overflow nor vanish for a curve however large or small.
Curvatures curvatures(const CurvePoint& sample, Vec3 normal) {
    const ScaledVector<double> first = scaled_near_one(sample.first);
    const ScaledVector<double> second = scaled_near_one(sample.second);
    const double scaled_speed = length(first.v);
    if (times_power_of_two(scaled_speed, first.exponent) < shortest_derivative) {
        return {};
    }
    const Vec3 binormal = cross(first.v, second.v);
    // The curvature is taken about the normal's direction, whatever length it is stored with; a normal too short
    // to be used, or one that is not finite, leaves the z axis.
    const std::optional<Vec3> direction = direction_of(normal);
    normal = direction && length_in_range(normal) >= shortest_normal ? *direction : Vec3{0, 0, 1};
    const Vec3 along_normal = dot(normal, binormal) * normal;
    const double cube = scaled_speed * scaled_speed * scaled_speed;
    // |f x s| / |f|^3 of f = 2^a f' and s = 2^b s' is 2^(b - 2a) |f' x s'| / |f'|^3.
    const int exponent = second.exponent - 2 * first.exponent;
    return {times_power_of_two(length(along_normal) / cube, exponent),
            times_power_of_two(length(binormal - along_normal) / cube, exponent)};
}

int gauss_points(int degree) {
    return std::min(2 * (degree / 2) + 3, most_gauss_points);
}

// The length of the curve from a to b by `rule`, or nothing where it cannot be evaluated at one of its points.
std::optional<double> rule_length(const NurbsView& curve, const QuadratureRule& rule, double a, double b) {
    double integral = 0;
    for (std::size_t j = 0; j < rule.points.size(); ++j) {
        const auto sample = curves::evaluate(curve, a + (b - a) * rule.points[j]);
        if (!sample) {
            return std::nullopt;
        }
        integral += length_in_range(sample->first) * rule.weights[j] * (b - a);
    }
    return integral;
}

// How closely a knot span's length can be measured, from its control points.
struct SpanRounding {
    double allowance = 0;  // the difference of halves from their whole that rounding alone can make
    bool bounded = false;  // the weights have one sign, so the weight cannot vanish and the speed stays finite
};

// A piece of the curve from a to b, with its points there.
struct Piece {
    double a = 0;
    double b = 0;
    Vec3 start;
    Vec3 end;
};

// What the rounding of the points where they lie makes of the two chords from the piece's ends to `centre`.
double chord_rounding(const Piece& piece, const CurvePoint& centre) {
    double largest = 0;
    for (const Vec3& point : {piece.start, centre.point, piece.end}) {
        largest = std::max({largest, std::abs(point.x), std::abs(point.y), std::abs(point.z)});
    }
    return chord_rounding_units * std::numeric_limits<double>::epsilon() * largest;
}

// The length of the curve over `piece`, which `rule` gives as `whole`: the rule taken again on the two halves,
// and on their halves in turn, until the halves agree with the whole within `tolerance` and are no shorter than
// the chords from the piece's ends to its middle point. A line of widely spread weights rushes between its
// control points within a sliver of its parameters, which the rule's points may all miss, whole and halves
// alike: the chords are the least length it has. Where `most_halvings` do not bring them to agree, a span of
// bounded speed keeps the halves it has reached (the rounding of its points allows no closer measure); any other
// runs through infinity. Nothing for that, or where the curve cannot be evaluated at a point of the rule.
std::optional<double> refined_length(const NurbsView& curve, const QuadratureRule& rule, const Piece& piece,
                                     double whole, double tolerance, bool bounded, int& halvings) {
    const double middle = piece.a + (piece.b - piece.a) / 2;
    const auto left = rule_length(curve, rule, piece.a, middle);
    const auto right = rule_length(curve, rule, middle, piece.b);
    const auto centre = curves::evaluate(curve, middle);
    if (!left || !right || !centre) {
        return std::nullopt;
    }
    const double halves = *left + *right;
    const double chords = length_in_range(centre->point - piece.start) + length_in_range(piece.end - centre->point);
    if (!(std::abs(halves - whole) > tolerance) && !(chords - halves > tolerance + chord_rounding(piece, *centre))) {
        return halves;
    }
    // A speed that no halving tames, of weights of other signs, runs to infinity where the weight vanishes.
    if (halvings >= most_halvings || !(middle > piece.a && middle < piece.b)) {
        return bounded ? std::optional<double>(halves) : std::nullopt;
    }
    ++halvings;
    const Piece first_half{piece.a, middle, piece.start, centre->point};
    const Piece second_half{middle, piece.b, centre->point, piece.end};
    const auto first = refined_length(curve, rule, first_half, *left, tolerance, bounded, halvings);
    const auto second =
        first ? refined_length(curve, rule, second_half, *right, tolerance, bounded, halvings) : std::nullopt;
    if (!second) {
        return std::nullopt;
    }
    return *first + *second;
}

// How closely the span of the degree + 1 control points from `first_point` can be measured. The evaluation
// takes its derivatives of the span moved to its first point, so the rounding that counts is that of the
// points' distances from there, which is a larger share of the span's length than `length_precision` for a
// heavily weighted one. Where the weights differ in sign (or one is 0) the weight may vanish inside the span,
// and no rounding accounts for a difference.
SpanRounding span_rounding(const NurbsView& curve, int first_point) {
    double largest = 0;
    double least_weight = std::numeric_limits<double>::infinity();
    double most_weight = 0;
    bool positive = true;
    bool negative = true;
    const int from = std::max(first_point, 0);
    const int last_point = std::min(first_point + curve.degree, curve.count - 1);
    const Vec3 origin = curves::cartesian_point(curve.control_points, curve.rows, curve.type, from);
    for (int column = from; column <= last_point; ++column) {
        const Vec3 point = curves::cartesian_point(curve.control_points, curve.rows, curve.type, column) - origin;
        largest = std::max({largest, std::abs(point.x), std::abs(point.y), std::abs(point.z)});
        const double weight = curves::point_weight(curve.control_points, curve.rows, curve.type, column);
        positive = positive && weight > 0;
        negative = negative && weight < 0;
        least_weight = std::min(least_weight, std::abs(weight));
        most_weight = std::max(most_weight, std::abs(weight));
    }
    if (!positive && !negative) {
        return {};
    }
    return {
        rounding_units * curve.degree * std::numeric_limits<double>::epsilon() * largest * (most_weight / least_weight),
        true};
}

// The stations of every knot and of the Gauss points between, with their turning and arc length; empty
// when the curve cannot be evaluated at one of them.
std::optional<std::vector<Station>> sample_stations(const NurbsView& curve, const QuadratureRule& rule) {
    const std::size_t gauss = rule.points.size();
    std::vector<Station> stations;
    stations.reserve((gauss + 1) * curve.knots.size());
    const auto first = curves::evaluate(curve, curve.knots.front());
    if (!first) {
        return std::nullopt;
    }
    stations.push_back({curve.knots.front(), *first});
    auto append = [&](double t, const CurvePoint& sample) {
        const Station& previous = stations.back();
        stations.push_back({t, sample, previous.turning + QDB_GEOX_DANGLE(previous.curve.first, sample.first), 0.0, 0});
    };
    int run = 0;
    std::size_t current = 0;
    for (std::size_t i = 1; i < curve.knots.size(); ++i) {
        ++run;
        if (std::abs(curve.knots[i] - curve.knots[i - 1]) < repeated_knot) {
            continue;
        }
        stations[current].mark = run;
        const double a = stations[current].t;
        const double b = curve.knots[i];
        const double start_arc = stations[current].arc;
        for (std::size_t j = 0; j < gauss; ++j) {
            const double t = a + (b - a) * rule.points[j];
            const auto sample = curves::evaluate(curve, t);
            if (!sample) {
                return std::nullopt;
            }
            append(t, *sample);
        }
        const auto end = curves::evaluate(curve, b);
        if (!end) {
            return std::nullopt;
        }
        append(b, *end);
        int halvings = 0;
        const auto whole = rule_length(curve, rule, a, b);
        if (!whole) {
            return std::nullopt;
        }
        const SpanRounding rounding = span_rounding(curve, static_cast<int>(i) - curve.degree);
        const double tolerance = std::max(length_precision * std::abs(*whole), rounding.allowance);
        const Piece span{a, b, stations[current].curve.point, end->point};
        const auto span_length = refined_length(curve, rule, span, *whole, tolerance, rounding.bounded, halvings);
        if (!span_length) {
            return std::nullopt;
        }
        const double end_arc = start_arc + *span_length;
        stations.back().arc = end_arc;
        for (std::size_t j = 0; j < gauss; ++j) {
            stations[current + 1 + j].arc = start_arc + (end_arc - start_arc) * rule.points[j];
        }
        current = stations.size() - 1;
        run = 0;
    }
    stations.back().mark = run + 1;
    return stations;
}

// Clears the marks of knots across which the tangent turns too little to make a corner.
void clear_smooth_knots(std::vector<Station>& stations, int degree) {
    const double corner = degree == 1 ? corner_turning_linear : corner_turning;
    for (std::size_t k = 1; k + 1 < stations.size(); ++k) {
        if (stations[k].mark != 0 && stations[k + 1].turning - stations[k - 1].turning < corner) {
            stations[k].mark = 0;
        }
    }
}

bool is_break(const Station& station, int degree) {
    return station.mark % multiplicity_bits >= degree;
}

// The pieces between two breaks; -1 when the turning between them is no number of pieces that a segment
// list can hold (a curve whose parameters run backwards, or a NaN in its geometry).
int pieces_between(const Station& from, const Station& to) {
    constexpr double most_pieces = 1e6;
    const double pieces = (to.turning - from.turning) / largest_piece_turning;
    if (!(pieces >= 0 && pieces < most_pieces)) {
        return -1;
    }
    return static_cast<int>(pieces) + 1;
}

// Fills the end of `segment` from a sample at parameter t and arc length s.
void close_segment(LineSegment& segment, double t, const CurvePoint& sample, double arc, const Vec3& normal) {
    const Curvatures k = curvatures(sample, normal);
    segment.s1 = t;
    segment.p1 = sample.point;
    segment.t1 = sample.first;
    segment.du = arc - segment.u0;
    segment.k1 = k.about_normal;
    segment.extra1 = k.across;
}

LineSegment open_segment(int type, double t, const CurvePoint& sample, double arc) {
    LineSegment segment;
    segment.type = type;
    segment.u0 = arc;
    segment.s0 = t;
    segment.p0 = sample.point;
    segment.t0 = sample.first;
    return segment;
}

// The arc length at t from the stations around it, searching forward from `search`.
double arc_length_at(const std::vector<Station>& stations, std::size_t& search, double t) {
    while (search + 1 < stations.size() && stations[search].t + parameter_search < t) {
        ++search;
    }
    const std::size_t q = std::max<std::size_t>(search, 1);
    const double r = (t - stations[q - 1].t) / (stations[q].t - stations[q - 1].t);
    return (1 - r) * stations[q - 1].arc + r * stations[q].arc;
}

// The number of pieces: between consecutive breaks, one for every 61 degrees of turning begun; 0 when the
// turning cannot be divided.
int count_pieces(const std::vector<Station>& stations, int degree) {
    int count = 0;
    std::size_t previous_break = 0;
    for (std::size_t k = 1; k < stations.size(); ++k) {
        if (is_break(stations[k], degree)) {
            const int pieces = pieces_between(stations[previous_break], stations[k]);
            if (pieces < 0 || count > std::numeric_limits<int>::max() - pieces) {
                return 0;
            }
            count += pieces;
            previous_break = k;
        }
    }
    return count;
}

// The segments between the breaks, cut at equal parameter steps; a division point where the curve cannot be
// evaluated joins its two pieces.
std::vector<LineSegment> cut_pieces(const NurbsView& curve, const std::vector<Station>& stations, int piece_count) {
    std::vector<LineSegment> segments;
    segments.reserve(static_cast<std::size_t>(piece_count));
    LineSegment segment = open_segment(curve.type, stations.front().t, stations.front().curve, 0.0);
    const Curvatures start = curvatures(stations.front().curve, curve.normal);
    segment.k0 = start.about_normal;
    segment.extra0 = start.across;
    std::size_t from = 0;
    for (std::size_t to = 1; to < stations.size(); ++to) {
        if (!is_break(stations[to], curve.degree)) {
            continue;
        }
        const int pieces = pieces_between(stations[from], stations[to]);
        std::size_t search = from;
        for (int j = 1; j <= pieces && static_cast<int>(segments.size()) + 1 < piece_count; ++j) {
            const double fraction = static_cast<double>(j) / pieces;
            const double t = (1 - fraction) * stations[from].t + fraction * stations[to].t;
            const auto sample = curves::evaluate(curve, t);
            if (!sample) {
                continue;
            }
            // At the break the curve may turn a corner: the piece ending there takes the derivatives of the curve
            // coming in, the next one those going out. Elsewhere the curve runs on smoothly.
            const bool at_break = j == pieces;
            const auto end = at_break ? curves::evaluate_from_below(curve, t) : sample;
            if (!end) {
                continue;
            }
            const double arc = arc_length_at(stations, search, t);
            close_segment(segment, t, *end, arc, curve.normal);
            segments.push_back(segment);
            const LineSegment& closed = segments.back();
            const Curvatures next_start =
                at_break ? curvatures(*sample, curve.normal) : Curvatures{closed.k1, closed.extra1};
            segment = open_segment(curve.type, t, *sample, arc);
            segment.k0 = next_start.about_normal;
            segment.extra0 = next_start.across;
        }
        from = to;
    }
    const Station& last = stations.back();
    close_segment(segment, last.t, last.curve, last.arc, curve.normal);
    segments.push_back(segment);
    return segments;
}

}  // namespace

namespace curves {

ArcLengthDivision divide_by_arc_length(const NurbsView& curve) {
    ArcLengthDivision division;
    const auto rule = CINTGW(gauss_points(curve.degree), quadrature_type::gauss_unit);
    if (!rule) {
        return division;
    }
    auto stations = sample_stations(curve, *rule);
    if (!stations) {
        return division;
    }
    division.length = stations->back().arc;
    // A length beyond the largest number measures nothing.
    if (stations->size() < 2 || !std::isfinite(*division.length)) {
        return division;
    }
    clear_smooth_knots(*stations, curve.degree);
    const int piece_count = count_pieces(*stations, curve.degree);
    if (piece_count == 0) {
        return division;
    }
    division.segments = cut_pieces(curve, *stations, piece_count);
    division.status = GeoStatus::ok;
    return division;
}

}  // namespace curves

SegmentSetUp QDB_GEO_GLN_SETUPSEGMENTS(Line& line) {
    const auto view = curves::nurbs_view(line);
    if (!view) {
        return {};
    }
    curves::ArcLengthDivision division = curves::divide_by_arc_length(*view);
    if (division.status == GeoStatus::ok) {
        line.geo = std::move(division.segments);
    }
    return {division.status, division.length};
}

}  // namespace qvx::geo
