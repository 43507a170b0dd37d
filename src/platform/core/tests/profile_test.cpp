#include "qvx/q/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "qvx/q/ini_file.h"
#include "qvx/q/testkit/refused_locks.h"
#include "temporary_folder.h"

namespace qvx::q {
namespace {

using namespace std::literals;

constexpr std::string_view sample =
    "; settings of the lists\r\n"
    "[Optionen/Options]\r\n"
    "  NeueSeiteML/NewPageML =  1  \r\n"
    "Leer=\r\n"
    "Test=0\r\n"
    "Test=9\r\n"
    "\r\n"
    "[Language]\r\n"
    "Language0=000,deutsch\r\n"
    "\r\n";

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Profile, ReadsNamesWithoutCaseAndValuesWithoutBlanks) {
    const auto profile = Profile::parse(sample);
    EXPECT_EQ(profile.value("optionen/options", "neueseiteml/newpageml"), "1");
    EXPECT_EQ(profile.value("OPTIONEN/OPTIONS", "Leer"), "") << "an empty value is no missing key";
    EXPECT_EQ(profile.value("Optionen/Options", "Test"), "0") << "the first of two counts";
    EXPECT_EQ(profile.value("Optionen/Options", "Language0"), std::nullopt);
    EXPECT_EQ(profile.value("Missing", "Test"), std::nullopt);
    EXPECT_EQ(profile.value(" Language ", "Language0  "), "000,deutsch") << "a padded name finds its key";
    EXPECT_EQ(profile.keys("Optionen/Options"),
              (std::vector<std::string>{"NeueSeiteML/NewPageML", "Leer", "Test", "Test"}));
    EXPECT_EQ(profile.sections(), (std::vector<std::string>{"Optionen/Options", "Language"}));
}

TEST(Profile, WritesBackOnlyTheLinesOfChangedValues) {
    auto profile = Profile::parse(sample);
    EXPECT_EQ(profile.bytes(), sample);
    profile.set_value("optionen/options", "test", "1");
    profile.set_value("Optionen/Options", "Neu  ", " 7 ");
    profile.set_value("Language", "Language1", "001,english");
    profile.set_value("KoltDll", "Language0", "/a/b,2026 01 02 03 04");
    EXPECT_TRUE(profile.modified());
    EXPECT_EQ(profile.bytes(),
              "; settings of the lists\r\n"
              "[Optionen/Options]\r\n"
              "  NeueSeiteML/NewPageML =  1  \r\n"
              "Leer=\r\n"
              "Test=1\r\n"
              "Test=9\r\n"
              "Neu=7\r\n"
              "\r\n"
              "[Language]\r\n"
              "Language0=000,deutsch\r\n"
              "Language1=001,english\r\n"
              "\r\n"
              "[KoltDll]\r\n"
              "Language0=/a/b,2026 01 02 03 04\r\n");
}

TEST(Profile, SettingTheSameValueChangesNothing) {
    auto profile = Profile::parse(sample);
    profile.set_value("Optionen/Options", "NeueSeiteML/NewPageML", "1");
    EXPECT_FALSE(profile.modified());
    EXPECT_EQ(profile.bytes(), sample);
}

/// Latin-1 text as UTF-16 or UTF-32 code units, whose values its bytes are.
std::string wide(std::string_view latin1, std::size_t unit_size, bool big_endian) {
    std::string out;
    for (const char c : latin1) {
        std::string unit(unit_size, '\0');
        unit[big_endian ? unit_size - 1 : 0] = c;
        out += unit;
    }
    return out;
}

std::string utf8_of_latin1(std::string_view latin1) {
    std::string out;
    for (const char c : latin1) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            out += c;
            continue;
        }
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

TEST(Profile, KeepsTheEncodingOfItsFile) {
    // "Länge" with a-umlaut, as each encoding writes it.
    struct Case {
        ProfileEncoding encoding;
        std::string mark;
        std::size_t unit_size;  // 0 for the 8-bit encodings
        bool big_endian;
    };
    const Case cases[] = {
        {ProfileEncoding::windows_1252, "", 0, false},
        {ProfileEncoding::utf8_with_mark, "\xEF\xBB\xBF", 0, false},
        {ProfileEncoding::utf16le_with_mark, "\xFF\xFE", 2, false},
        {ProfileEncoding::utf16be_with_mark, "\xFE\xFF", 2, true},
        {ProfileEncoding::utf32le_with_mark, std::string("\xFF\xFE\0\0", 4), 4, false},
        {ProfileEncoding::utf32be_with_mark, std::string("\0\0\xFE\xFF", 4), 4, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.encoding));
        const auto encoded = [&](std::string_view latin1) {
            if (test.unit_size > 0)
                return wide(latin1, test.unit_size, test.big_endian);
            if (test.encoding == ProfileEncoding::windows_1252)
                return std::string(latin1);
            return utf8_of_latin1(latin1);
        };
        const std::string bytes = test.mark + encoded("[S]\nL=L\xE4nge\n");
        auto profile = Profile::parse(bytes);
        EXPECT_EQ(profile.encoding(), test.encoding);
        EXPECT_EQ(profile.value("s", "l"), "L\xC3\xA4nge");
        profile.set_value("S", "K", "Ma\xC3\x9F");
        EXPECT_EQ(profile.bytes(), bytes + encoded("K=Ma\xDF\n"));
    }
}

