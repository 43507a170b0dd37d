// Writes the BVBS file of a sample project twice: once through the BVBS service of a model server started
// from the run folder, once in this process under the locale of the environment, as a program that takes
// the user's locale does. bvbs_file_test.py reads both from outside.
//   bvbs_sample_export <file written by the service> <file written in this process>

#include <clocale>
#include <cstdio>
#include <exception>
#include <numbers>

#include "bar_shapes.h"
#include "bvbs_services.h"
#include "model_server.h"
#include "quorvex/bvbs/export.h"

namespace {

using namespace quorvex::model::cad;
using namespace quorvex::model::cad::test;

// The demo bar first, then bars with hooks, arcs and points, texts of many non-ASCII letters (their
// checksums above 96), and meshes whose weights have decimals.
std::int32_t fill_sample_project(ProjectComm::SyncClient& project) {
    UpdateProject update;
    update.item.properties = {{"name", text("Demo")}, {"number", text("P-7")}};
    project.update_project(update);
    Sheet sheet;
    sheet.properties["number"] = text("S1");
    const std::int32_t sheet_id = project.create_sheet(sheet).id.value();
    Revision revision;
    revision.sheet_id = sheet_id;
    const std::int32_t revision_id = project.create_revision(revision).id.value();
    Material steel;
    steel.identity.name = "B500B";
    steel.physical.density = 7850;
    steel.id = project.create_material(steel).id.value();

    Rebar demo;
    demo.rev_id = revision_id;
    demo.mark = "1";
    demo.material_id = steel.id;
    demo.total_bars = 10;
    demo.total_length = 1.0;
    demo.bar_diameter = 0.012;
    demo.standard_bend_diameter = 0.048;
    demo.geometry.objects = {line(0.4), kink(std::numbers::pi / 2), line(0.6)};
    Rebar hooked = demo;
    hooked.mark = "2";
    hooked.submark = "a";
    hooked.total_length = 2.345;
    hooked.total_bars = 7;
    hooked.start_hook = hook(0.1234, 2.356);
    hooked.end_hook = hook(0.0996, 3.1416);
    hooked.geometry.objects = {line(0.4), arc(-0.25, 2.5), element(GeometryType::kPoint),
                               kink(1.0), line(0.6),       kink(-4.0)};
    Rebar german = demo;
    german.mark = "Straße" + std::string(20, ' ') + "ßßßßßßßßßßßßßßßßßßßßßßßßßßßßßßßßßßßßßßßß";
    german.total_length = 12.5;
    project.add_rebar(quorvex::Batch<Rebar>{{demo, hooked, german}});

    FabricType type;
    type.type_name = "Q188A";
    type.material = steel;
    type.id = project.create_fabric_type(type).id.value();
    Fabric mesh;
    mesh.rev_id = revision_id;
    mesh.mark = "M1";
    mesh.total_fabrics = 3;
    mesh.length = 5;
    mesh.width = 2.15;
    mesh.fabric_weight = 1234.56789;
    mesh.type_name = "Q188A";
    mesh.fabric_type = type;
    project.add_fabric(quorvex::Batch<Fabric>{{mesh}});
    return sheet_id;
}

}  // namespace

int main(int argument_count, char** arguments) {
    if (argument_count != 3) {
        std::fputs("usage: bvbs_sample_export <service output> <in-process output>\n", stderr);
        return 2;
    }
    try {
        const cad_store_test::ModelServer server;
        const auto folder = cad_store_test::fresh_folder("bvbs_sample");
        quorvex::model::OpenProjectRequest open;
        open.filename = (folder / "sample.db").string();
        CreateBvbs request;
        request.project_id = ProjectManagerComm::SyncClient().open(open).id;
        ProjectComm::SyncClient project(request.project_id);
        request.sheet_id = fill_sample_project(project);

        request.parameters["output"] = text(arguments[1]);
        BvbsComm::SyncClient().create(request);

        std::setlocale(LC_ALL, "");
        request.parameters["output"] = text(arguments[2]);
        create_bvbs_file(request);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bvbs_sample_export: %s\n", error.what());
        return 1;
    }
    return 0;
}
