#include "qvx/model/cad/v1/script_state.h"

#include <lua.hpp>
#include <stdexcept>

#include "qvx/lua/budget.h"
#include "qvx/lua/state.h"

namespace quorvex::model::cad::v1 {

ScriptState::ScriptState()
    : m_owned(std::make_unique<qvx::lua::State>(qvx::lua::Budget{}.memory_bytes)),
      m_state(m_owned->get()),
      m_coroutine(false),
      m_bounded(true) {
    qvx::lua::install_budget(m_state, qvx::lua::Budget{}, "the script");
}

ScriptState::ScriptState(Unbounded)
    : m_owned(std::make_unique<qvx::lua::State>()), m_state(m_owned->get()), m_coroutine(false), m_bounded(false) {}

// A coroutine's loads and runs are held to its owner's budget where the owner is bounded.
ScriptState::ScriptState(lua_State* thread)
    : m_state(thread), m_coroutine(true), m_bounded(qvx::lua::has_budget(thread)) {}

ScriptState::~ScriptState() = default;

void ScriptState::raise_top() {
    std::string message = qvx::lua::error_text(m_state, -1);
    lua_pop(m_state, 1);
    throw std::runtime_error(message);
}

void ScriptState::run_loaded(int load_status) {
    if (load_status != 0) {
        raise_top();
    }
    if (m_coroutine) {
        resume();
        return;
    }
    // Every failure counts, also a memory error or one in the error handler.
    bool failed = false;
    const auto call = [&] {
        failed = lua_pcall(m_state, 0, 0, 0) != 0;
        return std::string();
    };
    if (m_bounded) {
        qvx::lua::run_within_budget(m_state, call);
    } else {
        call();
    }
    if (failed) {
        raise_top();
    }
}

void ScriptState::run_file(const std::filesystem::path& file) {
    // A script is read whole before its run, where no check of the budget reaches: no larger than its memory.
    run_loaded(m_bounded ? qvx::lua::load_file(m_state, file, qvx::lua::memory_left(m_state), "bt")
                         : qvx::lua::load_file(m_state, file));
}

void ScriptState::run_string(const std::string& source) {
    run_loaded(luaL_loadbuffer(m_state, source.data(), source.size(), "chunk"));
}

void ScriptState::resume() {
    const int status = lua_status(m_state);
    if (status != 0 && status != LUA_YIELD) {
        throw std::runtime_error("*ERROR*: script: state is not a coroutine");
    }
    int result = 0;
    const auto run = [&] {
        result = lua_resume(m_state, 0);
        return std::string();
    };
    // Resumed from within a run of its owner's, the coroutine runs in that run's budget already.
    if (m_bounded && !qvx::lua::within_budget_run(m_state)) {
        qvx::lua::run_within_budget(m_state, run);
    } else {
        run();
    }
    if (result != 0 && result != LUA_YIELD) {
        raise_top();
    }
}

}  // namespace quorvex::model::cad::v1