TEST(ProfileStore, ASettingSavedIntoAFileOfOnlyAMarkKeepsItsEncoding) {
    // Each file holds its byte-order mark alone; the value holds a Greek letter and a character beyond 16 bits,
    // which Windows-1252 cannot hold. The bytes expected are those Python's codecs write.
    const struct {
        std::string_view mark, expected;
    } cases[] = {
        {"\xEF\xBB\xBF"sv, "\xEF\xBB\xBF[S]\r\nK=\xCE\xA9\xF0\x9F\x98\x80\r\n"sv},
        {"\xFF\xFE"sv, "\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\xA9\x03\x3D\xD8\x00\xDE\r\0\n\0"sv},
        {"\xFE\xFF"sv, "\xFE\xFF\0[\0S\0]\0\r\0\n\0K\0=\x03\xA9\xD8\x3D\xDE\x00\0\r\0\n"sv},
        {"\xFF\xFE\0\0"sv,
         "\xFF\xFE\0\0[\0\0\0S\0\0\0]\0\0\0\r\0\0\0\n\0\0\0K\0\0\0=\0\0\0\xA9\x03\0\0\x00\xF6\x01\0\r\0\0\0\n\0\0\0"sv},
        {"\0\0\xFE\xFF"sv,
         "\0\0\xFE\xFF\0\0\0[\0\0\0S\0\0\0]\0\0\0\r\0\0\0\n\0\0\0K\0\0\0=\0\0\x03\xA9\0\x01\xF6\x00\0\0\0\r\0\0\0\n"sv},
    };
    const test::TemporaryFolder folder;
    const auto path = folder.path() / "KOLT.INI";
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(test.mark)));
        write_bytes(path, test.mark);
        ProfileStore store;
        EXPECT_EQ(store.profile(path).value("S", "K"), std::nullopt);
        store.profile(path).set_value("S", "K", "\xCE\xA9\xF0\x9F\x98\x80");
        ASSERT_TRUE(store.write_back());
        EXPECT_EQ(read_bytes(path), test.expected);
        EXPECT_EQ(IniFile::read(path)->value("s", "k"), "\xCE\xA9\xF0\x9F\x98\x80");
    }
}

TEST(Profile, WritesCharactersBeyondWindows1252AsUtf8) {
    auto profile = Profile::parse("[S]\r\nK=\xD8\r\n");
    EXPECT_EQ(profile.value("S", "K"), "\xC3\x98");
    profile.set_value("S", "Omega", "\xCE\xA9");
    EXPECT_EQ(profile.bytes(), "\xEF\xBB\xBF[S]\r\nK=\xC3\x98\r\nOmega=\xCE\xA9\r\n");
}

TEST(Profile, ANewFileGetsSectionsAtTheEndWithWindowsLineEnds) {
    Profile profile;
    profile.set_value("A", "x", "1");
    profile.set_value("B", "y", "2");
    profile.set_value("a", "z", "3");
    EXPECT_EQ(profile.bytes(), "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n");
    auto unterminated = Profile::parse("[A]\nx=1");
    unterminated.set_value("A", "y", "2");
    EXPECT_EQ(unterminated.bytes(), "[A]\nx=1\ny=2\n");
}

