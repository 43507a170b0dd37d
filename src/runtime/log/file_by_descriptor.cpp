#include "file_by_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "own_entry.h"

namespace qvx::log::detail {
namespace {

constexpr const char* nowhere = "/dev/null";
constexpr std::string_view numbered_suffix = ".log";

// The number of "`stem`_NNNN.log", where `name` is one; at least one digit, and only digits, stand for the number.
std::optional<unsigned long> number_of(std::string_view name, std::string_view stem) {
    if (name.size() <= stem.size() + 1 + numbered_suffix.size() || !name.starts_with(stem) ||
        name[stem.size()] != '_' || !name.ends_with(numbered_suffix))
        return std::nullopt;
    const std::string_view digits =
        name.substr(stem.size() + 1, name.size() - stem.size() - 1 - numbered_suffix.size());
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoul(std::string(digits));
}

// Whether a regular file stands at `file`, a link followed. A numbered file is a file: a pipe or device of this
// user's at its name is passed over like an entry that cannot be opened, as the numbering passes over it too.
bool is_regular_file_at(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

bool holds_placeholder_sign(const std::filesystem::path& name) {
    return name.filename().string().find('%') != std::string::npos;
}

FileByDescriptor::~FileByDescriptor() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::filesystem::path FileByDescriptor::open(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = descriptor;
    if (descriptor_ < 0)
        return nowhere;
    const std::filesystem::path by_descriptor = "/proc/self/fd/" + std::to_string(descriptor_);
    if (!std::filesystem::exists(by_descriptor, ignored))
        return nowhere;
    return by_descriptor;
}

NumberedLogFiles::NumberedLogFiles(std::filesystem::path folder, std::string stem)
    : folder_(std::move(folder)), stem_(std::move(stem)) {}

unsigned NumberedLogFiles::next_after_earlier_runs() const {
    unsigned next = 0;
    std::error_code error;
    std::error_code vanished;  // an entry removed meanwhile is not a regular file
    for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error))
        if (const auto number = number_of(entry->path().filename().string(), stem_);
            number && entry->is_regular_file(vanished))
            next = std::max(next, static_cast<unsigned>(*number) + 1);
    return next;
}

std::optional<std::filesystem::path> NumberedLogFiles::open_next() {
    if (!scanned_) {
        next_ = next_after_earlier_runs();
        scanned_ = true;
    }
    // Another user's entry stays as it is and keeps its number, however many there are; each is looked at once, as
    // the numbering goes on after it.
    std::filesystem::path file;
    do {
        char number[16];
        std::snprintf(number, sizeof number, "_%04u", next_++);
        file = folder_ / (stem_ + number + std::string(numbered_suffix));
    } while (!is_this_users_to_write(file) || !is_regular_file_at(file));
    std::filesystem::path name = file_.open(file);
    if (name == nowhere)
        return std::nullopt;
    return name;
}

}  // namespace qvx::log::detail
