#pragma once

// One march along the curve where two areas meet, shared by the files of its steps: the stepping itself, the
// points it settles onto both areas, the edges of the rectangles it ends at, and the corners it turns at.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "area_march.h"
#include "qvx/geo/evaluation/area_evaluation.h"

namespace qvx::geo::meeting {

/// The status of the march's derivative.
enum class MarchStatus { ok = 0, parallel = 1, failed = -1 };

// The march meets the areas extended beyond their rectangles: a curve may run beyond an edge within the
// tolerance and come back, and an area clamped to its edge there let the march slide along that edge, off the
// other area, until another parameter passed its bound.
inline const Options marched_options(Options::extend);

/// The derivative of the four parameters by arc length along the intersection curve, in direction `sign`.
class MarchDerivative {
  public:
    MarchDerivative(const Area& area1, const Area& area2, double parallel_tolerance)
        : area1_(area1), area2_(area2), parallel_tolerance_(parallel_tolerance) {}

    void start(double sign) {
        sign_ = sign;
        status_ = MarchStatus::ok;
    }
    MarchStatus status() const { return status_; }

    void operator()(double t, std::span<const double> x, std::span<double> dx);

  private:
    const Area& area1_;
    const Area& area2_;
    double parallel_tolerance_;
    double sign_ = 0;
    MarchStatus status_ = MarchStatus::ok;
};

/// One march from a seed: both directions, with what they met on the way.
class March {
  public:
    March(const Area& area1, const Area& area2, const RectanglePair& bounds, double step, double tolerance);

    /// Whether the areas touch about the seed: a direction ended before its first point, the normals parallel.
    bool touched() const { return touched_; }

    /// The curve; none when a direction ran out of steps before it ended, or a step of it leapt farther in
    /// space than the curve's length it integrated.
    std::optional<MarchedCurve> run(const State& seed, const Vec3& seed_point, const Vec3& seed_tangent);

  private:
    // Drops the point next to an end where the span to the end is much shorter than the span before it: an
    // edge crossed just past the last marched point, or a seed just beside an edge. The cubic through the
    // points gives each point the mean speed of its two spans, and in a span that short it overshot the end
    // and came back, so that the line ran on past where the curve leaves the rectangle.
    static void without_short_end_spans(std::vector<std::pair<Vec3, Vec3>>& marched);

    /// The points of one direction, in marching order. A curve that comes back to the line's start ends there.
    std::vector<std::pair<Vec3, Vec3>> direction(const State& seed, double sign);

    // The first step from `seed`: the march's step, or less where the curve bends so much there that the step
    // would go round it, so that its tangent comes back unseen: a plane 5e-3 into a sphere of radius 5000 cuts
    // a circle 44 long, where the sphere's size gives a step of 88.
    double first_step(const State& seed) const;

    // Whether `point` lies back at the line's start, the curve having gone `farthest` from it: within the step
    // just taken, so that the last span, to the start, is no longer than the others.
    bool back_at_start(const Vec3& point, double farthest, double step) const;

    // The step that keeps the chord of a step within a tenth of the length tolerance of the curve, where a
    // step of `step` turned the tangent from `from` to `to`: the bow of an arc of length h turning by an angle
    // a is about h a / 8, and a grows with h. Where `step` keeps it, the answer is at least `step` (at most
    // twice it), so that the step grows back after a bend; it never falls below a thousandth of the march's
    // step. The march's step alone would bow by more than the tolerance on a curve of a large model, whose
    // length tolerance does not grow with it.
    double step_within_sag(double step, const Vec3& from, const Vec3& to) const;

    /// The midpoint of both areas' points at `x` and the curve's tangent there.
    std::pair<Vec3, Vec3> curve_point(const State& x) const;

    /// Whether a normal of either area vanishes at `x`.
    bool vanishes_at(const State& x) const;

    /// Whether the evaluator took a derivative that vanished from beside the place: a NURBS edge drawn into a point.
    static bool repaired(int code) { return (code & (area_code::repaired_du | area_code::repaired_dv)) != 0; }

    // The curve beyond `from`, heading along `heading` past a point where a normal vanishes: the feet of a point
    // ahead on both areas, settled onto both, and the march's sense there along n2 x n1. The point lies
    // `reach` ahead, or four, sixteen... times that up to the march's step, where the normal still vanishes
    // nearer (the steps shrink about a pole). None where the areas have no meeting ahead that goes on the same
    // way (a cone's apex, where a plane through it meets it in two lines at an angle).
    std::optional<std::pair<State, double>> past_vanishing_normal(const Vec3& from, const Vec3& heading,
                                                                  double reach) const;

