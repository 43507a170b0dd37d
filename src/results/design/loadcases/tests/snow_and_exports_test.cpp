// Ground snow loads against the formulas of the European snow map and national annexes, recomputed here; and
// the text handling of the exported functions.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "action_fixture.h"
#include "qvx/d/ground_snow.h"
#include "qvx/d/loadcase_definition.h"
#include "qvx/d/loadcase_exports.h"
#include "qvx/q/program.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/utf8.h"
#include "qvx/q/text.h"

namespace qvx::d {
namespace {

// Each expected load is written out as its formula with the numbers put in, so a failing case
// shows which term is off.
TEST(GroundSnow, FollowsTheClimaticRegionsAndNationalRules) {
    struct Case {
        SnowSite site;
        double load;
    };
    // Many heights are chosen to make the height term simple: 256 over 256 gives 1 + 1 = 2, and
    // 700 over 350 gives 1 + 4. For country 39 a height of 100 counts as 200. The class text is
    // read too: "EN3.5" is zone 3.5 in the formula, while a bare "2.5" is the load itself. "2*"
    // stands for zone 1.6, as 0.642 * 1.6 + 0.009 = 1.0362, and "2A" raises the load of "2" by a
    // quarter.
    const Case cases[] = {
        {{45, 0, 2010, 256, "2"}, (0.264 * 2 - 0.002) * 2},
        {{33, 0, 2010, 483, "2"}, 0.164 * 2 - 0.082 + 483.0 / 966},
        {{34, 0, 2010, 524, "2"}, (0.19 * 2 - 0.095) * 2},
        {{44, 0, 2010, 100, "3"}, 0.14 * 3 - 0.1 + 100.0 / 501},
        {{49, 1, 2010, 620, "2"}, 0.25 + 1.91},
        {{49, 1, 2010, 620, "2A"}, (0.25 + 1.91) * 1.25},
        {{49, 1, 2010, 0, "1"}, 0.65},
        {{49, 0, 2010, 0, "1"}, 0.19 + 0.91 * std::pow(140.0 / 760, 2)},
        {{47, 0, 2010, 728, "EN3.5"}, (0.642 * 3.5 + 0.009) * 2},
        {{47, 0, 2010, 728, "2.5"}, 2.5},
        {{39, 0, 2010, 100, "II"}, 0.85 * (1 + std::pow(200.0 / 481, 2))},
        {{44, 0, 2010, 300, ""}, 0.04 + 300.0 / 501},
        {{41, 0, 2010, 700, "1"}, 0.4 * (1 + 4)},
        {{43, 0, 2010, 728, "2*"}, 1.0362 * 2},
        // Austria before 2000 takes the height in kilometres.
        {{43, 0, 1995, 500, "A"}, 0.71 - 0.3 * 0.5 + 2.58 * 0.25},
        {{43, 0, 1995, 800, "C*"}, (2.27 - 2.26 * 0.8 + 4.92 * 0.64) * 1.2},
        {{1, 0, 2010, 500, "2"}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.site.country << " " << c.site.class_text << " " << c.site.height);
        EXPECT_NEAR(ground_snow_load(c.site), c.load, 1e-5);
    }
}

class GroundSnowOfTheSite : public test::ActionTest {};

// Class 4 is the fourth entry of the list counted from 1, "2a". It gives (0.25 + 1.91) * 1.25 =
// 2.70, the same as "2A" above, so the case of the letter does not matter.
TEST_F(GroundSnowOfTheSite, TakesTheSnowClassOfTheClassList) {
    write_code_file("en.ini", "[GENERAL]\nClassList_Snow=Zone:1,1A,2,2a,3;0;\n");
    auto record = test::design_record(1, 49);
    record.year = 2010;
    record.snow_class = 4;
    record.height = 620;
    store_design_record(record);
    float load = 0;
    QDB_INI_PSNOW(load);
    EXPECT_NEAR(load, 2.70, 1e-5);
}

class Exports : public test::ActionTest {};

TEST_F(Exports, WriteNoTextForASizeOfZeroAndANulAtTheLastByteOtherwise) {
    use_code(0, 44);
    // The calls get a pointer to the middle, so a byte written before or behind it would replace
    // an x.
    char guard[8];
    std::memset(guard, 'x', sizeof guard);
    char code[5];
    qvx_dlib_lf_info_bez(1, guard + 4, 0, code);
    int number = 0;
    qvx_dlib_lf_info_creator(1, guard + 4, 0, &number);
    qvx_dlib_qdb_lf_fakt_txt(129, guard + 4, 0);
    qvx_dlib_qdb_lf_fakt_txt(129, guard + 4, -1);
    EXPECT_EQ(std::string(guard, sizeof guard), "xxxxxxxx");
    // The other outputs are filled even when the text has no room: the code is "NONE" and the
    // number -1 for a load case that was never stored.
    EXPECT_STREQ(code, "NONE");
    EXPECT_EQ(number, -1);

    // Exactly the five letters and the closing NUL.
    char title[6];
    qvx_dlib_lf_info_bez(1, title, sizeof title, code);
    EXPECT_STREQ(title, "UNDEF");
    char one[1] = {'x'};
    // A size of 1 leaves room for the NUL alone.
    qvx_dlib_qdb_lf_fakt_txt(129, one, 1);
    EXPECT_EQ(one[0], '\0');
}

TEST_F(Exports, CutTheFactorTextBetweenCharactersAtEverySize) {
    use_code(0, 2010);
    constexpr int selector = 129;  // a partial factor and a combination factor, joined by a middle dot
    std::array<char, 256> long_buffer;
    qvx_dlib_qdb_lf_fakt_txt(selector, long_buffer.data(), static_cast<int>(long_buffer.size()));
    // The function fills the buffer with blanks up to its NUL, so they must go before the length
    // of the text is used.
    const std::string whole(qvx::q::trim_blanks(long_buffer.data()));
    ASSERT_NE(whole.find("\xC2\xB7"), std::string::npos) << whole;
    ASSERT_TRUE(qvx::q::testkit::whole_utf8(whole));
    // Runs past the full length, so that the sizes include a cut inside the two bytes of the
    // middle dot, an exact fit and room to spare.
    for (std::size_t size = 1; size <= whole.size() + 2; ++size) {
        SCOPED_TRACE(size);
        // One byte more than the function is told of; it must still be x afterwards.
        std::string buffer(size + 1, 'x');
        qvx_dlib_qdb_lf_fakt_txt(selector, buffer.data(), static_cast<int>(size));
        const std::string fits(qvx::q::testkit::longest_whole_start(whole, size - 1));
        // The bytes before the NUL are always filled: where the cut would split the middle dot,
        // the whole character is dropped and a blank takes the place of its first byte.
        EXPECT_EQ(std::string(buffer.c_str()), fits + std::string(size - 1 - fits.size(), ' '));
        EXPECT_EQ(buffer.back(), 'x');
    }
}

TEST_F(Exports, CutLoadCaseTitlesBetweenCharactersWhenStoredAndWhenHandedOut) {
    use_code(0, 2010);
    // "Stütze östlich", and an "a" with 34 "ü" whose last one straddles the 68 bytes a title keeps.
    std::string long_title = "a";
    for (int count = 0; count < 34; ++count) {
        long_title += "\xC3\xBC";
    }
    const std::string titles[] = {"St\xC3\xBCtze \xC3\xB6stlich", long_title};
    int loadcase = 0;
    for (const std::string& title : titles) {
        ++loadcase;
        LoadcaseDefinition definition;
        definition.title = title;
        INIT_QDB_LF(loadcase, definition);
        // The long title has 1 + 34 * 2 = 69 bytes. The limit of 68 would keep half of the last
        // character, so 67 bytes are stored.
        const std::string stored(qvx::q::testkit::longest_whole_start(title, 68));
        char code[5];
        // For the first title, size 4 leaves three bytes, which would end inside the first "ü", so
        // only "St" is handed out, as with size 3. Size 10 would likewise split the "ö" and gives
        // the same as size 9.
        for (const std::size_t size : {1, 3, 4, 9, 10, 100}) {
            SCOPED_TRACE(testing::Message() << loadcase << " in " << size);
            std::string buffer(size + 1, 'x');
            qvx_dlib_lf_info_bez(loadcase, buffer.data(), static_cast<int>(size), code);
            // Trimmed on both sides, because a cut behind "Stütze " ends in a blank that cannot be
            // told from the filling.
            EXPECT_EQ(std::string(qvx::q::trim_blanks(buffer.c_str())),
                      qvx::q::trim_blanks(qvx::q::testkit::longest_whole_start(stored, size - 1)));
            EXPECT_EQ(buffer.back(), 'x');
        }
    }
}

TEST_F(Exports, CutTheCreatorBetweenCharactersWhenStoredAndWhenHandedOut) {
    use_code(0, 2010);
    // A program name of 17 bytes: its 16 kept bytes would end in the first half of the last "ä".
    qvx::q::set_program_text(qvx::q::program_value::name, "Pr\xC3\xBC" "fstand-ab\xC3\xA4\xC3\xA4");
    qvx::q::settings().set_value(qvx::q::program_value::version, 2312);
    LoadcaseDefinition definition;
    definition.kind = 1;
    // The program name and version are set before this call, as the creator is written with the
    // load case.
    INIT_QDB_LF(1, definition);
    std::array<char, 64> long_buffer;
    int number = 0;
    qvx_dlib_lf_info_creator(1, long_buffer.data(), static_cast<int>(long_buffer.size()), &number);
    const std::string whole(qvx::q::trim_blanks(long_buffer.data()));
    // The name keeps its whole characters; the version 2312 is 0.23-12, as the record was written.
    EXPECT_EQ(whole, "Pr\xC3\xBC" "fstand-ab\xC3\xA4  0.23-12");
    // The sizes pass both two-byte characters, so each is met once with only its first byte
    // fitting.
    for (std::size_t size = 1; size <= whole.size() + 1; ++size) {
        SCOPED_TRACE(size);
        std::string buffer(size + 1, 'x');
        qvx_dlib_lf_info_creator(1, buffer.data(), static_cast<int>(size), &number);
        EXPECT_EQ(std::string(qvx::q::trim_blanks(buffer.c_str())),
                  qvx::q::trim_blanks(qvx::q::testkit::longest_whole_start(whole, size - 1)));
        EXPECT_EQ(buffer.back(), 'x');
    }
}

TEST_F(Exports, AnswerTheIdentifiersAndFactorsOfTheirRoutines) {
    use_code(0, 2010);
    // The identifiers are four characters packed into one word, so shorter ones are filled up with
    // blanks.
    EXPECT_EQ(qvx_dlib_lftype_enum(chars_word("Q_A ")), 50);
    EXPECT_EQ(qvx_dlib_act_enum(chars_word("Q_A ")), 7);
    const float factors[7] = {1.35f, 1.0f, 0.7f, 0.5f, 0.3f, 0.5f, 1.0f};
    float passed[7];
    std::copy(std::begin(factors), std::end(factors), passed);
    // A negative factor leaves the partial factor out and gives the combination factor 0.7 alone;
    // a positive one gives 1.35 * 0.7 = 0.945.
    EXPECT_NEAR(qvx_dlib_qdb_lf_fakt(129, -2.0f, passed), 0.7f, 1e-6f);
    EXPECT_NEAR(qvx_dlib_qdb_lf_fakt(129, 2.0f, passed), 0.945f, 1e-6f) << "no base given: 1";
    // Only the amount is compared, so either sign of the identifier passes.
    EXPECT_EQ(std::abs(qvx_dlib_qdb_lf_fakt_enum(chars_word("psi "))), 129);
}

}  // namespace
}  // namespace qvx::d
