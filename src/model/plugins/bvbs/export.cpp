/*
 * Reads the bars and fabric meshes that a request selects from a running project service, turns
 * each into a BVBS record and writes all records to one file. create_bvbs_file drives this: the
 * bars are collected by material and then the meshes by fabric type, each over a connection of its
 * own, and the text follows that order. Both collections first settle which sheet the request
 * means, then read the items revision by revision. The requests to the project pass through
 * answer_of, which gives a failure without text a readable one. The output is touched only once
 * the whole text exists, so a failed read leaves an existing file as it was.
 */
#include "quorvex/bvbs/export.h"

#include <quorvex/cad_project/open_project_files.h>
#include <quorvex/cad_project/revision_sheet.h>
#include <qvx/log/model_server_log.h>
#include <qvx/os/replace_file.h>
#include <qvx/rpc3/calls.h>
#include <qvx/rpc3/failed_requests.h>

#include <algorithm>
#include <boost/locale/encoding_utf.hpp>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace quorvex::model::cad {
namespace {

// A request of the export to the project: its name and the record it asks for ("sheet 7"), if any.
struct ProjectRequest {
    // Not owned; the callers here pass string literals.
    const char* name;
    // Empty for a request about the project as a whole, and then the message has no " of ..."
    // part.
    std::string record;
};

// Why the project refused `asked`: the reason that its service logged, where it serves in this process. The store
// answers a reference it has no row for with the request's name alone ("failed to get_sheet").
std::string refusal_reason(const CreateBvbs& request, const ProjectRequest& asked) {
    const auto reason = qvx::rpc3::failed_request_reason(request.project_id, asked.name);
    if (!reason)
        return qvx::log::model_server_gave_no_reason();
    // This bare text would only repeat what answer_of already puts in front of the reason.
    if (*reason == std::string("failed to ") + asked.name)
        return "the project holds none";
    return *reason;
}

// What the project answers to `call`. The store's failure answers carry no text, so a request it refuses is named
// with its record and its reason: "failed to get_sheet of sheet 7: the project holds none".
template <typename Call>
auto answer_of(const CreateBvbs& request, const ProjectRequest& asked, Call&& call) {
    try {
        return call();
    } catch (const std::runtime_error& failure) {
        // A failure that has a text goes on as it is, with its own type; only an empty one is
        // reworded below.
        if (*failure.what() != '\0')
            throw;
        std::string named = std::string("failed to ") + asked.name;
        if (!asked.record.empty())
            named += " of " + asked.record;
        throw std::runtime_error(named + ": " + refusal_reason(request, asked));
    }
}

// all_revisions outweighs a given rev_id: with both set, every revision of the sheet is taken. The
// same happens when neither is set.
bool selects_one_revision(const CreateBvbs& request) {
    return !request.all_revisions && request.rev_id;
}

// Needs rev_id to be set, as it is read unchecked; both callers ask selects_one_revision first.
Revision the_one_revision(Project::Proxy& project, const CreateBvbs& request) {
    RevisionRef revision;
    revision.id = *request.rev_id;
    return answer_of(request, {"get_revision", "revision " + std::to_string(*request.rev_id)},
                     [&] { return project.get_revision(revision); });
}

// The request with the sheet of its one revision, if it selects one: that sheet names the records' drawing.
CreateBvbs with_revision_sheet(Project::Proxy& project, const CreateBvbs& request) {
    if (!selects_one_revision(request))
        return request;
    CreateBvbs resolved = request;
    // Only the sheet changes, so the result still selects the same revision, and request_sheet
    // later reads the sheet found here.
    resolved.sheet_id = sheet_of_revision(request.sheet_id, the_one_revision(project, request));
    return resolved;
}

// The revisions that the request selects.
std::vector<std::int32_t> selected_revisions(Project::Proxy& project, const CreateBvbs& request) {
    // The id comes from the project's answer, so a revision it does not know fails here under its
    // own name rather than in the query for its items.
    if (selects_one_revision(request))
        return {the_one_revision(project, request).id};
    SheetRef sheet;
    sheet.id = request.sheet_id;
    std::vector<std::int32_t> revisions;
    const auto selected =
        answer_of(request, {"get_all_revisions_for_sheetid", "sheet " + std::to_string(request.sheet_id)},
                  [&] { return project.get_all_revisions_for_sheetid(sheet); });
    for (const Revision& revision : selected.revisions)
        revisions.push_back(revision.id);
    return revisions;
}

// Has no general definition: only the two specialisations below exist, and another type of item
// does not build.
template <typename Item>
std::vector<Item> items_of_revision(Project::Proxy& project, const CreateBvbs& request, std::int32_t revision_id);

template <>
std::vector<Rebar> items_of_revision(Project::Proxy& project, const CreateBvbs& request, std::int32_t revision_id) {
    RevisionRef revision;
    revision.id = revision_id;
    return answer_of(request, {"get_all_rebars_for_revision", "revision " + std::to_string(revision_id)},
                     [&] { return project.get_all_rebars_for_revision(revision); })
        .rebars;
}

template <>
std::vector<Fabric> items_of_revision(Project::Proxy& project, const CreateBvbs& request, std::int32_t revision_id) {
    // Fabrics are asked for with a FabricRef whose rev_id is set, not with a RevisionRef as the
    // bars are.
    FabricRef revision;
    revision.rev_id = revision_id;
    return answer_of(request, {"get_all_fabrics_for_revision", "revision " + std::to_string(revision_id)},
                     [&] { return project.get_all_fabrics_for_revision(revision); })
        .fabrics;
}

PropertyMap project_properties(Project::Proxy& project, const CreateBvbs& request) {
    return answer_of(request, {"get_project", ""}, [&] { return project.get_project(GetProject{}); }).properties;
}

Sheet request_sheet(Project::Proxy& project, const CreateBvbs& request) {
    SheetRef sheet;
    sheet.id = request.sheet_id;
    return answer_of(request, {"get_sheet", "sheet " + std::to_string(request.sheet_id)},
                     [&] { return project.get_sheet(sheet); });
}

// Finds the group of a fabric type, or starts it. A type is compared in full only with the groups of its id.
class MeshGroupIndex {
  public:
    // Keeps a reference to `groups`, which must outlive the index and be neither reordered nor
    // shortened meanwhile, since groups are remembered by position.
    explicit MeshGroupIndex(std::vector<MeshGroup>& groups) : groups_(groups) {}

