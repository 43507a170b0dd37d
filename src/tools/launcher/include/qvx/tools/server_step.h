#pragma once
// A step of a program's work with the model server, named in the failure it reports: a call cut short by a
// server that ended says only "Request failed: connection closed", and one that failed in the server says
// nothing at all.

#include <exception>
#include <string>
#include <type_traits>

namespace qvx::tools {

/// Throws std::runtime_error "<failure>: <reason>". The reason is the text of `error` or, where it has none (a
/// call that failed in the model server, which answers no text), "the model server gave no reason; its log <file>
/// holds it", <file> being the log of a server started by start_model_server: quorvex.model.server_<series>_x64.log in
/// the folder that TEMP names, else in the current folder.
[[noreturn]] void throw_step_failure(const std::string& failure, const std::exception& error);

/// Runs `step` and returns what it returns; an exception out of it is thrown again by throw_step_failure, so
/// that the message says what could not be done ("Could not write the BVBS file /out/bars.bvbs").
template <class Step>
std::invoke_result_t<Step&> run_step(const std::string& failure, Step&& step) {
    try {
        return step();
    } catch (const std::exception& error) {
        throw_step_failure(failure, error);
    }
}

}  // namespace qvx::tools
