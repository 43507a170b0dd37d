#include "qvx/lua/state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "qvx/lua/binder.h"

namespace {

// Objects that Lua owns, which say on the error output when the last of them is freed.
struct Token {
    static inline int alive = 0;
    Token() { ++alive; }
    Token(const Token&) { ++alive; }
    Token& operator=(const Token&) = default;
    ~Token() {
        if (--alive == 0)
            std::fputs("the token was freed\n", stderr);
    }
};

// Runs `ending` in a state that holds a Token; ends the process with 99 where the script does not end it.
[[noreturn]] void run_and_end(const char* ending) {
    qvx::lua::State state;
    qvx::lua::Namespace globals(state);
    qvx::lua::Class<Token>(globals, "Token").call_constructor([] { return Token{}; });
    const std::string error = qvx::lua::run_string(state, std::string("kept = Token()\n") + ending);
    std::fprintf(stderr, "the script went on: %s\n", error.c_str());
    std::_Exit(99);
}

TEST(StateDeathTest, ClosesItselfWhereTheScriptEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* ending;
        int status;
    };
    for (const Case& ending :
         {Case{"os.exit(3)", 3}, Case{"os.exit(true)", EXIT_SUCCESS}, Case{"os.exit(false)", EXIT_FAILURE},
          Case{"os.exit()", EXIT_SUCCESS}, Case{"os.exit('7', false)", 7}, Case{"os.exit(258.9)", 2},
          Case{"pcall(os.exit, 4)", 4}, Case{"coroutine.wrap(function() os.exit(5) end)()", 5}}) {
        SCOPED_TRACE(ending.ending);
        EXPECT_EXIT(run_and_end(ending.ending), testing::ExitedWithCode(ending.status), "the token was freed\n");
    }
}

TEST(State, RefusesAnExitStatusThatIsNoNumber) {
    qvx::lua::State state;
    EXPECT_EQ(qvx::lua::run_string(state, "os.exit({})"),
              "[string \"chunk\"]:1: bad argument #1 to 'exit' (number expected, got table)");
    EXPECT_EQ(qvx::lua::run_string(state, "os.exit('three')"),
              "[string \"chunk\"]:1: bad argument #1 to 'exit' (number expected, got string)");
}

}  // namespace
