#include <qvx/os/read_file.h>
#include <qvx/program_options/program_options.h>

#include <charconv>
#include <cstdint>
#include <optional>

namespace qvx::program_options {

std::optional<std::string> find_attribute(const bond::Metadata& metadata, const std::string& name) {
    const auto found = metadata.attributes.find(name);
    if (found == metadata.attributes.end())
        return std::nullopt;
    return found->second;
}

std::string option_name(const bond::Metadata& field) {
    return find_attribute(field, "POName").value_or(field.name);
}

std::string option_description(const bond::Metadata& field) {
    return find_attribute(field, "PODescription").value_or(std::string());
}

std::optional<std::pair<std::string, int>> option_positional(const bond::Metadata& field) {
    const auto count_text = find_attribute(field, "POPositional");
    if (!count_text)
        return std::nullopt;
    const char* const begin = count_text->data();
    const char* const end = begin + count_text->size();
    int count = 0;
    const auto [stop, fault] = std::from_chars(begin + (begin != end && *begin == '+'), end, count);
    if (fault != std::errc() || stop != end || begin == end)
        throw std::invalid_argument("POPositional of field '" + field.name + "' is no whole number: " + *count_text);
    // Boost knows a positional option by its long name only.
    const std::string name = option_name(field);
    return std::pair{name.substr(0, name.find(',')), count};
}

/// The largest options or record file read. Such files hold kilobytes; a larger one is a wrong or damaged file (a hole
/// left by a crash), and reading it whole could take the machine's memory.
constexpr std::uintmax_t largest_json_bytes = std::uintmax_t(64) << 20;

std::string json_file_text(const std::filesystem::path& path) {
    // A folder opens as a stream and fails only at its first read, a pipe waits for a writer and a device
    // may never end: each is refused with a message that names it.
    std::error_code unknown;
    const std::filesystem::file_status there = std::filesystem::status(path, unknown);
    if (std::filesystem::is_directory(there))
        throw std::runtime_error("failed to open file: " + path.string() + " (a folder)");
    if (std::filesystem::exists(there) && !std::filesystem::is_regular_file(there))
        throw std::runtime_error("failed to open file: " + path.string() + " (no regular file)");
    if (std::filesystem::file_size(path, unknown) > largest_json_bytes && !unknown)
        throw std::runtime_error("failed to open file: " + path.string() + " (larger than 64 MiB)");
    std::optional<std::string> text = qvx::os::read_file_contents(path, largest_json_bytes);
    if (!text)
        throw std::runtime_error("failed to open file: " + path.string());
    if (text->starts_with("\xEF\xBB\xBF"))
        text->erase(0, 3);
    return *std::move(text);
}

namespace detail {

std::string json_name(const bond::Metadata& field) {
    return find_attribute(field, "JsonName").value_or(field.name);
}

std::optional<std::string> text_member(const bond::JsonNode& root, const bond::Metadata& field, uint16_t id) {
    const std::string name = json_name(field);
    const std::string id_text = std::to_string(id);
    for (uint32_t i = 0; i < root.member_count(); ++i) {
        const std::string_view key = root.member_name(i);
        const bond::JsonNode value = root.member_value(i);
        if ((key == name || key == id_text) && value.kind() == bond::JsonNode::Kind::string)
            return value.as_string();
    }
    return std::nullopt;
}

boost::program_options::options_description skeleton_options() {
    namespace po = boost::program_options;
    po::options_description skeleton("CLI Skeleton");
    skeleton.add_options()("generate-cli-skeleton", po::bool_switch()->default_value(false),
                           "Generate a sample CLI configuration. Writes to stdout.")(
        "cli-input-json", po::value<std::string>(), "Run from CLI configuration.");
    return skeleton;
}

boost::program_options::options_description all_options(
    const boost::program_options::options_description& record_group) {
    namespace po = boost::program_options;
    const unsigned line_length = po::options_description::m_default_line_length;
    po::options_description description("", line_length, line_length / 2);
    description.add_options()("help", "produce help message (this page)");
    description.add(record_group).add(skeleton_options());
    return description;
}

std::filesystem::path settings_path(const boost::program_options::variables_map& variables) {
    // Paths are bytes here: the UTF-8 text is the file name as given.
    return std::filesystem::u8path(variables["cli-input-json"].as<std::string>());
}

}  // namespace detail
}  // namespace qvx::program_options
