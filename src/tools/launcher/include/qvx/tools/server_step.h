#pragma once
// A step of a program's work with the model server, named in the failure it reports: a call cut short by a
// server that ended says only "Request failed: connection closed", and one that failed in the server says
// nothing at all, its reason being in the server's log alone.

#include <qvx/log/logged_request_failure.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

namespace qvx::tools {

using qvx::log::logged_by;
using qvx::log::server_log_size;

/// Throws std::runtime_error "<failure>: <reason>". The reason is the text of `error` or, where it has none (a
/// call that failed in the model server, which answers no text), qvx::log::logged_request_failure() past
/// `log_start` bytes of the server's log (model_server_log()). Where none appears it is
/// "the model server gave no reason; its log <file> holds it", or, where another user's entry holds that name
/// (the server then logs into a new file beside it), "the model server gave no reason; its log is a file beside
/// <file>, which is another user's". Other programs may use the same server at once and their failures are
/// logged there too: where `mention` is not empty, only a record whose message holds it as a whole is taken, not
/// within a longer name ("/x/a.rdb" is not mentioned by "/x/a.rdb.rdb" or "/y/x/a.rdb").
[[noreturn]] void throw_step_failure(const std::string& failure, const std::exception& error, std::uintmax_t log_start,
                                     std::string_view mention = {});

/// Runs `step` and returns what it returns; an exception out of it is thrown again by throw_step_failure, so
/// that the message says what could not be done ("Could not write the BVBS file /out/bars.bvbs") and why.
template <class Step>
std::invoke_result_t<Step&> run_step(const std::string& failure, Step&& step, std::string_view mention = {}) {
    const std::uintmax_t log_start = server_log_size();
    try {
        return step();
    } catch (const std::exception& error) {
        throw_step_failure(failure, error, log_start, mention);
    }
}

}  // namespace qvx::tools
