#pragma once
// The converter's command line.

#include <string>
#include <vector>

namespace qdb_to_model {

struct ConverterOptions {
    /// Only "copy" exists; any other word copies all the same.
    std::string action;
    std::string qdb_path;
    /// Empty: the QDB's path.
    std::string output_path;
    bool verbose = false;
    /// Merge into the project as it stands: no emptying, no access infos.
    bool join = false;
    /// Print the option description and stop.
    bool help = false;
};

/// The options of `arguments` (the program's name first). On a command-line error the description of every
/// option goes to standard output and a std::runtime_error with the parser's message is thrown.
ConverterOptions parse_command_line(const std::vector<std::string>& arguments);

/// The description of every option, as --help and a command-line error print it.
std::string option_description();

}  // namespace qdb_to_model
