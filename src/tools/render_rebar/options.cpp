/*
 * Splits the action list and checks the options before any action runs; a std::logic_error thrown
 * here makes parse_arguments print the help and end the run.
 */
#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <stdexcept>

#include "actions.h"

namespace app {

std::vector<std::string> split_actions(const std::string& action) {
    std::vector<std::string> pieces;
    // Adjacent commas merge, but a leading or trailing one leaves an empty piece, which validation
    // rejects: "get,,images" passes, "get," does not.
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

}  // namespace app
