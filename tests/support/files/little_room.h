#pragma once
// A call made in a child process whose address room is bounded, as a user's limit on a program's memory bounds it.

#include <cstdint>
#include <functional>

namespace qvx::testing {

/// What `call` answered in a child process allowed `room` bytes of address room beyond what this process takes
/// now: 0 for true, 1 for false, 2 where it threw std::bad_alloc, 128 plus the signal where it was ended by one.
int answer_within_little_room(std::uint64_t room, const std::function<bool()>& call);

}  // namespace qvx::testing
