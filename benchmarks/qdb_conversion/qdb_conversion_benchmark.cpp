// Converting a QDB into an FEA project through the model server, as the converter does: a cantilever of
// 100,000 beams with results in 20 load cases, beside ten conversions of one of 10,000 beams. The cost per
// element and load case must stay flat as the model grows tenfold.

#include <qvx/bench/checked_sqlite.h>
#include <qvx/bench/model_server.h>
#include <qvx/bench/plain_store_file.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/qdb/engine_plugin.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "fea_services_services.h"
#include "quorvex/model/fea_agent_interface.h"

namespace {

using qvx::results::testkit::CantileverOptions;

constexpr int loadcases = 20;
constexpr int beams_per_line = 100;

void load_file_engine() {
    std::string why;
    if (!qvx::qdb::load_engine_plugin(std::filesystem::path(QVX_RUN_DIR) / qvx::qdb::file_engine_file_name(), &why)) {
        throw std::runtime_error("cannot load the QDB file engine: " + why);
    }
}

std::filesystem::path write_cantilever(const std::filesystem::path& folder, int beams) {
    const auto qdb = folder / ("cantilever-" + std::to_string(beams) + ".qdb");
    qvx::results::testkit::cantilever({.beams = beams,
                                       .length = static_cast<double>(beams),
                                       .loadcases = loadcases,
                                       .beams_per_line = beams_per_line,
                                       .stations_per_beam = 1})
        .write(qdb);
    return qdb;
}

/// The project that the conversion of `qdb` fills.
std::filesystem::path project_of(const std::filesystem::path& qdb) {
    return std::filesystem::path(qdb).replace_extension(".quorvex_db");
}

// Every step of the converter, into a project emptied first.
void convert(const std::filesystem::path& qdb) {
    // The agent's project manager client waits for its service without a bound, as the converter's does.
    qvx::bench::expect_model_service(quorvex::model::fea::ProjectManagerComm::Metadata::GlobalInstanceID);
    auto& agent = quorvex::model::IFeaAgent::Instance();
    const bool copied = agent.open_project(project_of(qdb).string()) && agent.attach_qdb(qdb.string()) &&
                        agent.clear() && agent.copy_access_infos() && agent.copy_materials({}) &&
                        agent.copy_cross_sections() && agent.copy_elements() && agent.copy_finite_elements() &&
                        agent.copy_loadcase_infos({}, 0) && agent.copy_node_results({}) &&
                        agent.copy_beam_results({}) && agent.copy_beam_reinf_results({});
    if (!copied) {
        throw std::runtime_error("the conversion of " + qdb.string() + " failed");
    }
}

/// Whether the last conversion of `qdb`, a cantilever of `beams` beams (`beams_text` in the lines printed), left the
/// results of every beam and node in every load case in its project: a converter that copied none would be timed as
/// fast, and as flat.
bool converted_whole(const std::filesystem::path& qdb, const std::string& beams_text, int beams) {
    const qvx::bench::PlainStoreFile project(project_of(qdb).string());
    if (project.handle() == nullptr) {
        qvx::bench::fail("QDB conversion: plain SQLite cannot open " + project_of(qdb).string());
    }
    const std::string of = " of " + beams_text + " beams";
    const bool beam_results = qvx::bench::report_produced("QDB conversion: beam results" + of,
                                                          qvx::bench::rows_of(project.handle(), "beam_result"),
                                                          static_cast<long long>(beams) * loadcases);
    return qvx::bench::report_produced("QDB conversion: node results" + of,
                                       qvx::bench::rows_of(project.handle(), "node_result"),
                                       static_cast<long long>(beams + 1) * loadcases) &&
           beam_results;
}

// A step that fails throws; the model server's run then reports it and stops the server.
bool run_benchmarks(const std::filesystem::path& folder) {
    load_file_engine();
    const auto large = write_cantilever(folder, 100'000);
    const auto small = write_cantilever(folder, 10'000);
    const bool flat = qvx::bench::grows_with_records(
        "converting 100,000 beams by 20 load cases vs ten conversions of 10,000", [&] { convert(large); },
        [&] { convert(small); }, 2);
    const bool large_whole = converted_whole(large, "100,000", 100'000);
    return converted_whole(small, "10,000", 10'000) && large_whole && flat;
}

}  // namespace

int main() {
    return qvx::bench::with_model_server({quorvex::model::fea::ProjectManagerComm::Metadata::GlobalInstanceID},
                                         [](const std::filesystem::path& folder) { return run_benchmarks(folder); })
               ? 0
               : 1;
}
