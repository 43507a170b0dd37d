#include "qvx/lua/state.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <lua.hpp>
#include <new>
#include <optional>
#include <utility>

#include "memory_account.h"
#include "qvx/os/read_file.h"

namespace qvx::lua {
namespace {

// Lua calls this for an error that no protected call catches, when no C++ handler is active either;
// returning would end the process.
int throw_on_panic(lua_State* state) {
    throw Error("lua: error: " + error_text(state, -1));
}

std::string pop_error(lua_State* state) {
    std::string text = error_text(state, -1);
    lua_pop(state, 1);
    return text;
}

// The text of a failed run, never empty: the runners report success with an empty text, and `error('', 0)`
// would read as one.
std::string pop_failure(lua_State* state) {
    std::string text = pop_error(state);
    return text.empty() ? "(error with an empty message)" : text;
}

std::string call_loaded(lua_State* state, int load_status) {
    if (load_status != 0) {
        return pop_failure(state);
    }
    const int base = lua_gettop(state) - 1;
    if (lua_pcall(state, 0, LUA_MULTRET, 0) != 0) {
        return pop_failure(state);
    }
    lua_settop(state, base);
    return {};
}

// Why `file` could not be read whole within `largest` bytes, in the words Lua uses for a file it cannot load.
std::string unreadable(const std::filesystem::path& file, std::uintmax_t largest) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return "cannot open " + file.string() + ": " + std::strerror(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return "cannot read " + file.string() + ": " + std::strerror(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return "cannot read " + file.string() + ": not a regular file";
    }
    if (::access(file.c_str(), R_OK) != 0) {
        return "cannot read " + file.string() + ": " + std::strerror(errno);
    }
    if (static_cast<std::uintmax_t>(status.st_size) > largest) {
        return "cannot read " + file.string() + ": larger than the " + std::to_string(largest) + " bytes it may take";
    }
    // A regular file now, and readable: something else stood at the name while it was read.
    return "cannot read " + file.string() + ": it was replaced while it was read";
}

}  // namespace

std::string error_text(lua_State* state, int index) {
    // Only strings and numbers convert; lua_tolstring would turn a number in place, so read a copy.
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER) {
        return "(error object is not a string)";
    }
    lua_pushvalue(state, index);
    std::size_t size = 0;
    const char* text = lua_tolstring(state, -1, &size);
    std::string result(text, size);
    lua_pop(state, 1);
    return result;
}

namespace {

void* allocate_within_limit(void* account_pointer, void* block, std::size_t old_size, std::size_t new_size) {
    auto& account = *static_cast<MemoryAccount*>(account_pointer);
    if (block == nullptr)
        old_size = 0;  // Lua passes the kind of object instead of a size for a new block
    if (new_size == 0) {
        std::free(block);
        account.used -= old_size;
        return nullptr;
    }
    if (new_size > old_size && new_size - old_size > account.limit - account.used) {
        account.refused = true;
        return nullptr;
    }
    void* moved = std::realloc(block, new_size);
    if (moved != nullptr)
        account.used = account.used - old_size + new_size;
    return moved;
}

// os.exit as the library has it, with a status of true, false or a number, but closing the state first: the
// library's closes it only when asked to, and ends the process with every object that Lua values own unfreed.
int exit_after_closing(lua_State* state) {
    const int status = lua_isboolean(state, 1) ? (lua_toboolean(state, 1) ? EXIT_SUCCESS : EXIT_FAILURE)
                                               : static_cast<int>(luaL_optinteger(state, 1, EXIT_SUCCESS));
    lua_close(state);
    std::exit(status);
}

void open_state(lua_State* state) {
    if (state == nullptr) {
        throw std::bad_alloc();
    }
    lua_atpanic(state, throw_on_panic);
    luaL_openlibs(state);
    lua_getglobal(state, LUA_OSLIBNAME);
    lua_pushcfunction(state, exit_after_closing);
    lua_setfield(state, -2, "exit");
    lua_pop(state, 1);
}

}  // namespace

State::State() : m_state(luaL_newstate()) {
    open_state(m_state);
}

State::State(std::size_t memory_limit)
    : m_account(std::make_unique<MemoryAccount>(MemoryAccount{memory_limit})),
      m_state(lua_newstate(allocate_within_limit, m_account.get())) {
    open_state(m_state);
}

State::~State() {
    lua_close(m_state);
}

MemoryAccount* memory_account(lua_State* state) {
    void* account = nullptr;
    if (lua_getallocf(state, &account) != allocate_within_limit)
        return nullptr;
    return static_cast<MemoryAccount*>(account);
}

bool take_memory_refusal(lua_State* state) {
    MemoryAccount* account = memory_account(state);
    return account != nullptr && std::exchange(account->refused, false);
}

void call(lua_State* state, int arguments, int results) {
    if (lua_pcall(state, arguments, results, 0) != 0) {
        throw Error("lua: error: " + pop_error(state));
    }
}

int load_file(lua_State* state, const std::filesystem::path& file) {
    return load_file(state, file, std::numeric_limits<std::uintmax_t>::max(), "bt");
}

int load_file(lua_State* state, const std::filesystem::path& file, std::uintmax_t largest, const char* mode) {
    // Lua's own loader opens the name as it stands and waits there for a pipe's writer for good.
    const std::optional<std::string> text = qvx::os::read_file_contents(file, largest);
    if (!text) {
        const std::string why = unreadable(file, largest);
        lua_pushlstring(state, why.data(), why.size());
        return LUA_ERRFILE;
    }
    const std::string chunk_name = "@" + file.string();
    return luaL_loadbufferx(state, text->data(), text->size(), chunk_name.c_str(), mode);
}

std::string run_file(lua_State* state, const std::filesystem::path& file) {
    return call_loaded(state, load_file(state, file));
}

std::string run_file(lua_State* state, const std::filesystem::path& file, std::uintmax_t largest) {
    return call_loaded(state, load_file(state, file, largest, "bt"));
}

std::string run_string(lua_State* state, const std::string& source, const std::string& chunk_name) {
    return call_loaded(state, luaL_loadbuffer(state, source.data(), source.size(), chunk_name.c_str()));
}

}  // namespace qvx::lua
