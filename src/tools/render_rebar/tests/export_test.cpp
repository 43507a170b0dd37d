// The action "get" through the real model server of the run folder, with a project filled here.

#include <gtest/gtest.h>
#include <qvx/os/process.h>
#include <qvx/rpc3/registry.h>
#include <qvx/tools/model_server_launcher.h>
#include <signal.h>
#include <test_files.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cad_services_services.h"
#include "model_server_services.h"

namespace {

namespace fs = std::filesystem;
using namespace quorvex::model;

const std::string tool = std::string(QVX_RUN_DIR) + "/render_rebar2_tool_26_x64";

fs::path fresh_folder(const std::string& name) {
    const auto folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

cad::Rebar bar(std::int32_t revision, std::int32_t material, double a) {
    cad::Rebar rebar;
    rebar.rev_id = revision;
    rebar.material_id = material;
    rebar.shape_code = std::string("11");
    rebar.parameters_exact.a = a;
    rebar.parameters_exact.b = 0.73;
    rebar.parameters_rounded = rebar.parameters_exact;
    rebar.bar_diameter = 0.012;
    rebar.bars_per_member = 1;
    return rebar;
}

// A project of two revisions: the first with two bars, the second with none. Gives their ids.
std::pair<std::int32_t, std::int32_t> fill_project(const fs::path& file) {
    auto server = qvx::tools::start_model_server(QVX_RUN_DIR, qvx::tools::StopReport::silent);
    cad::ProjectManagerComm::SyncClient manager;
    OpenProjectRequest request;
    request.filename = file.string();
    cad::ProjectComm::SyncClient project(manager.open(request).id);
    const auto sheet = project.create_sheet(cad::Sheet{}).id.value();
    const auto material = project.create_material(cad::Material{}).id.value();
    cad::Revision revision;
    revision.sheet_id = sheet;
    const auto first = project.create_revision(revision).id.value();
    const auto second = project.create_revision(revision).id.value();
    quorvex::Batch<cad::Rebar> batch;
    batch.data = {bar(first, material, 0.25), bar(first, material, 0.5)};
    project.add_rebar(batch);
    return {first, second};
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool no_server_runs() {
    return qvx::rpc3::registry_read_string(ModelServerComm::Metadata::GlobalInstanceID).empty();
}

TEST(RenderRebarGet, ExportsEveryRevisionRendersItsBarsAndStopsTheServer) {
    const auto folder = fresh_folder("render_rebar_get");
    const auto [first, second] = fill_project(folder / "sample.rdb");
    const auto out = folder / "out";
    ASSERT_EQ(
        qvx::os::run({tool, "--action", "images,get", "-d", out.string(), "--rdb", (folder / "sample.rdb").string()}),
        0);
    EXPECT_TRUE(no_server_runs());
    const auto revision = out / ("rev-" + std::to_string(first));
    const std::string json = file_text(revision / "0.json");
    EXPECT_NE(json.find("\n    \"shape_code\": [\n        \"11\"\n    ]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"hook_bend_diameter\""), std::string::npos) << "every field is written";
    EXPECT_TRUE(fs::exists(revision / "1.json"));
    EXPECT_FALSE(fs::exists(revision / "2.json"));
    EXPECT_GT(fs::file_size(revision / "0.png"), 100u);
    EXPECT_GT(fs::file_size(revision / "1.png"), 100u);
    EXPECT_TRUE(fs::is_empty(out / ("rev-" + std::to_string(second))));
    const std::string report = file_text(out / "rebar-report.html");
    EXPECT_NE(report.find("Shape Code '11' (0.json) A=0.25 B=0.73<img width=400 src=\"./rev-" + std::to_string(first) +
                          "/0.png\">"),
              std::string::npos)
        << report;
}

TEST(RenderRebarGet, ExportsOnlyTheRdbFilesOfAFolder) {
    const auto folder = fresh_folder("render_rebar_get_folder");
    const auto projects = folder / "projects";
    fs::create_directories(projects / "c.rdb");
    fill_project(projects / "a.rdb");
    fill_project(projects / "b.RDB");
    std::ofstream(projects / "notes.txt") << "not a project";
    const auto out = folder / "out";
    ASSERT_EQ(qvx::os::run({tool, "get", "-d", out.string(), "--rdb", projects.string()}), 0);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"a"});
    EXPECT_TRUE(no_server_runs());
}

// A file's name without ".rdb" names its folder; "...rdb" would leave "..", the folder above the one given.
TEST(RenderRebarGet, KeepsTheBarsOfAProjectNamedByDotsInTheFolderGiven) {
    const auto folder = fresh_folder("render_rebar_get_dots");
    const auto projects = folder / "projects";
    fs::create_directories(projects);
    fill_project(projects / "...rdb");
    fill_project(projects / "..rdb");
    const auto out = folder / "out";
    ASSERT_EQ(qvx::os::run({tool, "get", "-d", out.string(), "--rdb", projects.string()}), 0);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"...rdb", "..rdb"}));
    EXPECT_TRUE(fs::is_directory(out / "...rdb" / "rev-1"));
    EXPECT_FALSE(fs::exists(folder / "rev-1"));
    EXPECT_TRUE(no_server_runs());
}

