#pragma once

// The kernel's tolerances, its assertion hooks, three swaps and the text of an item identifier.
//
// The tolerances are process-wide state without a lock: a set call changes them for every later caller, and
// the kernel is called from one thread at a time. A routine that needs other tolerances for one computation
// sets them, computes and restores them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qvx::geo {

/// Bits of `KernelTolerances::explicitly_set`.
namespace tolerance_given {
inline constexpr int relative = 1;  ///< the last set call gave the relative tolerance
inline constexpr int length = 2;    ///< the last set call gave the length tolerance
}  // namespace tolerance_given

/// The kernel's tolerances as they stand.
struct KernelTolerances {
    double relative = 0.0001;       ///< dimensionless
    double length = 0.0001;         ///< in the model's length unit
    double angular = 0.034899f;     ///< the sine of the tolerated angle (about 2 degrees)
    double reference_length = 1.0;  ///< links the relative and the length tolerance
    int explicitly_set = 0;         ///< `tolerance_given` bits of the most recent set call
};

/// The tolerances in force.
const KernelTolerances& kernel_tolerances();

/// Puts back tolerances read earlier with `kernel_tolerances` (after a computation that needed others).
void restore_kernel_tolerances(const KernelTolerances& tolerances);

/// Sets the relative and the length tolerance and the reference length; each is taken only when it is
/// given, finite and greater than 1e-8 (compared in single precision), so zero, tiny, infinite or NaN values
/// count as absent.
/// The tolerances given are remembered (and replace what the previous call gave, also when none is).
/// With a reference length, the relative tolerance not given becomes length / reference and then the length
/// tolerance not given becomes relative x reference: so with a reference alone the length tolerance stays. A
/// reference length that would make either tolerance exceed the largest number of the setter's precision
/// counts as absent.
void QDB_GEOX_SET_TOL(std::optional<float> relative, std::optional<float> length,
                      std::optional<float> reference_length);

/// `QDB_GEOX_SET_TOL` in double precision, against the threshold 9.99999993922529e-9.
void QDB_GEOX_SET_DTOL(std::optional<double> relative, std::optional<double> length,
                       std::optional<double> reference_length);

/// Sets the angular tolerance to the sine of `angle` (radians, sine in single precision) when the angle is
/// finite and greater than 1e-5; otherwise to min(0.087156, relative tolerance), 0.087156 being the sine of 5
/// degrees. An angle of a right angle or more tolerates every direction: the tolerance is 1.
void QDB_GEOX_SET_ATOL(float angle);

/// The length tolerance: |length| x relative tolerance when the last set call gave the relative tolerance
/// alone and a length above 1e-10 is passed; otherwise the absolute length tolerance. In single precision.
/// A tolerance beyond the range of the result's precision gives the largest number of it (here and in
/// `QDB_GEOX_GET_DLTOL` and `QDB_GEOX_GET_STOL`).
float QDB_GEOX_GET_LTOL(std::optional<float> length = std::nullopt);

/// `QDB_GEOX_GET_LTOL` in double precision (length threshold 1.000000013351432e-10).
double QDB_GEOX_GET_DLTOL(std::optional<double> length = std::nullopt);

/// The relative tolerance, rounded to single precision.
float QDB_GEOX_GET_STOL();
/// The relative tolerance.
double QDB_GEOX_GET_DSTOL();
/// The angular tolerance (a sine), rounded to single precision.
float QDB_GEOX_GET_ATOL();
/// The angular tolerance (a sine).
double QDB_GEOX_GET_DATOL();

/// The hook the geometry routines call where they meet an inconsistent record: reports nothing and returns
/// `condition`, so the caller goes on along its own branch for a false one.
bool GEO_FASSERT(bool condition, std::string_view routine);

/// The hook for conditions that are noted and not acted on: reports nothing.
void GEO_ASSERT1(bool condition, std::string_view routine, std::string_view message);

/// A hook without arguments: does nothing.
void GEO_ASSERT2();

/// Exchanges two integers.
inline void QDB_GEOX_ISWAP(int& a, int& b) {
    std::swap(a, b);
}
/// Exchanges two single-precision reals.
inline void QDB_GEOX_RSWAP(float& a, float& b) {
    std::swap(a, b);
}
/// Exchanges two double-precision reals.
inline void QDB_GEOX_DSWAP(double& a, double& b) {
    std::swap(a, b);
}

/// An item identifier as exactly 8 characters for trace output: below 538976288 (four packed blanks) in
/// absolute value, its decimal digits right-aligned without a sign (0 gives "       0"; a number of nine
/// digits, which does not fit, gives eight asterisks); from there on a packed name: four blanks and its four
/// characters.
std::string QDB_GIDTXT(int identifier);

}  // namespace qvx::geo
