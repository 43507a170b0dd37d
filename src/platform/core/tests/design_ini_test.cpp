/*
 * Checks how design code settings are looked up in INI files: first in the file of the code
 * itself, then in the national file, then in en.ini. The fixture writes a small set of these files
 * to a temporary folder and makes it the run data folder, so both the C++ look-ups and the C calls
 * read from there. A file is kept once read, so a test that rewrites one has to have the kept
 * copies dropped before the change shows. The last three tests need no folder and check file
 * names, the parser and the national code tables.
 */
#include "qvx/q/design_ini.h"

#include <gtest/gtest.h>

#include <fstream>

#include "qvx/q/c_api.h"
#include "qvx/q/ini_file.h"
#include "qvx/q/program.h"
#include "qvx/q/run_data.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"
#include "temporary_folder.h"

namespace qvx::q {
namespace {

// Puts the byte order mark FF FE first and then widens each character to two bytes, low byte
// first, so "A" becomes 41 00. The high byte is a fixed zero, so multi-byte UTF-8 input would come
// out garbled.
std::string utf16le_with_mark(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char character : ascii) {
        bytes += character;
        bytes += '\0';
    }
    return bytes;
}

class DesignCodeFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Shared has another value in each place that holds it (1 here, 2 and 4 in DIN.ini, 5 in
        // DIN_EN1992.ini, 99 in x.ini), so the value found tells which file and key answered.
        write("en.ini",
              "; the defaults of every code\n"
              "[GENERAL]\nName=Eurocode;;the family\nClassList=Exposure:0,A,B,C\n"
              "[DESIGN]\nRule=20,-1.0;mm;the larger of 20 mm and the bar\nMix=1.5, x ,+2,#D*2\nEmpty=\n"
              "Beyond=nan,-inf,Infinity,1e300,3\nSpelt=NaN,+-1,-+1,1e999,0x1p99999,+2\n"
              "OnlyHere=7\nShared=1\n");
        // Section and key are in lower case here, yet look-ups for DESIGN and Shared must find
        // them. The key with @49 answers only when the country asked for is 49.
        write("DIN.ini", "[design]\nshared=2\nNational=3\nShared@49=4\n");
        write("DIN_EN1992.ini", utf16le_with_mark("[DESIGN]\r\nShared=5\r\nCoded=6;0;from UTF-16\r\n"));
        write("x.ini", "[DESIGN]\nShared=99\n");
        set_run_data_folder(folder_.path());
    }

    // Replaces the whole file and creates the folders on the way. Binary mode matters for the
    // UTF-16 file, where a translated line end would shift all bytes after it. The stream is a
    // temporary, so the file is closed before the method returns.
    void write(const std::string& name, std::string_view content) {
        const auto path = folder_.path() / "design" / "codes" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    testkit::FreshProcess process_;
    test::TemporaryFolder folder_;
};

TEST_F(DesignCodeFiles, LooksInTheCodeFileThenTheNationalFileThenTheDefaults) {
    struct Case {
        const char* code;
        const char* section;
        const char* key;
        int country;
        // The number of items found, 0 for a key without a value, or -1 when no file has the key.
        int status;
        // One number per item; an item that is no finite float, such as x, nan or 1e300, reads as
        // 0 but still counts.
        std::vector<float> values;
        std::string text;
    };
    // DIN_EN1993 has no file of its own, so DIN.ini answers with 2, or with 4 for country 49.
    // EN1992 names no national part and goes straight to en.ini. The last row proves that x.ini
    // can be read, so the 1 in the three rows with a path shows that the path was not followed.
    const Case cases[] = {
        {"DIN_EN1992", "DESIGN", "Shared", 0, 1, {5}, "5"},
        {"DIN_EN1992", "DESIGN", "Coded", 0, 1, {6}, "6"},
        {"DIN_EN1992", "DESIGN", "National", 0, 1, {3}, "3"},
        {"DIN_EN1992", "design", "onlyhere", 0, 1, {7}, "7"},
        {"DIN_EN1993", "DESIGN", "Shared", 0, 1, {2}, "2"},
        {"DIN_EN1993", "DESIGN", "Shared", 49, 1, {4}, "4"},
        {"EN1992", "DESIGN", "Shared", 0, 1, {1}, "1"},
        {"", "DESIGN", "Shared", 0, 1, {1}, "1"},
        {"EN1992", "DESIGN", "Rule", 0, 2, {20, -1}, "20,-1.0"},
        {"EN1992", "DESIGN", "Mix", 0, 4, {1.5f, 0, 2, 0}, "1.5, x ,+2,#D*2"},
        {"EN1992", "DESIGN", "Beyond", 0, 5, {0, 0, 0, 0, 3}, "nan,-inf,Infinity,1e300,3"},
        {"EN1992", "DESIGN", "Spelt", 0, 6, {0, 0, 0, 0, 0, 2}, "NaN,+-1,-+1,1e999,0x1p99999,+2"},
        {"EN1992", "GENERAL", "ClassList", 0, 4, {0, 0, 0, 0}, "Exposure:0,A,B,C"},
        {"EN1992", "GENERAL", "Name", 0, 1, {0}, "Eurocode"},
        {"EN1992", "DESIGN", "Empty", 0, 0, {}, ""},
        {"EN1992", "DESIGN", "Absent", 0, -1, {}, ""},
        {"EN1992", "NOSECTION", "Shared", 0, -1, {}, ""},
        {"../design/codes/x", "DESIGN", "Shared", 0, 1, {1}, "1"},
        {"/etc/x", "DESIGN", "Shared", 0, 1, {1}, "1"},
        {"codes\\x", "DESIGN", "Shared", 0, 1, {1}, "1"},
        {"x", "DESIGN", "Shared", 0, 1, {99}, "99"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.code) + " " + row.key + " " + std::to_string(row.country));
        // 31 is the most items asked for, more than the longest list here has, so no row is cut
        // short.
        const auto list = ini_get_list(row.code, row.section, row.key, row.country, blank_word, 31);
        EXPECT_EQ(list.status, row.status);
        EXPECT_EQ(list.values, row.values);
        EXPECT_EQ(list.text, row.text);
    }
}

