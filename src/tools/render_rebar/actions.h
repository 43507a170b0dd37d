#pragma once
// The actions of the render-rebar tool, each on the whole settings record.

#include <filesystem>
#include <string>

#include "program_options_types.h"

namespace app {

/// Fails with std::logic_error when the settings name no action, an unknown one or no folder.
void validate_program_options(ProgramOptions& options);

/// The action names of `action`, split at runs of commas.
std::vector<std::string> split_actions(const std::string& action);

/// "generate": the 54 sample bars as JSON files in the folder.
void generate_samples(const ProgramOptions& options);

/// "get": the bars of a CAD project file, or of the ".rdb" files of a folder, as JSON files, one folder a
/// revision, read through a model server started for it.
void export_rebars(const ProgramOptions& options);

/// "images": a PNG beside every bar JSON file below the folder, and "rebar-report.html" in it.
void render_images(const ProgramOptions& options);

/// Replaces the file with `bytes` (written beside it, then renamed over it); throws std::runtime_error
/// "Cannot write file: <path> (<reason>)" when it cannot be written, leaving the file as it was.
void write_file(const std::filesystem::path& path, const std::string& bytes);

/// Creates `folder` with its parents; throws std::runtime_error when that fails.
void create_folder(const std::filesystem::path& folder);

/// Whole degrees of an angle in radians, truncated toward zero and written out in full: the angle of a damaged
/// file may lie beyond every integer type.
std::string whole_degrees(double radians);

}  // namespace app
