#pragma once

#include <filesystem>
#include <string>

namespace qvx::qdb {

/// The file name of the plug-in library of the file engine (`QdbType::File`), as it lies in the run folder.
const char* file_engine_file_name();

/// Loads the engine plug-in library at `file` for the rest of the process; on loading it registers its
/// creator with `QdbManager`. Loading one that is loaded already does nothing more. False, with the
/// loader's reason in `*error` when `error` is not null, when it cannot be loaded.
bool load_engine_plugin(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace qvx::qdb
