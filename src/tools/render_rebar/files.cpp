/*
 * Turns a failure to write a file or make a folder into a std::runtime_error naming the path,
 * which main logs before it exits with 1.
 */
#include <qvx/os/replace_file.h>

#include <stdexcept>
#include <system_error>

#include "actions.h"

namespace app {

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    try {
        qvx::os::replace_file_contents(path, bytes, {.keep_target_mode = true});
    } catch (const std::system_error& error) {
        throw std::runtime_error("Cannot write file: " + path.string() + " (" + error.code().message() + ")");
    }
}

void create_folder(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that already exists leaves `error` clear, so a repeated run into it passes.
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
        throw std::runtime_error("Cannot create folder: " + folder.string());
}

}  // namespace app