    // The reference returned holds only until the next call, which may add a group and so move the
    // whole vector.
    MeshGroup& group_of(const FabricType& type) {
        // Types may share an id and still differ: two such types with id 4 become groups 0 and 1,
        // both listed under 4. An id not seen before starts with an empty list.
        auto& candidates = by_type_id_[type.id];
        const auto found = std::find_if(candidates.begin(), candidates.end(),
                                        [&](std::size_t index) { return groups_[index].fabric_type == type; });
        if (found != candidates.end())
            return groups_[*found];
        // The size before the group is added is the position it will get: with two groups present,
        // the new one is number 2.
        candidates.push_back(groups_.size());
        MeshGroup& group = groups_.emplace_back();
        group.fabric_type = type;
        return group;
    }

  private:
    std::vector<MeshGroup>& groups_;
    std::unordered_map<std::int32_t, std::vector<std::size_t>> by_type_id_;
};

}  // namespace

Project::Proxy connect_to_project(const std::string& project_id) {
    return Project::Proxy(qvx::rpc3::connect_to_service(project_id, qvx::rpc3::named_service_wait));
}

// Items keep the order of the revisions and, within each, the order of the project's answer. No
// revisions, or only empty ones, give an empty list.
template <typename Item>
std::vector<Item> read_revision_items(Project::Proxy& project, const CreateBvbs& request) {
    std::vector<Item> items;
    for (const std::int32_t revision : selected_revisions(project, request)) {
        std::vector<Item> more = items_of_revision<Item>(project, request, revision);
        if (items.empty()) {
            items = std::move(more);  // a long list is not copied into a second one
        } else {
            items.insert(items.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
    }
    return items;
}

// The template's body stands in this file, so the two instances that other files can link to are
// made here.
template std::vector<Rebar> read_revision_items(Project::Proxy&, const CreateBvbs&);
template std::vector<Fabric> read_revision_items(Project::Proxy&, const CreateBvbs&);

// Groups come out by ascending material id, as the map sorts them, and bars keep their order
// within a group. Bars of materials 5, 0 and 5 give a group 0 with one bar and a group 5 with two.
std::vector<BarGroup> collect_bar_groups(const CreateBvbs& asked) {
    Project::Proxy project = connect_to_project(asked.project_id);
    const CreateBvbs request = with_revision_sheet(project, asked);
    std::vector<Rebar> read = read_revision_items<Rebar>(project, request);
    // A bar without a material is counted under id 0, and the project is then asked for material 0
    // like any other.
    const auto material_of = [](const Rebar& bar) { return bar.material_id ? *bar.material_id : 0; };
    // Each material's list is made at its size, so that long lists are not moved again and again as they grow.
    std::map<std::int32_t, std::vector<Rebar>> bars_by_material;
    std::map<std::int32_t, std::size_t> counts;
    for (const Rebar& bar : read)
        ++counts[material_of(bar)];
    for (const auto& [material_id, count] : counts)
        bars_by_material[material_id].reserve(count);
    for (Rebar& bar : read)
        bars_by_material[material_of(bar)].push_back(std::move(bar));
    std::vector<BarGroup> groups;
    for (auto& [material_id, bars] : bars_by_material) {
        MaterialRef material;
        material.id = material_id;
        // Valid only within this pass, as the next emplace_back may move the groups.
        BarGroup& group = groups.emplace_back();
        group.material = answer_of(request, {"get_material", "material " + std::to_string(material_id)},
                                   [&] { return project.get_material(material); });
        group.bars = std::move(bars);
        // Asked anew for each group, so that a group carries all that its records need. Without
        // bars neither the project's properties nor the sheet are asked for here.
        group.project_properties = project_properties(project, request);
        group.sheet = request_sheet(project, request);
    }
    return groups;
}

// Groups stand in the order in which their fabric types first appear, not sorted by id as the
// materials are.
std::vector<MeshGroup> collect_mesh_groups(const CreateBvbs& asked) {
    Project::Proxy project = connect_to_project(asked.project_id);
    const CreateBvbs request = with_revision_sheet(project, asked);
    std::vector<MeshGroup> groups;
    MeshGroupIndex index(groups);
    for (Fabric& mesh : read_revision_items<Fabric>(project, request)) {
        // The group is looked up before the mesh is moved into it, while its fabric type can still
        // be read, and the group keeps a copy of that type.
        MeshGroup& group = index.group_of(mesh.fabric_type);
        group.meshes.push_back(std::move(mesh));
    }
    for (MeshGroup& group : groups) {
        group.project_properties = project_properties(project, request);
        group.sheet = request_sheet(project, request);
    }
    return groups;
}

std::string bvbs_file_text(const CreateBvbs& request) {
    std::string text;
    for (const BarGroup& group : collect_bar_groups(request)) {
        for (const Rebar& bar : group.bars)
            text += bvbs_bar_record({group.project_properties, group.sheet, group.material, bar});
    }
    for (const MeshGroup& group : collect_mesh_groups(request)) {
        for (const Fabric& mesh : group.meshes)
            text += bvbs_mesh_record({group.project_properties, group.sheet, group.fabric_type, mesh});
    }
    // Empty when the request selects neither bars nor meshes; that is no failure, and
    // create_bvbs_file still hands the empty text on to be written.
    return text;
}

std::filesystem::path output_path(const CreateBvbs& request) {
    const auto output = request.parameters.find("output");
    if (output == request.parameters.end())
        throw std::out_of_range("invalid map<K, T> key");
    const auto& value = output->second.value_string;
    // An "output" without a string value gives an empty path. The conversion leaves out byte
    // sequences that are not valid UTF.
    std::string path = boost::locale::conv::utf_to_utf<char>(value ? *value : std::string());
    // Lets a path written with backslashes, such as "out\a.abs", name a directory and a file where
    // only "/" separates them.
    std::replace(path.begin(), path.end(), '\\', '/');
    return std::filesystem::path(path);
}

void write_text_file(const std::filesystem::path& path, std::string_view text) {
    qvx::os::replace_file_contents(path, text, {.keep_target_mode = true});
}

void create_bvbs_file(const CreateBvbs& request) {
    const std::string text = bvbs_file_text(request);
    const std::filesystem::path output = output_path(request);
    // Has to come before the write, which replaces whatever stands at that path.
    refuse_open_project_file(output);
    write_text_file(output, text);
}

}  // namespace quorvex::model::cad
