// Writes what a shop works from for the first sheet of a CAD project: the bending schedule as DOCX, the
// BVBS file for the bending machines and a picture of every bar, through a model server of this program's
// folder that it starts and stops.
//
//     write_shop_files_26_x64 <project file> <output folder> [<schedule template>]
//
// The folder gets schedule.docx, bars.bvbs and pictures/<mark>.png ("2.a.png" for mark 2, submark a).
// The template defaults to the shipped data/cad/schedule/templates/schedule.docx beside the program.

#include <qvx/os/sqlite_reader.h>
#include <qvx/rpc3/calls.h>
#include <qvx/tools/model_server_launcher.h>
#include <qvx/tools/server_step.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bvbs_services.h"
#include "cad_services_services.h"
#include "schedule_services.h"

namespace {

using namespace quorvex::model;
using namespace quorvex::model::cad;
namespace fs = std::filesystem;

quorvex::Variant text(const std::string& value) {
    quorvex::Variant variant;
    variant.value_string = value;
    return variant;
}

// A client of a service that the server of this program was seen serving when it began: where the server has
// ended since, the client is told so within a few seconds rather than waiting for good.
template <class Client>
Client served(const std::string& identifier) {
    return Client(identifier, qvx::rpc3::named_service_wait);
}

qvx::units::FormatOptions format(qvx::units::UnitId unit, int precision) {
    qvx::units::FormatOptions options;
    options.proxy_unit = unit;
    options.precision = precision;
    options.symbol_hint = std::string();
    return options;
}

// Lengths in metres and diameters in millimetres. The mass kinds count in tonnes, the records in
// kilograms: "t" and "t/m" without their symbols print the kilograms as they are.
qvx::units::FormatOptionsCollection schedule_units() {
    using qvx::units::UnitId;
    qvx::units::FormatOptionsCollection units;
    units.formats = {{UnitId::GEO_LENGTH, format(UnitId::M, 3)},
                     {UnitId::REINF_DIAMETER, format(UnitId::MM, 0)},
                     {UnitId::MASS_POINT, format(UnitId::T, 3)},
                     {UnitId::MASS_LINE, format(UnitId::T_PER_M, 3)},
                     {UnitId::ANGLE, format(UnitId::DEG, 0)}};
    return units;
}

// Dimensions labelled with their lengths, in the units of the schedule.
CreateImageOptions picture_options() {
    CreateImageOptions options;
    options.dim_text_style = DimTextStyle::UseFormattedValue;
    return options;
}

std::string property_text(const std::map<std::string, quorvex::Variant>& properties, const std::string& name) {
    const auto found = properties.find(name);
    if (found == properties.end() || !found->second.value_string)
        throw std::runtime_error("The project has no text property \"" + name + "\".");
    return *found->second.value_string;
}

Sheet first_sheet(ProjectComm::SyncClient& project) {
    auto sheets = qvx::tools::run_step("Could not read the project's sheets",
                                       [&] { return project.list_sheets(ListSheets{}).data; });
    if (sheets.empty())
        throw std::runtime_error("The project has no sheet.");
    return sheets.front();
}

std::vector<Rebar> bars_of(ProjectComm::SyncClient& project, const Sheet& sheet) {
    SheetRef sheet_ref;
    sheet_ref.id = sheet.id;
    std::vector<Rebar> bars;
    qvx::tools::run_step("Could not read the bars of the sheet " + sheet.name, [&] {
        for (const Revision& revision : project.get_all_revisions_for_sheetid(sheet_ref).revisions) {
            RevisionRef revision_ref;
            revision_ref.id = revision.id;
            for (Rebar& bar : project.get_rebars(revision_ref).data)
                bars.push_back(std::move(bar));
        }
    });
    return bars;
}

void write_schedule(const std::string& project_id, const Sheet& sheet, const fs::path& template_file,
                    const fs::path& output) {
    CreateSchedule request;
    request.project_id = project_id;
    request.sheet_id = sheet.id;
    request.parameters["template"] = text(template_file.string());
    request.parameters["output"] = text(output.string());
    request.unit_options = schedule_units();
    request.image_options = picture_options();
    qvx::tools::run_step("Could not write the schedule " + output.string(), [&] {
        served<ScheduleComm::SyncClient>(ScheduleComm::Metadata::GlobalInstanceID).create(request);
    });
}

void write_bvbs(const std::string& project_id, const Sheet& sheet, const fs::path& output) {
    CreateBvbs request;
    request.project_id = project_id;
    request.sheet_id = sheet.id;
    request.parameters["output"] = text(output.string());
    qvx::tools::run_step("Could not write the BVBS file " + output.string(),
                         [&] { served<BvbsComm::SyncClient>(BvbsComm::Metadata::GlobalInstanceID).create(request); });
}

// A file name of the bar's whole mark as the schedule writes it ("2.a"): letters, digits, "-" and inner
// dots kept, anything else "_", never a name twice.
std::string picture_stem(const Rebar& bar, std::set<std::string>& taken) {
    std::string mark = (bar.mark_prefix ? *bar.mark_prefix : "") + bar.mark + (bar.mark_suffix ? *bar.mark_suffix : "");
    if (bar.submark)
        mark += "." + *bar.submark;
    for (std::size_t k = 0; k < mark.size(); ++k) {
        const auto letter = static_cast<unsigned char>(mark[k]);
        if (!std::isalnum(letter) && letter != '-' && (letter != '.' || k == 0))
            mark[k] = '_';
    }
    if (mark.empty())
        mark = "bar";
    std::string stem = mark;
    for (int copy = 2; !taken.insert(stem).second; ++copy)
        stem = mark + "-" + std::to_string(copy);
    return stem;
}

// Returns the number of pictures written; a bar with nothing to draw gets none.
int write_pictures(const std::vector<Rebar>& bars, const std::string& code_id, const fs::path& folder) {
    CreateImages request;
    request.rebars = bars;
    request.code_id = code_id;
    request.unit_options = schedule_units();
    request.image_options = picture_options();
    const Images images = qvx::tools::run_step("Could not draw the bar pictures", [&] {
        return served<ScheduleComm::SyncClient>(ScheduleComm::Metadata::GlobalInstanceID).create_images(request);
    });
    fs::create_directories(folder);
    std::set<std::string> taken;
    int written = 0;
    for (std::size_t k = 0; k < images.images.size() && k < bars.size(); ++k) {
        const Image& image = images.images[k];
        const std::string stem = picture_stem(bars[k], taken);
        if (image.data.empty()) {
            std::cout << "Bar " << stem << " has nothing to draw; it gets no picture.\n";
            continue;
        }
        const fs::path file = folder / (stem + (image.mime_type == "image/jpeg" ? ".jpg" : ".png"));
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data.data()), image.data.size());
        if (!out.flush())
            throw std::runtime_error("Could not write " + file.string() + ".");
        ++written;
    }
    return written;
}

