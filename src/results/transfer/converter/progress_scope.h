#pragma once
// Timing lines around the converter's steps.

#include <cstdint>
#include <ostream>
#include <string>

namespace qdb_to_model {

/// Prints "Begin of <name>" when made and "End   of <name> (<seconds> s)" when left, also while an
/// exception passes; prints nothing when not enabled.
class ProgressScope {
  public:
    ProgressScope(std::string name, bool enabled, std::ostream& out);
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    ~ProgressScope();

  private:
    std::string name_;
    /// The system clock in 100-nanosecond ticks.
    std::int64_t start_ = 0;
    bool enabled_;
    std::ostream& out_;
};

}  // namespace qdb_to_model
