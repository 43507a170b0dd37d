#include "qvx/q/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "qvx/q/ini_file.h"
#include "temporary_folder.h"

namespace qvx::q {
namespace {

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

TEST(Profile, KeepsTheEncodingOfItsFile) {
    // "Länge" with a-umlaut, as each encoding writes it.
    struct Case {
        ProfileEncoding encoding;
        std::string bytes;
        std::string added;  // "[S]", "K=Maß" and line ends in the same encoding
    };
    const auto utf16 = [](std::string_view ascii) {
        std::string out;
        for (const char c : ascii) {
            out += c;
            out += '\0';
        }
        return out;
    };
    const Case cases[] = {
        {ProfileEncoding::windows_1252, "[S]\nL=L\xE4nge\n", "K=Ma\xDF\n"},
        {ProfileEncoding::utf8_with_mark, "\xEF\xBB\xBF[S]\nL=L\xC3\xA4nge\n", "K=Ma\xC3\x9F\n"},
        {ProfileEncoding::utf16le_with_mark, "\xFF\xFE" + utf16("[S]\nL=L") + std::string("\xE4\0", 2) + utf16("nge\n"),
         utf16("K=Ma") + std::string("\xDF\0", 2) + utf16("\n")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.encoding));
        auto profile = Profile::parse(test.bytes);
        EXPECT_EQ(profile.encoding(), test.encoding);
        EXPECT_EQ(profile.value("s", "l"), "L\xC3\xA4nge");
        profile.set_value("S", "K", "Ma\xC3\x9F");
        EXPECT_EQ(profile.bytes(), test.bytes + test.added);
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

}  // namespace
}  // namespace qvx::q
