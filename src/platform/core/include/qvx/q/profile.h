#pragma once
// Writable private-profile (INI) files, as the steel-list module keeps its settings and language texts.
//
// A profile is held as the lines of its file, so that writing it back changes only the lines of the values
// that were set: comments, blank lines, line order and the spelling of names stay as they were. Section and
// key names compare without regard to case; values are read without surrounding blanks; a key with nothing
// after its "=" has the empty value, which is not the same as a missing key. Blanks around a name asked for
// do not count. Of a section or key given twice
// the first counts.
//
// The file's encoding follows its byte-order mark: UTF-8, UTF-16 or UTF-32 of either byte order with a mark,
// Windows-1252 without one. A profile is written back in the encoding it was read in, with its mark; a new file
// is Windows-1252. When a value holds a character that Windows-1252 cannot hold, a Windows-1252 file is written
// as UTF-8 with a mark instead, so that nothing is lost.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace qvx::q {

/// The largest settings or language file read as a profile. The steel list's own hold a few kilobytes; a larger one
/// is damaged (a hole left by a crash, a file copied over it by mistake), and reading it whole could take the
/// machine's memory.
inline constexpr std::uintmax_t largest_profile_bytes = std::uintmax_t(64) << 20;

struct IniLine;

enum class ProfileEncoding {
    windows_1252,
    utf8_with_mark,
    utf16le_with_mark,
    utf16be_with_mark,
    utf32le_with_mark,
    utf32be_with_mark,
};

class Profile {
  public:
    Profile();
    ~Profile();
    Profile(Profile&&) noexcept;
    Profile& operator=(Profile&&) noexcept;

    /// The profile of a file's bytes.
    static Profile parse(std::string_view bytes);

    /// The value of `key` in `section` (UTF-8), or none when the section or the key is missing.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    /// Sets `key` in `section` to `value` (UTF-8; surrounding blanks are not kept). A missing key is added
    /// after the last non-blank line of its section, a missing section at the end of the file. In each, a line break
    /// (CR or LF) is stored as a blank, as one line of the file holds it; so in `fill_value`.
    void set_value(std::string_view section, std::string_view key, std::string_view value);

    /// Sets `key` in `section` to `value` as a default, in place of a value that is missing or stands for one.
    /// Replayed on a file changed meanwhile, it fills the key only where it still stands as it did here.
    void fill_value(std::string_view section, std::string_view key, std::string_view value);

    /// The names of the keys of `section` as written, in file order; empty for a missing section.
    std::vector<std::string> keys(std::string_view section) const;

    /// The names of the sections as written, in file order.
    std::vector<std::string> sections() const;

    ProfileEncoding encoding() const { return encoding_; }

    /// The bytes of the file as it now stands.
    std::string bytes() const;

    /// Whether a value was set since the profile was read or written.
    bool modified() const { return modified_; }
    void mark_written() {
        modified_ = false;
        changes_.clear();
    }

    /// Whether a value was set, or a value the file held filled over, since the profile was read or written: more
    /// than missing keys given their defaults.
    bool changes_values() const;

    /// The values set since the profile was read or written, set again on `other` in the same order; a default
    /// only where `other` holds the key as it stood when it was filled.
    void replay_changes(Profile& other) const;

  private:
    struct Range {
        std::size_t header;  ///< index of the section's header line
        std::size_t end;     ///< one past its last line
    };
    std::optional<Range> find_section(std::string_view section) const;
    void set_line(std::string_view section, std::string_view key, std::string_view value);
    IniLine* find_entry(const Range& range, std::string_view key);
    const IniLine* find_entry(const Range& range, std::string_view key) const;

    std::vector<IniLine> lines_;
    ProfileEncoding encoding_ = ProfileEncoding::windows_1252;
    std::string line_end_ = "\r\n";
    bool ends_with_line_end_ = true;
    bool modified_ = false;
    struct Change {
        std::string section, key, value;
        bool fill = false;                 ///< set by fill_value
        std::optional<std::string> found;  ///< what a fill found there
    };
    std::vector<Change> changes_;
};

/// The profiles of one piece of work: each file is read on its first use and kept, and `write_back` writes the
/// changed ones at the end, each replaced whole so that a failure leaves the old file. Values another program
/// wrote into a file meanwhile stay, but for the keys this work set.
class ProfileStore {
  public:
    /// The profile of `path`; a file that is missing, cannot be read or holds more than `largest_profile_bytes`
    /// gives an empty profile.
    Profile& profile(const std::filesystem::path& path);

    /// The profile of `path` when it was read already, else null.
    const Profile* find(const std::filesystem::path& path) const;

    /// Called with a profile that could not be written and the error that stopped it.
    using WriteFailure = std::function<void(const std::filesystem::path&, const std::system_error&)>;

    /// Writes every changed profile; false when one could not be written (its folder is missing, the disk is
    /// full), which `failed`, when given, is told of. The others are written all the same, and a profile that
    /// failed stays changed. A file that is too large to be read, or would be once written, read-only, immutable,
    /// append-only or that this user may not write, or whose folder does not let this user make its replacement (or
    /// is flagged so), is left as it is; `failed` hears of it only where a value was changed, not for missing keys'
    /// defaults alone.
    /// Programs writing one file take turns: it is locked while it is read again and replaced, for five seconds at
    /// most. A file that another program wrote or made meanwhile all the same (one that gave up waiting for its
    /// turn) is read and merged into again, ten times at most.
    bool write_back(const WriteFailure& failed = {});

    /// Writes the profile of `path` alone, where it was read and changed, as `write_back` writes each.
    bool write_back(const std::filesystem::path& path, const WriteFailure& failed = {});

    /// Writes the profile of `path` alone as `write_back` does, but only in this program's own turn: false, and
    /// nothing written, where another program held the file's turn past the longest wait, as well as where it could
    /// not be written, so that a value claimed in it is never written beside another program's claim. `failed`, when
    /// given, hears why as with `write_back`.
    bool write_back_in_turn(const std::filesystem::path& path, const WriteFailure& failed = {});

    /// Forgets every profile without writing.
    void clear() { profiles_.clear(); }

  private:
    /// Whether a write may go on where the wait for the file's turn was given up.
    enum class Turn { waited_for, held };
    /// Writes one changed profile as `write_back` does; false where it could not.
    static bool write_one(const std::filesystem::path& path, Profile& profile, const WriteFailure& failed,
                          Turn turn = Turn::waited_for);
    /// Writes `profile` merged into the file as it stands; the error that stopped it, if any.
    static std::optional<std::system_error> write_merged(const std::filesystem::path& path, Profile& profile,
                                                         Turn needed);

    std::map<std::filesystem::path, Profile> profiles_;
};

}  // namespace qvx::q
