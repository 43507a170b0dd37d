#pragma once
// The runner of the first-generation scripts: loads a file or a chunk into one Lua state and runs it,
// turning every Lua failure into an exception.

#include <filesystem>
#include <memory>
#include <string>

struct lua_State;

namespace qvx::lua {
class State;
}

namespace quorvex::model::cad::v1 {

/// A Lua state to run scripts in. Made without arguments it owns a fresh state with every standard library
/// open and closes it at the end; made on a coroutine (a thread of another state) it resumes that coroutine
/// instead of calling, and leaves it to its owner. Failures raise std::runtime_error with Lua's message, or
/// "(error object is not a string)" for an error value that is neither a string nor a number. Every run of an owned
/// state, unless made Unbounded, is held to the default lua::Budget, five seconds and 256 MiB, and so is each resume of
/// one of its coroutines (made from within a run of the owner's, it counts in that run); one beyond it raises
/// lua::LimitExceeded ("the script went beyond its time").
class ScriptState {
  public:
    /// Asks for an owned state whose runs are not bounded, with every standard library whole: for a script that
    /// its user runs as a program of their own, such as the render-rebar tool's.
    struct Unbounded {};

    ScriptState();
    explicit ScriptState(Unbounded);
    /// Runs in the coroutine `thread`, which its owner keeps alive and closes.
    explicit ScriptState(lua_State* thread);
    ~ScriptState();
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    lua_State* get() const { return m_state; }
    operator lua_State*() const { return m_state; }
    bool is_coroutine() const { return m_coroutine; }

    /// Loads the file and runs it: called without arguments and results, or resumed for a coroutine.
    void run_file(const std::filesystem::path& file);
    /// The same for a chunk given as text.
    void run_string(const std::string& source);
    /// Resumes the coroutine without arguments; raises "*ERROR*: script: state is not a coroutine" when it
    /// can't be resumed (it has failed), and Lua's message when it fails now. A yield returns normally.
    void resume();

  private:
    void run_loaded(int load_status);
    [[noreturn]] void raise_top();

    std::unique_ptr<qvx::lua::State> m_owned;
    lua_State* m_state;
    bool m_coroutine;
    bool m_bounded;  ///< whether loads and runs are held to the state's budget
};

}  // namespace quorvex::model::cad::v1
