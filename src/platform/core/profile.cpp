#include "qvx/q/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <thread>

#include "ini_lines.h"
#include "qvx/os/read_file.h"
#include "qvx/os/replace_file.h"
#include "qvx/q/ini_file.h"
#include "qvx/q/text.h"
#include "text_encodings.h"

namespace qvx::q {
namespace {

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

/// The encodings a profile's byte-order mark names.
struct MarkedEncoding {
    ProfileEncoding encoding;
    UnicodeForm form;
};
constexpr MarkedEncoding marked_encodings[] = {
    {ProfileEncoding::utf8_with_mark, UnicodeForm::utf8},
    {ProfileEncoding::utf16le_with_mark, UnicodeForm::utf16le},
    {ProfileEncoding::utf16be_with_mark, UnicodeForm::utf16be},
    {ProfileEncoding::utf32le_with_mark, UnicodeForm::utf32le},
    {ProfileEncoding::utf32be_with_mark, UnicodeForm::utf32be},
};

ProfileEncoding encoding_of(UnicodeForm form) {
    return std::ranges::find(marked_encodings, form, &MarkedEncoding::form)->encoding;
}

std::optional<UnicodeForm> form_of(ProfileEncoding encoding) {
    const auto* found = std::ranges::find(marked_encodings, encoding, &MarkedEncoding::encoding);
    if (found == std::end(marked_encodings))
        return std::nullopt;
    return found->form;
}

/// Whether a name as read matches a name asked for, whose surrounding blanks do not count.
bool same_name(std::string_view read, std::string_view asked) {
    asked = trimmed_text(asked);
    return read.size() == asked.size() && upper_case(read) == upper_case(asked);
}

bool is_blank(const IniLine& line) {
    return trimmed_text(line.text).empty();
}

// A settings file that is no regular file (a folder, a named pipe) or too large reads as an empty one, never waited
// on.
std::string file_bytes(const std::filesystem::path& path) {
    return os::read_file_contents(path, largest_profile_bytes).value_or(std::string());
}

/// Whether a regular file stands at `path` that is too large to be read as a profile.
bool too_large(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           static_cast<std::uintmax_t>(status.st_size) > largest_profile_bytes;
}

/// The bytes of `path` as it stands, empty where nothing stands there; none where something stands there that
/// cannot be read. A file too large to be read is never written over: it stops the write with that error.
std::optional<std::string> current_bytes(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found)
        return std::string();
    std::optional<std::string> bytes = os::read_file_contents(path, largest_profile_bytes);
    if (!bytes && too_large(path))
        throw std::system_error(std::make_error_code(std::errc::file_too_large), "Could not read " + path.string());
    return bytes;
}

/// Whether `access` refused for good: no right, a read-only file system, an immutable file.
bool refused_for_good(int error) {
    return error == EACCES || error == EROFS || error == EPERM;
}

/// Whether `path` is flagged so that no file in its place can be renamed over it, or in it where it is a folder:
/// immutable or append-only. An append-only folder would also keep every replacement tried, as a file beside.
bool flagged_against_replacing(const char* path) {
    struct statx status {};
    return ::statx(AT_FDCWD, path, 0, STATX_BASIC_STATS, &status) == 0 &&
           (status.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0;
}

/// The reason the settings file at `path` may not be written, as a read-only file is never written over: the file
/// is too large to be read, grants no one writing, or not this user, or is immutable or append-only; or its folder,
/// where its replacement is made, does not let this user make one, or is flagged so. None where it may be written,
/// or its folder is missing.
std::optional<std::errc> refusal_to_write(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        if (static_cast<std::uintmax_t>(status.st_size) > largest_profile_bytes)
            return std::errc::file_too_large;
        if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return std::errc::permission_denied;
        if (::access(path.c_str(), W_OK) != 0 && refused_for_good(errno))
            return static_cast<std::errc>(errno);
        if (flagged_against_replacing(path.c_str()))
            return std::errc::operation_not_permitted;
    }
    std::error_code unresolved;
    const auto file = std::filesystem::weakly_canonical(path, unresolved);
    const auto folder = (unresolved ? path : file).parent_path();
    const char* const folder_name = folder.empty() ? "." : folder.c_str();
    if (::access(folder_name, W_OK | X_OK) != 0 && refused_for_good(errno))
        return static_cast<std::errc>(errno);
    if (flagged_against_replacing(folder_name))
        return std::errc::operation_not_permitted;
    return std::nullopt;
}

/// How long a writer waits for another profile writer of the same file to finish: one that takes longer, or holds
/// the file locked for good, is not waited on further, and the file is written as it stands.
constexpr auto longest_lock_wait = std::chrono::seconds(5);
/// How long a writer waits in all while the writers before it each finish within the longest wait: many programs
/// writing one file at once on a disk slowed by other work are waited through in turn, but not without end.
constexpr auto longest_queue_wait = std::chrono::seconds(60);
constexpr auto lock_poll = std::chrono::milliseconds(10);
/// How often a writer merges again into a file that another program wrote while this one wrote its own: a file
/// that keeps changing under every write is named as one that could not be written.
constexpr int longest_merge_rounds = 10;

/// The time a writer waits for its turn: the longest wait since another writer was last seen to finish, within
/// the longest wait for a queue.
class TurnWait {
  public:
    using Clock = std::chrono::steady_clock;

