#include <qvx/os/paths.h>
#include <qvx/rpc3/calls.h>
#include <qvx/tools/model_server_launcher.h>
#include <qvx/tools/server_step.h>

#include <stdexcept>
#include <string>

#include "benchmarks.h"
#include "cad_services_services.h"

namespace qvx::tools {

namespace {

using namespace quorvex::model;

// The program saw the server serve projects before the first row, so one that has ended since fails the row.
std::string open_benchmark_project(const std::filesystem::path& file) {
    OpenProjectRequest request;
    request.filename = file.string();
    // Other programs may use the same server, so only a reason naming the file as the store names it is taken.
    return run_step(
        "The benchmark project " + file.string() + " cannot be opened",
        [&] {
            cad::ProjectManagerComm::SyncClient manager(cad::ProjectManagerComm::Metadata::GlobalInstanceID,
                                                        qvx::rpc3::named_service_wait);
            return manager.open(request).id;
        },
        qvx::os::normalise_path(file.string()));
}

// Empties the project, gives it what a bar refers to, and measures `calls` additions of `bars` bars. A call that
// the server fails answers no text, so each names the project and the server's reason, as the open does.
void fill_benchmark_project(const std::filesystem::path& file, qvx::benchmark::Chronometer& meter, std::size_t bars,
                            int calls) {
    const std::string project_id = open_benchmark_project(file);
    run_step(
        "The benchmark project " + file.string() + " cannot be filled",
        [&] {
            cad::ProjectComm::SyncClient project(project_id, qvx::rpc3::named_service_wait);
            cad::ClearProjectRequest clear;
            clear.reset_schema = true;
            project.clear(clear);
            cad::Sheet sheet;
            sheet.id = -1;
            sheet.name = "Sheet A";
            const auto sheet_id = project.create_sheet(sheet).id.value();
            cad::Revision revision;
            revision.name = "Rev A";
            revision.sheet_id = sheet_id;
            const auto revision_id = project.create_revision(revision).id.value();
            cad::Material material;
            material.id = -1;
            material.identity.name = "i B500";
            material.physical.name = "p B500";
            const auto material_id = project.create_material(material).id.value();
            cad::Rebar bar;
            bar.rev_id = revision_id;
            bar.sheet_id = sheet_id;
            bar.material_id = material_id;
            bar.shape_code = std::string("A1");
            quorvex::Batch<cad::Rebar> batch;
            batch.data.assign(bars, bar);
            meter.measure([&] {
                for (int i = 0; i < calls; ++i)
                    project.add_rebar(batch);
                return 1;
            });
        },
        logged_by(project_id));
}

qvx::benchmark::Benchmark add_rebar_benchmark(const char* name, std::size_t bars, int calls) {
    return {name, [bars, calls](qvx::benchmark::Chronometer& meter) {
                fill_benchmark_project(program_directory() / "benchmark.db", meter, bars, calls);
            }};
}

}  // namespace

qvx::benchmark::Configuration cad_configuration() {
    return report_configuration(100, "benchmark.html");
}

std::vector<qvx::benchmark::Benchmark> cad_benchmarks() {
    return {add_rebar_benchmark("add_rebar     1x", 1, 1), add_rebar_benchmark("add_rebar   10x", 10, 1),
            add_rebar_benchmark("add_rebar  100x", 100, 1), add_rebar_benchmark("add_rebar 1000x", 1000, 1),
            add_rebar_benchmark("add_rebar 10x 100x", 100, 10)};
}

}  // namespace qvx::tools
