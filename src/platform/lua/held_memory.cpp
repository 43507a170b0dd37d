#include "qvx/lua/held_memory.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <lua.hpp>

#include "memory_account.h"
#include "qvx/lua/budget.h"

namespace qvx::lua {
namespace {

// Lua's collector paces itself by its own heap, and knows nothing of the C++ memory of the garbage it holds: it is
// told of every so much held, as if Lua had allocated it, so that garbage of large objects goes as Lua's own does.
constexpr std::size_t pace_bytes = std::size_t{1} << 20;

void pace(lua_State* state, MemoryAccount& account, std::size_t bytes) {
    account.unpaced += bytes;
    if (account.unpaced < pace_bytes)
        return;
    const auto kilobytes = static_cast<int>(std::min<std::size_t>(account.unpaced >> 10, INT_MAX));
    account.unpaced = 0;
    lua_gc(state, LUA_GCSTEP, kilobytes);
}

// Where the limit has no room, what unreachable objects hold may make it.
void hold(lua_State* state, MemoryAccount& account, std::size_t bytes) {
    if (!account.hold(bytes)) {
        lua_gc(state, LUA_GCCOLLECT, 0);
        if (!account.hold(bytes)) {
            account.refused = true;
            throw MemoryExhausted();
        }
    }
    pace(state, account, bytes);
}

}  // namespace

HeldMemory::HeldMemory(lua_State* state) : m_account(memory_account(state)) {}

HeldMemory::~HeldMemory() {
    if (m_account != nullptr)
        m_account->release(m_bytes);
}

void HeldMemory::grow(lua_State* state, std::size_t bytes) {
    if (m_account == nullptr)
        return;
    hold(state, *m_account, bytes);
    m_bytes += bytes;
}

void HeldMemory::change(lua_State* state, std::size_t before, std::size_t after) {
    if (after > before) {
        grow(state, after - before);
    } else if (m_account != nullptr) {
        const std::size_t given_back = std::min(before - after, m_bytes);
        m_account->release(given_back);
        m_bytes -= given_back;
    }
}

void hold_for_run(lua_State* state, std::size_t bytes) {
    if (MemoryAccount* account = memory_account(state)) {
        hold(state, *account, bytes);
        account->held_for_run += bytes;
    }
}

void release_run_memory(lua_State* state) {
    if (MemoryAccount* account = memory_account(state)) {
        account->release(account->held_for_run);
        account->held_for_run = 0;
    }
}

std::size_t held_memory(lua_State* state) {
    const MemoryAccount* account = memory_account(state);
    return account != nullptr ? account->held : 0;
}

void raise_memory_exhausted(lua_State* state) {
    if (has_budget(state) && within_budget_run(state))
        exceed(state, run_limits(state), "its memory");
    lua_pushliteral(state, "not enough memory");
    lua_error(state);
    std::abort();  // lua_error does not return
}

}  // namespace qvx::lua
