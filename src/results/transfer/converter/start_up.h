#pragma once
// What the converter prepares before copying: the core library and the QDB engine.

#include <filesystem>

namespace qdb_to_model {

/// Hands the core library the converter's message call-backs and message sink (a "QDB: " line on standard
/// output for each message), its switches, the quiet message level and the program tag.
void init_core_library();

/// Loads the file engine of the QDB access layer from the program's folder; it registers itself and stays
/// loaded. Throws std::runtime_error "Failed to load qdbpp plugin: file, DLL." when it cannot be loaded.
void load_file_engine(const std::filesystem::path& folder);

}  // namespace qdb_to_model
