// Fills a schedule template with a sample project through the schedule service of a model server started
// from the run folder. schedule_read_back.py makes the template and reads the result from outside.
//   schedule_sample <template> <output> <project file> [oversize]

#include <cstdio>
#include <exception>
#include <numbers>

#include "bar_shapes.h"
#include "model_server.h"
#include "schedule_services.h"

namespace {

using namespace quorvex::model::cad;
using namespace quorvex::model::cad::test;

Rebar bar(std::int32_t revision, std::int32_t material, const std::string& mark, std::int32_t count, double length,
          double mass_per_length) {
    Rebar rebar;
    rebar.rev_id = revision;
    rebar.mark = mark;
    rebar.member = "W1";
    rebar.material_id = material;
    rebar.total_bars = count;
    rebar.total_length = length;
    rebar.bar_diameter = 0.012;
    rebar.bar_type_name = "B500B";
    rebar.bar_type_mass_per_length = mass_per_length;
    rebar.geometry.objects = {line(length)};
    return rebar;
}

// Marks 10, 2 and 1 in that order: a straight bar, a bent one and a straight one; only mark 1 has a colour.
std::int32_t fill_sample_project(ProjectComm::SyncClient& project) {
    UpdateProject update;
    update.item.properties = {{"name", text("Demo")}, {"number", text("P-7")}, {"code_id", text("iso")}};
    project.update_project(update);
    Sheet sheet;
    sheet.properties["number"] = text("S1");
    const std::int32_t sheet_id = project.create_sheet(sheet).id.value();
    Revision revision;
    revision.sheet_id = sheet_id;
    revision.name = "Rev A";
    const std::int32_t revision_id = project.create_revision(revision).id.value();
    Material steel;
    steel.identity.name = "B500B";
    steel.physical.density = 7850;
    steel.id = project.create_material(steel).id.value();

    Rebar ten = bar(revision_id, steel.id, "10", 10, 1.0, 0.888);
    Rebar two = bar(revision_id, steel.id, "2", 4, 2.5, 1.578);
    two.bar_diameter = 0.016;
    two.geometry.objects = {line(1.0), kink(std::numbers::pi / 2), line(1.5)};
    Rebar one = bar(revision_id, steel.id, "1", 2, 0.5, 0.888);
    one.properties["colour"] = text("red");
    project.add_rebar(quorvex::Batch<Rebar>{{ten, two, one}});

    BarSpacer spacer;
    spacer.rev_id = revision_id;
    spacer.sheet_id = sheet_id;
    spacer.mark = "S";
    spacer.name = "chair";
    spacer.quantity = 4;
    spacer.weight_per_piece = 250;  // grams
    project.add_barspacer(quorvex::Batch<BarSpacer>{{spacer}});
    return sheet_id;
}

// A fabric row of three 1 x 1 pieces of a 1 x 1 sheet type, and with `oversize` a piece of 2 x 2 as well.
void add_fabrics(ProjectComm::SyncClient& project, std::int32_t sheet_id, bool oversize) {
    SheetRef sheet;
    sheet.id = sheet_id;
    const std::int32_t revision_id = project.get_all_revisions_for_sheetid(sheet).revisions.front().id;
    FabricType type;
    type.type_name = "Q1";
    type.overall_length = 1;
    type.overall_width = 1;
    type.sheet_mass = 3.5;
    type.material.identity.name = "B500A";
    type.material.id = project.create_material(type.material).id.value();
    type.id = project.create_fabric_type(type).id.value();
    Fabric fabric;
    fabric.rev_id = revision_id;
    fabric.mark = "F1";
    fabric.member = "slab";
    fabric.total_fabrics = 3;
    fabric.length = 1;
    fabric.width = 1;
    fabric.fabric_weight = 3.5;
    fabric.type_name = "Q1";
    fabric.fabric_type = type;
    Fabric large = fabric;
    large.mark = "F2";
    large.total_fabrics = 1;
    large.length = 2;
    large.width = 2;
    project.add_fabric(oversize ? quorvex::Batch<Fabric>{{fabric, large}} : quorvex::Batch<Fabric>{{fabric}});
}

qvx::units::FormatOptions format(int unit, int precision) {
    qvx::units::FormatOptions options;
    options.proxy_unit = static_cast<qvx::units::UnitId>(unit);
    options.precision = precision;
    options.symbol_hint = std::string();
    return options;
}

}  // namespace

int main(int argument_count, char** arguments) {
    if (argument_count != 4 && argument_count != 5) {
        std::fputs("usage: schedule_sample <template> <output> <project file> [oversize]\n", stderr);
        return 2;
    }
    try {
        const cad_store_test::ModelServer server;
        quorvex::model::OpenProjectRequest open;
        open.filename = arguments[3];
        CreateSchedule request;
        request.project_id = ProjectManagerComm::SyncClient().open(open).id;
        ProjectComm::SyncClient project(request.project_id);
        request.sheet_id = fill_sample_project(project);
        add_fabrics(project, request.sheet_id, argument_count == 5);
        request.parameters["template"] = text(arguments[1]);
        request.parameters["output"] = text(arguments[2]);
        request.unit_options.formats = {{qvx::units::UnitId::GEO_LENGTH, format(13, 3)},
                                        {qvx::units::UnitId::REINF_DIAMETER, format(16, 0)},
                                        {qvx::units::UnitId::MASS_POINT, format(52, 3)},
                                        {qvx::units::UnitId::MASS_LINE, format(56, 3)}};
        ScheduleComm::SyncClient().create(request);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "schedule_sample: %s\n", error.what());
        return 1;
    }
    return 0;
}
