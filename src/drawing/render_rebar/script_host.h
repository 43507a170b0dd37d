#pragma once
// Running the Lua scripts of a code folder: the prepared state and the run that each thread lends it to.

#include <filesystem>
#include <memory>

#include "qvx/lua/budget.h"
#include "qvx/lua/state.h"
#include "script_files.h"

namespace qvx::model::cad {

/// A Lua state with the standard libraries and the tables `geo` and `vg`, whose every run is held to
/// `script_budget`.
class PreparedState : public lua::State {
  public:
    PreparedState();
};

/// Whether a script file may be there: anything but "not found" and an undeterminable type.
bool script_exists(const std::filesystem::path& file);

/// What one run of a shape or template script may use: the code folder is installed with the program, but a script
/// that never ends or grows without bound must not hold the picture's caller for good.
inline const lua::Budget script_budget{};

/// A prepared state kept for run after run, with what undoes each run.
struct ScriptInterpreter;

/// One script run in the prepared state that the thread keeps, watched for reaching outside
/// (`lua::watch_outside`). The run begins as in a fresh prepared state: when it ends, whatever it set or
/// changed in the globals, the standard libraries and the tables `geo` and `vg` is undone (`lua::Snapshot`),
/// so that nothing of it reaches the thread's next run. A state that a run reached outside through, or that an
/// exception left, is closed instead, and the thread prepares a new one. A run made while the thread's state is
/// lent to another has a fresh state of its own.
class ScriptRun {
  public:
    ScriptRun();
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    lua_State* state() const;

    /// What running a file gave.
    struct Outcome {
        bool whole = false;                     ///< it ran to its end
        std::shared_ptr<const ScriptFile> ran;  ///< the text it ran; none when the file could not be read
    };

    /// Runs `script`, the text of `file` as `read_script` gave it, in the state; results are discarded. Without
    /// a text Lua reads the file itself, and says why it cannot. A failure to load or run is logged ("Script "
    /// path ": " message), and what the script did before it stays until the run ends. A run beyond
    /// `script_budget` throws lua::LimitExceeded ("Script " path ": the script went beyond its time").
    Outcome run_file(const std::filesystem::path& file, std::shared_ptr<const ScriptFile> script);

    /// Whether the run called anything through which a script draws on or changes more than its text and its
    /// globals.
    bool reached_outside() const;

  private:
    ScriptInterpreter* m_interpreter;
    std::unique_ptr<ScriptInterpreter> m_own;  ///< when the thread's state is lent already
    int m_exceptions;                          ///< those under way when the run began
};

}  // namespace qvx::model::cad
