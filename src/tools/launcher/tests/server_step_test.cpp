#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <qvx/tools/server_step.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// The log a server of this run writes: in the folder TEMP names (each test has one of its own), else here.
std::filesystem::path server_log() {
    const char* temp = std::getenv("TEMP");
    return std::filesystem::path(temp && *temp ? temp : ".") / "quorvex.model.server_26_x64.log";
}

void log_line(const std::string& line) {
    std::ofstream(server_log(), std::ios::app) << line << '\n';
}

std::string record(int number, int level, const std::string& message) {
    std::ostringstream line;
    line << std::setw(7) << number << " | 2027-01-03 02:00:00.000001 | 0x7f01 | " << level << " | " << message;
    return line.str();
}

// The message of the failure of a step whose call answered no text, with `logged` happening inside the step.
template <class Logged>
std::string failure_of_step(Logged logged) {
    try {
        qvx::tools::run_step("Could not write the schedule /out/schedule.docx", [&] {
            logged();
            throw std::runtime_error("");
        });
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no failure";
}

class ServerStep : public testing::Test {
  protected:
    void SetUp() override { std::filesystem::remove(server_log()); }
};

TEST_F(ServerStep, ReportsTheReasonTheServerLoggedForTheFailedRequestOfTheStep) {
    log_line(record(1, 3, "Service quorvex.model.cad.Schedule: create failed: an earlier step's reason"));
    const std::string message = failure_of_step([] {
        log_line(record(2, 2, "Service quorvex.model.cad.Schedule: create began"));
        log_line(record(3, 3, "Service quorvex.model.cad.Schedule: create failed: The schedule template t.docx"));
        log_line("went beyond its time");
        log_line(record(4, 3, "Cannot write the cache"));
    });
    EXPECT_EQ(message,
              "Could not write the schedule /out/schedule.docx: Service quorvex.model.cad.Schedule: create failed: "
              "The schedule template t.docx\nwent beyond its time");
}

TEST_F(ServerStep, WaitsForARecordThatReachesTheLogAMomentAfterTheAnswerAndIsWrittenWhole) {
    // The pieces of the log as the server writes them, 300 ms apart: a record cut within its first line or
    // within a later line of its message.
    struct Case {
        std::vector<std::string> pieces;
        std::string reason;
    };
    const Case cases[] = {
        {{record(1, 3, "Service quorvex.model.cad.Bvbs: create failed: no "), "bars in the sheet\n"},
         "Service quorvex.model.cad.Bvbs: create failed: no bars in the sheet"},
        {{record(1, 3, "Service quorvex.model.cad.Schedule: create failed: t.docx\nwent beyond"), " its time\n"},
         "Service quorvex.model.cad.Schedule: create failed: t.docx\nwent beyond its time"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        std::filesystem::remove(server_log());
        std::thread late;
        const std::string message = failure_of_step([&] {
            late = std::thread([&] {
                std::ofstream log(server_log(), std::ios::app);
                for (const std::string& piece : test.pieces) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    log << piece << std::flush;
                }
            });
        });
        late.join();
        EXPECT_THAT(message, EndsWith(": " + test.reason));
    }
}

// A server that ends while it writes a record leaves its last line unfinished: once the wait is over the reason
// is taken as far as it is written, not cut at the line before nor lost, and without half a character.
TEST_F(ServerStep, TakesAReasonThatIsNeverWrittenWholeAsFarAsItGoes) {
    const struct {
        const char* unfinished;
        const char* reason;
    } cases[] = {
        {"Service quorvex.model.cad.Schedule: create failed: t.docx\nwent beyond",
         "Service quorvex.model.cad.Schedule: create failed: t.docx\nwent beyond"},
        {"Service quorvex.model.cad.Bvbs: create failed: no bars",
         "Service quorvex.model.cad.Bvbs: create failed: no bars"},
        // Cut inside a character of several bytes: the bytes of it written so far are no character.
        {"Service quorvex.model.cad.Bvbs: create failed: Gr\xc3", "Service quorvex.model.cad.Bvbs: create failed: Gr"},
        {"Service quorvex.model.cad.Bvbs: create failed: 5 \xe2\x82",
         "Service quorvex.model.cad.Bvbs: create failed: 5 "},
        {"Service quorvex.model.cad.Bvbs: create failed: 5 \xe2\x82\xac",
         "Service quorvex.model.cad.Bvbs: create failed: 5 \xe2\x82\xac"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reason);
        std::filesystem::remove(server_log());
        const std::string message =
            failure_of_step([&] { std::ofstream(server_log()) << record(1, 3, test.unfinished); });
        EXPECT_EQ(message, std::string("Could not write the schedule /out/schedule.docx: ") + test.reason);
    }
}

TEST_F(ServerStep, NamesTheLogWhereTheServerLoggedNoReasonForTheStep) {
    log_line(record(1, 3, "Service quorvex.model.cad.Schedule: create failed: an earlier step's reason"));
    for (const auto& logged : {+[] {}, +[] { log_line(record(2, 2, "Service a: create failed: only a warning")); }}) {
        const std::string message = failure_of_step(logged);
        EXPECT_EQ(message,
                  "Could not write the schedule /out/schedule.docx: the model server gave no reason; its log " +
                      server_log().string() + " holds it");
        EXPECT_THAT(message, Not(HasSubstr("earlier")));
    }
}

// With TEMP at a folder that other users write to, another user may put a file or a link of their own under the
// server log's name; the server then logs beside it, and what their entry holds is no reason of the server's.
TEST_F(ServerStep, TakesNoReasonFromAnotherUsersEntryUnderTheLogsName) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make entries of another user";
    }
    const passwd* other = ::getpwnam("u4001");
    const uid_t other_user = other != nullptr ? other->pw_uid : 65534;
    const std::filesystem::path elsewhere = server_log().parent_path() / "theirs.log";
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        std::filesystem::remove(server_log());
        std::ofstream(elsewhere).close();
        if (link) {
            std::filesystem::create_symlink(elsewhere, server_log());
        } else {
            std::ofstream(server_log()).close();
        }
        ASSERT_EQ(::lchown(server_log().c_str(), other_user, other_user), 0);
        const std::filesystem::path written = link ? elsewhere : server_log();
        const std::string message = failure_of_step(
            [&] { std::ofstream(written) << record(1, 3, "Service a: create failed: their text") << '\n'; });
        EXPECT_THAT(message, HasSubstr("the model server gave no reason"));
        // Their entry holds nothing of the server's: the user is sent beside it, where the server logged.
        EXPECT_THAT(message,
                    HasSubstr("its log is a file beside " + server_log().string() + ", which is another user's"));
        EXPECT_THAT(message, Not(HasSubstr("holds it")));
    }
}

