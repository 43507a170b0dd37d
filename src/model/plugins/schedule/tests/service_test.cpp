// The schedule service through the real model server: pictures on request, and requests that must fail
// instead of writing a document. A failure reaches the client as an empty message; its reason is in the
// server's log.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "bar_shapes.h"
#include "bvbs_services.h"
#include "model_server.h"
#include "schedule_services.h"

namespace quorvex::model::cad {
namespace {

using namespace test;

// Turns the outcome of a call into text the tests can compare. An exception with an empty message
// gives "", while a call that succeeds gives "(nothing thrown)", so expecting "" demands a
// failure. Exceptions not derived from std::exception pass through.
std::string failure_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

// What `action` throws, "(nothing thrown)", or "(no answer)" when it has not returned within `limit`; it is left
// running then, as a client waiting for a service that hangs cannot be stopped.
std::string answer_within(std::chrono::seconds limit, std::function<void()> action) {
    // The promise is shared between this function and the detached thread: after a timeout this
    // function's share goes away, and a late answer must still find a live promise to write to.
    auto answer = std::make_shared<std::promise<std::string>>();
    std::future<std::string> answered = answer->get_future();
    std::thread([answer, action = std::move(action)] { answer->set_value(failure_of(action)); }).detach();
    // A future taken from a promise does not block when destroyed, unlike one from std::async, so
    // a timeout returns at once and does not wait for the hanging action.
    if (answered.wait_for(limit) != std::future_status::ready)
        return "(no answer)";
    return answered.get();
}

// Copies by range, so zero bytes inside a picture are kept and whole pictures can be compared with
// ==.
std::string bytes_of(const Image& image) {
    return std::string(image.data.begin(), image.data.end());
}

// Gives each test its own server, folder, open project with one sheet, and a complete request.
// Tests copy the request and spoil one part of it, so a failure can be traced to that part.
class ScheduleService : public testing::Test {
  protected:
    ScheduleService() {
        quorvex::model::OpenProjectRequest open;
        open.filename = (folder / "project.db").string();
        // The id returned for the opened file is also the name under which the project's own
        // service is reached, as the next line does.
        request.project_id = ProjectManagerComm::SyncClient().open(open).id;
        ProjectComm::SyncClient project(request.project_id);
        UpdateProject update;
        // A schedule needs this property: MissingParametersAndPropertiesFail sends an update
        // without it and then expects the same request to fail.
        update.item.properties = {{"code_id", text("iso")}};
        project.update_project(update);
        Sheet sheet;
        request.sheet_id = project.create_sheet(sheet).id.value();
        // Both files are named by full paths, since the service refuses relative ones.
        request.parameters["template"] = text(std::string(QVX_RUN_DIR) + "/data/cad/schedule/templates/schedule.docx");
        request.parameters["output"] = text((folder / "schedule.docx").string());
    }