// A file edited elsewhere may end its lines with a carriage return alone, or mix the three line ends: such a file
// read as one line lost every value, and a value set was written as a second section below it.
TEST(Profile, ReadsLinesEndingAtACarriageReturnAlone) {
    const struct {
        std::string_view text;
        std::string_view written;  // after setting z in section A
    } cases[] = {
        {"[A]\rx=1\ry=2\r", "[A]\rx=1\ry=2\rz=3\r"},
        {"[A]\rx=1\ry=2", "[A]\rx=1\ry=2\rz=3\r"},
        {"[A]\rx=1\ny=2\r\n", "[A]\rx=1\ry=2\rz=3\r"},
        {"[A]\r\nx=1\ry=2\n", "[A]\r\nx=1\r\ny=2\r\nz=3\r\n"},
        {"[A]\n\rx=1\n\ry=2\n\r", "[A]\n\nx=1\n\ny=2\nz=3\n\n"},
    };
    for (const auto& [text, written] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        auto profile = Profile::parse(text);
        EXPECT_EQ(profile.value("A", "x"), "1");
        EXPECT_EQ(profile.value("A", "y"), "2");
        EXPECT_EQ(profile.keys("A"), (std::vector<std::string>{"x", "y"}));
        EXPECT_EQ(IniFile::parse(text).value("A", "y"), "2") << "as a read-only file";
        profile.set_value("A", "z", "3");
        EXPECT_EQ(profile.bytes(), written);
        EXPECT_EQ(Profile::parse(profile.bytes()).value("A", "x"), "1");
    }
}

TEST(Profile, KeepsASetValueOnItsOwnLine) {
    // A line end in a value, a key or a section name ended its line: read again, the file held another value and
    // lines of its own, which could be sections and keys. Line breaks are stored as blanks.
    const struct {
        std::string_view section, key, value;
        std::string_view written;
    } cases[] = {
        {"A", "x", "a\rb", "[A]\r\nx=a b\r\n"},
        {"A", "x", "a\nb", "[A]\r\nx=a b\r\n"},
        {"A", "x", "a\r\n", "[A]\r\nx=a\r\n"},
        {"A", "x", "a\r[B]\rk=other", "[A]\r\nx=a [B] k=other\r\n"},
        {"A", "y\r[B]\rk", "2", "[A]\r\nx=1\r\ny [B] k=2\r\n"},
        {"C\n[B]", "k", "2", "[A]\r\nx=1\r\n[C [B]]\r\nk=2\r\n"},
    };
    for (const auto& [section, key, value, written] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(written)));
        for (const bool fill : {false, true}) {
            auto profile = Profile::parse("[A]\r\nx=1\r\n");
            fill ? profile.fill_value(section, key, value) : profile.set_value(section, key, value);
            EXPECT_EQ(profile.bytes(), written);
            const auto again = Profile::parse(profile.bytes());
            EXPECT_EQ(again.sections(), profile.sections());
            EXPECT_EQ(again.keys(profile.sections().back()), profile.keys(profile.sections().back()));
            EXPECT_EQ(again.value("B", "k"), std::nullopt);
        }
    }
}

TEST(ProfileStore, ReadsEachFileOnceAndWritesTheChangedOnesOnce) {
    const test::TemporaryFolder folder;
    const auto changed = folder.path() / "KOLT.INI";
    const auto untouched = folder.path() / "Kolt.001";
    write_bytes(changed, "[S]\r\nK=1\r\n");
    write_bytes(untouched, "[S]\r\nK=1\r\n");
    const auto untouched_time = std::filesystem::last_write_time(untouched);

    ProfileStore store;
    store.profile(changed).set_value("S", "K", "2");
    EXPECT_EQ(store.profile(untouched).value("S", "K"), "1");
    write_bytes(changed, "[S]\r\nK=other\r\n");
    EXPECT_EQ(store.profile(changed).value("S", "K"), "2") << "read once, not again";
    EXPECT_EQ(read_bytes(changed), "[S]\r\nK=other\r\n") << "nothing written before write_back";

    EXPECT_TRUE(store.write_back());
    EXPECT_EQ(read_bytes(changed), "[S]\r\nK=2\r\n");
    EXPECT_EQ(std::filesystem::last_write_time(untouched), untouched_time);
    write_bytes(changed, "edited");
    EXPECT_TRUE(store.write_back());
    EXPECT_EQ(read_bytes(changed), "edited") << "written once, not again";
}

TEST(ProfileStore, ReportsAFileItCannotWriteAndKeepsItsChanges) {
    const test::TemporaryFolder folder;
    const auto missing_folder = folder.path() / "no" / "KOLT.INI";
    ProfileStore store;
    EXPECT_EQ(store.profile(missing_folder).value("S", "K"), std::nullopt);
    store.profile(missing_folder).set_value("S", "K", "1");
    EXPECT_FALSE(store.write_back());
    EXPECT_FALSE(std::filesystem::exists(missing_folder));
    EXPECT_TRUE(store.profile(missing_folder).modified());
}