    Clock::time_point give_up() const { return give_up_; }
    bool over() const { return Clock::now() >= give_up_; }
    /// Another writer finished: the one holding the turn now gets the longest wait afresh.
    void another_finished() { give_up_ = std::min(Clock::now() + longest_lock_wait, started_ + longest_queue_wait); }

  private:
    Clock::time_point started_ = Clock::now();
    Clock::time_point give_up_ = started_ + longest_lock_wait;
};

/// An exclusive lock on the file standing at a path, held while it is read, merged into and replaced, so that two
/// programs writing one settings file at once take turns and the later merges into what the earlier wrote. A file
/// that another writer replaced while the lock was awaited is locked afresh. Nothing is locked where no regular
/// file stands there, or it cannot be opened. Where the file system refuses locks (one without them, a network
/// share whose lock service is gone), a file made anew beside it, ".<name>.turn", stands for the lock.
class FileTurn {
  public:
    explicit FileTurn(const std::filesystem::path& path) {
        TurnWait wait;
        while (!wait.over()) {
            descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (descriptor_ < 0 || !is_regular(descriptor_)) {
                release();
                return;
            }
            const bool locked = lock(wait.give_up()) || (locks_refused(errno) && take_turn_file(path, wait));
            if (still_named(path)) {
                given_up_ = !locked;
                return;
            }
            // Another writer replaced the file meanwhile, so the writers before this one are getting on.
            release();
            wait.another_finished();
        }
        given_up_ = true;
    }
    ~FileTurn() { release(); }
    FileTurn(const FileTurn&) = delete;
    FileTurn& operator=(const FileTurn&) = delete;

    /// Whether the wait for the turn was given up, so that another writer may be writing the file beside this one.
    bool given_up() const { return given_up_; }

    /// Whether this turn covers what the path names now: the file locked is still the one it names, or no regular
    /// file stood there and none stands there yet, or the wait for the lock was given up. Where another writer made
    /// the file since the turn was taken, the turn is to be taken again, on that file.
    bool covers(const std::filesystem::path& path) const {
        if (given_up_)
            return true;
        if (descriptor_ >= 0)
            return still_named(path);
        struct stat status {};
        return ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode);
    }

