#pragma once
// One Lua interpreter (LuaJIT, the Lua 5.1 interface) with its standard libraries, owned by one object.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

struct lua_State;

namespace qvx::lua {

struct MemoryAccount;

/// A Lua error raised outside any protected call. Its message is "lua: error: " and Lua's message.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A fresh interpreter with every standard library open. Closing it (the destructor) frees every Lua value;
/// objects that Lua only refers to are not touched. A script that ends the process with `os.exit` closes the
/// state first, whatever its second argument, and the process ends there: no destructor of its callers runs, the
/// State's own included. Not shared between threads.
class State {
  public:
    State();
    /// As State(), but an allocation that would take all the interpreter holds beyond `memory_limit` bytes
    /// fails, as Lua's "not enough memory" error. Unlike a check between instructions, this also bounds what
    /// a single library call such as string.rep builds.
    /// The C++ memory that its scripts hold through bound objects counts against the same limit (see HeldMemory).
    explicit State(std::size_t memory_limit);
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    lua_State* get() const { return m_state; }
    operator lua_State*() const { return m_state; }

  private:
    std::unique_ptr<MemoryAccount> m_account;  ///< outlives m_state, whose allocator uses it
    lua_State* m_state;
};

/// Whether `state`, made with a memory limit, refused an allocation since the last call; clears that.
/// Always false for a state made without a limit.
bool take_memory_refusal(lua_State* state);

/// Calls the function below its `arguments` on the stack, leaving `results` results. An error becomes Error
/// ("lua: error: " and Lua's message), as for any Lua error that no protected call catches: code of the system
/// calls into Lua only through this or the runners below.
void call(lua_State* state, int arguments, int results);

/// The error value at `index` as text: a string or a number as it stands, anything else as
/// "(error object is not a string)".
std::string error_text(lua_State* state, int index);

/// Loads the regular file `file` (source or precompiled) as the chunk "@" and its path, and pushes it as
/// `lua_load` does; returns `lua_load`'s status. Anything else standing at the name (a pipe, a device, a folder)
/// is not waited for: LUA_ERRFILE with "cannot read <file>: not a regular file" (or Lua's texts for a folder or
/// a missing file) pushed instead.
int load_file(lua_State* state, const std::filesystem::path& file);

/// As load_file(), for a file of at most `largest` bytes and the kinds of chunk that `mode` names ("t" for text,
/// "b" for precompiled, "bt" for both). A larger file is refused before more than `largest` of it is read, with
/// "cannot read <file>: larger than the <largest> bytes it may take"; one of another kind with Lua's "attempt to
/// load chunk with wrong mode" message.
int load_file(lua_State* state, const std::filesystem::path& file, std::uintmax_t largest, const char* mode);

/// Loads the file (source or precompiled) as `load_file` does and runs it in the global environment, results discarded.
/// Returns the error message without any prefix when loading or running fails ("(error with an empty message)" for an
/// empty one), an empty text otherwise.
std::string run_file(lua_State* state, const std::filesystem::path& file);

/// As run_file(), for a file of at most `largest` bytes, as load_file() with that bound refuses a larger one.
std::string run_file(lua_State* state, const std::filesystem::path& file, std::uintmax_t largest);

/// Runs `source` as a chunk named `chunk_name`; the error message as for run_file.
std::string run_string(lua_State* state, const std::string& source, const std::string& chunk_name = "chunk");

}  // namespace qvx::lua
