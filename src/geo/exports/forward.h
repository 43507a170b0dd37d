#pragma once

// What the exported forwarders share. They take every argument by address, read an absent optional
// argument from a null address, answer a logical true as -1, and let no exception pass.

#include <cstddef>
#include <new>
#include <optional>
#include <span>

#include "qvx/geo/numeric/vector.h"

#define QVX_GEO_API extern "C" __attribute__((visibility("default")))

namespace qvx::geo::exports {

/// The status the forwarders answer when memory ran out.
inline constexpr int allocation_failed_status = 128;

/// A count or extent that a caller passes as an integer; a negative one counts as none.
inline std::size_t count_of(int value) {
    return value > 0 ? static_cast<std::size_t>(value) : 0;
}

/// The descriptor of `length` entries at `descriptor`; none for a negative length.
inline std::span<const int> descriptor_of(const int* descriptor, const int* length) {
    return {descriptor, count_of(*length)};
}

/// A logical result as the exported routines give it: -1 (all bits set) for true, 0 for false.
constexpr int logical(bool value) {
    return value ? -1 : 0;
}

/// The value at `address`, or nothing for a null address.
template <class T>
std::optional<T> optional_argument(const T* address) {
    return address ? std::optional<T>(*address) : std::nullopt;
}

/// The tolerance at `address`; a missing one counts as 0, which the routines that need one above 0 refuse.
template <class Real>
Real given_tolerance(const Real* address) {
    return optional_argument(address).value_or(Real{0});
}

/// The vector at `address`, or nothing for a null address.
template <class Real>
std::optional<Vector3<Real>> optional_vector(const Real* address) {
    return address ? std::optional<Vector3<Real>>(load3(address)) : std::nullopt;
}

/// Writes `value` to `address` unless the caller passed none.
template <class T>
void store_optional(T* address, const T& value) {
    if (address) {
        *address = value;
    }
}

/// Runs `call`, which answers a status, and answers 128 when it runs out of memory (or throws otherwise).
template <class Call>
int guarded(Call&& call) noexcept {
    try {
        return call();
    } catch (...) {
        return allocation_failed_status;
    }
}

}  // namespace qvx::geo::exports
