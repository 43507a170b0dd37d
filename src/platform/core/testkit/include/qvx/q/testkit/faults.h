#pragma once

#include <memory>

#include "qvx/q/database.h"

namespace qvx::q::testkit {

/// Which storage accesses of a database fail: the accesses of each kind are counted from the moment the plan is
/// installed, and every one from number `reads_before_failure` (or `writes_before_failure`) on fails, or only
/// the first `read_failures` (`write_failures`) of them when that is not negative: the accesses after those
/// succeed again, as after a passing fault. A negative number before a failure never fails.
struct FaultPlan {
    int reads_before_failure = -1;
    int writes_before_failure = -1;
    int read_failures = -1;
    int write_failures = -1;
};

/// Installs `plan` on `database` until the returned guard goes, which removes it.
class InjectedFaults {
  public:
    InjectedFaults(Database& database, FaultPlan plan);
    ~InjectedFaults();
    InjectedFaults(const InjectedFaults&) = delete;
    InjectedFaults& operator=(const InjectedFaults&) = delete;

    /// How many accesses failed so far.
    int failures() const { return *failures_; }

  private:
    Database& database_;
    std::shared_ptr<int> failures_ = std::make_shared<int>(0);
};

}  // namespace qvx::q::testkit