// A settings file made read-only, before it was read or while it was held, was written over all the same: the
// file is replaced by a rename in its folder, which its own mode does not stop.
TEST(ProfileStore, LeavesAReadOnlyFileAsItIsAndNamesAValueItCouldNotWrite) {
    const struct {
        const char* what;
        bool read_only_before_reading;
        const char* key;
        bool set;  ///< a value set, else a default filled
        bool named;
    } cases[] = {
        {"made read-only while held, a value set", false, "K", true, true},
        {"read-only when read, a value set", true, "K", true, true},
        {"read-only, a value held filled over", true, "K", false, true},
        {"read-only, only a missing key filled", true, "Missing", false, false},
    };
    for (const auto& [what, before_reading, key, set, named] : cases) {
        SCOPED_TRACE(what);
        const test::TemporaryFolder folder;
        const auto file = folder.path() / "KOLT.INI";
        write_bytes(file, "[S]\r\nK=1\r\n");
        const auto make_read_only = [&] { std::filesystem::permissions(file, std::filesystem::perms::owner_read); };
        if (before_reading)
            make_read_only();
        ProfileStore store;
        EXPECT_EQ(store.profile(file).value("S", "K"), "1");
        if (!before_reading)
            make_read_only();
        if (set)
            store.profile(file).set_value("S", key, "2");
        else
            store.profile(file).fill_value("S", key, "0");
        std::vector<std::error_code> reported;
        EXPECT_FALSE(store.write_back([&](const auto&, const std::system_error& error) { reported.push_back(error.code()); }));
        EXPECT_EQ(read_bytes(file), "[S]\r\nK=1\r\n");
        EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read);
        EXPECT_EQ(reported, named ? std::vector{std::make_error_code(std::errc::permission_denied)}
                                  : std::vector<std::error_code>{});
    }
}

/// Sets or clears a flag of the file or folder, such as FS_IMMUTABLE_FL; false where this user or the file system may
/// not.
bool set_flag(const std::filesystem::path& path, int flag, bool on) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool done = file >= 0 && ::ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    done = done && ::ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    if (file >= 0)
        ::close(file);
    return done;
}

/// What one write-back answered: whether it wrote, and the error it reported, if any.
struct WriteOutcome {
    bool written = true;
    std::error_code reported;
    bool operator==(const WriteOutcome&) const = default;
};

WriteOutcome write_back_of(const std::filesystem::path& file, bool set) {
    ProfileStore store;
    if (set)
        store.profile(file).set_value("S", "K", "2");
    else
        store.profile(file).fill_value("S", "Missing", "0");
    WriteOutcome outcome;
    outcome.written = store.write_back([&](const auto&, const std::system_error& error) { outcome.reported = error.code(); });
    return outcome;
}

/// `write_back_of` without root's power to write where the modes forbid it, in a child, whose answer comes back
/// in its exit status.
WriteOutcome write_back_bound_by_modes(const std::filesystem::path& file, bool set) {
    if (::geteuid() != 0)
        return write_back_of(file, set);
    const pid_t child = ::fork();
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct capabilities[2]{};
        if (::syscall(SYS_capget, &header, capabilities) != 0)
            ::_exit(255);
        // From the permitted set too: a check of access as root takes up every permitted power again.
        constexpr __u32 overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        capabilities[0].effective &= ~overrides;
        capabilities[0].permitted &= ~overrides;
        if (::syscall(SYS_capset, &header, capabilities) != 0)
            ::_exit(255);
        const WriteOutcome outcome = write_back_of(file, set);
        ::_exit((outcome.written ? 1 : 0) | (outcome.reported ? outcome.reported.value() << 1 : 0));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return {true, std::make_error_code(std::errc::state_not_recoverable)};
    const int code = WEXITSTATUS(status);
    return {(code & 1) != 0, code >> 1 ? std::error_code(code >> 1, std::generic_category()) : std::error_code()};
}

