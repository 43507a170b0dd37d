// Fills a schedule template with the sample project through the schedule service of a model server started
// from the run folder, in the variants that the example clients do not make. schedule_read_back.py reads
// the result from outside.
//   schedule_sample <template> <output> <project file> [oversize | newest]
// "oversize" adds a fabric piece larger than its sheets; "newest" asks for the newest revision only.

#include <cstdio>
#include <cstring>
#include <exception>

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

// A 2 x 2 piece of the sample's 1 x 1 fabric type.
void add_oversize_fabric(ProjectComm::SyncClient& project, const quorvex::examples::SampleProject& sample) {
    Fabric large;
    large.rev_id = sample.first_revision_id;
    large.sheet_id = sample.sheet_id;
    large.mark = "F2";
    large.member = "Slab D1";
    large.total_fabrics = 1;
    large.length = 2;
    large.width = 2;
    large.fabric_type = project.list_fabric_type(ListFabricType{}).data.front();
    large.type_name = large.fabric_type.type_name;
    project.add_fabric(quorvex::Batch<Fabric>{{large}});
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
    const char* variant = argument_count == 5 ? arguments[4] : "";
    if ((argument_count != 4 && argument_count != 5) ||
        (argument_count == 5 && std::strcmp(variant, "oversize") != 0 && std::strcmp(variant, "newest") != 0)) {
        std::fputs("usage: schedule_sample <template> <output> <project file> [oversize | newest]\n", stderr);
        return 2;
    }
    try {
        const cad_store_test::ModelServer server;
        quorvex::model::OpenProjectRequest open;
        open.filename = arguments[3];
        CreateSchedule request;
        request.project_id = ProjectManagerComm::SyncClient().open(open).id;
        ProjectComm::SyncClient project(request.project_id);
        const auto sample = quorvex::examples::build_sample_project(project);
        if (std::strcmp(variant, "oversize") == 0)
            add_oversize_fabric(project, sample);
        if (std::strcmp(variant, "newest") == 0)
            request.rev_id = sample.newest_revision_id;
        request.sheet_id = sample.sheet_id;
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