    // The curve `reach` ahead of `from` along the unit `along`, as `past_vanishing_normal` takes it; none where
    // the feet there do not settle onto both areas within the rectangles, a normal vanishes there too, or the
    // curve there does not lie ahead and run on the same way.
    std::optional<std::pair<State, double>> meeting_ahead(const Vec3& from, const Vec3& along, double reach) const;

    /// Where the curve turns at a point where a normal vanishes: the states leading into the corner (the corner
    /// last), those leaving it along the other branch (the branch's point at the ring last), and the march's
    /// sense along n2 x n1 on that branch.
    struct Corner {
        std::vector<State> into;
        std::vector<State> out_of;
        double sense = 1;
        double ahead = 0;  ///< the cosine of the angle between the branch and the way the curve came on
    };

    // The other branch of the curve at a corner ahead of the state `last`, where the curve heading along
    // `heading` comes to a point at which one area's normal vanishes and does not go on the same way: a plane
    // or a cylinder along a cone's axis meets it in two generators at an angle at its apex. The branch is
    // sought on rings about `last` in the other area's tangent plane, from `corner_reach` length tolerances
    // across to `corner_steps` of the march's steps, where the offset of the other area from the first changes
    // its sign away from the way the curve came.
    // The corner is where the two branches meet. Points at shrinking distances from it on both branches keep
    // the cubic through them from rounding the corner off both areas. None where no branch leaves, where both
    // normals vanish there, or where a point does not settle onto both areas.
    std::optional<Corner> corner_beyond(const State& last, const Vec3& heading,
                                        const std::vector<Vec3>& came_along) const;

    // The corner of `corner_beyond` sought on the ring of radius `reach` about `centre` in the plane of the
    // unit vectors `e1` (the way on) and `normal` x `e1`.
    std::optional<Corner> corner_on_ring(const Area& round, const Area& flat, const State& last, const Vec3& centre,
                                         const Vec3& normal, const Vec3& e1, const Vec3& along, double reach,
                                         const std::vector<Vec3>& came_along) const;

    // The angles a corner's ring is sampled at, from one step before the way on (angle 0) round to it: evenly, and
    // `behind_subdivisions` times as finely within the way back's cone, where the other branch of a slender cone, or
    // of a plane nearly touching a cone, leaves a few degrees from the way the curve came, and both crossings would
    // fall between two samples.
    static std::vector<double> ring_angles();

    // Whether the branch of `corner` is the way the curve came, `came_along`: straight behind, and on the points
    // marched where they reach the ring of radius `reach` about `centre` (about a corner at the centre the way back
    // may lie on the ring's place). A branch leaving at a sharp angle from the way back, as the other generator of
    // a slender cone or of a plane through its apex at a slant does, lies straight behind too, but off the points
    // marched.
    bool is_way_back(const Corner& corner, const Vec3& centre, double reach, const std::vector<Vec3>& came_along) const;

    // The distance of `point` from the segment from `a` to `b`.
    static double distance_to_segment(const Vec3& point, const Vec3& a, const Vec3& b);

    // The corner of `corner_beyond` whose branch crosses the ring between the angles `low` and `high`, where
    // `offset` changes its sign; none where that crossing is the way the curve came or does not settle.
    template <typename Offset, typename Ring>
    std::optional<Corner> branch_between(double low, double high, const Offset& offset, const Ring& ring,
                                         const State& last, const Vec3& centre, const Vec3& along, double reach) const;

    // The point nearest to both lines, through `p` along the unit `a` and through `q` along the unit `b`: the
    // middle of their closest points, or `q` where they run parallel.
    static Vec3 nearest_between(const Vec3& p, const Vec3& a, const Vec3& q, const Vec3& b);

    // The parameters of the curve's point nearest to `near`: its feet on both areas, settled onto both. None
    // where a foot fails, the feet do not settle, the point lies outside the rectangles, or, with `gap`, it
    // settled farther than half that from `near` (the parameters race about a corner, and a point that slid
    // along the curve would put the line's points out of their order).
    std::optional<State> settled_near(const Vec3& near, std::optional<double> gap = std::nullopt) const;

    /// A parameter that left its range, and the bound it crossed.
    struct Exit {
        std::size_t parameter;
        double bound;
        bool beyond(const State& x, const RectanglePair& bounds) const {
            const bool high = bound == bounds[2 * parameter + 1];
            return high ? x[parameter] > bound : x[parameter] < bound;
        }
    };

    /// The first parameter of `x` that lies beyond its range at an edge that is no seam, however little.
    std::optional<Exit> outside_edge(const State& x) const;

    /// The first parameter of `x` that lies beyond its range by more than the tolerance, measured in space.
    std::optional<Exit> exit_of(const State& x) const;

