#pragma once
// Output for a debugger.
//
// Linux debuggers have no output window of their own, and a tracer sees what the program writes to its
// standard error. So debugger output goes to standard error, but only while a tracer is attached: without
// one nothing is written, as with a debugger's output window that nobody watches.

#include <string_view>

namespace qvx::os {

/// True while a tracer (a debugger, strace) is attached to this process ("TracerPid" in /proc/self/status).
bool debugger_attached();

/// Writes `utf8_text` as it stands (no line end is added) to standard error in one write, if a tracer is
/// attached; otherwise does nothing. A standard error whose reader has gone loses the text, and the program goes on.
/// Never throws.
void write_debugger_output(std::string_view utf8_text);

}  // namespace qvx::os
