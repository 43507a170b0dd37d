#include "create_schedule.h"

#include <bond/bond.h>
#include <quorvex/cad_project/open_project_files.h>
#include <quorvex/cad_project/revision_sheet.h>
#include <qvx/docx/docx.h>
#include <qvx/log/log.h>
#include <qvx/os/read_file.h>

#include <boost/locale/encoding_utf.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "code_directories.h"
#include "directives.h"
#include "lua_sandbox.h"
#include "project_context.h"
#include "row_order.h"
#include "schedule_query.h"
#include "stored_cells.h"

namespace quorvex::model::cad {
namespace {

std::string text_parameter(const CreateSchedule& request, const std::string& name) {
    const auto found = request.parameters.find(name);
    if (found == request.parameters.end())
        throw std::out_of_range("invalid map<K, T> key");
    return variant_text(found->second);
}

std::filesystem::path path_parameter(const CreateSchedule& request, const std::string& name) {
    return std::filesystem::path(boost::locale::conv::utf_to_utf<wchar_t>(text_parameter(request, name)));
}

// Filling the template into itself would lose the template.
void refuse_template_as_output(const std::filesystem::path& template_path, const std::filesystem::path& output) {
    std::error_code not_both;
    if (std::filesystem::equivalent(template_path, output, not_both))
        throw std::runtime_error("The output " + output.string() + " is the schedule template itself");
}

std::map<std::string, std::string> property_texts(const std::map<std::string, quorvex::Variant>& properties,
                                                  const std::string& subject) {
    require_finite_properties(properties, subject);
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : properties)
        texts[key] = variant_text(value);
    return texts;
}

Revision revision_of(ProjectContext& context, std::int32_t id) {
    RevisionRef revision;
    revision.id = id;
    return context.project.get_revision(revision);
}

// The request with the sheet of the revision it names, if it names one: the document shows that sheet.
CreateSchedule with_revision_sheet(ProjectContext& context, const CreateSchedule& request) {
    if (!request.rev_id)
        return request;
    CreateSchedule resolved = request;
    resolved.sheet_id = sheet_of_revision(request.sheet_id, revision_of(context, *request.rev_id));
    return resolved;
}

// The revision that the document's head shows: the requested one, else the sheet's newest.
Revision current_revision(ProjectContext& context, const CreateSchedule& request) {
    if (request.rev_id)
        return revision_of(context, *request.rev_id);
    SheetRef sheet;
    sheet.id = request.sheet_id;
    const std::vector<Revision> revisions = context.project.get_all_revisions_for_sheetid(sheet).revisions;
    Revision newest;
    bool found = false;
    for (const Revision& revision : revisions) {
        if (!found || revision.id > newest.id) {
            newest = revision;
            found = true;
        }
    }
    return found ? newest : Revision{};
}

// The globals "project", "sheet" and "current_revision" of the document's placeholders.
void publish_document_globals(lua_State* state, ProjectContext& context, const CreateSchedule& request) {
    set_global_table(state, "project", property_texts(context.project.get_project(GetProject{}).properties, "project"));
    const Revision revision = current_revision(context, request);
    std::map<std::string, std::string> revision_fields =
        property_texts(revision.properties, "revision '" + revision.name + "'");
    revision_fields["name"] = revision.name;
    revision_fields["uid"] = revision.uid;
    set_global_table(state, "current_revision", revision_fields);
    SheetRef sheet;
    sheet.id = request.sheet_id;
    set_global_table(state, "sheet", property_texts(context.project.get_sheet(sheet).properties, "sheet"));
}

/// The largest table settings file read. One holds a few kilobytes; a larger one is a wrong or damaged file, and
/// reading it whole could take the machine's memory.
constexpr std::uintmax_t largest_table_settings_bytes = std::uintmax_t(16) << 20;

}  // namespace

std::map<std::string, settings::TableConfig> load_table_settings(const std::filesystem::path& file) {
    QVX_LOG(0) << "Path to json: " << file.string();
    std::error_code error;
    const bool there = std::filesystem::exists(file, error);
    // Only a file that is not there means no settings; one whose place cannot be looked up is a failure.
    if (error)
        throw std::runtime_error("The table settings " + file.string() + " cannot be read");
    if (!there)
        return {};
    // Read only from a regular file: a named pipe would hold the schedule until another program wrote into it.
    const std::optional<std::string> text = qvx::os::read_file_contents(file, largest_table_settings_bytes);
    if (!text)
        throw std::runtime_error("The table settings " + file.string() + " cannot be read");
    settings::TablesConfigs configs;
    bond::from_json(*text, configs);
    return configs.tables;
}

namespace {

void fill_template(const CreateSchedule& asked, const std::filesystem::path& template_path,
                   const std::filesystem::path& output_path) {
    auto document = quorvex::docx::DOCX::open(template_path);

    auto context = std::make_shared<ProjectContext>(asked.project_id);
    const CreateSchedule request = with_revision_sheet(*context, asked);
    if (const auto codes = code_directory(context->code_id()))
        context->table_settings = load_table_settings(*codes / "units.json");

    const auto interpreter = make_sandbox();
    publish_document_globals(*interpreter, *context, request);
    document->replace_tokens(
        [&](const std::wstring& token) { return replace_document_placeholders(*interpreter, token); });
    document->parse_query(
        [&](const std::vector<std::string>& lines) { return make_generator(lines, request, context); });
    document->remove_empty_rows();
    document->remove_empty_tables();
    document->save(output_path);
}

}  // namespace

void create_schedule(const CreateSchedule& request) {
    const std::filesystem::path template_path = path_parameter(request, "template");
    const std::filesystem::path output_path = path_parameter(request, "output");
    refuse_relative_name(template_path, "schedule template");
    refuse_relative_name(output_path, "output");
    refuse_template_as_output(template_path, output_path);
    refuse_open_project_file(output_path);
    try {
        fill_template(request, template_path, output_path);
    } catch (const ScriptLimitExceeded& error) {
        throw std::runtime_error("The schedule template " + template_path.string() + " failed: " + error.what());
    }
}

}  // namespace quorvex::model::cad
