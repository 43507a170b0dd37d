#pragma once
// The reason the model server logged for a request it failed: a call that failed in the server answers no text,
// its reason being in the server's log alone (model_server_log()).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvx::log {

/// The size in bytes of model_server_log() now; 0 where there is no such file yet.
std::uintmax_t server_log_size();

/// The message of the last record the server logged past `log_start` bytes of its log saying that a request failed
/// ("Service <id>: <method> failed: <why>", with the lines that go on from it), waited for up to 2 s since records
/// reach the file a moment after the answer. Other programs may use the same server at once and their failures are
/// logged there too: where `mention` is not empty, only a record whose message holds it as a whole is taken, not
/// within a longer name ("/x/a.rdb" is not mentioned by "/x/a.rdb.rdb" or "/y/x/a.rdb"). Nothing where no such
/// record appears, or where the log is another user's entry or no regular file.
std::optional<std::string> logged_request_failure(std::uintmax_t log_start, std::string_view mention = {});

/// What every record the server logs for a request to the service `service_id` begins with ("Service <id>: "), to
/// be given as the `mention` of a request to that service alone.
std::string logged_by(const std::string& service_id);

}  // namespace qvx::log
