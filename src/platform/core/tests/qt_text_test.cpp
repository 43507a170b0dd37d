#include "qvx/q/qt_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "qvx/q/run_data.h"
#include "qvx/q/testkit/fresh_process.h"
#include "temporary_folder.h"

namespace qvx::q {
namespace {

TEST(QtText, FetchesCatalogueTextsOfAnyLength) {
    testkit::FreshProcess process;
    test::TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "core" / "catalogue");
    const std::string long_text(700, 'a');
    std::ofstream(folder.path() / "core" / "catalogue" / "views.de.txt")
        << "[1]\n10P = Bild\n10X = " << long_text << "\n[3]\n8XS = Hauptachse\n";
    set_run_data_folder(folder.path());

    QString text = "old";
    EXPECT_TRUE(qvx_lib_qconvtext(1, "10P", &text));
    EXPECT_EQ(text, "Bild");
    EXPECT_TRUE(qvx_lib_qconvtext(3, "8XS", &text));
    EXPECT_EQ(text, QString::fromUtf8("Hauptachse"));
    EXPECT_TRUE(qvx_lib_qconvtext(1, "10X", &text));
    EXPECT_EQ(text.toStdString(), long_text);
    EXPECT_FALSE(qvx_lib_qconvtext(11, "10P", &text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(qvx_lib_qconvtext(1, "10P", nullptr));
}

TEST(QtText, PacksTextIntoWordsAndReadsOnlyTheWordsGiven) {
    int words[4];
    qvx_lib_qs2ps(QString::fromUtf8("Lastfall ψψ"), words, 3);
    QString text;
    qvx_lib_ps2qs(words, &text, 3);
    EXPECT_EQ(text, QString::fromUtf8("Lastfall ψ")) << "the second ψ does not fit whole into 12 bytes";
    qvx_lib_qs2ps("Title", words, 4);
    qvx_lib_ps2qs(words, &text, 4);
    EXPECT_EQ(text, "Title") << "padding blanks are not part of the text";
    qvx_lib_ps2qs(words, &text, 1);
    EXPECT_EQ(text, "Titl") << "bounded by the word count";
    qvx_lib_qs2ps(QString::fromUtf8("abcψ"), words, 2);
    qvx_lib_ps2qs(words, &text, 1);
    EXPECT_EQ(text, "abc") << "a character that the word count cuts apart is left out";
    const int with_end[] = {0x00004241, 0x44434241};
    qvx_lib_ps2qs(with_end, &text, 2);
    EXPECT_EQ(text, "AB") << "a NUL ends the text";
    qvx_lib_ps2qs(words, &text, 0);
    EXPECT_TRUE(text.isEmpty());
    qvx_lib_qs2ps(QString::fromUtf8("x·y"), words, 1);
    qvx_lib_ps2qs(words, &text, 1);
    EXPECT_EQ(text, QString::fromUtf8("x·y"));
}

// Only a character whose sequence the end of the word leaves short is left out: a byte that begins no
// sequence, such as a Latin-1 letter, a whole sequence that is not valid, or the start of one that no further
// bytes could make valid (an overlong form, a surrogate, a value beyond the last), still shows as a replacement
// mark.
TEST(QtText, LeavesOutOnlyALastCharacterCutShort) {
    const QString mark(QChar(0xFFFD));
    const struct {
        const char* word;
        QString text;
    } endings[] = {
        {"a\xf0\x9f\x98", "a"},
        {"\xf0\x9f\x98\x80", QString::fromUtf8("\xf0\x9f\x98\x80")},
        {"ab\xe2\x82", "ab"},
        {"abc\xfc", "abc" + mark},
        {"abc\xff", "abc" + mark},
        {"abc\xf8", "abc" + mark},
        {"a\xed\xa0\x80", "a" + mark + mark + mark},
        {"a\xe0\x80\x80", "a" + mark + mark + mark},
        {"ab\xe0\xa0", "ab"},
        {"ab\xed\x9f", "ab"},
        {"a\xf4\x8f\xbf", "a"},
        {"ab\xe0\x9f", "ab" + mark + mark},
        {"ab\xed\xa0", "ab" + mark + mark},
        {"a\xf0\x8f\xbf", "a" + mark + mark + mark},
        {"a\xf4\x90\x80", "a" + mark + mark + mark},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.word);
        int word = 0;
        std::memcpy(&word, ending.word, 4);
        QString text;
        qvx_lib_ps2qs(&word, &text, 1);
        EXPECT_EQ(text, ending.text);
    }
}

}  // namespace
}  // namespace qvx::q
