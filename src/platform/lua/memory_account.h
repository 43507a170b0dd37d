#pragma once
// What a state made with a memory limit holds and may hold: kept by its allocator for Lua's own heap, and by what
// counts the C++ memory that its scripts build through bound objects.

#include <cstddef>

struct lua_State;

namespace qvx::lua {

struct MemoryAccount {
    std::size_t limit;
    std::size_t used = 0;          ///< Lua's heap and `held` together, never beyond `limit`
    std::size_t held = 0;          ///< C++ memory that the scripts hold through bound objects
    std::size_t held_for_run = 0;  ///< the part of `held` that the current run built into objects lent to it
    bool refused = false;          ///< an allocation or a hold was refused since the last take_memory_refusal()
    std::size_t unpaced = 0;       ///< held since the collector was last told of what is held

    /// Counts `bytes` more as held: false, counting nothing, where the limit leaves no room for them.
    bool hold(std::size_t bytes) {
        if (bytes > limit - used)
            return false;
        used += bytes;
        held += bytes;
        return true;
    }

    void release(std::size_t bytes) {
        used -= bytes;
        held -= bytes;
    }
};

/// The account of `state` (or of the state whose thread it is), nullptr for a state made without a memory limit.
MemoryAccount* memory_account(lua_State* state);

}  // namespace qvx::lua
