// The BVBS export through the model server: a sheet of 50,000 bars beside ten sheets of 5,000, so that
// work that grows faster than the bars (a statement prepared per record, a lookup that scans per bar)
// shows as a ratio above 1.

#include <qvx/bench/model_server.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/rpc3/calls.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "bvbs_services.h"
#include "cad_services_services.h"

namespace {

using namespace quorvex::model;
using cad::Rebar;
using GeometryType = cad::_bond_enumerators::GeometryObjectType::GeometryObjectType;

constexpr int small_sheet_bars = 5'000;
constexpr int large_sheet_bars = 50'000;
constexpr int materials = 4;

cad::GeometryObject element(GeometryType type, double value) {
    cad::GeometryObject object;
    object.type = type;
    (type == GeometryType::kKink ? object.angle : object.length) = value;
    return object;
}

// A stirrup-like bar with hooks at both ends, of one of a few materials.
Rebar sample_bar(std::int32_t revision, std::int32_t material, int index) {
    Rebar bar;
    bar.rev_id = revision;
    bar.material_id = material;
    bar.mark = std::to_string(index);
    bar.total_bars = 1 + index % 12;
    bar.total_length = 2.5 + 0.001 * (index % 900);
    bar.bar_diameter = 0.012;
    bar.standard_bend_diameter = 0.048;
    bar.bar_type_name = "B500B";
    bar.start_hook.set().total_length = 0.12;
    bar.start_hook->angle = std::numbers::pi * 0.75;
    bar.end_hook = *bar.start_hook;
    for (int leg = 0; leg < 4; ++leg) {
        bar.geometry.objects.push_back(element(GeometryType::kLine, 0.3 + 0.1 * leg));
        bar.geometry.objects.push_back(element(GeometryType::kKink, std::numbers::pi / 2));
    }
    return bar;
}

// A sheet with one revision of `bars` bars; answers the sheet's id.
std::int32_t fill_sheet(cad::ProjectComm::SyncClient& project, const std::vector<std::int32_t>& material_ids,
                        int bars) {
    cad::Sheet sheet;
    sheet.properties["number"].value_string = "S" + std::to_string(bars);
    cad::Revision revision;
    revision.sheet_id = project.create_sheet(sheet).id.value();
    const std::int32_t revision_id = project.create_revision(revision).id.value();
    quorvex::Batch<Rebar> batch;
    for (int index = 0; index < bars; ++index)
        batch.data.push_back(sample_bar(revision_id, material_ids[index % material_ids.size()], index));
    project.add_rebar(batch);
    return revision.sheet_id;
}

/// The bar positions of a BVBS file: its lines of the record kind BF2D.
long long bar_lines(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    long long count = 0;
    for (std::string line; std::getline(stream, line);) {
        count += line.starts_with("BF2D@");
    }
    return count;
}

bool run_benchmark(const std::filesystem::path& folder) {
    cad::ProjectManagerComm::SyncClient manager(cad::ProjectManagerComm::Metadata::GlobalInstanceID,
                                                qvx::rpc3::named_service_wait);
    OpenProjectRequest open;
    open.filename = (folder / "bench.db").string();
    const std::string project_id = manager.open(open).id;
    cad::ProjectComm::SyncClient project(project_id, qvx::rpc3::named_service_wait);
    cad::UpdateProject update;
    update.item.properties["name"].value_string = "Benchmark";
    project.update_project(update);
    std::vector<std::int32_t> material_ids;
    for (int index = 0; index < materials; ++index) {
        cad::Material material;
        material.identity.name = "B500B-" + std::to_string(index);
        material.physical.density = 7850;
        material_ids.push_back(project.create_material(material).id.value());
    }

    const auto request = [&](std::int32_t sheet_id, const char* file) {
        cad::CreateBvbs request;
        request.project_id = project_id;
        request.sheet_id = sheet_id;
        request.parameters["output"].value_string = (folder / file).string();
        return request;
    };
    const auto small = request(fill_sheet(project, material_ids, small_sheet_bars), "small.bvbs");
    const auto large = request(fill_sheet(project, material_ids, large_sheet_bars), "large.bvbs");
    cad::BvbsComm::SyncClient bvbs(cad::BvbsComm::Metadata::GlobalInstanceID, qvx::rpc3::named_service_wait);
    // Nine rounds of about a second keep the median where a neighbour slows two or three of them.
    const bool flat = qvx::bench::grows_with_records(
        "BVBS of 50,000 bars vs ten of 5,000", [&] { bvbs.create(large); }, [&] { bvbs.create(small); }, 9);
    bool written = qvx::bench::report_produced("BVBS export: bar lines of the large sheet",
                                               bar_lines(folder / "large.bvbs"), large_sheet_bars);
    written = qvx::bench::report_produced("BVBS export: bar lines of the small sheet", bar_lines(folder / "small.bvbs"),
                                          small_sheet_bars) &&
              written;
    return flat && written;
}

}  // namespace

int main() {
    return qvx::bench::with_model_server(
               {cad::ProjectManagerComm::Metadata::GlobalInstanceID, cad::BvbsComm::Metadata::GlobalInstanceID},
               run_benchmark)
               ? 0
               : 1;
}
