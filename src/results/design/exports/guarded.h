#pragma once

// What every forwarder of the C face does with an exception: nothing thrown leaves it.

namespace qvx::d::exports {

/// Runs `call` and answers its result, or `failed` when it throws.
template <class Call>
auto guarded(Call&& call, decltype(call()) failed) noexcept {
    try {
        return call();
    } catch (...) {
        return failed;
    }
}

/// Runs `call`; what it throws is dropped.
template <class Call>
void guarded_void(Call&& call) noexcept {
    try {
        call();
    } catch (...) {
    }
}

}  // namespace qvx::d::exports
