/*
 * Counts a database's reads and writes separately in a hook that decides for each access whether
 * it fails.
 */
#include "qvx/q/testkit/faults.h"

namespace qvx::q::testkit {

InjectedFaults::InjectedFaults(Database& database, FaultPlan plan) : database_(database) {
    // The hook shares the failure count, so `failures()` sees its updates.
    database_.set_fault_hook([plan, reads = 0, writes = 0, failures = failures_](Operation operation) mutable {
        const bool reading = operation == Operation::read;
        int& count = reading ? reads : writes;
        const int limit = reading ? plan.reads_before_failure : plan.writes_before_failure;
        const int failing = reading ? plan.read_failures : plan.write_failures;
        const int at = count++;
        // With limit 2 and one failure, accesses 0 and 1 pass, 2 fails, 3 passes.
        const bool fail = limit >= 0 && at >= limit && (failing < 0 || at < limit + failing);
        *failures += fail ? 1 : 0;
        return fail;
    });
}

InjectedFaults::~InjectedFaults() {
    database_.set_fault_hook({});
}

}  // namespace qvx::q::testkit
