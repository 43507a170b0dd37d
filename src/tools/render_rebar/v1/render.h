#pragma once
// `render(rebar, file)` of the render-rebar scripts.

#include <filesystem>
#include <string>

#include "cad_types.h"

namespace qvx::render_rebar {

/// The bar scripts of the program's installation: "data/cad/schedule/codes/bs" in its folder.
std::filesystem::path code_folder();

/// Draws `rebar` with the first-generation renderer (the scripts of code_folder(), the default image
/// options) and replaces `file` (relative to the current folder) with the PNG. Throws the renderer's errors,
/// and std::runtime_error "Cannot write file: <file> (<reason>)" when the file cannot be written (also for a
/// name that holds a NUL, shown as "\0"); the file is then left as it was.
void render(const quorvex::model::cad::Rebar& rebar, const std::string& file);

/// `name` as messages show it: each NUL as "\0". The system takes a file name only up to a NUL, so such a
/// name is refused rather than taken for a shorter one.
std::string shown_file_name(const std::string& name);

/// Replaces `file` with `bytes`, or throws as `render` does.
void write_image(const std::filesystem::path& file, const std::string& bytes);

}  // namespace qvx::render_rebar
