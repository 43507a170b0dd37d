#pragma once
// Precompiled code, for the tests of scripts that must not load any.

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "qvx/lua/state.h"

namespace qvx::model::cad::testing {

/// The precompiled form of the chunk `source`, as a script that could write files would make it.
inline std::string precompiled(const std::string& source) {
    lua::State state;
    lua_pushlstring(state, source.data(), source.size());
    lua_setglobal(state, "SOURCE");
    EXPECT_EQ(lua::run_string(state, "DUMPED = string.dump(assert(loadstring(SOURCE)))"), "");
    lua_getglobal(state, "DUMPED");
    std::size_t size = 0;
    const char* bytes = lua_tolstring(state, -1, &size);
    return bytes ? std::string(bytes, size) : std::string();
}

}  // namespace qvx::model::cad::testing