    // Whether the area's point at `x`, extended beyond its rectangle, lies farther than the tolerance from its
    // point with parameter `k` on `bound`. A parameter's range need not be a length: a thousandth of the
    // parameter of a NURBS area over [0, 1] of radius 500 is 0.8 in space, and a curve leaving its edge by that
    // much and coming back was kept as grazing it. Where the area cannot be evaluated there, the parameter's own
    // overshoot decides.
    bool beyond_in_space(const State& x, std::size_t k, double bound) const;

    // Ends the direction where the curve last crossed the bound: on the chord between the last state within it
    // and the next, which may be several steps before the state that passed the tolerance, though not before
    // the state `from` (where the curve came across a seam). The points marched beyond the bound since are
    // dropped, so the curve neither runs outside the rectangle nor turns back; a stretch that only grazed the
    // bound before, within the tolerance, stays. The answer is the crossing's parameters.
    State end_on_bound(const Exit& exit, const std::vector<State>& states, std::size_t from,
                       std::vector<std::pair<Vec3, Vec3>>& marched) const;

    /// Whether both areas' points at `x` lie within the length tolerance of each other.
    bool on_both(const State& x) const;

    // Moves `x` back onto both areas, with parameter `held` kept where it is, where its points lie apart. The
    // march follows the curve's tangent only, and nothing else brings it back: a step the integrator had to
    // take at its floor (across a knot where a NURBS area's parameter speed changes much) left the points many
    // length tolerances apart, and every later point was marched beside the curve by as much. The chord between
    // two states is straight in the parameters only, so a crossing of a bound on it lies as far off. Where the
    // steps do not settle, `x` stays as it is.
    void back_onto_areas(State& x, std::optional<std::size_t> held = std::nullopt) const;

    /// The integrator's error tolerances: relative, and absolute as a share of the length tolerance.
    static constexpr double ode_relative_error = 1e-8;
    static constexpr double ode_absolute_share = 1e-3;
    /// A curve counts as closed once it has gone this many steps away from the line's start and comes back
    /// within one.
    static constexpr double closing_reach = 2;
    /// An end span shorter than this share of the span before it is joined to that span.
    static constexpr double short_end_share = 0.25;
    /// The most a chord between marched points may bow from the curve, in length tolerances, and the shortest
    /// step as a share of the march's step.
    static constexpr double sag_share = 0.1;
    static constexpr double shortest_share = 1e-3;
    /// The most tries of a direction's steps, retries included, a step it may take.
    static constexpr long most_tries_a_step = 16;
    /// The most the curve's tangent may turn, in radians, over the first step from a seed.
    static constexpr double first_turn = 0.25;
    /// The ring a corner's other branch is sought on: its smallest radius in length tolerances and its largest
    /// in the march's steps, the places on it and the halvings between two of them.
    static constexpr double corner_reach = 100;
    static constexpr double corner_steps = 8;
    static constexpr int corner_samples = 64;
    /// Each of those steps within the way back's cone is split into this many.
    static constexpr int behind_subdivisions = 16;
    static constexpr int corner_bisections = 30;
    /// The way the curve came crosses a corner's ring at least this near (a cosine) to straight behind.
    static constexpr double came_back = 0.9;
    /// A branch crossing a corner's ring within this share of its radius of the points marched is the way back: a
    /// fiftieth took the other generator of a plane nearly touching a slender cone, a degree from the way back, for it.
    static constexpr double way_back_share = 0.005;
    /// The points by a corner lie this much nearer to it each, down to this share of the length tolerance.
    static constexpr double corner_spacing = 4;
    static constexpr double nearest_corner_share = 0.1;
    /// The most corners a direction turns at.
    static constexpr int most_corners = 4;
    /// A step's chord shorter than this share of it went too far round the curve for the bow's test.
    static constexpr double shortest_chord_share = 0.5;

    const Area& area1_;
    const Area& area2_;
    const RectanglePair& bounds_;
    double step_;
    double tolerance_;
    MarchDerivative derivative_;
    std::pair<Vec3, Vec3> start_;  ///< the point and tangent where the line starts, which a closed curve ends at
    bool closed_ = false;
    bool cut_ = false;                    ///< a direction ran out of steps
    bool leapt_ = false;                  ///< a step leapt farther than the curve it followed
    double orientation_ = 1;              ///< the sign that turns n2 x n1 along the line in the current direction
    bool touched_ = false;                ///< a direction ended at once where the areas' normals turned parallel
    std::array<bool, unknowns> seams_{};  ///< the parameters whose rectangle's edges are one line in space
};

}  // namespace qvx::geo::meeting
