#include <qvx/environment/environment.h>
#include <qvx/os/read_file.h>
#include <qvx/properties/configure_xlator.h>
#include <qvx/qt/application_interface.h>
#include <qvx/qt/country_table.h>

#include <boost/algorithm/string/split.hpp>
#include <cstdint>
#include <filesystem>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

namespace qvx::properties::detail {
namespace {

// The lower-case code of a language number. The program's own catalogues are looked for by that code, so a number
// that no country speaks shows the texts as they are written, in English: the translator takes English for it too.
std::string language_code(int language) {
    const QString code = qvx::qt::country_code_of_language(language);
    const std::string spoken = code.isEmpty() ? std::string("EN") : code.toStdString();
    std::string lower;
    for (const char c : spoken) {
        lower += std::tolower(c, std::locale());
    }
    return lower;
}

// The interface language is read as the program's own texts read it, the user's setting, else the machine's, else
// the system's, so that the messages and the rest of a screen come in one language.
void set_language(translation::XlatorState& state) {
    state.language = language_code(QVX_QT_ApplicationInterface::getGeneralLanguage());
}

struct Bundles {
    std::map<std::string, std::string> domain_of;
    std::set<std::string> domains;
};

/// The largest bundle file read. One holds a line for each bundle of a program, kilobytes; a larger one is a wrong
/// or damaged file, and reading it whole could take the machine's memory.
constexpr std::uintmax_t largest_bundle_bytes = std::uintmax_t(16) << 20;

// An editor that marks its UTF-8 files puts the mark in front of the first line: it is no part of the first name.
std::string without_utf8_mark(const std::string& text) {
    constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
    return text.starts_with(utf8_mark) ? text.substr(utf8_mark.size()) : text;
}

// Each line "bundle;domain[;...]" maps the bundle to the domain; lines of one field say nothing. Files written
// on Windows end their lines with "\r\n", which a text stream there reads as a line feed alone.
// A name that is no readable file (a folder, a pipe, a link to nothing, one too large) maps nothing.
void read_bundle(const std::filesystem::path& file, Bundles& bundles) {
    const auto text = os::read_file_contents(file, largest_bundle_bytes);
    if (!text) {
        return;
    }
    std::istringstream in(without_utf8_mark(*text));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        boost::algorithm::split(fields, line, [](char c) { return c == ';'; });
        if (fields.size() >= 2) {
            bundles.domain_of[fields[0]] = fields[1];
            bundles.domains.insert(fields[1]);
        }
    }
}

void register_bundles(const std::filesystem::path& folder, translation::XlatorState& state) {
    try {
        Bundles bundles;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".bundle") {
                read_bundle(entry.path(), bundles);
            }
        }
        for (const auto& [bundle, domain] : bundles.domain_of) {
            state.domain_map[bundle] = domain;
        }
        for (const auto& domain : bundles.domains) {
            state.domains.push_back(domain);
            state.generator.add_messages_domain(domain);
        }
    } catch (const std::exception&) {
        // An unreadable folder adds no domains.
    }
}

}  // namespace

void configure_xlator(translation::Xlator& xlator, const std::string& /*name*/) {
    translation::XlatorState& state = xlator.state();
    set_language(state);
    const std::filesystem::path folder = app::Environment::instance().getSpecialPath("/") / "languages";
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        return;
    }
    state.paths.push_back(folder.string());
    state.generator.add_messages_path(folder.string());
    register_bundles(folder, state);
}

}  // namespace qvx::properties::detail
