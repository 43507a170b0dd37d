// The schedule service through the model server, with the shipped template: a sheet of 50,000 bars beside
// ten sheets of 5,000, each with a fabric row for every 25 bars and a few spacers, so that work that grows
// faster than the records (a picture cache searched per bar, sheet layouts compared in pairs, a placeholder
// compiled per cell, a statement prepared per record, a packer that recurses per piece) shows as a ratio
// above 1.
//
// The ten small sheets are the large sheet's bars and fabrics in ten parts, each part a sheet of its own, so
// that both sides write the same marks and read as many records of the store.

#include <qvx/bench/model_server.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/rpc3/calls.h>

#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "cad_services_services.h"
#include "schedule_services.h"

namespace {

using namespace quorvex::model;
using GeometryType = cad::_bond_enumerators::GeometryObjectType::GeometryObjectType;

constexpr int small_sheet_bars = 5'000;
constexpr int large_sheet_bars = 50'000;
constexpr int parts = large_sheet_bars / small_sheet_bars;
constexpr int bars_per_fabric_row = 25;
constexpr int spacer_rows = 4;
constexpr int materials = 4;
// Few distinct shapes, as on a real sheet: most bars share their picture with others.
constexpr int distinct_legs = 12;

quorvex::Variant text(const std::string& value) {
    quorvex::Variant variant;
    variant.value_string = value;
    return variant;
}

cad::GeometryObject element(GeometryType type, double value) {
    cad::GeometryObject object;
    object.type = type;
    (type == GeometryType::kKink ? object.angle : object.length) = value;
    return object;
}

// Straight bars and L-shaped bars (shape code 11) of a dozen leg lengths, of one of a few materials.
cad::Rebar sample_bar(std::int32_t revision, std::int32_t material, int index) {
    cad::Rebar bar;
    bar.rev_id = revision;
    bar.material_id = material;
    bar.member = "W" + std::to_string(index % 40);
    bar.mark = std::to_string(index);
    bar.total_bars = 1 + index % 12;
    bar.bar_diameter = index % 2 == 0 ? 0.012 : 0.016;
    bar.bar_type_mass_per_length = index % 2 == 0 ? 0.888 : 1.578;
    bar.bar_type_name = "B500B";
    bar.standard_bend_diameter = 0.048;
    const double a = 0.3 + 0.1 * (index % distinct_legs);
    if (index % 3 == 0) {
        bar.shape_code = "00";
        bar.parameters_exact.a = a;
        bar.geometry.objects = {element(GeometryType::kLine, a)};
        bar.total_length = a;
    } else {
        bar.shape_code = "11";
        bar.parameters_exact.a = a;
        bar.parameters_exact.b = 0.5;
        bar.geometry.objects = {element(GeometryType::kLine, a), element(GeometryType::kKink, std::numbers::pi / 2),
                                element(GeometryType::kLine, 0.5)};
        bar.total_length = a + 0.5;
    }
    bar.parameters_rounded = bar.parameters_exact;
    return bar;
}

cad::Fabric sample_fabric(std::int32_t revision, const cad::FabricType& type, int index) {
    cad::Fabric fabric;
    fabric.rev_id = revision;
    fabric.member = "D" + std::to_string(index % 10);
    fabric.mark = "F" + std::to_string(index);
    fabric.total_fabrics = 1 + index % 3;
    fabric.length = 1.0 + 0.25 * (index % 8);
    fabric.width = 0.5 + 0.25 * (index % 4);
    fabric.fabric_weight = type.sheet_mass * fabric.length * fabric.width / (type.overall_length * type.overall_width);
    fabric.type_name = type.type_name;
    fabric.fabric_type = type;
    return fabric;
}

struct Catalogue {
    std::vector<std::int32_t> material_ids;
    std::vector<cad::FabricType> fabric_types;
};

Catalogue make_catalogue(cad::ProjectComm::SyncClient& project) {
    Catalogue catalogue;
    for (int index = 0; index < materials; ++index) {
        cad::Material material;
        material.identity.name = "B500B-" + std::to_string(index);
        material.physical.density = 7850;
        catalogue.material_ids.push_back(project.create_material(material).id.value());
    }
    for (const char* name : {"Q188A", "Q257A", "R335A"}) {
        cad::FabricType type;
        type.type_name = name;
        type.overall_length = 6.0;
        type.overall_width = 2.3;
        type.sheet_mass = 41.7;
        type.material.identity.name = "B500A";
        type.material.id = project.create_material(type.material).id.value();
        type.id = project.create_fabric_type(type).id.value();
        catalogue.fabric_types.push_back(type);
    }
    return catalogue;
}

struct SheetRevision {
    std::int32_t sheet_id;
    std::int32_t revision_id;
};

// A sheet with one revision of `bars` bars of the large sheet from its bar `first` on, their fabrics and spacers.
SheetRevision fill_sheet(cad::ProjectComm::SyncClient& project, const Catalogue& catalogue, int bars, int first = 0) {
    cad::Sheet sheet;
    sheet.properties["number"] = text("S" + std::to_string(bars) + "-" + std::to_string(first));
    cad::Revision revision;
    revision.sheet_id = project.create_sheet(sheet).id.value();
    revision.name = "A";
    const std::int32_t revision_id = project.create_revision(revision).id.value();
    quorvex::Batch<cad::Rebar> rebars;
    for (int index = first; index < first + bars; ++index)
        rebars.data.push_back(
            sample_bar(revision_id, catalogue.material_ids[index % catalogue.material_ids.size()], index));
    project.add_rebar(rebars);
    quorvex::Batch<cad::Fabric> fabrics;
    for (int index = first / bars_per_fabric_row; index < (first + bars) / bars_per_fabric_row; ++index)
        fabrics.data.push_back(
            sample_fabric(revision_id, catalogue.fabric_types[index % catalogue.fabric_types.size()], index));
    project.add_fabric(fabrics);
    quorvex::Batch<cad::BarSpacer> spacers;
    for (int index = 0; index < spacer_rows; ++index) {
        cad::BarSpacer& spacer = spacers.data.emplace_back();
        spacer.rev_id = revision_id;
        spacer.sheet_id = revision.sheet_id;
        spacer.mark = "S" + std::to_string(index);
        spacer.quantity = bars / 10;
        spacer.weight_per_piece = 250;
    }
    project.add_barspacer(spacers);
    return {revision.sheet_id, revision_id};
}

qvx::units::FormatOptions format(qvx::units::UnitId unit, int precision) {
    qvx::units::FormatOptions options;
    options.proxy_unit = unit;
    options.precision = precision;
    options.symbol_hint = std::string();
    return options;
}

bool run_benchmark(const std::filesystem::path& folder) {
    cad::ProjectManagerComm::SyncClient manager(cad::ProjectManagerComm::Metadata::GlobalInstanceID,
                                                qvx::rpc3::named_service_wait);
    OpenProjectRequest open;
    open.filename = (folder / "bench.db").string();
    const std::string project_id = manager.open(open).id;
    cad::ProjectComm::SyncClient project(project_id, qvx::rpc3::named_service_wait);
    cad::UpdateProject update;
    update.item.properties = {{"name", text("Benchmark")}, {"code_id", text("iso")}};
    project.update_project(update);
    const Catalogue catalogue = make_catalogue(project);

    // With its revision, since a cutting plan without one takes the fabrics of the whole project.
    const auto request = [&](SheetRevision sheet, const char* file) {
        cad::CreateSchedule request;
        request.project_id = project_id;
        request.sheet_id = sheet.sheet_id;
        request.rev_id = sheet.revision_id;
        request.parameters["template"] = text(QVX_RUN_DIR "/data/cad/schedule/templates/schedule.docx");
        request.parameters["output"] = text((folder / file).string());
        request.unit_options.formats = {{qvx::units::UnitId::GEO_LENGTH, format(qvx::units::UnitId::M, 3)},
                                        {qvx::units::UnitId::REINF_DIAMETER, format(qvx::units::UnitId::MM, 0)},
                                        {qvx::units::UnitId::MASS_POINT, format(qvx::units::UnitId::T, 3)},
                                        {qvx::units::UnitId::MASS_LINE, format(qvx::units::UnitId::T_PER_M, 3)}};
        return request;
    };
    std::vector<cad::CreateSchedule> small;
    for (int part = 0; part < parts; ++part)
        small.push_back(
            request(fill_sheet(project, catalogue, small_sheet_bars, part * small_sheet_bars), "small.docx"));
    const auto large = request(fill_sheet(project, catalogue, large_sheet_bars), "large.docx");
    cad::ScheduleComm::SyncClient schedule(cad::ScheduleComm::Metadata::GlobalInstanceID,
                                           qvx::rpc3::named_service_wait);
    // The ten small runs of a round take the parts one after the other.
    int next_part = 0;
    const bool flat = qvx::bench::grows_with_records(
        "Schedule of 50,000 bars vs ten of 5,000", [&] { schedule.create(large); },
        [&] {
            schedule.create(small[static_cast<std::size_t>(next_part)]);
            next_part = (next_part + 1) % parts;
        },
        3);
    // A schedule of ten times the bars is a document several times as large.
    std::error_code missing;
    const auto large_bytes = std::filesystem::file_size(folder / "large.docx", missing);
    const auto small_bytes = missing ? 0 : std::filesystem::file_size(folder / "small.docx", missing);
    const bool written =
        qvx::bench::report_check("Schedule documents written: bytes of 50,000 bars and of 5,000",
                                 std::to_string(missing ? 0 : large_bytes) + " and " + std::to_string(small_bytes),
                                 "the first over three times the second, the second above 0",
                                 !missing && small_bytes > 0 && large_bytes > 3 * small_bytes);
    return flat && written;
}

}  // namespace

int main() {
    return qvx::bench::with_model_server(
               {cad::ProjectManagerComm::Metadata::GlobalInstanceID, cad::ScheduleComm::Metadata::GlobalInstanceID},
               run_benchmark)
               ? 0
               : 1;
}