    // Members are built in this order, before the constructor body, and destroyed in reverse: the
    // server must be up before any client calls it and must outlast the schedule client.
    cad_store_test::ModelServer server;
    std::filesystem::path folder = cad_store_test::fresh_folder("schedule_service");
    ScheduleComm::SyncClient schedule;
    CreateSchedule request;
};

TEST_F(ScheduleService, DrawsOnePictureABarLabelledByItsBytes) {
    CreateImages images;
    // A request without bars is no error; it gives an empty list.
    EXPECT_TRUE(schedule.create_images(images).images.empty());
    Rebar bar;
    // A shape code that looks like a path must not make the request fail; the bar still gets its
    // picture.
    bar.shape_code = "../../../../etc/passwd";
    bar.geometry.objects = {line(1.0), kink(1.5), line(0.5)};
    // The same bar twice must give two pictures: the answer has one entry for each bar, and
    // duplicates are not merged.
    images.rebars = {bar, bar};
    const Images drawn = schedule.create_images(images);
    ASSERT_EQ(drawn.images.size(), 2u);
    EXPECT_EQ(drawn.images[0].mime_type, "image/png");
    // The PNG signature alone takes 8 bytes, so a larger size means that something follows it.
    EXPECT_GT(drawn.images[0].data.size(), 8u);
    images.image_options.image_format = "jpg";
    const Images jpeg = schedule.create_images(images);
    EXPECT_EQ(jpeg.images.at(0).mime_type, "image/jpeg");
    // A JPEG file begins with these three bytes, so this checks the encoded data itself and not
    // just the declared type.
    EXPECT_EQ(bytes_of(jpeg.images.at(0)).substr(0, 3), "\xFF\xD8\xFF");
    // Back to the earlier format, so that the unknown code is the one thing wrong with the next
    // request.
    images.image_options.image_format = "png";

    images.code_id = "missing";
    EXPECT_EQ(failure_of([&] { schedule.create_images(images); }), "");
    EXPECT_TRUE(cad_store_test::server_logged_error("Could not find directory for code=missing"));
}

TEST_F(ScheduleService, CodesThatAreNoPlainNamesDrawFromGeometry) {
    Rebar bar;
    bar.shape_code = "11";
    // Exact and rounded values are set alike, so the drawing does not depend on which of the two
    // is used.
    bar.parameters_exact.a = bar.parameters_rounded.a = 0.4;
    bar.parameters_exact.b = bar.parameters_rounded.b = 0.6;
    bar.geometry.objects = {line(1.0), kink(1.5), line(0.5)};
    CreateImages images;
    images.rebars = {bar};
    const std::string scripted = bytes_of(schedule.create_images(images).images.at(0));
    bar.shape_code = nullptr;
    // The request holds a copy of the bar, so each change to the bar has to be assigned again.
    images.rebars = {bar};
    const std::string from_geometry = bytes_of(schedule.create_images(images).images.at(0));
    ASSERT_FALSE(from_geometry.empty());
    // The two ways of drawing must give different pictures here; otherwise the equality in the
    // loop below would not show which one was used.
    EXPECT_NE(scripted, from_geometry);
    bar.shape_code = "11";
    images.rebars = {bar};
    // A parent path, an empty name and an absolute path: each must give, byte for byte, the
    // picture drawn without a shape code, although the bar has code "11" again. A plain name
    // without a folder, such as "missing" in the test above, fails instead.
    for (const char* code : {"../iso", "", "/etc"}) {
        images.code_id = code;
        EXPECT_EQ(bytes_of(schedule.create_images(images).images.at(0)), from_geometry) << code;
    }
}

TEST_F(ScheduleService, SchedulesASheetWithoutRevisions) {
    schedule.create(request);
    // file_size throws when the file does not exist, so this checks that the document was written
    // as well as that it is not empty.
    EXPECT_GT(std::filesystem::file_size(folder / "schedule.docx"), 0u);
}

TEST_F(ScheduleService, MissingParametersAndPropertiesFail) {
    CreateSchedule without_output = request;
    without_output.parameters.erase("output");
    EXPECT_EQ(failure_of([&] { schedule.create(without_output); }), "");
    EXPECT_TRUE(cad_store_test::server_logged_error("create failed: invalid map<K, T> key"));

    ProjectComm::SyncClient project(request.project_id);
    UpdateProject update;
    // The update carries no properties and so takes away the code_id set by the fixture. The
    // request itself is still complete, which leaves the project as the cause of the failure.
    project.update_project(update);
    EXPECT_EQ(failure_of([&] { schedule.create(request); }), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "schedule.docx"));
}

TEST_F(ScheduleService, UnknownProjectFailsSoonAndTheServiceGoesOn) {
    CreateSchedule unknown = request;
    unknown.project_id = "quorvex.model.cad.Project.nothing";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failure_of([&] { schedule.create(unknown); }), "");
    EXPECT_TRUE(cad_store_test::server_logged_error(
        "create failed: No service is announced as \"quorvex.model.cad.Project.nothing\"."));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // An exception here fails the test, so the bare call proves that the service still answers
    // after the failure.
    schedule.create(request);
}

// The services answer one request at a time: one reading its project from itself, or from another service busy
// with a request that names the first, would wait for good.
TEST_F(ScheduleService, RefusesAServiceThatIsNoProjectAndServesOn) {
    for (const std::string& service : {ScheduleComm::Metadata::GlobalInstanceID, BvbsComm::Metadata::GlobalInstanceID,
                                       ProjectManagerComm::Metadata::GlobalInstanceID}) {
        SCOPED_TRACE(service);
        CreateSchedule named = request;
        named.project_id = service;
        // The call runs under a time limit because the error guarded against is a hang: it would
        // show as "(no answer)" instead of stopping the whole test run. The action makes its own
        // client, as it runs on another thread.
        EXPECT_EQ(answer_within(std::chrono::seconds(30), [&] { ScheduleComm::SyncClient().create(named); }), "");
        EXPECT_TRUE(cad_store_test::server_logged_error("create failed: The project " + service +
                                                        " named is no open project but another service"));
        EXPECT_FALSE(std::filesystem::exists(folder / "schedule.docx"));
    }
    schedule.create(request);
}