TEST_F(DesignCodeFiles, CountsNoMoreItemsThanAskedAndPrefersTheCodeWordsKey) {
    EXPECT_EQ(ini_get_values("EN1992", "DESIGN", "Mix", 2).values, (std::vector<float>{1.5f, 0}));
    EXPECT_EQ(ini_get_values("EN1992", "DESIGN", "Mix", 2).status, 2);
    // DIN_EN1992.ini has no Class, so the look-ups below reach this file. Given the word B,
    // Class@B wins with 2; without a word the plain key gives 1.
    write("DIN.ini", "[DESIGN]\nClass=1\nClass@B=2\n");
    forget_design_ini_files();
    EXPECT_EQ(ini_get_list("DIN_EN1992", "DESIGN", "Class", 49, packed_text("B", 4)[0], 1).status, 1);
    EXPECT_EQ(ini_get_list("DIN_EN1992", "DESIGN", "Class", 49, packed_text("B", 4)[0], 1).values[0], 2.0f);
    EXPECT_EQ(ini_get_values("DIN_EN1992", "DESIGN", "Class", 1).values[0], 1.0f);
}

TEST_F(DesignCodeFiles, ReadsEachFileOnceUntilTheDatabaseChanges) {
    EXPECT_EQ(ini_get_values("EN1992", "DESIGN", "Shared", 1).values[0], 1.0f);
    write("en.ini", "[DESIGN]\nShared=8\n");
    EXPECT_EQ(ini_get_values("EN1992", "DESIGN", "Shared", 1).values[0], 1.0f) << "kept as first read";
    // A 3 leaves the kept files alone, so the old value 1 still answers; the -1 below drops them
    // and the 8 is read.
    ini_switch_notify(3);
    EXPECT_EQ(ini_get_values("EN1992", "DESIGN", "Shared", 1).values[0], 1.0f);
    ini_switch_notify(-1);
    EXPECT_EQ(ini_get_values("EN1992", "DESIGN", "Shared", 1).values[0], 8.0f);
}

