/*
 * Tests the catalogue from its text format up to the C interface. Parsing is checked on a literal,
 * while lookups run against a small folder of German and English files that the fixture writes and
 * makes the run data folder. Texts are kept once read, so a test that changes files on disk must
 * call set_run_data_folder again before the change shows. The last test leaves the fixture aside
 * and checks the real catalogue files of the source tree.
 */
#include "qvx/q/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>

#include "qvx/q/c_api.h"
#include "qvx/q/run_data.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/fresh_process.h"
#include "temporary_folder.h"

namespace qvx::q {
namespace {

using Texts = std::map<std::pair<int, std::string>, std::string>;

// Binary mode keeps the bytes and line ends as given. The stream is a temporary, so the file is
// closed when the call returns and may be resized or read at once.
void write_file(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Entries before a section header belong to variant 1. A code is split off before its escapes are
// resolved, so 159\x3D can hold the separator itself and becomes "159=". Quotes keep the outer
// blanks of a text.
TEST(CatalogueFile, ReadsCodesByVariantWithQuotesEscapesAndComments) {
    const auto file = parse_catalogue(
        "\xEF\xBB\xBF# the general texts come first\n"
        "10Q = Pictures\r\n"
        "\n"
        "[3]\n"
        "8XS=Axis\n"
        "159\\x3D = \"  padded  \"\n"
        "12271 = Line one\\nline two \\\\ \\x41\n"
        "no separator here\n"
        "8XS = second text of a code\n"
        "bad code = text\n"
        "12272 = broken \\q escape\n");
    EXPECT_EQ(file.texts, (Texts{{{1, "10Q"}, "Pictures"},
                                 {{3, "8XS"}, "Axis"},
                                 {{3, "159="}, "  padded  "},
                                 {{3, "12271"}, "Line one\nline two \\ A"}}));
    EXPECT_EQ(file.bad_lines, (std::vector<int>{8, 9, 10, 11}));
}

class CatalogueFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto catalogue = folder_.path() / "core" / "catalogue";
        // Only this file has a section 3, so selector 13 must miss rather than fall back to the
        // German text.
        write_file(catalogue / "design.de.txt", "[1]\n1501 = Ständige Einwirkung\n10Q = Bilder\n[3]\n8XS = Achse\n");
        write_file(catalogue / "design.en.txt", "[1]\n1501 = Permanent action\n10Q = Pictures\n");
        write_file(catalogue / "results.en.txt", "[1]\n10Q = taken from the first file only\n10R = Input Data\n");
        write_file(catalogue / "notes.txt", "10Z = a file of no language\n");
        set_run_data_folder(folder_.path());
    }

    testkit::FreshProcess process_;
    test::TemporaryFolder folder_;
};

// The tens of a selector give the language and the units the variant: 13 is English, variant 3.
// Trailing blanks of a code are ignored, and a code found in two files takes the text of
// design.en.txt.
TEST_F(CatalogueFolder, FindsTheTextOfTheSelectorsLanguageAndVariant) {
    struct Case {
        int selector;
        const char* code;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {1, "1501", "Ständige Einwirkung"}, {11, "1501", "Permanent action"},
        {11, "1501  ", "Permanent action"}, {3, "8XS", "Achse"},
        {13, "8XS", std::nullopt},          {11, "10Q", "Pictures"},
        {11, "10R", "Input Data"},          {2, "1501", std::nullopt},
        {21, "1501", std::nullopt},         {-9, "1501", std::nullopt},
        {11, "10Z", std::nullopt},          {11, "", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.selector) + " " + row.code);
        EXPECT_EQ(catalogue_text(row.selector, row.code), row.text);
    }
    settings().set_value(Settings::output_language, 1);
    EXPECT_EQ(catalogue_text("10Q"), "Pictures");
}

TEST_F(CatalogueFolder, KeepsTheTextsReadUntilTheFolderChanges) {
    EXPECT_EQ(catalogue_text(11, "10R"), "Input Data");
    std::filesystem::remove_all(folder_.path() / "core");
    EXPECT_EQ(catalogue_text(11, "10R"), "Input Data");
    // Setting the folder drops the kept texts even when the path is the same.
    set_run_data_folder(folder_.path());
    EXPECT_EQ(catalogue_text(11, "10R"), std::nullopt);
}

TEST_F(CatalogueFolder, CFaceCutsAtACharacterAndAnswersTheFullLength) {
    char buffer[8] = "xxxxxxx";
    // The text has 19 characters but 20 bytes. Size 4 leaves three bytes before the terminator,
    // and the third would be half of the umlaut, so only "St" is written.
    EXPECT_EQ(qvx_q_catalogue_text(1, "1501", buffer, 4), 20);
    EXPECT_STREQ(buffer, "St") << "the two bytes of the umlaut are not cut apart";
    EXPECT_EQ(qvx_q_catalogue_text(11, "10Q", buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "Picture");
    EXPECT_EQ(qvx_q_catalogue_text(11, "none", buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "");
    // The miss above left an empty string, so a mark is set again to show that size 0 leaves the
    // buffer alone while still answering the length.
    buffer[0] = 'x';
    EXPECT_EQ(qvx_q_catalogue_text(11, "10Q", buffer, 0), 8);
    EXPECT_EQ(buffer[0], 'x') << "a size of 0 writes nothing";
    EXPECT_EQ(qvx_q_catalogue_text(11, nullptr, nullptr, 0), -1);
}

// A catalogue file of gigabytes (a damaged one) was read whole, as memory lasted. One past the bound gives no texts;
// the other files still give theirs.
TEST_F(CatalogueFolder, GivesNoTextsOfAFileTooLargeToBeRead) {
    // The first size is 64 MiB plus one byte. The casts come before the shifts because 8 << 30
    // does not fit a 32-bit int.
    for (const std::uintmax_t size : {(std::uintmax_t(64) << 20) + 1, std::uintmax_t(8) << 30}) {
        SCOPED_TRACE(size);
        const auto file = folder_.path() / "core" / "catalogue" / "design.en.txt";
        write_file(file, "[1]\n1501 = Permanent action\n");
        // The valid entry stays at the start of the grown file, so a miss shows that not even the
        // readable part is used.
        std::filesystem::resize_file(file, size);
        set_run_data_folder(folder_.path());
        EXPECT_EQ(catalogue_text(11, "1501"), std::nullopt);
        EXPECT_EQ(catalogue_text(11, "10R"), "Input Data");
    }
}

// Every library adds its texts to the catalogue's files; each must read whole and give every code in German
// and in English.
TEST(AuthoredCatalogue, EveryFileReadsWholeAndBothLanguagesHaveTheSameCodes) {
    const std::filesystem::path folder = QVX_SOURCE_DATA_DIR "/core/catalogue";
    std::map<std::string, std::set<std::pair<int, std::string>>> codes_by_topic[2];
    for (const int language : {0, 1}) {
        for (const auto& path : catalogue_files(folder, language)) {
            SCOPED_TRACE(path.string());
            std::ifstream stream(path, std::ios::binary);
            const std::string content{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            const auto file = parse_catalogue(content);
            EXPECT_EQ(file.bad_lines, std::vector<int>{});
            // The topic is the name up to its first dot, so design.de.txt and design.en.txt both
            // count as "design" and their codes are compared with each other.
            const auto topic = path.filename().string().substr(0, path.filename().string().find('.'));
            for (const auto& [code, text] : file.texts) {
                codes_by_topic[language][topic].insert(code);
            }
        }
    }
    EXPECT_EQ(codes_by_topic[0], codes_by_topic[1]);
}

}  // namespace
}  // namespace qvx::q
