/*
 * Builds a small project through calls to the model server, where later steps rest on ids that
 * earlier ones returned: the sheet comes first, then its two revisions, then the steel, and last
 * the bars, fabrics and spacers that refer to them. The helpers either fill records in memory or
 * send them, and SampleProject carries the sheet and revision ids from step to step. Each step
 * runs in run_step under its own message. Nothing is rolled back, so a failed step leaves what was
 * added before it.
 */
#include "quorvex/examples/sample_project.h"

#include <qvx/tools/server_step.h>

#include <numbers>
#include <string>

namespace quorvex::examples {
namespace {

using namespace quorvex::model::cad;
using GeometryType = quorvex::model::cad::_bond_enumerators::GeometryObjectType::GeometryObjectType;

// Metres, like the other lengths here: 48 mm is three diameters of the 16 mm bar and four of the
// 12 mm one.
constexpr double mandrel = 0.048;
constexpr double right_angle = std::numbers::pi / 2;

quorvex::Variant text(const std::string& value) {
    quorvex::Variant variant;
    variant.value_string = value;
    return variant;
}

GeometryObject line(double metres) {
    GeometryObject object;
    object.type = GeometryType::kLine;
    object.length = metres;
    return object;
}

GeometryObject kink(double radians) {
    GeometryObject object;
    object.type = GeometryType::kKink;
    object.angle = radians;
    return object;
}

struct BarType {
    double diameter;
    double mass_per_length;
};
// Kilograms per metre follow from the diameter and 7850 kg/m³: pi x 0.006² x 7850 is 0.888, and
// 0.008 in its place gives 1.578.
constexpr BarType d12{0.012, 0.888};
constexpr BarType d16{0.016, 1.578};

// `length` is that of one bar: ten bars of 1.0 m still get a total_length of 1.0. With a member
// multiplier of 1 the count serves both as bars per member and as the total; another multiplier
// would need the two to differ.
Rebar straight_bar(std::int32_t revision, std::int32_t material, BarType type, std::int32_t count, double length) {
    Rebar bar;
    bar.rev_id = revision;
    bar.member = "Wall W1";
    bar.material_id = material;
    bar.member_multiplier = 1;
    bar.bars_per_member = count;
    bar.total_bars = count;
    bar.total_length = length;
    bar.bar_diameter = type.diameter;
    bar.standard_bend_diameter = mandrel;
    bar.bar_type_name = "B500B";
    bar.bar_type_mass_per_length = type.mass_per_length;
    bar.shape_code = "00";
    bar.parameters_exact.a = length;
    bar.parameters_rounded.a = length;
    bar.geometry.objects = {line(length)};
    return bar;
}

// Legs `a` and `b` at a right angle; the bar's length is their sum.
Rebar angle_bar(std::int32_t revision, std::int32_t material, BarType type, std::int32_t count, double a, double b) {
    Rebar bar = straight_bar(revision, material, type, count, a + b);
    bar.shape_code = "11";
    // Clears what straight_bar set, where a is the whole length: for legs of 1.0 and 1.5 m it
    // would be 2.5.
    bar.parameters_exact = {};
    bar.parameters_exact.a = a;
    bar.parameters_exact.b = b;
    bar.parameters_rounded = bar.parameters_exact;
    bar.geometry.objects = {line(a), kink(right_angle), line(b)};
    return bar;
}

std::int32_t add_revision(ProjectComm::SyncClient& project, std::int32_t sheet_id, const std::string& name) {
    Revision revision;
    revision.sheet_id = sheet_id;
    revision.name = name;
    return project.create_revision(revision).id.value();
}

std::int32_t add_material(ProjectComm::SyncClient& project, const std::string& name) {
    Material steel;
    steel.identity.name = name;
    steel.physical.name = name;
    steel.physical.density = 7850;
    return project.create_material(steel).id.value();
}

void add_bars(ProjectComm::SyncClient& project, const SampleProject& sample, std::int32_t steel) {
    // The batch below keeps the order 10, 2a, 2b, 1, which is neither numeric nor alphabetical, so
    // a reader that does not sort by mark shows it.
    Rebar ten = straight_bar(sample.first_revision_id, steel, d16, 2, 2.5);
    ten.mark = "10";
    Rebar two_a = angle_bar(sample.newest_revision_id, steel, d16, 1, 1.0, 1.5);
    two_a.mark = "2";
    two_a.submark = "a";
    Rebar two_b = angle_bar(sample.newest_revision_id, steel, d16, 1, 1.5, 1.0);
    two_b.mark = "2";
    two_b.submark = "b";
    two_b.end_hook = Hook{};
    two_b.end_hook->type = "Standard hook";
    // Three quarters of pi, a hook of 135 degrees.
    two_b.end_hook->angle = 3 * right_angle / 2;
    two_b.end_hook->length = 0.16;
    two_b.end_hook->total_length = 0.16;
    // The shape bends into its hook: the last kink carries the hook's angle to the bending machine.
    two_b.geometry.objects.push_back(kink(two_b.end_hook->angle));
    Rebar one = angle_bar(sample.first_revision_id, steel, d12, 10, 0.4, 0.6);
    one.mark = "1";
    one.properties["colour"] = text("red");
    project.add_rebar(quorvex::Batch<Rebar>{{ten, two_a, two_b, one}});
}

void add_fabrics(ProjectComm::SyncClient& project, const SampleProject& sample) {
    FabricType type;
    type.type_name = "Q1";
    type.description = "1 x 1 m sheet";
    type.overall_length = 1;
    type.overall_width = 1;
    type.sheet_mass = 3.5;
    type.material.identity.name = "B500A";
    type.material.physical.density = 7850;
    // The ids are written back as they arrive: the type is sent with its material's id, and the
    // fabric below copies the type with both. Creating them in another order would send records
    // without these ids.
    type.material.id = project.create_material(type.material).id.value();
    type.id = project.create_fabric_type(type).id.value();

    Fabric fabric;
    fabric.rev_id = sample.first_revision_id;
    fabric.sheet_id = sample.sheet_id;
    fabric.member = "Slab D1";
    fabric.mark = "F1";
    fabric.member_multiplier = 1;
    fabric.fabrics_per_member = 3;
    fabric.total_fabrics = 3;
    fabric.length = 1;
    fabric.width = 1;
    // One piece of 1 x 1 m weighs as much as the whole sheet; the three together are 10.5 kg.
    fabric.fabric_weight = 3.5;
    fabric.type_name = type.type_name;
    fabric.fabric_type = type;
    project.add_fabric(quorvex::Batch<Fabric>{{fabric}});
}

void add_spacers(ProjectComm::SyncClient& project, const SampleProject& sample) {
    BarSpacer spacer;
    spacer.rev_id = sample.first_revision_id;
    spacer.sheet_id = sample.sheet_id;
    spacer.mark = "S";
    spacer.name = "chair";
    spacer.description = "chair, 50 mm high";
    spacer.length = 0.2;
    spacer.quantity = 4;
    spacer.weight_per_piece = 250;  // grams: the schedule prints 0.25 kg
    project.add_barspacer(quorvex::Batch<BarSpacer>{{spacer}});
}

}  // namespace

SampleProject build_sample_project(ProjectComm::SyncClient& project) {
    using qvx::tools::run_step;
    UpdateProject update;
    // write_shop_files reads code_id as a text and gives up without it.
    update.item.properties = {{"code_id", text("iso")}, {"name", text("Demo")}, {"number", text("P-7")}};
    run_step("Could not set the project's properties", [&] { project.update_project(update); });

    Sheet sheet;
    sheet.name = "S1";
    sheet.properties["number"] = text("S1");
    SampleProject sample;
    // Revisions, fabrics and spacers carry this id; the bars reach the sheet through their
    // revision alone.
    sample.sheet_id = run_step("Could not add the sheet S1", [&] { return project.create_sheet(sheet).id.value(); });
    sample.first_revision_id =
        run_step("Could not add the revision Rev A", [&] { return add_revision(project, sample.sheet_id, "Rev A"); });
    sample.newest_revision_id =
        run_step("Could not add the revision Rev B", [&] { return add_revision(project, sample.sheet_id, "Rev B"); });

    const std::int32_t steel =
        run_step("Could not add the material B500B", [&] { return add_material(project, "B500B"); });
    run_step("Could not add the bars", [&] { add_bars(project, sample, steel); });
    run_step("Could not add the fabrics", [&] { add_fabrics(project, sample); });
    run_step("Could not add the spacers", [&] { add_spacers(project, sample); });
    return sample;
}

}  // namespace quorvex::examples
