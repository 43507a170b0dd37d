#pragma once
// A command line made from a schema record. Every text field of the record is an option whose value is
// stored straight into the field; schema attributes name and describe the options:
//
//   struct attribute "POName"        title of the record's option group (else the struct's name)
//   field attribute  "POName"        option name, "long" or "long,s" (else the field's name)
//   field attribute  "PODescription" text shown in the help page (else none)
//   field attribute  "POPositional"  decimal count n: the option also takes up to n positional arguments
//
// A field's schema default is the option's default. Besides the record's options there are "help",
// "generate-cli-skeleton" (prints the record as JSON) and "cli-input-json" (reads the whole record from a
// JSON file). The JSON form is Simple JSON: one object keyed by field name, or by the field's "JsonName" where
// it has one; a member keyed by a field's decimal id is read as well.

#include <bond/bond.h>
#include <bond/core/bond_types.h>

#include <boost/program_options.hpp>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvx::program_options {

/// The command line has been handled and the program should end quietly: help, the skeleton or a usage
/// error has been written. Deliberately no std::exception, so that error handlers pass it on.
struct StopApplication {};

/// A check of the parsed record; it reports a usage error by throwing std::logic_error.
template <typename Record>
using Check = std::function<void(Record&)>;

/// The text of attribute `name` of a struct's or field's metadata; empty when it has none.
std::optional<std::string> find_attribute(const bond::Metadata& metadata, const std::string& name);
/// The option of a field in Boost's form ("long" or "long,s"): its "POName", else the field's name.
std::string option_name(const bond::Metadata& field);
/// The help text of a field: its "PODescription", else empty.
std::string option_description(const bond::Metadata& field);
/// The long option name and count of a field with "POPositional"; empty for other fields. Throws
/// std::invalid_argument when the count is no decimal whole number.
std::optional<std::pair<std::string, int>> option_positional(const bond::Metadata& field);

/// The content of the JSON file `path` without a leading UTF-8 byte-order mark. Throws std::runtime_error
/// "failed to open file: <path>", followed by " (a folder)" where the path names one.
std::string json_file_text(const std::filesystem::path& path);

namespace detail {

// The key of a field in the JSON form: its "JsonName", else its name.
std::string json_name(const bond::Metadata& field);
// The first member of the JSON object `root` that names the field (by its JSON name or its decimal id) and
// holds a text; empty when there is none.
std::optional<std::string> text_member(const bond::JsonNode& root, const bond::Metadata& field, uint16_t id);
// The group of "generate-cli-skeleton" and "cli-input-json".
boost::program_options::options_description skeleton_options();
// The top-level description with "help", holding `record_group` and the skeleton group.
boost::program_options::options_description all_options(
    const boost::program_options::options_description& record_group);
// The value of "cli-input-json" as a path: the option's text is UTF-8.
std::filesystem::path settings_path(const boost::program_options::variables_map& variables);

template <typename Record>
boost::program_options::options_description record_options(
    Record& record, boost::program_options::positional_options_description& positional) {
    namespace po = boost::program_options;
    const bond::Metadata& schema = Record::Schema::metadata();
    const unsigned line_length = po::options_description::m_default_line_length;
    po::options_description group(find_attribute(schema, "POName").value_or(schema.name), line_length, line_length / 2);
    bond::visit_fields(record, [&](auto field, std::string& member) {
        const bond::Metadata& metadata = decltype(field)::metadata();
        auto* value = po::value<std::string>(&member);
        if (!metadata.default_value.nothing)
            value->default_value(metadata.default_value.string_value);
        group.add_options()(option_name(metadata).c_str(), value, option_description(metadata).c_str());
        if (const auto positional_option = option_positional(metadata))
            positional.add(positional_option->first.c_str(), positional_option->second);
    });
    return group;
}

}  // namespace detail

/// Reads a record from the Simple JSON file `path`, which may begin with a UTF-8 byte-order mark. A member
/// that names no field, or holds no text, is ignored; a field without a member keeps its schema default.
/// Throws std::runtime_error "failed to open file: <path>", or bond::CoreException "JSON parser error: ..."
/// when the content is no JSON (an empty file too) or no object.
template <typename Record>
Record read_cli_json(const std::filesystem::path& path) {
    const bond::JsonDocument document(json_file_text(path));
    if (document.root().kind() != bond::JsonNode::Kind::object)
        throw bond::CoreException("JSON value of '" + Record::Schema::metadata().qualified_name + "' is not an object");
    Record record{};
    bond::visit_fields(record, [&](auto field, std::string& member) {
        if (auto text = detail::text_member(document.root(), decltype(field)::metadata(), decltype(field)::id))
            member = std::move(*text);
    });
    return record;
}

/// Writes `record` to `out` as Simple JSON with every field, keyed as read_cli_json reads them, indented by 4
/// per level when `pretty`.
template <typename Record>
bool write_cli_json(std::ostream& out, const Record& record, bool pretty) {
    bond::SimpleJsonWriter writer({.pretty = pretty, .indent = 4, .all_fields = true});
    writer.struct_begin(Record::Schema::metadata());
    bond::visit_fields(record, [&](auto field, const std::string& member) {
        bond::Metadata key = decltype(field)::metadata();
        key.name = detail::json_name(key);
        writer.field_begin(bond::BT_STRING, decltype(field)::id, key);
        writer.write(member);
        writer.field_end();
    });
    writer.struct_end();
    out << writer.text();
    return true;
}

/// Parses the program's arguments after its name into a record and returns it, after `check` (when set).
///
/// - "--generate-cli-skeleton": the record as parsed so far, as pretty JSON on standard output; then
///   StopApplication. Otherwise "--help": the help page on standard output; then StopApplication.
/// - Otherwise "--cli-input-json <file>": the whole record is replaced by the one read from the file; values
///   given on the command line are dropped.
/// - A usage error (any std::logic_error, among them Boost's and those of `check`): the help page and
///   "Note: <message>" on standard output; then StopApplication.
/// - Any other std::exception (such as a settings file that cannot be read): its message and the help page
///   on standard output, and the exception is thrown on.
template <typename Record>
Record parse_command_line(int argc, const char* const argv[], const Check<Record>& check) {
    namespace po = boost::program_options;
    Record record{};
    // The program's name, argv[0], is no argument; with no name at all there are none either.
    const std::vector<std::string> arguments =
        argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
    po::positional_options_description positional;
    const po::options_description description = detail::all_options(detail::record_options(record, positional));
    try {
        po::variables_map variables;
        po::store(po::command_line_parser(arguments).options(description).positional(positional).run(), variables);
        po::notify(variables);
        if (variables["generate-cli-skeleton"].as<bool>()) {
            write_cli_json(std::cout, record, true);
            std::cout << "\n";
            throw StopApplication{};
        }
        if (variables.count("help")) {
            std::cout << description << "\n";
            throw StopApplication{};
        }
        if (variables.count("cli-input-json"))
            record = read_cli_json<Record>(detail::settings_path(variables));
        if (check)
            check(record);
        return record;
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

}  // namespace qvx::program_options
