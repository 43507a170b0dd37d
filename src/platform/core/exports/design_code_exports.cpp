// The design code a QDB names in its design record (key 10/1), for callers that look up its INI files.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"
#include "qvx/q/design_ini.h"
#include "qvx/q/messages.h"
#include "qvx/q/text.h"

using namespace qvx::q;

namespace {

constexpr Key design_record_key{10, 1};
constexpr std::size_t name_words = 4;  // words 7 to 10 hold the code name
constexpr std::size_t code_name_length = name_words * 4;
constexpr int buffer_size = 100;
constexpr int national_code_offset = 1000;  // a country word from 1000 on holds a national code

std::string trimmed(std::string text) {
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

/// The class word as text when it is a code word of letters and digits; empty for a numbered class.
std::string class_text(Word word) {
    std::string text = trimmed(unpack_text(std::span<const Word>(&word, 1), 4));
    const bool printable =
        !text.empty() && std::ranges::all_of(text, [](unsigned char c) { return std::isalnum(c) != 0; });
    return printable && std::isalpha(static_cast<unsigned char>(text[0])) ? text : std::string();
}

void copy_text(const std::string& text, char* buffer) {
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(buffer_size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

/// The records of the design record's key; none when they cannot be read, which is reported.
std::optional<std::vector<Record>> design_records(const Database& database) {
    try {
        return database.records(design_record_key);
    } catch (const std::exception& error) {
        report_message(make_message(message_number::storage_failed, "qvx_qdb_designCode", error.what(),
                                    MessageKind::error));
        return std::nullopt;
    }
}

}  // namespace

extern "C" {

int qvx_qdb_designCode(int index, char* name, char* text, int* number) {
    const Database* database = databases().find(index);
    if (!database)
        return 0;
    const std::optional<std::vector<Record>> read = design_records(*database);
    if (!read)
        return 0;
    const std::vector<Record>& records = *read;
    if (records.empty() || records.front().size() < 3 + name_words * 2 || records.front()[0] != 0 ||
        records.front()[6] == 0)
        return 0;
    const Record& record = records.front();
    const std::string code_name =
        trimmed(unpack_text(std::span<const Word>(record).subspan(6, name_words), code_name_length));
    if (code_name.empty())
        return 0;
    const Word country = record[2];
    if (name)
        copy_text(code_name, name);
    if (text)
        copy_text(class_text(record[5]), text);
    if (number)
        *number = country >= national_code_offset ? country_of_national_code(country - national_code_offset) : country;
    return 1;
}

}  // extern "C"
