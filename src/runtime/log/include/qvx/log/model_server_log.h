#pragma once
// Where the model server logs, as a client of it tells its user.

#include <filesystem>
#include <string>

namespace qvx::log {

/// The log of a model server started with this process's environment and current folder:
/// "quorvex.model.server_<series>_x64.log" in the temporary folder, by its full path: a relative TEMP is passed
/// over, as the server passes it over.
std::filesystem::path model_server_log();

/// What a call that the model server failed without a reason tells the user: "the model server gave no reason;
/// its log <file> holds it", or, where another user's entry holds that name (the server then logs into a new file
/// beside it), "the model server gave no reason; its log is a file beside <file>, which is another user's".
std::string model_server_gave_no_reason();

}  // namespace qvx::log
