#pragma once

#include <filesystem>
#include <functional>

namespace qvx::bench {

/// Runs `work` while a model server of the run folder serves, in a folder of its own that also holds the
/// registry and the logs, so that a benchmark never meets the user's server. `work` gets the folder for its
/// files. The server is stopped and the folder removed afterwards. Returns what `work` returns; false, after
/// a row of the closing table that says why, when the folder cannot be made.
bool with_model_server(const std::function<bool(const std::filesystem::path& folder)>& work);

}  // namespace qvx::bench
