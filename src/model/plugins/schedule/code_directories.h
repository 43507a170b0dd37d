#pragma once
// The folders of the schedule code sets beside the model server program.

#include <filesystem>
#include <optional>
#include <string>

namespace quorvex::model::cad {

/// The folder of the running program (the model server's, not a plug-in's). Throws std::runtime_error
/// "Could not determine path to executable." when the system does not tell.
std::filesystem::path executable_directory();

/// Whether `name` may stand for a file or folder below a code folder: not empty, relative, without a ".."
/// component and without a NUL. Other names lead nowhere, so that a record cannot reach other files.
bool is_plain_name(const std::string& name);

/// data/cad/schedule/codes/<code> beside the program; nothing for a code that is no plain name.
std::optional<std::filesystem::path> code_directory(const std::string& code);

/// Whether the code folder holds the shape script of `shape_code` (shapes/<shape_code>.lua).
bool has_shape_script(const std::optional<std::filesystem::path>& code_folder, const std::string& shape_code);

}  // namespace quorvex::model::cad
