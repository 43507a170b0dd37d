#include "qvx/log/logged_request_failure.h"

#include <qvx/os/shared_folder_file.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "qvx/log/model_server_log.h"

namespace qvx::log {

namespace {

// A record reaches the log file a moment after the server has answered; a slow machine may take a second.
constexpr auto record_delay = std::chrono::seconds(2);
constexpr auto poll_interval = std::chrono::milliseconds(20);
// A record reads "line | time | thread | level | message"; a message of several lines goes on in the lines that
// follow, which are no records.
constexpr std::string_view field_separator = " | ";
constexpr int fields_before_message = 4;
constexpr std::string_view error_level = "3";
// What the service layer logs for each request that failed in the server.
constexpr std::string_view request_failed = " failed: ";

struct Record {
    std::string_view level;
    std::string_view message;
};

// The level and message of `line` where it begins a record, whose first field is its line number.
std::optional<Record> record_of(std::string_view line) {
    const std::size_t first = line.find(field_separator);
    if (first == std::string_view::npos ||
        line.substr(0, first).find_first_not_of(" 0123456789") != std::string_view::npos)
        return std::nullopt;
    std::string_view fields[fields_before_message];
    for (std::string_view& field : fields) {
        const std::size_t separator = line.find(field_separator);
        if (separator == std::string_view::npos)
            return std::nullopt;
        field = line.substr(0, separator);
        line.remove_prefix(separator + field_separator.size());
    }
    return Record{fields[3], line};
}

// `text` without its last character where only its first bytes are written: a character of several bytes begins
// with a byte that tells their count, and the bytes that follow it in one go between 0x80 and 0xBF.
std::string_view without_cut_character(std::string_view text) {
    constexpr std::size_t longest_character = 4;
    const auto follows = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    std::size_t start = text.size();
    while (start > 0 && text.size() - start < longest_character && follows(text[start - 1]))
        --start;
    if (start == 0)
        return text;
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::size_t written = text.size() - start + 1;
    return written < length ? text.substr(0, start - 1) : text;
}

// Whether `message` holds `mention` as a whole, not as a part of a longer name: "/x/a.rdb" is not mentioned by
// "/x/a.rdb.rdb" or "/y/x/a.rdb". A name in a message stands after a blank and ends with a blank, a colon or the
// line.
bool mentions(std::string_view message, std::string_view mention) {
    if (mention.empty())
        return true;
    const auto bounds = [](char character) { return character == ' ' || character == ':' || character == '\n'; };
    for (std::size_t at = message.find(mention); at != std::string_view::npos; at = message.find(mention, at + 1)) {
        const std::size_t end = at + mention.size();
        const bool starts = at == 0 || bounds(message[at - 1]) || bounds(mention.front());
        const bool ends = end == message.size() || bounds(message[end]) || bounds(mention.back());
        if (starts && ends)
            return true;
    }
    return false;
}

struct LoggedFailure {
    // The last failure that was found, written whole.
    std::optional<std::string> message;
    // Whether the log ends within a failure's message, in a line the server is still writing.
    bool still_written = false;
};

// Whether the server's log may be read: not where another user's entry stands under its name in a shared folder
// (the server then logs beside it, and their file would tell their text as the server's), nor a pipe, which
// would hold the launcher until somebody writes into it.
bool is_readable_log(const std::filesystem::path& log) {
    std::error_code error;
    return !qvx::os::is_another_users_entry(log) && std::filesystem::is_regular_file(log, error);
}

// The message of the last error record past `from` bytes of the log saying that a request failed and holding
// `mention`. A last line that the server is still writing is left for the next look unless
// `take_unfinished_line`: then it is read as far as it goes.
LoggedFailure logged_failure(std::uintmax_t from, bool take_unfinished_line, std::string_view mention) {
    LoggedFailure found;
    if (!is_readable_log(model_server_log()))
        return found;
    std::ifstream log(model_server_log(), std::ios::binary);
    if (!log)
        return found;
    // A log begun anew since is read whole.
    if (from <= server_log_size())
        log.seekg(static_cast<std::streamoff>(from));
    // The failure whose message is being read; its lines may go on in the lines that follow.
    std::optional<std::string> reading;
    const auto take_read_failure = [&] {
        if (reading && mentions(*reading, mention))
            found.message = std::move(reading);
        reading.reset();
    };
    for (std::string line; std::getline(log, line);) {
        if (log.eof() && !take_unfinished_line) {
            // A record's first line waits for the next look, and the failure's message may go on in it.
            found.still_written = reading.has_value();
            return found;
        }
        if (log.eof())
            line.resize(without_cut_character(line).size());
        if (const std::optional<Record> record = record_of(line)) {
            take_read_failure();
            if (record->level == error_level && record->message.find(request_failed) != std::string_view::npos)
                reading = std::string(record->message);
        } else if (reading) {
            *reading += "\n" + line;
        }
    }
    take_read_failure();
    return found;
}

}  // namespace

std::uintmax_t server_log_size() {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(model_server_log(), error);
    return error ? 0 : size;
}

std::string logged_by(const std::string& service_id) {
    return "Service " + service_id + ": ";
}

std::optional<std::string> logged_request_failure(std::uintmax_t from, std::string_view mention) {
    const auto deadline = std::chrono::steady_clock::now() + record_delay;
    for (;;) {
        const bool late = std::chrono::steady_clock::now() >= deadline;
        LoggedFailure found = logged_failure(from, late, mention);
        if (found.message && !found.still_written)
            return std::move(found.message);
        if (late)
            return std::nullopt;
        std::this_thread::sleep_for(poll_interval);
    }
}

}  // namespace qvx::log
