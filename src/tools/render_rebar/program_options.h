#pragma once
// A command line made from a schema record: every field is a text option named by its attribute "POName"
// ("long" or "long,s"), described by "PODescription", and positional with "POPositional" (a count). Records
// are also read from and written as Simple JSON files.

#include <bond/bond.h>
#include <bond/core/bond_types.h>
#include <qvx/os/replace_file.h>

#include <boost/lexical_cast.hpp>
#include <boost/program_options.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace qvx::program_options {

/// The command line has been handled without any work to do (help, skeleton, usage error).
struct StopApplication {};

template <typename Record>
using Validation = std::function<void(Record&)>;

/// `record` as Simple JSON (indent 4, every field).
template <typename Record>
std::string json_text(const Record& record, bool pretty) {
    return bond::to_json(record, {.pretty = pretty, .indent = 4, .all_fields = true});
}

/// Writes `record` as Simple JSON (indent 4, every field).
template <typename Record>
void write_json(std::ostream& out, const Record& record, bool pretty) {
    out << json_text(record, pretty);
}

/// Replaces the file `path` with `record` (written beside it, then renamed over it); false, with the file
/// as it was, when it cannot be written.
template <typename Record>
bool write_json_file(const std::filesystem::path& path, const Record& record, bool pretty) {
    try {
        qvx::os::replace_file_contents(path, json_text(record, pretty));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

/// Reads a record from a Simple JSON file, which may begin with a UTF-8 byte-order mark; members the file
/// lacks keep their defaults. Throws std::runtime_error "failed to open file: <path>".
template <typename Record>
Record read_json_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("failed to open file: " + path.string());
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    Record record{};
    bond::from_json(text, record);
    return record;
}

namespace detail {

inline std::string attribute(const bond::Metadata& metadata, const std::string& name, const std::string& fallback) {
    const auto found = metadata.attributes.find(name);
    return found == metadata.attributes.end() ? fallback : found->second;
}

// The positional count of "POPositional": a decimal whole number with an optional sign.
inline int positional_count(const std::string& text) {
    return boost::lexical_cast<int>(text);
}

template <typename Record>
void add_record_options(Record& record, boost::program_options::options_description& group,
                        boost::program_options::positional_options_description& positional) {
    bond::visit_fields(record, [&](auto field, std::string& member) {
        const bond::Metadata& metadata = decltype(field)::metadata();
        const std::string name = attribute(metadata, "POName", metadata.name);
        auto* value = boost::program_options::value<std::string>(&member);
        if (!metadata.default_value.nothing)
            value->default_value(metadata.default_value.string_value);
        group.add_options()(name.c_str(), value, attribute(metadata, "PODescription", "").c_str());
        const auto count = metadata.attributes.find("POPositional");
        if (count != metadata.attributes.end())
            positional.add(name.substr(0, name.find(',')).c_str(), positional_count(count->second));
    });
}

// Every option: help, the record's fields (bound to `record`) and the two of the settings file.
template <typename Record>
boost::program_options::options_description describe_options(
    Record& record, boost::program_options::positional_options_description& positional) {
    namespace po = boost::program_options;
    const unsigned line_length = po::options_description::m_default_line_length;
    po::options_description main_description("", line_length, line_length / 2);
    po::options_description group(attribute(Record::Schema::metadata(), "POName", Record::Schema::metadata().name),
                                  line_length, line_length / 2);
    add_record_options(record, group, positional);
    po::options_description skeleton("CLI Skeleton");
    skeleton.add_options()("generate-cli-skeleton", po::bool_switch()->default_value(false),
                           "Generate a sample CLI configuration. Writes to stdout.")(
        "cli-input-json", po::value<std::string>(), "Run from CLI configuration.");
    main_description.add_options()("help", "produce help message (this page)");
    main_description.add(group).add(skeleton);
    return main_description;
}

// What a parsed command line asks for: the skeleton or the help page (then StopApplication), or the settings,
// replaced by those of the settings file when one is named, and checked.
template <typename Record>
Record settings_of(const boost::program_options::variables_map& variables, Record record,
                   const boost::program_options::options_description& description, const Validation<Record>& validate) {
    if (variables["generate-cli-skeleton"].as<bool>()) {
        write_json(std::cout, record, true);
        std::cout << "\n";
        throw StopApplication{};
    }
    if (variables.count("help")) {
        std::cout << description << "\n";
        throw StopApplication{};
    }
    if (variables.count("cli-input-json"))
        record = read_json_file<Record>(std::filesystem::u8path(variables["cli-input-json"].as<std::string>()));
    if (validate)
        validate(record);
    return record;
}

}  // namespace detail

/// Parses `arguments` into a record; see docs/tools.md for the options and what the help shows. Help, the
/// skeleton ("--generate-cli-skeleton") and usage errors (std::logic_error, also from `validate`) are
/// written to standard output and end with StopApplication. "--cli-input-json" replaces the whole record
/// by the one read from that file. Other errors are written with the help and thrown on.
template <typename Record>
Record parse_arguments(const std::vector<std::string>& arguments, const Validation<Record>& validate) {
    namespace po = boost::program_options;
    Record record{};
    po::positional_options_description positional;
    const po::options_description description = detail::describe_options(record, positional);
    try {
        po::variables_map variables;
        po::store(po::command_line_parser(arguments).options(description).positional(positional).run(), variables);
        po::notify(variables);
        return detail::settings_of(variables, record, description, validate);
    } catch (const StopApplication&) {
        throw;
    } catch (const std::logic_error& error) {
        std::cout << description << "\nNote: " << error.what() << "\n";
        throw StopApplication{};
    } catch (const std::exception& error) {
        std::cout << error.what() << "\n" << description << "\n";
        throw;
    }
}

/// parse_arguments of the program's arguments after its name.
template <typename Record>
Record parse_command_line(int argc, const char* const argv[], const Validation<Record>& validate) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parse_arguments<Record>(arguments, validate);
}

}  // namespace qvx::program_options
