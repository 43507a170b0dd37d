// The order of the converter's steps and what each failure does, on an agent that records its calls.

#include "copy_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using qdb_to_model::CopyRequest;
using testing::ElementsAre;
using testing::HasSubstr;

/// Answers true to every call but those named in `failing`, and records the calls in order.
struct RecordingAgent : quorvex::model::IFeaAgent {
    // An empty set makes every step succeed. In the initializer, the name inside the parentheses
    // is the parameter, which hides the member of the same name.
    explicit RecordingAgent(std::set<std::string> failing = {}) : failing(std::move(failing)) {}

    // The name is recorded before the answer is worked out, so a step that fails still appears as
    // the last entry of `calls`. The failure table below depends on that.
    bool call(const std::string& name) {
        calls.push_back(name);
        return !failing.contains(name);
    }
    bool open_project(const std::string&) override { return call("open_project"); }
    bool attach_qdb(const std::string&) override { return call("attach_qdb"); }
    bool clear() override { return call("clear"); }
    // The bool becomes 1 or 0 here. No expected sequence below contains this name, so a driver
    // that called it would fail the exact comparisons.
    int add_designcase(const std::string&, const std::string&) override { return call("add_designcase"); }
    bool copy_access_infos() override { return call("copy_access_infos"); }
    // A filter that is set gives false without recording anything, so the sequences below also
    // prove that the driver passes an empty filter.
    bool copy_materials(quorvex::model::NumberFilter filter) override { return !filter && call("copy_materials"); }
    bool copy_cross_sections() override { return call("copy_cross_sections"); }
    bool copy_elements() override { return call("copy_elements"); }
    bool copy_finite_elements() override { return call("copy_finite_elements"); }
    // As with the materials, a filter or a design case other than 0 leaves the call out of `calls`
    // and fails the step.
    bool copy_loadcase_infos(quorvex::model::NumberFilter filter, int designcase) override {
        return !filter && designcase == 0 && call("copy_loadcase_infos");
    }
    // The three result copies ignore their filter, so these tests say nothing about what the
    // driver passes to them.
    bool copy_node_results(quorvex::model::NumberFilter) override { return call("copy_node_results"); }
    bool copy_beam_results(quorvex::model::NumberFilter) override { return call("copy_beam_results"); }
    bool copy_beam_reinf_results(quorvex::model::NumberFilter) override { return call("copy_beam_reinf_results"); }
    // There is no answer to give, so this bypasses `call` and cannot be made to fail. The stream
    // is kept so that a test can compare its address.
    void set_verbose(std::ostream* stream) override {
        calls.push_back("set_verbose");
        verbose_stream = stream;
    }

    std::set<std::string> failing;
    std::vector<std::string> calls;
    std::ostream* verbose_stream = nullptr;
};

CopyRequest request(bool join = false, bool verbose = false) {
    return {.qdb_path = "/in/model.qdb", .project_path = "/out/model.quorvex_db", .verbose = verbose, .join = join};
}

TEST(CopyDriver, AttachesTheQdbBeforeEmptyingTheProject) {
    RecordingAgent agent;
    std::ostringstream out;
    qdb_to_model::copy_qdb(agent, request(), out);
    // ElementsAre compares the whole sequence: a missing, additional or swapped call fails the
    // test.
    EXPECT_THAT(agent.calls,
                ElementsAre("open_project", "set_verbose", "attach_qdb", "clear", "copy_access_infos", "copy_materials",
                            "copy_cross_sections", "copy_elements", "copy_finite_elements", "copy_loadcase_infos",
                            "copy_node_results", "copy_beam_results", "copy_beam_reinf_results"));
    EXPECT_EQ(agent.verbose_stream, &out) << "the agent's progress lines always go out";
    EXPECT_EQ(out.str(), "") << "no timing lines without verbose";
}

TEST(CopyDriver, JoiningKeepsTheProjectAndItsAccessInfos) {
    RecordingAgent agent;
    std::ostringstream out;
    qdb_to_model::copy_qdb(agent, request(true), out);
    // Eleven calls instead of the thirteen of a fresh copy: `clear` and `copy_access_infos` are
    // the two left out.
    EXPECT_THAT(agent.calls,
                ElementsAre("open_project", "set_verbose", "attach_qdb", "copy_materials", "copy_cross_sections",
                            "copy_elements", "copy_finite_elements", "copy_loadcase_infos", "copy_node_results",
                            "copy_beam_results", "copy_beam_reinf_results"));
}