// A settings file in a folder this user may not write, or one made immutable, cannot be replaced either: defaults
// for its missing keys were named at every use, as a file that could not be written.
TEST(ProfileStore, NamesOnlyAValueWhereTheFolderOrAFlagRefusesWriting) {
    const test::TemporaryFolder folder;
    const auto closed = folder.path() / "closed";
    std::filesystem::create_directory(closed);
    const auto in_closed = closed / "KOLT.INI";
    write_bytes(in_closed, "[S]\r\nK=1\r\n");
    std::filesystem::permissions(closed, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const auto denied = std::make_error_code(std::errc::permission_denied);
    for (const bool set : {false, true}) {
        SCOPED_TRACE(set ? "a value set" : "only a default");
        EXPECT_EQ(write_back_bound_by_modes(in_closed, set), (WriteOutcome{false, set ? denied : std::error_code()}));
        EXPECT_EQ(read_bytes(in_closed), "[S]\r\nK=1\r\n");
    }
    std::filesystem::permissions(closed, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    // Flags that keep a file from being replaced: on the file, or on its folder, where an append-only one also kept
    // every replacement tried as a hidden file beside it.
    const struct {
        const char* what;
        const char* flagged;
        int flag;
    } flags[] = {
        {"immutable file", "flagged.ini", FS_IMMUTABLE_FL},
        {"append-only file", "flagged.ini", FS_APPEND_FL},
        {"append-only folder", "", FS_APPEND_FL},
    };
    const auto not_permitted = std::make_error_code(std::errc::operation_not_permitted);
    for (const auto& [what, flagged, flag] : flags) {
        const auto within = folder.path() / what;
        std::filesystem::create_directory(within);
        const auto file = within / "flagged.ini";
        write_bytes(file, "[S]\r\nK=1\r\n");
        if (!set_flag(within / flagged, flag, true))
            GTEST_SKIP() << "files cannot be flagged immutable or append-only here";
        for (const bool set : {false, true}) {
            SCOPED_TRACE(testing::Message() << what << (set ? ", a value set" : ", only a default"));
            EXPECT_EQ(write_back_of(file, set), (WriteOutcome{false, set ? not_permitted : std::error_code()}));
        }
        ASSERT_TRUE(set_flag(within / flagged, flag, false));
        EXPECT_EQ(read_bytes(file), "[S]\r\nK=1\r\n") << what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(within), {}), 1) << what;
    }
}

/// Another writer of `file`, holding it locked from its making until it replaces the file with its own copy.
class AnotherWriter {
  public:
    explicit AnotherWriter(const std::filesystem::path& file)
        : file_(file), held_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(held_, LOCK_EX), 0);
    }
    ~AnotherWriter() { ::close(held_); }
    AnotherWriter(const AnotherWriter&) = delete;
    AnotherWriter& operator=(const AnotherWriter&) = delete;

    /// Writes `bytes` beside the file, renames them over it and ends the lock.
    void finish(std::string_view bytes) {
        const auto beside = file_.parent_path() / ("." + file_.filename().string() + ".other");
        write_bytes(beside, bytes);
        std::filesystem::rename(beside, file_);
        ::close(std::exchange(held_, -1));
    }

  private:
    std::filesystem::path file_;
    int held_;
};

// Two programs ending at once each read the file as it stood and replaced it: the later one put back the file
// without what the earlier had just written. A writer now waits while another holds the file, then merges into
// what that one wrote, also where it replaced the file by a rename.
TEST(ProfileStore, WaitsForAnotherWriterOfTheFileAndKeepsWhatItWrote) {
    const test::TemporaryFolder folder;
    const auto file = folder.path() / "KOLT.INI";
    write_bytes(file, "[S]\r\nK=1\r\n");
    ProfileStore store;
    store.profile(file).set_value("S", "Mine", "2");

    AnotherWriter other(file);
    std::thread writer([&] { EXPECT_TRUE(store.write_back()); });
    std::this_thread::sleep_for(300ms);
    other.finish("[S]\r\nK=1\r\nTheirs=3\r\n");
    writer.join();

    EXPECT_EQ(read_bytes(file), "[S]\r\nK=1\r\nTheirs=3\r\nMine=2\r\n");
}

// A writer that must not write beside another: where the other holds the file past the longest wait, nothing is
// written and the change stays to be written; once the other is done, it is merged into what that one wrote.
TEST(ProfileStore, WritesInItsOwnTurnOnlyWhereAskedTo) {
    const test::TemporaryFolder folder;
    const auto file = folder.path() / "KOLT.INI";
    write_bytes(file, "[S]\r\nK=1\r\n");
    ProfileStore store;
    store.profile(file).fill_value("S", "Mine", "2");

    AnotherWriter other(file);
    EXPECT_FALSE(store.write_back_in_turn(file));
    EXPECT_EQ(read_bytes(file), "[S]\r\nK=1\r\n");
    other.finish("[S]\r\nK=1\r\nTheirs=3\r\n");

    EXPECT_TRUE(store.profile(file).modified());
    EXPECT_TRUE(store.write_back_in_turn(file));
    EXPECT_EQ(read_bytes(file), "[S]\r\nK=1\r\nTheirs=3\r\nMine=2\r\n");
}

/// Writers of `file` one after the other, each holding it for `held` as a disk busy with other work would, and taking
/// the lock on its own copy before it puts that copy in place, so that no one else comes between them. Writer n adds
/// "Q<n>=n" to section "S".
void queue_of_writers(const std::filesystem::path& file, int writers, std::chrono::milliseconds held) {
    auto holder = std::make_unique<AnotherWriter>(file);
    std::string bytes = read_bytes(file);
    for (int writer = 0; writer < writers; ++writer) {
        std::this_thread::sleep_for(held);
        bytes += "Q" + std::to_string(writer) + "=" + std::to_string(writer) + "\r\n";
        const auto next = file.parent_path() / ("." + file.filename().string() + ".next");
        write_bytes(next, bytes);
        auto following = std::make_unique<AnotherWriter>(next);
        std::filesystem::rename(next, file);
        holder = std::move(following);
    }
}

