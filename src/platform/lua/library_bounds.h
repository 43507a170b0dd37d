#pragma once
// The library calls that run long without an instruction the budget's check reaches.

struct lua_State;

namespace qvx::lua {

/// Puts a look at the run's budget before the string library's pattern searches (string.find, match, gmatch and
/// gsub, also as methods of strings) and into every comparison of table.sort. A search whose worst case would not
/// end within what is left of the run's time is refused before it starts. A message handler of xpcall is passed over
/// once the run is beyond its budget. An os.date format of more than 4096 characters, which would run for long in
/// the one call, is refused. The calls that make a string as long as the script's memory holds (string.rep,
/// reverse, upper, lower, sub and format, and table.concat) look at the time before they start. Needs the base,
/// string and table libraries.
void bound_library_calls(lua_State* state);

}  // namespace qvx::lua
