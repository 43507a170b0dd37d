#pragma once
// Time and memory bounds on scripts that come from outside: one that never ends or grows without bound must not
// hold its caller, its core or the server.

#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

struct lua_State;

namespace qvx::lua {

/// What one run of a script may use.
struct Budget {
    std::chrono::milliseconds time{5000};
    std::size_t memory_bytes = std::size_t{256} << 20;  ///< all that the state holds, checked as the script runs
};

/// A run that went beyond its Budget. Unlike other script errors it is never taken as an empty result: it fails
/// whatever the run was made for.
class LimitExceeded : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Where the current run of a budgeted state stands. Kept by the state, which frees it with no destructor.
struct RunLimits {
    Budget budget;
    const char* subject = "the script";  ///< names what runs in the messages, as "the template's script"
    std::chrono::steady_clock::time_point deadline;
    const char* exceeded = nullptr;  ///< what the current run went beyond, if it did
    unsigned run = 0;                ///< counts the runs, so that what is paid for once a run knows its run
    double promised_steps = 0;       ///< pattern steps that string.gmatch iterators may still take in `promised_run`
    unsigned promised_run = 0;
    unsigned comparisons = 0;  ///< of sorts, counted so that the time is looked at now and then
};

/// Holds every run of `state` to `budget` from now on: the state runs interpreted, since compiled code reaches no
/// check, its pattern searches and sorts look at the budget themselves (see bound_library_calls()), and what would
/// let a script run code past the checks, such as finalisers of its own or a hook of its own, is taken from its
/// libraries (see withhold_unbounded_code()). `state` should have been made with `budget.memory_bytes` as its memory limit, so that a single library
/// call cannot build beyond it either. `subject` is a text that lives as long as the state.
void install_budget(lua_State* state, const Budget& budget, const char* subject);

/// The limits of a state given install_budget().
RunLimits& run_limits(lua_State* state);

/// Whether `state`, or the state whose thread it is, was given install_budget().
bool has_budget(lua_State* state);

/// Whether a run_within_budget() of `state`, or of the state whose thread it is, is going on now.
bool within_budget_run(lua_State* state);

/// What the budget's memory leaves to a state given install_budget(), beyond what it holds now: 0 when it holds
/// that much or more.
std::size_t memory_left(lua_State* state);

/// For a library call that may run long where no instruction's check reaches: ends the current run as exceed()
/// does where it has gone beyond its time, or went beyond its budget before.
void check_time(lua_State* state);

/// Ends the current run for going beyond `what` ("its time", "its memory"); every further instruction of the run
/// fails as well, so that a protected call in the script cannot catch it and go on.
[[noreturn]] void exceed(lua_State* state, RunLimits& limits, const char* what);

/// Runs `run`, which answers Lua's error text (empty on success), within the state's budget, and answers that text.
/// Throws LimitExceeded ("<subject> went beyond its time" or "its memory") when the run went beyond it, even where
/// the script caught the failure; the garbage it left is freed then, so that the next run has the whole budget.
std::string run_within_budget(lua_State* state, const std::function<std::string()>& run);

}  // namespace qvx::lua