// Where many programs wrote one settings file at once on a busy disk, the writers before one took longer than the
// longest wait between them, each in time: that one gave up its turn, and a value it had to write in turn was not
// written. The wait now starts afresh each time another writer finishes, and what they all wrote is kept.
TEST(ProfileStore, WaitsThroughAQueueOfWritersThatEachFinishInTime) {
    const test::TemporaryFolder folder;
    const auto file = folder.path() / "KOLT.INI";
    write_bytes(file, "[S]\r\n");
    constexpr int writers = 7;
    ProfileStore store;
    store.profile(file).fill_value("S", "Mine", "x");

    std::thread queue([&] { queue_of_writers(file, writers, 1s); });
    std::this_thread::sleep_for(100ms);  // the first writer holds the file by now
    EXPECT_TRUE(store.write_back_in_turn(file));
    queue.join();

    const Profile kept = Profile::parse(read_bytes(file));
    EXPECT_EQ(kept.keys("S").size(), std::size_t(writers + 1)) << read_bytes(file);
    EXPECT_EQ(kept.value("S", "Mine"), "x");
}

// A default filled where another program had given the key a value meanwhile, or a value set as the file already
// holds it, replaced the file all the same, each such write holding up every writer waiting for its turn.
TEST(ProfileStore, LeavesTheFileAsItIsWhereAWriteChangesNothing) {
    const test::TemporaryFolder folder;
    const auto file = folder.path() / "KOLT.INI";
    const struct {
        const char* what;
        bool fill;
    } cases[] = {{"a default the other gave a value", true}, {"the value the other wrote", false}};
    for (const auto& [what, fill] : cases) {
        SCOPED_TRACE(what);
        write_bytes(file, "[S]\r\nK=1\r\n");
        ProfileStore store;
        if (fill)
            store.profile(file).fill_value("S", "Theirs", "mine");
        else
            store.profile(file).set_value("S", "Theirs", "3");
        write_bytes(file, "[S]\r\nK=1\r\nTheirs=3\r\n");
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);

        EXPECT_TRUE(store.write_back());
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(read_bytes(file), "[S]\r\nK=1\r\nTheirs=3\r\n");
        EXPECT_FALSE(store.profile(file).modified());
    }
}

/// Writers in processes of their own: each reads `file` first, then all write at once, each its own key "K<n>" of
/// section "S", where the file system refuses them locks if `locks_refused`. The number of those that answered
/// written; -1 where locks cannot be refused to a process here.
int write_at_once(const std::filesystem::path& file, int writers, bool locks_refused = false) {
    int go[2];
    if (::pipe(go) != 0)
        return -1;
    std::vector<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        if (const pid_t child = ::fork(); child != 0) {
            children.push_back(child);
            continue;
        }
        ::close(go[1]);
        if (locks_refused && !testkit::refuse_file_locks())
            ::_exit(2);
        ProfileStore store;
        store.profile(file).set_value("S", "K" + std::to_string(writer), std::to_string(writer));
        char byte = 0;
        ::_exit(::read(go[0], &byte, 1) == 0 && store.write_back() ? 0 : 1);
    }
    ::close(go[0]);
    std::this_thread::sleep_for(200ms);  // every writer has read the file by now
    ::close(go[1]);
    int written = 0;
    bool refusable = true;
    for (const pid_t child : children) {
        int status = 0;
        const bool ended = ::waitpid(child, &status, 0) == child && WIFEXITED(status);
        written += ended && WEXITSTATUS(status) == 0 ? 1 : 0;
        refusable = refusable && !(ended && WEXITSTATUS(status) == 2);
    }
    return refusable ? written : -1;
}

