#pragma once
// Bars and other records as Simple JSON files.

#include <bond/bond.h>
#include <qvx/os/replace_file.h>
#include <qvx/program_options/program_options.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace app {

/// `record` as Simple JSON (indent 4, every field).
template <typename Record>
std::string json_text(const Record& record, bool pretty) {
    return bond::to_json(record, {.pretty = pretty, .indent = 4, .all_fields = true});
}

/// Replaces the file `path` with `record` (written beside it, then renamed over it); false, with the file
/// as it was, when it cannot be written.
template <typename Record>
bool write_json_file(const std::filesystem::path& path, const Record& record, bool pretty) {
    try {
        qvx::os::replace_file_contents(path, json_text(record, pretty), {.keep_target_mode = true});
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

/// Reads a record from a Simple JSON file, which may begin with a UTF-8 byte-order mark; members the file
/// lacks keep their defaults. Throws std::runtime_error "failed to open file: <path>", and the reader's
/// errors for text that is no JSON or a member of the wrong type.
template <typename Record>
Record read_json_file(const std::filesystem::path& path) {
    Record record{};
    bond::from_json(qvx::program_options::json_file_text(path), record);
    return record;
}

}  // namespace app
