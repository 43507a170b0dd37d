/*
 * Prints a begin and an end line around a scope, with the elapsed wall-clock seconds in the
 * latter.
 */
#include "progress_scope.h"

#include <chrono>

namespace qdb_to_model {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
constexpr double ticks_per_second = 10'000'000.0;

std::int64_t now() {
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

ProgressScope::ProgressScope(std::string name, bool enabled, std::ostream& out)
    : name_(std::move(name)), enabled_(enabled), out_(out) {
    if (enabled_) {
        start_ = now();
        out_ << "Begin of " << name_ << std::endl;
    }
}

ProgressScope::~ProgressScope() {
    // A disabled scope has not read the clock; its start_ is still 0.
    if (enabled_) {
        // A difference of 25,000,000 ticks prints as 2.5 s.
        out_ << "End   of " << name_ << " (" << static_cast<double>(now() - start_) / ticks_per_second << " s)"
             << std::endl;
    }
}

}  // namespace qdb_to_model