TEST_F(ScheduleService, RefusesAScheduleAndABvbsExportNamingEachOtherAtOnce) {
    CreateSchedule naming_bvbs = request;
    naming_bvbs.project_id = BvbsComm::Metadata::GlobalInstanceID;
    CreateBvbs naming_schedule;
    naming_schedule.project_id = ScheduleComm::Metadata::GlobalInstanceID;
    naming_schedule.sheet_id = request.sheet_id;
    naming_schedule.parameters["output"] = text((folder / "x.bvbs").string());
    // Whether the two requests really overlap depends on timing, so several rounds give a deadlock
    // more chances to show.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The async policy forces a separate thread. A deferred call would not start until get()
        // below, after the export had finished, and the two would never meet.
        auto scheduled = std::async(std::launch::async, [&] {
            return answer_within(std::chrono::seconds(30), [&] { ScheduleComm::SyncClient().create(naming_bvbs); });
        });
        const std::string exported =
            answer_within(std::chrono::seconds(30), [&] { BvbsComm::SyncClient().create(naming_schedule); });
        // The export's reason reaches its client in full, whereas the schedule service's failure
        // arrives as an empty message.
        EXPECT_EQ(exported, "The project quorvex.model.cad.Schedule named is no open project but another service");
        EXPECT_EQ(scheduled.get(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "x.bvbs"));
    schedule.create(request);
}

// The document of one revision shows its own sheet.
TEST_F(ScheduleService, ShowsTheSheetOfTheRevisionAndRefusesAnother) {
    ProjectComm::SyncClient project(request.project_id);
    Revision of_other;
    // A second sheet beside the fixture's, so that the revision and the request's own sheet
    // disagree.
    of_other.sheet_id = project.create_sheet(Sheet{}).id.value();
    const std::int32_t revision = project.create_revision(of_other).id.value();
    CreateSchedule another_sheet = request;
    another_sheet.rev_id = revision;
    EXPECT_EQ(failure_of([&] { schedule.create(another_sheet); }), "");
    EXPECT_TRUE(cad_store_test::server_logged_error("create failed: The revision " + std::to_string(revision) +
                                                    " is of sheet " + std::to_string(of_other.sheet_id) +
                                                    ", not of sheet " + std::to_string(request.sheet_id)));
    EXPECT_FALSE(std::filesystem::exists(folder / "schedule.docx"));
    CreateSchedule without_sheet = another_sheet;
    // With -1 the request names no sheet, and the same revision that was refused above is
    // accepted, its sheet being the one shown.
    without_sheet.sheet_id = -1;
    schedule.create(without_sheet);
    EXPECT_GT(std::filesystem::file_size(folder / "schedule.docx"), 0u);
}

TEST_F(ScheduleService, MissingTemplateOrUnwritableOutputFailsAndWritesNothing) {
    const struct {
        const char* parameter;
        std::filesystem::path path;
        std::string reason;
    } files[] = {
        {"template", folder / "none.docx", "Could not open DOCX file '" + (folder / "none.docx").string() + "'"},
        {"output", folder / "missing" / "schedule.docx",
         "Could not create a file beside " + (folder / "missing" / "schedule.docx").string()},
    };
    // Each row spoils one parameter and leaves the other valid, so the bad template row could
    // still have written schedule.docx, which is checked after the loop.
    for (const auto& [parameter, path, reason] : files) {
        CreateSchedule failing = request;
        failing.parameters[parameter] = text(path.string());
        EXPECT_EQ(failure_of([&] { schedule.create(failing); }), "") << parameter;
        EXPECT_TRUE(cad_store_test::server_logged_error(reason)) << reason;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "schedule.docx"));
    // The service must not create the missing folder of an output.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(ScheduleService, RefusesATemplateOrOutputNameHoldingANulAndWritesNothing) {
    const std::string template_path = request.parameters["template"].value_string.value();
    // The temporary stream closes at the end of this statement, so the three bytes are on disk
    // before any request; the size check at the end shows that they were not replaced.
    std::ofstream(folder / "kept.docx") << "old";
    using namespace std::string_literals;
    // The system would read each name only up to its NUL: the template or output would be another file.
    const struct {
        const char* parameter;
        std::string name;
        std::string reason;
    } names[] = {
        {"template", template_path + "\0.old"s, "Could not open DOCX file " + template_path},
        {"output", (folder / "kept.docx").string() + "\0.new"s, "Could not replace " + (folder / "kept.docx").string()},
        {"output", (folder / "made.docx").string() + "\0"s, "Could not replace " + (folder / "made.docx").string()},
    };
    for (const auto& [parameter, name, reason] : names) {
        SCOPED_TRACE(name);
        CreateSchedule failing = request;
        failing.parameters[parameter] = text(name);
        EXPECT_EQ(failure_of([&] { schedule.create(failing); }), "");
        EXPECT_TRUE(cad_store_test::server_logged_error(reason + ": the name holds a NUL character")) << reason;
    }
    EXPECT_EQ(std::filesystem::file_size(folder / "kept.docx"), 3u);
    EXPECT_FALSE(std::filesystem::exists(folder / "made.docx"));
    EXPECT_FALSE(std::filesystem::exists(folder / "schedule.docx"));
}

