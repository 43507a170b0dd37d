#include "admission.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace qvx::log::detail {
namespace {

// Both are sequentially consistent: a record either sees the hold, or the hold sees its admission.
std::atomic<int> admitted_records = 0;
std::atomic<bool> held_off = false;
// The admissions of this thread's own open records, which a stop made within one of them must not wait for.
thread_local int admitted_here = 0;

// An open record ends within microseconds; the stop looks again this often.
constexpr auto look_again = std::chrono::microseconds(50);

}  // namespace

// A record refused looks at the hold before it counts itself: threads that log without pause would otherwise
// keep the count above zero by their refused records alone.
Admission::Admission() : admitted_(!held_off) {
    if (!admitted_)
        return;
    ++admitted_records;
    if (held_off) {
        --admitted_records;
        admitted_ = false;
        return;
    }
    ++admitted_here;
}

Admission::Admission(Admission&& other) noexcept : admitted_(other.admitted_) {
    other.admitted_ = false;
}

Admission::~Admission() {
    if (!admitted_)
        return;
    --admitted_here;
    --admitted_records;
}

RecordsHeldOff::RecordsHeldOff() {
    held_off = true;
    while (admitted_records > admitted_here)
        std::this_thread::sleep_for(look_again);
}

RecordsHeldOff::~RecordsHeldOff() {
    held_off = false;
}

}  // namespace qvx::log::detail
