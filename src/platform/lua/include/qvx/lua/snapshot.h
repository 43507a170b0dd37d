#pragma once
// Undoing what scripts change in a state, so that one state runs script after script as though each had a
// fresh state of its own.

struct lua_State;

namespace qvx::lua {

/// What a state holds when the snapshot is taken: the fields and the metatable of the globals and of every
/// table reachable from them through keys, values and metatables (the standard libraries and the tables that
/// bindings publish), and the metatables that all values of a type share, such as that of strings. Takes a
/// state with its standard libraries open (as `State` makes it). The record lives in the state's registry as
/// long as the snapshot does; destroy the snapshot before the state.
class Snapshot {
  public:
    explicit Snapshot(lua_State* state);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    /// Puts the state back: the recorded globals are the state's globals again, every recorded table holds the
    /// fields it held, no others, and has the metatable it had; strings have their metatable again. What a
    /// fresh state also starts without is undone too: the random numbers start again from seed 0, `io` reads
    /// and writes the standard streams by default, and no debug hook is set. Tables and functions that scripts
    /// made are left to the collector. Not undone: the environments and upvalues of functions, the registry,
    /// finalisers still to run, and the settings of the compiler and the collector; `watch_outside` tells of
    /// a script that reached them. False when the state could not be put back (it ran out of memory): it is
    /// then unfit to run anything but its closing.
    bool restore() const noexcept;

  private:
    lua_State* m_state;
    int m_reference;  ///< in the registry: the recorded tables, their copies and the resetting function
};

}  // namespace qvx::lua