  private:
    /// Locks the file open, waiting while another writer holds it, until `give_up`. False where that time came, or
    /// where the file system refuses locks, which `errno` then tells.
    bool lock(std::chrono::steady_clock::time_point give_up) const {
        for (;;) {
            if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0)
                return true;
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= give_up)
                return false;
            std::this_thread::sleep_for(lock_poll);
        }
    }
    /// Whether a lock's failure `error` tells that the file system refuses locks.
    static bool locks_refused(int error) { return error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP; }
    /// Makes the turn file of `path`, waiting while another writer's stands there, until `wait` is over. One as old
    /// as the longest wait was left by a writer that ended while it wrote (a writer holds its turn for
    /// milliseconds), and is removed. False where that time came, or the file cannot be made.
    bool take_turn_file(const std::filesystem::path& path, TurnWait& wait) {
        const auto name = path.parent_path() / ("." + path.filename().string() + ".turn");
        ino_t seen = 0;
        for (;;) {
            const int made = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (made >= 0) {
                const bool known = ::fstat(made, &turn_file_status_) == 0;
                ::close(made);
                turn_file_ = name;
                return known;
            }
            if (errno != EEXIST || wait.over())
                return false;
            struct stat standing {};
            if (::lstat(name.c_str(), &standing) != 0) {
                wait.another_finished();  // its writer removed it meanwhile
                continue;
            }
            if (seen != 0 && standing.st_ino != seen)
                wait.another_finished();
            seen = standing.st_ino;
            if (std::abs(std::time(nullptr) - standing.st_mtime) >= longest_lock_wait.count())
                ::unlink(name.c_str());
            else
                std::this_thread::sleep_for(lock_poll);
        }
    }
    static bool is_regular(int descriptor) {
        struct stat status {};
        return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    }
    /// Whether the file locked is still the one the path names, not one renamed over it meanwhile.
    bool still_named(const std::filesystem::path& path) const {
        struct stat locked {};
        struct stat named {};
        return ::fstat(descriptor_, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
               locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
    }
    void release() {
        if (descriptor_ >= 0)
            ::close(descriptor_);  // which ends the lock
        descriptor_ = -1;
        // A turn file removed meanwhile as left over may be another writer's by now: that one stays.
        struct stat standing {};
        if (turn_file_ && ::lstat(turn_file_->c_str(), &standing) == 0 && standing.st_dev == turn_file_status_.st_dev &&
            standing.st_ino == turn_file_status_.st_ino)
            ::unlink(turn_file_->c_str());
        turn_file_.reset();
    }

    int descriptor_ = -1;
    bool given_up_ = false;
    std::optional<std::filesystem::path> turn_file_;
    struct stat turn_file_status_ {};
};

}  // namespace

Profile::Profile() = default;
Profile::~Profile() = default;
Profile::Profile(Profile&&) noexcept = default;
Profile& Profile::operator=(Profile&&) noexcept = default;

Profile Profile::parse(std::string_view bytes) {
    Profile profile;
    std::string text;
    if (const auto form = marked_form(bytes)) {
        profile.encoding_ = encoding_of(*form);
        text = utf8_of_unicode(bytes.substr(byte_order_mark(*form).size()), *form);
    } else {
        text = utf8_of_windows1252(bytes);
    }
    if (const auto first_end = text.find_first_of("\r\n"); first_end != std::string::npos) {
        profile.line_end_ = ini_line_end(std::string_view(text).substr(first_end));
    }
    profile.ends_with_line_end_ = text.empty() || text.ends_with('\n') || text.ends_with('\r');
    profile.lines_ = parse_ini_lines(text);
    return profile;
}

std::optional<Profile::Range> Profile::find_section(std::string_view section) const {
    for (std::size_t header = 0; header < lines_.size(); ++header) {
        if (lines_[header].kind != IniLine::Kind::section || !same_name(lines_[header].name, section)) {
            continue;
        }
        std::size_t end = header + 1;
        while (end < lines_.size() && lines_[end].kind != IniLine::Kind::section) {
            ++end;
        }
        return Range{header, end};
    }
    return std::nullopt;
}

const IniLine* Profile::find_entry(const Range& range, std::string_view key) const {
    for (std::size_t at = range.header + 1; at < range.end; ++at) {
        if (lines_[at].kind == IniLine::Kind::entry && same_name(lines_[at].name, key)) {
            return &lines_[at];
        }
    }
    return nullptr;
}

