#pragma once

#include <filesystem>
#include <optional>

#include "qvx/q/database.h"

namespace qvx::q {

/// Checks, without opening it as a database, that an existing file is a QDB of a layout this library reads.
std::optional<OpenError> identify_qdb_file(const std::filesystem::path& path);

/// Why a missing file cannot be created, if it cannot.
std::optional<OpenError> check_creatable(const std::filesystem::path& path);

}  // namespace qvx::q