// Writers of a file that was not there yet had nothing to take turns on: of ten programs making a settings file at
// once, only the last one's value was kept. Where the file system refuses locks, writers of a file that was there
// renamed over each other's files, one in three rounds losing a value.
TEST(ProfileStore, WritersMakingOneFileAtOnceKeepEachOthersValues) {
    const test::TemporaryFolder folder;
    constexpr int writers = 10;
    constexpr int rounds_without_locks = 8;
    for (const bool locks_refused : {false, true}) {
        for (const bool there : {false, true}) {
            for (int round = 0; round < (locks_refused ? rounds_without_locks : 1); ++round) {
                SCOPED_TRACE(std::string(there ? "the file is there" : "no file yet") +
                             (locks_refused ? ", locks refused, round " + std::to_string(round) : ""));
                const auto file = folder.path() / (there ? "there.ini" : "new.ini");
                std::filesystem::remove(file);
                if (there)
                    write_bytes(file, "[S]\r\n");
                const int written = write_at_once(file, writers, locks_refused);
                if (written < 0)
                    GTEST_SKIP() << "locks cannot be refused to a process here";
                EXPECT_EQ(written, writers);
                const Profile kept = Profile::parse(read_bytes(file));
                EXPECT_EQ(kept.keys("S").size(), std::size_t(writers)) << read_bytes(file);
                for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path() << " left beside";
            }
        }
    }
}

/// A child that writes `key` into `file` and is held as it starts to flush the new file, as a program stopped
/// while it writes (by a debugger, by Ctrl+Z) is; `resume` lets it go on.
class WriterStoppedWhileWriting {
  public:
    WriterStoppedWhileWriting(const std::filesystem::path& file, const std::string& key) {
        child_ = ::fork();
        if (child_ == 0) {
            ProfileStore store;
            store.profile(file).set_value("S", key, "1");
            if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || ::raise(SIGSTOP) != 0)
                ::_exit(2);
            ::_exit(store.write_back() ? 0 : 1);
        }
        held_ = child_ > 0 && stop_at_flush();
    }
    ~WriterStoppedWhileWriting() {
        if (child_ > 0 && !ended_) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }
    WriterStoppedWhileWriting(const WriterStoppedWhileWriting&) = delete;
    WriterStoppedWhileWriting& operator=(const WriterStoppedWhileWriting&) = delete;

    /// Whether the child is held as it flushes.
    bool held() const { return held_; }

    /// Lets the child go on; whether it then answered written.
    bool resume() {
        ::ptrace(PTRACE_DETACH, child_, nullptr, nullptr);
        int status = 0;
        ended_ = ::waitpid(child_, &status, 0) == child_;
        return ended_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

  private:
    bool stop_at_flush() {
        int status = 0;
        if (::waitpid(child_, &status, 0) != child_ || !WIFSTOPPED(status) ||
            ::ptrace(PTRACE_SETOPTIONS, child_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
            return false;
        for (;;) {
            if (::ptrace(PTRACE_SYSCALL, child_, nullptr, nullptr) != 0 || ::waitpid(child_, &status, 0) != child_ ||
                !WIFSTOPPED(status))
                return false;
            if (WSTOPSIG(status) != (SIGTRAP | 0x80))
                continue;
            __ptrace_syscall_info call{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, child_, sizeof call, &call) <= 0)
                return false;
            if (call.op == PTRACE_SYSCALL_INFO_ENTRY && call.entry.nr == SYS_fsync)
                return true;
        }
    }

    pid_t child_ = -1;
    bool held_ = false;
    bool ended_ = false;
};

// A writer stopped while it held the file was waited on for its bound, and the next one wrote; once the first went
// on, it put back its copy of the file, read before the other's write, and the other's value was lost.
TEST(ProfileStore, AWriterStoppedWhileWritingKeepsWhatTheNextWroteMeanwhile) {
    const test::TemporaryFolder folder;
    const auto file = folder.path() / "KOLT.INI";
    write_bytes(file, "[S]\r\nK=1\r\n");
    WriterStoppedWhileWriting stopped(file, "Stopped");
    if (!stopped.held())
        GTEST_SKIP() << "a program cannot be held at a call of the system here";

    ProfileStore next;
    next.profile(file).set_value("S", "Next", "2");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(next.write_back());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 7s);
    EXPECT_TRUE(stopped.resume());

    EXPECT_EQ(read_bytes(file), "[S]\r\nK=1\r\nNext=2\r\nStopped=1\r\n");
}

