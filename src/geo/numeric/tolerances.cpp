#include "qvx/geo/numeric/tolerances.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "qvx/q/text.h"

namespace qvx::geo {
namespace {

KernelTolerances tolerances;

// The sine of 5 degrees: the angular tolerance when the angle given is too small to use.
constexpr double five_degree_sine = 0.087156f;

// The smallest angle (radians) that sets the angular tolerance from its sine.
constexpr float smallest_angle = 1e-5f;

// From a right angle on every direction is tolerated: the sine would fall again and turn negative past pi.
constexpr float right_angle = std::numbers::pi_v<float> / 2;

// The packed word of four blanks: identifiers from here on are packed names.
constexpr std::int64_t first_packed_name = 538976288;

constexpr int identifier_width = 8;

// A value is taken when it is given, finite and above 1e-8 (compared in single precision).
bool usable(const std::optional<float>& value) {
    return value && *value > 1e-8f && std::isfinite(*value);
}
bool usable(const std::optional<double>& value) {
    return value && *value > double{1e-8f} && std::isfinite(*value);
}

template <class Real>
bool fits(double value) {
    return std::fabs(value) <= double{std::numeric_limits<Real>::max()};
}

// A tolerance in the caller's precision: a finite state beyond its range gives the largest number, not inf.
template <class Real>
Real narrowed(double value) {
    return static_cast<Real>(std::min(value, double{std::numeric_limits<Real>::max()}));
}

template <class Real>
void set_tolerances(std::optional<Real> relative, std::optional<Real> length, std::optional<Real> reference) {
    KernelTolerances updated = tolerances;
    int given = 0;
    if (usable(relative)) {
        updated.relative = *relative;
        given |= tolerance_given::relative;
    }
    if (usable(length)) {
        updated.length = *length;
        given |= tolerance_given::length;
    }
    updated.explicitly_set = given;
    if (usable(reference)) {
        KernelTolerances linked = updated;
        linked.reference_length = *reference;
        if ((given & tolerance_given::relative) == 0) {
            linked.relative = linked.length / linked.reference_length;
        }
        if ((given & tolerance_given::length) == 0) {
            linked.length = linked.relative * linked.reference_length;
        }
        // A tolerance derived beyond the largest number of the caller's precision would answer every
        // comparison alike: such a reference length counts as absent, as an infinite one does.
        if (fits<Real>(linked.relative) && fits<Real>(linked.length)) {
            updated = linked;
        }
    }
    tolerances = updated;
}

bool relative_alone() {
    return (tolerances.explicitly_set & tolerance_given::length) == 0 &&
           (tolerances.explicitly_set & tolerance_given::relative) != 0;
}

}  // namespace

const KernelTolerances& kernel_tolerances() {
    return tolerances;
}

void restore_kernel_tolerances(const KernelTolerances& saved) {
    tolerances = saved;
}

void QDB_GEOX_SET_TOL(std::optional<float> relative, std::optional<float> length,
                      std::optional<float> reference_length) {
    set_tolerances(relative, length, reference_length);
}

void QDB_GEOX_SET_DTOL(std::optional<double> relative, std::optional<double> length,
                       std::optional<double> reference_length) {
    set_tolerances(relative, length, reference_length);
}

void QDB_GEOX_SET_ATOL(float angle) {
    if (angle > smallest_angle && std::isfinite(angle)) {
        tolerances.angular = angle >= right_angle ? 1.0 : double{std::sin(angle)};
    } else {
        tolerances.angular = std::min(five_degree_sine, tolerances.relative);
    }
}

float QDB_GEOX_GET_LTOL(std::optional<float> length) {
    if (relative_alone() && length && *length > 1e-10f) {
        return narrowed<float>(std::fabs(double{*length}) * tolerances.relative);
    }
    return narrowed<float>(tolerances.length);
}

double QDB_GEOX_GET_DLTOL(std::optional<double> length) {
    if (relative_alone() && length && *length > double{1e-10f}) {
        return narrowed<double>(std::fabs(*length) * tolerances.relative);
    }
    return tolerances.length;
}

float QDB_GEOX_GET_STOL() {
    return narrowed<float>(tolerances.relative);
}
double QDB_GEOX_GET_DSTOL() {
    return tolerances.relative;
}
float QDB_GEOX_GET_ATOL() {
    return static_cast<float>(tolerances.angular);
}
double QDB_GEOX_GET_DATOL() {
    return tolerances.angular;
}

bool GEO_FASSERT(bool condition, std::string_view /*routine*/) {
    return condition;
}

void GEO_ASSERT1(bool /*condition*/, std::string_view /*routine*/, std::string_view /*message*/) {}

void GEO_ASSERT2() {}

std::string QDB_GIDTXT(int identifier) {
    std::int64_t magnitude = std::llabs(std::int64_t{identifier});
    if (magnitude >= first_packed_name) {
        return "    " + q::word_text(static_cast<q::Word>(identifier));
    }
    std::string text(identifier_width, ' ');
    int position = identifier_width;
    do {
        if (position == 0) {
            return std::string(identifier_width, '*');
        }
        text[static_cast<std::size_t>(--position)] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    return text;
}

}  // namespace qvx::geo