TEST(RenderRebarGet, FailsOnAFolderThatCannotBeMadeAndStopsTheServer) {
    const auto folder = fresh_folder("render_rebar_get_unwritable");
    fill_project(folder / "sample.rdb");
    std::ofstream(folder / "file") << "in the way";
    const auto out = folder / "file" / "out";
    EXPECT_EQ(qvx::os::run({tool, "get", "-d", out.string(), "--rdb", (folder / "sample.rdb").string()}), 1);
    EXPECT_TRUE(no_server_runs());
}

TEST(RenderRebarGet, FailsSoonWhenTheStartedServerEndsBeforeItServesProjects) {
    // The tool and its server in a folder without the server's plug-ins: the server announces its control
    // service, then ends on the missing plug-in folder, and no project service ever comes.
    const auto folder = fresh_folder("render_rebar_get_no_plugins");
    fill_project(folder / "sample.rdb");
    for (const char* program : {"render_rebar2_tool_26_x64", "quorvex.model.server_26_x64"})
        fs::copy_file(fs::path(QVX_RUN_DIR) / program, folder / program);
    qvx::os::ProcessOptions options;
    options.environment = {{"LD_LIBRARY_PATH", QVX_RUN_DIR}};
    auto run = qvx::os::Process::start({(folder / "render_rebar2_tool_26_x64").string(), "get", "-d",
                                        (folder / "out").string(), "--rdb", (folder / "sample.rdb").string()},
                                       options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (run.running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (run.running())
        ::kill(run.id(), SIGKILL);
    EXPECT_EQ(run.wait(), 1);
    EXPECT_TRUE(no_server_runs());
}

TEST(RenderRebarGet, FailsSoonWhenTheServerEndsAfterItWasSeenServingProjects) {
    // The server's stand-in announces its project manager at a port nobody serves, and ends half a second later.
    const auto folder = fresh_folder("render_rebar_get_vanishing_server");
    fill_project(folder / "sample.rdb");
    fs::copy_file(fs::path(QVX_RUN_DIR) / "render_rebar2_tool_26_x64", folder / "render_rebar2_tool_26_x64");
    fs::copy_file(QVX_VANISHING_SERVER, folder / "quorvex.model.server_26_x64");
    qvx::os::ProcessOptions options;
    options.environment = {{"LD_LIBRARY_PATH", QVX_RUN_DIR}};
    auto run = qvx::os::Process::start({(folder / "render_rebar2_tool_26_x64").string(), "get", "-d",
                                        (folder / "out").string(), "--rdb", (folder / "sample.rdb").string()},
                                       options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (run.running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool ended = !run.running();
    if (!ended)
        ::kill(run.id(), SIGKILL);
    EXPECT_TRUE(ended) << "the tool waits for a server that has ended";
    const int code = run.wait();
    if (ended) {
        EXPECT_EQ(code, 1);
    }
    EXPECT_TRUE(no_server_runs());
}

}  // namespace

namespace {

// The tool's log, in the folder that TEMP names.
std::string tool_log() {
    const char* temp = std::getenv("TEMP");
    return file_text(fs::path(temp != nullptr ? temp : "/tmp") / "render_rebar2_tool_26_x64.log");
}

TEST(RenderRebarGet, NamesTheProjectFileWhoseExportTheServerEndedDuring) {
    // The server's stand-in opens the project and ends in its first call.
    const auto folder = fresh_folder("render_rebar_get_ending_server");
    const fs::path project = folder / "sample.rdb";
    std::ofstream(project) << "read by nobody but the stand-in, which looks at no file";
    fs::copy_file(fs::path(QVX_RUN_DIR) / "render_rebar2_tool_26_x64", folder / "render_rebar2_tool_26_x64");
    fs::copy_file(QVX_ENDING_SERVER, folder / "quorvex.model.server_26_x64");
    qvx::os::ProcessOptions options;
    options.environment = {{"LD_LIBRARY_PATH", QVX_RUN_DIR}};
    EXPECT_EQ(qvx::os::run({(folder / "render_rebar2_tool_26_x64").string(), "get", "-d", (folder / "out").string(),
                            "--rdb", project.string()},
                           options),
              1);
    const std::string log = tool_log();
    EXPECT_NE(log.find("Could not export " + project.string() + ": Request failed: connection"), std::string::npos)
        << log;
    EXPECT_TRUE(no_server_runs());
}

// The store answers a project it cannot read without a text, its reason being in the server's log: the export
// names the file and that reason, whichever call of the export failed.
TEST(RenderRebarGet, NamesTheProjectFileAndTheServersReasonWhereTheStoreCannotReadIt) {
    const auto folder = fresh_folder("render_rebar_get_unreadable");
    const fs::path notes = folder / "notes.rdb";
    std::ofstream(notes) << "not a project";
    fs::create_directory(folder / "x");
    const fs::path without_bars = folder / "without_bars.rdb";
    fill_project(without_bars);
    ASSERT_EQ(qvx::os::run({"sqlite3", without_bars.string(), "DROP TABLE rebar"}), 0);
    const struct {
        fs::path project;
        std::string reason;
    } cases[] = {
        {notes, "Service quorvex.model.cad.ProjectManager: open failed: Could not open database: " + notes.string() +
                    " is no SQLite database"},
        {without_bars, ": get_all_rebars_for_revision failed: no such table: rebar"},
        // The store names the file by its name normalised.
        {folder / "." / "x" / ".." / "notes.rdb",
         "Service quorvex.model.cad.ProjectManager: open failed: Could not open database: " + notes.string() +
             " is no SQLite database"},
    };
    for (const auto& unreadable : cases) {
        SCOPED_TRACE(unreadable.project);
        EXPECT_EQ(qvx::os::run({tool, "get", "-d", (folder / "out").string(), "--rdb", unreadable.project.string()}),
                  1);
        const std::string log = tool_log();
        const std::size_t named = log.rfind("Could not export " + unreadable.project.string() + ": ");
        ASSERT_NE(named, std::string::npos) << log;
        EXPECT_NE(log.find(unreadable.reason, named), std::string::npos) << log;
        EXPECT_TRUE(no_server_runs());
    }
}

}  // namespace

// The store would make an empty project of a file that holds nothing: the export, which only reads, refuses it and
// leaves it as it was.
TEST(RenderRebarGet, RefusesAFileThatHoldsNoProjectAndLeavesItAsItWas) {
    const auto folder = fresh_folder("render_rebar_get_empty");
    const fs::path empty_file = folder / "empty.rdb";
    std::ofstream(empty_file).close();
    const fs::path without_tables = folder / "without_tables.rdb";
    ASSERT_EQ(qvx::os::run({"sqlite3", without_tables.string(), "PRAGMA user_version = 3"}), 0);
    // Closed, a database in WAL mode has no log beside it: its schema is the one on its first page.
    const fs::path logged_without_tables = folder / "logged_without_tables.rdb";
    ASSERT_EQ(
        qvx::os::run({"sqlite3", logged_without_tables.string(), "PRAGMA journal_mode = wal; PRAGMA user_version = 3"}),
        0);
    // The truncate and persist modes leave a journal of no bytes, or one whose header is zeroed, after every commit:
    // it undoes nothing.
    const fs::path truncated_journal = folder / "truncated_journal.rdb";
    ASSERT_EQ(qvx::os::run(
                  {"sqlite3", truncated_journal.string(), "PRAGMA journal_mode = truncate; PRAGMA user_version = 3"}),
              0);
    const fs::path kept_journal = folder / "kept_journal.rdb";
    ASSERT_EQ(
        qvx::os::run({"sqlite3", kept_journal.string(), "PRAGMA journal_mode = persist; PRAGMA user_version = 3"}), 0);
    // A writer that ended without closing leaves its commits in the log: there they list no table either.
    const auto left_in_log = [&folder](const std::string& name, const std::string& statements) {
        EXPECT_TRUE(qvx::testing::leave_in_sqlite_log(folder / name, statements));
        return folder / name;
    };
    const fs::path logged_version = left_in_log("logged_version.rdb", "PRAGMA user_version = 3");
    const fs::path logged_drop = left_in_log("logged_drop.rdb", "CREATE TABLE t (n); DROP TABLE t");
    for (const fs::path& file : {empty_file, without_tables, logged_without_tables, truncated_journal, kept_journal,
                                 logged_version, logged_drop}) {
        SCOPED_TRACE(file);
        const std::string before = file_text(file);
        EXPECT_EQ(qvx::os::run({tool, "get", "-d", (folder / "out").string(), "--rdb", file.string()}), 1);
        EXPECT_EQ(file_text(file), before);
        EXPECT_NE(tool_log().find("Could not export " + file.string() + ": it holds no project; it is left as it is"),
                  std::string::npos)
            << tool_log();
        EXPECT_TRUE(no_server_runs());
    }
}

// SQLite, playing back a journal left beside a project, deletes the file the journal names as its super-journal once
// no journal lists it: a journal naming another file of the user is refused, and the project, its journal and that
// file stay as they were.
TEST(RenderRebarGet, RefusesAProjectWhoseJournalWouldHaveAFileOfTheUserDeleted) {
    const auto folder = fresh_folder("render_rebar_get_super_journal");
    const fs::path project = folder / "x.rdb";
    fill_project(project);
    const fs::path notes = folder / "notes.txt";
    std::ofstream(notes) << "notes of the user\n";
    qvx::testing::leave_journal_naming(project, notes.string());
    const std::string project_bytes = file_text(project);
    const std::string journal_bytes = file_text(project.string() + "-journal");

    EXPECT_EQ(qvx::os::run({tool, "get", "-d", (folder / "out").string(), "--rdb", project.string()}), 1);
    const std::string log = tool_log();
    const std::size_t named = log.rfind("Could not export " + project.string() + ": ");
    ASSERT_NE(named, std::string::npos) << log;
    EXPECT_NE(log.find("names " + notes.string() + " as its super-journal, which SQLite would delete", named),
              std::string::npos)
        << log;
    EXPECT_EQ(file_text(notes), "notes of the user\n");
    EXPECT_EQ(file_text(project), project_bytes);
    EXPECT_EQ(file_text(project.string() + "-journal"), journal_bytes);
    EXPECT_TRUE(no_server_runs());
}

// The export found a server of another program's running and stops it at its end, while the server it started may
// still be starting: that one, taking the instance once the other has ended, is stopped too, where it was left
// running and the export waited 10 s for it.
TEST(RenderRebarGet, StopsAServerItFoundRunningAndTheOneItStartedInItsPlace) {
    const auto folder = fresh_folder("render_rebar_get_found_running");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        auto found = qvx::os::Process::start({std::string(QVX_RUN_DIR) + "/quorvex.model.server_26_x64"});
        qvx::tools::wait_for_service(found, cad::ProjectManagerComm::Metadata::GlobalInstanceID);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(qvx::os::run({tool, "get", "-d", (folder / "out").string(), "--rdb", folder.string()}), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(found.wait(), 0);
        EXPECT_TRUE(no_server_runs());
    }
}

// Exports run side by side share one model server: none stops it while another still uses it, and the last to end
// stops it.
TEST(RenderRebarGet, ExportsSideBySideWithoutStoppingTheServerUnderEachOther) {
    constexpr int exports = 8;
    constexpr int rounds = 3;
    const auto folder = fresh_folder("render_rebar_get_side_by_side");
    fill_project(folder / "sample.rdb");
    for (int round = 0; round < rounds; ++round) {
        std::vector<qvx::os::Process> runs;
        for (int n = 0; n < exports; ++n) {
            const std::string out = (folder / ("out-" + std::to_string(round) + "-" + std::to_string(n))).string();
            runs.push_back(
                qvx::os::Process::start({tool, "get", "-d", out, "--rdb", (folder / "sample.rdb").string()}));
        }
        for (int n = 0; n < exports; ++n) {
            SCOPED_TRACE("round " + std::to_string(round) + ", export " + std::to_string(n));
            EXPECT_EQ(runs[n].wait(), 0);
        }
        EXPECT_TRUE(no_server_runs());
    }
}
