#pragma once

#include <filesystem>
#include <optional>

#include "qvx/q/database.h"

namespace qvx::q {

/// Checks, without opening it as a database, that an existing file is a QDB of a layout this library reads.
std::optional<OpenError> identify_qdb_file(const std::filesystem::path& path);

/// Why a missing file cannot be created, if it cannot.
std::optional<OpenError> check_creatable(const std::filesystem::path& path);

/// Makes a new, empty QDB at `path`, where nothing is, as the file its links lead to. The tables are made in a file
/// of its own beside it, which then takes the name: a program stopped on the way, or a failure, leaves no half-made
/// file under the name, which every later open would refuse. Nothing where a QDB is under the name then, also where
/// another program put a file there meanwhile (which is then opened as it is); `cannot_create` where the file could
/// not be made (a full disk, a folder where the journal goes) or the name leads through another user's link in a folder
/// every user may write.
std::optional<OpenError> make_qdb_file(const std::filesystem::path& path);

}  // namespace qvx::q