TEST_F(ScheduleService, RefusesAnOutputThatIsItsTemplateOrAnOpenProject) {
    const std::filesystem::path template_copy = folder / "template.docx";
    // Works on a copy, so that a service which did overwrite its template would not spoil the one
    // the other tests use.
    std::filesystem::copy_file(std::string(QVX_RUN_DIR) + "/data/cad/schedule/templates/schedule.docx", template_copy);
    // The link has another name but leads to the same file, so comparing the two paths as text
    // would not be enough to refuse it.
    std::filesystem::create_symlink(template_copy, folder / "link.docx");
    const auto template_size = std::filesystem::file_size(template_copy);
    const std::filesystem::path project = folder / "project.db";
    const struct {
        const char* what;
        std::filesystem::path output;
        std::string reason;
    } cases[] = {
        {"the template", template_copy, " is the schedule template itself"},
        {"a link to the template", folder / "link.docx", " is the schedule template itself"},
        {"the project", project, " is the file of the open project " + project.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CreateSchedule failing = request;
        failing.parameters["template"] = text(template_copy.string());
        failing.parameters["output"] = text(c.output.string());
        EXPECT_EQ(failure_of([&] { schedule.create(failing); }), "");
        EXPECT_TRUE(cad_store_test::server_logged_error("The output " + c.output.string() + c.reason));
    }
    EXPECT_EQ(std::filesystem::file_size(template_copy), template_size);
    // The project must still be a readable database holding the one sheet made by the fixture.
    EXPECT_EQ(cad_store_test::sqlite3_output(project, "select count(*) from sheet"), "1\n");
}

// A relative template or output would be taken in the server's own working folder, which is no client's: both are
// refused, and nothing is made there. The server runs in the test's working folder.
TEST_F(ScheduleService, RefusesARelativeTemplateOrOutput) {
    const std::string full_template = std::string(QVX_RUN_DIR) + "/data/cad/schedule/templates/schedule.docx";
    // Each row has one relative name and one full path, so the refusal must come from the name
    // given in its third column.
    const struct {
        std::string template_name;
        std::string output;
        std::string refused;
    } cases[] = {
        {full_template, "schedule.docx", "The output schedule.docx"},
        {full_template, "../schedule.docx", "The output ../schedule.docx"},
        {"schedule.docx", (folder / "made.docx").string(), "The schedule template schedule.docx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        CreateSchedule failing = request;
        failing.parameters["template"] = text(c.template_name);
        failing.parameters["output"] = text(c.output);
        EXPECT_EQ(failure_of([&] { schedule.create(failing); }), "");
        EXPECT_TRUE(cad_store_test::server_logged_error(
            c.refused + " is relative; a file is named to the server by its full path"));
    }
    const std::filesystem::path working = std::filesystem::current_path();
    EXPECT_FALSE(std::filesystem::exists(working / "schedule.docx"));
    // This is where "../schedule.docx" from the second row would have landed.
    EXPECT_FALSE(std::filesystem::exists(working.parent_path() / "schedule.docx"));
    EXPECT_FALSE(std::filesystem::exists(folder / "made.docx"));
}

}  // namespace
}  // namespace quorvex::model::cad
