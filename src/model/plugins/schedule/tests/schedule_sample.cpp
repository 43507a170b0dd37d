// Fills a schedule template with the sample project through the schedule service of a model server started
// from the run folder, in the variants that the example clients do not make. schedule_read_back.py reads
// the result from outside.
//   schedule_sample <template> <output> <project file> [variant [statement]]
// The variants are listed in `variants` below. A statement is run on the project after the variant, as another
// program rewriting its rows by plain SQL would.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <qvx/tools/server_step.h>
#include <sqlite3.h>

#include "model_server.h"
#include "quorvex/examples/sample_project.h"
#include "schedule_services.h"

namespace {

using namespace quorvex::model::cad;

quorvex::Variant text(const std::string& value) {
    quorvex::Variant variant;
    variant.value_string = value;
    return variant;
}

// A fabric row `mark` of the first revision: `count` pieces of `size` x `size` of `type`.
Fabric fabric_row(const quorvex::examples::SampleProject& sample, const std::string& mark, std::int32_t count,
                  double size, const FabricType& type) {
    Fabric row;
    row.rev_id = sample.first_revision_id;
    row.sheet_id = sample.sheet_id;
    row.mark = mark;
    row.member = "Slab D1";
    row.total_fabrics = count;
    row.length = size;
    row.width = size;
    row.fabric_type = type;
    row.type_name = type.type_name;
    return row;
}

FabricType sample_fabric_type(ProjectComm::SyncClient& project) {
    return project.list_fabric_type(ListFabricType{}).data.front();
}

// A 2 x 2 piece of the sample's 1 x 1 fabric type.
void add_oversize_fabric(ProjectComm::SyncClient& project, const quorvex::examples::SampleProject& sample) {
    project.add_fabric(quorvex::Batch<Fabric>{{fabric_row(sample, "F2", 1, 2, sample_fabric_type(project))}});
}

// Fabric row "F4" of three 1 x 1 pieces of weight `weight`, of a new type "QE" with sheets `sheet_width` x 1.
void add_fabric_of(ProjectComm::SyncClient& project, const quorvex::examples::SampleProject& sample, double sheet_width,
                   double weight) {
    FabricType type;
    type.type_name = "QE";
    type.overall_width = sheet_width;
    type.overall_length = 1;
    type.sheet_mass = 3.5;
    type.material = project.list_materials(ListMaterials{}).data.front();
    type.id = project.create_fabric_type(type).id.value();
    Fabric pieces = fabric_row(sample, "F4", 3, 1, type);
    pieces.fabric_weight = weight;
    project.add_fabric(quorvex::Batch<Fabric>{{pieces}});
}

// Bar spacer "S9" of the first revision: 5000 pieces of `weight` each.
void add_spacer_of(ProjectComm::SyncClient& project, const quorvex::examples::SampleProject& sample, double weight) {
    BarSpacer spacer;
    spacer.rev_id = sample.first_revision_id;
    spacer.sheet_id = sample.sheet_id;
    spacer.mark = "S9";
    spacer.quantity = 5000;
    spacer.weight_per_piece = weight;
    project.add_barspacer(quorvex::Batch<BarSpacer>{{spacer}});
}

void run_sql(ProjectComm::SyncClient& project, const std::string& statement) {
    quorvex::model::table::GET_TABLE request;
    request.query = "sql:raw";
    request.parameters["query"] = text(statement);
    project.query_table(request);
}

// Runs `statement` on the project file through a connection of its own, as another program such as the sqlite3
// shell would: without checking foreign keys. The server refuses raw statements that change its own connection.
void damage(const char* file, const char* statement) {
    sqlite3* database = nullptr;
    const bool opened = sqlite3_open_v2(file, &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(database, 60000);
    char* error = nullptr;
    const bool ran = opened && sqlite3_exec(database, statement, nullptr, nullptr, &error) == SQLITE_OK;
    const std::string reason = error != nullptr ? error : sqlite3_errmsg(database);
    sqlite3_free(error);
    sqlite3_close(database);
    if (!ran)
        throw std::runtime_error("Could not damage " + std::string(file) + ": " + reason);
}

// Bar "3" of shape code "77", which has no script; and the MountingPart table of older project files, with
// sheet columns of its own, holding part "M1" of steel and part "M2" without material.
void add_details(ProjectComm::SyncClient& project, const quorvex::examples::SampleProject& sample) {
    const std::int32_t steel = project.list_materials(ListMaterials{}).data.front().id;
    Rebar loose;
    loose.rev_id = sample.first_revision_id;
    loose.material_id = steel;
    loose.member = "Wall W1";
    loose.mark = "3";
    loose.total_bars = 1;
    loose.total_length = 1.0;
    loose.bar_diameter = 0.012;
    loose.bar_type_name = "B500B";
    loose.bar_type_mass_per_length = 0.888;
    loose.shape_code = "77";
    GeometryObject straight;
    straight.length = 1.0;
    loose.geometry.objects = {straight};
    project.add_rebar(quorvex::Batch<Rebar>{{loose}});

    const std::string place = std::to_string(sample.first_revision_id) + ", " + std::to_string(sample.sheet_id);
    run_sql(project,
            "create table MountingPart (id integer primary key, rev_id integer, sheet_id integer, material_id "
            "integer, quantity integer, family_name text, manufacturer text, mark text, comment text, keynote text,"
            " model text, url text, description text, cost real, order_number text, catalog text, mark_prefix text,"
            " mark_suffix text)");
    run_sql(project, "insert into MountingPart (rev_id, sheet_id, material_id, quantity, mark, order_number) values (" +
                         place + ", " + std::to_string(steel) + ", 2, 'M1', 'B')");
    run_sql(project, "insert into MountingPart (rev_id, sheet_id, material_id, quantity, mark, order_number) values (" +
                         place + ", null, 5, 'M2', 'A')");
}

// A straight bar `mark` of 20 mm and 2.466 kg/m of the first revision, in wall "Wall X".
Rebar straight_bar(std::int32_t material_id, const quorvex::examples::SampleProject& sample, const std::string& mark,
                   std::int32_t count, double length) {
    Rebar bar;
    bar.rev_id = sample.first_revision_id;
    bar.material_id = material_id;
    bar.member = "Wall X";
    bar.mark = mark;
    bar.total_bars = count;
    bar.total_length = length;
    bar.bar_diameter = 0.02;
    bar.bar_type_name = "B500B";
    bar.bar_type_mass_per_length = 2.466;
    bar.shape_code = "00";
    GeometryObject straight;
    straight.length = length;
    bar.geometry.objects = {straight};
    return bar;
}

// Straight bars, one bar row for each entry of `marks_and_counts`.
void add_straight_bars(ProjectComm::SyncClient& project, const quorvex::examples::SampleProject& sample,
                       const std::vector<std::pair<std::string, std::int32_t>>& marks_and_counts, double length) {
    const std::int32_t steel = project.list_materials(ListMaterials{}).data.front().id;
    quorvex::Batch<Rebar> bars;
    for (const auto& [mark, count] : marks_and_counts)
        bars.data.push_back(straight_bar(steel, sample, mark, count, length));
    project.add_rebar(bars);
}

quorvex::Variant number(double value) {
    quorvex::Variant variant;
    variant.value_double = value;
    return variant;
}

// Bars "L1" to "L4" whose leg A, rounded leg C, hook mandrel or standard mandrel a client sent as NaN, bar "L5"
// whose property "cover" it sent so, and fabric "F5" whose leg B it sent so, each with other legs set. The store's
// columns keep such a NaN as NULL; the property lives only in the record.
void add_rows_of_lost_legs(ProjectComm::SyncClient& project, const quorvex::examples::SampleProject& sample) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::int32_t steel = project.list_materials(ListMaterials{}).data.front().id;
    quorvex::Batch<Rebar> bars;
    for (const char* mark : {"L1", "L2", "L3", "L4", "L5"}) {
        Rebar& bar = bars.data.emplace_back(straight_bar(steel, sample, mark, 1, 1.0));
        bar.parameters_exact.a = 1.0;
        bar.parameters_exact.b = 0.5;
        bar.parameters_rounded.c = 0.25;
        bar.hook_bend_diameter = 0.08;
    }
    bars.data[0].parameters_exact.a = nan;
    bars.data[1].parameters_rounded.c = nan;
    bars.data[2].hook_bend_diameter = nan;
    bars.data[3].standard_bend_diameter = nan;
    bars.data[4].properties["cover"] = number(nan);
    project.add_rebar(bars);
    Fabric fabric = fabric_row(sample, "F5", 1, 0.5, sample_fabric_type(project));
    fabric.parameters_exact.a = 0.5;
    fabric.parameters_exact.b = nan;
    project.add_fabric(quorvex::Batch<Fabric>{{fabric}});
}

// A fabric row of `count` 0.5 x 0.5 pieces of the sample's fabric type.
void add_fabric_pieces(ProjectComm::SyncClient& project, const quorvex::examples::SampleProject& sample,
                       std::int32_t count) {
    project.add_fabric(quorvex::Batch<Fabric>{{fabric_row(sample, "F3", count, 0.5, sample_fabric_type(project))}});
}

// What the store lets a user do to the details: rename the bars' material; delete material "Loose", which only
// mounting part "M3" names; add spacer "S0" without a revision and "SC" of revision "Rev C", which is then
// deleted; and add bar "B" with only its material, revision, mark and count set.
void edit_through_store(ProjectComm::SyncClient& project, const quorvex::examples::SampleProject& sample) {
    add_details(project, sample);
    Material steel = project.list_materials(ListMaterials{}).data.front();
    steel.identity.name = "B500B renamed";
    project.update_material(steel);

    Material loose;
    loose.identity.name = "Loose";
    MaterialRef loose_ref;
    loose_ref.id = project.create_material(loose).id.value();
    run_sql(project, "insert into MountingPart (rev_id, sheet_id, material_id, quantity, mark, order_number) values (" +
                         std::to_string(sample.first_revision_id) + ", " + std::to_string(sample.sheet_id) + ", " +
                         std::to_string(loose_ref.id.value()) + ", 1, 'M3', 'C')");
    project.delete_material(loose_ref);

    Revision extra;
    extra.sheet_id = sample.sheet_id;
    extra.name = "Rev C";
    RevisionRef extra_ref;
    extra_ref.id = project.create_revision(extra).id.value();
    BarSpacer without;
    without.sheet_id = sample.sheet_id;
    without.mark = "S0";
    without.quantity = 1;
    BarSpacer of_extra = without;
    of_extra.mark = "SC";
    of_extra.rev_id = extra_ref.id.value();
    project.add_barspacer(quorvex::Batch<BarSpacer>{{without, of_extra}});
    project.delete_revision(extra_ref);

    Rebar bare;
    bare.rev_id = sample.first_revision_id;
    bare.material_id = steel.id;
    bare.mark = "B";
    bare.total_bars = 1;
    project.add_rebar(quorvex::Batch<Rebar>{{bare}});
}

qvx::units::FormatOptions format(qvx::units::UnitId unit, int precision) {
    qvx::units::FormatOptions options;
    options.proxy_unit = unit;
    options.precision = precision;
    options.symbol_hint = std::string();
    return options;
}

using Sample = quorvex::examples::SampleProject;

// How a variant changes the sample project and the request.
struct Variant {
    const char* name;
    void (*apply)(ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule& request);
};

constexpr Variant variants[] = {
    // The sample as it is, for its sheet and all its revisions.
    {"", [](ProjectComm::SyncClient&, const Sample&, CreateSchedule&) {}},
    // A fabric piece larger than its sheets.
    {"oversize", [](ProjectComm::SyncClient& project, const Sample& sample,
                    CreateSchedule&) { add_oversize_fabric(project, sample); }},
    // The newest revision only.
    {"newest", [](ProjectComm::SyncClient&, const Sample& sample,
                  CreateSchedule& request) { request.rev_id = sample.newest_revision_id; }},
    // The newest revision in the head, all revisions in the tables.
    {"newest_head",
     [](ProjectComm::SyncClient&, const Sample& sample, CreateSchedule& request) {
         request.rev_id = sample.newest_revision_id;
         request.all_revisions = true;
     }},
    // A second sheet, without properties or revisions.
    {"bare_sheet", [](ProjectComm::SyncClient& project, const Sample&,
                      CreateSchedule& request) { request.sheet_id = project.create_sheet(Sheet{}).id.value(); }},
    // A bar of a shape without script, and a MountingPart table.
    {"details",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) { add_details(project, sample); }},
    // Bar rows whose numbers of bars add up beyond the largest 32-bit integer.
    {"many_bars",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         add_straight_bars(project, sample, {{"H1", std::numeric_limits<std::int32_t>::max()}, {"H2", 2}}, 1.0);
     }},
    // Bar spacers "Z0" and "Z1" that a client sent with no pieces or fewer.
    {"few_spacers",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         BarSpacer none;
         none.rev_id = sample.first_revision_id;
         none.sheet_id = sample.sheet_id;
         none.mark = "Z0";
         none.name = "chair";
         BarSpacer fewer = none;
         fewer.mark = "Z1";
         fewer.quantity = -1;
         project.add_barspacer(quorvex::Batch<BarSpacer>{{none, fewer}});
     }},
    // A straight bar "R1" whose standard mandrel a client sent as 1e305 m.
    {"far_mandrel",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         Rebar bar = straight_bar(project.list_materials(ListMaterials{}).data.front().id, sample, "R1", 1, 1.0);
         bar.standard_bend_diameter = 1e305;
         project.add_rebar(quorvex::Batch<Rebar>{{bar}});
     }},
    // Bar rows whose numbers of bars another program stored beyond 32 bits, and as a fraction.
    {"wide_count",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         add_straight_bars(project, sample, {{"W1", 1}, {"W2", 1}}, 1.0);
         run_sql(project, "update rebar set total_bars = 3000000000 where mark = 'W1'");
         run_sql(project, "update rebar set total_bars = 3000000000 where mark = 'W2'");
     }},
    // A straight bar "R1" of 1 m, for a statement to rewrite.
    {"straight",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         add_straight_bars(project, sample, {{"R1", 1}}, 1.0);
     }},
    // A bar row whose length is no number.
    {"not_finite",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         add_straight_bars(project, sample, {{"N1", 1}}, std::numeric_limits<double>::quiet_NaN());
     }},
    // Legs and mandrels that a client sent as NaN (see add_rows_of_lost_legs).
    {"lost_legs", [](ProjectComm::SyncClient& project, const Sample& sample,
                     CreateSchedule&) { add_rows_of_lost_legs(project, sample); }},
    // A project property that a client sent as infinite.
    {"endless_project_property",
     [](ProjectComm::SyncClient& project, const Sample&, CreateSchedule&) {
         UpdateProject update;
         update.item = project.get_project(GetProject{});
         update.item.properties["budget"] = number(std::numeric_limits<double>::infinity());
         project.update_project(update);
     }},
    // The details, then changes that the store takes (see edit_through_store).
    {"store_edits", [](ProjectComm::SyncClient& project, const Sample& sample,
                       CreateSchedule&) { edit_through_store(project, sample); }},
    // Fabric pieces of a type whose sheets are endlessly wide, and of no weight.
    {"endless_sheets",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         add_fabric_of(project, sample, std::numeric_limits<double>::infinity(), 1.0);
     }},
    {"fabric_of_no_weight",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         add_fabric_of(project, sample, 3.0, std::numeric_limits<double>::quiet_NaN());
     }},
    // Fabric pieces of a finite weight whose total is beyond any double.
    {"fabric_beyond_weight", [](ProjectComm::SyncClient& project, const Sample& sample,
                                CreateSchedule&) { add_fabric_of(project, sample, 3.0, 1e308); }},
    // Bar spacers of no weight, and of a finite weight whose total is beyond any double.
    {"spacer_of_no_weight",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         add_spacer_of(project, sample, std::numeric_limits<double>::quiet_NaN());
     }},
    {"spacer_beyond_weight", [](ProjectComm::SyncClient& project, const Sample& sample,
                                CreateSchedule&) { add_spacer_of(project, sample, 1e308); }},
    // Fabric rows "F5" and "F7" of shape 11 in member "Wall W1", and "F6" in "Wall W0" of a shape code that
    // leaves the code folder.
    {"shaped_fabrics",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         Fabric bent = fabric_row(sample, "F7", 2, 1, sample_fabric_type(project));
         bent.member = "Wall W1";
         bent.shape_code = std::string("11");
         bent.parameters_exact.a = 0.6;
         bent.parameters_exact.b = 0.3;
         Fabric hooked = bent;
         hooked.mark = "F6";
         hooked.member = "Wall W0";
         hooked.shape_code = std::string("../../../../../x");
         Fabric again = bent;
         again.mark = "F5";
         project.add_fabric(quorvex::Batch<Fabric>{{bent, hooked, again}});
     }},
    // More fabric pieces than any cutting plan is made for.
    {"many_fabrics",
     [](ProjectComm::SyncClient& project, const Sample& sample, CreateSchedule&) {
         add_fabric_pieces(project, sample, std::numeric_limits<std::int32_t>::max());
     }},
};

}  // namespace

