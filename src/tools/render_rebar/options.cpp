#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <fstream>
#include <stdexcept>

#include "actions.h"

namespace app {

std::vector<std::string> split_actions(const std::string& action) {
    std::vector<std::string> pieces;
    boost::split(pieces, action, boost::is_any_of(","), boost::token_compress_on);
    return pieces;
}

void validate_program_options(ProgramOptions& options) {
    if (options.action.empty())
        throw std::logic_error("You have to specify an action.");
    for (const auto& piece : split_actions(options.action)) {
        if (piece != "get" && piece != "generate" && piece != "images")
            throw std::logic_error("Unknown action: " + piece);
    }
    if (options.directory.empty())
        throw std::logic_error("You have to specify a directory with: --directory or -d");
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
        throw std::runtime_error("Cannot write file: " + path.string());
}

void create_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
        throw std::runtime_error("Cannot create folder: " + folder.string());
}

long whole_degrees(double radians) {
    return static_cast<long>(radians * 360.0 / 6.283185307179586);
}

}  // namespace app
