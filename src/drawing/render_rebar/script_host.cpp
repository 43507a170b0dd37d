#include "script_host.h"

#include <exception>

#include "lua_types.h"
#include "qvx/log/log.h"
#include "qvx/lua/outside.h"
#include "qvx/lua/snapshot.h"
#include "qvx/model/cad/picture_support.h"

namespace qvx::model::cad {

// A prepared state kept for run after run, and what undoes each run.
struct ScriptInterpreter {
    ScriptInterpreter() : pristine(watched(state)) {}

    static lua_State* watched(PreparedState& prepared) {
        lua::watch_outside(prepared);
        return prepared;
    }

    PreparedState state;
    lua::Snapshot pristine;  ///< as the state was prepared and watched
};

namespace {

// The state that a thread keeps for its scripts, made on the first run.
struct ThreadInterpreter {
    std::unique_ptr<ScriptInterpreter> interpreter;
    bool lent = false;
};

ThreadInterpreter& thread_interpreter() {
    thread_local ThreadInterpreter kept;
    return kept;
}

}  // namespace

PreparedState::PreparedState() : lua::State(script_budget.memory_bytes) {
    lua::install_budget(get(), script_budget, "the script");
    gs::vg::register_curve_types(get());
    gs::vg::register_scene_types(get());
}

bool script_exists(const std::filesystem::path& file) {
    std::error_code error;
    const auto type = std::filesystem::status(file, error).type();
    return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none &&
           type != std::filesystem::file_type::unknown;
}

ScriptRun::ScriptRun() : m_exceptions(std::uncaught_exceptions()) {
    ThreadInterpreter& thread = thread_interpreter();
    if (thread.lent) {
        m_own = std::make_unique<ScriptInterpreter>();
        m_interpreter = m_own.get();
    } else {
        if (!thread.interpreter) {
            thread.interpreter = std::make_unique<ScriptInterpreter>();
        }
        thread.lent = true;
        m_interpreter = thread.interpreter.get();
    }
    lua::forget_outside(state());
}

ScriptRun::~ScriptRun() {
    if (m_own) {
        return;
    }
    ThreadInterpreter& thread = thread_interpreter();
    thread.lent = false;
    // What a run reached outside its text and globals (the registry, upvalues, environments, finalisers, the
    // compiler) the snapshot does not record.
    if (std::uncaught_exceptions() != m_exceptions || reached_outside() || !m_interpreter->pristine.restore()) {
        thread.interpreter.reset();
    }
}

lua_State* ScriptRun::state() const {
    return m_interpreter->state;
}

ScriptRun::Outcome ScriptRun::run_file(const std::filesystem::path& file, std::shared_ptr<const ScriptFile> script) {
    // A file that cannot be read is left to Lua, which says why, reading no more of it than a script may hold.
    std::string error;
    try {
        error = lua::run_within_budget(state(), [&] {
            return script ? lua::run_string(state(), script->text, "@" + file.string()) : lua::run_file(state(), file, largest_script_bytes);
        });
    } catch (const lua::LimitExceeded& exceeded) {
        throw lua::LimitExceeded(script_failure(file, exceeded.what()));
    }
    if (!error.empty()) {
        QVX_LOG(3) << script_failure(file, error);
    }
    return {error.empty(), std::move(script)};
}

bool ScriptRun::reached_outside() const {
    return lua::reached_outside(state());
}

}  // namespace qvx::model::cad