TEST(CopyDriver, AQdbThatCannotBeOpenedLeavesTheProjectAlone) {
    RecordingAgent agent({"attach_qdb"});
    std::ostringstream out;
    // A plain string given to ThrowsMessage must equal the whole message, and the exception must
    // be a std::runtime_error.
    EXPECT_THAT([&] { qdb_to_model::copy_qdb(agent, request(), out); },
                testing::ThrowsMessage<std::runtime_error>("Could not open database: /in/model.qdb"));
    // The sequence ends at the failed call, so `clear` was never reached and the project kept its
    // content.
    EXPECT_THAT(agent.calls, ElementsAre("open_project", "set_verbose", "attach_qdb"));
}

TEST(CopyDriver, EachFailureStopsOrIsPassedOver) {
    struct Case {
        std::string failing;
        std::string thrown;  ///< empty: the copy goes on to the end
        std::string last_call;
        std::string errors;  ///< what a step that is passed over writes
    };
    // Access infos, materials and cross sections are the steps whose failure is only written to
    // standard error. A run that goes on ends with `copy_beam_reinf_results`, so the row where
    // that step itself fails differs from them in its message, not in its last call.
    const Case cases[] = {
        {"open_project", "Could not access database: /out/model.quorvex_db", "open_project", ""},
        {"clear", "Could not create an empty database: /out/model.quorvex_db", "clear", ""},
        {"copy_access_infos", "", "copy_beam_reinf_results", "ERROR: Could not add access infos\n"},
        {"copy_materials", "", "copy_beam_reinf_results", "ERROR: Could not add materials\n"},
        {"copy_cross_sections", "", "copy_beam_reinf_results", "ERROR: Could not add cross section\n"},
        {"copy_elements", "Could not add elements", "copy_elements", ""},
        {"copy_finite_elements", "Could not add finite elements", "copy_finite_elements", ""},
        {"copy_loadcase_infos", "Could not add finite element results", "copy_loadcase_infos", ""},
        {"copy_node_results", "Could not add finite element results", "copy_node_results", ""},
        {"copy_beam_results", "Could not add finite element results", "copy_beam_results", ""},
        {"copy_beam_reinf_results", "Could not add finite element results", "copy_beam_reinf_results", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        RecordingAgent agent({c.failing});
        std::ostringstream out;
        // GoogleTest allows one capture of standard error at a time, so each round must fetch its
        // text, which also ends the capture, before the next round starts one.
        testing::internal::CaptureStderr();
        // Stays empty when the copy returns normally, which is how the table marks a failure that
        // is passed over.
        std::string thrown;
        try {
            qdb_to_model::copy_qdb(agent, request(), out);
        } catch (const std::runtime_error& error) {
            thrown = error.what();
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(agent.calls.back(), c.last_call);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(CopyDriver, VerboseRunsPrintTheTimeOfEveryStepAlsoWhenOneFails) {
    // This step is chosen because its failure throws, so the closing lines must be written while
    // the exception leaves the driver.
    RecordingAgent agent({"copy_elements"});
    std::ostringstream out;
    EXPECT_THROW(qdb_to_model::copy_qdb(agent, request(false, true), out), std::runtime_error);
    const std::string lines = out.str();
    // The expected prefix stops at the opening parenthesis because the measured time differs from
    // run to run.
    EXPECT_THAT(lines, testing::StartsWith("Begin of Copy QDB /in/model.qdb\nto Quorvex Database "
                                           "/out/model.quorvex_db\nBegin of copying access infos\nEnd   of "
                                           "copying access infos ("));
    EXPECT_THAT(lines, HasSubstr("Begin of copying elements\nEnd   of copying elements ("));
    // The pattern must match the whole output, so the closing line of the entire copy has to come
    // last. The character class accepts times such as 0.0012 and 1.2e-05.
    EXPECT_THAT(lines, testing::MatchesRegex(".*End   of Copy QDB /in/model.qdb\nto Quorvex Database "
                                             "/out/model.quorvex_db \\([0-9.e-]+ s\\)\n"));
}

}  // namespace
