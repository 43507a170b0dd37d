// Feeds arbitrary bytes to the design-code INI reader as a code's own file, then asks it for every section and
// key the bytes seem to name, as the design defaults, the typed input and the C face ask: the plain values, the
// values for a country and a code word, the lists of numbers and the keys of a section. A look-up may find
// nothing, but it must not fail, and the national and default files behind it must still answer.

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "ini_names.h"
#include "qvx/q/c_api.h"
#include "qvx/q/design_ini.h"
#include "qvx/q/ini_file.h"
#include "qvx/q/run_data.h"

namespace {

using namespace qvx::q;

constexpr std::string_view code = "DIN_EN1992";
/// More names than a seed holds; the rest of a long input is read but not asked for.
constexpr std::size_t most_sections = 4;
constexpr std::size_t most_keys = 12;

void fail_unless(bool sound, const char* what) {
    if (!sound) {
        std::fprintf(stderr, "design INI fuzz: %s\n", what);
        std::abort();
    }
}

void ask_through_the_c_face(const std::string& section, const std::string& key) {
    std::array<char, 256> buffer{};
    for (const int size : {2, 9, 256}) {
        const int copied = qvx_ini_read(code.data(), section.c_str(), key.c_str(), 0, 0, buffer.data(), size);
        fail_unless(copied < size, "a value overruns its buffer");
        qvx_ini_readForCode(code.data(), section.c_str(), key.c_str(), 49, "DIN ", 0, 0, buffer.data(), size);
        qvx_ini_read(code.data(), section.c_str(), nullptr, 0, 0, buffer.data(), size);
    }
}

void ask(const std::string& section, const std::string& key) {
    const IniAsker askers[] = {{}, {.country = 49, .code_word = "DIN "}, {.country = 44, .code_word = "BS  "}};
    for (const auto& asker : askers) {
        if (const auto value = design_file_value(code, section, key, asker)) {
            parse_ini_list(*value, 8);
        }
        design_code_value(code, section, key, asker);
    }
    for (const std::size_t capacity : {std::size_t{1}, std::size_t{64}}) {
        const auto list = ini_get_list(code, section, key, 49, 0x204e4944, capacity);
        fail_unless(list.status < 0 || list.values.size() == static_cast<std::size_t>(list.status),
                    "a list counts other items than it gives");
        ini_get_values(code, section, key, capacity);
    }
    ask_through_the_c_face(section, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path codes = [] {
        const auto folder = qvx::fuzz::process_folder() / "design" / "codes";
        qvx::fuzz::write_file(folder / "DIN.ini", "[DESIGN]\nShared=2\nNational=3\nShared@49=4\n");
        qvx::fuzz::write_file(folder / "en.ini", "[DESIGN]\nShared=1\nOnlyHere=7\n");
        set_run_data_folder(qvx::fuzz::process_folder());
        return folder;
    }();
    const auto bytes = qvx::fuzz::text_of(data, size);
    forget_design_ini_files();
    qvx::fuzz::write_file(codes / (std::string(code) + ".ini"), bytes);
    IniFile::parse(bytes);

    auto names = qvx::fuzz::ini_names(bytes, most_sections, most_keys);
    names.sections.emplace_back("DESIGN");
    names.keys.emplace_back("Shared");
    for (const auto& section : names.sections) {
        design_file_keys(code, section);
        for (const auto& key : names.keys) {
            ask(section, key);
        }
    }
    fail_unless(design_file_value(code, "DESIGN", "OnlyHere") || design_code_value(code, "DESIGN", "OnlyHere"),
                "the defaults file no longer answers");
    return 0;
}
