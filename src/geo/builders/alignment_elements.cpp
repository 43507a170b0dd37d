// One alignment element at one station.

#include "qvx/geo/builders/alignment_elements.h"

#include <algorithm>
#include <cmath>

#include "qvx/geo/evaluation/alignment_planes.h"
#include "qvx/geo/numeric/transition_curves.h"

namespace qvx::geo {
namespace {

/// Relative tolerance of the part boundaries, in single precision.
constexpr double boundary_tolerance = 1e-10f;

/// Which part a station on a part boundary belongs to.
enum class Side {
    following,  ///< the part that starts there
    ending,     ///< the part that ends there
};

Vec2 in_plane(const Vec3& vector) {
    return {vector.x, vector.y};
}

/// Walks an element part by part, keeping the position, the direction and the distance still to go.
class ElementWalk {
  public:
    // The walk starts from the point and direction of `from`, while the lengths, radii and
    // transition kind all come from `to`. Both records must outlive the walk, since `to` is held
    // by reference.
    ElementWalk(const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to, double station, Side side)
        : to_(to), side_(side) {
        // Stations are scaled to the element's length, as the two may differ: stations 100 to 200
        // with length 110 put station 150 at 55 along the element. A span of zero or less leaves
        // nothing to walk, which also avoids dividing by zero.
        const double span = to.station - from.station;
        remaining_ = span > 0 ? to.length * (station - from.station) / span : 0;
        before_element_ = station < from.station - boundary_tolerance * span;
        tolerance_ = boundary_tolerance * to.length;
        result_.direction = in_plane(from.direction);
        result_.position = {from.point.x + from.start_offset * result_.direction.x,
                            from.point.y + from.start_offset * result_.direction.y};
    }

    // Each part starts where the previous one left position and direction, so the order straight,
    // entry transition, arc, exit transition is fixed. With lengths 20, 30 and 50 and 60 to go,
    // the straight leaves 40, the transition 10, and the arc stops after 10.
    ElementPoint run() {
        const double start_curvature = curvature_of(to_.start_radius);
        const double end_curvature = curvature_of(to_.end_radius);
        const double arc_curvature = curvature_of(to_.arc_radius);
        // A station before the element enters here even without a straight: the distance is
        // negative, so the point moves backwards along the start direction.
        if ((to_.straight_length > 0 || before_element_) && straight(to_.straight_length)) {
            return result_;
        }
        if (to_.entry_transition_length > 0 &&
            transition(start_curvature, arc_curvature, to_.entry_transition_length)) {
            return result_;
        }
        if (to_.arc_length > 0 && arc(arc_curvature, to_.arc_length)) {
            return result_;
        }
        if (to_.exit_transition_length > 0 && transition(arc_curvature, end_curvature, to_.exit_transition_length)) {
            return result_;
        }
        // Past the last part the point runs on along the final tangent, and belongs to no part.
        // With Side::following this is also where a station at the very end arrives, if the parts
        // add up to the length.
        advance(remaining_);
        result_.part = {};
        result_.transition_distance.reset();
        return result_;
    }

  private:
    void advance(double distance) {
        result_.position.x += distance * result_.direction.x;
        result_.position.y += distance * result_.direction.y;
    }

    /// Leaves the part just walked: whether the station lies in it.
    bool finish_part(double part_length) {
        remaining_ -= part_length;
        // For a station exactly on the boundary the remainder is 0: `following` goes on to the
        // next part, `ending` stops in this one. The tolerance gives the same answer when rounding
        // leaves the remainder slightly off 0.
        return side_ == Side::following ? remaining_ < -tolerance_ : remaining_ < tolerance_;
    }

    bool straight(double part_length) {
        advance(std::min(remaining_, part_length));
        result_.transition_distance.reset();
        result_.part = {0, 0, 0, part_length};
        return finish_part(part_length);
    }

    bool transition(double start_curvature, double end_curvature, double part_length) {
        const double distance = std::min(remaining_, part_length);
        result_.transition_distance = distance;
        const Vec2 tangent = result_.direction;
        // The curve is evaluated from its own start, with the heading passed both as an angle and
        // as a vector. When the whole part is walked, the result is the start of the next part.
        const TransitionPoint end =
            QDB_GEOX_EVAL_TRANS(to_.transition_kind, 0, distance, std::atan2(tangent.y, tangent.x),
                                {start_curvature, end_curvature, part_length}, result_.position, tangent);
        result_.position = end.position;
        result_.direction = end.tangent;
        result_.part = {end.curvature, start_curvature, end_curvature, part_length};
        return finish_part(part_length);
    }

