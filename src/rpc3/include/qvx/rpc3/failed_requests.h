#pragma once
// The reasons of the requests that the services of this process failed. A failed request is answered without a
// text and its reason goes to the log; a caller in the same process, such as one service reading another, can
// still tell its own user why.

#include <optional>
#include <string>
#include <string_view>

namespace qvx::rpc3 {

/// Keeps `reason` as the last one that the service `identifier` of this process failed a request of `method` for.
void note_failed_request(const std::string& identifier, std::string_view method, std::string_view reason);

/// The reason that the service `identifier` of this process last failed a request of `method` for; none where no
/// service of this process has (the service of another process keeps its reasons in its own log).
std::optional<std::string> failed_request_reason(const std::string& identifier, std::string_view method);

/// Forgets the reasons of the service `identifier`, which no longer serves.
void forget_failed_requests(const std::string& identifier);

}  // namespace qvx::rpc3