IniLine* Profile::find_entry(const Range& range, std::string_view key) {
    return const_cast<IniLine*>(std::as_const(*this).find_entry(range, key));
}

std::optional<std::string_view> Profile::value(std::string_view section, std::string_view key) const {
    const auto range = find_section(section);
    const IniLine* entry = range ? find_entry(*range, key) : nullptr;
    if (!entry) {
        return std::nullopt;
    }
    return std::string_view(entry->value);
}

void Profile::set_value(std::string_view section, std::string_view key, std::string_view value) {
    changes_.push_back({std::string(section), std::string(key), std::string(value), false, std::nullopt});
    set_line(section, key, value);
}

void Profile::fill_value(std::string_view section, std::string_view key, std::string_view value) {
    const auto found = this->value(section, key);
    changes_.push_back({std::string(section), std::string(key), std::string(value), true,
                        found ? std::optional<std::string>(*found) : std::nullopt});
    set_line(section, key, value);
}

void Profile::set_line(std::string_view section_text, std::string_view key_text, std::string_view value_text) {
    // A line end would end the line: the file read again would hold a shorter value, and what followed as lines of
    // their own, sections and keys included. Line breaks are stored as blanks.
    const std::string section = ini_one_line(section_text);
    const std::string key = ini_one_line(key_text);
    const std::string value = ini_one_line(value_text);
    const auto range = find_section(section);
    if (!range) {
        ends_with_line_end_ = true;
        lines_.push_back(ini_section_line(trimmed_text(section)));
        lines_.push_back(ini_entry_line(trimmed_text(key), value));
        modified_ = true;
        return;
    }
    if (IniLine* entry = find_entry(*range, key)) {
        if (entry->value != trimmed_text(value)) {
            *entry = ini_entry_line(entry->name, value);
            modified_ = true;
        }
        return;
    }
    std::size_t insert_at = range->end;
    while (insert_at > range->header + 1 && is_blank(lines_[insert_at - 1])) {
        --insert_at;
    }
    if (insert_at == lines_.size()) {
        ends_with_line_end_ = true;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), ini_entry_line(trimmed_text(key), value));
    modified_ = true;
}

bool Profile::changes_values() const {
    return std::ranges::any_of(changes_, [](const Change& change) { return !change.fill || change.found; });
}

void Profile::replay_changes(Profile& other) const {
    for (const Change& change : changes_) {
        if (!change.fill) {
            other.set_value(change.section, change.key, change.value);
            continue;
        }
        // A default fills the key only where it still stands as it was found: a value another program gave it
        // meanwhile stays.
        const auto now = other.value(change.section, change.key);
        if (now.has_value() != change.found.has_value() || (now && *now != *change.found))
            continue;
        other.changes_.push_back(change);
        other.set_line(change.section, change.key, change.value);
    }
}

std::vector<std::string> Profile::keys(std::string_view section) const {
    std::vector<std::string> names;
    if (const auto range = find_section(section)) {
        for (std::size_t at = range->header + 1; at < range->end; ++at) {
            if (lines_[at].kind == IniLine::Kind::entry) {
                names.push_back(lines_[at].name);
            }
        }
    }
    return names;
}

std::vector<std::string> Profile::sections() const {
    std::vector<std::string> names;
    for (const auto& line : lines_) {
        if (line.kind == IniLine::Kind::section) {
            names.push_back(line.name);
        }
    }
    return names;
}

std::string Profile::bytes() const {
    std::string text;
    for (std::size_t at = 0; at < lines_.size(); ++at) {
        text += lines_[at].text;
        if (at + 1 < lines_.size() || ends_with_line_end_) {
            text += line_end_;
        }
    }
    if (const auto form = form_of(encoding_)) {
        return std::string(byte_order_mark(*form)) + unicode_of_utf8(text, *form);
    }
    if (auto narrow = windows1252_of_utf8(text)) {
        return std::move(*narrow);
    }
    return std::string(utf8_mark) + text;
}

