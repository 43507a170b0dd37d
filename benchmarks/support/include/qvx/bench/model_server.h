#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qvx::bench {

/// Runs `work` while a model server of the run folder serves, in a folder of its own that also holds the
/// registry and the logs, so that a benchmark never meets the user's server. `work` gets the folder for its
/// files. The server is stopped and the folder removed afterwards, also when the program ends meanwhile through
/// fail() or exit(). Returns what `work` returns. A folder that cannot be made ends the program through fail(). So
/// does an exception out of `work`, such as a call that the server answered with an error, with its message and the
/// reasons that the server's log gives for the methods that failed (a method that fails for another reason than its
/// own error answers no message). `work` begins once the server announces each of `services`; a server that ends
/// before then ends the program through fail(), with its exit code, rather than leaving `work` waiting for good.
/// Clients made in `work` may then connect within `qvx::rpc3::named_service_wait`.
bool with_model_server(const std::vector<std::string>& services,
                       const std::function<bool(const std::filesystem::path& folder)>& work);

/// For `work` of with_model_server, just before a client that waits for its service without a bound (the FEA
/// agent's) connects: throws std::runtime_error "The model server ended with exit code <code> while the work was
/// under way." where the server has ended since the work began, and "The model server no longer announces
/// <service>." where it runs without announcing `service`. Such a client would wait for good instead. Outside
/// that work it throws std::logic_error.
void expect_model_service(const std::string& service);

}  // namespace qvx::bench