    /// The arc turns by phi: the position moves by R (sin phi T + (1 - cos phi) N), N the left normal of T.
    /// An arc of radius 0 is walked as a straight.
    bool arc(double curvature, double part_length) {
        const double distance = std::min(remaining_, part_length);
        if (curvature == 0) {
            advance(distance);
        } else {
            const double radius = to_.arc_radius;
            const double phi = distance * curvature;
            const double sine = std::sin(phi);
            const double half_sine = std::sin(phi / 2);
            // 1 - cos phi is taken as 2 sin²(phi / 2), because for a tiny phi the cosine rounds to
            // 1 and the sideways shift would be lost.
            const double one_less_cosine = 2 * half_sine * half_sine;
            // A copy of the starting tangent, since both position and direction are worked out
            // from it. With radius 100, curvature 0.01, t = (1, 0) and a distance of 157.08, phi
            // is a quarter turn: the position moves by (100, 100) and the direction becomes (0,
            // 1).
            const Vec2 t = result_.direction;
            result_.position.x += radius * (sine * t.x - one_less_cosine * t.y);
            result_.position.y += radius * (sine * t.y + one_less_cosine * t.x);
            const double cosine = std::cos(phi);
            result_.direction = {t.x * cosine - t.y * sine, t.y * cosine + t.x * sine};
        }
        result_.part = {curvature, curvature, curvature, part_length};
        // Clears the distance left by an entry transition, so that it is set only when the station
        // lies in a transition.
        result_.transition_distance.reset();
        return finish_part(part_length);
    }

    const tagQDB_GAXD_ATB& to_;
    Side side_;
    // Counted in element length, not in stations; it turns negative once the station lies within a
    // part already walked.
    double remaining_ = 0;
    bool before_element_ = false;
    double tolerance_ = 0;
    ElementPoint result_;
};

}  // namespace

ElementPoint QDB_GEO_GAXD_EVAL0(const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to, double station) {
    return ElementWalk(from, to, station, Side::following).run();
}

// Differs from QDB_GEO_GAXD_EVAL0 only on part boundaries, where the part, its curvature and the
// transition distance are those of the part that ends there.
ElementPoint QDB_GEO_GAXD_EVAL_ATB(const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to, double station) {
    return ElementWalk(from, to, station, Side::ending).run();
}

// The walk itself runs in double precision; only the finished result is narrowed to float.
ElementPointf QDB_GEO_GAXA_EVAL0(const tagQDB_AXIS_ATB& from, const tagQDB_AXIS_ATB& to, float station) {
    const ElementPoint point = QDB_GEO_GAXD_EVAL0(widened(from, alignment_record::main_point, 0),
                                                  widened(to, alignment_record::main_point, 0), station);
    auto narrow = [](double value) { return static_cast<float>(value); };
    ElementPointf result{{narrow(point.position.x), narrow(point.position.y)},
                         {narrow(point.direction.x), narrow(point.direction.y)},
                         {narrow(point.part.curvature), narrow(point.part.part_start_curvature),
                          narrow(point.part.part_end_curvature), narrow(point.part.part_length)},
                         std::nullopt};
    if (point.transition_distance) {
        result.transition_distance = narrow(*point.transition_distance);
    }
    return result;
}

// Both records are taken into the plane's local coordinates, walked there, and the position and
// direction brought back. Station, part and transition distance pass through unchanged.
ElementPoint3 QDB_GEO_GAXG_EVAL0(int plane_code, const tagQDB_GAXD_ATB& from, const tagQDB_GAXD_ATB& to,
                                 double station) {
    const ElementPoint point =
        QDB_GEO_GAXD_EVAL0(QDB_GEO_GAXA_ATB_G2L(plane_code, from), QDB_GEO_GAXA_ATB_G2L(plane_code, to), station);
    return {QDB_GEO_GAXA_VEC_L2G(plane_code, point.position), QDB_GEO_GAXA_VEC_L2G(plane_code, point.direction),
            point.part, point.transition_distance};
}

}  // namespace qvx::geo