Profile& ProfileStore::profile(const std::filesystem::path& path) {
    const auto key = path.lexically_normal();
    auto found = profiles_.find(key);
    if (found == profiles_.end()) {
        found = profiles_.emplace(key, Profile::parse(file_bytes(key))).first;
    }
    return found->second;
}

const Profile* ProfileStore::find(const std::filesystem::path& path) const {
    const auto found = profiles_.find(path.lexically_normal());
    return found == profiles_.end() ? nullptr : &found->second;
}

bool ProfileStore::write_back(const WriteFailure& failed) {
    bool written = true;
    for (auto& [path, profile] : profiles_)
        written = write_one(path, profile, failed) && written;
    return written;
}

bool ProfileStore::write_back(const std::filesystem::path& path, const WriteFailure& failed) {
    const auto found = profiles_.find(path.lexically_normal());
    return found == profiles_.end() || write_one(found->first, found->second, failed);
}

bool ProfileStore::write_back_in_turn(const std::filesystem::path& path, const WriteFailure& failed) {
    const auto found = profiles_.find(path.lexically_normal());
    return found == profiles_.end() || write_one(found->first, found->second, failed, Turn::held);
}

bool ProfileStore::write_one(const std::filesystem::path& path, Profile& profile, const WriteFailure& failed,
                             Turn turn) {
    if (!profile.modified())
        return true;
    // Defaults for missing keys alone are not worth a word: a read-only file lacking keys would be named at every
    // use.
    if (const auto refused = refusal_to_write(path)) {
        if (failed && profile.changes_values())
            failed(path, std::system_error(std::make_error_code(*refused), "Could not replace " + path.string()));
        return false;
    }
    if (const auto error = write_merged(path, profile, turn)) {
        // A file that would be too large once written is refused as one too large to be read already.
        const bool refused = error->code() == std::errc::file_too_large;
        if (failed && (!refused || profile.changes_values()))
            failed(path, *error);
        return false;
    }
    return true;
}

std::optional<std::system_error> ProfileStore::write_merged(const std::filesystem::path& path, Profile& profile,
                                                            Turn needed) {
    for (int round = 1;; ++round) {
        try {
            const FileTurn turn(path);
            if (needed == Turn::held && turn.given_up())
                return std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                         "Could not take the turn to write " + path.string());
            // Made before the file is read again, so that it replaces only the file read here: where another
            // program wrote it meanwhile (one that gave up waiting for this turn, one that made it first), this
            // work's values are merged into what that one wrote.
            os::FileReplacement replacement(path, {.keep_target_mode = true, .only_if_unchanged = true});
            if (!turn.covers(path))
                throw std::system_error(os::target_changed_error(), "Could not replace " + path.string());
            // The file as it stands now takes this work's values, so that what another program wrote since it was
            // read stays; one that was removed meanwhile comes back with this work's values alone. One that cannot
            // be read now is written from what was read.
            const auto current = current_bytes(path);
            if (current) {
                Profile merged = Profile::parse(*current);
                profile.replay_changes(merged);
                profile = std::move(merged);
            }
            const std::string bytes = profile.bytes();
            // Where another program wrote the very values meanwhile, or every default was filled by then, the file
            // is left as it is: a write that changes nothing would only hold up the writers waiting for this turn.
            if (current && !current->empty() && *current == bytes) {
                profile.mark_written();
                return std::nullopt;
            }
            // Written so large, the file would read as empty the next time, every value in it gone from view.
            if (bytes.size() > largest_profile_bytes)
                throw std::system_error(std::make_error_code(std::errc::file_too_large),
                                        "Could not replace " + path.string());
            replacement.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            replacement.commit();
            profile.mark_written();
            return std::nullopt;
        } catch (const std::system_error& error) {
            if (error.code() != os::target_changed_error() || round == longest_merge_rounds)
                return error;
        }
    }
}

}  // namespace qvx::q