// The message of a step mentioning `mention` that failed without a text, with `logged` written meanwhile.
std::string failure_of_step_beside_others(const std::vector<std::string>& logged, const std::string& mention) {
    std::filesystem::remove(server_log());
    try {
        qvx::tools::run_step(
            "Could not export a.rdb",
            [&] {
                for (const std::string& line : logged) {
                    log_line(line);
                }
                throw std::runtime_error("");
            },
            mention);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no failure";
}

// Several programs may use one server at once, and each of their failures is logged there: a step that says what
// its record must mention takes the reason of its own request, not the last one logged.
TEST_F(ServerStep, TakesTheReasonOfItsOwnRequestWhereOtherClientsFailedBesideIt) {
    const std::string ours = "Service quorvex.model.cad.Project:1: list_revisions failed: no such table: revision";
    const struct {
        std::vector<std::string> logged;
        std::string reason;
    } cases[] = {
        {{record(1, 3, ours), record(2, 3, "Service quorvex.model.cad.Project:10: list_revisions failed: theirs")},
         ours},
        {{record(1, 3, "Service quorvex.model.cad.Project:0: list_revisions failed: theirs"), record(2, 3, ours),
          "and more of ours", record(3, 3, "Service quorvex.model.cad.Project:11: list_revisions failed: theirs")},
         ours + "\nand more of ours"},
        {{record(1, 3, "Service quorvex.model.cad.Project:0: list_revisions failed: theirs")},
         "the model server gave no reason; its log " + server_log().string() + " holds it"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reason);
        EXPECT_EQ(failure_of_step_beside_others(test.logged, qvx::tools::logged_by("quorvex.model.cad.Project:1")),
                  "Could not export a.rdb: " + test.reason);
    }
}

// A file is mentioned by its whole name, not where it is the start or the end of another's.
TEST_F(ServerStep, TakesTheReasonNamingItsOwnFileNotOneWhoseNameHoldsIt) {
    const std::string manager = "Service quorvex.model.cad.ProjectManager: open failed: Could not open database: ";
    const std::string ours = manager + "/x/a.rdb is no SQLite database";
    const std::string theirs[] = {manager + "/x/a.rdb.rdb is no SQLite database",
                                  manager + "/y/x/a.rdb is no SQLite database", manager + "/x/a.rdb~: disk I/O error",
                                  manager + "the folder of /x/a.rdb2/p.rdb does not exist"};
    const struct {
        std::vector<std::string> logged;
        std::string reason;
    } cases[] = {
        {{record(1, 3, ours), record(2, 3, theirs[0]), record(3, 3, theirs[1])}, ours},
        {{record(1, 3, theirs[2]), record(2, 3, manager + "/x/a.rdb: disk I/O error"), record(3, 3, theirs[3])},
         manager + "/x/a.rdb: disk I/O error"},
        {{record(1, 3, theirs[0]), record(2, 3, theirs[1]), record(3, 3, theirs[2]), record(4, 3, theirs[3])},
         "the model server gave no reason; its log " + server_log().string() + " holds it"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reason);
        EXPECT_EQ(failure_of_step_beside_others(test.logged, "/x/a.rdb"), "Could not export a.rdb: " + test.reason);
    }
}

TEST_F(ServerStep, ReportsTheTextOfAnAnswerThatHasOne) {
    try {
        qvx::tools::run_step("Could not read the project's sheets",
                             [] { throw std::runtime_error("Request failed: connection closed"); });
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not read the project's sheets: Request failed: connection closed");
    }
}

}  // namespace
