/*
 * Drives the process-wide services for messages, printed lines and settings, mostly through their
 * C entry points, and checks how file names are normalised. The message and printer tests create a
 * FreshProcess and read back from it the messages or finished lines that the calls left there.
 * Settings are read back through settings() or the matching C call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "qvx/q/c_api.h"
#include "qvx/q/paths.h"
#include "qvx/q/messages.h"
#include "qvx/q/printer.h"
#include "qvx/q/settings.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::q {
namespace {

using ::testing::ElementsAre;

TEST(Messages, GoToTheSinkAndReturn) {
    testkit::FreshProcess process;
    const int number = 10151, values[] = {3, 4}, count = 2;
    // The two numbers at the end are the string lengths: 16 with the three padding blanks, which
    // the recorded routine no longer has, and 12. Only the first of the two values is recorded.
    qvx_q_message(&number, "GAX_VAR_RENEW   ", values, nullptr, "1000 / WIDTH", 16, 12);
    // A count is passed here, so both values are kept. No routine is named, hence the formatted
    // line has no "in" part.
    qvx_q_report_message(&number, "AXIS", values, &count, 4);
    const int condition = 0;
    qvx_q_assert(&condition, "STATION_ORDER", nullptr, nullptr, 13);
    // Any condition but 0 holds, here -1, so this assertion leaves no message and three are
    // expected, not four.
    const int true_condition = -1;
    qvx_q_assert(&true_condition, "NEVER", nullptr, nullptr, 5);
    ASSERT_EQ(process.messages().size(), 3u);
    const auto& message = process.messages()[0];
    EXPECT_EQ(message.number, 10151);
    EXPECT_EQ(message.routine, "GAX_VAR_RENEW");
    EXPECT_EQ(message.text, "1000 / WIDTH");
    EXPECT_THAT(message.integers, ElementsAre(3));
    EXPECT_EQ(format_message(message), "message 10151 in GAX_VAR_RENEW: 1000 / WIDTH 3");
    EXPECT_EQ(format_message(process.messages()[1]), "message 10151: AXIS 3 4");
    EXPECT_EQ(process.messages()[2].kind, MessageKind::assertion);
    EXPECT_EQ(process.messages()[2].routine, "STATION_ORDER");
}

TEST(Messages, AnAllocationFailureDoesNotReturn) {
    testkit::FreshProcess process;
    // The exception does not replace the message: one is already recorded when the caller catches
    // it.
    EXPECT_THROW(alloc_failed("GAXVAR_RENEW"), AllocationFailed);
    ASSERT_EQ(process.messages().size(), 1u);
    EXPECT_EQ(process.messages()[0].number, 10901);
    EXPECT_EQ(process.messages()[0].routine, "GAXVAR_RENEW");
}

TEST(Printer, BuildsLinesOfFixedWidthFields) {
    testkit::FreshProcess process;
    const int width16 = 16, width3 = 3, type = 7, big = 12345;
    // A real's format holds the width before the point and the decimals after it: 10.3 turns
    // 12.3456 into "12.346" behind four blanks. A number too wide for its field becomes stars,
    // three for 12345 in width 3 and ten for 1e9.
    const double station = 12.3456, format = 10.3, wide = 1e9;
    qvx_q_print_text("QDB_GEO_GAXIS", &width16, 13);
    qvx_q_print_text(": TYP=", nullptr, 6);
    qvx_q_print_int(&type, &width3);
    qvx_q_print_real(&station, &format);
    qvx_q_print_end();
    qvx_q_print_int(&big, &width3);
    qvx_q_print_real(&wide, &format);
    qvx_q_print_end();
    EXPECT_THAT(process.lines(), ElementsAre("QDB_GEO_GAXIS   : TYP=  7    12.346", std::string(3 + 10, '*')));
    EXPECT_EQ(qvx_q_trace_unit(), print_unit);
}

// A host may keep its user's decimal comma in force for printf; the listings write their numbers with a point all the
// same. They were written "     12,3456".
TEST(Printer, WritesNumbersWithAPointUnderADecimalCommaLocale) {
    // The name is copied because a later setlocale call may overwrite the string returned here.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (the test set-up makes it with localedef)";
    testkit::FreshProcess process;
    LinePrinter& printer = line_printer();
    for (const double value : {12.3456, -0.5, 1234.56789, -1e-9})
        printer.real(value, 12.4);
    printer.end();
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_THAT(process.lines(), ElementsAre("     12.3456     -0.5000   1234.5679     -0.0000"));
}

TEST(Settings, StoreAndAnswerWhatAProgramSets) {
    testkit::FreshProcess process;
    const int language = Settings::output_language, english = 1;
    EXPECT_EQ(qvx_q_setting(&language), 0);
    qvx_q_set_setting(&language, &english);
    EXPECT_EQ(qvx_q_setting(&language), 1);

    // Bits 0 and 2 of group 19 are set, so masks 1 and 4 answer 1 and mask 2 answers 0.
    settings().set_options(19, 0b101);
    const int group = 19;
    int answer = 0b110;
    for (const int mask : {1, 2, 4}) {
        qvx_q_option_bit(&answer, &group, &mask);
        EXPECT_EQ(answer & 1, mask == 2 ? 0 : 1) << mask;
    }
    EXPECT_EQ(answer & ~1, 0b110) << "only bit 0 of the answer changes";

    EXPECT_EQ(qvx_q_letter_setting("l"), 0);
    settings().set_letter('L', 1);
    EXPECT_EQ(qvx_q_letter_setting("l"), 1);

    qvx_q_set_program_tag("BLOR");
    EXPECT_EQ(settings().program_tag(), "BLOR");
    qvx_q_set_program_tag(nullptr);
    EXPECT_EQ(settings().program_tag(), "BLOR") << "no tag keeps the one set";
    qvx_qdb_msglevel(10);
    EXPECT_EQ(settings().message_level(), 10);

    // Being static, the counter needs no capture, and only a lambda without captures converts to a
    // plain function pointer.
    static int called = 0;
    void* table[Settings::callback_slots] = {};
    table[3] = reinterpret_cast<void*>(+[] { ++called; });
    SetFunctions(table);
    table[3] = nullptr;  // the library keeps its own copy
    ASSERT_NE(settings().callbacks()[3], nullptr);
    settings().callbacks()[3]();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(settings().callbacks()[0], nullptr);
}

TEST(PathNormalisation, NamesOneFileInOneFormWhateverItsExtensionAndSpelling) {
    const struct {
        const char* path;
        const char* base;
        const char* normal;
    } cases[] = {
        {"a.klt", "/lists", "/lists/a"},
        {"./sub/../a.rpq", "/lists", "/lists/a"},
        {"C\\lists\\b.KLT", "/x", "/x/C/lists/b"},
        {"/p/q/./r.tar.gz", "", "/p/q/r.tar"},
        {"/p/q/", "", "/p/q"},
        {"/p/.hidden", "", "/p/.hidden"},
    };
    // Only the last extension goes, so r.tar.gz keeps ".tar", and a leading dot starts a name, not
    // an extension. The base is put before relative paths only.
    for (const auto& c : cases) EXPECT_EQ(normalize_path(c.path, c.base), c.normal) << c.path;
    EXPECT_EQ(normalize_path(""), "");

    char buffer[16] = "b/../a.klt";
    EXPECT_EQ(qvx_normalize_path(buffer, sizeof buffer, "/l"), 4);
    EXPECT_STREQ(buffer, "/l/a");
    char small[6] = "a.klt";
    // "/lists/a" needs 9 bytes with its NUL and the buffer has 6.
    EXPECT_EQ(qvx_normalize_path(small, sizeof small, "/lists"), -1);
    EXPECT_STREQ(small, "a.klt") << "a name that does not fit stays as it was";
}

}  // namespace
}  // namespace qvx::q
