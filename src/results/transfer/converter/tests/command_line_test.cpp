// The converter's options and the paths it makes of them.

#include "command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/q/c_api.h>
#include <qvx/q/messages.h>

#include <array>

#include "paths.h"
#include "start_up.h"

namespace {

using qdb_to_model::parse_command_line;

TEST(ConverterCommandLine, TakesTheActionAsOptionOrWordAndTheFlagsWhereGiven) {
    const auto plain = parse_command_line({"qdb_to_model", "-i", "a.qdb"});
    EXPECT_EQ(plain.action, "copy");
    EXPECT_EQ(plain.qdb_path, "a.qdb");
    EXPECT_EQ(plain.output_path, "");
    EXPECT_FALSE(plain.verbose);
    EXPECT_FALSE(plain.join);

    // The bare word lands in action just as -m would put it there, and need not be "copy". The
    // output path comes back as typed; project_path replaces the extension later.
    const auto worded = parse_command_line({"qdb_to_model", "anything", "--qdb", "b.qdb", "-v", "-j", "-o", "c.db"});
    EXPECT_EQ(worded.action, "anything");
    EXPECT_EQ(worded.output_path, "c.db");
    EXPECT_TRUE(worded.verbose);
    EXPECT_TRUE(worded.join);
    EXPECT_EQ(parse_command_line({"qdb_to_model", "-m", "other", "-i", "a"}).action, "other");
    // No --qdb is given, yet nothing throws: help returns before the required options are checked.
    EXPECT_TRUE(parse_command_line({"qdb_to_model", "--help"}).help);
}

TEST(ConverterCommandLine, PrintsTheOptionsOnAnError) {
    // The lists fail for different reasons: the required --qdb is missing, an option is unknown,
    // and a second bare word exceeds the single positional place.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"qdb_to_model"},
                                                  {"qdb_to_model", "-i", "a", "--unknown"},
                                                  {"qdb_to_model", "-i", "a", "one", "two"}}) {
        SCOPED_TRACE(testing::PrintToString(wrong));
        testing::internal::CaptureStdout();
        EXPECT_THROW(parse_command_line(wrong), std::runtime_error);
        const std::string printed = testing::internal::GetCapturedStdout();
        // Checks the introduction and the option list, the two parts that option_description
        // joins.
        EXPECT_THAT(printed, testing::HasSubstr("The model server must run"));
        EXPECT_THAT(printed, testing::HasSubstr("--join"));
    }
}

TEST(ConverterPaths, TheProjectLiesBesideTheQdbOrWhereTheOutputSays) {
    const std::filesystem::path here = std::filesystem::current_path();
    struct Case {
        std::string output;
        std::filesystem::path project;
    };
    // No output keeps the QDB's folder and stem, an existing extension such as .db is replaced,
    // and a name without one has .quorvex_db appended.
    const Case cases[] = {
        {"", "/data/run/model.quorvex_db"},
        {"/other/result.db", "/other/result.quorvex_db"},
        {"relative/result", here / "relative/result.quorvex_db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(qdb_to_model::project_path("/data/run/model.qdb", c.output), c.project);
    }
    EXPECT_EQ(qdb_to_model::absolute_from_current("x/model.qdb"), here / "x/model.qdb");
    EXPECT_EQ(qdb_to_model::absolute_from_current("/x/model.qdb"), "/x/model.qdb");
}

}  // namespace

namespace {

TEST(ConverterStartUp, TheCoreLibrarysMessagesBecomeQdbLines) {
    qdb_to_model::init_core_library();
    // Starts after the set-up, so anything init_core_library itself prints stays out of the text
    // compared below.
    testing::internal::CaptureStdout();
    qvx::q::report_message(qvx::q::make_message(10911, "QDB_OPEN", "cannot open"));
    const std::string printed = testing::internal::GetCapturedStdout();
    // Replaces the converter's sink with an empty one, so that it does not outlast this test.
    qvx::q::set_message_sink({});
    EXPECT_THAT(printed, testing::StartsWith("QDB: "));
    EXPECT_THAT(printed, testing::HasSubstr("cannot open"));
    // Settings are read through a pointer; the temporary array lives until the end of the full
    // expression.
    EXPECT_EQ(qvx_q_setting(std::array{1032}.data()), 2);
    EXPECT_EQ(qvx_q_setting(std::array{104}.data()), 1);
}

}  // namespace
