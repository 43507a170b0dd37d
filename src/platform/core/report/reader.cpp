/*
 * Gives access to a report file by record, module and picture, reading through one buffered
 * window. Opening checks the file and its magic, then takes the directory stored at the file's end
 * or, if that does not hold together, rebuilds one by walking the records. Both ways set the end
 * of the records, against which `head_at` checks each record head. Peeking, skipping and reading
 * all rest on that check, and the position moves only past a record accepted by it.
 */
#include "qvx/report/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace qvx::report {
namespace {

/// The bytes read ahead at once; most records are far smaller.
constexpr std::size_t read_ahead_bytes = 64 * 1024;

}  // namespace

/// The open file with a window of bytes read ahead.
struct ReportReader::File {
    // Owned by this struct and closed with it, so the early returns in `reopen` leak nothing.
    int descriptor = -1;
    std::uint64_t size = 0;
    std::vector<std::uint8_t> window;
    std::uint64_t window_start = 0;

    ~File() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }

    /// `count` bytes from `offset`, valid until the next call; empty when the file ends before.
    std::optional<std::span<const std::uint8_t>> bytes(std::uint64_t offset, std::size_t count) {
        // Since the request fits the file here, the window sized below always holds at least
        // `count` bytes.
        if (offset + count > size) {
            return std::nullopt;
        }
        if (offset < window_start || offset + count > window_start + window.size()) {
            // Reads ahead from the offset asked for, but not past the end: 100 bytes at 60000 in a
            // file of 70000 load 10000 bytes.
            window.resize(
                static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, read_ahead_bytes), size - offset)));
            std::size_t done = 0;
            // `pread` may give fewer bytes than asked, so it is repeated until the window is full.
            while (done < window.size()) {
                const ssize_t got =
                    ::pread(descriptor, window.data() + done, window.size() - done, static_cast<off_t>(offset + done));
                if (got <= 0) {
                    // Emptied so that a partly filled window is not taken for valid bytes by a
                    // later call. A result of 0 means that the file has become shorter since its
                    // size was taken.
                    window.clear();
                    return std::nullopt;
                }
                done += static_cast<std::size_t>(got);
            }
            window_start = offset;
        }
        return std::span<const std::uint8_t>(window).subspan(static_cast<std::size_t>(offset - window_start), count);
    }
};

ReportReader::ReportReader() = default;
// Defined here because destroying the `unique_ptr` needs the complete `File`.
ReportReader::~ReportReader() = default;

bool ReportReader::open(const std::string& path) {
    close();
    path_ = path;
    if (!reopen()) {
        close();
        return false;
    }
    position_ = first_record_offset;
    return true;
}

