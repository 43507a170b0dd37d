#pragma once
// The BVBS file of one sheet of a CAD project: the bars and meshes of its revisions, read from the project's
// service, grouped by material and by fabric type, one record each.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bvbs_types.h"
#include "cad_services_services.h"
#include "quorvex/bvbs/records.h"

namespace quorvex::model::cad {

/// The bars of one material, in the order they were read, with what their records need.
struct BarGroup {
    PropertyMap project_properties;
    Sheet sheet;
    Material material;
    std::vector<Rebar> bars;
};

/// The meshes of one fabric type, in the order they were read, with what their records need.
struct MeshGroup {
    PropertyMap project_properties;
    Sheet sheet;
    FabricType fabric_type;
    std::vector<Fabric> meshes;
};

/// Connects to the project service that a client's `open` answered as `project_id`. Throws
/// std::runtime_error when no such service is announced within a few seconds: an open project is announced
/// already, so waiting longer would only hold up the caller for a name that serves nothing.
Project::Proxy connect_to_project(const std::string& project_id);

/// The bars (Item = Rebar) or meshes (Item = Fabric) of the request's revisions, joined in revision order:
/// the one revision `rev_id` when it is set and `all_revisions` is not; otherwise every revision of the
/// sheet `sheet_id`. Throws what the project service throws.
template <typename Item>
std::vector<Item> read_revision_items(Project::Proxy& project, const CreateBvbs& request);
extern template std::vector<Rebar> read_revision_items(Project::Proxy&, const CreateBvbs&);
extern template std::vector<Fabric> read_revision_items(Project::Proxy&, const CreateBvbs&);

/// The request's bars, one group per material id in ascending order (a bar without one counts as of
/// material 0). Each group carries the project's properties and the request's sheet; for one revision its own
/// sheet, a request naming another sheet than the revision's being refused.
std::vector<BarGroup> collect_bar_groups(const CreateBvbs& request);

/// The request's meshes, one group per distinct fabric type (equal in every field, its material included),
/// in the order the types first occur.
std::vector<MeshGroup> collect_mesh_groups(const CreateBvbs& request);

/// The text of the request's BVBS file: every bar record, then every mesh record. Throws what reading the
/// project or writing a record throws; nothing is written then.
std::string bvbs_file_text(const CreateBvbs& request);

/// The file that the request's parameter "output" names, as UTF-8 with "\" or "/" between folders;
/// invalid UTF-8 sequences are left out. Throws std::out_of_range "invalid map<K, T> key" when the
/// parameter is missing.
std::filesystem::path output_path(const CreateBvbs& request);

/// Replaces `path` with `text`, byte for byte, by writing beside it and renaming: the file is whole or, on
/// failure, as it was. Throws std::system_error when the file cannot be written.
void write_text_file(const std::filesystem::path& path, std::string_view text);

/// Writes the request's BVBS file. The whole project is read and every record made before the output is
/// touched.
void create_bvbs_file(const CreateBvbs& request);

}  // namespace quorvex::model::cad
