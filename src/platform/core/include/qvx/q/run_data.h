#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace qvx::q {

/// The folder of the data files the library reads (the text catalogue, the design-code INI files): the
/// `data` folder beside the core library's own file in the run folder, unless a program or a test set
/// another with `set_run_data_folder`.
std::filesystem::path run_data_folder();

/// Makes the library read its data files from `folder`; an empty path restores the run folder's. Texts and
/// settings read from the earlier folder are forgotten.
void set_run_data_folder(std::filesystem::path folder);

/// The full path of the data file `name` below the data folder ("results/qdbase.qdb"; "\\" counts as "/"),
/// when it exists. An empty or absolute name, or one with a ".." part, names no file.
std::optional<std::filesystem::path> find_data_file(std::string_view name);

}  // namespace qvx::q
