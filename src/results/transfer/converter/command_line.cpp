/*
 * Turns the program's argument words into a ConverterOptions and renders the help text from the
 * same option table. OptionGroups ties each option to a field; parsing first collects values in a
 * Boost variables map, and notify then writes them to the fields. A request for help leaves before
 * that second stage, and an error prints the description before it is passed on.
 */
#include "command_line.h"

#include <boost/program_options.hpp>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace qdb_to_model {

namespace po = boost::program_options;

namespace {

constexpr const char* purpose =
    "Copies a QDB result database into an FEA project (.quorvex_db) through the FEA project store of the\n"
    "model server. The model server must run: the converter waits for it without a time-out.\n";

// Keeps pointers into the options it is built with, so that object has to outlive notify.
struct OptionGroups {
    po::options_description action{"Action"};
    po::options_description copy{"Action 'copy'"};
    po::options_description benefits{"Benefits"};
    po::options_description all;
    po::positional_options_description positional;

    explicit OptionGroups(ConverterOptions& options) {
        action.add_options()  //
            ("action,m", po::value(&options.action)->required()->default_value("copy"),
             "copy: Re-create database & copy data.");
        copy.add_options()  //
            ("qdb,i", po::value(&options.qdb_path)->required(), "qdb path");
        benefits.add_options()                                                                //
            ("verbose,v", po::bool_switch(&options.verbose), "report current process steps")  //
            ("output,o", po::value(&options.output_path),
             "name of .quorvex_db, default: name of qdbase file with changed suffix in same directory")  //
            ("join,j", po::bool_switch(&options.join),
             "merge result values (only results for already existing entities are treated)")  //
            ("help,h", po::bool_switch(&options.help), "print this description");
        all.add(action).add(copy).add(benefits);
        // One bare word is taken as the action; a second one makes the parser throw.
        positional.add("action", 1);
    }
};

}  // namespace

std::string option_description() {
    ConverterOptions unused;
    std::ostringstream text;
    text << purpose << '\n' << OptionGroups(unused).all;
    return text.str();
}

ConverterOptions parse_command_line(const std::vector<std::string>& arguments) {
    ConverterOptions options;
    OptionGroups groups(options);
    try {
        po::variables_map values;
        // An empty list has no program name to drop, and begin() + 1 would lie past its end.
        const std::vector<std::string> words(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
        po::store(po::command_line_parser(words).options(groups.all).positional(groups.positional).run(), values);
        // A bool_switch defaults to false and is present even when not given, so its value
        // decides.
        if (values.count("help") && values["help"].as<bool>()) {
            // Set by hand, because notify has not filled the fields yet.
            options.help = true;
            return options;
        }
        // Throws when --qdb is missing, which is why a lone --help has to return before it.
        po::notify(values);
        return options;
    } catch (const std::exception& error) {
        std::cout << option_description() << std::endl;
        throw std::runtime_error(error.what());
    }
}

}  // namespace qdb_to_model