// The new file replaces the old one only after all checks, so a failed call leaves the reader on
// the file it had.
bool ReportReader::reopen() {
    auto file = std::make_unique<File>();
    // Opened without waiting, so that a named pipe under the name is refused rather than waited on for a writer;
    // the flag means nothing to the regular file that is read.
    file->descriptor = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (file->descriptor < 0 || ::fstat(file->descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > largest_file_bytes) {
        return false;
    }
    file->size = static_cast<std::uint64_t>(status.st_size);
    const auto head = file->bytes(0, first_record_offset);
    if (!head || !std::equal(file_magic.begin(), file_magic.end(), head->begin())) {
        return false;
    }
    // From here on the call succeeds: a directory that cannot be used only leads to the scan.
    file_ = std::move(file);
    if (!load_directory()) {
        scan_directory();
    }
    if (position_ > records_end_) {
        position_ = first_record_offset;
    }
    return true;
}

// The path is kept, so `reopen` still works afterwards and begins at the first record.
void ReportReader::close() {
    file_.reset();
    directory_ = {};
    records_end_ = first_record_offset;
    position_ = first_record_offset;
    cut_ = false;
}

bool ReportReader::is_open() const {
    return file_ != nullptr;
}

// The trailer, last in the file, tells where the directory starts; the records end there. False
// leaves the directory to `scan_directory`.
bool ReportReader::load_directory() {
    if (file_->size < first_record_offset + directory_trailer_bytes) {
        return false;
    }
    const auto trailer = file_->bytes(file_->size - directory_trailer_bytes, directory_trailer_bytes);
    const auto start = trailer ? directory_position(*trailer) : std::nullopt;
    if (!start || *start < first_record_offset || *start > file_->size - directory_trailer_bytes) {
        return false;
    }
    const auto bytes = file_->bytes(*start, static_cast<std::size_t>(file_->size - directory_trailer_bytes - *start));
    auto directory = bytes ? read_directory(*bytes) : std::nullopt;
    if (!directory) {
        return false;
    }
    // Set before the checks because `head_at` measures records against it; a failed check sets it
    // back.
    records_end_ = *start;
    // The end itself is allowed, as a module may have no records yet. A picture there is still
    // refused, because `head_at` finds no record that fits.
    const auto inside = [&](std::uint32_t position) { return position >= first_record_offset && position <= *start; };
    const bool modules_fit = std::all_of(directory->modules.begin(), directory->modules.end(), inside) &&
                             std::is_sorted(directory->modules.begin(), directory->modules.end());
    const bool pictures_fit =
        std::all_of(directory->pictures.begin(), directory->pictures.end(), [&](std::uint32_t at) {
            const auto head = inside(at) ? head_at(at) : std::nullopt;
            return head && head->kind == kind::picture_start;
        });
    if (!modules_fit || !pictures_fit) {
        records_end_ = first_record_offset;
        return false;
    }
    directory_ = std::move(*directory);
    cut_ = false;
    return true;
}

// Walks from record to record until no valid head follows, so what lies behind the first damage is
// not listed. The rebuilt directory is marked as cut even when the walk reaches the file's end.
void ReportReader::scan_directory() {
    directory_ = {};
    cut_ = true;
    // The whole file is allowed during the walk; afterwards the end moves back to where the last
    // valid record stopped.
    records_end_ = file_->size;
    std::uint64_t at = first_record_offset;
    while (const auto head = head_at(at)) {
        if (head->kind == kind::picture_start) {
            directory_.pictures.push_back(static_cast<std::uint32_t>(at));
        }
        // Advancing between the two tests is deliberate: a picture is listed at its own record, a
        // module behind its entry. An entry of 40 bytes at 1000 gives module position 1040.
        at += head->total_bytes();
        if (head->kind == kind::directory_entry) {
            directory_.modules.push_back(static_cast<std::uint32_t>(at));
        }
    }
    records_end_ = at;
}

// Empty for a closed file as well as for a bad head. A record must fit wholly before the end of
// the records, so it cannot reach into the directory.
std::optional<RecordHead> ReportReader::head_at(std::uint64_t position) {
    const auto bytes = file_ ? file_->bytes(position, record_head_bytes) : std::nullopt;
    auto head = bytes ? read_head(*bytes) : std::nullopt;
    // Kind 0 is the end that a reader answers; no writer stores it.
    if (!head || head->kind == kind::end_of_file || head->total_bytes() > largest_record_bytes ||
        position + head->total_bytes() > records_end_) {
        return std::nullopt;
    }
    return head;
}

int ReportReader::module_count() const {
    return static_cast<int>(directory_.modules.size());
}

int ReportReader::picture_count() const {
    return static_cast<int>(directory_.pictures.size());
}

bool ReportReader::goto_entry(int entry) {
    if (!file_ || entry < 1 || entry > module_count() + 1) {
        return false;
    }
    // Entry 3 is `modules[1]`, the start of the second module; entry 1 works without any modules.
    position_ = entry == 1 ? first_record_offset : directory_.modules[static_cast<std::size_t>(entry - 2)];
    return true;
}

bool ReportReader::goto_picture(int number) {
    if (!file_ || number < 1 || (number > 1 && number > picture_count())) {
        return false;
    }
    position_ = number == 1 ? first_record_offset : directory_.pictures[static_cast<std::size_t>(number - 1)];
    return true;
}

// The wide signed type lets negative and too large values be refused before narrowing. The offset
// is not checked for being a record's start.
bool ReportReader::set_position(std::int64_t position) {
    if (!file_ || position < static_cast<std::int64_t>(first_record_offset) ||
        position > static_cast<std::int64_t>(records_end_)) {
        return false;
    }
    position_ = static_cast<std::uint32_t>(position);
    return true;
}

ReportReader::Next ReportReader::peek() {
    if (!file_) {
        return {};
    }
    if (position_ >= records_end_) {
        // A cut file answers damage even behind its last whole record, so that callers can tell it
        // from a finished report.
        return cut_ ? Next{damaged_kind, 0} : Next{};
    }
    const auto head = head_at(position_);
    if (!head) {
        return {damaged_kind, 0};
    }
    return {head->kind, head->total_bytes()};
}

// Judges the head alone, so it can pass a record whose payload `read` cannot decode.
bool ReportReader::skip() {
    const Next next = peek();
    if (next.kind == kind::end_of_file || next.kind == damaged_kind) {
        return false;
    }
    // Cannot overflow: `head_at` has found that the record ends within the records.
    position_ += static_cast<std::uint32_t>(next.bytes);
    return true;
}

std::optional<Record> ReportReader::read() {
    const Next next = peek();
    if (next.kind == kind::end_of_file || next.kind == damaged_kind) {
        return std::nullopt;
    }
    const auto head = head_at(position_);
    // The record's length includes its head, which is left out here.
    const auto payload =
        file_->bytes(position_ + record_head_bytes, static_cast<std::size_t>(next.bytes - record_head_bytes));
    auto record = payload ? read_payload(*head, *payload) : std::nullopt;
    // A payload that cannot be read or decoded leaves the position on this record.
    if (record) {
        position_ += static_cast<std::uint32_t>(next.bytes);
    }
    return record;
}

}  // namespace qvx::report
