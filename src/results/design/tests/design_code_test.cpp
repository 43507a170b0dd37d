/*
 * Tests how the design record at key 10/1 and the INI files of a code become the shared
 * DesignCodeState. A test writes the INI text, stores a record cut to a chosen number of words,
 * lets QDB_INI_CODE or an inquiry read both, and checks the resulting state. The inquiries read on
 * first use and then answer from the state, while QDB_INI_CODE reads at each call. Further tests
 * cover a missing or unreadable record, code names that look like paths, and texts cut inside a
 * multi-byte character.
 */
#include "qvx/d/design_code.h"

#include <gtest/gtest.h>

#include <functional>

#include "design_fixture.h"
#include "qvx/q/messages.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/text.h"

namespace qvx::d {
namespace {

using test::design_record;
using test::records::CSYST_DES;

Word word_of(std::string_view text) {
    return chars_word(text);
}

// One row of the table test: `record` edits a blank design record, `words` sets how much of it is
// stored, `ini` is the whole text of en.ini, and `expect` checks the state after the read.
struct StateCase {
    const char* what;
    std::function<void(CSYST_DES&)> record;
    // A length below 19 imitates a shorter record; fields beyond it must come out as 0 or be
    // replaced by an older field.
    std::size_t words;
    const char* ini;  ///< en.ini
    std::function<void(const DesignCodeState&)> expect;
};

class DesignCodeState_ : public test::DesignTest {};

TEST_F(DesignCodeState_, ReadsTheDesignRecordAndTheCodesClassList) {
    // The two heights differ so that a row shows which field was taken. The old height is complete
    // from 15 words on, and the new one takes its place once the record has 19.
    const auto height_record = [](CSYST_DES& record) {
        record.old_height = 5.0f;
        record.height = 7.0f;
    };
    const auto class_code = [](const char* code) {
        return [code](CSYST_DES& record) { record.code_class = word_of(code); };
    };
    const auto class_number = [](int number) { return [number](CSYST_DES& record) { record.code_class = number; }; };
    // A class given as text becomes its place in ClassList, or a negative number: -1 for a "0"
    // that is not listed, -2 for another unlisted code, -3 without a list. A class given as a
    // number keeps its value and has its code looked up in the list instead.
    const StateCase cases[] = {
        {"14 words", height_record, 14, "", [](auto& s) { EXPECT_EQ(s.height, 0.0f); }},
        {"15 words", height_record, 15, "", [](auto& s) { EXPECT_EQ(s.height, 5.0f); }},
        {"18 words", height_record, 18, "", [](auto& s) { EXPECT_EQ(s.height, 5.0f); }},
        {"19 words", height_record, 19, "", [](auto& s) { EXPECT_EQ(s.height, 7.0f); }},
        {"classes from word 11", [](auto& r) { r.wind_class = 2, r.snow_class = 3, r.seismic_class = 4; }, 12, "",
         [](auto& s) {
             EXPECT_EQ(s.wind_class, 2);
             EXPECT_EQ(s.snow_class, 3);
             EXPECT_EQ(s.seismic_class, 0) << "word 13 lies beyond the record";
         }},
        {"class B, list with 0", class_code("B"), 19, "[GENERAL]\nClassList=Exposure:0,A,B,C\n",
         [](auto& s) {
             // The list starts with 0, so 0 is number 0, A is 1 and B is 2. Without the leading 0
             // the count starts at 1, and B is 2 again.
             EXPECT_EQ(s.design_class, 2);
             EXPECT_EQ(s.code_word, word_of("B   "));
         }},
        {"class b, list without 0", class_code("b"), 19, "[GENERAL]\nClassList=Exposure:A,B,C\n",
         [](auto& s) { EXPECT_EQ(s.design_class, 2); }},
        {"class with comment", class_code("C"), 19, "[GENERAL]\nClassList=A,B(x),C\n",
         [](auto& s) { EXPECT_EQ(s.design_class, 3); }},
        {"class B, no list", class_code("B"), 19, "", [](auto& s) { EXPECT_EQ(s.design_class, -3); }},
        {"class Z, not listed", class_code("Z"), 19, "[GENERAL]\nClassList=A,B,C\n",
         [](auto& s) { EXPECT_EQ(s.design_class, -2); }},
        {"class 0, not listed", class_code("0"), 19, "[GENERAL]\nClassList=A,B,C\n",
         [](auto& s) { EXPECT_EQ(s.design_class, -1); }},
        {"numeric class, no list", class_number(3), 19, "",
         [](auto& s) {
             // Without a list the number itself becomes the code word, as text.
             EXPECT_EQ(s.design_class, 3);
             EXPECT_EQ(s.code_word, word_of("3   "));
         }},
        {"numeric class, list with 0", class_number(3), 19, "[GENERAL]\nClassList=X:0,A,B,C\n",
         [](auto& s) {
             // The entries 0, A, B, C are numbered from 0, so number 3 is C. A number beyond the
             // list, such as 7, gives the last entry.
             EXPECT_EQ(s.code_word, word_of("C   "));
             // The label keeps its colon and is padded to 16 bytes.
             EXPECT_EQ(s.class_list_label, "X:              ");
         }},
        {"numeric class, list without 0", class_number(3), 19, "[GENERAL]\nClassList=X:A,B,C\n",
         [](auto& s) { EXPECT_EQ(s.code_word, word_of("C   ")); }},
        {"numeric class beyond the list", class_number(7), 19, "[GENERAL]\nClassList=X:A,B,C\n",
         [](auto& s) { EXPECT_EQ(s.code_word, word_of("C   ")); }},
        {"national code as country", [](auto& r) { r.country = 1001; }, 19, "",
         [](auto& s) {
             // A country word above 1000 carries a national code: 1001 less 1000 is 1, which
             // belongs to country 49.
             EXPECT_EQ(s.national_code, 1);
             EXPECT_EQ(s.IDCOUN, 49);
         }},
        {"country word 1049", [](auto& r) { r.country = 1049; }, 19, "",
         [](auto& s) {
             // 1049 less 1000 is national code 49, not country 49, so the country has to come from
             // the national code.
             EXPECT_EQ(s.national_code, 49);
             EXPECT_EQ(s.IDCOUN, qvx::q::country_of_national_code(49));
         }},
        {"country of the family 0", [](auto& r) { r.country = 43; }, 19, "",
         [](auto& s) {
             // A plain country number stays as it is, and the national code is derived from it: 43
             // gives 2.
             EXPECT_EQ(s.national_code, 2);
             EXPECT_EQ(s.IDCOUN, 43);
         }},
        {"country listed", [](auto& r) { r.country = 5; }, 19, "[GENERAL]\nQdbase_10_1_IDCOUN=3,5\n",
         [](auto& s) { EXPECT_EQ(s.IDCOUN, 5); }},
        {"country not listed", [](auto& r) { r.country = 7; }, 19, "[GENERAL]\nQdbase_10_1_IDCOUN=3,5\n",
         [](auto& s) { EXPECT_EQ(s.IDCOUN, 3); }},
        {"country list from 0", [](auto& r) { r.country = 7; }, 19, "[GENERAL]\nQdbase_10_1_IDCOUN=0,5\n",
         [](auto& s) { EXPECT_EQ(s.IDCOUN, 7); }},
        {"identifier as text", [](auto&) {}, 19, "[GENERAL]\nQdbase_10_1_IDCODE=DIN;;the German code\n",
         [](auto& s) { EXPECT_EQ(s.IDCODE, word_of("DIN ")); }},
        {"identifier, family and year", [](auto&) {}, 19,
         "[GENERAL]\nQdbase_10_1_IDCODE=1045\nQdbase_10_1_IDC=1\nQdbase_10_1_IDYEAR=2008\n",
         [](auto& s) {
             // Purely numeric INI values are taken as numbers, whereas a text such as DIN is
             // packed into a word.
             EXPECT_EQ(s.IDCODE, 1045);
             EXPECT_EQ(s.IDC, 1);
             EXPECT_EQ(s.IDYEAR, 2008);
         }},
        {"national code of the name", [](auto& r) { std::copy_n("OEN_EN1992      ", 16, r.code_name); }, 19, "",
         [](auto& s) { EXPECT_EQ(s.national_code, 2); }},
        {"title", [](auto& r) { std::copy_n("EN1992          ", 16, r.code_name); }, 19,
         "[GENERAL]\nName=Eurocode 2;;its long name\n", [](auto& s) { EXPECT_EQ(s.code_title, "Eurocode 2"); }},
        {"title of the name", [](auto& r) { std::copy_n("EN1992          ", 16, r.code_name); }, 19, "",
         [](auto& s) { EXPECT_EQ(s.code_title, "EN1992"); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Erasing the record and resetting the state keeps one row from passing values on to the
        // next, since the state can outlive its record.
        qvx::q::databases().current_database().erase({10, 1});
        reset_design_code_state();
        // The file is written even for an empty text, because the en.ini of the previous row would
        // otherwise still apply.
        write_code_file("en.ini", row.ini);
        auto record = design_record(0, 0);
        row.record(record);
        store_design_record(record, row.words);
        QDB_INI_CODE();
        row.expect(design_code_state());
    }
}

TEST_F(DesignCodeState_, TakesTheFamilyOfCountry0WithoutARecordAndKeepsTheCodeName) {
    store_design_record(design_record(0, 49, "DIN_EN1992"));
    EXPECT_EQ(INQUIRE_QDB_DC_CNTRY(), 49);
    // The first inquiry has already filled the state, so this read has to replace the values of
    // country 49 although no record is left.
    qvx::q::databases().current_database().erase({10, 1});
    QDB_INI_CODE();
    const auto& state = design_code_state();
    EXPECT_EQ(state.IDC, 0);
    EXPECT_EQ(state.IDCOUN, 0);
    EXPECT_EQ(state.IDCODE, -1);
    EXPECT_EQ(state.code_title, "unspecified");
    EXPECT_EQ(state.code_name, "DIN_EN1992      ") << "kept until a record names another";
}

TEST_F(DesignCodeState_, SaysSoWhenTheDesignRecordCannotBeRead) {
    store_design_record(design_record(0, 49, "DIN_EN1992"));
    const std::size_t messages_before = process_.messages().size();
    {
        // No read succeeds while `faults` lives; the end of the block lifts the failure before the
        // record is read again.
        const qvx::q::testkit::InjectedFaults faults(qvx::q::databases().current_database(),
                                                     {.reads_before_failure = 0});
        EXPECT_EQ(INQUIRE_QDB_DC_CNTRY(), 0);  // no code, as without a record
        // Shows that the 0 above came from a failed read and not from a state that was already
        // filled.
        EXPECT_GT(faults.failures(), 0);
    }
    // Exactly one message may be added; the assertion also guards the use of back() below.
    ASSERT_EQ(process_.messages().size(), messages_before + 1);
    EXPECT_EQ(process_.messages().back().number, qvx::q::message_number::storage_failed);
    EXPECT_TRUE(design_code_state().design_record_unreadable());
    // A state read while the file could not be read does not count as read: the next use reads it again.
    EXPECT_EQ(INQUIRE_QDB_DC_CNTRY(), 49);
    EXPECT_FALSE(design_code_state().design_record_unreadable());
    // The successful read adds no message of its own.
    EXPECT_EQ(process_.messages().size(), messages_before + 1);
}

TEST_F(DesignCodeState_, ReadsNoFileThatACodeNamePointsOutsideTheFolder) {
    // This file lies one level above the folder of the codes, so "../x" would reach it and the
    // title would become "outside".
    std::ofstream(folder_ / "design" / "x.ini") << "[GENERAL]\nName=outside\n";
    for (const std::string& name : {std::string("../x"), std::string("/etc/x"), std::string("..\\x")}) {
        SCOPED_TRACE(name);
        qvx::q::databases().current_database().erase({10, 1});
        store_design_record(design_record(0, 0, name));
        QDB_INI_CODE();
        // The title falls back to the code name, which shows that the Name entry of x.ini was not
        // used.
        EXPECT_EQ(design_code_state().code_title, name);
        EXPECT_EQ(qvx::q::design_code_files(design_code_state().code_name), std::vector<std::string>{"en.ini"});
    }
}

TEST_F(DesignCodeState_, ReadsTheActionTextsWithTheirDefaults) {
    // Covers a value with a comment after ";;", an empty value, one of blanks alone and a plain
    // one. The empty and blank values must yield the default texts.
    write_code_file("en.ini", "[ACTIONS]\nTXT_GAM=γ;;partial factor\nTXT_PSI0=\nTXT_XSI=  \nTXT_KFI=K-FI\n");
    // The test stores no design record, yet the texts of en.ini are still read.
    QDB_INI_CODE();
    const auto& state = design_code_state();
    // γ takes two bytes in UTF-8, so 14 blanks fill the 16 bytes.
    EXPECT_EQ(state.action_texts[action_text::gam], "γ" + std::string(14, ' '));
    EXPECT_EQ(state.action_texts[action_text::psi0], "psi-0           ");
    EXPECT_EQ(state.action_texts[action_text::psi1s], "psi-1'          ");
    EXPECT_EQ(state.action_texts[action_text::xsi], "xsi             ");
    EXPECT_EQ(state.action_texts[action_text::kfi], "K-FI            ");
    EXPECT_EQ(state.action_text_flags, 16 | 256) << "an empty value sets no flag";
}

TEST_F(DesignCodeState_, CutsTheTitleTheActionTextsAndTheClassLabelAfterAWholeCharacter) {
    const std::string ascii63(63, 'T');
    // The texts sit in DIN.ini, which is read for the code DIN_EN1992 of country 49. The title has
    // 63 + 2 + 2 = 67 bytes, three more than fit.
    write_code_file("DIN.ini", "[GENERAL]\nName=" + ascii63 + "γγ;;title\nClassList=Klassαβγδεζηθ:1,2\n"
                               "[ACTIONS]\nTXT_PSI0=aψψψψψψψψ;;psi\n");
    CSYST_DES record = design_record(0, 49, "DIN_EN1992");
    record.code_class = 2;
    store_design_record(record);
    QDB_INI_CODE();
    const auto& state = design_code_state();
    // Unlike the action texts, the cut title is not padded with blanks.
    EXPECT_EQ(state.code_title, ascii63) << "64 bytes end inside the first γ";
    // One byte for "a" and seven times two for ψ make 15, and a blank fills the sixteenth.
    EXPECT_EQ(state.action_texts[action_text::psi0], "aψψψψψψψ ") << "16 bytes end inside the eighth ψ";
    // Five letters and five Greek characters make 15 bytes, so the colon of the label is lost in
    // the cut as well.
    EXPECT_EQ(state.class_list_label, "Klassαβγδε ") << "16 bytes end inside ζ";
}

TEST_F(DesignCodeState_, AnInquiryReadsOnceAndAgainAfterASwitch) {
    store_design_record(design_record(0, 44));
    EXPECT_EQ(INQUIRE_QDB_DC_CNTRY(), 44);
    qvx::q::databases().current_database().erase({10, 1});
    store_design_record(design_record(0, 33));
    // The stored record already says 33, but the first inquiry has used up the first-use switch.
    EXPECT_EQ(INQUIRE_QDB_DC_CNTRY(), 44) << "read once";
    QDB_INI_CODE();
    EXPECT_EQ(INQUIRE_QDB_DC_CNTRY(), 33) << "a direct read";
    // Clears the switch, so that the next inquiry reads the record again without a direct call of
    // QDB_INI_CODE.
    QDB_INI_SWITCH(0);
    qvx::q::databases().current_database().erase({10, 1});
    store_design_record(design_record(0, 45));
    EXPECT_EQ(INQUIRE_QDB_DC_CNTRY(), 45) << "the switch cleared switch 0";
    EXPECT_EQ(INQUIRE_QDB_DC_ENUM(), 0);
    // The inquiry has just used switch 0, so it no longer reports a first use.
    EXPECT_FALSE(CHK_INI_SWITCH(0));
    EXPECT_TRUE(CHK_INI_SWITCH(31));
    // Switch 31 still reports a first use, while 32 answers false even when asked for the first
    // time.
    EXPECT_FALSE(CHK_INI_SWITCH(32));
}

}  // namespace
}  // namespace qvx::d
