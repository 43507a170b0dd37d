// The completion of one alignment element.

#include "qvx/geo/evaluation/alignment_derivation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "qvx/geo/builders/alignment_elements.h"
#include "qvx/geo/evaluation/alignment_planes.h"
#include "qvx/geo/numeric/transition_curves.h"

namespace qvx::geo {
namespace {

namespace given = alignment_given;
namespace status_bit = derivation_status;

// Limits of the derivation, in single precision where the suite's programs compare with such values.
constexpr int newton_steps = 30;
constexpr double newton_tolerance = 1e-4f;  ///< tangent-length misfit that ends the Newton steps
constexpr double tangent_misfit = 0.001;    ///< a larger misfit of the tangent intersection does not fit
constexpr double direction_misfit = 1e-4;   ///< nor a larger 1 - cos of the end tangent's deviation
constexpr double shortest_part = 1e-4;      ///< below this no part's end direction is compared
constexpr double largest_turning = 3.1f;
constexpr double parallel_limit = 0.00017f;  ///< |sin| of the angle between the tangents of a curve
constexpr double longest_transition_ratio = 2.5;
constexpr double negative_length = -1e-14;
constexpr double relative_arc_floor = 1e-14;

/// |value| with the sign of `sign`.
double with_sign(double value, double sign) {
    return std::copysign(std::abs(value), sign);
}

double plane_cross(const Vec3& a, const Vec3& b) {
    return a.x * b.y - a.y * b.x;
}

double plane_distance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class Derivation {
  public:
    /// `point_tolerance`: how far the tangents may meet from the given main point.
    Derivation(const CGAXD_ATB& before, CGAXD_ATB& element, double point_tolerance)
        : p_(before), e_(element), point_tolerance_(point_tolerance) {}

    ElementDerivation run() {
        start_ = p_.point + p_.start_offset * p_.direction;
        const bool done = std::hypot(e_.arc_radius, e_.start_radius, e_.end_radius) == 0 ? straight() : curved();
        if (done) {
            tail();
        }
        return {breakpoints_, status_};
    }

  private:
    bool given(int bit) const { return (e_.options & bit) != 0; }

    /// Stops the derivation with `bit`.
    bool stop(int bit) {
        status_ |= bit;
        return false;
    }

    void set_end_station() {
        if (!given(given::station)) {
            e_.station = p_.station + e_.length;
        }
    }

    bool full_element() const { return k_ != ka_ && k_ != ke_ && k_ != 0; }

    bool straight() {
        straight_ = true;
        if (given(given::length)) {
            if (!given(given::direction)) {
                e_.direction = p_.direction;
            }
            if (!given(given::point)) {
                e_.point = start_;
            }
        } else {
            if (!given(given::point)) {
                return stop(status_bit::underdetermined);
            }
            e_.length = length(e_.point - start_);
            if (!given(given::direction) && e_.length > 0) {
                e_.direction = (e_.point - start_) / e_.length;
            }
        }
        e_.straight_length = e_.length;
        e_.entry_transition_length = e_.arc_length = e_.exit_transition_length = 0;
        k_ = ke_ = ka_ = 0;
        return true;
    }

    bool curved() {
        if (given(given::direction)) {
            take_turning_from_direction();
        } else if (!given(given::length) && !plain_arc_length()) {
            return false;
        }
        set_curvatures();
        return given(given::length) ? length_given() : length_not_given();
    }

    /// The turning between the two directions; all three radii take its sense.
    void take_turning_from_direction() {
        const double size = length(e_.direction);
        if (size > 0) {
            e_.direction = e_.direction / size;
            tau_ = std::atan2(plane_cross(p_.direction, e_.direction), dot(p_.direction, e_.direction));
        }
        const double sense = tau_ < 0 ? -1 : 1;
        e_.arc_radius = sense * std::abs(e_.arc_radius);
        e_.start_radius = sense * std::abs(e_.start_radius);
        e_.end_radius = sense * std::abs(e_.end_radius);
        e_.deflection = tau_;
    }

    /// Without length and direction only a plain arc has a length, from the distance to its main point;
    /// the derivation still ends with `underdetermined`.
    bool plain_arc_length() {
        if (e_.start_radius != e_.arc_radius || e_.end_radius != e_.arc_radius) {
            return stop(status_bit::underdetermined);
        }
        const double distance = length(e_.point - start_);
        e_.tangent_before = e_.start_offset = distance;
        const double radius = e_.arc_radius;
        e_.length = std::abs(radius * 2 * std::atan2(with_sign(distance, radius), std::abs(radius)));
        return true;
    }

    void set_curvatures() {
        ka_ = curvature_of(e_.start_radius);
        ke_ = curvature_of(e_.end_radius);
        if (ka_ * ke_ < 0) {
            e_.arc_radius = 0;
        }
        k_ = curvature_of(e_.arc_radius);
        e_.entry_parameter = e_.exit_parameter = 0;
        if (given(given::transition_lengths)) {
            if (k_ != ka_) {
                e_.entry_parameter = with_sign(std::sqrt(e_.entry_transition_length / std::abs(k_ - ka_)), k_ - ka_);
            }
            if (k_ != ke_) {
                e_.exit_parameter = with_sign(std::sqrt(e_.exit_transition_length / std::abs(ke_ - k_)), ke_ - k_);
            }
            e_.straight_length = 0;
        } else {
            e_.straight_length = e_.entry_transition_length = e_.arc_length = e_.exit_transition_length = 0;
        }
    }

    /// The square of the common parameter of both transitions of a full element of length L that turns it by
    /// tau. Transitions whose laws average the end curvatures turn as clothoids, linearly in it:
    /// A² = s (L k - tau) / D with s = 2 sign(k) and D = 2 k (k - kA - kE) + kA² + kE² = (k - kA)² + (k - kE)²,
    /// which is positive for a full element. Other kinds are solved for their own turning. Negative where no
    /// parameter turns the element by tau.
    double full_parameter_square() const {
        if (turns_as_clothoids()) {
            const double d = 2 * k_ * (k_ - ka_ - ke_) + ka_ * ka_ + ke_ * ke_;
            const double s = k_ < 0 ? -2 : 2;
            return s * (e_.length * k_ - tau_) / d;
        }
        return own_parameter_square();
    }

    /// How far a full element of length L turns when both transitions have the parameter square `square`.
    double full_turning(double square) const {
        const double entry = std::abs(k_ - ka_) * square;
        const double exit = std::abs(k_ - ke_) * square;
        return k_ * (e_.length - entry - exit) + ((ka_ + k_) * entry + (ke_ + k_) * exit) / 2 -
               turning_short_of_clothoids(entry, exit);
    }

    /// The parameter square at which a full element whose transitions do not turn as clothoids turns by tau,
    /// found by bisection between no transitions (the most turning) and no arc (the least); -1 where tau lies
    /// outside, as a clothoid's square would be negative or leave the arc a negative length.
    double own_parameter_square() const {
        constexpr int bisections = 200;
        const double sense = k_ < 0 ? -1 : 1;
        const auto excess = [&](double square) { return sense * (full_turning(square) - tau_); };
        double low = 0;
        double high = e_.length / (std::abs(k_ - ka_) + std::abs(k_ - ke_));
        if (excess(low) < 0 || excess(high) > 0) {
            return -1;
        }
        for (int step = 0; step < bisections && high - low > low * std::numeric_limits<double>::epsilon(); ++step) {
            const double middle = (low + high) / 2;
            (excess(middle) < 0 ? high : low) = middle;
        }
        return (low + high) / 2;
    }

    void set_full_parameters(double square) {
        const double parameter = std::sqrt(std::max(square, 0.0));
        e_.entry_parameter = with_sign(parameter, k_ - ka_);
        e_.exit_parameter = with_sign(parameter, ke_ - k_);
    }

    bool length_given() {
        if (given(given::transition_lengths)) {
            return true;
        }
        if (full_element()) {
            if (!given(given::direction)) {
                return stop(status_bit::direction_missing);
            }
            const double square = full_parameter_square();
            if (square < 0) {
                return stop(status_bit::impossible);
            }
            set_full_parameters(square);
            return true;
        }
        const double square = ka_ == ke_ ? 0 : std::abs(e_.length / (ke_ - ka_));
        e_.entry_parameter = e_.exit_parameter = with_sign(std::sqrt(square), ke_ - ka_);
        return true;
    }

    bool length_not_given() {
        if (!given(given::direction)) {
            return stop(status_bit::underdetermined);
        }
        if (given(given::transition_lengths)) {
            if (k_ == 0) {
                return stop(status_bit::impossible);
            }
            const double a1 = e_.entry_parameter;
            const double a2 = e_.exit_parameter;
            const double entry = std::abs(k_ - ka_) * a1 * a1;
            const double exit = std::abs(ke_ - k_) * a2 * a2;
            e_.length =
                (tau_ - (k_ * k_ - ka_ * ka_) / 2 * a1 * std::abs(a1) - (ke_ * ke_ - k_ * k_) / 2 * a2 * std::abs(a2)) /
                    k_ +
                entry + exit + turning_short_of_clothoids(entry, exit) / k_;
            return true;
        }
        if (!full_element()) {
            // A cubic parabola turns by the arctangent of a clothoid's turning, which must then be the tangent of
            // tau; beyond a quarter turn none is.
            const bool parabola = e_.transition_kind == transition_kind::cubic_parabola;
            if (parabola && std::abs(tau_) >= std::numbers::pi / 2) {
                return stop(status_bit::impossible);
            }
            const double turning = parabola ? std::tan(tau_) : tau_;
            // The direction gave all radii the sense of the turning, so kA + kE is 0 only for a full element.
            e_.length = 2 * std::abs(turning / (ka_ + ke_));
            if (ka_ != ke_) {
                e_.entry_parameter = e_.exit_parameter =
                    with_sign(std::sqrt(std::abs(2 * turning / (ke_ * ke_ - ka_ * ka_))), ke_ - ka_);
            }
            return true;
        }
        if (tau_ == 0) {
            return stop(status_bit::impossible);
        }
        fit_between_tangents();
        return true;
    }

    /// Newton steps on the length that make the tangent intersection fall on the given main point; the
    /// derivative of a tangent length by the length of an arc is tan(tau / 2) / tau.
    void fit_between_tangents() {
        fitted_ = true;
        e_.length = tau_ / k_;
        const double newton_factor = std::abs(tau_ / std::tan(tau_ / 2));
        const int status_before = status_;
        for (int step = 0; step < newton_steps; ++step) {
            status_ = status_before;
            set_end_station();
            set_full_parameters(full_parameter_square());
            EVAL_LENGTH();
            EVAL_ENDP();
            e_.length = std::max(tau_ / k_, e_.length - newton_factor * dev0_);
            if (std::abs(dev0_) < newton_tolerance) {
                break;
            }
        }
    }

    void tail() {
        set_end_station();
        EVAL_LENGTH();
        if (!EVAL_ENDP()) {
            return;
        }
        if (std::abs(dev0_) > tangent_misfit) {
            if (dev0_ > 0 || !given(given::point)) {
                status_ |= status_bit::misfit;
            } else if (fitted_) {
                // The transitions cannot grow far enough to reach a main point this far away.
                status_ |= status_bit::impossible;
            } else {
                insert_lead_in();
            }
        }
        if (std::abs(dev1_) > direction_misfit) {
            status_ |= status_bit::misfit;
        }
        if (misses_given_point()) {
            status_ |= status_bit::misfit;
        }
    }

    /// Whether the element, as walked from the end of the element before, leaves its tangents meeting away from
    /// the given main point, so that the element after it would start away from this one's end. The balance of
    /// tangent lengths only compares distances: a main point off the incoming tangent, as a straight's end point
    /// off the heading it continues, balances as well as one on it.
    bool misses_given_point() const {
        if (!given(given::point) || (status_ & status_bit::impossible) != 0) {
            return false;
        }
        const Vec3 reached = p_.point + (p_.start_offset + e_.tangent_before) * p_.direction;
        return plane_distance(reached, e_.point) > point_tolerance_;
    }

    /// The given main point lies further away than the element needs: a straight of the missing length
    /// goes in front of it.
    void insert_lead_in() {
        e_.straight_length = -dev0_;
        e_.length -= dev0_;
        e_.tangent_before -= dev0_;
        set_end_station();
        EVAL_LENGTH();
    }

    /// The part lengths from the parameters and the length, and the breakpoint stations.
    void EVAL_LENGTH() {
        const double total = e_.length;
        if (total < negative_length) {
            status_ |= status_bit::impossible;
            return;
        }
        e_.entry_transition_length = transition_length(e_.entry_parameter, k_ - ka_);
        e_.exit_transition_length = transition_length(e_.exit_parameter, k_ - ke_);
        double arc = total - e_.straight_length - e_.entry_transition_length - e_.exit_transition_length;
        if (std::abs(arc) < total * relative_arc_floor) {
            arc = 0;
        }
        if (arc < 0) {
            status_ |= status_bit::impossible;
            e_.arc_length = 0;
            return;
        }
        e_.arc_length = arc;
        set_breakpoints();
    }

    double transition_length(double parameter, double curvature_change) {
        if (parameter == 0) {
            return 0;
        }
        const double part = std::abs(curvature_change) * parameter * parameter;
        if (part / std::abs(parameter) > longest_transition_ratio) {
            status_ |= status_bit::long_transition;
        }
        return part;
    }

    void set_breakpoints() {
        const double s0 = p_.station;
        const double s1 = e_.station;
        const double total = e_.length;
        auto at = [&](double fraction) { return (1 - fraction) * s0 + fraction * s1; };
        breakpoints_[0] = s0;
        breakpoints_[4] = s1;
        breakpoints_[1] = e_.straight_length != 0 ? at(e_.straight_length / total) : s0;
        breakpoints_[2] = e_.start_radius == e_.arc_radius
                              ? breakpoints_[1]
                              : at((e_.straight_length + e_.entry_transition_length) / total);
        const double exit_fraction = e_.exit_transition_length / total;
        breakpoints_[3] = e_.end_radius == e_.arc_radius ? s1 : (1 - exit_fraction) * s1 + exit_fraction * s0;
    }

    /// Whether the element's transitions turn it as far as clothoids of their lengths: the kinds whose curvature
    /// law averages the end curvatures.
    bool turns_as_clothoids() const {
        const int kind = e_.transition_kind;
        return kind == transition_kind::clothoid || kind == transition_kind::bloss ||
               kind == transition_kind::sine_wave || kind == transition_kind::cosine;
    }

    /// How much less the element's transitions of these lengths turn its direction than clothoids would: the
    /// kinds whose curvature law averages the end curvatures turn as far; a cubic parabola turns by the
    /// arctangent of that turning, and the straight kind (or an unknown one) not at all.
    double turning_short_of_clothoids(double entry_length, double exit_length) const {
        if (turns_as_clothoids()) {
            return 0;
        }
        const int kind = e_.transition_kind;
        auto shortfall = [kind](double from, double to, double length) {
            const double clothoid = (from + to) / 2 * length;
            return length == 0 ? 0 : clothoid - transition_direction_change(length, kind, {from, to, length});
        };
        return shortfall(ka_, k_, entry_length) + shortfall(k_, ke_, exit_length);
    }

    /// The end direction, the tangent intersection and the misfits there; false when the element turns too
    /// far, which ends the derivation.
    bool EVAL_ENDP() {
        if (!given(given::direction)) {
            tau_ = k_ * e_.arc_length +
                   ((ka_ + k_) * e_.entry_transition_length + (ke_ + k_) * e_.exit_transition_length) / 2 -
                   turning_short_of_clothoids(e_.entry_transition_length, e_.exit_transition_length);
            e_.deflection = tau_;
            if (std::abs(tau_) > largest_turning) {
                return stop(status_bit::impossible);
            }
        }
        const ElementPoint end = QDB_GEO_GAXD_EVAL0(p_, e_, e_.station);
        if (!given(given::direction)) {
            e_.direction = {end.direction.x, end.direction.y, 0};
            dev1_ = 0;
        } else {
            const double longest = std::max({e_.entry_transition_length, e_.arc_length, e_.exit_transition_length});
            dev1_ = longest >= shortest_part ? 1 - (end.direction.x * e_.direction.x + end.direction.y * e_.direction.y)
                                             : 0;
        }
        double along_before = 0;
        double along_after = 0;
        const double crossing = plane_cross(p_.direction, e_.direction);
        if (straight_) {
            along_before = p_.start_offset + e_.straight_length;
        } else if (std::abs(crossing) <= parallel_limit) {
            status_ |= status_bit::impossible;
        } else {
            const double du = end.position.x - p_.point.x;
            const double dv = end.position.y - p_.point.y;
            along_before = (e_.direction.y * du - e_.direction.x * dv) / crossing;
            along_after = (p_.direction.x * dv - p_.direction.y * du) / crossing;
        }
        if (given(given::point)) {
            dev0_ = along_before - plane_distance(e_.point, p_.point);
        } else {
            dev0_ = 0;
            e_.point = p_.point + along_before * p_.direction;
        }
        e_.start_offset = along_after;
        e_.tangent_before = along_before - p_.start_offset;
        return true;
    }

    const CGAXD_ATB& p_;
    CGAXD_ATB& e_;
    double point_tolerance_;
    Vec3 start_;
    bool straight_ = false;
    bool fitted_ = false;
    double k_ = 0;
    double ka_ = 0;
    double ke_ = 0;
    double tau_ = 0;
    double dev0_ = 0;
    double dev1_ = 0;
    int status_ = 0;
    BreakpointStations breakpoints_{};
};

/// Whether every number of a completed element and its stations is finite.
template <class Stations>
bool all_finite(const CGAXD_ATB& element, const Stations& stations) {
    return has_finite_reals(element) &&
           std::all_of(stations.begin(), stations.end(), [](auto station) { return std::isfinite(station); });
}

ElementDerivation derived(const CGAXD_ATB& before, CGAXD_ATB& element, double point_tolerance) {
    ElementDerivation derivation = Derivation(before, element, point_tolerance).run();
    // A number given or derived that is not finite leaves no geometry to build, whatever else was found.
    if (!all_finite(element, derivation.breakpoints)) {
        derivation.status |= derivation_status::impossible;
    }
    return derivation;
}

/// How far the tangents may meet from the given main point of single-precision records: a point there is known only
/// to a few units of its last place, which far from the origin is more than the tolerance of double precision.
double single_precision_point_tolerance(const CGAXD_ATB& before, const CGAXD_ATB& element) {
    constexpr double rounding = 2 * std::numeric_limits<float>::epsilon();
    const double largest = std::max(
        {std::abs(before.point.x), std::abs(before.point.y), std::abs(element.point.x), std::abs(element.point.y)});
    return std::max(tangent_misfit, rounding * largest);
}

}  // namespace

ElementDerivation QDB_GEO_GAXD_NEWS(const CGAXD_ATB& before, CGAXD_ATB& element) {
    return derived(before, element, tangent_misfit);
}

ElementDerivation QDB_GEO_GAXG_NEWS(int plane_code, const CGAXD_ATB& before, CGAXD_ATB& element) {
    const CGAXD_ATB local_before = QDB_GEO_GAXA_ATB_G2L(plane_code, before);
    CONVERT_ATB_TO_LOCAL(plane_code, element);
    const ElementDerivation derivation = QDB_GEO_GAXD_NEWS(local_before, element);
    CONVERT_ATB_TO_GLOBAL(plane_code, element);
    return derivation;
}

ElementDerivationf QDB_GEO_GAXA_NEWS(const tagQDB_AXIS_ATB& before, tagQDB_AXIS_ATB& element) {
    const CGAXD_ATB wide_before = widened(before, before.record_type, before.options);
    CGAXD_ATB wide_element = widened(element, element.record_type, element.options);
    const ElementDerivation derivation =
        derived(wide_before, wide_element, single_precision_point_tolerance(wide_before, wide_element));
    narrow_into(wide_element, element);
    ElementDerivationf result;
    result.status = derivation.status;
    for (std::size_t index = 0; index < result.breakpoints.size(); ++index) {
        result.breakpoints[index] = static_cast<float>(derivation.breakpoints[index]);
    }
    // A number derived beyond the largest float is infinite in single precision: as for one that is not finite
    // in double precision, there is no geometry to build.
    if (!all_finite(widened(element, element.record_type, element.options), result.breakpoints)) {
        result.status |= derivation_status::impossible;
    }
    return result;
}

}  // namespace qvx::geo
