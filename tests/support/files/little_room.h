#pragma once
// A call made in a child process whose address room is bounded, as a user's limit on a program's memory bounds it.

#include <cstdint>
#include <functional>

namespace qvx::testing {

/// What `answer_within_little_room` gives for a child that did not end within two minutes, and was killed.
constexpr int did_not_end = -2;

/// What `call` answered in a child process allowed `room` bytes of address room beyond what this process takes
/// now: 0 for true, 1 for false, 2 where it threw std::bad_alloc, 128 plus the signal where it was ended by one,
/// `did_not_end` where it ran past two minutes, -1 where no child could be had.
int answer_within_little_room(std::uint64_t room, const std::function<bool()>& call);

}  // namespace qvx::testing