int main(int argument_count, char** arguments) {
    const std::string name = argument_count >= 5 ? arguments[4] : "";
    const auto variant = std::find_if(std::begin(variants), std::end(variants),
                                      [&](const Variant& known) { return name == known.name; });
    if (argument_count < 4 || argument_count > 6 || variant == std::end(variants)) {
        std::fputs("usage: schedule_sample <template> <output> <project file> [variant [statement]]\n", stderr);
        return 2;
    }
    try {
        const cad_store_test::ModelServer server;
        quorvex::model::OpenProjectRequest open;
        open.filename = std::filesystem::absolute(arguments[3]).string();
        CreateSchedule request;
        request.project_id = ProjectManagerComm::SyncClient().open(open).id;
        ProjectComm::SyncClient project(request.project_id);
        const auto sample = quorvex::examples::build_sample_project(project);
        request.sheet_id = sample.sheet_id;
        variant->apply(project, sample, request);
        if (argument_count == 6)
            damage(arguments[3], arguments[5]);
        request.parameters["template"] = text(arguments[1]);
        request.parameters["output"] = text(arguments[2]);
        request.unit_options.formats = {{qvx::units::UnitId::GEO_LENGTH, format(qvx::units::UnitId::M, 3)},
                                        {qvx::units::UnitId::REINF_DIAMETER, format(qvx::units::UnitId::MM, 0)},
                                        {qvx::units::UnitId::MASS_POINT, format(qvx::units::UnitId::T, 3)},
                                        {qvx::units::UnitId::MASS_LINE, format(qvx::units::UnitId::T_PER_M, 3)},
                                        {qvx::units::UnitId::ANGLE, format(qvx::units::UnitId::DEG, 0)}};
        qvx::tools::run_step("Could not write the schedule " + std::string(arguments[2]),
                             [&] { ScheduleComm::SyncClient().create(request); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "schedule_sample: %s\n", error.what());
        return 1;
    }
    return 0;
}