TEST_F(DesignCodeFiles, CFaceReadsOneFileAtATime) {
    char buffer[64];
    EXPECT_EQ(qvx_ini_read("DIN.ini", "DESIGN", "National", 0, 0, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "3");
    EXPECT_EQ(qvx_ini_read("DIN", "DESIGN", "OnlyHere", 0, 0, buffer, sizeof buffer), -1) << "no look-up elsewhere";
    // A buffer of 8 is an exact fit: seven characters and the closing zero. The result counts the
    // characters without that zero.
    EXPECT_EQ(qvx_ini_read("en.ini", "DESIGN", "Rule", 0, 0, buffer, 8), 7);
    EXPECT_STREQ(buffer, "20,-1.0");
    // Without a key the names of the section's keys are listed, each ended by a zero, and one more
    // zero ends the list: 7 + 6 = 13 bytes are counted, 14 written.
    EXPECT_EQ(qvx_ini_read("DIN_EN1992", "DESIGN", nullptr, 0, 0, buffer, sizeof buffer), 13);
    EXPECT_EQ(std::string(buffer, 14), std::string("Shared\0Coded\0\0", 14));
    // Shared takes 7 bytes and the end of the list one more. Coded would need 14 in all, so it is
    // left out whole instead of being cut.
    EXPECT_EQ(qvx_ini_read("DIN_EN1992", "DESIGN", nullptr, 0, 0, buffer, 9), 7) << "whole names only";
    EXPECT_EQ(std::string(buffer, 8), std::string("Shared\0\0", 8));
    EXPECT_EQ(qvx_ini_read("DIN_EN1992", "NONE", nullptr, 0, 0, buffer, sizeof buffer), -1);
    EXPECT_EQ(qvx_ini_read("../codes/en", "DESIGN", "Rule", 0, 0, buffer, sizeof buffer), -1);
    EXPECT_EQ(qvx_ini_read("en.ini", "DESIGN", "Rule", 0, 0, nullptr, 0), -2);
    EXPECT_EQ(qvx_ini_readForCode("DIN.ini", "DESIGN", "Shared", 49, "", 0, 0, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "4");
    EXPECT_EQ(qvx_ini_readForCode("DIN.ini", "DESIGN", "Shared", 44, "", 0, 0, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "2");
}

TEST(DesignCodeName, NamesAFileOnlyWithinTheFolder) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {{"EN1992", true}, {"DIN_EN1992   ", true}, {"..x", true},   {"", false},
                          {"   ", false},   {"..", false},           {"../x", false}, {"/etc/x", false},
                          {"a\\b", false},  {"a/..", false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_file_safe_code_name(row.name), row.safe);
    }
    // The length is given because a plain literal would end at the inner zero and be tested as
    // "EN".
    EXPECT_FALSE(is_file_safe_code_name(std::string_view("EN\0x", 4)));
    // The national file is named by what stands before the underscore. With nothing before it that
    // step drops out, and en.ini is not listed twice for the code en.
    EXPECT_EQ(design_code_files("DIN_EN1992"), (std::vector<std::string>{"DIN_EN1992.ini", "DIN.ini", "en.ini"}));
    EXPECT_EQ(design_code_files("EN1992"), (std::vector<std::string>{"EN1992.ini", "en.ini"}));
    EXPECT_EQ(design_code_files("_EN1992"), (std::vector<std::string>{"_EN1992.ini", "en.ini"}));
    EXPECT_EQ(design_code_files("en"), (std::vector<std::string>{"en.ini"}));
}

TEST(IniFileText, KeepsValuesAsWrittenAndIgnoresOnlySemicolonComments) {
    // The second K does not replace the first, and the line without an equals sign is skipped. The
    // parser leaves "; kept" in the value; the look-ups tested above are what end a value at a
    // semicolon.
    const auto file = IniFile::parse("[A]\n; a comment\nk = #D*2 ; kept\nK=second\n#H=3\nno equals\n[b]\nx=1\n");
    EXPECT_EQ(file.value("a", "K"), "#D*2 ; kept");
    EXPECT_EQ(file.value("A", "#h"), "3");
    EXPECT_EQ(file.value("B", "X"), "1");
    EXPECT_EQ(file.keys("a"), (std::vector<std::string>{"k", "#H"}));
    EXPECT_EQ(utf8_of_utf16le(std::string("\x3C\xD8\x89\xDF\xB7\x00", 6)), "\xF0\x9F\x8E\x89\xC2\xB7");
}

TEST(NationalCodes, MapCountriesCodesAndWordsBothWays) {
    struct Case {
        int country;
        int code;
        const char* word;
    };
    const Case cases[] = {{49, 1, "DIN"}, {43, 2, "OEN"}, {44, 4, "BS"}, {41, 3, "SIA"}, {42, 31, "CSN"}, {0, 0, "EN"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(national_code_of_country(row.country), row.code);
        EXPECT_EQ(country_of_national_code(row.code), row.country);
        EXPECT_EQ(national_code_of_word(packed_text(row.word, 4)[0]), row.code);
    }
    // The mapping is not one to one: 31 and 32 both lead to country 42, but 42 leads back to 31
    // only.
    EXPECT_EQ(country_of_national_code(32), 42) << "the Slovak annex";
    EXPECT_EQ(national_code_of_word(packed_text("stn", 4)[0]), 32);
}

}  // namespace
}  // namespace qvx::q