// Where the file system refused locks, every write waited the whole bound for a lock no one held.
TEST(ProfileStore, WritesAtOnceWhereTheFileSystemRefusesLocks) {
    const test::TemporaryFolder folder;
    const auto file = folder.path() / "KOLT.INI";
    write_bytes(file, "[S]\r\nK=1\r\n");
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (!testkit::refuse_file_locks())
            ::_exit(2);
        ProfileStore store;
        store.profile(file).set_value("S", "Mine", "2");
        ::_exit(store.write_back() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "locks cannot be refused to a process here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_EQ(read_bytes(file), "[S]\r\nK=1\r\nMine=2\r\n");
}

// A settings file of gigabytes (a hole left by a crash) was read whole, ending the lists as memory ran out, and one
// just past what is read, or grown so while held, was written over with this run's values. It reads as empty and is
// kept as it is, a value set named.
TEST(ProfileStore, KeepsASettingsFileTooLargeToBeReadAndNamesAValueItCouldNotWrite) {
    constexpr std::uintmax_t largest = std::uintmax_t(64) << 20;
    constexpr std::string_view text = "[S]\r\nK=1\r\n";
    const struct {
        const char* what;
        std::uintmax_t size;
        bool grown_while_held;
    } cases[] = {
        {"one byte too large", largest + 1, false},
        {"eight gigabytes", std::uintmax_t(8) << 30, false},
        {"grown too large while held", largest + 1, true},
    };
    for (const auto& [what, size, grown_while_held] : cases) {
        SCOPED_TRACE(what);
        const test::TemporaryFolder folder;
        const auto file = folder.path() / "KOLT.INI";
        write_bytes(file, text);
        if (!grown_while_held)
            std::filesystem::resize_file(file, size);
        ProfileStore store;
        EXPECT_EQ(store.profile(file).value("S", "K"), grown_while_held ? std::optional("1"sv) : std::nullopt);
        if (grown_while_held)
            std::filesystem::resize_file(file, size);
        store.profile(file).set_value("S", "K", "2");
        std::vector<std::error_code> reported;
        EXPECT_FALSE(store.write_back([&](const auto&, const std::system_error& error) { reported.push_back(error.code()); }));
        EXPECT_EQ(std::filesystem::file_size(file), size);
        std::ifstream kept(file, std::ios::binary);
        std::string start(text.size(), '\0');
        kept.read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_EQ(start, text);
        EXPECT_EQ(reported, std::vector{std::make_error_code(std::errc::file_too_large)});
    }
}

// A value set in a settings file of exactly the largest size read was written, the answer success, and the file then
// read as empty, every value in it gone from view. A write that would make the file too large to be read is refused.
TEST(ProfileStore, RefusesAValueThatWouldMakeTheFileTooLargeToBeReadAgain) {
    const test::TemporaryFolder folder;
    const auto file = folder.path() / "KOLT.INI";
    write_bytes(file, "[S]\r\nK=1\r\n");
    std::filesystem::resize_file(file, largest_profile_bytes);
    ProfileStore store;
    ASSERT_EQ(store.profile(file).value("S", "K"), std::optional("1"sv));
    store.profile(file).set_value("S", "Mine", "2");
    std::vector<std::error_code> reported;
    EXPECT_FALSE(store.write_back([&](const auto&, const std::system_error& error) { reported.push_back(error.code()); }));
    EXPECT_EQ(reported, std::vector{std::make_error_code(std::errc::file_too_large)});
    EXPECT_EQ(std::filesystem::file_size(file), largest_profile_bytes);
    ProfileStore again;
    EXPECT_EQ(again.profile(file).value("S", "K"), std::optional("1"sv)) << "the file is read as before";
    again.profile(file).fill_value("S", "Default", "3");
    EXPECT_FALSE(again.write_back([&](const auto&, const std::system_error& error) { reported.push_back(error.code()); }));
    EXPECT_EQ(reported.size(), 1u) << "a default alone is not worth a word";
    EXPECT_EQ(std::filesystem::file_size(file), largest_profile_bytes);
}

// A named pipe in a settings file's place held the reading until another program wrote into it.
TEST(ProfileStore, ReadsASettingsFileThatIsNoRegularFileAsEmpty) {
    const test::TemporaryFolder folder;
    const auto pipe = folder.path() / "KOLT.INI";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "Kolt.001");
    ProfileStore store;
    for (const char* name : {"KOLT.INI", "Kolt.001"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(store.profile(folder.path() / name).value("S", "K"), std::nullopt);
        EXPECT_FALSE(IniFile::read(folder.path() / name).has_value());
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// A design code file of gigabytes (a damaged one) was read whole, as memory lasted; one past the bound is none.
TEST(IniFiles, TooLargeToBeReadAreNone) {
    const test::TemporaryFolder folder;
    for (const std::uintmax_t size : {(std::uintmax_t(64) << 20) + 1, std::uintmax_t(8) << 30}) {
        SCOPED_TRACE(size);
        const auto file = folder.path() / "en.ini";
        write_bytes(file, "[s]\r\nk=1\r\n");
        std::filesystem::resize_file(file, size);
        EXPECT_FALSE(IniFile::read(file).has_value());
    }
    write_bytes(folder.path() / "en.ini", "[s]\r\nk=1\r\n");
    EXPECT_EQ(IniFile::read(folder.path() / "en.ini")->value("s", "k"), "1");
}

}  // namespace
}  // namespace qvx::q
