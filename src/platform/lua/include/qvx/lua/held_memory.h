#pragma once
// The C++ memory that scripts build through bound objects (values made, lists grown, texts kept), counted against
// their state's memory limit beside Lua's own heap: Lua's collector sees only the small userdata of such an
// object, and a script could otherwise build far beyond its limit.

#include <cstddef>
#include <new>

struct lua_State;

namespace qvx::lua {

struct MemoryAccount;

/// A bound call that would take what its script holds beyond the state's memory limit. The binder turns it into
/// the run's memory error: within run_within_budget() the run ends as for any memory beyond its budget.
class MemoryExhausted : public std::bad_alloc {
  public:
    const char* what() const noexcept override { return "not enough memory"; }
};

/// What one object that scripts own holds in C++ memory, counted against its state's memory limit while the
/// object lives. Counts nothing for a state made without a limit.
class HeldMemory {
  public:
    explicit HeldMemory(lua_State* state);
    ~HeldMemory();
    HeldMemory(const HeldMemory&) = delete;
    HeldMemory& operator=(const HeldMemory&) = delete;

    /// Counts `bytes` more. Where the limit has no room for them even once Lua's garbage is collected, counts
    /// nothing and throws MemoryExhausted.
    void grow(lua_State* state, std::size_t bytes);
    /// Counts the change of what the object holds from `before` bytes to `after`.
    void change(lua_State* state, std::size_t before, std::size_t after);

  private:
    MemoryAccount* m_account;
    std::size_t m_bytes = 0;
};

/// Counts `bytes` that the current run built into objects lent to the state, or into what its global functions
/// record, as HeldMemory::grow() does; run_within_budget() gives them back when the run ends.
void hold_for_run(lua_State* state, std::size_t bytes);

/// Gives back what hold_for_run() counted.
void release_run_memory(lua_State* state);

/// The C++ memory that scripts of `state` hold now, as counted here: 0 for a state made without a limit.
std::size_t held_memory(lua_State* state);

/// Raises the Lua error of a call that met MemoryExhausted: within run_within_budget() it ends the run as for any
/// memory beyond its budget ("<subject> went beyond its memory"), elsewhere it is Lua's "not enough memory".
[[noreturn]] void raise_memory_exhausted(lua_State* state);

}  // namespace qvx::lua
