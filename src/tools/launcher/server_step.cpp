#include "qvx/tools/server_step.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace qvx::tools {

namespace {

// Where a server of the program's folder logs: it inherits the program's environment and current folder.
std::filesystem::path server_log() {
    const char* temp = std::getenv("TEMP");
    std::error_code error;
    std::filesystem::path folder = temp && *temp ? std::filesystem::path(temp) : std::filesystem::current_path(error);
    return folder / ("quorvex.model.server_" QVX_RELEASE_SERIES "_x64.log");
}

}  // namespace

void throw_step_failure(const std::string& failure, const std::exception& error) {
    const std::string reason = *error.what() != '\0'
                                   ? std::string(error.what())
                                   : "the model server gave no reason; its log " + server_log().string() + " holds it";
    throw std::runtime_error(failure + ": " + reason);
}

}  // namespace qvx::tools