void write_shop_files(const fs::path& project_file, const fs::path& folder, const fs::path& template_file) {
    // Opening a missing file would make an empty project of it.
    if (!fs::is_regular_file(project_file))
        throw std::runtime_error("There is no project file " + project_file.string() + ".");
    // Nor would an empty file or database: the store would make an empty project of it.
    if (qvx::os::holds_empty_database(project_file.string()))
        throw std::runtime_error("There is no project in " + project_file.string() + "; it is left as it is.");
    fs::create_directories(folder);
    auto server = qvx::tools::start_model_server();
    // A server that ends before it serves these is reported with its exit code.
    for (const std::string& service : {ProjectManagerComm::Metadata::GlobalInstanceID,
                                       ScheduleComm::Metadata::GlobalInstanceID, BvbsComm::Metadata::GlobalInstanceID})
        qvx::tools::wait_for_service(server, service);
    OpenProjectRequest open;
    open.filename = fs::absolute(project_file).string();
    const std::string project_id = qvx::tools::run_step("Could not open the project " + open.filename, [&] {
        return served<ProjectManagerComm::SyncClient>(ProjectManagerComm::Metadata::GlobalInstanceID).open(open).id;
    });
    auto project = qvx::tools::run_step("Could not open the project " + open.filename,
                                        [&] { return served<ProjectComm::SyncClient>(project_id); });
    const Sheet sheet = first_sheet(project);
    const auto properties = qvx::tools::run_step("Could not read the project's properties",
                                                 [&] { return project.get_project(GetProject{}).properties; });
    const std::string code_id = property_text(properties, "code_id");

    write_schedule(project_id, sheet, template_file, folder / "schedule.docx");
    std::cout << "Wrote the schedule " << (folder / "schedule.docx").string() << ".\n";
    write_bvbs(project_id, sheet, folder / "bars.bvbs");
    std::cout << "Wrote the BVBS file " << (folder / "bars.bvbs").string() << ".\n";
    const int pictures = write_pictures(bars_of(project, sheet), code_id, folder / "pictures");
    std::cout << "Drew " << pictures << " bar pictures into " << (folder / "pictures").string() << ".\n";
}

}  // namespace

int main(int argument_count, char** arguments) {
    if (argument_count != 3 && argument_count != 4) {
        std::cerr << "usage: write_shop_files_26_x64 <project file> <output folder> [<schedule template>]\n";
        return 2;
    }
    try {
        const fs::path template_file =
            argument_count == 4 ? fs::absolute(arguments[3])
                                : qvx::tools::program_directory() / "data/cad/schedule/templates/schedule.docx";
        write_shop_files(arguments[1], fs::absolute(arguments[2]), template_file);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "write_shop_files: " << error.what() << "\n";
        return 1;
    }
}
