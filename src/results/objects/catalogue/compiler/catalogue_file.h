#pragma once

#include <filesystem>

#include "qvx/dbo/catalogue_table.h"

namespace qvx::dbo::catalogue {

/// Writes the catalogue's records into a new file beside `output`, under a name no other file has, and puts it in
/// place of `output` once whole. Throws `TableError` when the file cannot be written or put in place, and when
/// something other than a file (a folder, a named pipe, a device) stands under `output`, also through a link;
/// that stays as it is. Through a link to a file, the catalogue takes that file's place and the link stays.
void writeCatalogueFile(const CompiledCatalogue& compiled, const std::filesystem::path& output);

}  // namespace qvx::dbo::catalogue
